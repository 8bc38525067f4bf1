// The per-level tables, levels and flavour merging of an attack.
#include <gtest/gtest.h>

#include "StatGridTestUtil.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/party/Skill.h"
#include "vexil/spells/CreatureStats.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

std::shared_ptr<std::vector<ArrayStringPair>> grid(const testing::StatRows& rows) {
  return testing::statGrid(rows);
}

// The rows are uneven on purpose: "2x" must still read as 2, the third row has no cooldown, and
// "other" is a name the attack does not use.
Ref<CreatureAttack> threeRows() {
  auto a = make<CreatureAttack>("slash");
  a->makeStatGrid(grid({{{"attack_mult", "1"}, {"cooldown", "2"}, {"num_attacks", "1"}},
                        {{"attack_mult", "1.5"}, {"cooldown", "1.5"}, {"num_attacks", "2x"}},
                        {{"attack_mult", "2"}, {"num_attacks", "3"}, {"other", "9"}}}));
  return a;
}

TEST(CreatureAttackLevelsTest, SetLevelAppliesARowOfTheTables) {
  struct Case {
    int32_t level;
    double mult, cool;
    int32_t num, applied;
  };
  // Level n takes row n, counted from 1. Below 1 no row applies: the multiplier and count are 0,
  // the cooldown is 1000, and the level is kept as given, even -2. Level 5 is brought down to the
  // last row, 3, whose missing cooldown gives 0.
  for (const Case& c : {Case{0, 0, 1000, 0, 0}, Case{-2, 0, 1000, 0, -2}, Case{1, 1, 2, 1, 1},
                        Case{2, 1.5, 1.5, 2, 2}, Case{3, 2, 0, 3, 3}, Case{5, 2, 0, 3, 3}}) {
    auto a = threeRows();
    a->setLevel(c.level);
    EXPECT_EQ(a->attack_mult, c.mult) << c.level;
    EXPECT_EQ(a->coolDown, c.cool) << c.level;
    EXPECT_EQ(a->num_attacks, c.num) << c.level;
    EXPECT_EQ(a->get_skill_level(), c.applied) << c.level;
  }
  auto empty = make<CreatureAttack>("none");
  // With no rows the highest level is 0, so asking for level 1 ends in the same state as level 0.
  empty->makeStatGrid(grid({}));
  empty->setLevel(1);
  EXPECT_EQ(empty->coolDown, 1000);
  EXPECT_EQ(empty->get_skill_level(), 0);
}

TEST(CreatureAttackLevelsTest, LevelStatsOfTheSkillUpdateFlavoursAndRadii) {
  auto skill = make<Skill>();
  skill->defaultFlavors = std::make_shared<Skill::Flavors>();
  // The skill's own rows are read by the same level as the attack's: "fire_amount" and "fire_time"
  // replace the values of the flavour named "fire", here 1 and 2.
  skill->levelStats = grid(
      {{{"fire_amount", "4"}, {"fire_time", "0"}, {"splash_mult", "0.5"}}, {{"fire_amount", "x"}}});
  auto a = make<CreatureAttack>("burn");
  a->setSkill(skill);
  a->addFlavor(make<CreatureAttackFlavor>("fire", 1.0, 2.0, 0.5));
  a->makeStatGrid(grid({{{"attack_mult", "1"}, {"radius", "1.5"}}, {{"attack_mult", "1"}}}));
  a->setLevel(1);
  EXPECT_EQ((*a->list_flavors)[0]->amount, 4);
  EXPECT_EQ((*a->list_flavors)[0]->time, 2);  // 0 leaves the value
  EXPECT_EQ(a->splash_radius, 1.5);
  EXPECT_EQ(a->splash_mult, 0.5);
  a->setLevel(2);  // no number, and past the radii: nothing changes
  EXPECT_EQ((*a->list_flavors)[0]->amount, 4);
  EXPECT_EQ(a->splash_radius, 1.5);
}

TEST(CreatureAttackLevelsTest, AddFlavorKeepsTheStrongestOfEachName) {
  auto a = make<CreatureAttack>("x");
  auto fire = make<CreatureAttackFlavor>("fire", 2.0);
  a->addFlavor(fire);
  a->addFlavor(make<CreatureAttackFlavor>("ice", 1.0));
  ASSERT_EQ(a->list_flavors->size(), 2u);
  EXPECT_NE((*a->list_flavors)[0], fire);  // a copy goes in
  // An equal amount is not stronger, so nothing is added. The 3.0 below is: the old fire is taken
  // out and the new one goes to the end, which leaves ice first.
  a->addFlavor(make<CreatureAttackFlavor>("fire", 2.0));
  EXPECT_EQ(a->list_flavors->size(), 2u);
  a->addFlavor(make<CreatureAttackFlavor>("fire", 3.0));
  ASSERT_EQ(a->list_flavors->size(), 2u);
  EXPECT_EQ((*a->list_flavors)[0]->flavor, "ice");
  EXPECT_EQ((*a->list_flavors)[1]->amount, 3);
  // This flavour also makes the attack pierce, with its amount cut to a whole number of targets:
  // 2.7 gives 2.
  a->addFlavor(make<CreatureAttackFlavor>("strike_through", 2.7));
  EXPECT_TRUE(a->is_pierce);
  EXPECT_EQ(a->pierce_targets, 2);
  a->addFlavor(make<CreatureAttackFlavor>("strike_through", 5.0));
  EXPECT_EQ(a->pierce_targets, 2);
  EXPECT_EQ(a->list_flavors->size(), 3u);
}

