#include "kite/input/gamepad/KtGamepadManager.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::KtGamepadManager, "kite.input.gamepad.KtGamepadManager",
                    vellum::core::Object) {
  c.constructor();
}
