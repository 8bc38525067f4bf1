#include "kite/input/gamepad/id/MayflashWiiRemoteID.h"

namespace kite::input::gamepad::id {

const vellum::core::Ref<KtGamepadAnalogStick>& MayflashWiiRemoteID::REMOTE_DPAD() {
  static const auto stick = vellum::core::make<KtGamepadAnalogStick>(
      0, 1,
      KtGamepadAnalogStick::Settings{22, 23, 24, 25, 0.5, KtAnalogToDigitalMode::ONLY_DIGITAL});
  return stick;
}

const vellum::core::Ref<KtGamepadAnalogStick>& MayflashWiiRemoteID::LEFT_ANALOG_STICK() {
  static const auto stick = vellum::core::make<KtGamepadAnalogStick>(
      0, 1, KtGamepadAnalogStick::Settings{26, 27, 28, 29});
  return stick;
}

const vellum::core::Ref<KtGamepadAnalogStick>& MayflashWiiRemoteID::RIGHT_ANALOG_STICK() {
  static const auto stick = vellum::core::make<KtGamepadAnalogStick>(
      2, 3, KtGamepadAnalogStick::Settings{26, 27, 28, 29});
  return stick;
}

}  // namespace kite::input::gamepad::id
