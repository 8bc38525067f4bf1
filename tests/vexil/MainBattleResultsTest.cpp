// What the end of a battle books before the next screen: a site's completion down the ladder
// of difficulties and its newly earned rewards, a bonus mission's feats and their labelled
// rewards, the current position, and the reward list the party screen shows.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "kite/KtGame.h"
#include "vellum/core/Reflect.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/PearlData.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/data/ScenarioReward.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Cutscene.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/util/ArrayStringPair.h"
#include "vexil/util/StructIntIntPair.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using Texts = std::vector<std::string>;

// The ladder from its lowest rung up. levels() reports in this order, and the site's rewards are
// added in it.
const char* const DIFFICULTIES[] = {"casual", "easy", "medium", "hard"};

// Adds a made-up site and a made-up bonus mission to the hub's index and starts with empty
// progress. The tests then call the static operations of Main directly and read the result from
// the hub.
class MainBattleResultsTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    hub->gameProgress_normal = make<GameProgress>();
    hub->PLAY_PLUS = false;
    // "crag", site 3: a pass reward ("<difficulty>") and a perfect one ("<difficulty>+") on
    // every difficulty, and in the plus pass only an easy pass reward.
    crag = make<PearlData>(std::string("3"), std::string("crag"), 0.0, 0.0, 3, std::nullopt,
                           std::string("battle"));
    // Each difficulty adds its pass reward and then its perfect one, giving "casual", "casual+",
    // "easy", "easy+" and so on. The easy pass reward is therefore at index 2, which later tests
    // rely on.
    auto rewards = std::make_shared<PearlData::Rewards>();
    for (const char* d : DIFFICULTIES)
      for (bool perfect : {false, true})
        rewards->push_back(make<ScenarioReward>(std::string("gold"),
                                                std::string(d) + (perfect ? "+" : ""),
                                                std::string(d), perfect));
    // The count of 1 and the value make a list of a single reward.
    auto plus = std::make_shared<PearlData::Rewards>(
        1, make<ScenarioReward>(std::string("gold"), std::string("plus easy"), std::string("easy")));
    crag->setRewards(rewards, plus);
    hub->index->pearls->push_back(crag);
    // "trial", a bonus mission: pass, perfect, reach wave 10, defeat wave 3, and a feat of no kind.
    trial = make<BonusData>();
    trial->id = "trial";
    trial->rewards = std::make_shared<BonusData::Rewards>();
    // The rewards, feats and earned flags run in parallel, so one index stands for one feat in all
    // three: 0 pass, 1 perfect, 2 reach_wave, 3 kill_wave, 4 no_leaks. Each round of the loop has
    // to add to all of them.
    trial->reward_feats = ArrayStringPair::_new();
    trial->rewards_earned = std::make_shared<std::vector<int32_t>>();
    for (auto [feat, goal, value] : {std::tuple{"pass", "true", "p"}, std::tuple{"perfect", "true", "pp"},
                                     std::tuple{"reach_wave", "10", "rw"},
                                     std::tuple{"kill_wave", "3", "kw"}, std::tuple{"no_leaks", "1", "nl"}}) {
      trial->rewards->push_back(make<ScenarioReward>(std::string("gold"), std::string(value)));
      ArrayStringPair::push(trial->reward_feats, std::string(feat), std::string(goal));
      trial->rewards_earned->push_back(0);
    }
    hub->index->_bonuses->push_back(trial);
    hub->bonusProgress = make<BonusProgress>();
  }
  void TearDown() override {
    // One test switches to the plus pass, and the flag lives in the hub, so it is cleared for
    // whatever runs next.
    hub->PLAY_PLUS = false;
    BattleScreenFixture::TearDown();
  }

  // Dereferences the first pass's progress, so it must not be called once a test has set that to
  // null.
  GameProgress& progress() { return *hub->gameProgress_normal; }
  // The site's level on each difficulty, -1 where its line has no record of it.
  std::vector<int32_t> levels(int32_t site = 3) {
    // In the result 1 stands for a passed site and 2 for a perfect one.
    std::vector<int32_t> out;
    for (const char* d : DIFFICULTIES) {
      auto r = progress().getPearlProgress(site, d);
      out.push_back(r ? r->y : -1);
    }
    return out;
  }
  // A null list and an empty one both read as no rewards, so a test that cares about the
  // difference checks the pointer. A labelled reward reads as "value / label".
  Texts listed() {
    Texts out;
    if (hub->list_rewards)
      for (const auto& r : *hub->list_rewards) out.push_back(r->value + (r->achievement.empty() ? "" : " / " + r->achievement));
    return out;
  }
  // Experience is fixed at 10 and gold at 20. The bonus flag comes before the two waves here but
  // goes last into the record.
  static Ref<RewardParameters> result(const std::string& level, const std::string& difficulty,
                                      bool victory, bool perfect, bool bonus = false,
                                      int32_t wave = 0, int32_t beaten = 0) {
    return make<RewardParameters>(level, difficulty, victory, perfect, 10.0, 20.0, nullptr,
                                  false, wave, beaten, bonus);
  }
  // The hub the battle's end asked for, taken out of the request.
  Ref<State_Transition> routed() {
    // The cast gives null if a different kind of state was asked for. Clearing the request keeps
    // one case's result from passing for the next one's.
    auto next = cast<State_Transition>(KtG::game->_requestedState);
    KtG::game->_requestedState = nullptr;
    return next;
  }

  Ref<PearlData> crag;
  Ref<BonusData> trial;
};

