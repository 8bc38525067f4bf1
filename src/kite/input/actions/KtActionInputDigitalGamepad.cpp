#include "kite/input/actions/KtActionInputDigitalGamepad.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInputDigitalGamepad,
                    "kite.input.actions.KtActionInputDigitalGamepad",
                    kite::input::actions::KtActionInput) {
  c.constructor();
}
