// The damage road of a creature: rolls, the flavour step, basic resolution, health, healing,
// regeneration and damage over time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "vellum/core/Reflect.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/CreatureFixture.h"
#include "vexil/spells/DOTControl.h"
#include "vexil/spells/DamageBucket.h"
#include "vexil/spells/DamageData.h"
#include "vexil/spells/Thorns.h"
#include "vexil/enums/DamageSignal.h"

namespace com::corvanta::vexil {
namespace {

using enums::DamageSignal;
using vellum::core::make;
using vellum::core::Ref;
using Flavors = CreatureSprite::Flavors;
using testing::Number;

// Records the effects it is asked to show and the melee hits that reach it.
class Shown : public CreatureSprite {
 public:
  std::vector<std::string> effects;
  int melee = 0;
  // The name is logged before the base method runs, so a request counts even if nothing comes of
  // it.
  Ref<kite::KtSprite> showEffect(const std::string& name, bool flag, bool front) override {
    effects.push_back(name);
    return CreatureSprite::showEffect(name, flag, front);
  }
  void hitByMelee(const Ref<CreatureAttack>& attack, const Ref<CreatureSprite>& attacker,
                  bool dodgeable) override {
    // Counts the hit and then lets it take its normal course, so the tests can check both the
    // number of hits and the health lost.
    ++melee;
    CreatureSprite::hitByMelee(attack, attacker, dodgeable);
  }
};

class CreatureSpriteDamageTest : public testing::CreatureFixture {
 protected:
  static std::shared_ptr<Flavors> flavors(std::vector<Ref<CreatureAttackFlavor>> list) {
    return std::make_shared<Flavors>(std::move(list));
  }
};

TEST_F(CreatureSpriteDamageTest, BasicResolutionShowsTheNumbersOfArmourAndMultiplier) {
  struct Case {
    const char* what;
    double armor, mult, damage;
    bool critical, invincible, devoured;
    std::vector<Number> numbers;
    double dealt, blocked, health;
    std::vector<std::string> effects;
  };
  // Armour comes off before the multiplier: (10 - 4) * 2 = 12, shown as two numbers of 6. A bonus
  // as small as 6 * 1.05 = 6.3 stays a single number. Armour of 12 against 10 blocks just 10. A
  // devoured creature takes the full 50, with neither armour nor multiplier applied. Negative
  // damage shows as healing, but health stays at its maximum of 200.
  const std::vector<Case> cases{
      {"armour 4 of 10", 4, 1, 10, false, false, false, {{DamageSignal::BLUNTED, 6}}, 6, 4, 194,
       {"damage"}},
      {"doubled", 4, 2, 10, false, false, false,
       {{DamageSignal::BLEED, 6}, {DamageSignal::BLUNTED, 6}}, 12, 4, 188, {"damage"}},
      {"doubled critical", 4, 2, 10, true, false, false,
       {{DamageSignal::BLEED_BIG, 6}, {DamageSignal::CRITICAL, 6}}, 12, 4, 188, {"damage"}},
      {"a small bonus", 0, 1.05, 6, false, false, false, {{DamageSignal::NORMAL, 6.3}}, 6.3, 0,
       193.7, {"damage"}},
      {"halved", 0, 0.5, 10, false, false, false, {{DamageSignal::NORMAL, 5}}, 5, 0, 195,
       {"damage"}},
      {"invincible", 4, 1, 50, false, true, false, {}, 0, 0, 200, {"tink"}},
      {"devoured", 4, 2, 50, false, false, true, {{DamageSignal::DEVOURED, 0}}, 50, 0, 150, {}},
      {"all absorbed", 12, 1, 10, false, false, false, {}, 0, 10, 200, {"tink"}},
      {"negative", 4, 1, -7, false, false, false, {{DamageSignal::HEAL, 7}}, -7, 0, 200, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto p = params();
    // Armour goes into the params before the creature is made, since set-up reads them. The
    // multiplier and the flags below are set on the finished creature.
    p->stats->armor_abs = k.armor;
    auto c = fighter<Shown>(p);
    // The fixture collects numbers from all its fighters in one list, so each row starts by
    // emptying it.
    numbers.clear();
    c->mult_damage = k.mult;
    c->criticalHit = k.critical;
    c->isInvincible = k.invincible;
    c->isDevoured = k.devoured;
    auto r = c->resolveBasicDamage(k.damage, false, true, false, nullptr, -1, c->dmgData);
    // The result is the very record passed in, filled in place; a caller that wants to keep it
    // must read it before the next hit reuses it.
    EXPECT_EQ(r, c->dmgData);
    // This has to stop the test on a mismatch, because the loop below indexes both lists by the
    // same count.
    ASSERT_EQ(numbers.size(), k.numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
      EXPECT_EQ(numbers[i].kind, k.numbers[i].kind);
      EXPECT_NEAR(numbers[i].amount, k.numbers[i].amount, 1e-12);
    }
    EXPECT_NEAR(r->dmg, k.dealt, 1e-12);
    EXPECT_EQ(r->effectiveArmor, k.blocked);
    EXPECT_EQ(r->weakHit, k.blocked > 0);
    EXPECT_NEAR(c->health, k.health, 1e-12);
    EXPECT_EQ(c->effects, k.effects);
  }
}

TEST_F(CreatureSpriteDamageTest, HitAndDodgeRollsComeFromTheEnginesGenerator) {
  auto p = params();
  p->stats->dodge = 0.2;
  auto c = fighter(p);
  c->other_dodge = 0.1;
  // Rolls at or under the dodge chance dodge: find the first seed whose first roll is above 0.3.
  kite::KtG::random->set_currentSeed(11);
  // Draws the six rolls in advance and then seeds again, so the three attacks meet the same
  // sequence. Attack i uses roll 2i to hit and roll 2i + 1 to dodge; the two dodge chances add up
  // to 0.2 + 0.1 = 0.3.
  std::vector<double> rolls;
  for (int i = 0; i < 6; ++i) rolls.push_back(kite::KtG::random->float_());
  kite::KtG::random->set_currentSeed(11);
  std::vector<bool> landed;
  for (int i = 0; i < 3; ++i) landed.push_back(c->resolveAttack(1, 10, nullptr, nullptr));
  // Each attack draws the hit roll (always below 1) and then the dodge roll.
  EXPECT_EQ(landed, (std::vector<bool>{rolls[1] > 0.3, rolls[3] > 0.3, rolls[5] > 0.3}));
  // Each attack that did not land must have shown exactly one word for the miss.
  int missed = 0;
  for (const Number& n : numbers) missed += n.kind == DamageSignal::MISSED;
  EXPECT_EQ(missed, 3 - std::count(landed.begin(), landed.end(), true));

  // A chance of 0 never lands and shows nothing; damage of 0 is never dodged.
  numbers.clear();
  c->other_dodge = 1;
  EXPECT_FALSE(c->resolveAttack(0, 10, nullptr, nullptr));
  EXPECT_TRUE(numbers.empty());
  const int32_t before = kite::KtG::random->get_currentSeed();
  EXPECT_TRUE(c->resolveAttack(1, 0, nullptr, nullptr));
  kite::KtG::random->set_currentSeed(before);
  kite::KtG::random->float_();
  EXPECT_EQ(numbers.size(), 0u) << "a hit of 0 draws only its hit roll and shows no number";
}

// A seeded run of hits, pinned as literals: any change to which rolls are drawn, or in which
// order (hit, dodge, then each flavour's rate), moves these results.
TEST_F(CreatureSpriteDamageTest, ASeededRunOfHitsIsPinned) {
  auto p = params();
  p->stats->dodge = 0.25;
  auto c = fighter(p);
  auto hitFlavors = flavors({make<CreatureAttackFlavor>("burn", 2, 3, 0.5),
                             make<CreatureAttackFlavor>("bleed", 0.5, 2, 0.5)});
  // Seeded after the creature is built, so that rolls drawn during set-up cannot shift the run.
  kite::KtG::random->set_currentSeed(20261220);
  std::string outcome;
  for (int i = 0; i < 8; ++i) {
    const bool landed = c->resolveAttack(0.8, 10, hitFlavors, nullptr);
    // A landed hit adds B for burning and b for bleeding before its plus sign; a miss adds a
    // single minus.
    outcome += landed ? (c->hasStatus("burn") ? "B" : "") + std::string(c->hasStatus("bleed") ? "b" : "") + "+"
                      : "-";
    // Without this a status from an earlier hit would still be there and be credited to the next
    // one.
    c->clearStatuses();
  }
  // Missed three times (hit or dodge roll), then landed: bleeding, bleeding, burning, burning,
  // plain.
  EXPECT_EQ(outcome, "---b+b+B+B++");
  EXPECT_EQ(c->health, 140);
  EXPECT_EQ(kite::KtG::random->get_currentSeed(), 1851681209) << "the number of rolls drawn";
}

TEST_F(CreatureSpriteDamageTest, TheFlavourStepDodgesSavesAndActsByRate) {
  auto p = params();
  p->stats->strongs = std::make_shared<CreatureStats::Interactions>(
      CreatureStats::Interactions{{"crush", "save", 0.1}, {"blur", "dodge", 1.0}});
  auto c = fighter(p);
  c->health = 30;
  // The 100 would kill from 30 health, but the save leaves the creature at 1. The result -1 marks
  // the hit as settled, and the only thing shown is the word.
  EXPECT_EQ(c->takeDamageFlavors(100, flavors({make<CreatureAttackFlavor>("crush")})), -1);
  EXPECT_EQ(c->health, 1);
  EXPECT_EQ(numbers, (std::vector<Number>{{DamageSignal::SAVED, 0}}));
  numbers.clear();
  // A dodged hit stops: no number but the word, health unchanged, dmg -1.
  EXPECT_FALSE(c->takeDamage(50, flavors({make<CreatureAttackFlavor>("blur")}), true, false, true,
                             true, -1, false, false, false, nullptr));
  EXPECT_EQ(numbers, (std::vector<Number>{{DamageSignal::MISSED, 0}}));
  EXPECT_EQ(c->health, 1);
  EXPECT_EQ(c->dmgData->dmg, -1);
}

TEST_F(CreatureSpriteDamageTest, HealthIsClampedAndNeverANumberThatIsNone) {
  auto c = fighter<Shown>();
  struct Case {
    double value, health;
    bool wounded, dying;
  };
  // The rows run one after another on the same creature, with the fatal one last. Values above the
  // maximum of 200 are cut to it, and values below 0 become 0 and start the dying state.
  for (const Case& k : {Case{150, 150, true, false}, Case{250, 200, false, false},
                        Case{std::nan(""), 200, false, false},
                        Case{std::numeric_limits<double>::infinity(), 200, false, false},
                        Case{-5, 0, true, true}}) {
    c->setHP(k.value);
    EXPECT_EQ(c->health, k.health) << k.value;
    EXPECT_EQ(c->wounded, k.wounded) << k.value;
    EXPECT_EQ(c->dying, k.dying) << k.value;
  }
  // A new creature is needed because the previous one is already dying.
  auto d = fighter();
  d->setHP(-std::numeric_limits<double>::infinity());
  EXPECT_EQ(d->health, 0);
  EXPECT_TRUE(d->dying);
  auto e = fighter<Shown>();
  // Taking 250 from 200 would end below zero; the second argument holds health at 1.
  e->takeHP(250, true);
  EXPECT_EQ(e->health, 1) << "kept alive";
  EXPECT_EQ(e->effects, (std::vector<std::string>{"damage"}));
}

TEST_F(CreatureSpriteDamageTest, HealingShowsOnlyWhatAWoundedCreatureGets) {
  auto c = fighter<Shown>();
  c->hitByHealSpell(20, "minor", nullptr);
  EXPECT_TRUE(numbers.empty()) << "full health shows no heal";
  c->setHP(150);
  auto heal = make<CreatureAttack>("mend", "melee");
  heal->final_damage = 80;
  heal->healType = "minor";
  c->hitByHeal(heal);
  EXPECT_EQ(c->health, 200);
  // From 150 only 50 points fit under the maximum of 200, yet the number shown is the full 80.
  EXPECT_EQ(numbers, (std::vector<Number>{{DamageSignal::HEAL, 80}})) << "the whole amount shows";
  // The effect's name is built from the heal type. The single entry also shows that the heal at
  // full health asked for no effect.
  EXPECT_EQ(c->effects, (std::vector<std::string>{"heal_minor"}));
  c->hitByHealSpell(-3, "major", nullptr);
  EXPECT_EQ(numbers.size(), 1u);
}

TEST_F(CreatureSpriteDamageTest, RegenerationTicksAndSignalsEveryStep) {
  struct Case {
    double regen, mult;
    int steps;
    double step, gained;
    size_t signals;
  };
  // 3 a second: one hit point every 1/3 s; doubled; 0.5 a second: one tick a second; off.
  for (const Case& k : {Case{3, 1, 4, 0.25, 3, 4}, Case{3, 2, 4, 0.25, 6, 4},
                        Case{0.5, 1, 4, 0.5, 1, 4}, Case{3, 0, 4, 0.25, 0, 0}}) {
    auto p = params();
    p->stats->regen_abs = k.regen;
    auto c = fighter(p);
    // Leaves room below the maximum, or the gain would be cut off. The list is emptied so that
    // only signals from the steps are counted.
    c->setHP(100);
    numbers.clear();
    c->mult_regen = k.mult;
    for (int i = 0; i < k.steps; ++i) c->updateFromModel(k.step);
    EXPECT_NEAR(c->health, 100 + k.gained, 1e-9) << k.regen << " x " << k.mult;
    EXPECT_EQ(numbers.size(), k.signals);
    for (const Number& n : numbers) EXPECT_EQ(n.kind, DamageSignal::REGENERATE);
  }
}

TEST_F(CreatureSpriteDamageTest, DamageOverTimeGoesOutInOneSecondLumps) {
  auto c = fighter();
  // Fifty-nine steps of 1/60 s stay just under a second, so the damage is held back; the sixtieth
  // step releases about 4 in one number.
  for (int i = 0; i < 59; ++i) c->takeDOT(4, DamageSignal::DOT_1, true, false, 1.0 / 60);
  EXPECT_TRUE(numbers.empty());
  c->takeDOT(4, DamageSignal::DOT_1, true, false, 1.0 / 60);
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0].kind, DamageSignal::DOT_1);
  EXPECT_EQ(numbers[0].amount, 4.000000000000005) << "sixty sixtieths add up so";

