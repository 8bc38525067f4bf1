/*
 * Reads a thorns ability from JSON and makes Thorns records from it.
 */
#include "vexil/spells/SpecialThorns.h"

#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void SpecialThorns::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::THORNS;
  amount = 0;
  rate = 0;
  flavor = nullptr;
}

void SpecialThorns::destroy() {
  SpecialAbility::destroy();
  flavor = nullptr;
}

Ref<Thorns> SpecialThorns::getThorns() {
  // The list is new on each call but its one entry is this special's own flavour object, so a
  // change to that flavour shows in the records made from it.
  auto flavors = std::make_shared<Thorns::Flavors>();
  flavors->push_back(flavor);
  return make<Thorns>(flavors, nullptr, amount, rate);
}

Ref<SpecialThorns> SpecialThorns::fromJSON(const Json& object) {
  auto special = make<SpecialThorns>();
  // The empty default makes an absent amount or rate read as NaN, not 0.
  special->amount = number(object, "amount", "");
  special->rate = number(object, "rate", "");
  // The nested object itself; anything else (absent, a text) reads as an empty flavour.
  static const Json none;
  // Points into the caller's object, which outlives this call, and so avoids a copy.
  const Json* nested = nullptr;
  if (object.is_object()) {
    auto it = object.find("flavor");
    if (it != object.end()) nested = &*it;
  }
  special->flavor = CreatureAttackFlavor::fromJSON(nested ? *nested : none, true);
  return special;
}

}  // namespace com::corvanta::vexil
