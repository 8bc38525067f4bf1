#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/geom/Rectangle.h"

namespace kite::math {
class KtPoint;
}

namespace com::corvanta::vexil {

class BattleModel;
class Character;
class CreatureAttack;
class CreatureSprite;
class DefenderSprite;
class EnemyAttack;
class EnemySprite;
class Rules;
class Spell;

// The battle screen, as far as the battle model and the battlefield ask it so far: the
// battle's rules, the psi purse, the tutorial trigger, its listeners on the model's signals
// and its answers to the creatures' deaths. The screen itself (HUD, menus, tutorials) comes
// with the battle screen's own work.
class State_Battle : public vellum::core::Object {
 public:
  vellum::core::Ref<Rules> _rules;
  std::string _difficulty;
  // The protected hero of this battle; its defender's death loses the battle.
  vellum::core::Ref<Character> _mcguffin;
  // The model the screen drives; its destroy breaks the link back.
  vellum::core::Ref<BattleModel> _model;
  double psi = 0;
  double maxPSI = 9999;
  // The outcome as the battle signals tell it.
  bool battleWon = false;
  bool battleOver = false;
  bool battlePerfect = true;

  // Whether the battle's rules hold the special rule (enums::SpecialRuleType); false without
  // rules.
  virtual bool checkRule(int32_t kind);
  virtual double getRuleValue(int32_t kind);
  virtual double getPSI() { return psi; }
  // The purse becomes the value held between 0 and maxPSI (NaN gives 0).
  virtual void setPSI(double value);
  // Offers the event to the battle's tutorials; none takes it yet.
  virtual bool tutTrigger(const std::string& name, const std::vector<std::string>& params,
                          bool queue = true, double delay = 0.1);
  virtual bool isWaveBarOnTop() { return false; }
  // The spell takes the attack's flavours; casting comes with the spells' battle work, so
  // nothing is cast yet.
  // The enemy attack's spell; casting comes with the spells' battle work.
  virtual bool castEnemySpell(const vellum::core::Ref<EnemySprite>& enemy,
                              const vellum::core::Ref<EnemyAttack>& attack) {
    (void)enemy;
    (void)attack;
    return false;
  }
  virtual bool castCreatureSpell(const vellum::core::Ref<Spell>& spell,
                                 const vellum::core::Ref<CreatureSprite>& caster,
                                 const vellum::core::Ref<CreatureAttack>& attack);
  virtual void refreshTechniqueBars(const std::vector<double>& bars, int32_t index);
  virtual void setTechniqueBars(const std::vector<std::string>& bars,
                                const vellum::core::Ref<Character>& hero, int32_t index);

  // --- the creatures' callbacks ---
  virtual void onCreatureHealthChange(const vellum::core::Ref<CreatureSprite>& creature);
  virtual void onDefenderStartKilled(const vellum::core::Ref<DefenderSprite>& defender);
  // The model removes the defender; the death of the protected hero's defender loses the
  // battle ("defeat" on the model's battle signal).
  virtual void onDefenderEndKilled(const vellum::core::Ref<DefenderSprite>& defender);
  virtual void onExaltStartKilled(const vellum::core::Ref<EnemySprite>& enemy);

  // --- listeners on the model's signals ---
  virtual void onSignalUI(std::string message, vellum::core::Dynamic data);
  // "victory" wins; "defeat" ends the battle neither won nor perfect; "lose_perfect" spoils
  // the perfect result.
  virtual void onSignalBattle(std::string message, vellum::core::Dynamic data);
  // Passes the event to the tutorial trigger with its defaults.
  virtual void onSignalTutorial(std::string message, std::vector<std::string> params);

  // The battlefield's position and size in pixels, once it is built.
  vellum::geom::Rectangle battleFieldBounds;
  // How far the battlefield's centre lies from the screen's: popups are shifted by it so they
  // stand over the field. A point of the pool.
  virtual vellum::core::Ref<kite::math::KtPoint> getPopupOffset();
};

}  // namespace com::corvanta::vexil
