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

}  // namespace kite::input::actions
