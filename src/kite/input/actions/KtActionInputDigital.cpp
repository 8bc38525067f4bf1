/*
 * Marks an input as digital for the base and offers its subclasses one shared test of a record's
 * state against a trigger.
 */
#include "kite/input/actions/KtActionInputDigital.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInputDigital,
                    "kite.input.actions.KtActionInputDigital", kite::input::actions::KtActionInput) {
  c.constructor();
}

namespace kite::input::actions {

void KtActionInputDigital::init(KtInputDevice device_, int32_t inputID_, int32_t trigger_,
                                int32_t deviceID_) {
  KtActionInput::init(KtInputType::DIGITAL, device_, inputID_, trigger_, deviceID_);
}

bool KtActionInputDigital::meetsTrigger(int32_t trigger, kite::input::KtInputState state) {
  const auto s = static_cast<int32_t>(state);
  // States and triggers use the same numbers, so a record in state 2 meets triggers 2 and 1, and
  // one in state -1 meets -1 and 0. An unknown trigger is never met.
  switch (trigger) {
    case 1: return s == 1 || s == 2;
    case 0: return s == 0 || s == -1;
    case 2: return s == 2;
    case -1: return s == -1;
    default: return false;
  }
}

}  // namespace kite::input::actions
