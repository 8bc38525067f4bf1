#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/editors/Facing.h"
#include "kite/math/KtVector.h"
#include "vexil/BoostStatCostMap.h"
#include "vexil/CreatureSprite.h"

namespace com::corvanta::vexil {

class Character;
class CharacterClass;
class DefenderParams;
class DefenderSprite_AttackHelperVars;
class EggTimer;
class EnemySprite;
class Skill;
class SpecialAugmentFlavor;

// The battle sprite of a hero of the party: the protected hero, a summoned member or an ally.
// On top of the creature it holds the hero and class link, boost levels with their stat
// multipliers and badge, passives and item specials, and the targeting settings and targets.
// A pooled defender is set up again from each new parameter record (recycle).
class DefenderSprite : public CreatureSprite {
  VELLUM_CLASS(DefenderSprite)
 public:
  using Defenders = std::vector<vellum::core::Ref<DefenderSprite>>;
  using Creatures = std::vector<vellum::core::Ref<CreatureSprite>>;

  // A defender without a record (the stand-in the battle rules use without art): it is
  // never set up.
  void init(double x = 0, double y = 0,
            const vellum::core::Ref<kite::editors::EntityGraphics>& graphics = nullptr,
            const vellum::core::Ref<BattleModel>& model = nullptr);
  // Built for one battle model and set up from the record.
  void init(const vellum::core::Ref<DefenderParams>& params,
            const vellum::core::Ref<BattleModel>& model);

  // ---- hero link and status
  vellum::core::Ref<Character> character;
  vellum::core::Ref<CharacterClass> charClass;
  bool isMainMcguffin = false;
  bool recalled = false;
  bool hasTakenAction = false;
  vellum::core::Ref<DefenderSprite_AttackHelperVars> atk;

  // ---- boost and stats
  int32_t boost = 0;
  vellum::core::Ref<CreatureStats> baseStats;
  std::vector<vellum::core::Ref<BoostStatCostMap>> boostStats;
  bool isBoosting = false;
  vellum::core::Ref<kite::KtSprite> boostDoodad;
  double boostDebugCounter = 0;

  // ---- reach
  std::string range_shape;
  bool dual_range = false;

  // ---- targeting (an enums::TargetType mode and the options)
  int32_t target_priority = 0;
  bool new_target_priority = false;
  bool target_cheap = false;
  bool target_effect = false;
  bool target_chance = false;
  bool target_bulldog = false;
  bool target_boss = true;
  vellum::core::Ref<CreatureSprite> target_specific;
  vellum::core::Ref<EggTimer> bulldog_timer;
  bool bulldog_blink_on = false;
  vellum::core::Ref<CreatureSprite> curr_target;
  std::shared_ptr<Creatures> curr_targets;
  vellum::core::Ref<CreatureSprite> curr_range_target;
  vellum::core::Ref<CreatureSprite> curr_melee_target;
  std::shared_ptr<Creatures> curr_range_targets;
  std::shared_ptr<Creatures> curr_melee_targets;
  vellum::core::Ref<DefenderSprite> curr_target_friend;
  vellum::core::Ref<kite::math::KtPoint> last_target_loc;
  bool use_last_target = false;
  vellum::core::Ref<kite::math::KtVector> targetVector;
  std::string targetString;

  // ---- healing
  vellum::core::Ref<CreatureAttack> curr_heal;
  std::shared_ptr<Defenders> list_friends;
  std::shared_ptr<Defenders> list_all_friends;

  // ---- attack cycle
  vellum::core::Ref<CreatureSprite> jerkWhoHitMe;
  vellum::core::Ref<CreatureSprite> pendingJerk;
  double idleWait = 0;
  int32_t timeBetweenAnim = 0;
  std::string interruptedAnim;
  int32_t interruptedFrame = 0;
  bool repeatAnim = false;
  int32_t repeats = 0;
  int32_t repeatHitIndex = 0;
  int32_t hitsPerSweet = 0;
  int32_t sweetHitIndex = 0;
  int32_t lastHits = 0;
  vellum::core::Ref<Zone> splashZone;

  // Indexes of the attacks the player has switched off (the saved formation's).
  std::vector<int32_t> disabledAttacks;

  // ---- overrides
  void destroy() override;
  void kill() override;
  void draw() override;
  // So far the end of the summon clears `spawning`; the attack cycle comes with the launch.
  void onAnimationFinish(const std::optional<std::string>& animName) override;
  // Asked for "defender", whatever the viewer.
  int32_t countStrongs(const std::string& viewer = "") override;
  void makeShadow() override;
  // The inherited effect, centred on the defender's square.
  vellum::core::Ref<kite::KtSprite> showEffect(const std::string& name, bool flag = false,
                                               bool front = true) override;
  // The inherited hit, then "weak_defender" below half health and DAMAGED in any case.
  bool takeDamage(double damage, const std::shared_ptr<Flavors>& flavors, bool first, bool second,
                  bool playSound, bool showNumbers, int32_t signal, bool ignoreDefense,
                  bool undodgeable, bool third,
                  const vellum::core::Ref<CreatureSprite>& attacker) override;
  void updateFromModel(double elapsed) override;
  void updateHPSprite() override;
  // A ready counter attack answers the hit instead of taking it.
  void hitByMelee(const vellum::core::Ref<CreatureAttack>& attack,
                  const vellum::core::Ref<CreatureSprite>& attacker,
                  bool dodgeable = true) override;
  // The bar as wide as the badge and a fifth of a square high.
  void makeHpBmp() override;
  vellum::core::Ref<CreatureAttack> setupAttacksSub(
      const vellum::core::Ref<CreatureAttack>& attack) override;
  void showDeath(const std::optional<std::string>& anim = std::nullopt) override;
  void startDeath() override;
  void updateHPBar() override;

