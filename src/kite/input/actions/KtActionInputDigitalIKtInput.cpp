/*
 * Checks a trigger against an input object owned elsewhere, querying it directly at each check.
 */
#include "kite/input/actions/KtActionInputDigitalIKtInput.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInputDigitalIKtInput,
                    "kite.input.actions.KtActionInputDigitalIKtInput",
                    kite::input::actions::KtActionInputDigital) {
  c.constructor();
}

namespace kite::input::actions {

void KtActionInputDigitalIKtInput::init(const std::shared_ptr<kite::input::IKtInput>& input_,
                                        int32_t trigger_) {
  // The id 0 plays no part in the check, which reads the object alone.
  KtActionInputDigital::init(KtInputDevice::IKTINPUT_OBJECT, 0, trigger_);
  input = input_;
}

bool KtActionInputDigitalIKtInput::check(KtAction*) {
  // The lock keeps the object alive until the check returns; once it has gone, even the released
  // trigger is not met.
  auto in = input.lock();
  if (!in) return false;
  switch (trigger) {
    case 1:
      return in->get_pressed() || in->get_justPressed();
    case 0:
      return !in->get_pressed() || in->get_justReleased();
    case 2:
      return in->get_justPressed();
    case -1:
      return in->get_justReleased();
    default:
      return false;
  }
}

void KtActionInputDigitalIKtInput::destroy() {
  KtActionInputDigital::destroy();
  // Dropping the weak reference makes later checks return false even if the object lives on.
  input.reset();
}

}  // namespace kite::input::actions
