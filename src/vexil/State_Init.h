#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "kite/KtState.h"

namespace com::corvanta::vexil {

class DataLoader;
class OmniData;

// The game's first state: makes the global data hub and runs the start-up tasks, one a frame,
// in their fixed order. It also takes the engine's auto-pause off, so losing the window's focus
// does not stop the game. The task-list screen comes with the screen framework. An error of a
// task is not caught here: it ends the start-up at the process guard.
class State_Init : public kite::KtState {
  VELLUM_CLASS(State_Init)
 public:
  using Task = bool (State_Init::*)();

  void create() override;
  // Runs the next task; one that reports false runs again the next frame.
  void update(double elapsed) override;

  // "win", "mac" or "linux" from the system's name.
  virtual bool _initOS();
  // The save and mods folders of the default folder settings, tokens replaced.
  virtual bool _readSavePath();
  // The locale "en-US" into the hub's LOCALE_DATA.
  virtual bool _readLocale();
  // So far an empty option tree.
  virtual bool _readOptions();
  // The map index arrives with its reader; until then there is nothing to read.
  virtual bool _readIndex();
  // The data task: a loader over the hub, the bake steps in their order, then `clear`. An
  // error of a step ends the task there (no later step runs), and the start-up with it.
  virtual bool _loadData();
  virtual bool _initAchievements();

  // The bake steps of the start-up, in their fixed order.
  static void runBakeSequence(DataLoader& loader);
  // The system name's short form; "linux" for any other system.
  static std::string osName(const std::string& platformName);

  // The start-up tasks in their fixed order, by name: the game runs one a frame, the data
  // check all at once, so both read the same files.
  static const std::vector<std::pair<std::string, Task>>& startUpTasks();

  // True once every task has completed.
  bool tasksDone() const { return _taskIndex >= _tasks.size(); }
  const std::vector<std::pair<std::string, Task>>& tasks() const { return _tasks; }
  // Activates the mod of the command line: its folder in the mods folder, a settings file
  // of this game, then its library registered as "default" over the built-in one. A mod that
  // cannot be used is cancelled (Main::noMod) with a line saying why.
  virtual void setupMod();

  vellum::core::Ref<OmniData> _omni;
  vellum::core::Ref<DataLoader> _dataLoader;

 private:
  std::vector<std::pair<std::string, Task>> _tasks;
  size_t _taskIndex = 0;
};

}  // namespace com::corvanta::vexil
