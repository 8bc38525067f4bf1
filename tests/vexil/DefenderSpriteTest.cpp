/*
 * Builds defenders from the sample berserker data and checks the state that set-up, boosting,
 * placement, summoning, death and recycling leave behind. Set-up keeps an unboosted copy of the
 * stats in baseStats, and set_boost() derives cStats and the zone's radius from it. The health bar
 * and the boost badge are laid out together above the defender's square, so a change to one moves
 * the other. Cases that need a hero on the field or a running summon first go through
 * placeDefender(), and those that depend on art sizes run in both styles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DefenderFixture.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/math/KtVector.h"
#include "vexil/creatures/DefenderSprite_AttackHelperVars.h"
#include "vexil/creatures/Zone.h"
#include "vexil/party/BoostStatCostMap.h"
#include "vexil/spells/CreatureStats.h"

namespace com::corvanta::vexil::test {
namespace {

using enums::DefenderSignal;
using vellum::core::make;

// The empty subclass gives these tests a suite name of their own and adds nothing to the fixture.
class DefenderSpriteTest : public DefenderFixture {};

TEST_F(DefenderSpriteTest, SetsUpFromTheSampleFilesWithItsBoostTable) {
  ox->set_level(4);
  auto p = params(ox);
  auto d = defender(p);
  EXPECT_EQ(d->battleObjectType, "defender");
  EXPECT_EQ(d->character, ox);
  ASSERT_TRUE(d->charClass);
  EXPECT_EQ(d->charClass->id, "berserker");
  EXPECT_EQ(d->level, 4);
  EXPECT_FALSE(d->isMainMcguffin || d->recalled || d->hasTakenAction || d->dying);
  EXPECT_EQ(d->range_shape, "circle");
  EXPECT_FALSE(d->dual_range);
  ASSERT_TRUE(d->curr_targets);
  EXPECT_TRUE(d->curr_targets->empty());
  // A single reach needs one target list only, so the melee list stays null; it exists just for a
  // dual range.
  EXPECT_FALSE(d->curr_melee_targets);
  EXPECT_EQ(d->targetString, "_right") << "the entity file faces right by default";
  ASSERT_TRUE(d->targetVector);
  EXPECT_EQ(d->targetVector->x, 0);
  EXPECT_TRUE(d->atk);
  EXPECT_EQ(d->boost, 1);
  EXPECT_TRUE(d->target_boss);
  // The table of defender.xml: five levels with berserker.tsv's prices and factors.
  ASSERT_EQ(d->boostStats.size(), 5u);
  // The table counts from 0 and boost levels from 1: entry 2 holds the range factor 1.1 that boost
  // 3 applies in the boost test below.
  EXPECT_EQ(d->boostStats[1]->cost, 20);
  EXPECT_EQ(d->boostStats[3]->cost, 50);
  EXPECT_EQ(d->boostStats[2]->stats->at("range"), 1.1);
  ASSERT_TRUE(d->baseStats);
  // They must be two objects, or a boost would overwrite the values the next boost starts from.
  EXPECT_NE(d->baseStats, d->cStats);
  EXPECT_EQ(d->zone->radius, d->cStats->range);
  EXPECT_EQ(d->zone->min_radius, 0);
}

TEST_F(DefenderSpriteTest, OnlyADoubleCircleGivesTwoReaches) {
  for (const char* shape : {"double_circle", "circle", "", "square"}) {
    SCOPED_TRACE(shape);
    // A class made by hand replaces the sample one, so the shape is all that differs between the
    // rounds.
    auto c = make<CharacterClass>("berserker", "berserker", nullptr, nullptr, 40.0, 3.0, 1.0,
                                  std::string(shape));
    auto d = defender(params(ox, {}, c));
    const bool dual = std::string(shape) == "double_circle";
    EXPECT_EQ(d->dual_range, dual);
    EXPECT_EQ(static_cast<bool>(d->curr_melee_targets), dual);
    EXPECT_EQ(d->zone->min_radius, 1.0) << "the class's minimum range";
  }
}

TEST_F(DefenderSpriteTest, BoostsMultiplyTheUnboostedStatsAndNeverCompound) {
  ox->set_level(10);
  auto d = defender(ox);
  const double attack = d->baseStats->attack, speed = d->baseStats->attack_speed,
               range = d->baseStats->range;
  // With an attack of 0 every product below would be 0 as well, and the comparison would prove
  // nothing.
  ASSERT_GT(attack, 0);
  struct Step {
    int32_t boost, kept;
    // These are factors on the unboosted values, not the values themselves.
    double attack, speed, range;
  };
  // Up, down, past the cap and back: each level from the unboosted block.
  for (const Step& s : {Step{3, 3, 1.5, 1.2, 1.1}, Step{2, 2, 1.25, 1.1, 1}, Step{3, 3, 1.5, 1.2, 1.1},
                        Step{9, 5, 2, 1.4, 1.2}, Step{1, 1, 1, 1, 1}}) {
    SCOPED_TRACE(s.boost);
    // Going from 3 to 2 gives 1.25 times the base attack, not 1.5 × 1.25 = 1.875. A request for 9
    // is held at the cap of 5 and takes that level's factors.
    EXPECT_EQ(d->set_boost(s.boost), s.kept);
    EXPECT_DOUBLE_EQ(d->cStats->attack, attack * s.attack);
    EXPECT_DOUBLE_EQ(d->cStats->attack_speed, speed * s.speed);
    EXPECT_DOUBLE_EQ(d->zone->radius, range * s.range);
    // The cooling speed follows the boosted attack speed, so a boost also shortens the wait
    // between attacks.
    EXPECT_DOUBLE_EQ(d->mult_cool_speed, d->cStats->attack_speed);
    EXPECT_EQ(d->baseStats->attack, attack) << "the unboosted copy stays";
  }
}

TEST_F(DefenderSpriteTest, AttacksTakeTheirLearnedLevelAndUnlockByBoostLevelAndSkill) {
  ox->set_level(3);
  // The learned levels are found by boost: 0 and 1 read the first entry, 2; boost 2 reads the
  // second, 3; boost 3 is past the end and gives 0.
  ox->skillLevels = learned({2, 3});
  struct Case {
    int32_t minBoost;
    double minLevel;
    int32_t level;   // after set-up
    bool available;  // at boost 1
  };
  // -1 keeps the level it was copied with; 0 and 1 take the first learned level; past the list
  // gives 0, never available; a later boost or a higher hero level locks it.
  const int32_t copied = attack("x", -1)->copy()->get_skill_level();
  const Case cases[] = {{-1, 0, copied, copied > 0},  {0, 0, 2, true},  {1, 0, 2, true},
                        {2, 0, 3, false},  {3, 0, 0, false}, {1, 4, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.minBoost << " " << c.minLevel);
    auto a = attack("cleave", c.minBoost, c.minLevel);
    auto d = defender(ox, {a});
    auto mine = d->list_attacks->at(0);
    EXPECT_NE(mine, a) << "the defender's own copy";
    // The link back to the owner is weak, so an attack does not keep its defender alive.
    EXPECT_EQ(mine->ptr_owner.lock(), d);
    EXPECT_EQ(mine->get_skill_level(), c.level);
    EXPECT_EQ(mine->available, c.available);
    if (mine->available) {
      EXPECT_EQ(mine->coolCount, mine->coolDown);
    }
    if (c.minBoost != -1 && c.level > 0) {
      EXPECT_EQ(mine->splash_radius, d->cStats->range) << "an owner's range is the splash radius";
    }
    // The highest boost lifts the boost lock only. The attack that asks for hero level 4 stays
    // locked for this level 3 hero, and so does the one with level 0.
    d->set_boost(5);
    EXPECT_EQ(mine->available, c.level > 0 && c.minLevel <= 3);
  }
}

TEST_F(DefenderSpriteTest, AHubWithoutABoostCapLeavesTheStatsAsTheyAreAndMakesNoBadge) {
  // Neither cap allows a second level, so there is nothing a badge could show; a cap of 1 still
  // gives a table with one entry.
  for (int32_t cap : {0, 1}) {
    SCOPED_TRACE(cap);
    hub->boostCap = cap;
    auto d = defender(ox);
    EXPECT_FALSE(d->boostDoodad);
    EXPECT_EQ(d->boostStats.size(), static_cast<size_t>(cap));
    EXPECT_EQ(d->cStats->attack, d->baseStats->attack);
    EXPECT_EQ(d->hp_black->get_width(), model->getSquareWidth()) << "the bar spans the square";
  }
}

TEST_F(DefenderSpriteTest, TheBarIsAsWideAsTheBadgeAndSitsAboveTheSquareInBothArtStyles) {
  for (bool styleHD : {false, true}) {
    SCOPED_TRACE(styleHD ? "hd" : "orig");
    // The style is switched before the defender is made and is not switched back, so "orig" has to
    // come first.
    if (styleHD) hd();
    auto d = defender(ox);
    // The badge strip of four levels is 24 x 8 a frame at a 32-pixel square in both styles.
    ASSERT_TRUE(d->boostDoodad);
    EXPECT_EQ(d->boostDoodad->get_width(), 24);
    EXPECT_EQ(d->boostDoodad->get_height(), 8);
    EXPECT_FALSE(d->boostDoodad->visible) << "level 1 shows no badge";
    // The bar is centred with a border of one pixel: the frame is 24 by 6 and the inside 22 by 4.
    // The inner offset of 5 is (32 - 24) / 2 + 1.
    EXPECT_EQ(d->hp_black->get_width(), 24);
    EXPECT_EQ(d->hp_black->get_height(), 6) << "a fifth of the square";
    EXPECT_EQ(d->hp_sprite->get_width(), 22);
    EXPECT_EQ(d->hp_sprite_bkg->get_height(), 4);
    EXPECT_EQ(d->hpOffsetX, 5);
    EXPECT_EQ(d->hpOffsetY, -20);
    model->placeDefender(nullptr, d, 3, 4, false);
    // Column 3 starts at 3 × 32 = 96, and row 4 puts the defender at 4 × 32 - 1 = 127. The frame
    // lies one pixel up and left of the inner bar.
    EXPECT_EQ(d->hp_sprite->x, 96 + 5);
    EXPECT_EQ(d->hp_sprite->y, 127 - 20);
    EXPECT_EQ(d->hp_black->x, 100);
    EXPECT_EQ(d->hp_black->y, 106);
    EXPECT_EQ(d->hp_sprite_bkg->x, 101);
    EXPECT_EQ(d->boostDoodad->x, 100) << "centred over the square";
    EXPECT_EQ(d->boostDoodad->y, 107) << "in the bar's place while unwounded";
    d->set_boost(2);
    EXPECT_TRUE(d->boostDoodad->visible);
    // The strip has no frame for level 1, so the frame is the boost less 2: level 2 shows frame 0
    // and level 5 frame 3.
    EXPECT_EQ(d->boostDoodad->animation->frameIndex, 0);
    d->setHP(d->health - 1);
    EXPECT_EQ(d->boostDoodad->y, 107 - 8 + 1) << "on top of a wounded bar";
    d->set_boost(5);
    EXPECT_EQ(d->boostDoodad->animation->frameIndex, 3);
    // On the top row the bar is held at the visible top and the badge above it at 0.
    d->set_y(-1);
    // The bar would be at -1 - 20 = -21 and is held at 0 instead. The badge then takes 0, and its
    // 8 pixels less one of overlap push the bar down to 7.
    d->updateHPBar();
    EXPECT_EQ(d->boostDoodad->y, 0);
    EXPECT_EQ(d->hp_sprite->y, 7);
    EXPECT_EQ(d->hp_black->y, -1) << "the frame was placed at the held bar before the push";
  }
}

TEST_F(DefenderSpriteTest, DyingSignalsStartTwiceAndAKillEndsOnceSendingTheHeroOff) {
  auto d = defender(ox);
  model->placeDefender(nullptr, d, 3, 4, true);
  ASSERT_TRUE(ox->get_onField());
  d->setHP(0);
  EXPECT_TRUE(d->dying);
  EXPECT_EQ(signals, (std::vector<DefenderSignal>{DefenderSignal::START_KILL,
                                                  DefenderSignal::START_KILL}));
  d->startDeath();
  EXPECT_EQ(signals.size(), 3u) << "a second start signals after the inherited one only";
  signals.clear();
  // Keeps a reference of its own, so the shadow can still be examined after kill().
  auto shadow = d->shadow;
  ASSERT_TRUE(shadow);
  d->kill();
  EXPECT_EQ(signals, std::vector<DefenderSignal>{DefenderSignal::END_KILL});
  EXPECT_FALSE(ox->get_onField());
  // The record and the class are let go, so code that still holds a killed defender must expect
  // null here.
  EXPECT_FALSE(d->character);
  EXPECT_FALSE(d->charClass);
  EXPECT_FALSE(d->alive);
  EXPECT_FALSE(shadow->alive);
}

TEST_F(DefenderSpriteTest, ARecycledDefenderKeepsItsBadgeAndTakesTheNewRecord) {
  auto d = defender(ox);
  auto badge = d->boostDoodad;
  // Raised before the kill, so the boost of 1 after recycling shows a real reset.
  d->set_boost(4);
  d->kill();
  auto other = make<Character>("berserker", "ox2", "Hale", 0.0, 7);
  d->recycle(params(other));
  EXPECT_TRUE(d->recycled);
  EXPECT_EQ(d->boostDoodad, badge);
  EXPECT_EQ(d->character, other);
  EXPECT_EQ(d->level, 7);
  EXPECT_EQ(d->boost, 1);
  EXPECT_EQ(d->cStats->attack, d->baseStats->attack);
  EXPECT_FALSE(d->boostDoodad->visible);
}

TEST_F(DefenderSpriteTest, TheShadowTakesTheEffectScaleOnlyInHighDefinition) {
  for (bool styleHD : {false, true}) {
    SCOPED_TRACE(styleHD ? "hd" : "orig");
    if (styleHD) hd();
    auto d = defender(ox);
    ASSERT_TRUE(d->shadow);
    // 32 x 12 at 32/32, or 256 x 96 at 32/128 and half again: both 32 pixels wide.
    EXPECT_EQ(d->shadow->get_width(), 32);
    EXPECT_EQ(d->shadow->alpha, 0.5);
  }
}

TEST_F(DefenderSpriteTest, SummoningPlaysTheFacingsSummonAndItsEndClearsSpawning) {
  auto d = defender(ox);
  model->placeDefender(nullptr, d, 3, 4, true);
  EXPECT_TRUE(d->spawning);
  EXPECT_EQ(d->animation->get_name(), "summon_right");
  // At most 120 steps, or two seconds, so a summon that does not end fails the test instead of
  // hanging it.
  for (int i = 0; i < 120 && d->spawning; ++i) d->update(1 / 60.0);
  EXPECT_FALSE(d->spawning);
  EXPECT_EQ(d->animation->get_name(), "idle_right");
  // Art without a summoning leaves nothing to end it: the defender stands at once.
  auto bare = make<DefenderSprite>();
  bare->startSummon();
  EXPECT_FALSE(bare->spawning);
}

}  // namespace
}  // namespace com::corvanta::vexil::test
