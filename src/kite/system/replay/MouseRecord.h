#pragma once

#include <cstdint>

#include "vellum/core/Object.h"

namespace kite::system::replay {

// The mouse of a recorded step: the global screen position, the left button's input state
// and the wheel.
class MouseRecord : public vellum::core::Object {
  VELLUM_CLASS(MouseRecord)
 public:
  void init(int32_t x = 0, int32_t y = 0, int32_t button = 0, int32_t wheel = 0);

  int32_t x = 0;
  int32_t y = 0;
  int32_t button = 0;
  int32_t wheel = 0;
};

}  // namespace kite::system::replay
