/*
 * Drives a timer module by hand: a test adds timers, moves them on with update and compares the
 * names the callbacks logged, in the order they ran. The fixture checks both sides of a pass,
 * since the log tells what fired and pending tells what is still waiting. The harder tests act on
 * the module from inside a running callback, by adding timers, destroying the module or dropping
 * its last reference. The last test covers EggTimer, a repeating period counter with a different
 * rule for the moment it is due.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexil/util/EggTimer.h"
#include "vexil/util/LocalTimerModule.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// A module and a log of the callbacks that ran.
class LocalTimers : public ::testing::Test {
 protected:
  Ref<LocalTimerModule> timers = make<LocalTimerModule>();
  std::vector<std::string> log;
  vellum::core::Callable<void()> note(const std::string& name) {
    return [this, name] { log.push_back(name); };
  }
  // A destroyed module has no list at all, so a missing list counts as zero timers.
  size_t pending() const { return timers->_timers ? timers->_timers->size() : 0; }
};

TEST_F(LocalTimers, FiresOnceWhenTheDelayIsReached) {
  timers->timer("a", 1.0, note("a"));
  timers->update(0.5);
  EXPECT_TRUE(log.empty());
  // The two halves add up to exactly 1.0, and reaching the delay is enough. EggTimer below
  // differs, as it needs more than its period.
  timers->update(0.5);
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  EXPECT_FALSE(timers->_hasTimers);
  EXPECT_EQ(pending(), 0u);
  ASSERT_TRUE(timers->_timers) << "the emptied list stays for the next timer";
  timers->update(5);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(LocalTimers, ZeroDelayFiresInTheNextUpdateEvenWithoutTime) {
  timers->timer("a", 0.0, note("a"));
  timers->update(0);
  EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST_F(LocalTimers, FiresInAddingOrderAndRemovesOnlyWhatFired) {
  timers->timer("a", 1.0, note("a"));
  timers->timer("b", 0.5, note("b"));
  // "b" is due at 0.5 and "a" at 1.0, yet "a" runs first: the order is that of adding, not of the
  // due times.
  timers->update(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(pending(), 0u);

  log.clear();
  timers->timer("slow", 1.0, note("slow"));
  timers->timer("fast", 0.25, note("fast"));
  timers->update(0.5);
  EXPECT_EQ(log, std::vector<std::string>{"fast"});
  ASSERT_EQ(pending(), 1u);
  EXPECT_EQ((*timers->_timers)[0]->id, "slow");
  EXPECT_EQ((*timers->_timers)[0]->elapsed, 0.5) << "the survivor keeps its time";
  EXPECT_TRUE(timers->_hasTimers);
}

TEST_F(LocalTimers, UniqueSkipsAPendingTimerOfTheSameId) {
  timers->timer("check", 0.5, note("1"), true);
  timers->timer("check", 0.5, note("2"), true);
  EXPECT_EQ(pending(), 1u);
  // Without unique, pending timers of the same id don't matter, so both calls add one: 1 + 2 = 3.
  timers->timer("check", 0.5, note("3"));
  timers->timer("check", 0.5, note("4"), false);
  EXPECT_EQ(pending(), 3u);
}

TEST_F(LocalTimers, CallbacksAddingTimersDuringThePass) {
  // With unique, the running timer still counts as pending: nothing is added.
  timers->timer("self", 0.5, [this] {
    log.push_back("self");
    timers->timer("self", 0.1, note("again"), true);
  });
  timers->update(0.5);
  EXPECT_EQ(log, std::vector<std::string>{"self"});
  EXPECT_EQ(pending(), 0u);

  // Without unique, the new timer is advanced in the same pass and fires when it is due.
  log.clear();
  timers->timer("self", 0.5, [this] {
    log.push_back("self");
    timers->timer("self", 0.5, note("again"));
    timers->timer("later", 0.75, note("later"));
  });
  // The 0.5 of this pass also goes to the timers added during it: "again" reaches 0.5 and fires,
  // while "later" stands at 0.5 of 0.75 and stays.
  timers->update(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"self", "again"}));
  ASSERT_EQ(pending(), 1u);
  EXPECT_EQ((*timers->_timers)[0]->id, "later");
  EXPECT_EQ((*timers->_timers)[0]->elapsed, 0.5);
}

TEST_F(LocalTimers, DestroyDropsEverythingAndTheModuleWorksAgain) {
  timers->timer("a", 1, note("a"));
  timers->destroy();
  EXPECT_FALSE(timers->_timers);
  EXPECT_FALSE(timers->_hasTimers);
  timers->update(5);
  EXPECT_TRUE(log.empty());
  timers->destroy();  // twice is harmless
  timers->timer("b", 1, note("b"));
  timers->update(1);
  EXPECT_EQ(log, std::vector<std::string>{"b"});
}

TEST_F(LocalTimers, ACallbackThatDestroysTheModuleEndsThePass) {
  timers->timer("first", 0, [this] {
    log.push_back("first");
    timers->destroy();
  });
  timers->timer("second", 0, note("second"));
  timers->update(1);
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  EXPECT_FALSE(timers->_timers);

  // Destroyed and started again from the callback: the new timer survives the pass.
  log.clear();
  timers->timer("restart", 0, [this] {
    timers->destroy();
    timers->timer("fresh", 1, note("fresh"));
  });
  // "fresh" has a delay of 1 and would fire here if this pass still advanced it. After a destroy
  // the running pass leaves the new list alone, so it takes the next update.
  timers->update(1);
  EXPECT_EQ(pending(), 1u);
  timers->update(1);
  EXPECT_EQ(log, std::vector<std::string>{"fresh"});

  // The owner drops its last reference from inside the callback: the pass still ends cleanly.
  log.clear();
  timers->timer("drop", 0, [this] {
    timers = nullptr;
    log.push_back("dropped");
  });
  timers->timer("after", 0, note("after"));
  // The callback clears the fixture's reference, so update is called through a plain pointer. The
  // module has to live until the pass returns, and "after" still runs.
  LocalTimerModule* raw = timers.get();
  raw->update(1);
  EXPECT_EQ(log, (std::vector<std::string>{"dropped", "after"}));
}

TEST(EggTimer, ExpiresStrictlyAboveThePeriodAndKeepsTheSurplus) {
  auto t = make<EggTimer>(1.0);
  EXPECT_TRUE(t->active);
  EXPECT_FALSE(t->tick(1));
  EXPECT_EQ(t->currTime, 1);
  EXPECT_TRUE(t->tick(0.25));
  EXPECT_EQ(t->currTime, 0.25);

  auto big = make<EggTimer>(1.0);
  // An expiry takes off one period, not all that fit: 3.5 leaves 2.5, then ticks of 0 leave 1.5
  // and 0.5, which is no longer above 1.
  EXPECT_TRUE(big->tick(3.5));
  EXPECT_EQ(big->currTime, 2.5);
  EXPECT_TRUE(big->tick(0));
  EXPECT_EQ(big->currTime, 1.5);
  EXPECT_TRUE(big->tick(0));
  EXPECT_EQ(big->currTime, 0.5);
  EXPECT_FALSE(big->tick(0));

  // reset clears the time alone; the active flag and the period stay as they were.
  big->active = false;
  big->reset();
  EXPECT_EQ(big->currTime, 0);
  EXPECT_FALSE(big->active);
  EXPECT_EQ(big->maxTime, 1);
}

}  // namespace
}  // namespace com::corvanta::vexil
