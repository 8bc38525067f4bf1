#pragma once

#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class CreatureAttackFlavor;

// What the flavour specials ask of the creature they act on; the creature sprite implements
// it.
class IFlavorTarget {
 public:
  virtual ~IFlavorTarget() = default;

  // "defender", "enemy" or another kind of battle object.
  virtual const std::string& flavorTargetKind() const = 0;
  // The flavour takes hold as a hit of no damage would bring it.
  virtual void takeFlavor(const vellum::core::Ref<CreatureAttackFlavor>& flavor) = 0;
  virtual bool flavorTargetIsStationary() const = 0;
  // A boss among the enemies.
  virtual bool flavorTargetIsBoss() const = 0;
  // A defender whose class is the hero the party protects.
  virtual bool flavorTargetIsMcguffin() const = 0;
};

}  // namespace com::corvanta::vexil