// A win also counts on the easier difficulties, and a rung pays just what its level newly reaches,
// perfect before pass. After an easy pass, a hard pass raises hard and medium from nothing to 1
// and pays both, while easy and casual are at 1 already and pay nothing. A perfect easy after a
// pass goes from 1 to 2 and pays "easy+" and "casual+" alone.
TEST_F(MainBattleResultsTest, CompletionClimbsDownTheLadderAndNeverLowersALevel) {
  struct Completion {
    const char* difficulty;
    bool perfect;
  };
  struct Case {
    const char* what;
    std::vector<Completion> before;
    Completion now;
    Texts rewards;
    std::vector<int32_t> levels;  // casual, easy, medium, hard
  };
  const Case cases[] = {
      {"a first medium pass", {}, {"medium", false}, {"medium", "easy", "casual"}, {1, 1, 1, -1}},
      {"a perfect easy after a pass", {{"easy", false}}, {"easy", true}, {"easy+", "casual+"}, {2, 2, -1, -1}},
      // The rewards are filed under "medium": "med" finds none.
      {"\"med\" does not descend", {}, {"med", false}, {}, {-1, -1, 1, -1}},
      {"a first perfect hard", {}, {"hard", true},
       {"hard+", "hard", "medium+", "medium", "easy+", "easy", "casual+", "casual"}, {2, 2, 2, 2}},
      {"a pass after a perfect", {{"easy", true}}, {"easy", false}, {}, {2, 2, -1, -1}},
      {"a pass above an earlier one", {{"easy", false}}, {"hard", false}, {"hard", "medium"}, {1, 1, 1, 1}},
      {"a name of no line", {}, {"Easy", true}, {}, {-1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    hub->gameProgress_normal = make<GameProgress>();
    for (const auto& b : c.before) Main::completePearl(crag, b.difficulty, b.perfect);
    // The earlier completions filled the list as well, so it is cleared to leave the rewards of
    // the last one. completePearl makes a new list where there is none.
    hub->list_rewards = nullptr;
    Main::completePearl(crag, c.now.difficulty, c.now.perfect);
    EXPECT_EQ(listed(), c.rewards) << c.what;
    EXPECT_EQ(levels(), c.levels) << c.what;
  }
  hub->gameProgress_normal = make<GameProgress>();
  hub->list_rewards = nullptr;
  Main::completePearl(crag, "easy", false);
  ASSERT_EQ(hub->list_rewards->size(), 2u);
  EXPECT_EQ((*hub->list_rewards)[0], (*crag->list_rewards)[2]) << "the site's own reward, no copy";

  // The plus pass has its own progress and its own rewards. The perfect easy win finds just the
  // easy pass reward there, yet casual still rises to 2, because levels don't depend on there
  // being a reward.
  hub->PLAY_PLUS = true;
  hub->gameProgress_plus = make<GameProgress>();
  hub->list_rewards = nullptr;
  Main::completePearl(crag, "easy", true);
  EXPECT_EQ(listed(), Texts{"plus easy"}) << "the plus pass's list, where it has one";
  EXPECT_EQ(hub->gameProgress_plus->getPearlProgress(3, "casual")->y, 2);
  EXPECT_EQ(levels(), (std::vector<int32_t>{1, 1, -1, -1})) << "the first pass keeps its own";
}

// A site as the map index reads it: each easy reward followed by its casual half. Half an item
// is the item itself, so an easy win pays the item once, its casual line not again, while a
// money reward is paid on both lines; the casual item waits for a win on casual.
TEST_F(MainBattleResultsTest, AnEasyItemIsPaidOnceOnAnEasyWinAndItsMoneyOnBothLines) {
  auto ford = make<PearlData>(std::string("4"), std::string("ford"), 0.0, 0.0, 4, std::nullopt,
                              std::string("battle"));
  auto rewards = std::make_shared<PearlData::Rewards>();
  for (auto [type, value, perfect] : {std::tuple{"item", "weapon_sword_1", false},
                                      std::tuple{"gold", "80", true}}) {
    auto reward = make<ScenarioReward>(std::string(type), std::string(value), std::string("easy"),
                                       perfect);
    rewards->push_back(reward);
    // Halving turns the 80 gold into 40 but leaves the item whole, so the easy and casual lines
    // name the same item. That is the case the payment has to recognise.
    auto half = reward->copyHalf();
    half->difficulty = "casual";
    rewards->push_back(half);
  }
  ford->setRewards(rewards, nullptr);
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, bool>> before;
    std::pair<const char*, bool> now;
    Texts paid;
  };
  // In the perfect win the easy rung pays "80" and then the item; the casual rung pays "40", and
  // its item is left out as already paid in this win. The last case shows that the rule holds
  // within one win: the earlier casual win paid the item, and the easy win pays its own again.
  const Case cases[] = {
      {"a perfect easy win", {}, {"easy", true}, {"80", "weapon_sword_1", "40"}},
      {"a plain easy win", {}, {"easy", false}, {"weapon_sword_1"}},
      {"a medium win above easy", {}, {"medium", false}, {"weapon_sword_1"}},
      {"a casual win", {}, {"casual", false}, {"weapon_sword_1"}},
      {"easy after casual", {{"casual", false}}, {"easy", false}, {"weapon_sword_1"}},
  };
  for (const auto& c : cases) {
    hub->gameProgress_normal = make<GameProgress>();
    for (const auto& [d, perfect] : c.before) Main::completePearl(ford, d, perfect);
    hub->list_rewards = nullptr;
    Main::completePearl(ford, c.now.first, c.now.second);
    EXPECT_EQ(listed(), c.paid) << c.what;
  }
}

TEST_F(MainBattleResultsTest, EveryRewardOfOneSiteDifficultyAndFinishIsPaid) {
  auto ford = make<PearlData>(std::string("4"), std::string("ford"), 0.0, 0.0, 4, std::nullopt,
                              std::string("battle"));
  auto rewards = std::make_shared<PearlData::Rewards>();
  for (auto [type, value, difficulty, perfect] :
       {std::tuple{"item", "weapon_sword_1", "easy", false},
        std::tuple{"item", "armor_helm_1", "easy", false},
        std::tuple{"item", "accessory_ring_1", "medium", true},
        std::tuple{"item", "weapon_axe_1", "medium", true}}) {
    auto reward = make<ScenarioReward>(std::string(type), std::string(value),
                                       std::string(difficulty), perfect);
    rewards->push_back(reward);
    // The medium rewards get no casual half, so whatever the casual rung holds comes from the easy
    // pair.
    if (std::string(difficulty) != "easy") continue;
    auto half = reward->copyHalf();
    half->difficulty = "casual";
    rewards->push_back(half);
  }
  ford->setRewards(rewards, nullptr);
  struct Case {
    const char* what;
    const char* difficulty;
    bool perfect;
    Texts paid;
  };
  // The perfect medium win pays the two medium items first. Medium has no pass reward and easy no
  // perfect one, so the easy pair follows, and the casual pair is skipped as the same two items.
  const Case cases[] = {
      {"a plain easy win: both items, neither again on casual", "easy", false,
       {"weapon_sword_1", "armor_helm_1"}},
      {"a perfect medium win: both perfect items, then the easy pair", "medium", true,
       {"accessory_ring_1", "weapon_axe_1", "weapon_sword_1", "armor_helm_1"}},
      {"a casual win: the casual pair", "casual", false, {"weapon_sword_1", "armor_helm_1"}},
  };
  for (const auto& c : cases) {
    hub->gameProgress_normal = make<GameProgress>();
    hub->list_rewards = nullptr;
    Main::completePearl(ford, c.difficulty, c.perfect);
    EXPECT_EQ(listed(), c.paid) << c.what;
  }
  hub->list_rewards = nullptr;
  // storeReward on its own books one difficulty and doesn't go down the ladder, so the pair is
  // listed once.
  Main::storeReward(ford, "easy", false);
  EXPECT_EQ(listed(), (Texts{"weapon_sword_1", "armor_helm_1"}));
}

TEST_F(MainBattleResultsTest, AMissingResultIsMadeInItsPlaceAndFoundAfterwards) {
  // This refers to a list inside the progress object, so it must not be used after that object is
  // dropped at the end of the test.
  auto& line = progress().pearlEasyProgress;
  line.push_back(make<StructIntIntPair>(0, 1));
  line.push_back(make<StructIntIntPair>(5, 2));
  auto one = Main::getProgressStruct(1, "easy");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->y, 0);
  auto nine = Main::getProgressStruct(9, "easy");
  auto below = Main::getProgressStruct(-2, "easy");
  std::vector<int32_t> ids;
  for (const auto& r : line) ids.push_back(r->x);
  // The line held 0 and 5: 1 goes in between and 9 after them. The id -2 is added at the end too,
  // not at the front, so the line isn't sorted once it holds such an id.
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 5, 9, -2})) << "at its id's place, else at the end";
  // A second lookup returns the very record made by the first and adds no other.
  EXPECT_EQ(Main::getProgressStruct(1, "easy"), one);
  EXPECT_EQ(Main::getProgressStruct(5, "easy")->y, 2);
  // Names are matched by case, so "Easy" has no line, and without a line no record is made. "med"
  // and "medium" lead to the same line.
  EXPECT_EQ(Main::getProgressStruct(1, "Easy"), nullptr);
  EXPECT_EQ(Main::getProgressLine("med"), &progress().pearlMedProgress);
  EXPECT_EQ(Main::getProgressLine("medium"), &progress().pearlMedProgress);
  EXPECT_EQ(Main::getProgressLine(""), nullptr);
  hub->gameProgress_normal = nullptr;
  EXPECT_EQ(Main::getProgressLine("easy"), nullptr) << "no progress, no line";
}

