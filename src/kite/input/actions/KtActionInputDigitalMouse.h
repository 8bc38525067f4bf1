#pragma once

#include <cstdint>

#include "kite/input/actions/KtActionInputDigital.h"

namespace kite::input::actions {

// A button of the engine mouse: -1 left, -2 middle, -3 right; any other id meets nothing.
class KtActionInputDigitalMouse : public KtActionInputDigital {
  VELLUM_CLASS(KtActionInputDigitalMouse)
 public:
  void init(int32_t buttonID = -1, int32_t trigger = 2);

  bool check(KtAction* action) override;
};

}  // namespace kite::input::actions
