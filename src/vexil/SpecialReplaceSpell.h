#pragma once

#include "vexil/SpecialAbility.h"

namespace com::corvanta::vexil {

// Puts one spell in place of another for the battle. Read with the common keys; its own keys and operations belong to the battle rules.
class SpecialReplaceSpell : public SpecialAbility {
 public:
  void init();

  static vellum::core::Ref<SpecialReplaceSpell> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
