/*
 * Victory leaves the perfect flag as it was, defeat clears both flags, and LOSE_PERFECT clears
 * only the perfect flag while the battle goes on.
 */
#include "vexil/battle/BattleOutcome.h"

#include "vexil/enums/BattleSignal.h"

namespace com::corvanta::vexil {

bool BattleOutcome::take(const std::string& message, bool& won, bool& perfect) {
  if (message == enums::BattleSignal::VICTORY) {
    won = true;
    return true;
  }
  if (message == enums::BattleSignal::DEFEAT) {
    won = false;
    perfect = false;
    return true;
  }
  if (message == enums::BattleSignal::LOSE_PERFECT) perfect = false;
  return false;
}

}  // namespace com::corvanta::vexil
