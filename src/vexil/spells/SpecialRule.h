#pragma once

#include <cstdint>
#include <string>

#include "vexil/spells/SpecialAbility.h"

namespace com::corvanta::vexil {

// Puts a battle rule ("rule", a SpecialRuleType) in force. Its value runs on a straight line
// from "worst" at level 1 of the linked spell to "best" at the spell's maximum level.
class SpecialRule : public SpecialAbility {
 public:
  void init();

  int32_t rule = -1;  // a SpecialRuleType code
  double worstValue = 0;
  double bestValue = 0;
  std::string linkedSpell;

  // The worst value without a linked spell, when the party knows no such spell, and when the
  // spell has one level only (the line has no slope then).
  virtual double getValue(const vellum::core::Ref<Character>& character, int32_t level = -1);

  static vellum::core::Ref<SpecialRule> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
