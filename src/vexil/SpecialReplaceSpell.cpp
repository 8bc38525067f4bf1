/*
 * Makes the spell-replacing special, whose type tag init writes after the base init; fromJSON
 * ignores its argument.
 */
#include "vexil/SpecialReplaceSpell.h"

#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

void SpecialReplaceSpell::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::REPLACE_SPELL;
}

vellum::core::Ref<SpecialReplaceSpell> SpecialReplaceSpell::fromJSON(const Json&) {
  return vellum::core::make<SpecialReplaceSpell>();
}

}  // namespace com::corvanta::vexil
