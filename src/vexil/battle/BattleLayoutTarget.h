#pragma once

#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// The targeting settings of one hero in a saved formation: the priority's name and its flags.
class BattleLayoutTarget : public vellum::core::Object {
 public:
  std::string priority;
  bool chance = false;
  bool effect = false;
  bool cheap = false;
  bool bulldog = false;
  bool boss = false;
};

}  // namespace com::corvanta::vexil
