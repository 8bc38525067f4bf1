// The tutorial engine of the game screens: its own copies of the buckets, the start trigger,
// the two delay queues (triggers on the step's time, offered buckets on the game clock),
// immediate matching (retired, shown, passed over), showing under the player's options, the
// popup request, unlocking, the synthetic click and the counting conditions.
#include "vexil/screens/State_TutorialHaver.h"

#include <gtest/gtest.h>

#include "CountingAllocatorCount.h"

#include "kite/math/KtPoint.h"
#include "vexil/ScreenFixture.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/tutorials/TutorialAction.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/tutorials/TutorialEntry.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using Texts = std::vector<std::string>;

// A tutorial screen whose buckets take the values "yes" (and any values for "start"), whose
// condition "bad" holds and whose "things" count 3.9; it records what it shows and does.
class TutScreen : public State_TutorialHaver {
 public:
  // All hooks write to this one list, so a single comparison checks what ran and in which order.
  Texts log;
  // Judges the values alone. The trigger's name is matched by the engine, since "go" with "yes"
  // does not show a bucket that listens to "other".
  bool checkTrigger(const Ref<TutorialBucket>& b, const std::vector<std::string>& values) override {
    return b->trigger == "start" || (!values.empty() && values[0] == "yes");
  }
  bool checkDontShowCondition(const std::string& kind, const std::string&) override {
    return kind == "bad";
  }
  // The fraction is there to show truncation. Other names go to the base class, so the party
  // counts in the last test run the real code.
  double countThing(const std::string& thing) override {
    return thing == "things" ? 3.9 : State_TutorialHaver::countThing(thing);
  }
  // Logs the id and the first parameter, so the action "jump" made by the helper below reads "act
  // jump:p".
  void doTutAct(const std::string& id, const std::vector<std::string>& params) override {
    log.push_back("act " + id + (params.empty() ? "" : ":" + params[0]));
  }
  void onShowTutorialBucket(const Ref<TutorialBucket>& b) override {
    log.push_back("shown " + b->trigger + (b->id.empty() ? "" : "#" + b->id));
  }
  // Replaces the offer with a log line, so a bucket found ready is recorded and not shown.
  void checkTriggerReady(const Ref<TutorialBucket>& b) override { log.push_back("ready " + b->id); }
};

class State_TutorialHaverTest : public testing::ScreenFixture {
 protected:
  // Opens a screen on the given buckets. What the opening itself logged is cleared, so a test sees
  // just what it caused. The buckets in list_tuts are copies, so later checks of shownYet or
  // locked must read those and not the ones passed in.
  Ref<TutScreen> openTut(const std::vector<Ref<TutorialBucket>>& buckets) {
    auto s = make<TutScreen>();
    open(s);
    s->setTutList(buckets);
    // The start trigger is tested on its own.
    s->tut_waiting = false;
    s->log.clear();
    return s;
  }
  static Ref<TutorialBucket> bucket(const std::string& trigger, const std::string& id = "",
                                    bool locked = false, const std::string& unlocks = "",
                                    TutorialBucket::Pages pages = {},
                                    TutorialBucket::Actions actions = {}) {
    auto b = make<TutorialBucket>(trigger, TutorialBucket::Pairs{}, std::move(pages),
                                  TutorialBucket::Pairs{}, locked, unlocks, std::move(actions));
    // The id is set afterwards because the constructor call has no place for it. It still reaches
    // the screen, as openTut copies the bucket later.
    b->id = id;
    return b;
  }
  static Ref<TutorialEntry> plainPage() { return make<TutorialEntry>("Plain", "text"); }
  // Same type and text as the plain page, so the title alone makes the engine count it as dialogue
  // and put it under show_dialogue instead of show_tutorials.
  static Ref<TutorialEntry> speechPage() { return make<TutorialEntry>("TALK_ASH", "text"); }
  static Ref<TutorialAction> action(const std::string& id) {
    return make<TutorialAction>(id, Texts{"p", "", "", "", ""});
  }
  // One step of the screen: the game clock the framework would set, then the engine.
  static void step(const Ref<TutScreen>& s, double e) {
    // The engine gets the raw time as an argument and the scaled time through the clock. With
    // timeMult at 4, a step of 0.1 s moves the game clock by 0.4 s, and at 0 it does not move it
    // at all.
    GameClock::elapsed = e * GameClock::timeMult;
    s->updateTutorial(e);
  }
  // Replaces the whole options object with one that holds these two settings. It has to run before
  // the trigger, because the pages are sorted out when a bucket is shown.
  void setOptions(const std::string& tutorials, const std::string& dialogue) {
    auto opts = vellum::core::Dynamic::map();
    auto gameplay = vellum::core::Dynamic::map();
    gameplay->set("show_tutorials", tutorials);
    gameplay->set("show_dialogue", dialogue);
    opts->set("gameplay", gameplay);
    hub->options = make<OptionsData>(vellum::core::Dynamic(opts));
  }
};

