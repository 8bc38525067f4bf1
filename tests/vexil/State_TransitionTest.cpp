// The transition hub's hand-over and routing, the battle end's routing in the main class and
// the returns to a screen, each read off the screen the engine was asked to switch to.
#include "vexil/screens/State_Transition.h"

#include <gtest/gtest.h>

#include "kite/KtGame.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/data/BonusData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/party/HeroEntry.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/PearlData.h"
#include "vexil/data/PearlParams.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/screens/State_Cutscene.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Party.h"
#include "vexil/screens/State_ProgressFaker.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/screens/State_Town.h"
#include "vexil/enums/GameState.h"

namespace com::corvanta::vexil {
namespace {

using enums::GameState;
using enums::PearlType;
using kite::KtG;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

// A campaign whose advance opens another screen (a cutscene, say) while `opens` is set.
class OpeningProgress : public GameProgress {
 public:
  bool opens = true;
  int32_t advances = 0;
  // Stands in for the real campaign rules and reads nothing from the element it is given. True
  // tells the hub that another screen was opened, so the hub asks for none itself and routeOf
  // comes back with null.
  bool checkForCompletion(const vellum::xml::XmlElement&) override {
    ++advances;
    return opens;
  }
};

// Puts a counting campaign and one site of each further kind into the hub's data, so a test can
// hand a site over and read the route without playing anything. The battle site harrow_ford comes
// from the base fixture.
class State_TransitionTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    progress = make<OpeningProgress>();
    progress->opens = false;
    // The hub's data and the test's member share one object. Setting opens on the member therefore
    // changes what the next hub is told, and advances can be read back directly.
    hub->gameProgress_normal = progress;
    // Sites of every kind beside the sample battle.
    for (auto [level, id, type] : {std::tuple{"mill", 1, "Town"}, std::tuple{"glade", 2, "sidequest"},
                                   std::tuple{"odd", 3, "shrine"}, std::tuple{"inn", 4, "place"}})
      hub->index->pearls->push_back(
          make<PearlData>(std::string(level), std::string(level), 0.0, 0.0, id, std::nullopt,
                          std::string(type)));
  }

  // Returns the index's own record, not a new one, so a later comparison with site() checks that
  // the very same site was kept.
  Ref<PearlData> site(const std::string& level) { return hub->index->getPearlData(level); }
  // Builds a new record at every call. The hub empties the record it is given, so one reused for a
  // second hub would arrive without its pearl.
  static Ref<PearlParams> params(const Ref<PearlData>& pearl, const std::string& diff = "easy") {
    return make<PearlParams>(pearl, nullptr, diff);
  }

  // Enters the hub and steps until it asked for the next screen, which is taken out of the
  // request so it is never built; none when the hub asked for nothing in a second.
  Ref<kite::KtState> routeOf(const Ref<State_Transition>& hubScreen) {
    KtG::switchState(hubScreen);
    for (int i = 0; i < 60; ++i) {
      step();
      // A reference to the engine's own slot, so that assigning null below withdraws the request
      // itself and not a copy of it.
      auto& requested = KtG::game->_requestedState;
      // The hub's own request passes through the same slot, so a State_Transition found there does
      // not count as an answer and the stepping goes on.
      if (requested && !cast<State_Transition>(requested)) {
        // Copied before the slot is cleared. Returning the reference afterwards would give null
        // every time.
        auto next = requested;
        requested = nullptr;
        return next;
      }
    }
    // Null means that no screen other than a hub was requested within 60 steps. The tests use this
    // as the sign of a hub that is held back.
    return nullptr;
  }

  Ref<OpeningProgress> progress;
};