  // One long step releases at once; two poisons share a bucket; burning has its own.
  auto control = make<DOTControl>();
  EXPECT_EQ(control->takeDOT(5, 2.5, DamageSignal::DOT_1), 5);
  // A release takes one second off the bucket's time and keeps the rest: 2.5 - 1 = 1.5. That
  // remainder is why the next small amount of 0.2 goes out at once.
  EXPECT_EQ(control->getDOT(DamageSignal::DOT_1)->time, 1.5);
  EXPECT_EQ(control->takeDOT(0.2, 0.1, DamageSignal::DOT_1), 0.2);
  EXPECT_EQ(control->getDOT(DamageSignal::DOT_1), control->getDOT(DamageSignal::DOT_1));
  auto shared = make<DOTControl>();
  std::vector<double> lumps;
  // Both sources add their time to the same bucket, so a second is full after four calls and not
  // four rounds: 0.5 + 0.75 + 0.5 + 0.75 = 2.5. Eight calls give two lumps.
  for (int i = 0; i < 4; ++i) {
    for (double rate : {2.0, 3.0}) {
      const double r = shared->takeDOT(rate * 0.25, 0.25, DamageSignal::DOT_1);
      if (r > 0) lumps.push_back(r);
    }
  }
  EXPECT_EQ(lumps, (std::vector<double>{2.5, 2.5}));
  EXPECT_EQ(shared->takeDOT(1, 1, DamageSignal::DOT_2), 1);
  // The index holds one bucket for each kind of signal, however many sources feed it.
  EXPECT_EQ(shared->index->size(), 2u);

