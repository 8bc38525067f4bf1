// The battle screen's tutorials: which raised triggers fit a bucket's parameters, the
// comparison texts, the battle's counts, and the sample battle's start tutorial holding the
// battle until it is closed.
#include "vexil/screens/State_Battle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kite/KtG.h"
#include "kite/KtSubState.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/tutorials/TutorialEntry.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using Values = std::vector<std::string>;
using P = std::pair<const char*, const char*>;

Ref<TutorialBucket> bucket(const std::string& trigger, std::initializer_list<P> params) {
  TutorialBucket::Pairs pairs;
  for (const auto& [a, b] : params) pairs.push_back(make<StructStringStringPair>(a, b));
  return make<TutorialBucket>(trigger, pairs);
}

class State_BattleTutorialsTest : public test::BattleScreenFixture {};

TEST_F(State_BattleTutorialsTest, ABucketsParametersPickTheTestOfItsTrigger) {
  struct Case {
    const char* trigger;
    std::initializer_list<P> params;
    Values values;
    bool fits;
  };
  const Case cases[] = {
      // Without parameters every trigger fits, a name no test knows too.
      {"kill", {}, {"1", "mire_rat"}, true},
      {"select_enemy", {}, {"mire_rat"}, true},
      {"select_enemy", {{"name", "mire_rat"}}, {"mire_rat"}, false},
      {"no_such_trigger", {{"any", "1"}}, {"5"}, false},
      {"start", {{"whatever", "x"}}, {}, true},
      {"victory", {{"whatever", "x"}}, {}, true},
      // The kill counter against "any".
      {"kill", {{"any", "3"}}, {"2", "mire_rat"}, false},
      {"kill", {{"any", "3"}}, {"3", "mire_rat"}, true},
      {"kill", {{"any", "5"}}, {"4", "mire_rat"}, false},
      {"kill", {{"any", "5"}}, {"5", "mire_rat"}, true},
      {"kill", {{"any", "5"}}, {"9", "mire_rat"}, true},
      {"kill", {{"any", "5"}}, {"10", "mire_rat"}, true},
      {"kill", {{"any", "5"}}, {"12", "mire_rat"}, true},
      {"kill", {{"any", "5"}}, {}, false},
      // By name: any of the values, for "kill" and "start_kill" alike.
      {"kill", {{"enemy", "bog_hulk"}}, {"7", "bog_hulk"}, true},
      {"kill", {{"enemy", "bog_hulk"}}, {"7", "mire_rat"}, false},
      {"start_kill", {{"enemy", "bog_hulk"}}, {"bog_hulk"}, true},
      {"kill", {{"", "7"}}, {"7", "mire_rat"}, false},
      // The summoning menu's hero: the last "class" decides, a "handle" is needed.
      {"select_character", {{"class", "berserker"}, {"class", "any"}, {"handle", ""}}, {"archer", "bow1"}, true},
      {"select_character", {{"class", "any"}, {"class", "berserker"}, {"handle", ""}}, {"archer", "bow1"}, false},
      {"select_character", {{"class", "any"}, {"class", "berserker"}, {"handle", ""}}, {"berserker", "ox"}, true},
      {"summon_defender", {{"class", "berserker"}}, {"berserker", "ox"}, false},
      // A defender on the field: any matching parameter holds.
      {"place_defender", {{"class", "berserker"}, {"class", "any"}, {"handle", "any"}}, {"archer", "bow1"}, true},
      {"place_defender", {{"class", "any"}, {"class", "berserker"}, {"handle", "any"}}, {"archer", "bow1"}, true},
      {"select_defender", {{"class", "archer"}, {"handle", "bow2"}}, {"archer", "bow1"}, false},
      {"defender_die", {{"class", "berserker"}}, {"berserker", "ox", "Brannoc"}, false},
      {"select_class", {{"class", "any"}}, {"archer"}, false},
      {"select_class", {{"class", "archer"}}, {"archer"}, true},
      // The wave: the last listed parameter decides.
      {"reach_wave", {{"wave_num", "3"}, {"count", "10"}}, {"0", "mire_rat", "10", "1"}, true},
      {"reach_wave", {{"wave_num", "3"}, {"count", "10"}}, {"3", "mire_rat", "9", "1"}, false},
      {"reach_wave", {{"count", "10"}, {"wave_num", "3"}}, {"3", "mire_rat", "9", "1"}, true},
      {"reach_wave", {{"level", "x"}}, {"0", "mire_rat", "4", "9"}, false},
      {"reach_wave", {{"type", "mire_rat"}}, {"0", "mire_rat", "4", "9"}, true},
      {"cast_spell", {{"spell", "zap"}}, {"zap"}, true},
      {"select_spell", {{"spell", "zap"}}, {"heal"}, false},
      {"start_kill_type", {{"t", "beast"}}, {"swamp", "beast"}, true},
      {"start_kill_type", {{"t", "beast"}}, {}, false},
      // The speed, as numbers.
      {"time", {{"time", "1.0"}}, {"1"}, true},
      {"time", {{"time", "1.0"}}, {"2"}, false},
      {"time", {{"time", "not_pause"}}, {"0"}, false},
      {"time", {{"time", "not_pause"}}, {"0.25"}, true},
      {"time", {{"time", "2"}, {"time", "1"}}, {"1"}, false},
      {"time", {{"speed", "1"}}, {"1"}, false},
      {"enemy_reach_node", {{"node", "2"}}, {"mire_rat", "2"}, false},
      {"enemy_reach_node", {{"enemy", "mire_rat"}, {"node", "2"}}, {"mire_rat", "2"}, true},
      {"enemy_start_swim", {{"name", "any"}}, {"mire_rat"}, true},
      {"apc_spawn", {{"type", "bog_hulk"}}, {"mire_rat"}, false},
      // Exalted kills: ">=2" against the alternate targets alive.
      {"kill_exalted", {{"alt_survive", ">=2"}}, {"boss", "1", "0"}, false},
      {"kill_exalted", {{"alt_survive", ">=2"}}, {"boss", "2", "0"}, true},
      {"kill_exalted", {{"alt_survive", ">=2"}}, {"boss", "3", "0"}, true},
      {"kill_exalted", {{"alt_survive", ">=2"}}, {"boss"}, false},
      {"kill_exalted", {{"alt_perfect", "0"}}, {"boss"}, true},
      {"kill_exalted", {{"other", "9"}}, {"boss"}, true},
  };
  auto s = make<State_Battle>();
  for (const Case& c : cases) {
    std::string what = c.trigger;
    for (const auto& [a, b] : c.params) what += std::string(" ") + a + "=" + b;
    for (const auto& v : c.values) what += " | " + v;
    EXPECT_EQ(s->checkTrigger(bucket(c.trigger, c.params), c.values), c.fits) << what;
  }
}

