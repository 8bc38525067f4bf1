/*
 * Makes the rule special and tags its type in init; fromJSON ignores its argument, so nothing here
 * sets rule.
 */
#include "vexil/SpecialRule.h"

#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

void SpecialRule::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::RULE;
}

vellum::core::Ref<SpecialRule> SpecialRule::fromJSON(const Json&) {
  return vellum::core::make<SpecialRule>();
}

}  // namespace com::corvanta::vexil
