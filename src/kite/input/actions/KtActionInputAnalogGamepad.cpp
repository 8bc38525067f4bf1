#include "kite/input/actions/KtActionInputAnalogGamepad.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInputAnalogGamepad,
                    "kite.input.actions.KtActionInputAnalogGamepad",
                    kite::input::actions::KtActionInput) {
  c.constructor();
}
