/*
 * Builds three stick descriptions for the Wii remote, each on first use: one for the remote's own
 * d-pad and two for real sticks.
 */
#include "kite/input/gamepad/id/WiiRemoteID.h"

namespace kite::input::gamepad::id {

const vellum::core::Ref<KtGamepadAnalogStick>& WiiRemoteID::REMOTE_DPAD() {
  // Reads the same axes 0 and 1 as LEFT_ANALOG_STICK; 22 to 25 equal REMOTE_DPAD_UP to
  // REMOTE_DPAD_RIGHT.
  static const auto stick = vellum::core::make<KtGamepadAnalogStick>(
      0, 1,
      KtGamepadAnalogStick::Settings{22, 23, 24, 25, 0.5, KtAnalogToDigitalMode::ONLY_DIGITAL});
  return stick;
}

const vellum::core::Ref<KtGamepadAnalogStick>& WiiRemoteID::LEFT_ANALOG_STICK() {
  // Starts at 28 because 26 and 27 are REMOTE_DPAD_X and REMOTE_DPAD_Y.
  static const auto stick = vellum::core::make<KtGamepadAnalogStick>(
      0, 1, KtGamepadAnalogStick::Settings{28, 29, 30, 31});
  return stick;
}

const vellum::core::Ref<KtGamepadAnalogStick>& WiiRemoteID::RIGHT_ANALOG_STICK() {
  static const auto stick = vellum::core::make<KtGamepadAnalogStick>(
      2, 3, KtGamepadAnalogStick::Settings{32, 33, 34, 35});
  return stick;
}

}  // namespace kite::input::gamepad::id