TEST(CreatureAttackLevelsTest, CopyKeepsTheSkillAndRebuildsTheTables) {
  auto skill = make<Skill>();
  auto a = threeRows();
  a->setSkill(skill);
  a->is_counter = true;
  a->splashProjectile = true;
  // The level is set before copying to show that it is not carried over: the copy has row 1's
  // multiplier, 1, and not the 1.5 of level 2.
  a->setLevel(2);
  auto b = a->copy();
  EXPECT_EQ(b->skill_ptr, skill);
  EXPECT_TRUE(b->is_counter);
  EXPECT_TRUE(b->splashProjectile);
  EXPECT_EQ(b->list_attack_mult, a->list_attack_mult);
  EXPECT_EQ(b->_stat_grid, a->_stat_grid);
  EXPECT_EQ(b->attack_mult, 1);  // until its own level is set
  // Destroying the original empties its tables and drops its skill; the copy has tables of its own
  // and keeps all three entries.
  a->destroy();
  EXPECT_EQ(a->skill_ptr, nullptr);
  EXPECT_TRUE(a->list_attack_mult.empty());
  EXPECT_EQ(b->list_attack_mult.size(), 3u);
}

TEST(CreatureAttackLevelsTest, WithoutRadiiADefenderOwnersRangeIsTheSplashRadius) {
  auto skill = make<Skill>();
  skill->levelStats = grid({{{"splash_mult", "0.25"}}});
  auto defender = make<DefenderSprite>();
  defender->cStats = make<CreatureStats>();
  defender->cStats->range = 4;
  auto enemy = make<EnemySprite>();
  // The enemy has the very same stats, range 4 included, so only the kind of owner can explain the
  // different results.
  enemy->cStats = defender->cStats;
  struct Case {
    Ref<CreatureSprite> owner;
    double radius, mult;
  };
  // The skill's splash_mult is taken up only where there is a splash radius, so it stays 0 for the
  // enemy and for no owner. The defender's radius also reaches the attached splash attack.
  for (const Case& c : {Case{defender, 4, 0.25}, Case{enemy, 0, 0}, Case{nullptr, 0, 0}}) {
    SCOPED_TRACE(c.owner ? c.owner->battleObjectType : "no owner");
    auto a = make<CreatureAttack>("volley");
    a->setSkill(skill);
    a->makeStatGrid(grid({{{"attack_mult", "1"}}}));
    a->splashProjectile = true;
    a->splashDamageAttack = make<CreatureAttack>("volley", "splash");
    a->ptr_owner = c.owner;
    a->setLevel(1);
    EXPECT_EQ(a->splash_radius, c.radius);
    EXPECT_EQ(a->splashDamageAttack->splash_radius, c.radius);
    EXPECT_EQ(a->splash_mult, c.mult);
  }
  // A defender's attack needs its skill to set a level, even when it is not a splash projectile as
  // here.
  auto skillless = make<CreatureAttack>("volley");
  skillless->makeStatGrid(grid({{{"attack_mult", "1"}}}));
  skillless->ptr_owner = defender;
  EXPECT_THROW(skillless->setLevel(1), vellum::core::NullReferenceError);
}

TEST(CreatureAttackLevelsTest, AStatTheSkillLacksLeavesTheValueAsItWas) {
  auto skill = make<Skill>();
  // The second row lacks both stats, so level 2 has nothing to read for them. The skill's
  // "dmg_mult" ends up in the attack's alt_attack_mult.
  skill->levelStats = grid({{{"splash_mult", "0.5"}, {"dmg_mult", "2"}}, {{"other", "1"}}});
  auto a = make<CreatureAttack>("mend", "heal_attack_all");
  a->setSkill(skill);
  a->makeStatGrid(grid({{{"attack_mult", "1"}, {"radius", "1"}, {"cooldown", "3"}},
                        {{"attack_mult", "2"}, {"radius", "2"}, {"cooldown", "soon"}}}));
  EXPECT_EQ(a->list_cooldown, (std::vector<double>{3})) << "no number, no entry";
  a->setLevel(1);
  EXPECT_EQ(a->splash_mult, 0.5);
  EXPECT_EQ(a->alt_attack_mult, 2);
  // The attack's own tables do have a second row, so its radius and multiplier move to 2 while the
  // skill's two values stay.
  a->setLevel(2);
  EXPECT_EQ(a->splash_radius, 2);
  EXPECT_EQ(a->splash_mult, 0.5) << "\"null\" keeps the last level's";
  EXPECT_EQ(a->alt_attack_mult, 2);
  EXPECT_EQ(a->attack_mult, 2);
}

}  // namespace
}  // namespace com::corvanta::vexil
