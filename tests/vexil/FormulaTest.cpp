/*
 * Pins down the numbers of the damage, enemy growth, respec price and experience catch-up formulas
 * with worked cases. The catch-up boost also reads exp_mult from the options in the global
 * OmniData::OMNI, so its test runs in a fixture that swaps that object and puts it back. Exact
 * comparison is used where the order of floating-point additions is part of the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "vellum/core/Object.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/Formula.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

TEST(Formula, DamageVsDefense) {
  struct Case {
    double armor_abs, armor_mult, defense_abs, defense_mult, cap, damage, armorPierce, expected;
  };
  // The blocks add up, each multiplier working on the full damage: in the last row 1 + 8 * 0.25 +
  // 1 + 8 * 0.25 = 6 is blocked and 2 gets through. Pierce is taken off the block, so 50 - 20 = 30
  // leaves 70. With both multipliers at 0.5 the whole hit would be blocked, but the cap of 0.75
  // lets 25 through. A flat block of 30 against 20 damage stops at 0.
  const Case cases[] = {
      {0, 0, 0, 0, 1, 100, 0, 100},
      {0, 0.5, 0, 0, 1, 100, 0, 50},
      {0, 0.5, 0, 0, 1, 100, 20, 70},
      {0, 0.5, 0, 0, 1, 100, 60, 100},  // the pierce never makes a block negative
      {0, 0.5, 0, 0.5, 0.75, 100, 0, 25},
      {30, 0, 0, 0, 1, 100, 0, 70},
      {30, 0, 0, 0, 1, 20, 0, 0},
      {1, 0.25, 1, 0.25, 1, 8, 0, 2},
  };
  for (const auto& c : cases) {
    auto s = make<CreatureStats>();
    s->armor_abs = c.armor_abs;
    s->armor_mult = c.armor_mult;
    s->defense_abs = c.defense_abs;
    s->defense_mult = c.defense_mult;
    s->defense_cap = c.cap;
    EXPECT_DOUBLE_EQ(Formula::damageVsDefense(*s, c.damage, c.armorPierce), c.expected)
        << "armor " << c.armor_abs << "/" << c.armor_mult << " defense " << c.defense_abs << "/"
        << c.defense_mult << " cap " << c.cap << " damage " << c.damage;
  }
  auto s = make<CreatureStats>();
  s->defense_mult = 0.5;
  // The fourth argument pierces defence as the third pierces armour: 50 - 20 = 30 blocked, 70
  // through.
  EXPECT_DOUBLE_EQ(Formula::damageVsDefense(*s, 100, 0, 20), 70);
  EXPECT_DOUBLE_EQ(Formula::damageVsDefense(*s, 0), 0) << "a hit of nothing lets nothing through";
  s->armor_abs = 30;
  EXPECT_DOUBLE_EQ(Formula::damageVsDefense(*s, 0, 5, 5), 0);
}

TEST(Formula, StatEnemy) {
  // With n = level - 1 = 35, hp grows on a curve: 10 + (35 / 35 + 1) * 35 * 2 = 150. On casual,
  // and for other stats, growth is straight: 10 + 35 * 2 = 80. An absent difficulty takes the
  // curve.
  EXPECT_DOUBLE_EQ(Formula::statEnemy("hp", 36, "hard", 10, 2), 150);
  EXPECT_DOUBLE_EQ(Formula::statEnemy("hp", 36, std::nullopt, 10, 2), 150);
  EXPECT_DOUBLE_EQ(Formula::statEnemy("hp", 36, "casual", 10, 2), 80);
  EXPECT_DOUBLE_EQ(Formula::statEnemy("attack", 36, "hard", 10, 2), 80);
  EXPECT_DOUBLE_EQ(Formula::statEnemy("HP", 36, "casual", 10, 2), 80) << "not hp: exact match";
  for (auto stat : {"hp", "attack"})
    EXPECT_DOUBLE_EQ(Formula::statEnemy(stat, 1, "easy", 10, 2), 10);
  // "hp" runs its formula with a negative n below level 1; other stats keep the base.
  EXPECT_DOUBLE_EQ(Formula::statEnemy("hp", 0, "easy", 10, 35), 10 + (-1.0 / 35 + 1) * -35);
  EXPECT_DOUBLE_EQ(Formula::statEnemy("range", -5, "easy", 3, 2), 3);
  // One addition at a time, not base + n * increment.
  double v = 0;
  for (int i = 0; i < 9; ++i) v += 0.1;
  // Level 10 is nine steps above the base. Nine additions of 0.1 end just below 0.9, while 9 * 0.1
  // gives 0.9, so a rewrite as a product would fail this exact comparison.
  EXPECT_EQ(Formula::statEnemy("range", 10, "easy", 0, 0.1), v);
}

TEST(Formula, LevelsPastTheHighestLevelCapCountAsThatCap) {
  const int32_t cap = LevelUpTable::MAX_ROW_INDEX;
  // Up to the cap every level keeps its own value, one addition at a time.
  double v = 1;
  // Level 1 is the base itself, so the cap level takes cap - 1 additions.
  for (int32_t i = 1; i < cap; ++i) v += 0.3;
  EXPECT_EQ(Formula::statEnemy("attack", cap, "hard", 1, 0.3), v);
  // The level below the cap must still be lower, which shows that the limit does not set in one
  // level early.
  EXPECT_LT(Formula::statEnemy("attack", cap - 1, "hard", 1, 0.3), v);
  for (const char* stat : {"attack", "hp"}) {
    for (const char* difficulty : {"hard", "casual"}) {
      const double atCap = Formula::statEnemy(stat, cap, difficulty, 1, 0.3);
      // A level near 2^31 from data would otherwise cost two billion additions.
      EXPECT_EQ(Formula::statEnemy(stat, cap + 1, difficulty, 1, 0.3), atCap) << stat;
      EXPECT_EQ(Formula::statEnemy(stat, INT32_MAX, difficulty, 1, 0.3), atCap) << stat;
    }
  }
  EXPECT_EQ(EnemyAttack::getAttackStat(INT32_MAX, 5, 2), EnemyAttack::getAttackStat(cap, 5, 2));
  // The values are whole numbers, which add without rounding, so a plain product can stand for the
  // repeated sum here.
  EXPECT_EQ(EnemyAttack::getAttackStat(cap, 5, 2), 5 + 2.0 * (cap - 1));
}

TEST(Formula, CostRespecCharacter) {
  // The rows fit 5 * level * (level - 5) with a floor of 100: level 10 gives 5 * 10 * 5 = 250,
  // while level 7 gives 70 and is raised to 100. The floor applies after the 32-bit wrap, so the
  // negative price at level 65536 also becomes 100.
  const std::pair<int32_t, int32_t> cases[] = {
      {1, 100},     {5, 100},   {7, 100},  {8, 120}, {9, 180},           {10, 250},
      {20, 1500},   {30, 3750}, {-1, 100}, {0, 100}, {30000, 204282704},  // 4499250000 wraps around
                                                                          // 2^32
      {65536, 100},  // wraps to a negative price
  };
  for (const auto& [level, cost] : cases)
    EXPECT_EQ(Formula::costRespecCharacter(level), cost) << level;
}

class XpCatchUpBoost : public ::testing::Test {
 protected:
  void SetUp() override {
    // OMNI is global; the old object is held here so that TearDown can put it back for the tests
    // that follow.
    old = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    setMult(1);
  }
  void TearDown() override { OmniData::OMNI = old; }
  // Builds the nested access and exp_mult maps that OptionsData reads and replaces the options
  // whole, so a test can call it again midway to change the multiplier.
  void setMult(double mult) {
    auto access = vellum::core::Dynamic::map();
    access->set("exp_mult", mult);
    auto tree = vellum::core::Dynamic::map();
    tree->set("access", vellum::core::Dynamic(access));
    OmniData::OMNI->options = make<OptionsData>(vellum::core::Dynamic(tree));
  }
  // Totals of 300 a level: levels 20 and 10 are the worked 3000 apart.
  Formula::TotalExp totals = Formula::TotalExp([](int32_t level) { return level * 300; });
  vellum::core::Ref<OmniData> old;
};

TEST_F(XpCatchUpBoost, WorkedNumbers) {
  const Formula::Member hero{20, true};
  const Formula::Member behind{10, false};
  const Formula::Member near{15, false};
  const Formula::Member reference{20, false};
  // Target 15, gap 5, experience gap 3000: 3000 * 5/15 = 1000.
  EXPECT_EQ(Formula::xpCatchUpBoost(behind, reference, 100, totals), 1000);
  // The boost is a lower limit and not an addition: the worked 1000 replaces an offer of 100, but
  // an offer of 1200 is larger and stays.
  EXPECT_EQ(Formula::xpCatchUpBoost(behind, reference, 1200, totals), 1200);
  EXPECT_EQ(Formula::xpCatchUpBoost(near, reference, 100, totals), 100) << "no gap";
  EXPECT_EQ(Formula::xpCatchUpBoost(hero, reference, 100, totals), 100);
  EXPECT_EQ(Formula::xpCatchUpBoost(behind, std::nullopt, 100, totals), 100);
  EXPECT_EQ(Formula::xpCatchUpBoost(std::nullopt, reference, 100, totals), 100);
  // Below level 20 the target is three quarters of the level: 8 - 2 = 6, gap 4.
  EXPECT_EQ(
      Formula::xpCatchUpBoost(Formula::Member{2, false}, Formula::Member{8, false}, 1, totals),
      int32_t(1800 * (4.0 / 6.0)));
  // The multiplier scales the boost: 1000 * 0.5 = 500, still above the offered 100.
  setMult(0.5);
  EXPECT_EQ(Formula::xpCatchUpBoost(behind, reference, 100, totals), 500);
  // A reference at level 0 puts the target at 0, which would be the divisor of the gap, so the
  // offered 7 comes back unchanged.
  EXPECT_EQ(
      Formula::xpCatchUpBoost(Formula::Member{-3, false}, Formula::Member{0, false}, 7, totals), 7)
      << "no target to catch up with";
}

}  // namespace
}  // namespace com::corvanta::vexil
