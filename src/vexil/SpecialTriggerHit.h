#pragma once

#include "vexil/SpecialAbility.h"

namespace com::corvanta::vexil {

// Strikes creatures when a battle event fires. Read with the common keys; its own keys and operations belong to the battle rules.
class SpecialTriggerHit : public SpecialAbility {
 public:
  void init();

  static vellum::core::Ref<SpecialTriggerHit> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
