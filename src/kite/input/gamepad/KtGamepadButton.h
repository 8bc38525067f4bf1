#pragma once

#include <cstdint>

#include "kite/input/KtInput.h"

namespace kite::input::gamepad {

// The state record of one raw control of a gamepad, with the analog value last read from it
// (the gamepad reads it back as the axis's previous value).
class KtGamepadButton : public kite::input::KtInput {
  VELLUM_CLASS(KtGamepadButton)
 public:
  void init(int32_t id);

  double value = 0;
};

}  // namespace kite::input::gamepad