TEST_F(State_TransitionTest, RoutesEachHandOverToItsScreen) {
  // The bonus mission takes the id of the sample battle, so it adds no second entry to
  // pearlsStarted, which ends with two names.
  auto bonus = make<BonusData>();
  bonus->id = "harrow_ford";
  auto rewards = make<RewardParameters>(std::string("harrow_ford"), std::string("easy"), true,
                                        false, 10.0, 5.0, nullptr);
  // One hand-over and the screen it must lead to. The level is a column of its own because the hub
  // has emptied the record by the time the checks run, so it can no longer be read from there.
  struct Case {
    const char* what;
    Ref<PearlParams> params;
    Ref<RewardParameters> rewards;
    const char* screen;
    const char* level = "";
  };
  const Case cases[] = {
      {"battle", params(site("harrow_ford"), "hard"), nullptr, "State_Battle", "harrow_ford"},
      {"side quest", params(site("glade")), nullptr, "State_Battle", "glade"},
      {"town in any case", params(site("mill")), nullptr, "State_Town", "mill"},
      {"place", params(site("inn")), nullptr, "State_Town", "inn"},
      {"unknown kind", params(site("odd")), nullptr, "State_Town", "odd"},
      {"bonus", make<PearlParams>(nullptr, bonus, "medium"), nullptr, "State_Battle",
       "harrow_ford"},
      {"rewards", nullptr, rewards, "State_Party"},
      {"nothing", nullptr, nullptr, "State_Overworld"},
  };
  // All rows run on one campaign, so the started sites and the advances add up over the loop and
  // are checked as totals after it.
  for (const auto& c : cases) {
    auto next = routeOf(make<State_Transition>(c.params, c.rewards));
    ASSERT_NE(next, nullptr) << c.what;
    // The class name is checked before the casts. Each cast below gives null for another kind of
    // screen and skips its block, so without this line a wrong screen would pass unnoticed.
    EXPECT_EQ(next->getClass().simpleName(), c.screen) << c.what;
    if (auto battle = cast<State_Battle>(next)) {
      EXPECT_EQ(battle->_pearlId, c.level) << c.what;
      EXPECT_EQ(battle->_difficulty, c.params->difficulty) << c.what;
      // The bonus row is the one row with the difficulty "medium", which lets the difficulty tell
      // a bonus battle from the others.
      EXPECT_EQ(battle->_isBonusBattle, c.params->difficulty == "medium") << c.what;
    }
    if (auto town = cast<State_Town>(next)) {
      EXPECT_EQ(town->town_id, c.level) << c.what;
    }
    if (auto party = cast<State_Party>(next)) {
      EXPECT_EQ(party->_returnState, GameState::Transition);
      EXPECT_EQ(party->_rewards, rewards);
    }
    // The row and the hub share one record, so the emptying shows here. The difficulty survives
    // it, as the battle checks above still read it.
    if (c.params) {
      EXPECT_EQ(c.params->pearl, nullptr) << c.what << ": the record is emptied";
      EXPECT_EQ(c.params->bonus, nullptr) << c.what;
    }
  }
  // Battles, side quests and bonus missions are marked started, towns never; the campaign
  // advances for every hub but the one with rewards.
  EXPECT_EQ(progress->pearlsStarted, (std::vector<std::string>{"harrow_ford", "glade"}));
  // Eight rows less the one with rewards make seven.
  EXPECT_EQ(progress->advances, 7);
}

TEST_F(State_TransitionTest, FakedBattlesGoToTheProgressFaker) {
  // The flag is static and outlives the test. It is put back before the first assertion, because a
  // failing ASSERT leaves the function at once and would keep it set for the tests that follow.
  Main::FAKE_BATTLES = true;
  auto next = cast<State_ProgressFaker>(routeOf(make<State_Transition>(params(site("glade"), "hard"))));
  Main::FAKE_BATTLES = false;
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->_level_id, "glade");
  EXPECT_EQ(next->_difficulty, "hard");
}

