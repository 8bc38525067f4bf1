#pragma once

#include <cstdint>
#include <string>

namespace com::corvanta::vexil {

// Which game of the series runs, its version and the mod in play: set once by the start-up,
// read by the save files, paths and mod checks of every floor.
class GameInfo {
 public:
  static constexpr const char* GAME_ACRONYM = "EV";
  static int32_t GAME_NUMBER;
  static std::string GAME_NAME;
  static std::string VERSION_STRING;
  static std::string MOD_ID;
  static bool MOD_IS_ACTIVE;
};

}  // namespace com::corvanta::vexil
