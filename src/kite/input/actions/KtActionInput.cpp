#include "kite/input/actions/KtActionInput.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionInput, "kite.input.actions.KtActionInput",
                    vellum::core::Object) {
  c.field("inputID", &KtActionInput::inputID).constructor();
}