TEST_F(MainBattleResultsTest, AWonSiteBattleBooksItsRewardsPositionAndBasicReward) {
  // A leftover reward and a position of 0 make it visible that the battle's end replaces both.
  hub->list_rewards = std::make_shared<std::vector<Ref<ScenarioReward>>>(1, make<ScenarioReward>());
  progress().currPos = 0;
  auto r = result("crag", "medium", true, false);
  Main::endBattle(r);
  EXPECT_EQ(listed(), (Texts{"medium", "easy", "casual"})) << "the previous battle's are gone";
  EXPECT_EQ(r->list_rewards, hub->list_rewards) << "the record carries the hub's list itself";
  // The battle was on medium, but the basic reward is still the easy pass reward at index 2.
  EXPECT_EQ(r->basic_reward, (*crag->list_rewards)[2]) << "the site's easy pass reward";
  EXPECT_EQ(progress().currPos, 3);
  EXPECT_EQ(levels(), (std::vector<int32_t>{1, 1, 1, -1}));
  EXPECT_EQ(r->xp, 10);
  EXPECT_EQ(r->gold, 20) << "experience and gold travel unchanged";
  auto next = routed();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->_rewardData, r);
}

TEST_F(MainBattleResultsTest, LostAndUnknownBattlesBookNothing) {
  struct Case {
    const char* what;
    Ref<RewardParameters> record;
    bool gameOver;
    bool carriesList;
  };
  const Case cases[] = {{"a lost site battle", result("crag", "easy", false, false), false, true},
                        {"a lost game over", result("crag", "easy", false, false), true, false},
                        {"a level of no site or mission", result("nowhere", "easy", true, true), false, true},
                        {"a won bonus battle of no mission", result("nowhere", "easy", true, false, true, 12), false, true}};
  for (const auto& c : cases) {
    // A leftover reward is put in before each case, so an empty list afterwards shows that even a
    // battle that books nothing clears it.
    hub->list_rewards = std::make_shared<std::vector<Ref<ScenarioReward>>>(1, make<ScenarioReward>());
    c.record->gameOver = c.gameOver;
    Main::endBattle(c.record);
    EXPECT_EQ(listed(), Texts{}) << c.what;
    // After a game over the record gets no list, as the cutscene takes the place of the hub. In
    // the other cases it carries the hub's list, which is empty.
    EXPECT_EQ(c.record->list_rewards != nullptr, c.carriesList) << c.what;
    if (c.record->list_rewards) {
      EXPECT_EQ(c.record->list_rewards, hub->list_rewards) << c.what;
    }
    EXPECT_EQ(c.record->basic_reward, nullptr) << c.what;
    EXPECT_EQ(levels(), (std::vector<int32_t>{-1, -1, -1, -1})) << c.what;
    EXPECT_EQ(progress().currPos, 0) << c.what;
    if (c.gameOver) {
      EXPECT_TRUE(cast<State_Cutscene>(KtG::game->_requestedState)) << c.what << " plays its scene";
      KtG::game->_requestedState = nullptr;
    } else {
      EXPECT_NE(routed(), nullptr) << c.what << " still goes to the hub";
    }
  }
  // With no record at all the old rewards are still cleared and the hub is still asked for.
  Main::endBattle(nullptr);
  EXPECT_EQ(listed(), Texts{});
  EXPECT_NE(routed(), nullptr);
}

