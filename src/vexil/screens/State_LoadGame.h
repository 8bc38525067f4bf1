#pragma once

#include "vellum/core/Dynamic.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/screens/State_Initializer.h"

namespace com::corvanta::vexil {

class GameSessionData;

// The graphics-baking screen: a task-list screen over "ui/state_loadgame" that makes the run's
// session cache (GameSessionData::SESSION) when there is none, records the sprite art style and the
// measured square (unless "squareHeight" is -1), queues one bake of battle art a hero class in
// the HD style, and once its tasks are done clears both transition skips and calls the
// hand-over's "callback" (on every frame while it stays current).
// `loadGame` makes a save slot the running game before the transition hub opens.
class State_LoadGame : public State_Initializer {
  VELLUM_CLASS(State_LoadGame)
 public:
  // The hand-over: "squareHeight", "widthInSquares", "heightInSquares" (ints, -1 keeps the
  // session's) and "callback" (a Callable<void()>, boxed).
  void init(const vellum::core::Dynamic& loadData = vellum::core::Dynamic());

  vellum::core::Dynamic _loadData;
  vellum::core::Ref<GameSessionData> _session;

  void create() override;
  void _onFinish() override;
  virtual void _addGraphicTasks(std::vector<Task>& tasks,
                                std::vector<vellum::core::Dynamic>& params);
  // Builds the class's battle art at the session's square through the defender factory (which
  // keeps it in the session) and records the game size it belongs to. Art that cannot be built
  // is one trace line, and the start goes on: the battle builds it again when it needs it.
  virtual bool _bakeGraphic(const vellum::core::Dynamic& param);

  // A hand-over record of those values.
  static vellum::core::Dynamic handOver(int32_t squareHeight, int32_t widthInSquares,
                                        int32_t heightInSquares,
                                        vellum::core::Callable<void()> callback);
  // Makes the slot the running game and switches to a fresh transition hub. The slot is read
  // whole first. A slot with a save object list takes it; a missing or unreadable one starts a
  // new game (fresh records for both passes, a fresh party whose test mode is the opposite of
  // `realGame`); a file there that reads as no save is kept aside first
  // (KeptFiles::keepUnreadable), so the new game's first save does not replace it unseen, and when
  // it cannot be kept the error passes on before anything changed. The new-game settings' xpMult,
  // goldMult, heroMode and failPenalty reach the party (missing: 0, false).
  static void loadGame(int32_t slot, bool realGame = true, bool plus = false,
                       const vellum::core::Dynamic& settings = vellum::core::Dynamic());
};

}  // namespace com::corvanta::vexil
