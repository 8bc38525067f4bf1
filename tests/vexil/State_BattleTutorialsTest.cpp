// The battle screen's tutorials: which raised triggers fit a bucket's parameters, the
// comparison texts, the battle's counts, the tutorial actions, the arrows' targets, and the
// sample battle's start tutorial holding the battle until it is closed.
#include "vexil/screens/State_Battle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kite/KtG.h"
#include "kite/KtSubState.h"
#include "kite/addons/ui/KtUISprite.h"
#include "vellum/events/MouseEvent.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/data/OmniData.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"
#include "vexil/hud/UI_BattleMcguffinMenu.h"
#include "vexil/hud/UI_EnemyWaveBar.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/tutorials/TutorialEntry.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using Values = std::vector<std::string>;
using P = std::pair<const char*, const char*>;

// Keeps the parameters in the order given and allows the same name twice, which the cases on the
// deciding parameter depend on.
Ref<TutorialBucket> bucket(const std::string& trigger, std::initializer_list<P> params) {
  TutorialBucket::Pairs pairs;
  for (const auto& [a, b] : params) pairs.push_back(make<StructStringStringPair>(a, b));
  return make<TutorialBucket>(trigger, pairs);
}

class State_BattleTutorialsTest : public test::BattleScreenFixture {};

// Each row gives a trigger, a bucket's parameters and the raised values, and says whether they
// fit. The rule depends on the trigger's name: for some the last parameter decides, for others one
// match is enough or a certain parameter must be there.
TEST_F(State_BattleTutorialsTest, ABucketsParametersPickTheTestOfItsTrigger) {
  struct Case {
    const char* trigger;
    // Case has to stay an aggregate. As one, the array behind this list lives as long as the
    // table; a constructor taking the list would leave it dangling after the table is built.
    std::initializer_list<P> params;
    Values values;
    bool fits;
  };
  // "any" on a kill is a lower bound compared as a number: "10" meets 5, although it sorts before
  // it as text. For a wave the values begin with its number, enemy and count, so with "count" = 10
  // listed last, "10" in third place fits whatever the wave number is.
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
  // Matching only reads the bucket and the values, so a screen without an open battle is enough.
  auto s = make<State_Battle>();
  for (const Case& c : cases) {
    // Spells out the whole row for the failure message, since many rows share a trigger.
    std::string what = c.trigger;
    for (const auto& [a, b] : c.params) what += std::string(" ") + a + "=" + b;
    for (const auto& v : c.values) what += " | " + v;
    EXPECT_EQ(s->checkTrigger(bucket(c.trigger, c.params), c.values), c.fits) << what;
  }
}