TEST_F(MainBattleResultsTest, ABonusMissionJudgesPassPerfectThenTheWaveAndListsLabelledCopies) {
  struct Case {
    const char* what;
    bool victory, perfect;
    int32_t wave, beaten;
    Texts rewards;
    std::vector<int32_t> earned;
  };
  // The lost battle reached wave 12 and beat none: it earns "rw", as that needs no victory, but
  // not "kw", which goes by the beaten waves. With 2 waves beaten the goal of 3 is missed, with 4
  // it is met. Reaching exactly wave 10 is enough for "rw".
  const Case cases[] = {
      {"lost", false, false, 12, 0, {"rw / Reached wave 10"}, {0, 0, 1, 0, 0}},
      {"won, short of the beaten wave", true, false, 2, 2, {"p / Passed"}, {1, 0, 0, 0, 0}},
      {"won past the beaten wave", true, false, 4, 4, {"p / Passed", "kw / Defeated wave 3"},
       {1, 0, 0, 1, 0}},
      {"perfect", true, true, 10, 10,
       {"p / Passed", "pp / Perfect", "rw / Reached wave 10", "kw / Defeated wave 3"},
       {1, 1, 1, 1, 0}},
  };
  for (const auto& c : cases) {
    // The mission is shared by the cases, and its earned flags follow this progress, so a new one
    // starts them again from zero.
    hub->bonusProgress = make<BonusProgress>();
    auto r = result("trial", "easy", c.victory, c.perfect, true, c.wave, c.beaten);
    Main::endBattle(r);
    EXPECT_EQ(listed(), c.rewards) << c.what;
    EXPECT_EQ(*trial->rewards_earned, c.earned) << c.what << ": the earned flags follow";
    EXPECT_EQ(r->list_rewards, hub->list_rewards) << c.what;
    EXPECT_EQ(r->basic_reward, nullptr) << c.what;
    // The label is written on the listed reward, so the mission's own rewards must not be in the
    // list, or they would carry it as well.
    for (const auto& listedReward : *hub->list_rewards)
      for (const auto& own : *trial->rewards) EXPECT_NE(listedReward, own) << c.what << ": a copy";
    routed();
  }
  EXPECT_EQ(hub->bonusProgress->getHighScore("trial", 2), 10);
  // Index 2 is the reach_wave feat. Its best wave rises from 10 to 11, although its reward was
  // paid before and isn't listed again.
  Main::endBattle(result("trial", "easy", true, true, true, 11, 11));
  EXPECT_EQ(listed(), Texts{}) << "nothing new the second time";
  EXPECT_EQ(hub->bonusProgress->getHighScore("trial", 2), 11);
  EXPECT_EQ(levels(), (std::vector<int32_t>{-1, -1, -1, -1}));
  routed();
}

