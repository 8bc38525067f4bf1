/*
 * Checks what a change of boost sets off in a defender: the clamped level, the achievement report,
 * the badge, the splash radius, a healer's friends and the technique bars. The fixture swaps the
 * hub's achievement checker for a recording one, so reports can be read back. Bars and labels are
 * read from the recording battle, whose lists grow with each call, so the tests clear them or
 * count on from the last size.
 */
#include <gtest/gtest.h>

#include "DefenderAttackFixture.h"
#include "vexil/progress/AchievementChecker.h"

namespace com::corvanta::vexil::test {
namespace {

// Records every achievement reported to it.
class RecordingChecker : public AchievementChecker {
 public:
  std::vector<std::string> unlocked;
  void unlockAchievement(const std::string& name) override { unlocked.push_back(name); }
};

// The swap needs the hub, so it comes after the base SetUp and is undone before the base TearDown.
class DefenderBoostTest : public DefenderAttackFixture {
 protected:
  void SetUp() override {
    DefenderAttackFixture::SetUp();
    ASSERT_TRUE(AchievementChecker::hasDefinitions());
    savedChecker = hub->achievementChecker;
    checker = make<RecordingChecker>();
    hub->achievementChecker = checker;
  }
  void TearDown() override {
    hub->achievementChecker = savedChecker;
    DefenderAttackFixture::TearDown();
  }
  Ref<AchievementChecker> savedChecker;
  Ref<RecordingChecker> checker;
};

TEST_F(DefenderBoostTest, BoostLevelsStayBetweenOneAndTheCapAndAreReportedAsAsked) {
  ASSERT_EQ(hub->boostCap, 5);
  auto d = placed({});
  ASSERT_TRUE(d->boostDoodad);
  struct Case {
    int32_t value, kept;
    int32_t frame;  // -1: badge hidden
  };
  // The level is clamped to 1 to 5, but the report carries the number asked for: 9 keeps 5 and
  // reports BOOST_TECH_9. The badge frame is the kept level minus 2, so 2 shows frame 0, 5 shows
  // frame 3, and 1 hides the badge.
  for (const Case& c : {Case{2, 2, 0}, Case{5, 5, 3}, Case{9, 5, 3}, Case{1, 1, -1},
                        Case{0, 1, -1}, Case{-3, 1, -1}}) {
    SCOPED_TRACE(c.value);
    checker->unlocked.clear();
    EXPECT_EQ(d->set_boost(c.value), c.kept);
    EXPECT_EQ(d->boost, c.kept);
    EXPECT_EQ(checker->unlocked, (std::vector<std::string>{"BOOST_TECH_" + std::to_string(c.value)}));
    EXPECT_EQ(d->boostDoodad->visible, c.frame >= 0);
    if (c.frame >= 0) { EXPECT_EQ(d->boostDoodad->animation->frameIndex, c.frame); }
  }
}

TEST_F(DefenderBoostTest, SplashAttacksWithoutARadiusOfTheirOwnTakeTheReach) {
  // row holds the attack's stats for its level; keeps tells whether its radius counts as its own.
  // Zero does, while a negative number or unreadable text counts as missing.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> row;
    bool dual, keeps;
  };
  const Case cases[] = {
      {"missing", {}, false, false},
      {"empty", {{"radius", ""}}, false, false},
      {"not a number", {{"radius", "wide"}}, false, false},
      {"negative", {{"radius", "-1"}}, false, false},
      {"zero", {{"radius", "0"}}, false, true},
      {"dual, missing", {}, true, false},
  };
  int32_t x = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = placed({attackOf("burst", "splash", "attack")}, x, 5, c.dual ? dualClass() : nullptr);
    x += 3;
    auto a = own(d);
    // Replaced after placing, so the radius is judged anew when set_boost runs.
    a->skill_ptr->levelStats = grid({c.row});
    a->splashDamageAttack = make<CreatureAttack>();
    a->splash_radius = 7;
    d->set_boost(2);
    // With two reaches the smaller one is taken.
    const double reach = c.dual ? d->zone->min_radius : d->zone->radius;
    // The marker 7 must differ from the reach, or keeping and replacing would look alike.
    ASSERT_NE(reach, 7);
    EXPECT_EQ(a->splash_radius, c.keeps ? 7 : reach);
    if (!c.keeps) { EXPECT_EQ(a->splashDamageAttack->splash_radius, reach); }
  }
}

TEST_F(DefenderBoostTest, BoostingAHealerRebuildsItsFriends) {
  auto d = placed({}, 6, 5);
  d->charClass->isHealer = true;
  auto other = placed({}, 7, 5, nullptr, bow1);
  // With the list gone, whatever is there afterwards must have been built by set_boost.
  d->list_friends = nullptr;
  d->set_boost(2);
  ASSERT_TRUE(d->list_friends);
  EXPECT_NE(std::find(d->list_friends->begin(), d->list_friends->end(), other),
            d->list_friends->end());
}

