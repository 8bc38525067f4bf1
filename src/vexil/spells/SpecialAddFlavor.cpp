/*
 * Reads a single attack flavour straight from the ability's own object; init calls the base first,
 * then sets the type and clears the flavour.
 */
#include "vexil/spells/SpecialAddFlavor.h"

#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

void SpecialAddFlavor::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::ADD_FLAVOR;
  flavor = nullptr;
}

vellum::core::Ref<SpecialAddFlavor> SpecialAddFlavor::fromJSON(const Json& object) {
  auto special = vellum::core::make<SpecialAddFlavor>();
  special->flavor = CreatureAttackFlavor::fromJSON(object, true);
  return special;
}

}  // namespace com::corvanta::vexil