TEST_F(MainBattleResultsTest, BonusRewardsAreLabelledByTheirFeat) {
  auto outcome = [](int32_t x, int32_t y) { return make<StructIntIntPair>(x, y); };
  hub->list_rewards = nullptr;
  // An outcome pairs a reward's index with its result. The results 2 and 0 are passed over, and so
  // are the indexes 9 and -1, which lie outside the five rewards. The list keeps the order of the
  // outcomes: 3, 4, 2.
  Main::storeBonusReward(trial, {outcome(3, 1), outcome(4, 1), outcome(0, 2), outcome(1, 0),
                                 outcome(9, 1), outcome(-1, 1), outcome(2, 1)});
  EXPECT_EQ(listed(), (Texts{"kw / Defeated wave 3", "nl", "rw / Reached wave 10"}))
      << "only outcomes of 1 at a reward; a feat of no kind has no label";
  // Without a mission nothing is added, and the three rewards already listed stay.
  Main::storeBonusReward(nullptr, {outcome(0, 1)});
  EXPECT_EQ(listed().size(), 3u);
}

TEST_F(MainBattleResultsTest, SetPearlProgressStartsOrCompletesEverySiteOfTheLevel) {
  Main::setPearlProgress("crag", "started", "");
  EXPECT_EQ(progress().pearlsStarted, Texts{"crag"});
  Main::setPearlProgress("crag", "medium", "perfect");
  EXPECT_EQ(levels(), (std::vector<int32_t>{2, 2, 2, -1}));
  // The perfect medium win left the lower rungs at 2. The plain pass on hard sets hard to 1 and
  // lowers none of them.
  Main::setPearlProgress("crag", "hard", "passed");
  EXPECT_EQ(levels(), (std::vector<int32_t>{2, 2, 2, 1}));
  // A level that no site has is passed over without an error.
  Main::setPearlProgress("nowhere", "hard", "perfect");
  Main::startedPearl("harrow_ford");
  EXPECT_EQ(progress().pearlsStarted, (Texts{"crag", "harrow_ford"}));
}

