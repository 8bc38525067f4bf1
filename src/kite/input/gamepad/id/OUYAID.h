#pragma once

#include <cstdint>

#include "kite/input/gamepad/KtGamepadAnalogStick.h"

namespace kite::input::gamepad::id {

// The raw ids of OUYA pads; the right stick reads axes 11 and 14.
class OUYAID {
 public:
  OUYAID() = delete;

  static constexpr int32_t O = 0;
  static constexpr int32_t U = 3;
  static constexpr int32_t Y = 4;
  static constexpr int32_t A = 1;
  static constexpr int32_t LB = 6;
  static constexpr int32_t RB = 7;
  static constexpr int32_t LEFT_STICK_CLICK = 10;
  static constexpr int32_t RIGHT_STICK_CLICK = 11;
  static constexpr int32_t HOME = 2;
  static constexpr int32_t LEFT_TRIGGER = 8;
  static constexpr int32_t RIGHT_TRIGGER = 9;
  static constexpr int32_t DPAD_LEFT = 13;
  static constexpr int32_t DPAD_RIGHT = 14;
  static constexpr int32_t DPAD_DOWN = 15;
  static constexpr int32_t DPAD_UP = 16;
  static constexpr int32_t LEFT_TRIGGER_ANALOG = 17;
  static constexpr int32_t RIGHT_TRIGGER_ANALOG = 18;

  // Built once, shared by every mapping of the model.
  static const vellum::core::Ref<KtGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static const vellum::core::Ref<KtGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

}  // namespace kite::input::gamepad::id
