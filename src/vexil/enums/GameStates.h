#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexil/enums/GameState.h"

namespace com::corvanta::vexil::enums {

struct GameStates {
  // A new list of the eleven states, Battle to None.
  static std::vector<GameState> getList();
  // Lower-folded; "play" is Battle, "world" and "map" Overworld; None for any other text.
  static GameState fromString(std::optional<std::string_view> text);
  static std::string toString(GameState state);
};

}  // namespace com::corvanta::vexil::enums
