#include "kite/effects/KtFlicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtObject.h"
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
  void SetUp() override { KtTimer::manager = manager; }
  void TearDown() override {
    for (const auto& o : objects) KtFlicker::stopFlickering(o);
    manager->destroy();
    KtTimer::manager = nullptr;
    KtG::elapsed = 0;
  }
  Ref<KtObject> object() {
    objects.push_back(make<KtObject>());
    return objects.back();
  }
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
  const int32_t pooled = KtFlicker::pool().get_length();
  step(4);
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
  EXPECT_EQ(KtFlicker::flicker(o, 5, 1, true, false), first) << "no restart: the running one";
  EXPECT_EQ(first->interval, 0.25);
  EXPECT_FALSE(o->visible);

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
  step(3);
  EXPECT_EQ(progress, 1);
  EXPECT_TRUE(p->visible);
  EXPECT_FALSE(KtFlicker::isFlickering(p));
}

}  // namespace
}  // namespace kite::effects
