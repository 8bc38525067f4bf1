/*
 * Converts the game's screens to and from text and lists them. TEXTS holds one canonical text per
 * state at the position of the enum value, and both getList and toString rely on that match.
 * Parsing uses a separate table, which also takes aliases.
 */
#include "vexil/enums/GameStates.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

namespace {

// By index.
constexpr auto TEXTS =
    std::to_array<std::string_view>({"battle", "title", "overworld", "options", "save", "town",
                                     "party", "yougot", "cutscene", "transition", "none"});

}  // namespace

std::vector<GameState> GameStates::getList() {
  std::vector<GameState> list;
  // The cast is valid because GameState runs from 0 without gaps and TEXTS has an entry for each
  // value. A state added to the enum alone would be missing from this list.
  for (size_t i = 0; i < TEXTS.size(); ++i) list.push_back(static_cast<GameState>(i));
  return list;
}

GameState GameStates::fromString(std::optional<std::string_view> text) {
  static constexpr auto spellings =
      std::to_array<Conventions::Spelling<GameState>>({{"battle", GameState::Battle},
                                                       {"play", GameState::Battle},
                                                       {"title", GameState::Title},
                                                       {"overworld", GameState::Overworld},
                                                       {"world", GameState::Overworld},
                                                       {"map", GameState::Overworld},
                                                       {"options", GameState::Options},
                                                       {"save", GameState::Save},
                                                       {"town", GameState::Town},
                                                       {"party", GameState::Party},
                                                       {"yougot", GameState::YouGot},
                                                       {"cutscene", GameState::Cutscene},
                                                       {"transition", GameState::Transition}});
  // "none" needs no spelling, since the fallback already yields it. An alias does not survive a
  // round trip: "map" parses to Overworld, which prints as "overworld".
  return Conventions::bySpelling(text, spellings, GameState::None);
}

std::string GameStates::toString(GameState state) {
  // at() checks the index, so a value cast from 11 raises std::out_of_range instead of reading
  // past the array.
  return std::string(TEXTS.at(static_cast<size_t>(state)));
}

}  // namespace com::corvanta::vexil::enums