TEST_F(State_TutorialHaverTest, TheScreenKeepsCopiesSoShowingNeverMarksTheSharedTable) {
  auto shared = bucket("go", "", false, "", {plainPage(), speechPage()});
  auto s = openTut({shared});
  // The false asks for the trigger to be raised at once, past the delay queue, so the log can be
  // read without a step.
  s->tutTrigger("go", {"yes"}, false);
  EXPECT_EQ(s->log, Texts{"shown go"});
  EXPECT_TRUE(s->list_tuts[0]->shownYet);
  EXPECT_FALSE(shared->shownYet);
  EXPECT_NE(s->list_tuts[0], shared);
  setOptions("never", "always");
  auto again = openTut({shared});
  again->tutTrigger("go", {"yes"}, false);
  // "never" takes away the plain page and "always" keeps the speech page, which leaves one of the
  // two.
  EXPECT_EQ(again->list_tuts[0]->list_tuts.size(), 1u) << "the screen's copy loses the page";
  EXPECT_EQ(shared->list_tuts.size(), 2u) << "the hub's bucket keeps both";
}

TEST_F(State_TutorialHaverTest, StartIsRaisedInTheSeventhSixtiethOfASecond) {
  auto s = openTut({bucket("start"), bucket("start", "second")});
  // openTut switched the start trigger off, so it is armed again here with no time waited yet.
  s->tut_waiting = true;
  s->tut_wait = 0;
  for (int i = 1; i <= 6; ++i) step(s, 1.0 / 60);
  EXPECT_TRUE(s->log.empty()) << "six steps add up to 0.0999... s";
  EXPECT_TRUE(s->tut_waiting);
  step(s, 1.0 / 60);
  EXPECT_EQ(s->log, (Texts{"shown start", "shown start#second"}))
      << "one trigger shows every bucket that takes it";
  EXPECT_FALSE(s->tut_waiting);
  step(s, 1);
  EXPECT_EQ(s->log.size(), 2u) << "once";
}

TEST_F(State_TutorialHaverTest, ADelayedTriggerIsQueuedAndRaisedWhenItsDelayRunsOut) {
  auto s = openTut({bucket("go"), bucket("other")});
  std::vector<std::string> values{"yes"};
  EXPECT_TRUE(s->tutTrigger("go", values)) << "an unshown bucket listens";
  // No bucket listens to this name, so the answer is false, yet the trigger is queued all the
  // same: the count below is 2.
  EXPECT_FALSE(s->tutTrigger("nobody", {}));
  ASSERT_EQ(s->delayed_tuts, 2);
  EXPECT_EQ(s->list_delayed_tuts[0].trigger, "go");
  EXPECT_EQ(s->list_delayed_tuts[0].delay, 0.1) << "the default delay";
  EXPECT_EQ(s->list_delayed_tuts[0].values, values);
  for (int i = 1; i <= 6; ++i) step(s, 1.0 / 60);
  EXPECT_TRUE(s->log.empty()) << "a tiny remainder is left after six steps";
  EXPECT_GT(s->list_delayed_tuts[0].delay, 0);
  step(s, 1.0 / 60);
  EXPECT_EQ(s->log, Texts{"shown go"});
  // The counter is kept beside the list and must go down with it when entries fall due.
  EXPECT_EQ(s->delayed_tuts, 0);
  EXPECT_TRUE(s->list_delayed_tuts.empty());
  EXPECT_FALSE(s->tutTrigger("go", {"yes"})) << "the bucket is shown now";
}

