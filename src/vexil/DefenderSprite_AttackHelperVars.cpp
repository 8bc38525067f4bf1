/*
 * Registers the helper class with the reflection layer under its dotted name, with a constructor.
 */
#include "vexil/DefenderSprite_AttackHelperVars.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(com::corvanta::vexil::DefenderSprite_AttackHelperVars,
                    "com.corvanta.vexil.DefenderSprite_AttackHelperVars",
                    vellum::core::Object) {
  c.constructor();
}
