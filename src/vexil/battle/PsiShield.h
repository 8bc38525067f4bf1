#pragma once

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// The psi shield of one battle: while active, damage enemies deal to the protected hero is paid
// from the psi purse at `mult` psi a point. It only ever goes from inactive to active.
class PsiShield : public vellum::core::Object {
 public:
  double mult = 0;
  bool active = false;
};

}  // namespace com::corvanta::vexil
