#pragma once

#include "evig1/Main.h"

// The concrete class of the one game object of the process. Made by ApplicationMain::start: it
// puts itself on the display root, runs its bases' construction and then announces itself as
// added to the stage, which starts the game.
class DocumentClass : public com::corvanta::evig1::Main {
  VELLUM_CLASS(DocumentClass)
 public:
  void init();
};
