/*
 * Computes the strength of a battle rule from the level of a linked spell. fromJSON stores the two
 * ends of the line, and getValue interpolates between them on each call, so the result follows the
 * spell's present level.
 */
#include "vexil/spells/SpecialRule.h"

#include "vexil/spells/Spell.h"
#include "vexil/enums/SpecialAbilityType.h"
#include "vexil/enums/SpecialRuleType.h"

namespace com::corvanta::vexil {

void SpecialRule::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::RULE;
  rule = enums::SpecialRuleType::UNKNOWN;
  worstValue = 0;
  bestValue = 0;
  linkedSpell.clear();
}

double SpecialRule::getValue(const vellum::core::Ref<Character>& character, int32_t) {
  if (linkedSpell.empty()) return worstValue;
  auto spell = findLinkedSpell(linkedSpell, character);
  // A maximum level of 1 would divide by zero below.
  if (!spell || spell->max_level <= 1) return worstValue;
  // Worst 10, best 2 and maximum level 5 give 10 - 2 * 8 / 4 = 6 at level 3. The result is not
  // clamped to the two ends.
  return worstValue - (spell->level - 1) * (worstValue - bestValue) / (spell->max_level - 1);
}

vellum::core::Ref<SpecialRule> SpecialRule::fromJSON(const Json& object) {
  auto special = vellum::core::make<SpecialRule>();
  special->rule = enums::SpecialRuleType::fromString(text(object, "rule", "unknown"));
  special->worstValue = number(object, "worst", "0.0");
  special->bestValue = number(object, "best", "0.0");
  special->linkedSpell = text(object, "linked_spell", "").value_or("");
  return special;
}

}  // namespace com::corvanta::vexil
