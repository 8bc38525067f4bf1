/*
 * Gives the raw numbers of a Wii remote in three layouts: the bare remote, with a nunchuk, and
 * with a classic controller. The prefix of a constant tells which layout it belongs to, and a
 * number has a meaning only together with that layout. The stick descriptions are built in the
 * source file and use direction ids from 22 up, above the numbers of the plain buttons.
 */
#pragma once

#include <cstdint>

#include "kite/input/gamepad/KtGamepadAnalogStick.h"

namespace kite::input::gamepad::id {

// The raw ids of a Wii remote; the remote, nunchuk and classic layouts reuse numbers.
class WiiRemoteID {
 public:
  WiiRemoteID() = delete;

  static constexpr int32_t REMOTE_ONE = 9;
  static constexpr int32_t REMOTE_TWO = 10;
  static constexpr int32_t REMOTE_A = 11;
  static constexpr int32_t REMOTE_B = 12;
  static constexpr int32_t REMOTE_PLUS = 13;
  static constexpr int32_t REMOTE_MINUS = 14;
  static constexpr int32_t REMOTE_HOME = 15;
  // The numbering starts again at 9 for each layout: raw id 9 is REMOTE_ONE, NUNCHUK_A or
  // CLASSIC_A.
  static constexpr int32_t NUNCHUK_A = 9;
  static constexpr int32_t NUNCHUK_B = 10;
  static constexpr int32_t NUNCHUK_C = 11;
  static constexpr int32_t NUNCHUK_Z = 12;
  static constexpr int32_t NUNCHUK_ONE = 13;
  static constexpr int32_t NUNCHUK_TWO = 14;
  static constexpr int32_t NUNCHUK_PLUS = 15;
  static constexpr int32_t NUNCHUK_MINUS = 16;
  static constexpr int32_t NUNCHUK_HOME = 17;
  // The nunchuk and classic layouts share 5 to 8 for the d-pad, while the bare remote uses 22 to
  // 25.
  static constexpr int32_t NUNCHUK_DPAD_UP = 5;
  static constexpr int32_t NUNCHUK_DPAD_DOWN = 6;
  static constexpr int32_t NUNCHUK_DPAD_LEFT = 7;
  static constexpr int32_t NUNCHUK_DPAD_RIGHT = 8;
  static constexpr int32_t CLASSIC_A = 9;
  static constexpr int32_t CLASSIC_B = 10;
  static constexpr int32_t CLASSIC_Y = 11;
  static constexpr int32_t CLASSIC_X = 12;
  static constexpr int32_t CLASSIC_L = 13;
  static constexpr int32_t CLASSIC_R = 14;
  static constexpr int32_t CLASSIC_ZL = 15;
  static constexpr int32_t CLASSIC_ZR = 16;
  static constexpr int32_t CLASSIC_START = 17;
  static constexpr int32_t CLASSIC_SELECT = 18;
  static constexpr int32_t CLASSIC_HOME = 19;
  static constexpr int32_t CLASSIC_ONE = 20;
  static constexpr int32_t CLASSIC_TWO = 21;
  static constexpr int32_t CLASSIC_DPAD_UP = 5;
  static constexpr int32_t CLASSIC_DPAD_DOWN = 6;
  static constexpr int32_t CLASSIC_DPAD_LEFT = 7;
  static constexpr int32_t CLASSIC_DPAD_RIGHT = 8;
  // Pitch and roll trade axes between layouts: axis 2 is pitch on the bare remote but roll with
  // the nunchuk. RIGHT_ANALOG_STICK reads the same axes 2 and 3.
  static constexpr int32_t REMOTE_TILT_PITCH = 2;
  static constexpr int32_t REMOTE_TILT_ROLL = 3;
  static constexpr int32_t NUNCHUK_TILT_PITCH = 3;
  static constexpr int32_t NUNCHUK_TILT_ROLL = 2;
  static constexpr int32_t REMOTE_NULL_AXIS = 4;
  static constexpr int32_t NUNCHUK_NULL_AXIS = 4;
  // These two overlap other ids: 4 is also the null axis of both layouts, and 5 is also the d-pad
  // up of the nunchuk and classic layouts.
  static constexpr int32_t LEFT_TRIGGER_FAKE = 4;
  static constexpr int32_t RIGHT_TRIGGER_FAKE = 5;
  // These four must stay equal to the settings in REMOTE_DPAD(), which repeats them as plain
  // numbers.
  static constexpr int32_t REMOTE_DPAD_UP = 22;
  static constexpr int32_t REMOTE_DPAD_DOWN = 23;
  static constexpr int32_t REMOTE_DPAD_LEFT = 24;
  static constexpr int32_t REMOTE_DPAD_RIGHT = 25;
  static constexpr int32_t REMOTE_DPAD_X = 26;
  static constexpr int32_t REMOTE_DPAD_Y = 27;

  // Built once, shared by every mapping of the model.
  static const vellum::core::Ref<KtGamepadAnalogStick>& REMOTE_DPAD();
  static const vellum::core::Ref<KtGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static const vellum::core::Ref<KtGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

}  // namespace kite::input::gamepad::id
