/*
 * Builds the two stick descriptions of OUYA pads on first use and returns the same objects on
 * every later call.
 */
#include "kite/input/gamepad/id/OUYAID.h"

namespace kite::input::gamepad::id {

const vellum::core::Ref<KtGamepadAnalogStick>& OUYAID::LEFT_ANALOG_STICK() {
  static const auto stick = vellum::core::make<KtGamepadAnalogStick>(
      0, 1, KtGamepadAnalogStick::Settings{23, 24, 25, 26});
  return stick;
}

const vellum::core::Ref<KtGamepadAnalogStick>& OUYAID::RIGHT_ANALOG_STICK() {
  // As button ids, 11 and 14 are also RIGHT_STICK_CLICK and DPAD_RIGHT.
  static const auto stick = vellum::core::make<KtGamepadAnalogStick>(
      11, 14, KtGamepadAnalogStick::Settings{27, 28, 29, 30});
  return stick;
}

}  // namespace kite::input::gamepad::id
