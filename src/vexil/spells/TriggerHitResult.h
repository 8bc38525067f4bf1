#pragma once

#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/spells/CreatureAttackFlavor.h"

namespace com::corvanta::vexil {

// One trigger hit that fired on a battle event, for the battle screen to carry out.
class TriggerHitResult : public vellum::core::Object {
 public:
  std::string action;
  double damage = 0;
  std::vector<vellum::core::Ref<CreatureAttackFlavor>> flavors;
  std::string target;
  double radius = 0;
  std::string linkedSpell;
};

}  // namespace com::corvanta::vexil
