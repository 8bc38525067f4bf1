#pragma once

#include <cstdint>

#include "kite/input/gamepad/KtGamepadAnalogStick.h"

namespace kite::input::gamepad::id {

// The raw ids of XInput pads, which is also the platform's standard layout.
class XInputID {
 public:
  XInputID() = delete;

  static constexpr int32_t A = 6;
  static constexpr int32_t B = 7;
  static constexpr int32_t X = 8;
  static constexpr int32_t Y = 9;
  static constexpr int32_t BACK = 10;
  static constexpr int32_t GUIDE = 11;
  static constexpr int32_t START = 12;
  static constexpr int32_t LEFT_STICK_CLICK = 13;
  static constexpr int32_t RIGHT_STICK_CLICK = 14;
  static constexpr int32_t LB = 15;
  static constexpr int32_t RB = 16;
  static constexpr int32_t DPAD_UP = 17;
  static constexpr int32_t DPAD_DOWN = 18;
  static constexpr int32_t DPAD_LEFT = 19;
  static constexpr int32_t DPAD_RIGHT = 20;
  static constexpr int32_t LEFT_TRIGGER = 4;
  static constexpr int32_t RIGHT_TRIGGER = 5;

  // Built once, shared by every mapping of the model.
  static const vellum::core::Ref<KtGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static const vellum::core::Ref<KtGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

}  // namespace kite::input::gamepad::id
