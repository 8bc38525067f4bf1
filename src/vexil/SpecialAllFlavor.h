#pragma once

#include "vexil/SpecialAbility.h"

namespace com::corvanta::vexil {

// Puts fixed flavours on every enemy or defender it does not exempt. Read with the common keys; its own keys and operations belong to the battle rules.
class SpecialAllFlavor : public SpecialAbility {
 public:
  void init();

  static vellum::core::Ref<SpecialAllFlavor> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