TEST_F(State_TutorialHaverTest, TriggersFallDueInQueueOrderAndLaterOnesWait) {
  auto s = openTut({bucket("a"), bucket("b"), bucket("c")});
  s->tutTrigger("a", {"yes"}, true, 0.05);
  s->tutTrigger("b", {"yes"}, true, 0.2);
  s->tutTrigger("c", {"yes"}, true, 0.05);
  // The step takes 0.1 s from each delay: a and c drop below zero and are raised, b keeps 0.1 s. c
  // stands behind the waiting b, so the walk over the queue has to go on past an entry that is not
  // due.
  step(s, 0.1);
  EXPECT_EQ(s->log, (Texts{"shown a", "shown c"}));
  ASSERT_EQ(s->list_delayed_tuts.size(), 1u);
  EXPECT_EQ(s->list_delayed_tuts[0].trigger, "b");
  EXPECT_NEAR(s->list_delayed_tuts[0].delay, 0.1, 1e-12);
  EXPECT_EQ(s->delayed_tuts, 1);
}

// A queued trigger takes the storage of one that fell due: enemies near the end raise one every
// few steps. The entry taken carries the new trigger and values alone, however many the old had.
TEST_F(State_TutorialHaverTest, AQueuedTriggerReusesAFallenDueEntryAndCarriesOnlyItsOwnValues) {
  auto s = openTut({bucket("go")});
  // Three values, the first too long for a string's own buffer, so a leftover would show in the
  // next entry and a copy into fresh storage would allocate.
  const Texts longValues{"a value longer than a string keeps in place", "second", "third"};
  // Kept: a name this long would be a new string at every call.
  const std::string longName = "enemy_approach_end_of_the_road";
  s->tutTrigger(longName, longValues);
  // Longer than the default delay of 0.1 s, so the trigger falls due in one step. No bucket
  // listens to the name, so nothing is logged.
  step(s, 0.2);
  ASSERT_TRUE(s->list_delayed_tuts.empty());
  s->tutTrigger("go", {"no"});
  ASSERT_EQ(s->list_delayed_tuts.size(), 1u);
  EXPECT_EQ(s->list_delayed_tuts[0].trigger, "go");
  EXPECT_EQ(s->list_delayed_tuts[0].values, Texts{"no"}) << "none of the old entry's values";
  EXPECT_EQ(s->list_delayed_tuts[0].delay, 0.1);
  step(s, 0.2);
  EXPECT_TRUE(s->log.empty()) << "\"no\" shows nothing";
  // The kept entry grows to the long values once.
  s->tutTrigger(longName, longValues);
  step(s, 0.2);
  // The storage is already large enough from the round before, so queueing and raising the same
  // trigger again must not allocate.
  const uint64_t made = countingAllocator::countOver(50, [&] {
    s->tutTrigger(longName, longValues);
    step(s, 0.2);
  });
  EXPECT_EQ(made, 0u);
  // The earlier "no" did not retire the bucket, so it can still be shown, now from a reused entry.
  s->tutTrigger("go", {"yes"});
  step(s, 0.2);
  EXPECT_EQ(s->log, Texts{"shown go"});
}

TEST_F(State_TutorialHaverTest, OfferedBucketsCountGameTimeAndFallDueTogether) {
  auto s = openTut({});
  // These buckets are not in the screen's list. They are offered as they are, without a copy, so
  // their own shownYet is the one that gets set.
  auto first = bucket("x", "first"), second = bucket("y", "second");
  s->autoTrigger(first);
  s->autoTrigger(second, true, 0.1);
  EXPECT_EQ(s->delayed_auto_tuts, 2);
  EXPECT_EQ(s->list_delayed_auto_tuts[0].delay, 0.25) << "the default delay";
  GameClock::timeMult = 0;
  s->tutTrigger("z", {}, true, 0.01);
  // Ten seconds of step time but none of game time, so the two offered buckets keep their delays
  // while the trigger of 0.01 s is raised.
  for (int i = 0; i < 100; ++i) step(s, 0.1);
  EXPECT_EQ(s->delayed_auto_tuts, 2) << "paused: offered buckets stand still";
  EXPECT_EQ(s->delayed_tuts, 0) << "while queued triggers still fall due";
  GameClock::timeMult = 4;
  // 0.1 s at fourfold speed is 0.4 s of game time, more than both the default 0.25 s and the 0.1
  // s.
  step(s, 0.1);
  EXPECT_EQ(s->log, (Texts{"shown x#first", "shown y#second"}))
      << "both due in one step, in queue order, without trigger matching";
  EXPECT_EQ(s->delayed_auto_tuts, 0);
  EXPECT_TRUE(s->list_delayed_auto_tuts.empty());
  s->autoTrigger(first, false);
  EXPECT_EQ(s->log.size(), 2u) << "a shown bucket is not offered again";
  auto retired = bucket("x", "retired", true);
  s->autoTrigger(retired, false);
  EXPECT_TRUE(retired->shownYet) << "a locked bucket offered directly is retired";
  EXPECT_EQ(s->log.size(), 2u);
}