TEST_F(State_TransitionTest, AStartedSiteIsNotMarkedAgainAndASiteWithoutIdIsStillEntered) {
  progress->pearlsStarted = {"harrow_ford"};
  EXPECT_NE(cast<State_Battle>(routeOf(make<State_Transition>(params(site("harrow_ford"))))),
            nullptr);
  EXPECT_EQ(progress->pearlsStarted, (std::vector<std::string>{"harrow_ford"}));

  // A battle site with neither id nor name, made by hand and not added to the index.
  auto nameless = make<PearlData>(std::nullopt, std::nullopt, 0.0, 0.0, 9, std::nullopt,
                                  std::string("battle"));
  auto next = cast<State_Battle>(routeOf(make<State_Transition>(params(nameless))));
  ASSERT_NE(next, nullptr);
  // The missing id reaches the battle as an empty string, and no entry is added for it: the list
  // still holds just harrow_ford.
  EXPECT_EQ(next->_pearlId, "");
  EXPECT_EQ(progress->pearlsStarted.size(), 1u);
}

TEST_F(State_TransitionTest, ASiteWaitsWhileTheCampaignOpensAnotherScreenAndABonusDoesNot) {
  progress->opens = true;
  EXPECT_EQ(routeOf(make<State_Transition>(params(site("harrow_ford"), "hard"))), nullptr);
  // The waiting site is held in a static, so it outlives the hub that was held back and can be
  // picked up by a later one.
  ASSERT_NE(State_Transition::_pendingPearl, nullptr);
  EXPECT_EQ(State_Transition::_pendingPearl->pearl, site("harrow_ford"));
  EXPECT_EQ(State_Transition::_pendingPearl->difficulty, "hard");
  EXPECT_EQ(progress->pearlsStarted, (std::vector<std::string>{"harrow_ford"}))
      << "marked before the advance";

  // A hub with a hand-over of its own leaves the waiting site alone; the next one built
  // without arguments takes it over, once.
  progress->opens = false;
  auto rewards = make<RewardParameters>(std::string("x"), std::string("easy"), false, false, 0.0,
                                        0.0, nullptr);
  EXPECT_NE(cast<State_Party>(routeOf(make<State_Transition>(nullptr, rewards))), nullptr);
  ASSERT_NE(State_Transition::_pendingPearl, nullptr) << "a hub with rewards leaves it";
  auto next = cast<State_Battle>(routeOf(make<State_Transition>()));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->_pearlId, "harrow_ford");
  EXPECT_EQ(next->_difficulty, "hard");
  EXPECT_EQ(State_Transition::_pendingPearl, nullptr);
  // The second hub without arguments finds nothing waiting and falls through to the map, which
  // shows that the site was handed over once.
  EXPECT_NE(cast<State_Overworld>(routeOf(make<State_Transition>())), nullptr);

  auto bonus = make<BonusData>();
  bonus->id = "harrow_ford";
  progress->opens = true;
  EXPECT_EQ(routeOf(make<State_Transition>(make<PearlParams>(nullptr, bonus, "easy"))), nullptr);
  EXPECT_EQ(State_Transition::_pendingPearl, nullptr) << "a bonus mission is not kept";
}

TEST_F(State_TransitionTest, APendingTownIsEnteredAndClearedAndAPendingBattleGoesToTheMap) {
  State_Overworld::setPending("mill", PearlType::Place);
  // Setting the battle does not replace the place set before it. Both are found again below, the
  // place by the hub and the battle by getPending.
  State_Overworld::setPending("harrow_ford", PearlType::Battle);
  auto town = cast<State_Town>(routeOf(make<State_Transition>()));
  ASSERT_NE(town, nullptr);
  EXPECT_EQ(town->town_id, "mill");
  EXPECT_EQ(progress->advances, 2) << "through the advance a second time";
  ASSERT_TRUE(State_Overworld::getPending());
  EXPECT_EQ(State_Overworld::getPending()->type, PearlType::Battle);

  EXPECT_NE(cast<State_Overworld>(routeOf(make<State_Transition>())), nullptr);
  // Routing to the map leaves the pending battle in place, unlike the town, which was cleared when
  // it was entered.
  EXPECT_EQ(State_Overworld::getPending()->id, "harrow_ford") << "the map offers it again";
}

