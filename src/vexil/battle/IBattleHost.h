#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vellum/core/Ref.h"

namespace com::corvanta::vexil {

class Character;
class CreatureAttack;
class CreatureSprite;
class DefenderSprite;
class EnemyAttack;
class EnemySprite;
class Rules;
class Spell;

// What a battle model asks of whoever runs it: the battle's rules, the psi purse, the tutorial
// trigger, the hero panel's technique bars, the death and health callbacks and the spell casts.
// The battle screen answers them in play; the headless replay (BattleSim) and the model's tests
// answer them without a screen, so the model stands on this and never on the screen.
class IBattleHost {
 public:
  virtual ~IBattleHost() = default;

  // The battle's rules; none when the battle has none.
  virtual const vellum::core::Ref<Rules>& getRules() = 0;
  // Whether the rules hold the special rule (enums::SpecialRuleType); false without rules.
  virtual bool checkRule(int32_t kind) = 0;
  virtual double getRuleValue(int32_t kind) = 0;
  // Whether the wave bar stands at the top of the game (the field's visible top moves down).
  virtual bool isWaveBarOnTop() = 0;

  // Delayed: queues the trigger and answers whether an unshown tutorial listens for it.
  virtual bool tutTrigger(const std::string& trigger, const std::vector<std::string>& values,
                          bool delayed = true, double delay = 0.1) = 0;

  virtual double getPSI() = 0;
  virtual void setPSI(double value) = 0;

  virtual void refreshTechniqueBars(const std::vector<double>& bars, int32_t index) = 0;
  virtual void setTechniqueBars(const std::vector<std::string>& bars,
                                const vellum::core::Ref<Character>& hero, int32_t index) = 0;

  // Told in the middle of the creature's own update: a reference, as nothing keeps it.
  virtual void onCreatureHealthChange(CreatureSprite& creature) = 0;
  virtual void onDefenderStartKilled(const vellum::core::Ref<DefenderSprite>& defender,
                                     bool showEffect = true) = 0;
  // Takes the defender out of the battle (the model's removeDefender); the protected hero's
  // defender loses it.
  virtual void onDefenderEndKilled(const vellum::core::Ref<DefenderSprite>& defender) = 0;
  virtual void onExaltStartKilled(const vellum::core::Ref<CreatureSprite>& creature,
                                  double longestDelay = 3) = 0;

  // Whether the spell was cast.
  virtual bool castEnemySpell(const vellum::core::Ref<EnemySprite>& enemy,
                              const vellum::core::Ref<EnemyAttack>& attack) = 0;
  virtual bool castCreatureSpell(const vellum::core::Ref<Spell>& spell,
                                 const vellum::core::Ref<CreatureSprite>& caster,
                                 const vellum::core::Ref<CreatureAttack>& attack) = 0;
};

}  // namespace com::corvanta::vexil
