/*
 * Drives single effects through their life: start, timed updates, the finishing callback,
 * recycling and destruction. The graphics come from the fixture with animations at 10 frames a
 * second, and each update passes 0.1 s, the time of one frame. The cases fix which animation is
 * chosen, that the callback comes before deactivation, and what outlives a recycle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "vellum/core/Trace.h"
#include "vexil/effects/Effect.h"
#include "vexil/util/GameClock.h"

namespace com::corvanta::vexil::test {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class EffectTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    // Must follow the base SetUp, which saves the previous value for TearDown to put back.
    GameClock::elapsed = 0.1;
  }
  // Steps of 0.1 s (the animations run 10 frames a second) while active, as a group runs them.
  void run(const Ref<Effect>& e, int32_t steps) {
    for (int32_t i = 0; i < steps && e->active; ++i) e->update(0.1);
  }
};

TEST_F(EffectTest, DefaultPlaysEvenWhenTheNameNamesAnother) {
  auto g = addEffect("frost", 16, 16, 4, {{"frost", {0}}, {"default", {1, 2}}});
  auto e = make<Effect>(g);
  e->name = "frost";
  e->startAnim();
  EXPECT_EQ(e->animation->get_name(), "default");
  // With no "default" animation in the graphics, the one matching the effect's name is played.
  auto named = addEffect("chill", 16, 16, 4, {{"chill", {3}}});
  auto c = make<Effect>(named);
  c->name = "chill";
  c->startAnim();
  EXPECT_EQ(c->animation->get_name(), "chill");
}

TEST_F(EffectTest, FinishingCallsBackThenGoesInactive) {
  auto g = addEffect("puff", 16, 16, 4, {{"default", {0, 1}}});
  auto e = make<Effect>(g);
  std::vector<bool> activeInCallback;
  e->setCallback([&](const Ref<Effect>& self) { activeInCallback.push_back(self->active); });
  e->startAnim(false);
  run(e, 5);
  // Five steps are more than two frames need, so a repeated callback would be counted too. The
  // assertion also guards the index below.
  ASSERT_EQ(activeInCallback.size(), 1u);
  EXPECT_TRUE(activeInCallback[0]) << "the callback runs before the effect goes inactive";
  EXPECT_FALSE(e->active);
  EXPECT_TRUE(e->alive) << "killing is the user's choice";

  // Looping again: active, from the first frame, and no callback while it loops.
  e->startAnim(true);
  EXPECT_TRUE(e->active);
  EXPECT_EQ(e->animation->get_curAnim()->curFrame, 0);
  for (int32_t i = 0; i < 10; ++i) {
    e->update(0.1);
    if (!e->active) break;
  }
  EXPECT_EQ(activeInCallback.size(), 1u);
  EXPECT_TRUE(e->active);
}

TEST_F(EffectTest, RecyclingKeepsTheCallbackAndAnEmptyOneKeepsTheStored) {
  auto g = addEffect("puff", 16, 16, 4, {{"default", {0}}});
  auto e = make<Effect>(g);
  int32_t calls = 0;
  e->setCallback([&](const Ref<Effect>&) { ++calls; });
  // Passing an empty callback does not clear the stored one: the count still reaches 1 after the
  // run.
  e->setCallback(nullptr);
  // Values away from the defaults, so that the reset by recycle (x to 0, alpha to 1) can be seen.
  e->set_x(40);
  e->set_alpha(0.3);
  e->kill();
  e->recycle(g);
  EXPECT_TRUE(e->recycled);
  EXPECT_TRUE(e->alive);
  EXPECT_DOUBLE_EQ(e->x, 0);
  EXPECT_DOUBLE_EQ(e->alpha, 1);
  EXPECT_EQ(calls, 0) << "before start";
  e->startAnim();
  EXPECT_EQ(calls, 0) << "at start";
  run(e, 3);
  EXPECT_EQ(calls, 1);
  e->destroy();
  EXPECT_FALSE(e->anim_callback);
}

TEST_F(EffectTest, WithoutAnAnimationToPlayItFinishesAtOnceAndSaysSoOnce) {
  auto g = addEffect("bare", 16, 16, 4, {{"other", {0}}});
  std::vector<std::string> lines;
  vellum::core::Trace::set(
      [&](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
        lines.push_back(v.as<std::string>());
      });
  int32_t calls = 0;
  // Both effects finish inside startAnim and both call back, yet together they may trace at most
  // one line.
  for (int i = 0; i < 2; ++i) {
    auto e = make<Effect>(g);
    e->name = "bare";
    e->setCallback([&](const Ref<Effect>&) { ++calls; });
    e->startAnim();
    EXPECT_FALSE(e->active);
  }
  // The trace handler refers to the local `lines`, so it has to be removed before the test
  // returns.
  vellum::core::Trace::set(nullptr);
  EXPECT_EQ(calls, 2);
  EXPECT_LE(lines.size(), 1u);
}

}  // namespace
}  // namespace com::corvanta::vexil::test
