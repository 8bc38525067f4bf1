#include "loom/app/Timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

}  // namespace
