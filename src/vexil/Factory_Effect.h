#pragma once

#include "vexil/Factory_Basic.h"

namespace com::corvanta::vexil {

// A battle factory. Its parameters, graphics and bake protocol come with the battle; so far it
// only has its clean-up between battles.
class Factory_Effect : public Factory_Basic {
  VELLUM_CLASS(Factory_Effect)
 public:
  void init() {}
  // Releases what the factory holds for the last battle, the base's part first.
  void clean() override;
};

}  // namespace com::corvanta::vexil
