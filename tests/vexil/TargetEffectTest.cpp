/*
 * Sends a 32 x 32 effect from a start point towards a target, frame by frame, and checks where it
 * lands, when it counts as arrived and what the arrival carries. The first fixture builds effects
 * that record their own arrivals; the second registers a library holding one sheet, so that
 * arrival events reach a recording UI state. An effect left alone after landing arrives again on
 * later updates with its amount spent, so first and later arrivals are checked apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectsFixture.h"
#include "kite/addons/ui/ButtonTestUtil.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vexil/effects/TargetEffect.h"
#include "vexil/effects/TargetEffectParams.h"
#include "vexil/util/GameClock.h"

namespace com::corvanta::vexil::test {
namespace {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

// Records each arrival and the amount it carried.
class CountingTarget : public TargetEffect {
 public:
  std::vector<double> arrivals;
  // Reads the amount before the base handler runs, since it is 0 once the arriving update is over.
  void onArrive() override {
    arrivals.push_back(amount);
    TargetEffect::onArrive();
  }
};

class TargetEffectTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    graphics = addEffect("ball", 32, 32, 4, {{"default", {0, 1}}, {"death", {2, 3}}});
  }
  // Target and start are given as centre points, target first; the effect's own x and y are
  // top-left corners, 16 pixels less.
  Ref<CountingTarget> fly(double tx, double ty, double lx, double ly, double speed,
                          double delay = 0, bool startVisible = true) {
    auto p = make<TargetEffectParams>("ball", make<KtPoint>(tx, ty), make<KtPoint>(lx, ly), speed,
                                      delay, startVisible);
    return make<CountingTarget>(p, graphics);
  }
  Ref<kite::editors::EntityGraphics> graphics;
};

TEST_F(TargetEffectTest, TheCentreLandsOnTheTargetInWholePixels) {
  auto t = fly(100.7, 50.2, 16, 16, 100);
  // 100.7 - 16 = 84.7 is cut to 84, and 50.2 - 16 = 34.2 to 34.
  EXPECT_DOUBLE_EQ(t->target->x, 84);
  EXPECT_DOUBLE_EQ(t->target->y, 34);
  EXPECT_DOUBLE_EQ(t->x, 0);
  EXPECT_DOUBLE_EQ(t->y, 0);
  EXPECT_DOUBLE_EQ(t->MAX_TRAVEL_TIME, std::sqrt(84.0 * 84 + 34 * 34) / 100);
  EXPECT_DOUBLE_EQ(t->vel->x, 100 * 84 / std::sqrt(84.0 * 84 + 34 * 34));
}

TEST_F(TargetEffectTest, ADelayEndsInTheFrameThatPassesItAndTheFlightStartsNext) {
  auto t = fly(200, 16, 16, 16, 100, 0.5, false);
  EXPECT_FALSE(t->moving);
  EXPECT_FALSE(t->visible);
  t->update(0.2);
  t->update(0.2);
  EXPECT_FALSE(t->visible);
  t->update(0.2);  // 0.6 > 0.5
  EXPECT_TRUE(t->visible);
  EXPECT_TRUE(t->moving);
  // The frame that ends the delay moves nothing, and its 0.1 s beyond the delay is not made up:
  // the next frame covers 100 * 0.2 = 20 pixels.
  EXPECT_DOUBLE_EQ(t->x, 0);
  t->update(0.2);
  EXPECT_DOUBLE_EQ(t->x, 20);
  // Without a delay, startVisible false hides nothing.
  EXPECT_TRUE(fly(200, 16, 16, 16, 100, 0, false)->visible);
}

TEST_F(TargetEffectTest, ArrivalsSnapAndRepeatCarryingNothing) {
  struct Case {
    const char* what;
    double tx, speed, step;
    int32_t arrivesIn;
  };
  // In the overshoot row the corner has to go from 0 to 200. Frame one reaches 150, 50 short;
  // frame two would reach 300, 100 past, so the effect counts as arrived and snaps back to 200.
  const Case cases[] = {
      {"start on the target", 16, 100, 0.1, 1},
      {"speed 0: recorded, then unchanged", 200, 0, 0.1, 2},
      {"overshoot: the distance grows", 216, 1000, 0.15, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = fly(c.tx, 16, 16, 16, c.speed);
    t->amount = 5;
    t->update(0);
    EXPECT_TRUE(t->arrivals.empty()) << "a frame of 0 s changes nothing";
    int32_t frame = 0;
    // The cap of ten frames keeps an effect that never arrives from hanging the test.
    while (t->arrivals.empty() && frame < 10) {
      t->update(c.step);
      ++frame;
    }
    EXPECT_EQ(frame, c.arrivesIn);
    ASSERT_EQ(t->arrivals.size(), 1u);
    EXPECT_DOUBLE_EQ(t->arrivals[0], 5);
    EXPECT_DOUBLE_EQ(t->x, t->target->x);
    EXPECT_DOUBLE_EQ(t->amount, 0);
    t->update(c.step);
    t->update(c.step);
    // Only the first arrival carries the 5, so a receiver that adds up amounts counts it once
    // however long the effect stays.
    ASSERT_GE(t->arrivals.size(), 2u) << "no receiver stopped it";
    EXPECT_DOUBLE_EQ(t->arrivals.back(), 0);
  }
}

TEST_F(TargetEffectTest, StopKillPlaysDeathAndEndsTheSprite) {
  GameClock::elapsed = 0.1;
  auto t = fly(200, 16, 16, 16, 100);
  t->startAnim(true);
  EXPECT_TRUE(t->looped);
  t->stopKill();
  EXPECT_FALSE(t->moving);
  EXPECT_FALSE(t->looped);
  for (int32_t i = 0; i < 6 && t->alive; ++i) t->update(0.1);
  EXPECT_FALSE(t->alive);
  EXPECT_FALSE(t->active);
}

TEST_F(TargetEffectTest, CopiesShareNoPoint) {
  auto p = make<TargetEffectParams>("ball", make<KtPoint>(1.0, 2.0), make<KtPoint>(3.0, 4.0), 5,
                                    0.5, false);
  p->graphic = "ball";
  auto c = p->copy();
  EXPECT_NE(c->target, p->target);
  EXPECT_DOUBLE_EQ(c->loc->y, 4);
  EXPECT_DOUBLE_EQ(c->speed, 5);
  EXPECT_DOUBLE_EQ(c->delay, 0.5);
  EXPECT_FALSE(c->startVisible);
  // The copy does not take over graphic, though the source was given one.
  EXPECT_EQ(c->graphic, "");
  EXPECT_FALSE(c->colors);
}

// A running game whose current state records the UI events, over a library holding one sheet.
class TargetEffectEventTest : public kite::addons::ui::testing::ButtonFixture {
 protected:
  void SetUp() override {
    ButtonFixture::SetUp();
    // The default library is global: without putting this one back, later tests would load from
    // the one-sheet library.
    stock = loom::Assets::getLibrary("default");
    auto library = make<loom::AssetLibrary>();
    auto sheet = make<vellum::display::BitmapData>(64, 32, true, 0xFFFFFFFFu);
    library->entries["assets/gfx/_orig/effects/ball.png"] = {"IMAGE", sheet->encode(sheet->rect()), ""};
    loom::Assets::registerLibrary("default", library);
  }
  void TearDown() override {
    loom::Assets::registerLibrary("default", stock);
    ButtonFixture::TearDown();
  }
  Ref<loom::AssetLibrary> stock;
};

TEST_F(TargetEffectEventTest, ArrivalsReachTheUIStateWithTheEffectAsData) {
  auto g = make<kite::editors::EntityGraphics>();
  g->name = "ball";
  auto skin = make<kite::editors::EntitySkin>();
  skin->name = "original";
  skin->path = "_orig/effects";
  skin->asset_src = "ball";
  skin->width = skin->height = 32;
  g->map_skins->set("original", skin);
  g->skinName = "original";
  // Start and target coincide, so the first update already arrives and the second arrives again.
  auto p = make<TargetEffectParams>("ball", make<KtPoint>(16.0, 16.0), make<KtPoint>(16.0, 16.0), 10);
  auto t = make<TargetEffect>(p, g);
  t->amount = 3;
  ui->seen.clear();
  t->update(0.1);
  t->update(0.1);
  ASSERT_EQ(ui->names(), (std::vector<std::string>{"target_effect_arrive", "target_effect_arrive"}));
  EXPECT_EQ(ui->seen[0].sender, nullptr);
  EXPECT_EQ(ui->seen[0].data.as<Ref<TargetEffect>>(), t);
  EXPECT_DOUBLE_EQ(t->amount, 0);
}

}  // namespace
}  // namespace com::corvanta::vexil::test
