#pragma once

namespace com::corvanta::vexil::enums {

// The game's screens; GameStates converts them. The index is only the order.
enum class GameState {
  Battle = 0,
  Title = 1,
  Overworld = 2,
  Options = 3,
  Save = 4,
  Town = 5,
  Party = 6,
  YouGot = 7,
  Cutscene = 8,
  Transition = 9,
  None = 10
};

}  // namespace com::corvanta::vexil::enums
