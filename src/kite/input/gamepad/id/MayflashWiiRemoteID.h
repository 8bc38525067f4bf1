#pragma once

#include <cstdint>

#include "kite/input/gamepad/KtGamepadAnalogStick.h"

namespace kite::input::gamepad::id {

// The raw ids of a Wii remote on a Mayflash adapter; both sticks share their direction buttons.
class MayflashWiiRemoteID {
 public:
  MayflashWiiRemoteID() = delete;

  static constexpr int32_t REMOTE_ONE = 8;
  static constexpr int32_t REMOTE_TWO = 9;
  static constexpr int32_t REMOTE_A = 10;
  static constexpr int32_t REMOTE_B = 11;
  static constexpr int32_t REMOTE_MINUS = 12;
  static constexpr int32_t REMOTE_PLUS = 13;
  static constexpr int32_t REMOTE_HOME = 19;
  static constexpr int32_t NUNCHUK_Z = 14;
  static constexpr int32_t NUNCHUK_C = 15;
  static constexpr int32_t NUNCHUK_DPAD_UP = 4;
  static constexpr int32_t NUNCHUK_DPAD_DOWN = 5;
  static constexpr int32_t NUNCHUK_DPAD_LEFT = 6;
  static constexpr int32_t NUNCHUK_DPAD_RIGHT = 7;
  static constexpr int32_t NUNCHUK_MINUS = 12;
  static constexpr int32_t NUNCHUK_PLUS = 13;
  static constexpr int32_t NUNCHUK_HOME = 19;
  static constexpr int32_t NUNCHUK_A = 10;
  static constexpr int32_t NUNCHUK_B = 11;
  static constexpr int32_t NUNCHUK_ONE = 8;
  static constexpr int32_t NUNCHUK_TWO = 9;
  static constexpr int32_t CLASSIC_Y = 8;
  static constexpr int32_t CLASSIC_X = 9;
  static constexpr int32_t CLASSIC_B = 10;
  static constexpr int32_t CLASSIC_A = 11;
  static constexpr int32_t CLASSIC_L = 12;
  static constexpr int32_t CLASSIC_R = 13;
  static constexpr int32_t CLASSIC_ZL = 14;
  static constexpr int32_t CLASSIC_ZR = 15;
  static constexpr int32_t CLASSIC_SELECT = 16;
  static constexpr int32_t CLASSIC_START = 17;
  static constexpr int32_t CLASSIC_HOME = 19;
  static constexpr int32_t CLASSIC_ONE = -1;
  static constexpr int32_t CLASSIC_TWO = -1;
  static constexpr int32_t CLASSIC_DPAD_UP = 4;
  static constexpr int32_t CLASSIC_DPAD_DOWN = 5;
  static constexpr int32_t CLASSIC_DPAD_LEFT = 6;
  static constexpr int32_t CLASSIC_DPAD_RIGHT = 7;
  static constexpr int32_t NUNCHUK_POINTER_X = 2;
  static constexpr int32_t NUNCHUK_POINTER_Y = 3;
  static constexpr int32_t LEFT_TRIGGER_FAKE = 4;
  static constexpr int32_t RIGHT_TRIGGER_FAKE = 5;
  static constexpr int32_t REMOTE_DPAD_UP = 22;
  static constexpr int32_t REMOTE_DPAD_DOWN = 23;
  static constexpr int32_t REMOTE_DPAD_LEFT = 24;
  static constexpr int32_t REMOTE_DPAD_RIGHT = 25;

  // Built once, shared by every mapping of the model.
  static const vellum::core::Ref<KtGamepadAnalogStick>& REMOTE_DPAD();
  static const vellum::core::Ref<KtGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static const vellum::core::Ref<KtGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

}  // namespace kite::input::gamepad::id
