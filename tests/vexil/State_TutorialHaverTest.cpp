// The tutorial base screen: its own copies of the buckets, the delay queue, the start trigger,
// immediate matching (retired, shown, passed over) and the counting conditions.
#include "vexil/screens/State_TutorialHaver.h"

#include <gtest/gtest.h>

#include "vexil/ScreenFixture.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/tutorials/TutorialBucket.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// A tutorial screen whose buckets take the values "yes", whose condition "bad" holds and
// whose "things" count 3; it records what it shows.
class TutScreen : public State_TutorialHaver {
 public:
  std::vector<std::string> shown;
  bool checkTrigger(const Ref<TutorialBucket>&, const std::vector<std::string>& values) override {
    return !values.empty() && values[0] == "yes";
  }
  bool checkDontShowCondition(const std::string& kind, const std::string&) override {
    return kind == "bad";
  }
  double countThing(const std::string& thing) override { return thing == "things" ? 3.9 : 0; }
  void onShowTutorialBucket(const Ref<TutorialBucket>& b) override {
    shown.push_back(b->trigger + (b->id.empty() ? "" : "#" + b->id));
  }
};

class State_TutorialHaverTest : public testing::ScreenFixture {
 protected:
  Ref<TutScreen> openTut(const std::vector<Ref<TutorialBucket>>& buckets) {
    auto s = make<TutScreen>();
    open(s);
    s->setTutList(buckets);
    return s;
  }
  static Ref<TutorialBucket> bucket(const std::string& trigger, const std::string& id = "",
                                    bool locked = false, const std::string& unlocks = "") {
    auto b = make<TutorialBucket>(trigger, locked, unlocks);
    b->id = id;
    return b;
  }
};

TEST_F(State_TutorialHaverTest, TheScreenKeepsCopiesSoShowingNeverMarksTheSharedTable) {
  auto shared = bucket("go");
  auto s = openTut({shared});
  s->tutTrigger("go", {"yes"}, false);
  EXPECT_EQ(s->shown, std::vector<std::string>{"go"});
  EXPECT_TRUE(s->list_tuts[0]->shownYet);
  EXPECT_FALSE(shared->shownYet);
}

TEST_F(State_TutorialHaverTest, ADelayedTriggerIsQueuedAndRaisedWhenItsDelayRunsOut) {
  auto s = openTut({bucket("go"), bucket("other")});
  std::vector<std::string> values{"yes"};
  EXPECT_TRUE(s->tutTrigger("go", values, true, 0.05)) << "an unshown bucket listens";
  EXPECT_FALSE(s->tutTrigger("nobody", {}, true, 0.05));
  ASSERT_EQ(s->delayed_tuts, 2);
  EXPECT_EQ(s->list_delayed_tuts[0].trigger, "go");
  EXPECT_EQ(s->list_delayed_tuts[0].values, values);
  EXPECT_TRUE(s->shown.empty()) << "nothing is shown when queued";
  s->updateTutorial(0.03);
  EXPECT_TRUE(s->shown.empty());
  s->updateTutorial(0.03);
  EXPECT_EQ(s->shown, std::vector<std::string>{"go"});
  EXPECT_EQ(s->delayed_tuts, 0);
  EXPECT_TRUE(s->list_delayed_tuts.empty());
  EXPECT_FALSE(s->tutTrigger("go", {"yes"})) << "the bucket is shown now";
}

TEST_F(State_TutorialHaverTest, StartIsRaisedOnceJustOverATenthOfASecondAfterTheScreenBegins) {
  // "start" carries no values, so this screen's buckets take any.
  struct StartScreen : TutScreen {
    bool checkTrigger(const Ref<TutorialBucket>&, const std::vector<std::string>&) override {
      return true;
    }
  };
  auto t = make<StartScreen>();
  open(t);
  t->setTutList({bucket("start"), bucket("start", "second")});
  t->tut_waiting = true;
  t->tut_wait = 0;
  t->updateTutorial(0.1);
  EXPECT_TRUE(t->shown.empty()) << "0.1 s is not over 0.1 s";
  t->updateTutorial(0.001);
  EXPECT_EQ(t->shown, (std::vector<std::string>{"start", "start#second"}))
      << "one trigger shows every bucket that takes it";
  EXPECT_FALSE(t->tut_waiting);
  t->updateTutorial(1);
  EXPECT_EQ(t->shown.size(), 2u);
}

TEST_F(State_TutorialHaverTest, AnImmediateTriggerRetiresHeldBackBucketsAndUnlocksByShowing) {
  auto conditioned = bucket("other", "c");
  conditioned->dont_show_conds.push_back(make<StructStringStringPair>("bad", "x"));
  auto s = openTut({bucket("go", "later", true), bucket("go", "", false, "later"), conditioned,
                    bucket("go", "picky")});
  EXPECT_FALSE(s->tutTrigger("go", {"yes"}, false));
  EXPECT_EQ(s->shown, (std::vector<std::string>{"go", "go#picky"}));
  EXPECT_TRUE(s->list_tuts[2]->shownYet) << "its condition retires it whatever the trigger";
  // The locked bucket was retired before the first one unlocked it, so it waits now.
  EXPECT_FALSE(s->list_tuts[0]->locked);
  EXPECT_FALSE(s->list_tuts[0]->shownYet);
  s->tutTrigger("go", {"no"}, false);
  EXPECT_EQ(s->shown.size(), 2u) << "values that do not fit show nothing";
  s->tutTrigger("go", {"yes"}, false);
  EXPECT_EQ(s->shown.back(), "go#later");
}

TEST_F(State_TutorialHaverTest, TutorialOptionsOffLeaveABucketUnshownUnlessItAlwaysShows) {
  auto opts = vellum::core::Dynamic::map();
  auto gameplay = vellum::core::Dynamic::map();
  gameplay->set("show_tutorials", "never");
  gameplay->set("show_dialogue", "default");
  opts->set("gameplay", gameplay);
  hub->options = make<OptionsData>(vellum::core::Dynamic(opts));
  auto always = bucket("go", "always");
  always->always_show = true;
  auto s = openTut({bucket("go"), always});
  s->showTutorialBucket(s->list_tuts[0], false);
  EXPECT_FALSE(s->list_tuts[0]->shownYet);
  s->showTutorialBucket(s->list_tuts[0], true);
  EXPECT_TRUE(s->list_tuts[0]->shownYet) << "\"default\" follows the flag";
  s->showTutorialBucket(s->list_tuts[1], false);
  EXPECT_TRUE(s->list_tuts[1]->shownYet);
}

TEST_F(State_TutorialHaverTest, HaveConditionsCompareTruncatedCounts) {
  struct Case {
    const char* condition;
    bool holds;
  };
  // "things" counts 3.9, which is 3.
  const Case cases[] = {{"things:eq:3", true},      {"things:gr:3", false},
                        {"things:gr_eq:3.9", true}, {"things:ls:4", true},
                        {"things:ls_eq:2", false},  {"things:GR:1", false},
                        {"things:ne:1", false},     {"nothing:eq:0", true},
                        {"things", false}};
  auto s = openTut({});
  for (const Case& c : cases) EXPECT_EQ(s->checkHave(c.condition), c.holds) << c.condition;
}

}  // namespace
}  // namespace com::corvanta::vexil
