#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/KtTimer.h"
#include "kite/util/KtTimerManager.h"
#include "vellum/core/Reflect.h"

using kite::KtG;
using kite::util::KtTimer;
using kite::util::KtTimerManager;
using vellum::core::make;
using vellum::core::Ref;
using Callback = KtTimer::Callback;
using ClearListener = vellum::core::Callable<void()>;

namespace {

// A manager installed as the timers' manager and named timers of period 1 that log their
// name at every call.
class KtTimerManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { KtTimer::manager = manager; }
  void TearDown() override {
    manager->destroy();
    KtTimer::manager = nullptr;
  }

  Ref<KtTimer> named(const std::string& name, int32_t loops = 0,
                     std::function<void()> also = nullptr) {
    auto t = make<KtTimer>();
    timers[name] = t;
    t->start(1, Callback([this, name, also](const Ref<KtTimer>&) {
               log += name;
               if (also) also();
             }),
             loops);
    return t;
  }
  std::string order() const {
    std::string out;
    for (const auto& t : *manager->_timers)
      for (const auto& [name, timer] : timers)
        if (timer == t) out += name;
    return out;
  }

  Ref<KtTimerManager> manager = make<KtTimerManager>();
  std::map<std::string, Ref<KtTimer>> timers;
  std::string log;
};

}  // namespace

TEST_F(KtTimerManagerTest, IsAnInvisiblePluginHookedToStateSwitches) {
  EXPECT_FALSE(manager->visible);
  EXPECT_TRUE(manager->active);
  EXPECT_TRUE(manager->exists);
  EXPECT_EQ(manager->getClass().name(), std::string("kite.util.KtTimerManager"));
  EXPECT_EQ(kite::util::KtStringUtil::getClassName(manager.get(), true), "KtTimerManager");
  EXPECT_TRUE(vellum::core::Reflect::is<kite::KtBasic>(manager.get()));
  auto& switched = *KtG::signals->stateSwitched;
  EXPECT_TRUE(switched.has(ClearListener::bind(manager.get(), &KtTimerManager::clear)));

  manager->destroy();
  EXPECT_EQ(manager->_timers, nullptr);
  EXPECT_FALSE(manager->exists);
  EXPECT_FALSE(switched.has(ClearListener::bind(manager.get(), &KtTimerManager::clear)));
  manager->destroy();  // twice: harmless
}

TEST_F(KtTimerManagerTest, AStateSwitchEmptiesTheList) {
  named("a");
  auto b = named("b");
  KtG::signals->stateSwitched->dispatch();
  EXPECT_TRUE(manager->_timers->empty());
  log.clear();
  manager->update(1);
  EXPECT_EQ(log, "");
  EXPECT_TRUE(b->active);  // the timers are not told...
  // ...but starting one again puts it back into the list, where it runs.
  b->start(1, Callback([this](const Ref<KtTimer>&) { log += "B"; }), 0);
  EXPECT_EQ(order(), "b");
  manager->update(1);
  EXPECT_EQ(log, "B");
}

TEST_F(KtTimerManagerTest, RemovalMovesTheLastTimerIntoTheGap) {
  named("a");
  auto b = named("b");
  named("c");
  named("d");
  manager->remove(b);
  EXPECT_EQ(order(), "adc");
  manager->remove(make<KtTimer>());  // absent: nothing
  manager->remove(timers["c"]);      // the last one: just removed
  EXPECT_EQ(order(), "ad");
}

TEST_F(KtTimerManagerTest, ATimerStartedDuringTheWalkRunsInTheSameStep) {
  auto late = make<KtTimer>();
  named("a", 1,
        [&] { late->start(0.5, Callback([this](const Ref<KtTimer>&) { log += "L"; }), 1); });
  manager->update(1);
  EXPECT_EQ(log, "aL");
}

// Each case runs one step over timers a, b, c, d (period 1) whose callbacks cancel the
// timers listed for them; every timer left in the list must be reached exactly once.
TEST_F(KtTimerManagerTest, RemovalsDuringTheWalkPassOverNoTimer) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> cancels;  // timer -> the timers its callback cancels
    const char* calls;                           // by name, sorted
  };
  const Case cases[] = {
      {"a timer cancels itself", {{"b", "b"}}, "abcd"},
      {"a later timer cancels an earlier one", {{"c", "a"}}, "abcd"},
      {"one cancels a timer behind the walk and one ahead", {{"b", "ad"}}, "abc"},
      {"the first cancels every other", {{"a", "bcd"}}, "a"},
      {"the last cancels the first two", {{"d", "ab"}}, "abcd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    manager->clear();
    timers.clear();
    log.clear();
    for (std::string n : {"a", "b", "c", "d"}) {
      std::string victims = c.cancels.count(n) ? c.cancels.at(n) : "";
      named(n, 0, [this, victims] {
        for (char v : victims) timers[std::string(1, v)]->cancel();
      });
    }
    manager->update(1);
    std::string sorted = log;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, c.calls) << "called " << log;
  }
}

TEST_F(KtTimerManagerTest, OneShotsFinishingTogetherAreAllReached) {
  for (std::string n : {"a", "b", "c", "d", "e"}) named(n, 1);
  manager->update(1);
  std::string sorted = log;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, "abcde");
  EXPECT_TRUE(manager->_timers->empty());
}

TEST_F(KtTimerManagerTest, ATimerCancelledAndRestartedInTheWalkRunsOnce) {
  named("a", 0, [&] {
    auto b = timers["b"];
    b->cancel();
    b->start(1, b->get_onComplete(), 0);  // appended again
  });
  named("b");
  manager->update(1);
  EXPECT_EQ(log, "ab");
  // b ran before a, in the first case below: it is not run a second time.
  log.clear();
  manager->clear();
  named("b");
  named("a", 0, [&] {
    auto b = timers["b"];
    b->cancel();
    b->start(1, b->get_onComplete(), 0);
  });
  manager->update(1);
  EXPECT_EQ(log, "ba");
}

TEST_F(KtTimerManagerTest, InactiveAndFinishedTimersArePassedOver) {
  auto a = named("a");
  auto b = named("b");
  auto c = named("c");
  a->active = false;
  b->finished = true;
  manager->update(1);
  EXPECT_EQ(log, "c");
  EXPECT_EQ(a->_timeCounter, 0);
  EXPECT_EQ(b->_timeCounter, 0);
}

TEST_F(KtTimerManagerTest, ACallbackThatDestroysTheManagerEndsTheWalk) {
  named("a", 0, [&] { manager->destroy(); });
  named("b");
  manager->update(1);
  EXPECT_EQ(log, "a");
  EXPECT_EQ(manager->_timers, nullptr);
  timers["b"]->cancel();  // its manager is gone: nothing to take it out of
}
