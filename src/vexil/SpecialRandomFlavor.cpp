/*
 * Makes the random-flavour special, whose type tag init writes after the base init; fromJSON
 * ignores its argument.
 */
#include "vexil/SpecialRandomFlavor.h"

#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

void SpecialRandomFlavor::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::RANDOM_FLAVOR;
}

vellum::core::Ref<SpecialRandomFlavor> SpecialRandomFlavor::fromJSON(const Json&) {
  return vellum::core::make<SpecialRandomFlavor>();
}

}  // namespace com::corvanta::vexil