TEST_F(State_BattleTutorialsTest, AComparisonTextHoldsForTheNumbersItNames) {
  struct Case {
    const char* text;
    std::vector<double> holds, fails;
  };
  const Case cases[] = {
      {"", {}, {0, 1, -1}},
      {"abc", {}, {0, 1}},
      {"3", {3}, {2, 4}},
      {"=3", {3}, {2, 4}},
      {">=2", {2, 3}, {1}},
      {"<3", {2, -1}, {3, 4}},
      {"<>3", {2, 4}, {3}},
      {">", {}, {0, 1}},
  };
  for (const Case& c : cases) {
    const auto cond = State_Battle::getTestCondition(c.text);
    for (double x : c.holds) EXPECT_TRUE(State_Battle::testCondition(cond, x)) << c.text << " " << x;
    for (double x : c.fails) EXPECT_FALSE(State_Battle::testCondition(cond, x)) << c.text << " " << x;
  }
  EXPECT_TRUE(std::isnan(State_Battle::getTestCondition("").value));
}

TEST_F(State_BattleTutorialsTest, TheBattleCountsItsDefendersAndLeavesTheRestToTheParty) {
  auto s = openBattle();
  s->setMaxPSI(100000);
  EXPECT_EQ(s->countThing("defender"), 1) << "the keeper stands from the start";
  s->tryPlaceDefender(ox, 8, 3);
  s->tryPlaceDefender(bow1, 8, 5);
  ASSERT_TRUE(s->_battlefield->getDefender(ox));
  EXPECT_EQ(s->countThing("defender"), 3);
  EXPECT_EQ(s->countThing("defender_"), 3) << "an empty suffix counts every class";
  EXPECT_EQ(s->countThing("defender_archer"), 1);
  EXPECT_EQ(s->countThing("defender_mage"), 0);
  EXPECT_EQ(s->countThing("defender-boost_mage"), 0);
  const double boost = s->countThing("defender-boost_berserker");
  s->tryBoost(s->_battlefield->getDefender(ox), true, true);
  EXPECT_EQ(s->countThing("defender-boost_berserker"), boost + 1);
  EXPECT_EQ(s->countThing("defender-boost"), boost + 1);
  // Only the part before the first "_" reaches the party's count.
  EXPECT_EQ(s->countThing("characters_anything"), s->State_TutorialHaver::countThing("characters"));
  EXPECT_GT(s->countThing("characters_anything"), 0);
  EXPECT_TRUE(s->checkDontShowCondition("have", "defender:eq:3"));
  EXPECT_FALSE(s->checkDontShowCondition("have", "defender:eq:2"));
  EXPECT_FALSE(s->checkDontShowCondition("has", "defender:eq:3"));
}

TEST_F(State_BattleTutorialsTest, TheStartTutorialHoldsTheBattleUntilItIsClosed) {
  showTutorials("default");
  auto s = openBattle();
  auto model = s->counter();
  step(10);
  auto popup = vellum::core::cast<Popup_Tutorial>(s->subState);
  ASSERT_TRUE(popup) << "the sample map's start tutorial is open";
  EXPECT_TRUE(s->list_tuts[0]->shownYet);
  const int32_t held = model->steps;
  step(60);
  EXPECT_EQ(model->steps, held) << "the battle stands while the tutorial is open";
  EXPECT_EQ(s->subState, popup);
  popup->onNext();
  popup->onNext();
  step(2);
  EXPECT_FALSE(s->subState);
  step(60);
  EXPECT_GT(model->steps, held + 50) << "and runs on once it is closed";
}

TEST_F(State_BattleTutorialsTest, StartOffersTheSavedFormationAfterItsTutorials) {
  auto s = openBattle();
  s->showPromptBattleLayout = true;
  // The formation prompt is not shown here (no saved formation), but the flag is spent.
  s->tutTrigger("start", {}, false);
  EXPECT_FALSE(s->showPromptBattleLayout);
  s->showPromptBattleLayout = true;
  s->list_tuts.clear();
  EXPECT_FALSE(s->tutTrigger("start", {}, true));
  EXPECT_FALSE(s->showPromptBattleLayout) << "a delayed start no bucket waits for prompts too";
}

}  // namespace
}  // namespace com::corvanta::vexil
