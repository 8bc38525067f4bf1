#pragma once

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// A battle factory. Its parameters, graphics and bake protocol come with the battle; so far it
// only has its clean-up between battles.
class Factory_Basic : public vellum::core::Object {
  VELLUM_CLASS(Factory_Basic)
 public:
  void init() {}
  // Releases what the factory holds for the last battle, the base's part first.
  virtual void clean();
};

}  // namespace com::corvanta::vexil
