#include "kite/input/actions/KtActionManager.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtActionManager, "kite.input.actions.KtActionManager",
                    vellum::core::Object) {
  c.constructor();
}
