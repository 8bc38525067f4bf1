#include "kite/input/gamepad/id/LogitechID.h"

namespace kite::input::gamepad::id {

const vellum::core::Ref<KtGamepadAnalogStick>& LogitechID::LEFT_ANALOG_STICK() {
  static const auto stick = vellum::core::make<KtGamepadAnalogStick>(
      0, 1, KtGamepadAnalogStick::Settings{24, 25, 26, 27});
  return stick;
}

const vellum::core::Ref<KtGamepadAnalogStick>& LogitechID::RIGHT_ANALOG_STICK() {
  static const auto stick = vellum::core::make<KtGamepadAnalogStick>(
      2, 3, KtGamepadAnalogStick::Settings{28, 29, 30, 31});
  return stick;
}

}  // namespace kite::input::gamepad::id
