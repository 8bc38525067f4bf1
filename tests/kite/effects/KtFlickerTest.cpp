/*
 * Drives flickers by hand through a timer manager of the fixture's own, with no game loop running.
 * KtFlicker::flicker takes an instance from a shared pool, starts a timer and registers the object
 * as flickering; a tick toggles visibility and then calls the progress callback, and the last one
 * also sets the end visibility, calls the completion callback and returns the instance to the
 * pool. Stopping or destroying the object ends it early without completion. The pool itself is
 * tested last, on separate instances.
 */
#include "kite/effects/KtFlicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/util/KtPool.h"
#include "kite/util/KtSpriteUtil.h"
#include "kite/util/KtTimer.h"
#include "kite/util/KtTimerManager.h"
#include "vellum/core/Error.h"

namespace kite::effects {
namespace {

using kite::util::KtSpriteUtil;
using kite::util::KtTimer;
using kite::util::KtTimerManager;
using vellum::core::make;
using vellum::core::Ref;

class KtFlickerTest : public ::testing::Test {
 protected:
  // The manager is reached through a static, so it has to be installed before a flicker can start
  // its timer.
  void SetUp() override { KtTimer::manager = manager; }
  void TearDown() override {
    // Flickering objects and pooled flickers are shared across tests, so what a test leaves
    // running is stopped here while the manager still exists. Objects that no longer flicker are
    // simply passed over.
    for (const auto& o : objects) KtFlicker::stopFlickering(o);
    manager->destroy();
    KtTimer::manager = nullptr;
    KtG::elapsed = 0;
  }
  Ref<KtObject> object() {
    objects.push_back(make<KtObject>());
    return objects.back();
  }
  // The default of 0.25 matches the interval used by most tests, so one step is one tick. It is
  // exact in binary, so repeated steps add up without rounding.
  void step(int n = 1, double elapsed = 0.25) {
    for (int i = 0; i < n; ++i) manager->update(elapsed);
  }