// A text is split into an operator and a number, and a bare number means equality. A text without
// a number, such as "" or ">", holds for nothing.
TEST_F(State_BattleTutorialsTest, AComparisonTextHoldsForTheNumbersItNames) {
  struct Case {
    const char* text;
    // Numbers on both sides of the limit, and the limit itself, so a strict comparison can't pass
    // for one that includes it: "<3" fails at 3.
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
  // The missing number is kept as NaN and not as 0, so an empty text can't hold by chance for a
  // count of 0.
  EXPECT_TRUE(std::isnan(State_Battle::getTestCondition("").value));
}

TEST_F(State_BattleTutorialsTest, TheBattleCountsItsDefendersAndLeavesTheRestToTheParty) {
  auto s = openBattle();
  // A very high limit keeps the price of the heroes and the boost from stopping the actions below.
  s->setMaxPSI(100000);
  EXPECT_EQ(s->countThing("defender"), 1) << "the keeper stands from the start";
  s->tryPlaceDefender(ox, 8, 3);
  s->tryPlaceDefender(bow1, 8, 5);
  ASSERT_TRUE(s->_battlefield->getDefender(ox));
  // The keeper and the two heroes just placed: 1 + 2 = 3.
  EXPECT_EQ(s->countThing("defender"), 3);
  EXPECT_EQ(s->countThing("defender_"), 3) << "an empty suffix counts every class";
  EXPECT_EQ(s->countThing("defender_archer"), 1);
  EXPECT_EQ(s->countThing("defender_mage"), 0);
  EXPECT_EQ(s->countThing("defender-boost_mage"), 0);
  // Taken before the boost, because a hero may already have some. The test checks the difference
  // of one and not a fixed number.
  const double boost = s->countThing("defender-boost_berserker");
  s->tryBoost(s->_battlefield->getDefender(ox), true, true);
  EXPECT_EQ(s->countThing("defender-boost_berserker"), boost + 1);
  // Without a class the count takes in the whole field. It equals the berserkers' count, so the
  // other defenders add nothing to it.
  EXPECT_EQ(s->countThing("defender-boost"), boost + 1);
  // Only the part before the first "_" reaches the party's count.
  EXPECT_EQ(s->countThing("characters_anything"), s->State_TutorialHaver::countThing("characters"));
  // Guards the comparison above, which would also hold if both counts were 0.
  EXPECT_GT(s->countThing("characters_anything"), 0);
  // The text reads thing, comparison, number. With three defenders "eq:3" is met and "eq:2" is
  // not, while "has" is not the word expected and so is never met.
  EXPECT_TRUE(s->checkDontShowCondition("have", "defender:eq:3"));
  EXPECT_FALSE(s->checkDontShowCondition("have", "defender:eq:2"));
  EXPECT_FALSE(s->checkDontShowCondition("has", "defender:eq:3"));
}

TEST_F(State_BattleTutorialsTest, TheStartTutorialHoldsTheBattleUntilItIsClosed) {
  // Tutorials have to be switched on for their pages to open, so this is set before the battle is.
  showTutorials("default");
  auto s = openBattle();
  auto model = s->counter();
  // Ten steps are longer than the 0.1 s delay of the "start" trigger, so its page has had time to
  // open.
  step(10);
  auto popup = vellum::core::cast<Popup_Tutorial>(s->subState);
  ASSERT_TRUE(popup) << "the sample map's start tutorial is open";
  EXPECT_TRUE(s->list_tuts[0]->shownYet);
  // The count at the moment the page is open; it must be the same a second later.
  const int32_t held = model->steps;
  step(60);
  EXPECT_EQ(model->steps, held) << "the battle stands while the tutorial is open";
  EXPECT_EQ(s->subState, popup);
  // The bucket has two pages: the first call turns to the second page and the next one closes the
  // dialog.
  popup->onNext();
  popup->onNext();
  step(2);
  EXPECT_FALSE(s->subState);
  step(60);
  // About 60 model steps fit into this time at normal speed. Asking for more than 50 leaves room
  // for the frames around the close.
  EXPECT_GT(model->steps, held + 50) << "and runs on once it is closed";
}

// The flag is used up by the first "start", whether or not a prompt appears, so a later "start"
// can't offer the formation again.
TEST_F(State_BattleTutorialsTest, StartOffersTheSavedFormationAfterItsTutorials) {
  auto s = openBattle();
  s->showPromptBattleLayout = true;
  // The formation prompt is not shown here (no saved formation), but the flag is spent.
  s->tutTrigger("start", {}, false);
  EXPECT_FALSE(s->showPromptBattleLayout);
  s->showPromptBattleLayout = true;
  s->list_tuts.clear();
  // With no bucket left the call answers false, yet it must still get as far as the prompt and
  // clear the flag.
  EXPECT_FALSE(s->tutTrigger("start", {}, true));
  EXPECT_FALSE(s->showPromptBattleLayout) << "a delayed start no bucket waits for prompts too";
}

// The speed action knows a fixed set of words: ".5", "1/4" and "16.0" are among them, while "0.50"
// is not, although it is the same number. The psi action only ever raises the purse: 50 leaves 100
// alone, 300 becomes 300 and 9999 is cut to the limit of 500.
TEST_F(State_BattleTutorialsTest, TheSpeedAndPsiActionsReadTheirWordsAndAmounts) {
  struct Case {
    const char* action;
    Values params;
    double speed;
    double purse;
  };
  // From speed 1 and a purse of 100 under a cap of 500.
  const Case cases[] = {
      {"set_time", {".5"}, 0.5, 100},      {"set_time", {"1/4"}, 0.25, 100},
      {"set_time", {"pause"}, 0, 100},     {"set_time", {"16.0"}, 16, 100},
      {"set_time", {"3"}, 1, 100},         {"set_time", {"0.50"}, 1, 100},
      {"set_time", {}, 1, 100},            {"guarantee_psi", {"50"}, 1, 100},
      {"guarantee_psi", {"abc"}, 1, 100},  {"guarantee_psi", {""}, 1, 100},
      {"guarantee_psi", {}, 1, 100},       {"guarantee_psi", {"300"}, 1, 300},
      {"guarantee_psi", {"9999"}, 1, 500},
  };
  auto s = openBattle();
  for (const Case& c : cases) {
    std::string what = c.action;
    for (const auto& v : c.params) what += " " + v;
    // Each row starts again from speed 1 and the same purse, so rows don't depend on one another.
    // The limit is set first and the purse after it, so the purse is 100 whatever the new limit
    // did to it.
    s->changeTimeIndex(3);
    s->setMaxPSI(500, false);
    s->setPSI(100);
    s->list_delayed_tuts.clear();
    s->doTutAct(c.action, c.params);
    EXPECT_EQ(GameClock::timeMult, c.speed) << what;
    EXPECT_EQ(s->psi, c.purse) << what;
  }
  // The speed is a static of GameClock and outlives this screen, so it is put back to 1 for the
  // tests that follow.
  s->changeTimeIndex(3);
}

TEST_F(State_BattleTutorialsTest, EveryActionRaisesInstantKnownOrNot) {
  auto s = openBattle();
  // "set_time" gets no word here, so the speed is not changed and no "time" trigger joins the
  // queue. That leaves exactly one entry, "instant", for each action.
  for (const char* action : {"no_such_action", "hide_craters", "show_craters", "set_time"}) {
    s->list_delayed_tuts.clear();
    s->doTutAct(action, {});
    ASSERT_EQ(s->list_delayed_tuts.size(), 1u) << action;
    EXPECT_EQ(s->list_delayed_tuts[0].trigger, "instant") << action;
    EXPECT_EQ(s->list_delayed_tuts[0].delay, 0.1) << action;
    EXPECT_TRUE(s->list_delayed_tuts[0].values.empty()) << action;
  }
  // A bucket listening for "instant" follows the action.
  showTutorials("always");
  auto follow = bucket("instant", {});
  s->list_tuts = {follow};
  // Empties the queue and its running clock, so the delay of 0.1 s is counted from the action
  // below.
  s->list_delayed_tuts.clear();
  s->delayed_tuts = 0;
  s->doTutAct("hide_craters", {});
  EXPECT_FALSE(follow->shownYet);
  // Ten frames of 1/60 s are about 0.17 s, more than the delay. Right after the action the bucket
  // must still be waiting.
  for (int i = 0; i < 10; ++i) tick(*s);
  EXPECT_TRUE(follow->shownYet);
}

// Each action looks its hero up on the field first and does nothing when the hero isn't there. The
// position of the handle differs: it comes third for "select_defender" and second for "setdefval".
TEST_F(State_BattleTutorialsTest, TheDefenderActionsActOnlyOnHeroesOnTheField) {
  auto s = openBattle();
  s->setMaxPSI(100000);
  const double purse = s->psi;
  // Off the field: no selection changes.
  s->doTutAct("select_defender", {"berserker", "", "ox"});
  EXPECT_FALSE(s->_selectedDefender);
  // The hero isn't placed yet, so there is nothing to set. The same call is made again further
  // down, where it must take effect.
  s->doTutAct("setdefval", {"berserker", "ox", "dont_attack", "true"});
  // The protected hero is found by its kind alone.
  s->doTutAct("select_defender", {"mcguffin"});
  auto keeperSprite = s->_battlefield->getDefender(keeper);
  ASSERT_TRUE(keeperSprite);
  EXPECT_EQ(s->_selectedDefender, keeperSprite);
  // Without a handle another hero is not found: the selection stays.
  s->tryPlaceDefender(ox, 8, 3);
  auto oxSprite = s->_battlefield->getDefender(ox);
  ASSERT_TRUE(oxSprite);
  // Class alone is not enough for an ordinary hero. The next call shows that empty strings count
  // the same as parameters left out.
  s->doTutAct("select_defender", {"berserker"});
  EXPECT_EQ(s->_selectedDefender, keeperSprite);
  s->doTutAct("select_defender", {"berserker", "", "", "", ""});
  EXPECT_EQ(s->_selectedDefender, keeperSprite) << "as a map's action without p3 reads";
  s->doTutAct("select_defender", {"berserker", "", "ox"});
  EXPECT_EQ(s->_selectedDefender, oxSprite);
  s->doTutAct("setdefval", {"berserker", "ox", "dont_attack", "true"});
  EXPECT_TRUE(oxSprite->dont_attack);
  // "summon" without x and y: the ally stands on the square (0, 0), for no psi.
  const double afterOx = s->psi;
  // Placing the hero by hand did cost psi, so an unchanged purse after "summon" means something.
  EXPECT_LT(afterOx, purse);
  // The parameters are class, handle, x and y; an empty coordinate is read as 0.
  s->doTutAct("summon", {"archer", "bow1", "", ""});
  auto ally = s->_battlefield->getDefender(bow1);
  ASSERT_TRUE(ally);
  EXPECT_EQ(ally->squareX, 0);
  EXPECT_EQ(ally->squareY, 0);
  EXPECT_EQ(s->psi, afterOx);
  // "friend_spell" without the enemy on the field does not even aim the pointer.
  s->_battlefield->setMouseSquareLoc(3, 4, 0.1, 0.1);
  // No enemy of that name is on the field, so the action must stop before it moves the pointer
  // square away from 3, 4.
  s->doTutAct("friend_spell", {"berserker", "ox", "zap", "nobody"});
  EXPECT_EQ(s->_battlefield->_mouseSquareX, 3);
  EXPECT_EQ(s->_battlefield->_mouseSquareY, 4);
  // "spawn" sends the enemy outside the waves.
  EXPECT_FALSE(s->_model->findEnemyByName("bog_hulk"));
  s->doTutAct("spawn", {"bog_hulk", "2", "a"});
  EXPECT_TRUE(s->_model->findEnemyByName("bog_hulk"));
}

// Each row names a target as a tutorial page would and gives the rectangle an arrow should point
// at, or none. The expected rectangles come from the live sprites, so the table is built only
// after the field has been arranged.
TEST_F(State_BattleTutorialsTest, ArrowsFindTheirTargetsByNameAndParameter) {
  using vellum::geom::Rectangle;
  using Answer = std::optional<Rectangle>;
  auto s = openBattle();
  s->setMaxPSI(100000);
  auto& f = *s->_battlefield;
  // Gives no rectangle for a missing object, the same answer the screen gives for an unknown
  // target.
  auto rect = [](const auto& w) -> Answer {
    if (!w) return std::nullopt;
    return Rectangle(w->x, w->y, w->get_width(), w->get_height());
  };
  ASSERT_FALSE(f.locSigils.empty());
  auto startSigil = f.locSigils[0];
  ASSERT_EQ(startSigil->name, "start_a");
  // A second start sigil of the same location: the first answers.
  auto twin = vellum::core::make<kite::addons::ui::KtUISprite>(7.0, 9.0);
  twin->name = "start_a";
  f.locSigils.push_back(twin);
  // A shifted origin makes the offset visible: square 3,2 must land 3 + 2 = 5 squares across and 2
  // + 1 = 3 down. With the origin at 0 a forgotten offset would go unnoticed.
  f.squareOriginX = 2;
  f.squareOriginY = 1;
  const double sw = f.squareWidth, sh = f.squareHeight;
  // With squares of size 0 the expected places would all fall together and prove nothing.
  ASSERT_GT(sw, 0);
  // Asked before the hero is placed and checked later, next to the same question with the hero on
  // the field.
  Answer noDefender = s->getTutTargetObject("defender", "berserker_ox");
  s->tryPlaceDefender(ox, 8, 3);
  auto oxSprite = f.getDefender(ox);
  ASSERT_TRUE(oxSprite);
  auto waveBar = s->_enemyWaveBar;
  ASSERT_TRUE(waveBar);
  ASSERT_TRUE(s->_mcguffinMenu);
  struct Case {
    const char* type;
    const char* value;
    Answer expected;
  };
  // A defender is named by exactly class and handle: "berserker" has too few parts and
  // "berserker_ox_2" too many. Waves can be named by number or by enemy.
  const Case cases[] = {
      {"defender", "berserker_ox", Rectangle(oxSprite->x, oxSprite->y, sw, sh)},
      {"defender", "berserker", std::nullopt},
      {"defender", "berserker_ox_2", std::nullopt},
      {"defender", "archer_bow1", std::nullopt},
      {"start", "a", rect(startSigil)},
      {"end", "a", rect(f.locSigils[1])},
      {"start", "b", std::nullopt},
      {"square", "0,0", Rectangle(f.get_x() + 2 * sw, f.get_y() + sh, sw, sh)},
      {"square", "3,2", Rectangle(f.get_x() + 5 * sw, f.get_y() + 3 * sh, sw, sh)},
      {"square", "nowhere", std::nullopt},
      {"time_button", "0.5", rect(std::dynamic_pointer_cast<kite::KtSprite>(s->getTimeButtonFromIndex(2)))},
      {"mcguffin_menu_asset", "psi", rect(s->_mcguffinMenu->psiBar)},
      {"mcguffin_menu_asset", "hp", rect(s->_mcguffinMenu->healthBar)},
      {"class_tab", "berserker", s->charMenu()->getCharTabRectangle("berserker")},
      {"wave", "1", waveBar->getWaveBlockRectFocusIcon(1, "")},
      {"wave", "mire_rat", waveBar->getWaveBlockRectFocusIcon(-1, "mire_rat")},
      {"wave_sigil", "mire_rat", waveBar->getWaveBlockRectFocusSigil(-1, "mire_rat")},
      {"no_such_target", "1", std::nullopt},
  };
  EXPECT_EQ(noDefender, std::nullopt) << "a hero not on the field";
  // These rows are "start", "time_button" and "psi". If their objects were missing, both sides
  // would be empty and match, so a rectangle is demanded here. The indices follow the table's
  // order and must be changed with it.
  EXPECT_TRUE(cases[4].expected && cases[10].expected && cases[11].expected);
  for (const Case& c : cases)
    EXPECT_EQ(s->getTutTargetObject(c.type, c.value), c.expected) << c.type << " " << c.value;
}

// The page opens if the site was not yet won on "casual" or the bucket is marked to show always.
// The bucket counts as shown in each case, so it does not come up again in the same battle.
TEST_F(State_BattleTutorialsTest, AWonSitesTutorialsShowOnlyWhenMarkedAlwaysShow) {
  // With both options at "default" the screen's flag decides: a site won on "casual" shows
  // only its always-shown buckets.
  showTutorials("default");
  struct Case {
    bool wonOnCasual;
    bool alwaysShow;
    bool opens;
  };
  const Case cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wonOnCasual) + " " + std::to_string(c.alwaysShow));
    auto s = openBattle();
    // The map's own start page may already be open. It is closed first, so a dialog seen later can
    // only come from the bucket under test.
    if (s->subState) {
      s->subState->close();
      step(2);
    }
    if (!hub->get_currGameProgress()) hub->gameProgress_normal = make<GameProgress>();
    auto progress = hub->get_currGameProgress();
    ASSERT_TRUE(progress);
    // Set after the battle was opened, so the win has to be looked up when the trigger is raised
    // and not remembered from the set-up.
    if (c.wonOnCasual) progress->setPearlProgress("harrow_ford", "casual", "passed");
    auto b = make<TutorialBucket>("go", TutorialBucket::Pairs{},
                                  TutorialBucket::Pages{make<TutorialEntry>("Go", "on")});
    b->always_show = c.alwaysShow;
    s->list_tuts = {b};
    s->tutTrigger("go", {}, false);
    EXPECT_TRUE(b->shownYet);
    step(1);
    EXPECT_EQ(vellum::core::cast<Popup_Tutorial>(s->subState) != nullptr, c.opens);
    if (s->subState) {
      s->subState->close();
      step(2);
    }
    // The progress belongs to the hub and not to the screen, so the win is taken back before the
    // next case opens its battle.
    progress->setPearlProgress("harrow_ford", "casual", "none");
  }
}

