#pragma once

#include "vexil/app/Main.h"

namespace com::corvanta::evig1 {

// The first game's entry class: its statics, then the game's main class.
class Main : public com::corvanta::vexil::Main {
  VELLUM_CLASS(Main)
 public:
  void init();
};

}  // namespace com::corvanta::evig1
