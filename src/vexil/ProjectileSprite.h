#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vexil/VEXILEntitySprite.h"

namespace com::corvanta::vexil {

class CreatureAttack;
class CreatureAttackFlavor;
class CreatureSprite;

// A projectile on the battle map; its flight comes with the projectiles themselves.
class ProjectileSprite : public VEXILEntitySprite {
 public:
  using Flavors = std::vector<vellum::core::Ref<CreatureAttackFlavor>>;

  // The reach of its hit, in map units.
  double unitRadius = 0;
  // "defender" or "enemy": who fired it.
  std::string owner_type;
  // The hit it carries: the launcher, its copy of the attack, the damage and hit chance, and
  // copies of the attack's flavours (used up by hits, restored by a splash).
  vellum::core::Ref<CreatureSprite> owner;
  vellum::core::Ref<CreatureAttack> attack;
  std::shared_ptr<Flavors> flavors;
  double damage = 0;
  double chance_hit = 1.0;
  // The hit also fires a splash of this attack (once).
  bool doSplash = false;
  vellum::core::Ref<CreatureAttack> splashAttack;
  // Its flight in one battle step; it comes with the projectiles themselves.
  virtual void updateFromModel(double dt) { (void)dt; }
};

}  // namespace com::corvanta::vexil