// Goes through real input, a mouse click and the hot-key call, to check that the player's actions
// raise the triggers the buckets wait for.
TEST_F(State_BattleTutorialsTest, AClickOnADefenderAndTheSpeedKeyRaiseTheirTriggers) {
  auto s = openBattle();
  s->setMaxPSI(100000);
  s->tryPlaceDefender(ox, 8, 3);
  auto oxSprite = s->_battlefield->getDefender(ox);
  ASSERT_TRUE(oxSprite);
  step(60);
  // This bucket waits for another class. It must stay untouched, which shows that the click's
  // class and handle were passed on correctly.
  auto other = bucket("select_defender", {{"class", "archer"}, {"handle", "any"}});
  auto selected = bucket("select_defender", {{"class", "berserker"}, {"handle", "ox"}});
  auto faster = bucket("time", {{"time", "2"}});
  showTutorials("always");
  s->list_tuts = {other, selected, faster};
  // The player's click in the middle of the defender's square.
  auto& f = *s->_battlefield;
  // The half puts the pointer in the middle of column 8 and row 3, and the origin shifts it as it
  // does the drawn squares.
  const double x = f.get_x() + (8.5 + f.squareOriginX) * f.squareWidth;
  const double y = f.get_y() + (3.5 + f.squareOriginY) * f.squareHeight;
  // The position is set a step before the press, and press and release fall in different steps, so
  // each change can be noticed on its own frame.
  stage->setPointerPosition(x, y);
  step();
  stage->dispatchEvent(make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  step();
  stage->dispatchEvent(make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
  step(10);
  EXPECT_EQ(s->_selectedDefender, oxSprite);
  EXPECT_TRUE(selected->shownYet);
  EXPECT_FALSE(other->shownYet);
  EXPECT_FALSE(faster->shownYet);
  // The speed hot key, as the key manager calls it: one step up from 1 is 2.
  s->changeTimeIndex(3);
  s->onHotKey("time", 1, 2);
  EXPECT_EQ(GameClock::timeMult, 2);
  // The speed changes at once, but its trigger waits in the queue for 0.1 s, so the bucket needs a
  // few more steps.
  step(10);
  EXPECT_TRUE(faster->shownYet);
  s->changeTimeIndex(3);
}

// Checks the tutorials that come with the sample map against the numbers of its battle, so an edit
// to the map that breaks them shows up here.
TEST_F(State_BattleTutorialsTest, TheSampleBattlesTutorialsPointAtTheWaveAndTopUpThePurse) {
  auto s = openBattle();
  ASSERT_EQ(s->list_tuts.size(), 3u);
  auto kill = s->list_tuts[1];
  EXPECT_EQ(kill->trigger, "kill");
  // The bucket asks for at least three kills: two are not enough and three are.
  EXPECT_FALSE(s->checkTrigger(kill, {"2", "mire_rat"}));
  EXPECT_TRUE(s->checkTrigger(kill, {"3", "mire_rat"}));
  ASSERT_EQ(kill->list_tuts.size(), 1u);
  EXPECT_EQ(kill->list_tuts[0]->tut_arrow_target_type, "wave");
  // The bar's first block, there while a wave is to come; with none, the page's own point is
  // the bar's bottom edge, not a place in the page's text.
  EXPECT_EQ(kill->list_tuts[0]->tut_arrow_target_value, "0");
  EXPECT_TRUE(s->getTutTargetObject("wave", "0"));
  EXPECT_EQ(kill->list_tuts[0]->tut_arrow_point->y, 40);
  auto psi = s->list_tuts[2];
  EXPECT_EQ(psi->trigger, "reach_wave");
  // The third wave, whichever hulk the pass sends; not the rats' second.
  EXPECT_TRUE(s->checkTrigger(psi, {"2", "bog_hulk", "1", "2"}));
  EXPECT_TRUE(s->checkTrigger(psi, {"2", "bog_hulk_plus", "1", "2"}));
  // Wave numbers in the trigger start at 0, so "2" is the third wave and "1" the second.
  EXPECT_FALSE(s->checkTrigger(psi, {"1", "mire_rat", "6", "1"}));
  s->setMaxPSI(500, false);
  // 20 lies well under the promised amount. The result is 150 and not 170, so the purse is filled
  // up to the amount and the amount is not added.
  s->setPSI(20);
  showTutorials("always");
  s->showTutorialBucket(psi);
  EXPECT_EQ(s->psi, 150);
  EXPECT_TRUE(psi->shownYet);
}

// The ford's gift of psi is a rule of its battle: a restart, or a try after a loss, gets it as
// the first try did, only the page it came with is not shown again.
TEST_F(State_BattleTutorialsTest, ARestartedFordStillGetsItsGiftOfPsi) {
  showTutorials("always");
  if (!hub->get_currGameProgress()) hub->gameProgress_normal = make<GameProgress>();
  auto progress = hub->get_currGameProgress();
  ASSERT_TRUE(progress);
  // The order counts: the first round has to run before its page is marked as seen.
  for (const bool closedBefore : {false, true}) {
    SCOPED_TRACE(closedBefore ? "a restart after its page was closed" : "the first try");
    // The mark is stored with the player's progress, so it holds for the battle opened next, as it
    // would after a restart.
    if (closedBefore) progress->setGenericTrigger("tutorial_ford_psi", "seen");
    auto s = openBattle();
    if (s->subState) {
      s->subState->close();
      step(2);
    }
    s->setMaxPSI(500, false);
    s->setPSI(20);
    // The last argument asks for the trigger to be handled at once, so the purse can be checked
    // without running any steps.
    s->tutTrigger("reach_wave", {"2", "bog_hulk", "1", "3"}, false);
    EXPECT_EQ(s->psi, 150);
    step(1);
    EXPECT_EQ(vellum::core::cast<Popup_Tutorial>(s->subState) != nullptr, !closedBefore);
    if (s->subState) {
      s->subState->close();
      step(2);
    }
  }
  // Clears the mark, since the progress outlasts the screens made here.
  progress->setGenericTrigger("tutorial_ford_psi", "");
}

// The gift comes as the hulk's wave is sent, in both passes: the second sends the hulk of its
// own kind, which a trigger naming the first pass's hulk never met. The waves are called early
// and the battle held open, so only the third wave's coming can top the purse up.
TEST_F(State_BattleTutorialsTest, TheFordsGiftOfPsiComesWithTheThirdWaveInBothPasses) {
  for (const bool plus : {false, true}) {
    SCOPED_TRACE(plus ? "the second pass" : "the first pass");
    // Chosen before the battle opens, so the pass is already settled when the screen is set up.
    hub->PLAY_PLUS = plus;
    auto s = openBattle();
    auto model = s->counter();
    ASSERT_TRUE(model);
    model->holdEnd = true;
    s->setMaxPSI(500, false);
    s->setPSI(20);
    // The request for the next wave is made anew on each step. The limit of 600 steps ends the
    // loop if no wave comes, and the assertion after it then reports the count.
    for (int32_t i = 0; i < 600 && model->wavesCount < 2; ++i) {
      model->forceNextWave = true;
      step();
    }
    ASSERT_EQ(model->wavesCount, 2);
    // Half a second is longer than the 0.1 s a trigger may wait, so a gift tied to one of the
    // first two waves would have arrived by now.
    step(30);
    // Only an upper bound is checked, so a small change to the purse during the fight does not
    // matter.
    EXPECT_LT(s->psi, 150) << "no gift before the third wave";
    for (int32_t i = 0; i < 600 && model->wavesCount < 3; ++i) {
      model->forceNextWave = true;
      step();
    }
    ASSERT_EQ(model->wavesCount, 3);
    step(30);
    EXPECT_EQ(s->psi, 150);
  }
  // The flag sits on the shared hub, so it is put back for the tests that follow.
  hub->PLAY_PLUS = false;
}

// The rosters, the purse and the shown buckets of the screen's battle, one line.
std::string battleDigest(State_Battle& s) {
  // Two runs are compared by these lines, so the order of the rosters matters as well as their
  // content. Empty places in a roster are skipped, and an enemy without an id is written as "?".
  std::string out = "psi " + std::to_string(s.psi) + " E[";
  for (const auto& e : s._model->getAllEnemies())
    if (e)
      out += e->unique_id.value_or("?") + "@" + std::to_string(e->squareX) + "," +
             std::to_string(e->squareY) + ":" + std::to_string(e->health) + " ";
  out += "] D[";
  for (const auto& d : s._model->getAllDefenders())
    if (d) out += std::to_string(d->squareX) + "," + std::to_string(d->squareY) + ":" +
                  std::to_string(d->health) + " ";
  out += "] T[";
  // One digit for each bucket in list order, so the first digit after "T[" is the start tutorial.
  for (const auto& b : s.list_tuts) out += b->shownYet ? "1" : "0";
  return out + "]";
}

// Plays twenty seconds of the sample battle twice from one seed, with tutorials opening and
// closing on the way, and compares the state line by line.
TEST_F(State_BattleTutorialsTest, TheSampleBattleWithItsTutorialsReplaysFromOneSeed) {
  showTutorials("default");
  auto run = [this] {
    // Seeded before the battle opens, so numbers drawn during the set-up are repeated as well.
    kite::KtG::random->set_initialSeed(11);
    auto s = openBattle();
    s->setMaxPSI(100000);
    std::vector<std::string> lines;
    for (int i = 0; i < 1200; ++i) {
      // The hero comes at a fixed step and not at a time read from a clock, so both runs place him
      // at the same point of the battle.
      if (i == 30) s->tryPlaceDefender(ox, 4, 5);
      // Every tutorial is closed as it opens, as a player paging through it would.
      if (auto popup = vellum::core::cast<Popup_Tutorial>(s->subState)) popup->close();
      step();
      // One line at step 0 and at each 60th after it, the last at 1140: 20 lines. Comparing
      // several moments shows roughly when two runs begin to differ.
      if (i % 60 == 0) lines.push_back(battleDigest(*s));
    }
    return lines;
  };
  const auto first = run();
  const auto second = run();
  // The last line is read below, and an empty list has none.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  EXPECT_NE(first.back().find("T[1"), std::string::npos) << "the start tutorial was shown";
}

}  // namespace
}  // namespace com::corvanta::vexil
