#pragma once

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// The battle screen, as far as the battlefield asks it so far: the psi the player holds.
class State_Battle : public vellum::core::Object {
 public:
  double psi = 0;
  virtual double getPSI() { return psi; }
};

}  // namespace com::corvanta::vexil
