#pragma once

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// One battle step's attack decision of a defender. Its fields come with the attack choice;
// set-up makes one for every defender, so the choice can fill it.
class DefenderSprite_AttackHelperVars : public vellum::core::Object {
  VELLUM_CLASS(DefenderSprite_AttackHelperVars)
 public:
  void init() {}
  virtual void destroy() {}
};

}  // namespace com::corvanta::vexil
