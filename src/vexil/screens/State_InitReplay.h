#pragma once

#include "kite/KtState.h"

namespace com::corvanta::vexil {

// The screen after start-up; it shows nothing. Once a run it starts the input recording when
// the options ask for a replay log, sets the default screen transitions, and sends the game on:
// to the save menu after a restart that asked for it, else to the title.
class State_InitReplay : public kite::KtState {
  VELLUM_CLASS(State_InitReplay)
 public:
  // Set once this screen has started the recording: the screen that the recording's restart
  // makes goes on at once.
  static inline bool recordingStarted = false;
  static void resetStatics();

  void create() override;
  // Sets the transitions and switches to the next screen.
  virtual void proceed();
};

}  // namespace com::corvanta::vexil