TEST_F(State_TutorialHaverTest, ADelayedAnswerCountsUnshownBucketsWhateverHoldsThemBack) {
  auto conditioned = bucket("held");
  conditioned->dont_show_conds.push_back(make<StructStringStringPair>("bad", "x"));
  auto s = openTut({bucket("locked", "l", true), conditioned});
  EXPECT_TRUE(s->tutTrigger("locked", {"yes"}));
  EXPECT_TRUE(s->tutTrigger("held", {"yes"}));
  // No bucket has this name. The pass over the list still marks the locked and the conditioned
  // bucket as shown, because holding back is checked whatever the trigger is.
  s->tutTrigger("anything", {}, false);
  EXPECT_TRUE(s->list_tuts[0]->shownYet) << "the first immediate trigger retires it";
  EXPECT_TRUE(s->list_tuts[1]->shownYet);
  EXPECT_FALSE(s->tutTrigger("locked", {"yes"}));
  EXPECT_TRUE(s->log.empty());
}

TEST_F(State_TutorialHaverTest, AnImmediateTriggerRetiresHeldBackBucketsAndUnlocksByShowing) {
  auto conditioned = bucket("other", "c");
  conditioned->dont_show_conds.push_back(make<StructStringStringPair>("bad", "x"));
  // The order matters. Bucket 0 is locked when the pass starts and bucket 1 unlocks the id "later"
  // on being shown, which reaches bucket 0 behind it and bucket 4 ahead of it.
  auto s = openTut({bucket("go", "later", true), bucket("go", "", false, "later"), conditioned,
                    bucket("go", "picky"), bucket("other", "later", true)});
  // An immediate trigger answers false here even though it shows two buckets, so the answer does
  // not tell whether something was shown.
  EXPECT_FALSE(s->tutTrigger("go", {"yes"}, false));
  EXPECT_EQ(s->log, (Texts{"shown go", "shown go#picky"}));
  EXPECT_TRUE(s->list_tuts[2]->shownYet) << "its condition retires it whatever the trigger";
  // The locked buckets were retired before the second one unlocked both, so they wait now.
  for (size_t i : {0u, 4u}) {
    EXPECT_FALSE(s->list_tuts[i]->locked) << i;
    EXPECT_FALSE(s->list_tuts[i]->shownYet) << i;
  }
  // Bucket 0 is unlocked now and listens to "go", but the value does not fit. It is passed over
  // and not retired, so it can still be shown at the end.
  s->tutTrigger("go", {"no"}, false);
  EXPECT_EQ(s->log.size(), 2u) << "values that do not fit show nothing";
  s->log.clear();
  s->onCloseTutorial();
  EXPECT_EQ(s->log, (Texts{"ready later", "ready later"})) << "the waiting buckets are offered";
  s->tutTrigger("go", {"yes"}, false);
  // Bucket 0 is shown at last. Bucket 4 shares its id but listens to "other", so it stays waiting.
  EXPECT_EQ(s->log.back(), "shown go#later");
}

