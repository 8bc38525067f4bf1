/*
 * Supplies attack tests with a battle that notes what defenders hand to it instead of carrying it
 * out. DefenderFixture::SetUp calls makeBattle, which installs a RecordingModel and keeps it in
 * rec. A test then builds attacks with attackOf, stands a defender with placed and an enemy with
 * rat, and steps the defender. Whatever he launches lands in the lists of rec, in the order of the
 * calls. TearDown destroys the rats and restores the random generator before the base fixture
 * removes the defenders.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DefenderFixture.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/math/KtRandom.h"
#include "vexil/creatures/DefenderSprite_AttackHelperVars.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/creatures/Zone.h"
#include "vexil/spells/CreatureStats.h"

namespace com::corvanta::vexil::test {

// A battle model that records what defenders hand to it (melee hits, shots, splashes, heal
// strikes, spells, tech bars) and answers the spell questions as the test says.
class RecordingModel : public BattleModel {
 public:
  template <typename T>
  using Ref = vellum::core::Ref<T>;
  // One strike handed over by a defender. Splashes, spells and heal strikes name no single victim,
  // so theirs is null and the facing is empty.
  struct Delivery {
    std::string kind;
    Ref<CreatureSprite> by;
    Ref<CreatureSprite> victim;
    Ref<CreatureAttack> attack;
    std::string facing;
  };
  // The arguments of one refreshTechniqueBars call.
  struct Bars {
    std::vector<double> values;
    int32_t index;
    bool force;
  };

  std::vector<Delivery> deliveries;
  // One entry for each splash, not for each delivery: after a melee hit and a splash,
  // deliveries[1] belongs to splashTargets[0].
  std::vector<std::vector<Ref<CreatureSprite>>> splashTargets;
  std::vector<Ref<CreatureAttack>> spellChecks;
  std::vector<Bars> bars;
  std::vector<std::vector<std::string>> labels;
  // The answer of checkDefenderSpell. Set it before the step in which the defender asks.
  bool spellAllowed = true;
  // The answer of fireCreatureSpell, separate from spellAllowed, so a test can permit a spell and
  // still have its cast turned down.
  bool castAccepted = true;

  // The base method is not called, here or in the other overrides, so the strike ends as a record.
  void fireMelee(const Ref<CreatureSprite>& attacker, const Ref<CreatureSprite>& target,
                 const Ref<CreatureAttack>& attack, const Ref<kite::math::KtVector>&,
                 const std::string& word) override {
    deliveries.push_back({"melee", attacker, target, attack, word});
  }
  void fireProjectile(const Ref<CreatureSprite>& shooter, const Ref<CreatureSprite>& victim,
                      const Ref<CreatureAttack>& attack, const Ref<kite::math::KtVector>&,
                      const std::string& facing, const Ref<kite::math::KtPoint>&) override {
    deliveries.push_back({"projectile", shooter, victim, attack, facing});
  }
  void fireSpreadProjectile(const Ref<CreatureSprite>& shooter, const Ref<CreatureSprite>& victim,
                            const Ref<CreatureAttack>& attack, const Ref<kite::math::KtVector>&,
                            const std::string& facing, const Ref<kite::math::KtPoint>&) override {
    deliveries.push_back({"spread", shooter, victim, attack, facing});
  }
  void fireSplash(const Ref<DefenderSprite>& defender, const Ref<CreatureAttack>& attack,
                  const std::shared_ptr<SplashTargets>& targets, double, const Ref<kite::math::KtPoint>&,
                  bool, const Ref<EnemySprite>&, const std::string&,
                  const Ref<CreatureSprite>&) override {
    deliveries.push_back({"splash", defender, nullptr, attack, ""});
    // The list is copied, so later changes to it do not alter the record. A null list is stored as
    // an empty one, which keeps the entries in step with the splashes.
    splashTargets.push_back(targets ? *targets : SplashTargets{});
  }
  bool fireCreatureSpell(const Ref<Spell>&, const Ref<CreatureSprite>& caster,
                         const Ref<CreatureAttack>& attack) override {
    // Recorded before the answer is given, so a cast that is turned down also appears among the
    // deliveries.
    deliveries.push_back({"spell", caster, nullptr, attack, ""});
    return castAccepted;
  }
  bool checkDefenderSpell(const Ref<CreatureAttack>& attack, const Ref<DefenderSprite>&) override {
    // Refused questions are counted too, which lets a test tell "asked and refused" from "never
    // asked".
    spellChecks.push_back(attack);
    return spellAllowed;
  }
  void damageEnemiesHealAttack(const Ref<CreatureAttack>& attack,
                               const Ref<DefenderSprite>& defender) override {
    deliveries.push_back({"heal_strike", defender, nullptr, attack, ""});
  }
  void refreshTechniqueBars(const std::vector<double>& values, int32_t index, bool force) override {
    bars.push_back({values, index, force});
  }
  void setTechniqueBars(const std::vector<std::string>& l, const Ref<Character>&, int32_t) override {
    // Just the labels are kept; the character and the number are dropped.
    labels.push_back(l);
  }

  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    for (const auto& d : deliveries) out.push_back(d.kind);
    return out;
  }
  // Runs parallel to kinds(), with null at the places of strikes that have no single victim.
  std::vector<Ref<CreatureSprite>> victims() const {
    std::vector<Ref<CreatureSprite>> out;
    for (const auto& d : deliveries) out.push_back(d.victim);
    return out;
  }
};

// A defender that records its tutorial triggers.
class TestDefender : public DefenderSprite {
 public:
  std::vector<std::pair<std::string, std::vector<std::string>>> triggers;
  // Replaces the base behaviour, so a trigger has no effect beyond this record.
  void tutTrigger(const std::string& name, const std::vector<std::string>& params) override {
    triggers.emplace_back(name, params);
  }
  std::vector<std::string> triggerNames() const {
    std::vector<std::string> out;
    for (const auto& t : triggers) out.push_back(t.first);
    return out;
  }
};

// Defenders on a recording battle, with rats to aim at and attacks made to measure.
class DefenderAttackFixture : public DefenderFixture {
 protected:
  // Runs inside the base SetUp once the map file is written, so rec is set before any test body
  // starts.
  void makeBattle() override { rec = battle<RecordingModel>("test_map", "easy"); }
  void TearDown() override {
    // The rats go first, while the battle they were added to still stands.
    for (const auto& r : rats) r->destroy();
    rats.clear();
    rec = nullptr;
    // The generator is global, so a seeded one left behind would fix the draws of later tests.
    kite::KtG::random = savedRandom;
    DefenderFixture::TearDown();
  }

  // An attack of one level: cooldown, damage factor and hits as given.
  static Ref<CreatureAttack> attackOf(const std::string& name, const std::string& type,
                                      const std::string& anim, int32_t hits = 1,
                                      int32_t minBoost = 1, double priority = 1,
                                      double cooldown = 2, double mult = 1) {
    // The skill and a grid of one row give the attack its numbers for level 1. The rows hold text,
    // and std::to_string writes six decimals, so a cooldown of 2 goes in as "2.000000" and finer
    // fractions are lost.
    auto a = make<CreatureAttack>(name, type, priority, 0.0, anim, nullptr, nullptr, 0.0, minBoost);
    a->setSkill(make<Skill>());
    a->makeStatGrid(grid({{{"attack_mult", std::to_string(mult)},
                           {"cooldown", std::to_string(cooldown)},
                           {"num_attacks", std::to_string(hits)}}}));
    return a;
  }
  // The berserker at square (6, 5), standing (no summoning), with these attacks at level 1.
  Ref<TestDefender> placed(std::vector<Ref<CreatureAttack>> attacks, int32_t x = 6,
                            int32_t y = 5, Ref<CharacterClass> charClass = nullptr,
                            Ref<Character> hero = nullptr) {
    if (!hero) hero = ox;
    // Must come before params, which reads the hero. Defenders placed without a hero share ox, so
    // a second call replaces the levels on the same character.
    hero->skillLevels = learned(std::vector<int32_t>(5, 1));
    // defender() also notes the sprite in made, which is how the base TearDown destroys it.
    auto d = defender<TestDefender>(params(hero, std::move(attacks), charClass));
    model->placeDefender(nullptr, d, x, y, false);
    return d;
  }
  // The berserker's class with two reaches.
  Ref<CharacterClass> dualClass() {
    // "double_circle" is the value that gives the defender his inner and outer reach.
    return make<CharacterClass>("berserker", "berserker", nullptr, nullptr, 40.0, 3.0, 1.0,
                                std::string("double_circle"));
  }
  // k follows the order of the defender's own list. A position beyond its end throws instead of
  // reading stray memory.
  Ref<CreatureAttack> own(const Ref<DefenderSprite>& d, size_t k = 0) { return d->list_attacks->at(k); }
  // A sample rat standing at the square's centre.
  Ref<EnemySprite> rat(double x, double y) {
    auto r = hub->factory_enemy->get("mire_rat", 1, "a", model, model->getSquareHeight());
    // The rat joins the battle first and is then moved to its square. Keeping it in rats lets
    // TearDown destroy it.
    model->addEnemy(r);
    at(r, x, y);
    r->spawning = false;
    rats.push_back(r);
    return r;
  }
  // An animation of three frames without sweet spots.
  static void addPlainAnim(const Ref<DefenderSprite>& d, const std::string& name) {
    d->animation->add(name, std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{0, 1, 2}),
                      30, false);
  }
  void seed(int32_t s) {
    kite::KtG::random = make<kite::math::KtRandom>(s);
  }

  Ref<RecordingModel> rec;
  std::vector<Ref<EnemySprite>> rats;
  // Initialised when the fixture object is built, before SetUp and any seed call, so it holds the
  // generator from before the test.
  Ref<kite::math::KtRandom> savedRandom = kite::KtG::random;
};

}  // namespace com::corvanta::vexil::test
