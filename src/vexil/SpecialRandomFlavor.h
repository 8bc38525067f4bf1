#pragma once

#include "vexil/SpecialAbility.h"

namespace com::corvanta::vexil {

// Gives creatures a chance of one flavour drawn from a weighted list. Read with the common keys; its own keys and operations belong to the battle rules.
class SpecialRandomFlavor : public SpecialAbility {
 public:
  void init();

  static vellum::core::Ref<SpecialRandomFlavor> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
