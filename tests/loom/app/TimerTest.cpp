#include "loom/app/Timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CountingAllocatorCount.h"
#include "vellum/Lib.h"

using loom::app::Timer;
using vellum::core::Callable;
using vellum::core::make;

namespace {

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vellum::Lib::setTimerSource([this] { return now; });
  }
  void TearDown() override {
    for (auto& t : timers) t->stop();
    vellum::Lib::setTimerSource(nullptr);
  }
  vellum::core::Ref<Timer> start(int32_t interval, std::vector<int64_t>& fired) {
    timers.push_back(
        make<Timer>(interval, Callable<void()>([this, &fired] { fired.push_back(now); })));
    return timers.back();
  }
  // Advances the clock in steps, servicing after each one.
  void advance(int64_t ms, int64_t step) {
    for (int64_t t = 0; t < ms; t += step) {
      now += step;
      Timer::serviceAll();
    }
  }

  int64_t now = 5000;
  std::vector<vellum::core::Ref<Timer>> timers;
};

TEST_F(TimerTest, FiresOncePerIntervalUntilStopped) {
  std::vector<int64_t> a, b;
  auto slow = start(2000, a);
  start(500, b);
  advance(4000, 100);
  EXPECT_EQ(a, (std::vector<int64_t>{7000, 9000}));
  EXPECT_EQ(b.size(), 8u);
  slow->stop();
  EXPECT_FALSE(slow->running());
  advance(4000, 100);
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(b.size(), 16u);
}

// What the loop sleeps towards between frames: the first timer due, none without timers.
TEST_F(TimerTest, TheWaitUntilTheNextTimerIsTheShortestLeft) {
  EXPECT_EQ(Timer::msUntilNext(), -1);
  std::vector<int64_t> a, b;
  auto slow = start(2000, a);
  now += 300;
  auto fast = start(500, b);
  EXPECT_EQ(Timer::msUntilNext(), 500);
  now += 450;
  EXPECT_EQ(Timer::msUntilNext(), 50);
  now += 100;
  EXPECT_EQ(Timer::msUntilNext(), 0) << "overdue";
  Timer::serviceAll();
  EXPECT_EQ(Timer::msUntilNext(), 450);
  fast->stop();
  EXPECT_EQ(Timer::msUntilNext(), 2000 - 850);
  slow->stop();
  EXPECT_EQ(Timer::msUntilNext(), -1);
}

TEST_F(TimerTest, ALatePollFiresOnceAndKeepsTheRhythmFromThen) {
  std::vector<int64_t> fired;
  start(2000, fired);
  now += 7500;
  Timer::serviceAll();
  Timer::serviceAll();
  EXPECT_EQ(fired, (std::vector<int64_t>{12500}));
  advance(2000, 500);
  EXPECT_EQ(fired, (std::vector<int64_t>{12500, 14500}));
}

TEST_F(TimerTest, TheClockWrappingAt32BitsDoesNotStopATimer) {
  now = INT32_MAX - 1000;
  std::vector<int64_t> fired;
  start(2000, fired);
  advance(4000, 250);
  EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerTest, ATimerStoppedByAnotherTimersActionDoesNotFire) {
  std::vector<int64_t> fired;
  vellum::core::Ref<Timer> second;
  timers.push_back(make<Timer>(1000, Callable<void()>([&] { second->stop(); })));
  second = start(1000, fired);
  advance(3000, 1000);
  EXPECT_TRUE(fired.empty());
}

// An action that stops itself and a later timer and starts a new one, during the pass: the
// pass goes on over the list in place. The stopped ones fire no more (the later one not even
// in this pass), the timer after them fires, the new one from the next pass at its interval;
// the stopper, which only the service held, lives through its own action and is released once
// the pass is over.
TEST_F(TimerTest, AnActionStoppingItselfAndALaterTimerAndStartingOneLeavesTheRestInStep) {
  std::vector<int64_t> first, victimFired, last, fresh;
  start(1000, first);
  Timer* stopper = nullptr;
  vellum::core::Ref<Timer> victim;
  int stops = 0;
  vellum::core::WeakRef<Timer> released;
  {
    auto made = make<Timer>(1000, Callable<void()>([&] {
      ++stops;
      stopper->stop();
      victim->stop();
      start(500, fresh);
    }));
    stopper = made.get();
    released = made;
  }
  victim = start(1000, victimFired);
  start(1000, last);
  advance(1000, 1000);
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(released.expired()) << "off the list once the pass ended";
  EXPECT_FALSE(victim->running());
  EXPECT_TRUE(victimFired.empty()) << "stopped before the pass reached it";
  EXPECT_EQ(first, (std::vector<int64_t>{6000}));
  EXPECT_EQ(last, (std::vector<int64_t>{6000})) << "the timer after the stopped ones";
  EXPECT_TRUE(fresh.empty()) << "started during the pass, it waits for its interval";
  advance(1000, 100);
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(victimFired.empty());
  EXPECT_EQ(first, (std::vector<int64_t>{6000, 7000}));
  EXPECT_EQ(last, (std::vector<int64_t>{6000, 7000}));
  EXPECT_EQ(fresh, (std::vector<int64_t>{6500, 7000}));
  EXPECT_EQ(Timer::msUntilNext(), 500);
}

// One stopped by an action and started again in the same pass is not dropped with the stopped
// ones when the pass ends: it fires on at its new interval.
TEST_F(TimerTest, ATimerStoppedAndStartedAgainDuringAPassFiresOnAtItsNewInterval) {
  std::vector<int64_t> fired;
  auto again = start(1000, fired);
  timers.push_back(make<Timer>(1000, Callable<void()>([&] {
    again->stop();
    again->init(400, Callable<void()>([this, &fired] { fired.push_back(now); }));
  })));
  advance(1000, 1000);
  EXPECT_EQ(fired, (std::vector<int64_t>{6000})) << "it came first in the pass";
  timers.back()->stop();
  advance(800, 100);
  EXPECT_EQ(fired, (std::vector<int64_t>{6000, 6400, 6800}));
}

// The loop services the timers every pass: with timers firing and waiting, and one stopped by
// another's action, a pass touches no heap (the list is walked where it is, never copied).
TEST_F(TimerTest, APassAllocatesNothing) {
  ASSERT_EQ(countingAllocator::countOver(1, [] { ::operator delete(::operator new(16)); }), 1u)
      << "the binary counts allocations";
  int fast = 0, slow = 0, doomed = 0;
  timers.push_back(make<Timer>(100, Callable<void()>([&] { ++fast; })));
  timers.push_back(make<Timer>(700, Callable<void()>([&] { ++slow; })));
  auto victim = make<Timer>(1000, Callable<void()>([&] { ++doomed; }));
  timers.push_back(victim);
  timers.push_back(make<Timer>(900, Callable<void()>([&] { victim->stop(); })));
  EXPECT_EQ(countingAllocator::countOver(30, [&] {
              now += 50;
              Timer::serviceAll();
            }),
            0u);
  EXPECT_EQ(fast, 15);
  EXPECT_EQ(slow, 2);
  EXPECT_EQ(doomed, 0) << "stopped at 900 ms";
  EXPECT_FALSE(victim->running());
}

}  // namespace
