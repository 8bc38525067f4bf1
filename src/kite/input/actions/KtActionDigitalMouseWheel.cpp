/*
 * Turns wheel movement into press and release of a KtInput of its own, which check then matches
 * against the trigger. update must run before check in each frame, as KtAction::checkFrame does,
 * or check sees the previous frame's state.
 */
#include "kite/input/actions/KtActionDigitalMouseWheel.h"

#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionDigitalMouseWheel,
                    "kite.input.actions.KtActionDigitalMouseWheel",
                    kite::input::actions::KtActionInputDigital) {
  c.field("sign", &KtActionDigitalMouseWheel::sign).constructor();
}

namespace kite::input::actions {

void KtActionDigitalMouseWheel::init(bool positive, int32_t trigger_) {
  KtActionInputDigital::init(KtInputDevice::MOUSE_WHEEL, 0, trigger_);
  input = vellum::core::make<kite::input::KtInput>(0);
  sign = positive ? 1 : -1;
}

void KtActionDigitalMouseWheel::update() {
  const int64_t wheel = kite::KtG::mouse ? kite::KtG::mouse->wheel : 0;
  // With sign -1, a wheel of -2 gives 2 and presses; a wheel of 0 or 3 releases.
  if (sign * wheel >= 1)
    input->press();
  else
    input->release();
}

bool KtActionDigitalMouseWheel::check(KtAction*) {
  return meetsTrigger(trigger, input->current);
}

}  // namespace kite::input::actions