TEST_F(State_TutorialHaverTest, OptionsDecideWhichPagesShowAndNeverWhetherTheRulesRun) {
  struct Case {
    const char* tutorials;
    const char* dialogue;
    bool always;
    bool byDefault;
    size_t pages;   // of a plain and a speech page
    bool popup;
  };
  // "default" follows the byDefault argument: the third and fourth rows differ in it alone and
  // give no page and one page. An empty setting shows the pages even when byDefault is false, as
  // the last row has it, and always_show overrides "never" for both kinds.
  const Case cases[] = {
      {"never", "never", false, true, 0, false},
      {"never", "never", true, true, 2, true},
      {"default", "never", false, false, 0, false},
      {"default", "never", false, true, 1, true},
      {"never", "", false, true, 1, true},
      {"always", "default", false, false, 1, true},
      {"", "", false, false, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tutorials) + "/" + c.dialogue + (c.always ? " always" : "") +
                 (c.byDefault ? " by default" : ""));
    setOptions(c.tutorials, c.dialogue);
    auto b = bucket("go", "", false, "", {plainPage(), speechPage()},
                    {action("jump"), action("guarantee_psi")});
    // Set before openTut, since the screen works on a copy taken there.
    b->always_show = c.always;
    auto s = openTut({b});
    s->showTutorialBucket(s->list_tuts[0], c.byDefault);
    const auto& mine = s->list_tuts[0];
    EXPECT_TRUE(mine->shownYet) << "its rules ran: they do not run again at the next trigger";
    EXPECT_EQ(mine->list_tuts.size(), c.pages);
    // With no page left the popup must not be requested, although the bucket still counts as
    // shown.
    EXPECT_EQ(s->requestedTutorialPopup == mine, c.popup);
    // A rule runs whatever the options; an action serving the pages runs only with them.
    const Texts done = c.popup ? Texts{"act jump:p", "act guarantee_psi:p", "shown go"}
                               : Texts{"act guarantee_psi:p", "shown go"};
    EXPECT_EQ(s->log, done) << "the hook is called also when no page remains";
  }
}

TEST_F(State_TutorialHaverTest, ABucketClosedBeforeRunsItsRulesOnEveryTryWithoutItsPages) {
  setOptions("always", "always");
  const auto kept = hub->gameProgress_normal;
  // Closing the tutorial writes into the campaign, so a fresh one takes its place for this test
  // and the fixture's own is put back at the end.
  hub->gameProgress_normal = make<GameProgress>();
  auto shared = bucket("go", "psi", false, "", {plainPage()},
                       {action("set_time"), action("guarantee_psi"), action("spawn")});
  // The first try shows the page and runs every action; closing it books the bucket.
  auto first = openTut({shared});
  first->tutTrigger("go", {"yes"}, false);
  EXPECT_EQ(first->log, (Texts{"act set_time:p", "act guarantee_psi:p", "act spawn:p", "shown go#psi"}));
  ASSERT_EQ(first->requestedTutorialPopup, first->list_tuts[0]);
  first->onCloseTutorial();
  // The mark is stored under "tutorial_" and the bucket's id, so the next screens can tell that
  // psi was closed before.
  EXPECT_EQ(hub->gameProgress_normal->getGenericTrigger("tutorial_psi"), "seen");
  // A restart, or a try after a loss: the rules again, no page and none of its helpers.
  for (const auto& [tutorials, dialogue] : {std::pair{"always", "always"}, {"never", "never"}}) {
    SCOPED_TRACE(std::string(tutorials) + "/" + dialogue);
    setOptions(tutorials, dialogue);
    // Every try is a new screen that copies the shared bucket, whose shownYet was never set. What
    // is remembered between tries is the mark in the campaign.
    auto again = openTut({shared});
    EXPECT_FALSE(again->list_tuts[0]->shownYet) << "waits for its trigger";
    again->tutTrigger("go", {"yes"}, false);
    // set_time serves the page and is left out along with it, while the two rules run in their old
    // order.
    EXPECT_EQ(again->log, (Texts{"act guarantee_psi:p", "act spawn:p", "shown go#psi"}));
    EXPECT_EQ(again->requestedTutorialPopup, nullptr);
    again->log.clear();
    again->tutTrigger("go", {"yes"}, false);
    EXPECT_EQ(again->log, Texts{}) << "once a try";
  }
  hub->gameProgress_normal = kept;
}

TEST_F(State_TutorialHaverTest, OfOneTriggersBucketsOnlyTheLastPopupIsAskedFor) {
  auto s = openTut({bucket("go", "one", false, "", {plainPage()}, {action("a")}),
                    bucket("go", "two", false, "", {plainPage()}, {action("b")}),
                    bucket("go", "none", false, "", {}, {action("c")})});
  s->tutTrigger("go", {"yes"}, false);
  // The actions of all three buckets run, including those of the first, whose popup request is
  // replaced by the second.
  EXPECT_EQ(s->log, (Texts{"act a:p", "shown go#one", "act b:p", "shown go#two", "act c:p",
                           "shown go#none"}));
  EXPECT_EQ(s->requestedTutorialPopup, s->list_tuts[1]) << "a bucket without pages asks for none";
}

