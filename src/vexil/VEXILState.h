#pragma once

#include "kite/addons/ui/KtUIState.h"

namespace com::corvanta::vexil {

// The base of the game's screens. So far it holds the game's scaled frame time, which the
// battle sprites move and animate by; the screen module that sets it every frame comes with
// the screen framework.
class VEXILState : public kite::addons::ui::KtUIState {
  VELLUM_CLASS(VEXILState)
 public:
  // The game's frame time in seconds: the engine's times timeMult (0 while paused).
  static inline double elapsed = 0;
  // The battle speed factor.
  static inline double timeMult = 1;

  // Back to 0 and 1; the hub reset runs it.
  static void resetStatics();
};

}  // namespace com::corvanta::vexil