TEST_F(DefenderBoostTest, TechBarsShowProgressSignedBySwitchAndLabelsByName) {
  std::vector<Ref<CreatureAttack>> attacks;
  for (int32_t n = 1; n <= 5; ++n)
    attacks.push_back(attackOf(n == 2 ? "fire ball" : "t" + std::to_string(n), "melee", "attack", 1, n));
  auto d = placed(attacks);
  d->set_boost(3);
  // Finds the attack by its boost level, so the test does not depend on the order of the list.
  // Gives null if there is none.
  auto byBoost = [&](int32_t n) {
    for (const auto& a : *d->list_attacks)
      if (a->min_boost == n) return a;
    return Ref<CreatureAttack>();
  };
  for (int32_t n = 1; n <= 5; ++n) {
    byBoost(n)->ready = n == 1;
    byBoost(n)->coolDown = 8;
    byBoost(n)->coolCount = 2;
  }
  byBoost(3)->man_disabled = true;
  byBoost(5)->man_disabled = true;
  byBoost(5)->coolCount = 0;
  rec->bars.clear();
  d->doRefreshTechBars();
  ASSERT_EQ(rec->bars.size(), 1u);
  // Entry n - 1 belongs to level n. Level 1 is ready and shows 1; level 2 shows 2 / 8 = 0.25;
  // level 3 is switched off, hence -0.25. Level 4 lies above boost 3 and shows 0 despite its
  // count. Level 5 is switched off at no progress, and -0.001 carries the sign that 0 cannot.
  EXPECT_EQ(rec->bars[0].values, (std::vector<double>{1, 0.25, -0.25, 0, -0.001}));
  EXPECT_EQ(rec->bars[0].index, 3);
  EXPECT_FALSE(rec->bars[0].force);

  byBoost(2)->_skill_level = 3;
  byBoost(4)->_skill_level = 0;
  d->forceRefreshTechBars();
  EXPECT_TRUE(rec->bars.back().force);
  ASSERT_EQ(rec->labels.size(), 1u);
  // The number in brackets is the skill level. A technique at skill level 0 gets an empty label
  // but keeps its place.
  EXPECT_EQ(rec->labels[0], (std::vector<std::string>{"T1 (1)", "Fire Ball (3)", "T3 (1)", "", "T5 (1)"}));

  // A switch flips the technique of that level, refreshes at once and drops it as choice.
  d->curr_attack = byBoost(2);
  rec->bars.clear();
  d->toggleTechBar(2);
  EXPECT_TRUE(byBoost(2)->man_disabled);
  EXPECT_FALSE(d->curr_attack);
  ASSERT_EQ(rec->bars.size(), 1u);
  EXPECT_TRUE(rec->bars[0].force);
  // Level 2 again stands at 2 / 8, now negative because it is switched off.
  EXPECT_EQ(rec->bars[0].values[1], -0.25);
  d->toggleTechBar(2);
  EXPECT_FALSE(byBoost(2)->man_disabled);
  d->toggleTechBar(9);
  EXPECT_EQ(rec->bars.size(), 2u) << "no technique at that level, nothing sent";
  // The selected defender's bars follow every step.
  d->isSelected = true;
  d->updateAttacks(0.1);
  EXPECT_EQ(rec->bars.size(), 3u);
}

TEST_F(DefenderBoostTest, TheBadgeSitsOnTheBarOrInItsPlaceAndPushesItBelowTheTopEdge) {
  auto top = placed({}, 6, 0);
  auto low = placed({}, 9, 6);
  ASSERT_TRUE(top->boostDoodad && top->hp_sprite);
  const double h = top->boostDoodad->get_height();
  const double square = model->getSquareWidth();
  for (const auto& d : {top, low}) {
    // Half health and the wounded flag bring up the health bar, from which the badge takes its
    // height.
    d->health = d->get_maxHealth() / 2;
    d->wounded = true;
    d->set_boost(2);
    EXPECT_DOUBLE_EQ(d->boostDoodad->x, d->x + (square - d->boostDoodad->get_width()) * 0.5);
  }
  EXPECT_EQ(top->boostDoodad->y, 0);
  // With a badge 10 pixels high the bar starts at 9, so the two overlap by one pixel, as they do
  // away from the edge.
  EXPECT_EQ(top->hp_sprite->y, h - 1) << "the bar pushed just below the badge";
  EXPECT_EQ(low->boostDoodad->y, low->hp_sprite->y - h + 1) << "on the bar, one pixel over it";
  low->wounded = false;
  low->updateBoostDoodad();
  EXPECT_EQ(low->boostDoodad->y, low->hp_sprite->y) << "in the bar's place";
}

}  // namespace
}  // namespace com::corvanta::vexil::test