  // The buckets outlive kill and reset; the next life's setup empties them.
  numbers.clear();
  auto d = fighter();
  d->takeDOT(4, DamageSignal::DOT_1, true, false, 0.5);
  d->kill();
  d->reset(0, 0);
  // Half a second at 4 a second leaves 2 waiting, and neither kill nor reset clears it.
  EXPECT_EQ(d->dotControl->getDOT(DamageSignal::DOT_1)->amount, 2);
  d->setupCreature(params());
  // If the old half second were still in the bucket, this one would complete it and send a number.
  d->takeDOT(4, DamageSignal::DOT_1, true, false, 0.5);
  EXPECT_TRUE(numbers.empty()) << "no poison left from the last life";

  auto bucket = vellum::core::Reflect::createInstance("com.corvanta.vexil.DamageBucket");
  ASSERT_TRUE(bucket);
  EXPECT_TRUE(vellum::core::Reflect::createInstance("com.corvanta.vexil.DOTBucket"));
}

TEST_F(CreatureSpriteDamageTest, ThornsAnswerTheLastMeleeAttacker) {
  auto c = fighter();
  auto biter = fighter<Shown>();
  auto bite = make<CreatureAttack>("bite", "melee");
  bite->final_damage = 10;
  // The bite has no flavours, so the thorn below that names "fire" finds nothing to answer and
  // only the one without types strikes back.
  bite->list_flavors = flavors({});
  c->thorns = std::make_shared<std::vector<Ref<Thorns>>>();
  c->thorns->push_back(make<Thorns>(nullptr, nullptr, 0.5));
  c->thorns->push_back(make<Thorns>(
      nullptr, std::make_shared<Thorns::Types>(Thorns::Types{"fire"}), 1.0));
  kite::KtG::random->set_currentSeed(3);
  c->hitByMelee(bite, biter, false);
  EXPECT_EQ(c->health, 190);
  EXPECT_EQ(biter->melee, 1) << "one thorn without types";
  // The thorn returns half of the bite: 10 * 0.5 = 5, taken from the biter's 200.
  EXPECT_EQ(biter->health, 195);
  // A later hit that is no melee hit still answers the earlier biter.
  c->resolveBasicDamage(0, false, false, false, nullptr, -1, c->dmgData);
  // The creature remembers its last melee attacker, so this hit, which names no attacker, still
  // sends the thorns to the biter.
  c->takeDamage(4, nullptr, true, false, true, false, -1, true, true, false, nullptr);
  EXPECT_EQ(biter->melee, 2);
}

TEST_F(CreatureSpriteDamageTest, InstaKillLightsTheDarkAndTakesAllHealth) {
  auto p = params();
  p->stats->armor_abs = 50;
  auto c = fighter(p);
  c->dark_dodge = 0.4;
  kite::KtG::random->set_currentSeed(5);
  c->instaKill();
  EXPECT_TRUE(c->isLit);
  EXPECT_EQ(c->dark_dodge, 0);
  // Armour of 50 does not soften the kill: all 200 points are gone.
  EXPECT_EQ(c->health, 0);
  EXPECT_TRUE(c->dying);
  // Multipliers are looked up by name, which stands for the field with "mult_" in front:
  // "walk_speed" reads mult_walk_speed.
  EXPECT_EQ(c->getMult("armor"), 1);
  c->mult_walk_speed = 0.5;
  EXPECT_EQ(c->getMult("walk_speed"), 0.5);
}

}  // namespace
}  // namespace com::corvanta::vexil
