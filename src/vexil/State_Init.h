#pragma once

#include "kite/KtState.h"

namespace com::corvanta::vexil {

class DataLoader;
class OmniData;

// The game's first state: makes the global data hub and runs the start-up tasks. So far it
// also takes the engine's auto-pause off, so losing the window's focus does not stop the game;
// the task list and its frame-by-frame runner come with the full screen.
class State_Init : public kite::KtState {
  VELLUM_CLASS(State_Init)
 public:
  void create() override;

  // The data task: a loader over the hub, the bake steps in their order, then `clear`. An
  // error of a step ends the task there (no later step runs), and the start-up with it.
  virtual bool _loadData();
  // The bake steps of the start-up, in their fixed order.
  static void runBakeSequence(DataLoader& loader);
  // Activates the mod of the command line: its folder in the mods folder, a settings file
  // of this game, then its library registered as "default" over the built-in one. A mod that
  // cannot be used is cancelled (Main::noMod) with a line saying why.
  virtual void setupMod();

  vellum::core::Ref<OmniData> _omni;
  vellum::core::Ref<DataLoader> _dataLoader;
};

}  // namespace com::corvanta::vexil
