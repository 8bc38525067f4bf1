#include "vexil/progress/JournalProgress.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(com::corvanta::vexil::JournalProgress, "com.corvanta.vexil.JournalProgress",
                    vellum::core::Object) {
  c.constructor();
}
