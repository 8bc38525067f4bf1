#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kite/editors/Facing.h"
#include "kite/math/KtVector.h"
#include "vexil/party/BoostStatCostMap.h"
#include "vexil/creatures/CreatureSprite.h"

namespace com::corvanta::vexil {

class Character;
class CharacterClass;
class DefenderParams;
class DefenderSprite_AttackHelperVars;
class EggTimer;
class EnemySprite;
class OmniData;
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
            const vellum::core::Ref<ICreatureWorld>& model = nullptr);
  // Built for one battle model and set up from the record.
  void init(const vellum::core::Ref<DefenderParams>& params,
            const vellum::core::Ref<ICreatureWorld>& model);

  // Its class is the hero the party protects.
  bool flavorTargetIsMcguffin() const override;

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


  // ---- overrides
  void destroy() override;
  void kill() override;
  void draw() override;
  // The end of an attack (the final delivery or the next repeat), of the summoning or of a
  // boost; idle and ready poses end without effect.
  void onAnimationFinish(const std::optional<std::string>& animName) override;
  // Delivers the hits of a sweet frame (one repeat in repeat mode).
  void onSweetFrame(const std::string& animName, const std::string& spotName, double x,
                    double y) override;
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
  // An enemy in reach (-1: a single reach, 0 the ranged one, 1 only the melee one) offered to
  // the ready attacks that fit the reach, or to the attack given.
  // The enemy comes unheld from the step's pass: most are turned away before a count is taken.
  virtual void onOverlap(CreatureSprite& enemy, int32_t reach = -1,
                         const vellum::core::Ref<CreatureAttack>& attack = nullptr);
  virtual void addAttackFlavor(const std::string& attackName, const std::string& flavorName,
                               const vellum::core::Ref<Skill>& skill, int32_t level);
  virtual void recycle(const vellum::core::Ref<DefenderParams>& params);
  // Reports "BOOST_TECH_<value>", sets the level (1 up to the hub's boost cap) and recomputes
  // the stats, badge, friends and splash radii; the level kept.
  virtual int32_t set_boost(int32_t value);
  // Reports a boost level asked for to the hub's achievements; installed by the progress
  // folder's registrar (none: nothing is reported).
  using BoostReport = void (*)(OmniData& hub, int32_t value);
  static inline constinit BoostReport boostReported = nullptr;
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
  // A new list of the level-up table's MAX_BOOST flags, true at the min_boost of each
  // switched-off attack; it grows to hold an index beyond it. Negative indexes are skipped.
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
  virtual void updateBoostDoodad();
  virtual void updateStats();

  // ---- attack choice
  // One step's decision, cooldowns and readiness display.
  virtual void updateAttacks(double elapsed);
  virtual DefenderSprite_AttackHelperVars& updateAttacksTryAttack(DefenderSprite_AttackHelperVars& vars);
  virtual void updateAttacksTryAttackDoIt(DefenderSprite_AttackHelperVars& vars);
  virtual bool tryAttack(const vellum::core::Ref<CreatureSprite>& target,
                         const vellum::core::Ref<CreatureAttack>& attack,
                         const std::shared_ptr<Creatures>& targets = nullptr,
                         bool inSplashRange = false);
  virtual bool tryMultiAttacks(const vellum::core::Ref<CreatureSprite>& target,
                               const std::shared_ptr<Creatures>& targets,
                               const vellum::core::Ref<CreatureAttack>& attack);
  // A lower-boost attack that is enough to kill the target, instead of the one asked.
  virtual bool tryCheaperAttack(const vellum::core::Ref<CreatureSprite>& target,
                                const std::shared_ptr<Creatures>& targets,
                                const vellum::core::Ref<CreatureAttack>& attack,
                                bool inSplashRange = false);
  virtual bool tryCheaperMultiAttacks(const vellum::core::Ref<CreatureSprite>& target,
                                      const std::shared_ptr<Creatures>& targets,
                                      const vellum::core::Ref<CreatureAttack>& attack);
  // One draw from KtG::random against the skill's "chance" (none when forced), then the
  // battle's consent; a refusal restarts the cooldown.
  virtual bool trySpellAttack(const vellum::core::Ref<CreatureAttack>& attack, bool force = false);
  virtual void considerSpellAttack();
  virtual bool considerAttack(const vellum::core::Ref<CreatureSprite>& target,
                              const vellum::core::Ref<CreatureAttack>& attack, int32_t facingX,
                              int32_t facingY, int32_t rangeType);
  virtual bool considerDualRangeAttack(const vellum::core::Ref<CreatureSprite>& target,
                                       const vellum::core::Ref<CreatureAttack>& attack,
                                       int32_t facingX = 0, int32_t facingY = 0,
                                       int32_t rangeType = -1);

  // ---- attack launch
  virtual void doAttack(const vellum::core::Ref<CreatureSprite>& target,
                        const vellum::core::Ref<CreatureAttack>& attack);
  virtual void resolveRepeatAnim(const std::string& baseName, bool playAgain);
  // Delivers every pending attack; hitCount -1: the attack's own count. The final delivery
  // ends the attacks and drops the targets (bulldog mode keeps them).
  virtual void launchAttack(const std::string& baseName, int32_t hitCount = -1, bool final = false);
  virtual void doMelee(const vellum::core::Ref<CreatureSprite>& target,
                       const vellum::core::Ref<CreatureAttack>& attack,
                       const std::shared_ptr<Creatures>& targets, bool flag, int32_t hitCount = -1);
  // Volleys always start at the first victim.
  virtual void doProjectile(const vellum::core::Ref<CreatureSprite>& target,
                            const vellum::core::Ref<CreatureAttack>& attack,
                            const std::shared_ptr<Creatures>& targets, bool guided,
                            int32_t count = -1);
  virtual void doSplash(const vellum::core::Ref<CreatureSprite>& target,
                        const vellum::core::Ref<CreatureAttack>& attack,
                        const std::shared_ptr<Creatures>& targets);
  virtual void launchSpellAttack(const vellum::core::Ref<CreatureAttack>& attack);
  // "idle" + a suffix starting with "_", else "idle_" + suffix; an idle pose plays on.
  virtual void playIdle(const std::string& suffix);
  virtual bool checkSplashAttack(const vellum::core::Ref<CreatureSprite>& target,
                                 const std::shared_ptr<Creatures>& targets,
                                 const vellum::core::Ref<CreatureAttack>& attack);

  // ---- healing triage
  // Rebuilds both friend lists (the protected hero never in them) and sorts the reachable.
  virtual void updateHealTargets();
  // A stable sort, so friends that compare equal keep the model's order.
  virtual void updateTriage();
  // Negative puts a first: present before missing, wounded before not, then the smaller
  // health fraction (a maximum of 0 or less counts as fraction 0).
  virtual int32_t triage(const vellum::core::Ref<DefenderSprite>& a,
                         const vellum::core::Ref<DefenderSprite>& b);
  virtual DefenderSprite_AttackHelperVars& updateAttacksTryHeal(DefenderSprite_AttackHelperVars& vars);
  virtual void updateAttacksTryHealDoIt(DefenderSprite_AttackHelperVars& vars);
  // mode "inspire" lets an inspiring heal start while nobody is wounded.
  virtual void tryHeal(const vellum::core::Ref<CreatureAttack>& attack, const std::string& mode = "");
  virtual void doHeal(const vellum::core::Ref<DefenderSprite>& friend_,
                      const vellum::core::Ref<CreatureAttack>& attack);
  // In place: the first of each creature, in order, and no missing entries.
  template <typename List>
  static std::shared_ptr<List> removeDuplicates(const std::shared_ptr<List>& list);

  // ---- boost and tech bars
  // Plays "boost_down", remembering the pose it interrupts (not when already boosting).
  virtual void showBoostAnim();
  virtual void toggleTechBar(int32_t level);
  // One value per boost level: 1 ready, the cooldown progress, 0 locked; negated (0 as
  // -0.001) when switched off.
  virtual void doRefreshTechBars(bool force = false);
  virtual void forceRefreshTechBars();
  // Values indexed by min_boost - 1; the label of each technique.
  std::vector<double> techBarValues();
  std::vector<std::string> techBarLabels();

 private:
  // Sweet-spot split of an attack's hits over the animation now playing.
  void spreadHits(const vellum::core::Ref<CreatureAttack>& attack);
  // Faces the creature (getTargetFacing, truncated).
  void face(const vellum::core::Ref<CreatureSprite>& target);
  // Plays the named animation when the sprite has one.
  void playAnim(const std::string& name, bool force, bool reversed = false, int32_t frame = 0);
  // The "_"-separated last piece of an animation name and the rest.
  static std::pair<std::string, std::string> splitFacing(const std::string& name);
  // The effect comparison of isBetterTarget over the attack's shown flavour names.
  bool isBetterTargetByEffect(const vellum::core::Ref<CreatureSprite>& candidate,
                              const vellum::core::Ref<CreatureSprite>& current,
                              const vellum::core::Ref<CreatureAttack>& attack,
                              const std::vector<std::string>& names);
  // The priority mode alone.
  bool isBetterTargetByMode(const vellum::core::Ref<CreatureSprite>& candidate,
                            const vellum::core::Ref<CreatureSprite>& current);
  // The hero's class id and handle, the parameters of the defender's tutorial triggers.
  // Kept, as the list below: a weak defender raises a trigger at every blow.
  const std::vector<std::string>& heroParams();
  std::vector<std::string> _heroParams;
  // The trigger's list of values, sent again from here when no listener kept the last one.
  vellum::core::Ref<vellum::core::DynamicArray> _tutParams;
};

template <typename List>
std::shared_ptr<List> DefenderSprite::removeDuplicates(const std::shared_ptr<List>& list) {
  if (!list) return list;
  auto& l = *list;
  const std::size_t n = l.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!l[i]) continue;
    for (std::size_t j = 0; j < n; ++j)
      if (j != i && l[j] == l[i]) l[j] = nullptr;
  }
  for (std::size_t k = n; k-- > 0;)
    if (!l[k]) l.erase(l.begin() + static_cast<std::ptrdiff_t>(k));
  return list;
}

}  // namespace com::corvanta::vexil