  // ---- own operations
  virtual void clearData();
  // Adds one passive flavour to the named attacks ("all": every attack), a copy each.
  // An enemy in reach (-1: any reach) offered for the attack; taking it comes with the attack
  // choice, so nothing yet.
  virtual void onOverlap(const vellum::core::Ref<CreatureSprite>& enemy, int32_t reach,
                         const vellum::core::Ref<CreatureAttack>& attack = nullptr) {
    (void)enemy, (void)reach, (void)attack;
  }
  virtual void addAttackFlavor(const std::string& attackName, const std::string& flavorName,
                               const vellum::core::Ref<Skill>& skill, int32_t level);
  virtual void recycle(const vellum::core::Ref<DefenderParams>& params);
  // Sets the level (at most the hub's boost cap) and recomputes the stats; the level kept.
  virtual int32_t set_boost(int32_t value);
  virtual bool setTargetPriority(int32_t priority);
  virtual void setTargetOption(int32_t option, bool value = true,
                               const vellum::core::Ref<CreatureSprite>& specific = nullptr);
  // Plays the summoning, facing the default way.
  virtual void startSummon();
  virtual void tutTrigger(const std::string& name, const std::vector<std::string>& params);
  virtual void setLastTarget(const vellum::core::Ref<CreatureSprite>& target);
  virtual void untargetEnemy(const vellum::core::Ref<CreatureSprite>& enemy);
  // Switches a flavour on (updating or adding it) or off (resetting it) for the attack and
  // its splash part.
  virtual void checkForDamageFlavor(bool on, const vellum::core::Ref<CreatureAttack>& attack,
                                    const std::string& flavor, double amount = 1, double time = 0,
                                    double rate = 1, const std::string& vs_type = "",
                                    double amount2 = 0);
  virtual void checkTargetDead(const vellum::core::Ref<CreatureAttack>& attack);
  virtual void checkTargetRange();
  virtual void checkTargetValidity();
  virtual void clearTargets();
  // Faces the target along one axis, the horizontal first; (0, 0) changes nothing.
  virtual void determineTargetVector(int32_t dx, int32_t dy);
  // A new list of the level-up table's MAX_BOOST flags, true at each switched-off attack; it
  // grows to hold an index beyond it. Negative indexes are skipped.
  virtual std::vector<bool> getDisabledAttacks();
  virtual void drawBoostDoodad();
  // Repairs the named reach's target ("melee", "range"/"ranged", else the main one) and
  // offers the enemies around the defender again.
  virtual void fixInvalidTarget(const std::string& which = "");
  virtual bool isBetterTarget(const vellum::core::Ref<CreatureSprite>& candidate,
                              const vellum::core::Ref<CreatureSprite>& current,
                              const vellum::core::Ref<CreatureAttack>& attack);
  // -1: the candidate is better, 1: worse, 0: the rule does not decide.
  virtual int32_t isBetterTarget_boss(const vellum::core::Ref<CreatureSprite>& candidate,
                                      const vellum::core::Ref<CreatureSprite>& current);
  virtual int32_t isBetterTarget_chance(const vellum::core::Ref<CreatureSprite>& candidate,
                                        const vellum::core::Ref<CreatureSprite>& current,
                                        const vellum::core::Ref<CreatureAttack>& attack);
  virtual void refreshTargets();
  virtual void refreshBulldog();
  virtual void setTargetVectorFromString() {}
  virtual void setupDoodads(const vellum::core::Ref<DefenderParams>& params);
  virtual void setupDefender(const vellum::core::Ref<DefenderParams>& params);
  virtual void setupPassives();
  virtual void setupSpecials();
  virtual void addStrong(const FlavorInteraction& interaction);
  virtual void addThorns(const vellum::core::Ref<Thorns>& thorns);
  virtual void addGlobalFlavor(const vellum::core::Ref<CreatureAttackFlavor>& flavor);
  virtual void augmentFlavors(const vellum::core::Ref<SpecialAugmentFlavor>& special);
  virtual void setupStats();
  // "_left" gives "left".
  virtual std::string getTargetFacingString();
  virtual void updateBulldog(double elapsed);
  virtual void updateHealTargets() {}
  virtual void updateBoostDoodad();
  virtual void updateStats();

 private:
  // The effect comparison of isBetterTarget over the attack's shown flavour names.
  bool isBetterTargetByEffect(const vellum::core::Ref<CreatureSprite>& candidate,
                              const vellum::core::Ref<CreatureSprite>& current,
                              const vellum::core::Ref<CreatureAttack>& attack,
                              const std::vector<std::string>& names);
  // The priority mode alone.
  bool isBetterTargetByMode(const vellum::core::Ref<CreatureSprite>& candidate,
                            const vellum::core::Ref<CreatureSprite>& current);
  // The hero's class id and handle, the parameters of the defender's tutorial triggers.
  std::vector<std::string> heroParams();
};

}  // namespace com::corvanta::vexil
