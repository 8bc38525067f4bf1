#include "kite/input/gamepad/id/MFiID.h"

namespace kite::input::gamepad::id {

const vellum::core::Ref<KtGamepadAnalogStick>& MFiID::LEFT_ANALOG_STICK() {
  static const auto stick = vellum::core::make<KtGamepadAnalogStick>(
      0, 1, KtGamepadAnalogStick::Settings{21, 22, 23, 24});
  return stick;
}

const vellum::core::Ref<KtGamepadAnalogStick>& MFiID::RIGHT_ANALOG_STICK() {
  static const auto stick = vellum::core::make<KtGamepadAnalogStick>(
      2, 3, KtGamepadAnalogStick::Settings{25, 26, 27, 28});
  return stick;
}

}  // namespace kite::input::gamepad::id
