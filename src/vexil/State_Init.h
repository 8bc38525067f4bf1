#pragma once

#include "kite/KtState.h"

namespace com::corvanta::vexil {

// The game's first state. So far it takes the engine's auto-pause off, so losing the window's
// focus does not stop the game; the start-up tasks come with the full screen.
class State_Init : public kite::KtState {
  VELLUM_CLASS(State_Init)
 public:
  void create() override;
};

}  // namespace com::corvanta::vexil
