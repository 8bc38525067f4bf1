#pragma once

#include "vexil/SpecialAbility.h"

namespace com::corvanta::vexil {

// Changes the values of a spell for the battle. Read with the common keys; its own keys and operations belong to the battle rules.
class SpecialAugmentSpell : public SpecialAbility {
 public:
  void init();

  static vellum::core::Ref<SpecialAugmentSpell> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
