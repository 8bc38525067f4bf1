#include <gtest/gtest.h>

#include <cmath>

#include "vellum/core/Object.h"
#include "vexil/CreatureStats.h"
#include "vexil/Formula.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

TEST(Formula, DamageVsDefense) {
  struct Case {
    double armor_abs, armor_mult, defense_abs, defense_mult, cap, damage, armorPierce, expected;
  };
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
  EXPECT_DOUBLE_EQ(Formula::damageVsDefense(*s, 100, std::nullopt, 20), 70);
  EXPECT_TRUE(std::isnan(Formula::damageVsDefense(*s, 0)));
}

TEST(Formula, StatEnemy) {
  EXPECT_DOUBLE_EQ(Formula::statEnemy("hp", 36, 10, 2, "hard"), 150);
  EXPECT_DOUBLE_EQ(Formula::statEnemy("hp", 36, 10, 2, std::nullopt), 150);
  EXPECT_DOUBLE_EQ(Formula::statEnemy("hp", 36, 10, 2, "casual"), 80);
  EXPECT_DOUBLE_EQ(Formula::statEnemy("attack", 36, 10, 2, "hard"), 80);
  EXPECT_DOUBLE_EQ(Formula::statEnemy("HP", 36, 10, 2, "casual"), 80) << "not hp: exact match";
  for (auto stat : {"hp", "attack"})
    EXPECT_DOUBLE_EQ(Formula::statEnemy(stat, 1, 10, 2, "easy"), 10);
  // "hp" runs its formula with a negative n below level 1; other stats keep the base.
  EXPECT_DOUBLE_EQ(Formula::statEnemy("hp", 0, 10, 35, "easy"), 10 + (-1.0 / 35 + 1) * -35);
  EXPECT_DOUBLE_EQ(Formula::statEnemy("range", -5, 3, 2, "easy"), 3);
  // One addition at a time, not base + n * increment.
  double v = 0;
  for (int i = 0; i < 9; ++i) v += 0.1;
  EXPECT_EQ(Formula::statEnemy("range", 10, 0, 0.1, "easy"), v);
}

}  // namespace
}  // namespace com::corvanta::vexil
