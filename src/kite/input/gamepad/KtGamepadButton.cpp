#include "kite/input/gamepad/KtGamepadButton.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::KtGamepadButton, "kite.input.gamepad.KtGamepadButton",
                    kite::input::KtInput) {
  c.field("value", &KtGamepadButton::value);
}

namespace kite::input::gamepad {

void KtGamepadButton::init(int32_t id) {
  value = 0;
  KtInput::init(id);
}

}  // namespace kite::input::gamepad
