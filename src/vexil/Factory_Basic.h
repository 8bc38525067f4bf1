#pragma once

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class State_Battle;

// A battle factory. Its parameters, graphics and bake protocol come with the battle; so far it
// only has its clean-up between battles.
class Factory_Basic : public vellum::core::Object {
  VELLUM_CLASS(Factory_Basic)
 public:
  void init() {}
  // Releases what the factory holds for the last battle, the base's part first.
  virtual void clean();

  // The running battle screen, held between setStatePtr (or a subclass's setPointers) and
  // clearPointers.
  vellum::core::Ref<State_Battle> ptr_state;
  virtual void setStatePtr(const vellum::core::Ref<State_Battle>& state) { ptr_state = state; }
  // Drops the links into the ending battle; subclasses drop theirs too.
  virtual void clearPointers() { ptr_state = nullptr; }
};

}  // namespace com::corvanta::vexil
