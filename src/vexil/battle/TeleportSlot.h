#pragma once

#include <cstdint>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// A square that teleporting enemies may jump to; occupied while a defender or a stationary
// enemy stands there.
class TeleportSlot : public vellum::core::Object {
 public:
  void init(int32_t column, int32_t row) {
    x = column;
    y = row;
    occupied = false;
  }

  int32_t x = 0;
  int32_t y = 0;
  bool occupied = false;
};

}  // namespace com::corvanta::vexil
