/*
 * Makes the spell-augmenting special, whose type tag init writes after the base init; fromJSON
 * ignores its argument.
 */
#include "vexil/SpecialAugmentSpell.h"

#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

void SpecialAugmentSpell::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::AUGMENT_SPELL;
}

vellum::core::Ref<SpecialAugmentSpell> SpecialAugmentSpell::fromJSON(const Json&) {
  return vellum::core::make<SpecialAugmentSpell>();
}

}  // namespace com::corvanta::vexil
