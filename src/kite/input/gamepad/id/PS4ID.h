/*
 * Gives the raw numbers of PS4 controls as compile-time constants, plus access to the two stick
 * descriptions that the source file builds on demand.
 */
#pragma once

#include <cstdint>

#include "kite/input/gamepad/KtGamepadAnalogStick.h"

namespace kite::input::gamepad::id {

// The raw ids of PS4 pads.
class PS4ID {
 public:
  PS4ID() = delete;

  // This is the cross button, so its number 6 matches XInputID::A and not XInputID::X, which is 8.
  static constexpr int32_t X = 6;
  static constexpr int32_t CIRCLE = 7;
  static constexpr int32_t SQUARE = 8;
  static constexpr int32_t TRIANGLE = 9;
  static constexpr int32_t SHARE = 10;
  static constexpr int32_t PS = 11;
  static constexpr int32_t OPTIONS = 12;
  static constexpr int32_t LEFT_STICK_CLICK = 13;
  static constexpr int32_t RIGHT_STICK_CLICK = 14;
  static constexpr int32_t L1 = 15;
  static constexpr int32_t R1 = 16;
  static constexpr int32_t TOUCHPAD_CLICK = 21;
  // The triggers take 4 and 5, right after the stick axes 0 to 3 and below the first button, 6.
  static constexpr int32_t L2 = 4;
  static constexpr int32_t R2 = 5;
  static constexpr int32_t DPAD_UP = 17;
  static constexpr int32_t DPAD_DOWN = 18;
  static constexpr int32_t DPAD_LEFT = 19;
  static constexpr int32_t DPAD_RIGHT = 20;

  // Built once, shared by every mapping of the model.
  static const vellum::core::Ref<KtGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static const vellum::core::Ref<KtGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

}  // namespace kite::input::gamepad::id
