/*
 * Steps timers by hand instead of by a clock. The fixture installs a fresh manager in the static
 * pointer that timers look up, `start` enters a timer in that manager's list, and `run` passes a
 * chosen elapsed time to the manager's update, from which callbacks fire. Callbacks report through
 * the fixture's counters, or through locals they capture. Tests that need exact step numbers or
 * remainders use binary fractions such as 0.25, which add up without rounding.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/util/KtTimer.h"
#include "kite/util/KtTimerManager.h"
#include "vellum/core/Error.h"

using kite::util::KtTimer;
using kite::util::KtTimerManager;
using vellum::core::make;
using vellum::core::Ref;
using Callback = KtTimer::Callback;

namespace {

// A manager installed as the timers' manager, and a log of the steps at which callbacks ran.
class KtTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { KtTimer::manager = manager; }
  void TearDown() override {
    // Destroying the manager takes its listener off the global state-switch signal. The pointer is
    // static and outlives the fixture, so it is cleared to keep this manager out of the next test.
    manager->destroy();
    KtTimer::manager = nullptr;
  }

  // Counts its calls in `fired`, noting the step in `steps`.
  Callback counter() {
    // `step` is read when the closure runs, not when it is made, so one callback can record many
    // steps.
    return Callback([this](const Ref<KtTimer>&) {
      ++fired;
      steps.push_back(step);
    });
  }
  void run(double elapsed, int count = 1) {
    for (int i = 0; i < count; ++i) {
      // Raised before the update, so the first update is step 1 and a callback notes the update it
      // runs in. Later `run` calls in a test carry the count on.
      ++step;
      manager->update(elapsed);
    }
  }
  // Counts instead of searching, so a timer entered twice shows up as 2. Needs a manager that is
  // not yet destroyed, since its list is null afterwards.
  size_t entries(const Ref<KtTimer>& t) const {
    return static_cast<size_t>(std::count(manager->_timers->begin(), manager->_timers->end(), t));
  }

  Ref<KtTimerManager> manager = make<KtTimerManager>();
  int fired = 0;
  int step = 0;
  std::vector<int> steps;
};

}  // namespace

TEST_F(KtTimerTest, StartSetsEveryField) {
  struct Case {
    double time;
    int32_t loops;
    double wantTime;
    int32_t wantLoops;
  };
  // Negative values lose their sign: -2 seconds becomes 2 and -3 loops become 3. INT32_MIN has no
  // positive counterpart in 32 bits, so it ends at INT32_MAX.
  const Case cases[] = {
      {1, 1, 1, 1}, {0.5, 0, 0.5, 0}, {-2, -3, 2, 3}, {0, 3, 0, 3}, {2, INT32_MIN, 2, INT32_MAX},
  };
  for (const auto& c : cases) {
    auto t = make<KtTimer>();
    EXPECT_FALSE(t->active);
    EXPECT_FALSE(t->finished);
    // `start` returns its own timer, which lets the later tests write
    // `make<KtTimer>()->start(...)` and keep the result.
    EXPECT_EQ(t->start(c.time, counter(), c.loops), t);
    EXPECT_EQ(t->time, c.wantTime);
    EXPECT_EQ(t->loops, c.wantLoops);
    EXPECT_TRUE(t->active);
    EXPECT_FALSE(t->finished);
    EXPECT_TRUE(t->get_onComplete());
    EXPECT_TRUE(t->_inManager);
    EXPECT_EQ(entries(t), 1u);
  }
  auto defaults = make<KtTimer>();
  defaults->start();
  EXPECT_EQ(defaults->time, 1);
  EXPECT_EQ(defaults->loops, 1);
  EXPECT_FALSE(defaults->get_onComplete());
}

TEST_F(KtTimerTest, ThreeLoopsOfTwoSecondsInSixtiethSteps) {
  auto t = make<KtTimer>()->start(2, counter(), 3);
  // 400 sixtieths are about 6.67 seconds, past the 6 that three loops need, so the surplus steps
  // also show that a finished timer stays quiet.
  run(1.0 / 60, 400);
  ASSERT_EQ(steps.size(), 3u);
  // The step at which 2, 4 and 6 seconds have been counted (the sum of sixtieths may land
  // a hair below a whole second).
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(steps[i], 120 * (i + 1), 1);
  EXPECT_TRUE(t->finished);
  EXPECT_FALSE(t->active);
  EXPECT_EQ(t->get_loopsLeft(), 0);
  EXPECT_EQ(t->get_elapsedLoops(), 3);
  EXPECT_EQ(entries(t), 0u);
  EXPECT_FALSE(t->_inManager);
}

TEST_F(KtTimerTest, ExactStepsFireAtTheirPeriods) {
  auto t = make<KtTimer>()->start(2, counter(), 3);
  // A period of 2 takes 8 steps of 0.25, and all these sums are exact, so no tolerance is needed.
  // 30 steps run past the last firing at 24.
  run(0.25, 30);
  EXPECT_EQ(steps, (std::vector<int>{8, 16, 24}));
}

TEST_F(KtTimerTest, AnEndlessTimerCountsLoopsLeftBelowZero) {
  auto t = make<KtTimer>()->start(0.5, counter(), 0);
  // 2.5 seconds hold five periods of 0.5. With `loops` at 0, the loops left come out as 0 - 5 =
  // -5.
  run(0.25, 10);
  EXPECT_EQ(fired, 5);
  EXPECT_EQ(t->get_loopsLeft(), -5);
  EXPECT_FALSE(t->finished);
  EXPECT_EQ(entries(t), 1u);
}

TEST_F(KtTimerTest, OneUpdateCompletesEveryPeriodItSpans) {
  auto t = make<KtTimer>()->start(1, counter(), 0);
  // Two whole periods are taken out of 2.5 and the remaining 0.5 is carried over, so a long frame
  // loses no time.
  run(2.5);
  EXPECT_EQ(fired, 2);
  EXPECT_DOUBLE_EQ(t->_timeCounter, 0.5);
  EXPECT_DOUBLE_EQ(t->get_progress(), 0.5);
  EXPECT_DOUBLE_EQ(t->get_timeLeft(), 0.5);
  EXPECT_DOUBLE_EQ(t->get_elapsedTime(), 0.5);
}

TEST_F(KtTimerTest, PeriodZero) {
  auto three = make<KtTimer>()->start(0, counter(), 3);
  // A zero period uses up no time, so only the loop count ends the repetition, and all three calls
  // fall in one update.
  run(1.0 / 60);
  EXPECT_EQ(fired, 3);
  EXPECT_TRUE(three->finished);
  // Elapsed time over a period of 0 has no value, so progress reads 0.
  EXPECT_EQ(three->get_progress(), 0);

  // Endless with no period: once per update instead of never ending the step.
  fired = 0;
  auto endless = make<KtTimer>()->start(0, counter(), 0);
  run(1.0 / 60, 4);
  EXPECT_EQ(fired, 4);
  EXPECT_FALSE(endless->finished);

  // Restarting itself from its callback would repeat for ever too.
  endless->cancel();
  fired = 0;
  // The reset sets the loop count back at each call, so this one-shot never runs out of loops. The
  // limit of one call per update is what ends each step: three updates, three calls.
  auto again = make<KtTimer>()->start(0, Callback([this](const Ref<KtTimer>& t) {
                                        ++fired;
                                        t->reset();
                                      }),
                                      1);
  run(0.1, 3);
  EXPECT_EQ(fired, 3);
  EXPECT_TRUE(again->active);
}

TEST_F(KtTimerTest, ResetKeepsPeriodLoopsAndCallback) {
  auto cb = counter();
  auto t = make<KtTimer>()->start(2, cb, 3);
  run(1.5);
  EXPECT_EQ(t->reset(), t);
  EXPECT_EQ(t->time, 2);
  EXPECT_EQ(t->loops, 3);
  EXPECT_TRUE(t->get_onComplete() == cb);
  EXPECT_EQ(t->_timeCounter, 0);
  EXPECT_EQ(entries(t), 1u);
  // Zero is a period in its own right and replaces the 2, so the negative argument that follows
  // keeps 0.
  t->reset(0);
  EXPECT_EQ(t->time, 0);
  t->reset(-5);  // negative: the current period
  EXPECT_EQ(t->time, 0);
}

TEST_F(KtTimerTest, StartingARunningTimerRestartsItsCount) {
  auto t = make<KtTimer>()->start(1, counter(), 2);
  run(0.75);
  // 1.25 seconds complete one loop and leave 0.25. Were that remainder to survive the restart, the
  // 0.75 run below would reach 1 and fire a second time.
  run(0.5);
  EXPECT_EQ(t->get_elapsedLoops(), 1);
  t->start(1, counter(), 2);
  EXPECT_EQ(t->get_elapsedLoops(), 0);
  EXPECT_EQ(t->_timeCounter, 0);
  EXPECT_EQ(entries(t), 1u);
  run(0.75);
  EXPECT_EQ(fired, 1);
}

TEST_F(KtTimerTest, ACallbackThatCancelsItsTimerEndsTheLoop) {
  auto t = make<KtTimer>()->start(1, Callback([this](const Ref<KtTimer>& self) {
                                    ++fired;
                                    self->cancel();
                                  }),
                                  0);
  // The update spans five periods, so the timer's state has to be looked at again after each
  // callback, or four more calls would follow the cancel.
  run(5);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(t->finished);
  EXPECT_EQ(entries(t), 0u);
}

TEST_F(KtTimerTest, AOneShotThatResetsItselfRunsAgain) {
  int calls = 0;
  auto t = make<KtTimer>()->start(1, Callback([&](const Ref<KtTimer>& self) {
                                    if (++calls < 3) self->reset();
                                  }),
                                  1);
  run(1);
  EXPECT_EQ(calls, 1);
  // The last loop was used up, but the reset inside the callback revived the timer. It must stay
  // listed once, neither dropped as finished nor entered twice.
  EXPECT_TRUE(t->active);
  EXPECT_FALSE(t->finished);
  EXPECT_EQ(entries(t), 1u);
  // Two of these five updates bring the calls to 3. The third call does not reset, so the timer
  // ends and the rest pass without it.
  run(1, 5);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(t->finished);
}

TEST_F(KtTimerTest, APausedTimerKeepsItsCounters) {
  auto t = make<KtTimer>()->start(1, counter(), 0);
  run(0.5);
  t->active = false;
  // Time that passes during a pause is not made up: the counter stays at 0.5, and 0.5 more after
  // resuming completes the period.
  run(10);
  EXPECT_EQ(t->_timeCounter, 0.5);
  EXPECT_EQ(fired, 0);
  t->active = true;
  run(0.5);
  EXPECT_EQ(fired, 1);
}

TEST_F(KtTimerTest, ANegativePeriodSetByACallerNeverFires) {
  auto t = make<KtTimer>()->start(1, counter(), 0);
  // Writing the field directly bypasses the sign removal in `start`, so the update itself has to
  // cope with a negative period.
  t->time = -1;
  run(5, 3);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(t->_timeCounter, 0);  // passed over, not counted
}

TEST_F(KtTimerTest, DestroyDropsOnlyTheCallback) {
  auto t = make<KtTimer>()->start(1, counter(), 2);
  t->destroy();
  EXPECT_FALSE(t->get_onComplete());
  // The timer is still active and listed, so it counts its two loops and finishes with nothing to
  // call.
  run(1, 3);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(t->finished);
  EXPECT_EQ(t->get_elapsedLoops(), 2);
}

TEST_F(KtTimerTest, ACallbackMayDropOrReplaceItselfWhileRunning) {
  auto text = std::make_shared<std::string>("kept");
  std::string seen;
  auto t = make<KtTimer>();
  t->start(1, Callback([text, &seen, this](const Ref<KtTimer>& self) {
             self->destroy();               // frees the timer's hold on this closure
             self->start(1, counter(), 1);  // and installs another
             seen = *text;                  // its captures must still be there
           }),
           0);
  // The closure's copy is now the sole owner of the string. Unless the running callback is kept
  // alive for the length of its call, the read into `seen` would touch freed memory.
  text.reset();
  run(1);
  EXPECT_EQ(seen, "kept");
  run(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(KtTimerTest, AnExceptionLeavesTheUpdateAfterCountingTheLoop) {
  auto t = make<KtTimer>()->start(
      1, Callback([](const Ref<KtTimer>&) { throw vellum::core::Error("boom"); }), 0);
  auto other = make<KtTimer>()->start(1, counter(), 0);
  EXPECT_THROW(run(1), vellum::core::Error);
  // The loop is counted before the callback runs, so the throw does not undo it. `other` comes
  // later in the list and was not reached in that update, which is why the next run brings `fired`
  // to 1 and not 2.
  EXPECT_EQ(t->get_elapsedLoops(), 1);
  t->cancel();
  run(1);  // the walk is not left broken
  EXPECT_EQ(fired, 1);
}

TEST_F(KtTimerTest, WithoutAManagerStartOnlySetsTheFields) {
  KtTimer::manager = nullptr;
  auto t = make<KtTimer>()->start(1, counter(), 1);
  EXPECT_TRUE(t->active);
  EXPECT_FALSE(t->_inManager);
  t->cancel();  // safe
  EXPECT_TRUE(t->finished);
  // Putting a manager back does not enter timers that were started without one.
  KtTimer::manager = manager;
  EXPECT_TRUE(manager->_timers->empty());
}

TEST_F(KtTimerTest, ATimerNotHeldByReferenceCannotJoinTheManager) {
  // The manager's list shares ownership through `Ref`, which an object on the stack cannot give.
  // The error comes before `active` is set, so the failed start does not leave the timer looking
  // as if it ran.
  KtTimer plain;
  EXPECT_THROW(plain.start(1), vellum::core::Error);
  EXPECT_FALSE(plain.active);
  EXPECT_TRUE(manager->_timers->empty());
}

TEST_F(KtTimerTest, CancelOnAnIdleTimerIsSafe) {
  auto t = make<KtTimer>();
  t->cancel();
  // `finished` is set by a cancel as well as by the last loop, so it does not prove that a timer
  // ever ran.
  EXPECT_TRUE(t->finished);
  EXPECT_FALSE(t->active);
  EXPECT_TRUE(manager->_timers->empty());
}
