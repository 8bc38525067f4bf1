#include "kite/input/touch/KtTouchManager.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::touch::KtTouchManager, "kite.input.touch.KtTouchManager",
                    vellum::core::Object) {
  c.constructor();
}
