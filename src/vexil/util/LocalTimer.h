#pragma once

#include <string>

#include "vellum/core/Callable.h"

namespace com::corvanta::vexil {

// One pending timer of a LocalTimerModule.
struct LocalTimer {
  std::string id;
  double time = 0;     // the delay in seconds
  double elapsed = 0;  // accumulated since the timer was added
  vellum::core::Callable<void()> callback;
  bool fired = false;  // set once the callback has run
};

}  // namespace com::corvanta::vexil
