/*
 * Registers BonusProgress for reflection with its constructor alone; list_index stays
 * unregistered.
 */
#include "vexil/BonusProgress.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(com::corvanta::vexil::BonusProgress, "com.corvanta.vexil.BonusProgress",
                    vellum::core::Object) {
  c.constructor();
}
