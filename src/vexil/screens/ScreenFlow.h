#pragma once

#include "vellum/core/Callable.h"

namespace com::corvanta::vexil {

// The screen flow after start-up and the options.
class ScreenFlow {
 public:
  ScreenFlow() = delete;

  // Leads to freshly baked graphics and then to `callback` (its result ignored): straight to
  // the baking screen when the run's square measurement fits the game size, else first through
  // the battle-measuring screen. Both transition skips are set; the switch happens at the
  // start of the next step.
  static void synchSessionAndPreload(vellum::core::Callable<void()> callback);
};

}  // namespace com::corvanta::vexil
