// Least forms of the purse's and the boosts' operations that the spells use; the full ones
// replace this file.
#include "vexil/DefenderSprite.h"
#include "vexil/Rules.h"
#include "vexil/State_Battle.h"

namespace com::corvanta::vexil {

bool State_Battle::trySpendPSI(double amount) {
  if (psi - amount < 0) return false;
  setPSI(psi - amount);
  return true;
}

void State_Battle::givePSI(double amount, bool applyTax) {
  const double tax = applyTax && _rules ? _rules->psiTax : 0;
  setPSI(psi + amount * (1 - tax));
}

bool State_Battle::tryBoost(const vellum::core::Ref<DefenderSprite>&, bool, bool) { return false; }

bool State_Battle::_act_boost(const vellum::core::Ref<DefenderSprite>& defender) {
  return defender && tryBoost(defender);
}

}  // namespace com::corvanta::vexil
