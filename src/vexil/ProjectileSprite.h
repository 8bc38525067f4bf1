#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vexil/VEXILEntitySprite.h"

namespace com::corvanta::vexil {

class CreatureAttack;
class CreatureAttackFlavor;
class CreatureSprite;
class Zone;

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
  // Its hit area, in squares.
  vellum::core::Ref<Zone> zone;
  // What it flies at (a creature or an interactive object); none for a free flight.
  vellum::core::Ref<kite::KtSprite> target;
  // "guided_projectile" and "melee" fly at their target; anything else flies straight.
  std::string type;
  // A piercing projectile goes through enemies: `pierceTargets` hits are left before it ends,
  // `pierce_counter` counts the pierces that played a sound.
  bool isPierce = false;
  int32_t pierceTargets = 0;
  int32_t pierce_counter = 0;

  // Its flight in one battle step; it comes with the projectiles themselves.
  virtual void updateFromModel(double dt) { (void)dt; }
  virtual bool get_isGuided() const { return type == "guided_projectile" || type == "melee"; }
  // Whether it has already gone through the creature.
  virtual bool checkAlreadyPierced(const CreatureSprite* creature) const;
  virtual void addPierceTargetImmune(const vellum::core::Ref<CreatureSprite>& creature);
  // Flies on after a pierce; the flight comes with the projectiles themselves.
  virtual void keepGoing() {}
  // Its target can no longer be hit: without a retargeting flight of its own it ends.
  virtual void onInvalidTarget() { kill(); }

 protected:
  // Held weakly: the projectile must not keep a dead creature alive.
  std::vector<vellum::core::WeakRef<CreatureSprite>> _pierceImmune;
};

}  // namespace com::corvanta::vexil
