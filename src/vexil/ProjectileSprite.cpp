/*
 * Remembers which creatures a projectile has gone through, listing each at most once.
 */
#include "vexil/ProjectileSprite.h"

#include "vexil/CreatureSprite.h"

namespace com::corvanta::vexil {

bool ProjectileSprite::checkAlreadyPierced(const CreatureSprite* creature) const {
  if (!creature) return false;
  // A creature already gone locks to null, which cannot match the non-null pointer looked for.
  for (const auto& weak : _pierceImmune)
    if (weak.lock().get() == creature) return true;
  return false;
}

void ProjectileSprite::addPierceTargetImmune(const vellum::core::Ref<CreatureSprite>& creature) {
  if (!creature || checkAlreadyPierced(creature.get())) return;
  _pierceImmune.push_back(creature);
}

}  // namespace com::corvanta::vexil
