#pragma once

#include <optional>

#include "vexil/spells/FlavorInteraction.h"
#include "vexil/spells/SpecialAbility.h"

namespace com::corvanta::vexil {

// A strength against a damage flavour ("flavor", "type", "amount"); defender set-up gives
// every defender its own copy of the interaction.
class SpecialStrong : public SpecialAbility {
 public:
  void init();

  std::optional<FlavorInteraction> interaction;

  static vellum::core::Ref<SpecialStrong> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
