/*
 * Looks up the mouse button's record at each check and leaves the state test to meetsTrigger.
 */
#include "kite/input/actions/KtActionInputDigitalMouse.h"

#include "kite/input/mouse/KtMouseButton.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInputDigitalMouse,
                    "kite.input.actions.KtActionInputDigitalMouse",
                    kite::input::actions::KtActionInputDigital) {
  c.constructor();
}

namespace kite::input::actions {

void KtActionInputDigitalMouse::init(int32_t buttonID, int32_t trigger_) {
  KtActionInputDigital::init(KtInputDevice::MOUSE, buttonID, trigger_);
}

bool KtActionInputDigitalMouse::check(KtAction*) {
  auto button = kite::input::mouse::KtMouseButton::getByID(inputID);
  // An id without a button gives null, which ends the test here, so even the released trigger is
  // not met.
  return button && meetsTrigger(trigger, button->current);
}

}  // namespace kite::input::actions
