/*
 * Clears a defender's attack decision in two ways: reset() lets go of the shared target list
 * without touching it, while destroy() also empties that list for whoever else holds it.
 */
#include "vexil/creatures/DefenderSprite_AttackHelperVars.h"

#include "vellum/core/Reflect.h"
#include "vexil/creatures/CreatureSprite.h"
#include "vexil/creatures/DefenderSprite.h"

namespace com::corvanta::vexil {

void DefenderSprite_AttackHelperVars::reset() {
  doTryAttack = doTryHeal = hasHurtFriend = hasEnemyTarget = hasInspire = inSplashRange = false;
  friend_ = nullptr;
  the_target = nullptr;
  the_targets = nullptr;
}

void DefenderSprite_AttackHelperVars::destroy() {
  friend_ = nullptr;
  the_target = nullptr;
  // The null check lets destroy() follow reset() or run twice.
  if (the_targets) the_targets->clear();
  the_targets = nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::DefenderSprite_AttackHelperVars,
                    "com.corvanta.vexil.DefenderSprite_AttackHelperVars",
                    vellum::core::Object) {
  c.constructor();
}
