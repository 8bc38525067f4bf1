/*
 * Makes the special that places interactive objects, whose type tag init writes after the base
 * init; fromJSON ignores its argument.
 */
#include "vexil/SpecialPlaceInteractive.h"

#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

void SpecialPlaceInteractive::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::PLACE_INTERACTIVE;
}

vellum::core::Ref<SpecialPlaceInteractive> SpecialPlaceInteractive::fromJSON(const Json&) {
  return vellum::core::make<SpecialPlaceInteractive>();
}

}  // namespace com::corvanta::vexil
