/*
 * Builds each PS4 stick description on its first call and returns that same object afterwards.
 */
#include "kite/input/gamepad/id/PS4ID.h"

namespace kite::input::gamepad::id {

const vellum::core::Ref<KtGamepadAnalogStick>& PS4ID::LEFT_ANALOG_STICK() {
  // The settings' ids 22 to 25 start just above TOUCHPAD_CLICK, 21, so they reuse no button
  // number.
  static const auto stick = vellum::core::make<KtGamepadAnalogStick>(
      0, 1, KtGamepadAnalogStick::Settings{22, 23, 24, 25});
  return stick;
}

const vellum::core::Ref<KtGamepadAnalogStick>& PS4ID::RIGHT_ANALOG_STICK() {
  static const auto stick = vellum::core::make<KtGamepadAnalogStick>(
      2, 3, KtGamepadAnalogStick::Settings{26, 27, 28, 29});
  return stick;
}

}  // namespace kite::input::gamepad::id
