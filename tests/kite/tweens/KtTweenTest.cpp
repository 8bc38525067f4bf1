/*
 * Checks the life of a single tween: how options are resolved, how time becomes scale, and what
 * each kind does when a run ends. Most tests build a started, listed tween with base(), drive it
 * with step() in fixed slices of time and then read its state or the fixture's callback log. The
 * tests then cover delays, restarts and chains, in which the end of one tween starts the next. A
 * short last suite checks the defaults of KtTween::num.
 */
#include "kite/tweens/KtTween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "TweenFixture.h"
#include "kite/tweens/KtEase.h"
#include "kite/tweens/misc/NumTween.h"

namespace kite::tweens {
namespace {

using testing::TweenFixture;
using vellum::core::make;
using vellum::core::Ref;

class KtTweenTest : public TweenFixture {
 protected:
  // A plain tween of the duration, started and in the manager.
  Ref<KtTween> base(const Ref<TweenOptions>& options = nullptr, double duration = 1) {
    auto t = make<KtTween>(options);
    // The duration has to be in place before start(), because a tween started with 0 s does not
    // run.
    t->duration = duration;
    t->start();
    return manager->add(t);
  }
  // The scale after each of n steps.
  std::vector<double> scales(const Ref<KtTween>& t, int n, double elapsed = 0.25) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
      step(1, elapsed);
      // The scale is read once the step is over, finishing included, so at the end of a run it can
      // already belong to the next one.
      out.push_back(t->scale);
    }
    return out;
  }
};

TEST_F(KtTweenTest, ConstructionResolvesTheOptions) {
  auto plain = make<KtTween>();
  EXPECT_EQ(plain->type, KtTween::ONESHOT);
  EXPECT_FALSE(plain->backward);
  EXPECT_FALSE(plain->active);
  EXPECT_FALSE(plain->ease);
  EXPECT_EQ(plain->startDelay, 0);
  EXPECT_EQ(plain->loopDelay, 0);

  auto record = make<TweenOptions>();
  // The tween itself is thrown away; what matters is the default type it leaves in the record.
  make<KtTween>(record);
  ASSERT_TRUE(record->type.has_value()) << "written into the caller's record";
  EXPECT_EQ(*record->type, KtTween::ONESHOT);

  struct Case {
    int32_t given, stored;
    bool backward;
  };
  // 16 is the backward bit, and backward is true exactly where it is set. A type without a kind
  // gets one: 0 is stored as 8, but 16 alone becomes 17, which is 16 + 1, not 24.
  const Case cases[] = {{0, 8, false},  {16, 17, true}, {1, 1, false},
                        {18, 18, true}, {4, 4, false},  {24, 24, true}};
  for (const auto& c : cases) {
    auto o = make<TweenOptions>();
    o->type = c.given;
    auto t = make<KtTween>(o);
    EXPECT_EQ(t->type, c.stored) << c.given;
    EXPECT_EQ(t->backward, c.backward) << c.given;
  }

  auto delays = make<TweenOptions>();
  delays->startDelay = -2;
  delays->loopDelay = -0.5;
  auto t = make<KtTween>(delays);
  EXPECT_EQ(t->startDelay, 2) << "stored as absolute values";
  EXPECT_EQ(t->loopDelay, 0.5);
}

TEST_F(KtTweenTest, OnStartNeedsElapsedTimeAndTheCompletingStepEndsExactly) {
  std::vector<double> easedAt;
  auto o = noting("t");
  // This ease ends away from 1 on purpose. At the overshoot it gives 1.2 * 0.5 + 0.25 = 0.85, so a
  // final scale of 1 can't have come from it.
  o->ease = [&](double r) {
    easedAt.push_back(r);
    return r * 0.5 + 0.25;
  };
  auto t = base(o);
  // The step count comes first, then the elapsed time: this is one step of 0 s, which updates the
  // tween without starting it.
  step(1, 0);
  EXPECT_EQ(t->scale, 0.25) << "ease(0)";
  EXPECT_EQ(log, (std::vector<std::string>{"t update"})) << "no onStart on a step of 0";
  step(1, 0.6);
  step(1, 0.6);
  EXPECT_EQ(easedAt, (std::vector<double>{0, 0.6, 1.2})) << "the ease sees the overshoot";
  EXPECT_EQ(t->scale, 1) << "exactly 1 on the completing step";
  EXPECT_EQ(log, (std::vector<std::string>{"t update", "t start", "t update", "t complete"}))
      << "no onUpdate on the completing step";
  EXPECT_FALSE(listed(t)) << "a one-shot tween leaves";
  EXPECT_FALSE(t->onComplete) << "and is destroyed";

  auto back = make<TweenOptions>();
  back->type = KtTween::PERSIST | KtTween::BACKWARD;
  back->ease = &KtEase::quadOut;
  auto b = base(back);
  // Backward scales are 1 - ease. The third step reaches 1.2, where the formula would give 1 -
  // 0.96 = 0.04, yet the completing step sets exactly 0.
  EXPECT_EQ(scales(b, 3, 0.4),
            (std::vector<double>{1 - KtEase::quadOut(0.4), 1 - KtEase::quadOut(0.8), 0}));
}

