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
};

}  // namespace com::corvanta::vexil
