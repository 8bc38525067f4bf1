/*
 * Answers the model's calls and signals during a battle without a screen, turning them into state
 * the run can read. Tutorial triggers, whether called directly or arriving as signals, end in
 * tutTrigger, which writes them to the run's heard list. Battle signals pass through BattleOutcome
 * into the won, perfect and over flags.
 */
#include "vexil/battle/BattleSimHost.h"

#include <algorithm>
#include <cmath>

#include "vexil/battle/BattleModel.h"
#include "vexil/battle/BattleOutcome.h"
#include "vexil/battle/BattleSim.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/enums/BattleSignal.h"
#include "vexil/party/Character.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;
using vellum::core::Ref;

bool BattleSimHost::tutTrigger(const std::string& trigger, const std::vector<std::string>& values,
                               bool, double) {
  // The run is held weakly, so a trigger arriving after it is gone is dropped. Trigger "t" with
  // values "a" and "b" is heard as "trig:t[a,b]".
  if (auto s = sim.lock()) {
    std::string line = "trig:" + trigger + "[";
    for (size_t k = 0; k < values.size(); ++k) line += (k ? "," : "") + values[k];
    s->heard.push_back(line + "]");
    if (trigger == "spawn_enemy") ++s->spawned;
  }
  return false;
}

void BattleSimHost::setPSI(double value) {
  // NaN is caught first because std::clamp would pass it through. The inner max keeps the upper
  // bound from falling below the lower one, which std::clamp requires.
  psi = std::isnan(value) ? 0 : std::clamp(value, 0.0, std::max(0.0, maxPSI));
}

void BattleSimHost::onDefenderEndKilled(const Ref<DefenderSprite>& defender) {
  if (!defender) return;
  // Held: the removal may drop the model's last other reference to it.
  Ref<DefenderSprite> held = defender;
  auto m = model;
  if (mcguffin && held->character == mcguffin && m && m->signalBattle)
    m->signalBattle->dispatch(std::string(enums::BattleSignal::DEFEAT), Dynamic());
  if (held->character) {
    held->character->setCoolingDown(true, false);
    held->character->set_onField(false);
  }
  // The defeat dispatch above runs listeners first, so alive is read only now.
  if (held->alive && m) m->removeDefender(held);
}

void BattleSimHost::onSignalUI(std::string message, Dynamic data) {
  Ref<EnemySprite> enemy;
  if (message == "select_enemy") {
    if (!data.isNull()) enemy = vellum::core::cast<EnemySprite>(data.asObject());
  } else if (message == "status_change" && !data.isNull() && _selectedEnemy &&
             data.asObject() == _selectedEnemy) {
    enemy = _selectedEnemy;
  } else {
    // Other messages leave the selection alone, while "select_enemy" without data goes on and
    // clears it.
    return;
  }
  if (enemy) tutTrigger("select_enemy", {enemy->name.value_or(std::string())});
  // Unmarking comes before marking, so selecting the same enemy again leaves it selected.
  if (_selectedEnemy) _selectedEnemy->isSelected = false;
  _selectedEnemy = enemy;
  if (enemy) enemy->isSelected = true;
}

void BattleSimHost::onSignalBattle(std::string message, Dynamic) {
  if (!BattleOutcome::take(message, battleWon, battlePerfect)) return;
  battleOver = true;
}

void BattleSimHost::onSignalTutorial(const std::string& message,
                                     const std::vector<std::string>& params) {
  tutTrigger(message, params);
}

void BattleSimHost::destroy() {
  _selectedEnemy = nullptr;
  model = nullptr;
  mcguffin = nullptr;
}

}  // namespace com::corvanta::vexil