TEST_F(State_TutorialHaverTest, ASyntheticClickLastsOneStepUnlessHeld) {
  auto s = openTut({});
  ASSERT_TRUE(s->pending_click);
  s->generateMouseClick(12.5, 40);
  EXPECT_TRUE(s->pending_mouse);
  EXPECT_EQ(s->pending_click->x, 12.5);
  EXPECT_EQ(s->pending_click->y, 40);
  // While this is set, the step that would clear the click leaves it standing. Once it is off, the
  // next step clears it.
  s->override_pending_mouse = true;
  step(s, 0.01);
  EXPECT_TRUE(s->pending_mouse);
  s->override_pending_mouse = false;
  step(s, 0.01);
  EXPECT_FALSE(s->pending_mouse);
  s->makeTutorialMenu();
  EXPECT_FALSE(s->isBattleState) << "not a battle screen";
}

TEST_F(State_TutorialHaverTest, HaveConditionsCompareTruncatedCounts) {
  // A condition reads thing, comparison and number, parted by colons. Both numbers lose their
  // fraction: 3.9 counts as 3, so "gr:3" fails and "gr_eq:3.9" holds as 3 against 3. A comparison
  // not known in that spelling, such as GR_EQ, fails. A missing or unreadable number fails too and
  // is not taken as 0, or "nothing:eq:zero" would hold. A fourth part is ignored.
  struct Case {
    const char* condition;
    bool holds;
  };
  // "things" counts 3.9, which is 3.
  const Case cases[] = {{"things:eq:3", true},      {"things:gr:3", false},
                        {"things:gr_eq:3.9", true}, {"things:ls:4", true},
                        {"things:ls_eq:2", false},  {"things:GR_EQ:1", false},
                        {"things:ne:1", false},     {"nothing:eq:0", true},
                        {"things", false},          {"things:gr", false},
                        {"nothing:ls_eq", false},   {"nothing:eq:", false},
                        {"nothing:eq:zero", false}, {"things:eq:3:extra", true}};
  auto s = openTut({});
  for (const Case& c : cases) EXPECT_EQ(s->checkHave(c.condition), c.holds) << c.condition;
}

TEST_F(State_TutorialHaverTest, CountsOverThePartyAreCaseSensitiveAndZeroForTheUnknown) {
  auto party = make<PartyData>();
  hub->party_data = party;
  auto s = openTut({});
  // A party without rosters or gold must count as zero, so this is asked before anything is filled
  // in.
  EXPECT_EQ(s->countThing("gold"), 0);
  party->_list_classes = std::make_shared<std::vector<std::string>>(
      std::vector<std::string>{"mcguffin", "knight", "ranger"});
  // Blank members set by hand: this hub has no class tables.
  auto hero = [](const std::string& cls, int32_t level) {
    auto c = make<Character>();
    c->_charClass = cls;
    c->_level = level;
    c->_isHero = true;
    return c;
  };
  party->_mcguffin = hero("mcguffin", 9);
  party->_list_characters = std::make_shared<std::vector<PartyData::RosterRef>>();
  // The roster is a list of lists. Each class gets an inner list of its own with one hero in it,
  // in the same order as the class names above.
  for (auto [cls, level] : {std::pair<const char*, int32_t>{"mcguffin", 9}, {"knight", 4},
                            {"ranger", 7}})
    party->_list_characters->push_back(
        std::make_shared<std::vector<Ref<Character>>>(1, hero(cls, level)));
  party->gold = 120;
  party->gold_spent = 30;
  party->points_spent = 5;
  party->level_ups = 2;
  struct Case {
    const char* thing;
    double count;
  };
  // herolevel_notmcguffin is the highest level among the others: 7 from the ranger over 4 from the
  // knight, with the 9 left out. A class with no hero, a bare "herolevel" and "Gold" with a
  // capital all count 0. "money" and "scrap" read the same amount as "gold".
  const Case cases[] = {
      {"herolevel_notmcguffin", 7}, {"herolevel_knight", 4}, {"herolevel_mcguffin", 9},
      {"herolevel_archer", 0},      {"herolevel", 0},        {"classes", 3},
      {"gold", 120},                {"money", 120},          {"scrap", 120},
      {"Gold", 0},                  {"levels", 2},           {"spent_points", 5},
      {"spent_gold", 30},           {"spent_scrap", 30},     {"spent_time", 0},
      {"whatever", 0},              {"skilllevel_archer_0_slash", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(s->countThing(c.thing), c.count) << c.thing;
}

}  // namespace
}  // namespace com::corvanta::vexil
