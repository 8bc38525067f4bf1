#include "vexil/SpecialTriggerHit.h"

#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

void SpecialTriggerHit::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::TRIGGER_HIT;
}

vellum::core::Ref<SpecialTriggerHit> SpecialTriggerHit::fromJSON(const Json&) {
  return vellum::core::make<SpecialTriggerHit>();
}

}  // namespace com::corvanta::vexil
