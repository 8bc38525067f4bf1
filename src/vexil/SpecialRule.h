#pragma once

#include "vexil/SpecialAbility.h"

namespace com::corvanta::vexil {

// Puts a battle rule in force. Read with the common keys; its own keys and operations belong to the battle rules.
class SpecialRule : public SpecialAbility {
 public:
  void init();

  // The SpecialRuleType in force; the battle rules read it from the special's keys.
  int32_t rule = -1;

  static vellum::core::Ref<SpecialRule> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
