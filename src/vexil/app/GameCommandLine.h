#pragma once

#include "vellum/core/ArgReader.h"

namespace com::corvanta::vexil {

// The game's command line: its flags and options and its usage. The executable refuses
// anything else before the game starts; Main warns of anything else and goes on (a test or a
// restart may hand it more).
class GameCommandLine {
 public:
  GameCommandLine() = delete;

  static vellum::core::ArgReader reader();
};

}  // namespace com::corvanta::vexil
