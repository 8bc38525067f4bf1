#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vexil/battle/IBattleHost.h"

namespace com::corvanta::vexil {

class BattleModel;
class BattleSim;

// The host of a headless battle (BattleSim): it answers the model as a battle screen that was
// never shown does (no rules, no wave bar, no tutorials, no menus, no battlefield to draw
// deaths on), so a replay does not move when the screen grows. It keeps the purse, hears the
// model's battle and tutorial signals, and takes dead defenders out of the battle as the
// screen does. It casts no spells: the spell casts live with the screen (the sample's heroes
// placed on a replay and its enemies have none, and the protected hero casts only on a click).
class BattleSimHost : public vellum::core::Object, public IBattleHost {
 public:
  void init() {}

  // The run whose digest hears the tutorial triggers; none hears nothing.
  std::weak_ptr<BattleSim> sim;
  vellum::core::Ref<BattleModel> model;
  // The protected hero: its defender's death loses the battle.
  vellum::core::Ref<Character> mcguffin;
  double psi = 0;
  double maxPSI = 9999;
  bool battleOver = false;
  bool battleWon = false;
  bool battlePerfect = true;

  const vellum::core::Ref<Rules>& getRules() override { return _rules; }
  bool checkRule(int32_t) override { return false; }
  double getRuleValue(int32_t) override { return 0; }
  bool isWaveBarOnTop() override { return false; }
  // Heard by the run ("trig:" lines, spawns counted); no tutorial listens.
  bool tutTrigger(const std::string& trigger, const std::vector<std::string>& values,
                  bool delayed = true, double delay = 0.1) override;
  double getPSI() override { return psi; }
  // The purse becomes the value held between 0 and maxPSI (NaN gives 0).
  void setPSI(double value) override;
  void refreshTechniqueBars(const std::vector<double>&, int32_t) override {}
  void setTechniqueBars(const std::vector<std::string>&, const vellum::core::Ref<Character>&,
                        int32_t) override {}
  void onCreatureHealthChange(CreatureSprite&) override {}
  void onDefenderStartKilled(const vellum::core::Ref<DefenderSprite>&, bool = true) override {}
  void onDefenderEndKilled(const vellum::core::Ref<DefenderSprite>& defender) override;
  void onExaltStartKilled(const vellum::core::Ref<CreatureSprite>&, double = 3) override {}
  bool castEnemySpell(const vellum::core::Ref<EnemySprite>&,
                      const vellum::core::Ref<EnemyAttack>&) override {
    return false;
  }
  bool castCreatureSpell(const vellum::core::Ref<Spell>&, const vellum::core::Ref<CreatureSprite>&,
                         const vellum::core::Ref<CreatureAttack>&) override {
    return false;
  }

  // The screen's listeners on the model's signals, as they act without a screen on show.
  // An enemy selected (the model re-selects one whose status changed) triggers "select_enemy".
  virtual void onSignalUI(std::string message, vellum::core::Dynamic data);
  virtual void onSignalBattle(std::string message, vellum::core::Dynamic data);
  virtual void onSignalTutorial(const std::string& message, const std::vector<std::string>& params);
  void destroy();

 private:
  vellum::core::Ref<Rules> _rules;
  vellum::core::Ref<EnemySprite> _selectedEnemy;
};

}  // namespace com::corvanta::vexil
