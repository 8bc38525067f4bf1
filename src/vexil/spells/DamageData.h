#pragma once

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// How one incoming hit was resolved against a creature's stats: the damage dealt, whether
// armour and defence absorbed a positive part of it, and how much they absorbed.
class DamageData : public vellum::core::Object {
 public:
  double dmg = 0;
  bool weakHit = false;
  double effectiveArmor = 0;
};

}  // namespace com::corvanta::vexil
