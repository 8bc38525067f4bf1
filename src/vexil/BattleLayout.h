#pragma once

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// Where the party's defenders stand at the start of a battle. The placements come with the
// battle model; a new layout places nobody.
class BattleLayout : public vellum::core::Object {
  VELLUM_CLASS(BattleLayout)
 public:
  void init() {}
};

}  // namespace com::corvanta::vexil
