#pragma once

#include "vexil/SpecialAbility.h"

namespace com::corvanta::vexil {

// Places interactive objects on the battle map. Read with the common keys; its own keys and operations belong to the battle rules.
class SpecialPlaceInteractive : public SpecialAbility {
 public:
  void init();

  static vellum::core::Ref<SpecialPlaceInteractive> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
