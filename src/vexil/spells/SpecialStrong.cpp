/*
 * Reads a strength against a damage flavour into an interaction record. The record is empty after
 * init and filled by fromJSON, so readers must test the optional before they use it.
 */
#include "vexil/spells/SpecialStrong.h"

#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

void SpecialStrong::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::STRONG;
  interaction.reset();
}

vellum::core::Ref<SpecialStrong> SpecialStrong::fromJSON(const Json& object) {
  auto special = vellum::core::make<SpecialStrong>();
  const auto flavor = text(object, "flavor", "");
  const auto kind = text(object, "type", "");
  // An absent amount reads as NaN and stays so.
  special->interaction.emplace(flavor, kind, number(object, "amount", ""));
  return special;
}

}  // namespace com::corvanta::vexil
