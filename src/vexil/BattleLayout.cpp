/*
 * Registers BattleLayout for reflection as a plain object with only a constructor.
 */
#include "vexil/BattleLayout.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(com::corvanta::vexil::BattleLayout, "com.corvanta.vexil.BattleLayout",
                    vellum::core::Object) {
  c.constructor();
}