TEST_F(KtTweenTest, KindsRunInTheirDirections) {
  struct Case {
    const char* name;
    int32_t type;
    // Steps of 0.25 over a run of 1. After a run's last step the finishing has already set
    // the next run's starting scale (a ping-pong turned, so 1 − 0).
    std::vector<double> scales;
  };
  // Steps of 0.25 have no rounding error, so the scales can be compared exactly. Both looping rows
  // read 0 at the end of a run, whichever way they go.
  const std::vector<Case> cases = {
      {"ping-pong", KtTween::PINGPONG, {0.25, 0.5, 0.75, 1, 0.75, 0.5, 0.25, 0}},
      {"ping-pong backward",
       KtTween::PINGPONG | KtTween::BACKWARD,
       {0.75, 0.5, 0.25, 0, 0.25, 0.5, 0.75, 1}},
      {"looping backward",
       KtTween::LOOPING | KtTween::BACKWARD,
       {0.75, 0.5, 0.25, 0, 0.75, 0.5, 0.25, 0}},
      {"looping", KtTween::LOOPING, {0.25, 0.5, 0.75, 0, 0.25, 0.5, 0.75, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    auto t = base(noting("t", c.type));
    // Eight steps of 0.25 s cover two runs of 1 s, hence the two executions below.
    EXPECT_EQ(scales(t, 8), c.scales);
    EXPECT_EQ(t->executions, 2);
    EXPECT_TRUE(t->active);
    EXPECT_TRUE(listed(t));
    // Neither kind leaves the list by itself, so the tween is taken out before the next case uses
    // the same manager and log.
    manager->remove(t);
  }
}

TEST_F(KtTweenTest, LoopingWaitsTheLoopDelayAndCallsOncePerRun) {
  auto o = noting("t", KtTween::LOOPING);
  o->loopDelay = 0.5;
  auto t = base(o);
  std::vector<std::string> perStep;
  for (int i = 1; i <= 10; ++i) {
    log.clear();
    step();
    for (const auto& e : log)
      if (e != "t update") perStep.push_back(std::to_string(i) + " " + e);
  }
  // The first run ends at step 4. The loop delay is used up at step 6, but the time has to exceed
  // it, so onStart comes at step 7, and the run ends at 0.5 + 1 = 1.5 s, which is step 10.
  EXPECT_EQ(perStep,
            (std::vector<std::string>{"1 t start", "4 t complete", "7 t start", "10 t complete"}));
}

TEST_F(KtTweenTest, LoopingKeepsTheRemainderOfAnOvershootingStep) {
  struct Case {
    const char* name;
    int32_t type;
    EasingFunction ease;
    double scale;
  };
  // Three steps of 0.4 s make 1.2 s, 0.2 beyond the run. That gives 0.2 when linear, 0.2 * 0.2 =
  // 0.04 with quadIn, and 1 - 0.2 = 0.8 for a ping-pong that has turned.
  const Case cases[] = {
      {"looping", KtTween::LOOPING, nullptr, 0.2},
      {"looping, eased", KtTween::LOOPING, &KtEase::quadIn, 0.04},
      {"ping-pong turns", KtTween::PINGPONG, nullptr, 0.8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = make<TweenOptions>();
    o->type = c.type;
    o->ease = c.ease;
    auto t = base(o);
    step(3, 0.4);
    EXPECT_NEAR(t->scale, c.scale, 1e-12) << "the 0.2 s beyond the run";
    // The remainder shows up in the scale alone; the clock of the new run does not include it.
    EXPECT_EQ(t->get_secondsSinceStart(), 0) << "the next run starts from zero";
    manager->remove(t);
  }
}

TEST_F(KtTweenTest, PersistStaysInactiveInTheListAndRunsAgain) {
  auto t = base(noting("t", KtTween::PERSIST));
  step(4);
  EXPECT_FALSE(t->active);
  EXPECT_TRUE(t->finished);
  EXPECT_TRUE(listed(t));
  EXPECT_EQ(t->get_percent(), 1);
  // Another full second changes nothing, because the manager passes over inactive tweens that stay
  // in its list.
  step(4);
  EXPECT_EQ(t->executions, 1);
  // start() is enough to run it again; adding it a second time would have it updated twice a step.
  t->start();
  step(4);
  EXPECT_EQ(t->executions, 2);
  EXPECT_TRUE(listed(t));
}

TEST_F(KtTweenTest, ADeactivatedLoopRestartsFromZeroWhenActivated) {
  auto o = make<TweenOptions>();
  o->type = KtTween::LOOPING;
  // The loop has already been set up for another run when this is called, so deactivating it here
  // holds it before that run.
  o->onComplete = [](const Ref<KtTween>& t) { t->set_active(false); };
  auto t = base(o);
  step(4);
  EXPECT_FALSE(t->active);
  step(4);
  EXPECT_EQ(t->executions, 1) << "held";
  // Activating through the setter resets the clock and the finished flag, so the second run takes
  // four whole steps again.
  t->set_active(true);
  EXPECT_EQ(t->get_secondsSinceStart(), 0);
  EXPECT_FALSE(t->finished);
  step(4);
  EXPECT_EQ(t->executions, 2);
}

TEST_F(KtTweenTest, ChainsHandOnWhenATweenEnds) {
  auto a = base(noting("a"));
  auto b = base(noting("b"));
  auto c = base(noting("c"));
  // then() returns the tween it was called on, not its argument, so both calls append to a's
  // chain, which becomes [b, c].
  EXPECT_EQ(a->then(b)->then(c), a);
  // base() had listed all three; then() took b and c out again and cancelled their start.
  EXPECT_EQ(manager->tweens().size(), 1u) << "b and c wait out of the list";
  EXPECT_FALSE(b->active);
  EXPECT_TRUE(b->finished);
  ASSERT_TRUE(a->get_chainedTweens());
  EXPECT_EQ(a->get_chainedTweens()->size(), 2u);

  step(4);
  EXPECT_EQ(log.back(), "a complete");
  EXPECT_TRUE(b->active) << "b starts after a's onComplete";
  EXPECT_TRUE(listed(b));
  EXPECT_FALSE(listed(c));
  // When a ends it starts b and hands over what is left of its chain, here [c], so no tween has to
  // know the whole sequence.
  EXPECT_EQ(b->get_chainedTweens()->size(), 1u) << "b took over the rest of the chain";
  EXPECT_FALSE(a->get_chainedTweens());
  log.clear();
  step(4);
  // b was started in the finishing pass, after the updates of that step, so its own onStart waits
  // for the next one.
  EXPECT_EQ(log.front(), "b start") << "b runs from the next step";
  EXPECT_EQ(log.back(), "b complete");
  EXPECT_TRUE(c->active);
  step(4);
  EXPECT_EQ(log.back(), "c complete");
  EXPECT_TRUE(manager->tweens().empty());
}

TEST_F(KtTweenTest, CancelStartsTheNextTweenWithoutOnComplete) {
  auto a = base(noting("a"));
  auto b = base(noting("b"));
  a->then(b);
  step();
  // Cancelling destroys the tween and its callbacks but still hands on the chain, so b starts
  // without "a complete" being logged.
  a->cancel();
  EXPECT_TRUE(b->active);
  EXPECT_TRUE(listed(b));
  EXPECT_FALSE(listed(a));
  EXPECT_FALSE(a->onStart) << "destroyed";
  EXPECT_EQ(std::count(log.begin(), log.end(), "a complete"), 0);
}

TEST_F(KtTweenTest, WaitPausesAChainAndAZeroLinkStallsIt) {
  auto a = base(noting("a"));
  auto c = base(noting("c"));
  // The pause is a link of its own in a's chain. a ends at step 4, the pause takes steps 5 and 6,
  // and c becomes active at the end of step 6.
  a->wait(0.5)->then(c);
  step(4);
  EXPECT_FALSE(c->active);
  step(1);
  EXPECT_FALSE(c->active);
  step(1);
  EXPECT_TRUE(c->active) << "after the half-second pause";

  auto d = base(noting("d"));
  auto e = base(noting("e"));
  d->wait(0)->then(e);
  // Twenty steps make 5 s, enough for d and the still running c to end and leave. The pause of 0 s
  // never becomes active, so it never ends and e is not started.
  step(20);
  EXPECT_FALSE(e->active) << "stalled for good";
  ASSERT_EQ(manager->tweens().size(), 1u) << "only the pause of 0 s is left, inactive";
  EXPECT_FALSE(manager->tweens()[0]->active);
  EXPECT_TRUE(manager->tweens()[0]->get_chainedTweens());
}

TEST_F(KtTweenTest, ThenWithoutATweenRaisesBeforeAnythingChanges) {
  auto a = base();
  EXPECT_THROW(a->then(nullptr), vellum::core::NullReferenceError);
  EXPECT_FALSE(a->get_chainedTweens());
  EXPECT_TRUE(a->active);
}

TEST_F(KtTweenTest, DelaySettersKeepTheRunAndReadTheOldDelay) {
  struct Case {
    double from, to;
    double seconds;  // _secondsSinceStart after the change
  };
  // Run of 2 s, halfway (percent 0.5) through the run after the old delay.
  const Case cases[] = {{1, 3, 2 * 0.5 + 2}, {3, 1, 2 * 0.5}};
  for (const auto& c : cases) {
    auto o = make<TweenOptions>();
    o->startDelay = c.from;
    auto t = base(o, 2);
    // One step covers the whole delay plus 1 s of the run, which puts the tween at (from + 1 -
    // from) / 2 = 0.5.
    step(1, c.from + 1);
    ASSERT_DOUBLE_EQ(t->get_percent(), 0.5);
    EXPECT_EQ(t->set_startDelay(c.to), c.to);
    EXPECT_DOUBLE_EQ(t->get_secondsSinceStart(), c.seconds) << c.from << "→" << c.to;
    EXPECT_EQ(t->get_delayToUse(), c.to);
    EXPECT_EQ(t->startDelay, c.to);
    manager->remove(t);
  }

  auto done = base(nullptr, 1);
  // Changing the type after the start still counts, as it is read at the end of the run. It keeps
  // the tween from being destroyed, so its setters can be tried afterwards.
  done->type = KtTween::PERSIST;
  step(4);
  const double before = done->get_secondsSinceStart();
  done->set_startDelay(5);
  EXPECT_EQ(done->get_secondsSinceStart(), before) << "after the first run it only stores";
  EXPECT_EQ(done->startDelay, 5);
  // An absent delay is stored as 0, and a negative one as its absolute value, as in the
  // constructor.
  done->set_loopDelay(std::nullopt);
  EXPECT_EQ(done->loopDelay, 0);
  done->set_loopDelay(-1.5);
  EXPECT_EQ(done->loopDelay, 1.5);
}

TEST_F(KtTweenTest, AZeroDurationNeverRuns) {
  auto t = base(noting("t"), 0);
  // Eight steps bring no callback and no removal: the tween stays listed but inactive until
  // something takes it out.
  step(8);
  EXPECT_FALSE(t->active);
  EXPECT_TRUE(listed(t));
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace kite::tweens

namespace kite::tweens {
namespace {

class KtTweenStarterTest : public testing::TweenFixture {};

TEST_F(KtTweenStarterTest, NumWithOnlyItsEndsRunsOneLinearSecondOnce) {
  auto t = KtTween::num(2, 6);
  EXPECT_EQ(t->duration, 1);
  EXPECT_EQ(t->type, KtTween::ONESHOT);
  EXPECT_FALSE(t->ease);
  EXPECT_TRUE(listed(t));
  step();
  // A quarter of the default 1 s run gives 2 + (6 - 2) * 0.25 = 3; the three steps after it
  // complete the run.
  EXPECT_EQ(t->value, 3);
  step(3);
  EXPECT_FALSE(listed(t));
}

}  // namespace
}  // namespace kite::tweens
