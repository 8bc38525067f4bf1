#pragma once

#include <memory>
#include <vector>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class CreatureSprite;
class DefenderSprite;

// One battle step's attack decision of a defender. Made once per defender and reset in place
// every step, so the decision allocates nothing.
class DefenderSprite_AttackHelperVars : public vellum::core::Object {
  VELLUM_CLASS(DefenderSprite_AttackHelperVars)
 public:
  using Creatures = std::vector<vellum::core::Ref<CreatureSprite>>;

  void init() {}

  bool doTryAttack = false;
  bool doTryHeal = false;
  bool hasHurtFriend = false;
  bool hasEnemyTarget = false;
  bool hasInspire = false;
  // The splash-area test already passed this step.
  bool inSplashRange = false;
  vellum::core::Ref<DefenderSprite> friend_;
  vellum::core::Ref<CreatureSprite> the_target;
  // One of the defender's own target lists, shared.
  std::shared_ptr<Creatures> the_targets;

  // Flags false, references dropped; the shared list is left as it is.
  virtual void reset();
  // Drops the references and empties the shared list it refers to.
  virtual void destroy();
};

}  // namespace com::corvanta::vexil
