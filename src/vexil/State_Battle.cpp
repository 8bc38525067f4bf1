#include "vexil/State_Battle.h"

#include <algorithm>
#include <cmath>

#include "vexil/BattleModel.h"
#include "vexil/CreatureAttack.h"
#include "vexil/DefenderSprite.h"
#include "vexil/Rules.h"
#include "vexil/Spell.h"
#include "vexil/enums/BattleSignal.h"

namespace com::corvanta::vexil {

bool State_Battle::checkRule(int32_t kind) {
  return _rules && _rules->hasRule(kind);
}

double State_Battle::getRuleValue(int32_t kind) {
  return _rules ? _rules->getRuleValue(kind) : 0;
}

void State_Battle::setPSI(double value) {
  psi = std::isnan(value) ? 0 : std::clamp(value, 0.0, std::max(0.0, maxPSI));
}

bool State_Battle::tutTrigger(const std::string&, const std::vector<std::string>&, bool, double) {
  return false;
}

bool State_Battle::castCreatureSpell(const vellum::core::Ref<Spell>& spell,
                                     const vellum::core::Ref<CreatureSprite>&,
                                     const vellum::core::Ref<CreatureAttack>& attack) {
  if (spell && attack) spell->setFlavors(attack->list_flavors);
  return false;
}

void State_Battle::refreshTechniqueBars(const std::vector<double>&, int32_t) {}

void State_Battle::setTechniqueBars(const std::vector<std::string>&,
                                    const vellum::core::Ref<Character>&, int32_t) {}

void State_Battle::onCreatureHealthChange(const vellum::core::Ref<CreatureSprite>&) {}

void State_Battle::onDefenderStartKilled(const vellum::core::Ref<DefenderSprite>&) {}

void State_Battle::onDefenderEndKilled(const vellum::core::Ref<DefenderSprite>& defender) {
  if (!defender || !_model) return;
  // Held: the removal may drop the model's last other reference to it.
  auto model = _model;
  model->removeDefender(defender);
  if (_mcguffin && defender->character == _mcguffin && model->signalBattle)
    model->signalBattle->dispatch(std::string(enums::BattleSignal::DEFEAT), vellum::core::Dynamic());
}

void State_Battle::onExaltStartKilled(const vellum::core::Ref<EnemySprite>&) {}

void State_Battle::onSignalUI(std::string, vellum::core::Dynamic) {}

void State_Battle::onSignalBattle(std::string message, vellum::core::Dynamic) {
  if (message == enums::BattleSignal::VICTORY) {
    battleWon = true;
    battleOver = true;
  } else if (message == enums::BattleSignal::DEFEAT) {
    battleWon = false;
    battlePerfect = false;
    battleOver = true;
  } else if (message == enums::BattleSignal::LOSE_PERFECT) {
    battlePerfect = false;
  }
}

void State_Battle::onSignalTutorial(std::string message, std::vector<std::string> params) {
  tutTrigger(message, params);
}

}  // namespace com::corvanta::vexil
