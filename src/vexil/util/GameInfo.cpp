/*
 * Gives the game's identity its starting values, which hold until the start-up replaces them.
 */
#include "vexil/util/GameInfo.h"

namespace com::corvanta::vexil {

int32_t GameInfo::GAME_NUMBER = 0;
std::string GameInfo::GAME_NAME = "EmberVigil";
std::string GameInfo::VERSION_STRING = "0.0.0";
std::string GameInfo::MOD_ID;
bool GameInfo::MOD_IS_ACTIVE = false;

}  // namespace com::corvanta::vexil
