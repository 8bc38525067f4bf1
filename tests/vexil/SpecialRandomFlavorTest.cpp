/*
 * Checks the two specials that hand flavours to creatures: one rolls a chance and picks a single
 * weighted entry, the other gives its side's whole list. Recording creatures collect what they
 * receive. The random special draws from the engine's shared generator, so tests seed it first and
 * compare either the exact results or the generator's state afterwards. Both specials use the same
 * exemption words, and the number and order of draws is part of the behaviour under test.
 */
#include "vexil/spells/SpecialRandomFlavor.h"

#include <cmath>

#include "BattleSpecialsFixture.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/spells/SpecialAllFlavor.h"

namespace com::corvanta::vexil {
namespace {

using namespace testing;
using vellum::core::cast;

using FlavorTest = BattleSpecialsTest;

// Here the comma is added by the helper, so keys are passed without a leading one, and an empty
// text leaves only the value.
Ref<SpecialRandomFlavor> random(const std::string& keys) {
  return cast<SpecialRandomFlavor>(
      one(R"({"value":"RANDOM_FLAVOR")" + (keys.empty() ? "" : "," + keys) + "}"));
}

TEST_F(FlavorTest, RandomFlavourReadsRangesAndWeights) {
  auto r = random(
      R"("base_rate":0.5,"ignore":"boss, x","enemy":[{"flavor":"burn","amount":"2-6","time":"1-3","weight":3},{"flavor":"chill"}])");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->baseRate, 0.5);
  // The list is split at commas and not trimmed, so the second word keeps its leading space and
  // matches nothing later.
  EXPECT_EQ(r->ignore, (std::vector<std::string>{"boss", " x"}));
  ASSERT_EQ(r->enemy.size(), 2u);
  // A range becomes two flavours, one with the low ends and one with the high ends; a result is
  // drawn between them.
  EXPECT_EQ(r->enemy[0].min->amount, 2);
  EXPECT_EQ(r->enemy[0].max->amount, 6);
  EXPECT_EQ(r->enemy[0].min->time, 1);
  EXPECT_EQ(r->enemy[0].max->time, 3);
  // An entry without a weight counts as 1.
  EXPECT_EQ(r->enemyWeights, (std::vector<double>{3, 1}));
  EXPECT_TRUE(r->defender.empty());
  EXPECT_TRUE(r->defenderWeights.empty());
  auto none = random("");
  EXPECT_EQ(none->baseRate, 0);
  EXPECT_TRUE(none->ignore.empty());
}

// One line per application, with "-" where the chance failed. An added, removed or reordered draw
// shifts the lines that follow it.
const char* const GOLDEN =
    "{f=burn,a=5.33022706738218,t=1.69538480262057,r=0,vs=}\n"
    "{f=burn,a=5.81265081642785,t=1.23377989429691,r=0,vs=}\n"
    "{f=burn,a=5.88929692650647,t=1.12596969684864,r=0,vs=}\n"
    "{f=burn,a=2.60260581812011,t=1.19272323799912,r=0,vs=}\n"
    "{f=chill,a=1,t=0,r=0.982712460673746,vs=}\n"
    "-\n"
    "{f=burn,a=4.75628907175562,t=1.41489135772683,r=0,vs=}\n"
    "-\n"
    "-\n"
    "-\n";

// Ten seeded applications: the picks and numbers are fixed by the draw order (chance, pick,
// then each number whose ends differ).
TEST_F(FlavorTest, RandomFlavourIsDeterministicForASeed) {
  auto r = random(
      R"("base_rate":0.5,"enemy":[{"flavor":"burn","amount":"2-6","time":"1-3","weight":3},{"flavor":"chill","amount":1,"rate":"0-1"}])");
  // Seeding belongs directly before the loop, since any other draw from the shared generator would
  // move the sequence.
  kite::KtG::random->set_initialSeed(20261219);
  std::string log;
  for (int i = 0; i < 10; ++i) {
    // A fresh creature for each application keeps its record to at most one flavour.
    auto e = make<RecordingEnemy>();
    r->apply(e.get());
    if (e->got.empty()) {
      log += "-\n";
      continue;
    }
    ASSERT_EQ(e->got.size(), 1u);
    log += e->got[0]->toString() + "\n";
  }
  EXPECT_EQ(log, GOLDEN);
}

TEST_F(FlavorTest, RandomFlavourDrawsInTheStatedOrder) {
  // One entry with equal ends: chance and pick only, so two draws per application.
  auto r = random(R"("base_rate":1,"enemy":[{"flavor":"burn","amount":2}])");
  kite::KtG::random->set_initialSeed(77);
  // The twin starts from the same seed and is advanced by hand, once for each expected draw. Equal
  // states afterwards prove the count, which the received flavour alone would not.
  auto twin = make<kite::math::KtRandom>(77);
  auto e = make<RecordingEnemy>();
  r->apply(e.get());
  twin->float_();
  twin->float_();
  EXPECT_EQ(kite::KtG::random->get_currentSeed(), twin->get_currentSeed());
  EXPECT_EQ(e->got.at(0)->amount, 2);
  // Weights summing to 0: no pick draw, the first entry.
  auto zero =
      random(R"("base_rate":1,"enemy":[{"flavor":"a","weight":0},{"flavor":"b","weight":0}])");
  auto z = make<RecordingEnemy>();
  zero->apply(z.get());
  // Just one more draw, for the chance.
  twin->float_();
  EXPECT_EQ(kite::KtG::random->get_currentSeed(), twin->get_currentSeed());
  EXPECT_EQ(z->got.at(0)->flavor, "a");
  // A defender facing enemy-only entries still draws the chance, and gets nothing.
  auto d = make<RecordingDefender>();
  r->apply(d.get());
  twin->float_();
  EXPECT_EQ(kite::KtG::random->get_currentSeed(), twin->get_currentSeed());
  EXPECT_TRUE(d->got.empty());
  // An exempt creature draws nothing.
  auto exempt = random(R"("base_rate":1,"ignore":"stationary","enemy":[{"flavor":"a"}])");
  auto s = make<RecordingEnemy>();
  s->isStationary = true;
  // The exemption is tested before the chance is rolled, so the twin is not advanced here.
  exempt->apply(s.get());
  EXPECT_EQ(kite::KtG::random->get_currentSeed(), twin->get_currentSeed());
  EXPECT_TRUE(s->got.empty());
}

TEST_F(FlavorTest, WeightsThreeAndOnePickThreeTimesAsOften) {
  // The weights sum to 4, so "a" is expected in 3/4 of 4000 applications, 3000, and "b" in 1000.
  // An entry of weight 0 must not turn up beside positive ones.
  auto r = random(
      R"("base_rate":1,"enemy":[{"flavor":"a","weight":3},{"flavor":"b","weight":1},{"flavor":"never","weight":0}])");
  kite::KtG::random->set_initialSeed(4242);
  int a = 0, b = 0, other = 0;
  for (int i = 0; i < 4000; ++i) {
    auto e = make<RecordingEnemy>();
    r->apply(e.get());
    const std::string f = e->got.at(0)->flavor;
    (f == "a" ? a : f == "b" ? b : other)++;
  }
  EXPECT_EQ(other, 0);
  EXPECT_EQ(a + b, 4000);
  // One standard deviation is sqrt(4000 * 0.75 * 0.25), about 27, so 90 leaves a little over
  // three. With the seed fixed, the outcome is the same on each run.
  EXPECT_NEAR(a, 3000, 90);
  EXPECT_NEAR(b, 1000, 90);
}

TEST_F(FlavorTest, RandomFlavourChanceAndSides) {
  // Without a base rate the chance is 0.
  auto never = random(R"("enemy":[{"flavor":"a"}])");
  auto always = random(R"("base_rate":1,"enemy":[{"flavor":"a"}])");
  // Text that is no number gives a rate that no roll passes, so it behaves like a chance of 0.
  auto nan = random(R"("base_rate":"oops","enemy":[{"flavor":"a"}])");
  auto e = make<RecordingEnemy>();
  auto d = make<RecordingDefender>();
  auto neither = make<Recording<CreatureSprite>>();
  // A creature that is neither enemy nor defender receives nothing, even at a chance of 1.
  neither->battleObjectType = "interactive";
  for (int i = 0; i < 20; ++i) {
    never->apply(e.get());
    nan->apply(e.get());
    always->apply(d.get());
    always->apply(neither.get());
  }
  EXPECT_TRUE(e->got.empty());
  EXPECT_TRUE(d->got.empty());
  EXPECT_TRUE(neither->got.empty());
  // The same special that gave nothing to the others does reach an enemy, so the silence above
  // comes from the side and not from the chance.
  always->apply(e.get());
  ASSERT_EQ(e->got.size(), 1u);
  // A new flavour for each call, never the special's own.
  EXPECT_NE(e->got[0], always->enemy[0].min);
  // A null target is accepted and ignored.
  always->apply(nullptr);
}

TEST_F(FlavorTest, ExemptionWords) {
  auto mcguffinClass = make<CharacterClass>();
  mcguffinClass->isMcguffin = true;
  auto hero = make<DefenderSprite>();
  // The "mcguffin" word is looked up through the defender's class; the plain defender has no such
  // class and is not exempt.
  hero->charClass = mcguffinClass;
  auto plain = make<DefenderSprite>();
  auto stationaryDefender = make<DefenderSprite>();
  stationaryDefender->isStationary = true;
  auto boss = make<EnemySprite>();
  boss->isBoss = true;
  auto bossDefender = make<DefenderSprite>();
  bossDefender->isBoss = true;  // only enemies count as bosses
  auto stationaryEnemy = make<EnemySprite>();
  stationaryEnemy->isStationary = true;
  auto enemy = make<EnemySprite>();

  struct Case {
    const char* ignore;
    CreatureSprite* creature;
    bool exempt;
  };
  // Words match regardless of case, and one match is enough. "stationary" covers both sides, while
  // "boss" covers enemies only.
  const Case cases[] = {
      {"boss,stationary", boss.get(), true},
      {"boss,stationary", stationaryEnemy.get(), true},
      {"boss,stationary", stationaryDefender.get(), true},
      {"boss,stationary", enemy.get(), false},
      {"boss, stationary", boss.get(), true},
      {"boss, stationary", stationaryEnemy.get(), false},  // " stationary" is no word
      {"BOSS", boss.get(), true},
      {"boss", bossDefender.get(), false},
      {"mcguffin", hero.get(), true},
      {"mcguffin", plain.get(), false},
      {"mcguffin", enemy.get(), false},
      {"", boss.get(), false},
  };
  // Both specials are built with the same words and must agree on each creature.
  for (const Case& c : cases) {
    auto all = cast<SpecialAllFlavor>(
        one(std::string(R"({"value":"ALL_FLAVOR","ignore":")") + c.ignore + "\"}"));
    auto r = random(std::string(R"("ignore":")") + c.ignore + "\"");
    EXPECT_EQ(all->checkIgnore(c.creature), c.exempt) << c.ignore;
    EXPECT_EQ(r->checkIgnore(c.creature), c.exempt) << c.ignore;
  }
}

TEST_F(FlavorTest, AllFlavourGivesEveryFlavourOfTheSide) {
  auto all = cast<SpecialAllFlavor>(one(
      R"({"value":"ALL_FLAVOR","ignore":"boss","enemy":[{"flavor":"slow","amount":"0.2-0.4","time":3},{"flavor":"burn"}]})"));
  ASSERT_TRUE(all);
  EXPECT_FALSE(all->defender);
  ASSERT_TRUE(all->enemy);
  // A range collapses to its low end here, since this special draws no numbers.
  EXPECT_EQ(all->enemy->at(0)->amount, 0.2);
  auto e = make<RecordingEnemy>();
  auto d = make<RecordingDefender>();
  auto boss = make<RecordingEnemy>();
  boss->isBoss = true;
  all->apply(e.get());
  all->apply(d.get());
  all->apply(boss.get());
  all->apply(nullptr);
  ASSERT_EQ(e->got.size(), 2u);
  // The creature gets the special's own objects, unlike the random special, which makes a new
  // flavour for each call.
  EXPECT_EQ(e->got[0], all->enemy->at(0));  // its own flavours, in order
  EXPECT_EQ(e->got[1]->flavor, "burn");
  EXPECT_TRUE(d->got.empty());
  EXPECT_TRUE(boss->got.empty());
  all->destroy();
  EXPECT_TRUE(all->enemy->empty());
}

}  // namespace
}  // namespace com::corvanta::vexil
