#pragma once

#include <cstdint>

#include "kite/input/gamepad/KtGamepadAnalogStick.h"

namespace kite::input::gamepad::id {

// The raw ids of Logitech pads, buttons by their printed numbers.
class LogitechID {
 public:
  LogitechID() = delete;

  static constexpr int32_t ONE = 0;
  static constexpr int32_t TWO = 1;
  static constexpr int32_t THREE = 2;
  static constexpr int32_t FOUR = 3;
  static constexpr int32_t FIVE = 4;
  static constexpr int32_t SIX = 5;
  static constexpr int32_t SEVEN = 6;
  static constexpr int32_t EIGHT = 7;
  static constexpr int32_t NINE = 8;
  static constexpr int32_t TEN = 9;
  static constexpr int32_t LEFT_STICK_CLICK = 10;
  static constexpr int32_t RIGHT_STICK_CLICK = 11;
  static constexpr int32_t DPAD_UP = 16;
  static constexpr int32_t DPAD_DOWN = 17;
  static constexpr int32_t DPAD_LEFT = 18;
  static constexpr int32_t DPAD_RIGHT = 19;
  static constexpr int32_t LOGITECH = -5;

  // Built once, shared by every mapping of the model.
  static const vellum::core::Ref<KtGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static const vellum::core::Ref<KtGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

}  // namespace kite::input::gamepad::id