TEST_F(MainBattleResultsTest, TheOperationsAreReachableByName) {
  const auto& cls = Main::staticClass();
  auto call = [&](const char* name, vellum::core::DynamicArray args) {
    const auto* method = cls.findMethod(name);
    EXPECT_NE(method, nullptr) << name;
    // The operations are static, so the object they are called on doesn't matter, and a bare one
    // will do.
    auto any = make<vellum::core::Object>();
    return method ? (*method)(*any, args) : Dynamic();
  };
  call("startedPearl", {Dynamic("crag")});
  EXPECT_EQ(progress().pearlsStarted, Texts{"crag"});
  call("completePearl", {Dynamic(crag), Dynamic("easy"), Dynamic(false)});
  EXPECT_EQ(levels(), (std::vector<int32_t>{1, 1, -1, -1}));
  call("setPearlProgress", {Dynamic("crag"), Dynamic("easy"), Dynamic("perfect")});
  EXPECT_EQ(levels(), (std::vector<int32_t>{2, 2, -1, -1}));
  EXPECT_EQ(call("getProgressStruct", {Dynamic(3), Dynamic("easy")}).as<Ref<StructIntIntPair>>()->y, 2);
  auto line = call("getProgressLine", {Dynamic("casual")});
  ASSERT_EQ(line.kind(), Dynamic::Kind::Array);
  // The array is built from the line's own records, so changing one through it changes the
  // progress.
  EXPECT_EQ(line.asArray()->at(0).as<Ref<StructIntIntPair>>(), progress().getPearlProgress(3, "casual"));
  EXPECT_TRUE(call("getProgressLine", {Dynamic("none")}).isNull());
  hub->list_rewards = nullptr;
  call("storeReward", {Dynamic(crag), Dynamic("hard"), Dynamic(true)});
  // Called by name, the outcomes come as an array of boxed pairs. Index 0 with a result of 1 is
  // the passed feat.
  call("storeBonusReward", {Dynamic(trial), Dynamic(Dynamic::array({Dynamic(make<StructIntIntPair>(0, 1))}))});
  EXPECT_EQ(listed(), (Texts{"hard+", "p / Passed"}));
  call("endBattle", {Dynamic(result("crag", "hard", true, false))});
  // The easy and casual levels were at 2 from the perfect finish above and stay there, while the
  // hard pass fills hard and medium with 1.
  EXPECT_EQ(levels(), (std::vector<int32_t>{2, 2, 1, 1}));
  routed();
}

}  // namespace
}  // namespace com::corvanta::vexil
