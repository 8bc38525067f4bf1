/*
 * Makes the all-flavour special, whose type tag init writes after the base init; fromJSON ignores
 * its argument.
 */
#include "vexil/SpecialAllFlavor.h"

#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

void SpecialAllFlavor::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::ALL_FLAVOR;
}

vellum::core::Ref<SpecialAllFlavor> SpecialAllFlavor::fromJSON(const Json&) {
  return vellum::core::make<SpecialAllFlavor>();
}

}  // namespace com::corvanta::vexil
