// The end of a battle on the sample map: the result record it hands to the main class, the
// second pass it unlocks, and quitting and restarting without a result.
#include <gtest/gtest.h>

#include "kite/KtGame.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIText.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Party.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/util/StructIntIntPair.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

// Each test ends, quits or restarts the battle opened here and then looks at the state it asked
// for. Most read the request straight from KtG::game->_requestedState without stepping; only the
// party screen test lets the frames run.
class State_BattleEndTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    hub->gameProgress_normal = make<GameProgress>();
    battle = openBattle();
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
    // battle that is not the current state.
    ASSERT_EQ(KtG::get_state(), battle);
  }
  // The record of the hub the battle's end asked for; none without one.
  Ref<RewardParameters> handedOver() {
    // The cast gives null for another kind of state as well as for none. The expectation below
    // does not stop the function, so the return has its own null check.
    auto next = cast<State_Transition>(KtG::game->_requestedState);
    EXPECT_NE(next, nullptr);
    // Clearing the request lets a later endBattle be judged by its own request alone, which the
    // loop over cases relies on.
    KtG::game->_requestedState = nullptr;
    return next ? next->_rewardData : nullptr;
  }
  Ref<test::CountingBattle> battle;
};

TEST_F(State_BattleEndTest, TheRecordCarriesTheOutcomeTheModelsTotalsAndTheProtectedHero) {
  battle->battleWon = true;
  battle->battlePerfect = false;
  battle->_xp = 10;
  // The experience in the record is a sum: the screen's 10 and the model's 5 make 15. The gold is
  // the model's 7.
  battle->_model->_xp = 5;
  battle->_model->_gold = 7;
  battle->endBattle();
  EXPECT_TRUE(battle->battleOver);
  auto r = handedOver();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->level, "harrow_ford");
  EXPECT_EQ(r->difficulty, "easy");
  EXPECT_TRUE(r->victory);
  EXPECT_FALSE(r->perfect);
  EXPECT_EQ(r->xp, 15);
  EXPECT_EQ(r->gold, 7);
  EXPECT_EQ(r->max_wave_witnessed, battle->get__wave_count());
  EXPECT_EQ(r->max_wave_defeated, 0);
  EXPECT_FALSE(r->bonus_battle);
  EXPECT_EQ(r->mcguffin, "mcguffin_keeper");
  EXPECT_EQ(r->statusStr, "pass");
  ASSERT_NE(r->statusArray, nullptr);
  ASSERT_GE(r->statusArray->size(), 1u);
  auto first = r->statusArray->at(0).asMap();
  EXPECT_EQ(first->get("id").as<std::string>(), "mcguffin-keeper");
  EXPECT_EQ(first->get("name").as<std::string>(), "Wren");
  EXPECT_EQ(first->get("status").as<int32_t>(), 1);
  EXPECT_FALSE(r->gameOver);
  EXPECT_FALSE(r->unlockedNewGamePlus) << "the weir, the map's other required battle, is unwon";
}

TEST_F(State_BattleEndTest, AWonBattleReachesThePartyScreenWithTheSitesReward) {
  battle->battleWon = true;
  battle->battlePerfect = false;
  battle->endBattle();
  Ref<State_Party> party;
  // The battle's end passes through other states first, so the loop steps until the party screen
  // is current. The bound of 300 turns a missing screen into a failure instead of an endless loop.
  for (int i = 0; i < 300 && !party; ++i) {
    step();
    party = cast<State_Party>(KtG::get_state());
  }
  ASSERT_NE(party, nullptr) << "the hub hands the record on to the party screen";
  auto text = [&](const char* id) {
    auto t = cast<kite::addons::ui::KtUIText>(party->_ui->getAsset(id));
    return t ? t->text : "<none>";
  };
  EXPECT_EQ(party->_ui->get_currMode(), "rewards");
  EXPECT_EQ(text("reward_exp_lines"), "From the battle\nPassed (Normal)\nPassed (Casual)");
  EXPECT_EQ(text("reward_exp_lines_value"), "0\n30\n15") << "easy's reward and its casual half";
  auto& progress = *hub->gameProgress_normal;
  // A win on easy also passes casual below it, while medium above it stays without an entry.
  for (const char* d : {"casual", "easy"}) {
    auto r = progress.getPearlProgress(0, d);
    ASSERT_NE(r, nullptr) << d;
    EXPECT_EQ(r->y, 1) << d << " passed";
  }
  EXPECT_EQ(progress.getPearlProgress(0, "medium"), nullptr);
  EXPECT_EQ(progress.currPos, 0);
}

TEST_F(State_BattleEndTest, TheSecondPassUnlocksOnlyWithTheLastUnbeatenRequiredBattleWon) {
  struct Case {
    const char* what;
    bool won, plus, beatenBefore, weirWon;
    bool unlocked;
  };
  // The last row meets every condition, and each row before it changes exactly one of them, so a
  // wrong result points at the condition concerned.
  const Case cases[] = {{"lost", false, false, false, true, false},
                        {"second pass", true, true, false, true, false},
                        {"beaten before", true, false, true, true, false},
                        {"the weir still to win", true, false, false, false, false},
                        {"won", true, false, false, true, true}};
  for (const auto& c : cases) {
    // New progress for each row keeps what one row recorded out of the next, since the same battle
    // is ended every time.
    auto progress = make<GameProgress>();
    if (c.beatenBefore) progress->pearlCasualProgress.push_back(make<StructIntIntPair>(0, 1));
    // The weir (site 1) is the map's other required battle; casual is its easiest.
    if (c.weirWon) progress->pearlCasualProgress.push_back(make<StructIntIntPair>(1, 1));
    // Both passes share one progress object, so the "second pass" row differs from "won" in
    // PLAY_PLUS and not in what has been beaten.
    hub->gameProgress_normal = hub->gameProgress_plus = progress;
    hub->PLAY_PLUS = c.plus;
    battle->battleWon = c.won;
    battle->endBattle();
    auto r = handedOver();
    ASSERT_NE(r, nullptr) << c.what;
    EXPECT_EQ(r->unlockedNewGamePlus, c.unlocked) << c.what;
    if (!c.won) {
      EXPECT_EQ(r->statusStr, "fail");
      EXPECT_EQ(r->gameOver, battle->_model->gameOverOnFail);
    }
  }
  hub->PLAY_PLUS = false;
}

TEST_F(State_BattleEndTest, WithoutARecordQuitAndRestartNoResultGoesOn) {
  battle->endBattle(false);
  EXPECT_TRUE(battle->battleOver);
  // handedOver itself expects a transition, so null here means that the hub was still asked for,
  // only without a record.
  EXPECT_EQ(handedOver(), nullptr);

  // Both flags are raised first, so finding them false afterwards shows that quitting reset them.
  ox->set_onField(true);
  ox->set_absent(true);
  battle->quitBattle();
  EXPECT_FALSE(ox->get_onField());
  EXPECT_FALSE(ox->get_absent());
  EXPECT_NE(cast<State_Overworld>(KtG::game->_requestedState), nullptr);
  KtG::game->_requestedState = nullptr;

  // Set by hand so that the new battle can only have the flag by taking it over from this one.
  battle->_isBonusBattle = true;
  battle->restartBattle();
  auto again = cast<State_Battle>(KtG::game->_requestedState);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, battle);
  EXPECT_EQ(again->_pearlId, "harrow_ford");
  EXPECT_EQ(again->_difficulty, "easy");
  EXPECT_TRUE(again->_isBonusBattle);
  KtG::game->_requestedState = nullptr;
}

}  // namespace
}  // namespace com::corvanta::vexil