  Ref<KtTimerManager> manager = make<KtTimerManager>();
  std::vector<Ref<KtObject>> objects;
};

TEST_F(KtFlickerTest, DefaultsToggleTwentyFiveTimesOverOneSecond) {
  auto o = object();
  auto f = KtFlicker::flicker(o);
  ASSERT_TRUE(f->timer);
  EXPECT_EQ(f->timer->time, 0.04);
  EXPECT_EQ(f->timer->loops, 25);
  EXPECT_TRUE(f->endVisibility);
  // In doubles 0.6 / 0.2 is 2.9999999999999996, and truncation makes that 2 loops, not 3.
  EXPECT_EQ(KtFlicker::flicker(object(), 0.6, 0.2)->timer->loops, 2) << "0.6 / 0.2 is just below 3";
  EXPECT_THROW(KtFlicker::flicker(nullptr), vellum::core::NullReferenceError);
}

TEST_F(KtFlickerTest, TogglesEachIntervalThenSetsTheEndVisibility) {
  auto o = object();
  std::vector<std::string> log;
  auto f = KtFlicker::flicker(
      o, 1, 0.25, false, true,
      [&](const Ref<KtFlicker>& k) {
        log.push_back(std::string("done ") + (o->visible ? "visible" : "hidden"));
        EXPECT_EQ(k->object, o);
      },
      [&](const Ref<KtFlicker>&) { log.push_back(o->visible ? "on" : "off"); });
  EXPECT_TRUE(KtFlicker::isFlickering(o));
  // Read after the flicker has left the pool, so its return shows up as exactly one more.
  const int32_t pooled = KtFlicker::pool().get_length();
  step(4);
  // The fourth toggle shows the object, yet the completion callback already sees it hidden: the
  // end visibility is applied after the last progress call and before completion.
  EXPECT_EQ(log, (std::vector<std::string>{"off", "on", "off", "on", "done hidden"}));
  EXPECT_FALSE(o->visible);
  EXPECT_FALSE(KtFlicker::isFlickering(o));
  EXPECT_EQ(KtFlicker::pool().get_length(), pooled + 1);
  EXPECT_FALSE(f->object) << "pooled flickers are cleared";
  step(2);
  EXPECT_EQ(log.size(), 5u);
  // The next flicker reuses the pooled one.
  EXPECT_EQ(KtFlicker::flicker(o, 1, 0.25), f);
  EXPECT_EQ(KtFlicker::pool().get_length(), pooled);
}

TEST_F(KtFlickerTest, ShortDurationFlickersUntilStopped) {
  auto o = object();
  int done = 0;
  // 0.1 / 0.25 is 0.4, which truncates to 0 loops, and a timer with 0 loops never finishes by
  // itself. Nine ticks are an odd number of toggles, so the object ends up hidden.
  KtFlicker::flicker(o, 0.1, 0.25, false, true, [&](const Ref<KtFlicker>&) { ++done; });
  step(9);
  EXPECT_FALSE(o->visible);
  EXPECT_TRUE(KtFlicker::isFlickering(o));
  EXPECT_EQ(KtSpriteUtil::stopFlickering(o), o);
  EXPECT_TRUE(o->visible) << "stopping shows the object whatever the end visibility";
  EXPECT_FALSE(KtSpriteUtil::isFlickering(o));
  step(3);
  EXPECT_TRUE(o->visible);
  EXPECT_EQ(done, 0);
  KtFlicker::stopFlickering(o);  // not flickering: nothing
}

TEST_F(KtFlickerTest, NoIntervalTakesTheStepTime) {
  // An interval of 0 is replaced by the current step time, giving 1 / 0.125 = 8 loops.
  KtG::elapsed = 0.125;
  auto o = object();
  auto f = KtSpriteUtil::flicker(o, 1, 0);
  EXPECT_EQ(f->interval, 0.125);
  EXPECT_EQ(f->timer->loops, 8);
  step(1, 0.125);
  EXPECT_FALSE(o->visible);
  step(1, 0.125);
  EXPECT_TRUE(o->visible);
}

TEST_F(KtFlickerTest, RestartingARunningFlicker) {
  auto o = object();
  int firstDone = 0;
  auto first =
      KtFlicker::flicker(o, 1, 0.25, false, true, [&](const Ref<KtFlicker>&) { ++firstDone; });
  step();
  EXPECT_FALSE(o->visible);
  // The last argument refuses a restart, so the new duration, interval and end visibility are
  // ignored.
  EXPECT_EQ(KtFlicker::flicker(o, 5, 1, true, false), first) << "no restart: the running one";
  EXPECT_EQ(first->interval, 0.25);
  EXPECT_FALSE(o->visible);

  // A restart is the default. It stops the old flicker first, which shows the object and skips the
  // old completion callback. Half a second then needs two steps of 0.25 before the first toggle.
  auto second = KtFlicker::flicker(o, 1, 0.5);
  EXPECT_TRUE(o->visible) << "the old flicker was stopped";
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(second->interval, 0.5);
  step();
  EXPECT_TRUE(o->visible) << "the new one starts from its first interval";
  step();
  EXPECT_FALSE(o->visible);
}

TEST_F(KtFlickerTest, CallbacksMayStopOrRestartTheFlicker) {
  // A completion that chains another flicker on the same object: the chained one runs on,
  // although it may be the very instance that just completed.
  auto o = object();
  int chained = 0;
  // 0.5 / 0.25 is 2 ticks. The second one runs this callback, which starts the chained flicker
  // while the first is still being finished; releasing the first must not take the new one down
  // with it.
  KtFlicker::flicker(o, 0.5, 0.25, true, true, [&](const Ref<KtFlicker>&) {
    KtFlicker::flicker(o, 0.5, 0.25, true, true, [&](const Ref<KtFlicker>&) { ++chained; });
  });
  step(2);
  EXPECT_TRUE(KtFlicker::isFlickering(o));
  step(2);
  EXPECT_EQ(chained, 1);
  EXPECT_FALSE(KtFlicker::isFlickering(o));

  // A progress callback that stops its own flicker.
  auto p = object();
  int progress = 0;
  KtFlicker::flicker(p, 1, 0.25, false, true, nullptr, [&](const Ref<KtFlicker>&) {
    ++progress;
    KtFlicker::stopFlickering(p);
  });
  // Only the first of three steps reaches the callback. Its toggle hid the object, and the stop
  // inside the callback showed it again.
  step(3);
  EXPECT_EQ(progress, 1);
  EXPECT_TRUE(p->visible);
  EXPECT_FALSE(KtFlicker::isFlickering(p));
}

TEST_F(KtFlickerTest, TheLoopCountIsTheDurationOverTheIntervalTruncated) {
  struct Case {
    double duration, interval;
    int32_t loops;
  };
  const Case cases[] = {{1, 0.04, 25}, {0.6, 0.2, 2}, {0.1, 0.25, 0}, {0, 0.25, 0}, {2, 0.5, 4}};
  for (const auto& c : cases) {
    auto f = KtFlicker::flicker(object(), c.duration, c.interval);
    EXPECT_EQ(f->timer->loops, c.loops) << c.duration << " / " << c.interval;
    EXPECT_EQ(f->timer->time, c.interval);
  }
}

TEST_F(KtFlickerTest, TheDefaultsToggleEvery4HundredthsAndEndVisibleAfterTheLastProgress) {
  auto o = object();
  std::vector<std::string> log;
  int toggles = 0;
  KtFlicker::flicker(
      o, 1, 0.04, true, true,
      [&](const Ref<KtFlicker>&) {
        log.push_back(o->visible ? "done visible" : "done hidden");
        EXPECT_TRUE(KtFlicker::isFlickering(o)) << "released after the completion callback";
      },
      [&](const Ref<KtFlicker>&) {
        ++toggles;
        if (toggles == 25) log.push_back("last progress");
      });
  for (int i = 0; i < 24; ++i) {
    step(1, 0.04);
    // The first toggle, at i = 0, hides the object, so odd values of i find it visible. The 25th
    // toggle hides it once more, and only the end visibility brings it back.
    EXPECT_EQ(o->visible, i % 2 == 1) << "toggle " << i + 1;
  }
  EXPECT_TRUE(log.empty());
  step(1, 0.04);
  EXPECT_EQ(toggles, 25);
  EXPECT_EQ(log, (std::vector<std::string>{"last progress", "done visible"}));
  EXPECT_TRUE(o->visible);
  EXPECT_FALSE(KtFlicker::isFlickering(o));
}

TEST_F(KtFlickerTest, DestroyingAFlickeringObjectEndsItsFlickerWithoutAnotherToggle) {
  auto o = object();
  int progress = 0, done = 0;
  auto f = KtFlicker::flicker(
      o, 0, 0.25, false, true, [&](const Ref<KtFlicker>&) { ++done; },
      [&](const Ref<KtFlicker>&) { ++progress; });
  // Kept separately so that the timer can still be inspected after its flicker has been cleared
  // into the pool.
  auto timer = f->timer;
  step();
  EXPECT_FALSE(o->visible);
  const int32_t pooled = KtFlicker::pool().get_length();
  o->destroy();
  EXPECT_FALSE(KtFlicker::isFlickering(o));
  EXPECT_TRUE(timer->finished) << "the timer was cancelled";
  EXPECT_EQ(KtFlicker::pool().get_length(), pooled + 1);
  step(5);
  EXPECT_EQ(progress, 1);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(o->visible) << "a destroyed object is left as it was";

  // One flickered after its destroy is released at its first tick, untouched.
  auto late = object();
  late->destroy();
  auto lateFlicker = KtFlicker::flicker(late, 1, 0.25, false);
  auto lateTimer = lateFlicker->timer;
  step();
  EXPECT_TRUE(late->visible);
  EXPECT_FALSE(KtFlicker::isFlickering(late));
  EXPECT_TRUE(lateTimer->finished);

  // The flicker's reference may be the object's last one.
  std::weak_ptr<KtObject> gone;
  {
    auto lone = make<KtObject>();
    gone = lone;
    KtFlicker::flicker(lone);
  }
  ASSERT_FALSE(gone.expired());
  // The temporary from lock() keeps the object alive through its own destroy and goes away at the
  // end of the statement, leaving no owner.
  gone.lock()->destroy();
  EXPECT_TRUE(gone.expired()) << "freed once its destroy returned";
}

// The pool's own rules, on a pool of its own so the shared one is left alone.
TEST(KtFlickerPool, GetPutAndTheirStaleEntries) {
  kite::util::KtPool<KtFlicker> pool;
  auto a = pool.get();
  auto b = pool.get();
  ASSERT_NE(a, b) << "an empty pool makes new flickers";
  EXPECT_EQ(pool.get_length(), 0);

  a->endVisibility = true;
  a->object = make<KtObject>();
  pool.put(a);
  EXPECT_EQ(pool.get_length(), 1);
  EXPECT_FALSE(a->object) << "put destroys";
  EXPECT_TRUE(a->endVisibility) << "destroy keeps the plain fields";
  pool.put(a);
  EXPECT_EQ(pool.get_length(), 1) << "already pooled: a second put does nothing";
  pool.put(nullptr);
  EXPECT_EQ(pool.get_length(), 1);

  // get lowers the count but leaves the entry in the array, which is why the same instance can be
  // found there afterwards.
  EXPECT_EQ(pool.get(), a);
  // `a` is now a stale entry at index 0: the search finds it there, above the count, and
  // stores it again.
  a->object = make<KtObject>();
  pool.put(a);
  EXPECT_EQ(pool.get_length(), 1);
  EXPECT_FALSE(a->object);
  pool.put(b);
  EXPECT_EQ(pool.get_length(), 2);
  EXPECT_EQ(pool.get(), b);
  EXPECT_EQ(pool.get(), a);

  // Both slots now hold `a`, so two later gets hand out the same instance twice.
  pool.putUnsafe(a);
  pool.putUnsafe(a);
  EXPECT_EQ(pool.get_length(), 2) << "putUnsafe does not search: stored twice";
  EXPECT_EQ(pool.get(), a);
  EXPECT_EQ(pool.get(), a);
}

TEST(KtFlickerPool, PreAllocateAndClear) {
  kite::util::KtPool<KtFlicker> pool;
  pool.preAllocate(3);
  EXPECT_EQ(pool.get_length(), 3);
  auto taken = pool.get();
  EXPECT_EQ(pool.get_length(), 2);
  pool.preAllocate(0);
  pool.preAllocate(-2);
  EXPECT_EQ(pool.get_length(), 2);
  auto old = pool.clear();
  EXPECT_EQ(old.size(), 3u) << "the old array, stale entry included";
  // The taken flicker still sits in the last slot. The pool stores base pointers, so the cast
  // compares like with like.
  EXPECT_EQ(old[2].get(), static_cast<kite::util::IKtDestroyable*>(taken.get()));
  EXPECT_EQ(pool.get_length(), 0);
  auto fresh = pool.get();
  // `old` still owns its entries, so a new instance cannot happen to reuse one of their addresses.
  for (const auto& e : old)
    EXPECT_NE(e.get(), static_cast<kite::util::IKtDestroyable*>(fresh.get())) << "a new instance";
}

}  // namespace
}  // namespace kite::effects
