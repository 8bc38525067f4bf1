#pragma once

#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/SpecialAbility.h"

namespace com::corvanta::vexil {

// Adds one flavour to every attack of the defender; the flavour's keys stand in the ability
// object itself, ranges taken at their low end.
class SpecialAddFlavor : public SpecialAbility {
 public:
  void init();

  vellum::core::Ref<CreatureAttackFlavor> flavor;

  static vellum::core::Ref<SpecialAddFlavor> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