TEST_F(State_TransitionTest, TheHubIsAnInvisibleRedCoverThatSkipsItsOutTransition) {
  auto screen = make<State_Transition>();
  KtG::switchState(screen);
  // A single step makes the hub the current state, so its members can be looked at before it is
  // replaced.
  step();
  ASSERT_EQ(KtG::get_state(), screen);
  EXPECT_FALSE(screen->visible);
  EXPECT_TRUE(kite::addons::transition::KtTransitionableState::skipNextTransOut);
  ASSERT_FALSE(screen->members->empty());
  // The cover is the last member, and members are drawn in list order, so it lies over anything
  // else the hub holds.
  auto cover = cast<kite::KtSprite>(screen->members->back());
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->get_width(), KtG::width);
  EXPECT_EQ(cover->get_height(), KtG::height);
}

// ---- the main class's battle end and returns

TEST_F(State_TransitionTest, MainEndBattleEmptiesTheRewardsAndRoutesAllButALostGameOverToTheHub) {
  auto record = [](bool victory, bool gameOver) {
    auto r = make<RewardParameters>(std::string("nowhere"), std::string("easy"), victory,
                                    false, 1.0, 2.0, nullptr);
    r->gameOver = gameOver;
    r->gameOverScene = "the_end";
    return r;
  };
  const Ref<RewardParameters> records[] = {nullptr, record(false, false), record(false, true),
                                           record(true, true)};
  for (const auto& r : records) {
    // A list with one reward is set anew for each record, so the emptiness checked below is the
    // work of this endBattle call. The list itself has to remain, not become null.
    hub->list_rewards = std::make_shared<std::vector<Ref<ScenarioReward>>>(
        1, make<ScenarioReward>());
    KtG::switchState(make<kite::KtState>());
    step();
    Main::endBattle(r);
    EXPECT_TRUE(hub->list_rewards && hub->list_rewards->empty());
    auto& requested = KtG::game->_requestedState;
    // Both parts are needed: of the four records just the third, game over without victory, plays
    // the scene. A game over that was won goes to the hub like a plain loss or no record at all.
    if (r && r->gameOver && !r->victory) {
      auto scene = cast<State_Cutscene>(requested);
      ASSERT_NE(scene, nullptr) << "a lost game over plays its scene";
      EXPECT_EQ(scene->sceneId, std::optional<std::string>("the_end"));
    } else {
      auto next = cast<State_Transition>(requested);
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->_rewardData, r);
    }
    requested = nullptr;
  }
}

TEST_F(State_TransitionTest, ReturnToStateBuildsOnlyTheFourScreensItKnows) {
  const std::pair<GameState, const char*> cases[] = {
      {GameState::Title, "State_Title"},       {GameState::Save, "State_SaveMenu"},
      {GameState::Overworld, "State_Overworld"}, {GameState::Transition, "State_Transition"},
      {GameState::Battle, nullptr},            {GameState::Options, nullptr},
      {GameState::Town, nullptr},              {GameState::Party, nullptr},
      {GameState::YouGot, nullptr},            {GameState::Cutscene, nullptr},
      {GameState::None, nullptr}};
  KtG::switchState(make<kite::KtState>());
  step();
  for (auto [state, screen] : cases) {
    // A null screen name in the table stands for a state that must request nothing.
    Main::returnToState(state);
    auto& requested = KtG::game->_requestedState;
    if (screen) {
      ASSERT_NE(requested, nullptr) << screen;
      EXPECT_EQ(requested->getClass().simpleName(), screen);
    } else {
      EXPECT_EQ(requested, nullptr) << static_cast<int>(state);
    }
    // Without the reset the request of one row would still be there for the next: Battle follows
    // Transition and expects an empty slot.
    requested = nullptr;
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
