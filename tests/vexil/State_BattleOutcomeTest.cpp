// What a battle tells at its end matches the fight: the grade against the damage the protected
// hero took, the hero panel's health bar against the model's health, and a keeper who starts
// the weir unhurt while its bosses stand on the stones.
#include <gtest/gtest.h>

#include <string>

#include "vexil/BattleScreenFixture.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/hud/UI_BattleMcguffinMenu.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Ref;

class State_BattleOutcomeTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    // The sample party's Brannoc is not summoned here; the keeper is the map's own level 1.
    keeper->set_level(1);
  }
  // Steps until the keeper has taken her last blow; false when she never does.
  bool playUntilTheKeeperFalls(const Ref<State_Battle>& b, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
      step();
      const auto& hero = b->_model->get__mcguffin();
      if (hero && hero->health <= 0) return true;
    }
    return false;
  }
};

// Nobody defends the ford: the rats walk to the keeper, strike her and she falls. The grade
// says she was hurt, and the bar shows the health she ended with, the last blow included.
TEST_F(State_BattleOutcomeTest, ASeededLostBattleEndsWithTheBarAtTheKeepersHealthAndNoPerfect) {
  auto b = openBattle();
  b->changeTimeMult(16);
  ASSERT_TRUE(playUntilTheKeeperFalls(b, 2000));
  step(2);
  EXPECT_FALSE(b->battleWon);
  EXPECT_FALSE(b->battlePerfect);
  EXPECT_FALSE(b->_model->isPerfect);
  const auto& hero = b->_model->get__mcguffin();
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->health, 0);
  ASSERT_TRUE(b->_mcguffinMenu && b->_mcguffinMenu->healthBar);
  EXPECT_EQ(b->_mcguffinMenu->healthBar->amount, hero->health) << "the bar took the last blow";
}

// A blow anywhere, not only a rat's strike at the end of its walk, ends a perfect battle; a
// battle won untouched stays perfect.
TEST_F(State_BattleOutcomeTest, AWonBattleIsPerfectOnlyWhenTheKeeperTookNoBlow) {
  for (const bool hurt : {true, false}) {
    SCOPED_TRACE(hurt ? "hurt by a blow" : "untouched");
    auto b = openBattle();
    const auto hero = b->_model->get__mcguffin();
    ASSERT_TRUE(hero);
    if (hurt) hero->takeDamage(5, nullptr, true, false, true, true, -1, true, true, false, nullptr);
    EXPECT_EQ(b->_mcguffinMenu->healthBar->amount, hero->health);
    b->_model->gameVictory();
    EXPECT_TRUE(b->battleWon);
    EXPECT_EQ(b->battlePerfect, !hurt);
    EXPECT_EQ(b->_model->isPerfect, !hurt);
  }
}

// The weir's bosses wait on its track until their walk starts there with the first wave: they
// hold their squares instead of striking the keeper from across the field at once (her health
// and the perfect run were gone in the first frame, and the bosses counted as killed).
TEST_F(State_BattleOutcomeTest, TheWeirsKeeperStartsWholeWhileItsBossesStandOnTheStones) {
  for (const char* difficulty : {"casual", "easy", "medium", "hard"}) {
    SCOPED_TRACE(difficulty);
    auto b = openBattle("thorn_weir", difficulty);
    step(30);
    const auto& hero = b->_model->get__mcguffin();
    ASSERT_TRUE(hero);
    EXPECT_FALSE(hero->wounded);
    EXPECT_EQ(b->_mcguffinMenu->healthBar->amount, hero->health);
    EXPECT_TRUE(b->_model->isPerfect);
    EXPECT_EQ(b->_model->kills, 0);
    // No wave has come yet: the two standing are the bosses, on their own squares.
    int32_t standing = 0;
    for (const auto& e : *b->_model->_enemies->members)
      if (e && e->alive && !e->dying) {
        ++standing;
        EXPECT_TRUE((e->squareX == 11 && e->squareY == 4) || (e->squareX == 3 && e->squareY == 6))
            << e->squareX << "," << e->squareY;
      }
    EXPECT_EQ(standing, 2);
    // Brannoc holds the weir at the map's level, and on casual (no level given) at his own:
    // the sample party's level-0 Brannoc is lifted to 1, never summoned with no health.
    Ref<DefenderSprite> brannoc;
    for (const auto& d : *b->_model->_defenders->members)
      if (d && d->character == ox) brannoc = d;
    ASSERT_TRUE(brannoc);
    EXPECT_GT(brannoc->health, 0);
    EXPECT_GE(ox->get_level(), 1);
    // A boss's walk waits for the walk map its waves make: no fault to report.
    for (const auto& line : traces) EXPECT_EQ(line.find("No walk map"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
