#pragma once

#include <string>

namespace com::corvanta::vexil {

// How a battle signal settles the outcome. The battle screen and the headless host
// (BattleSimHost) both follow it, so a replay ends where play ends.
class BattleOutcome {
 public:
  // Applies the signal to the two flags; true when it ends the battle (victory or defeat).
  static bool take(const std::string& message, bool& won, bool& perfect);
};

}  // namespace com::corvanta::vexil
