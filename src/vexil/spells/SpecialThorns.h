#pragma once

#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/SpecialAbility.h"
#include "vexil/spells/Thorns.h"

namespace com::corvanta::vexil {

// Reflects part of the damage the wearer takes from melee ("amount", "rate" and a nested
// "flavor" object); defender set-up asks it for a Thorns record of its own.
class SpecialThorns : public SpecialAbility {
 public:
  void init();

  double amount = 0;
  double rate = 0;
  vellum::core::Ref<CreatureAttackFlavor> flavor;

  // Clears the flavour.
  void destroy() override;
  // A new record holding this special's flavour object (shared, not copied).
  virtual vellum::core::Ref<Thorns> getThorns();

  static vellum::core::Ref<SpecialThorns> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
