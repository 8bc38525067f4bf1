#include <gtest/gtest.h>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/math/KtPoint.h"

using kite::KtCamera;
using kite::KtG;
using vellum::core::make;

TEST(KtCamera, SizeAndZoomFallBackToTheGameAndTheDefault) {
  int32_t w = KtG::width, h = KtG::height;
  KtG::width = 800;
  KtG::height = 600;
  auto c = make<KtCamera>();
  EXPECT_EQ(c->width, 800);
  EXPECT_EQ(c->height, 600);
  EXPECT_EQ(c->zoom, KtCamera::defaultZoom);
  EXPECT_EQ(c->bgColor, 0xFF000000u);  // no main camera yet
  EXPECT_EQ(c->kiteType, 0);
  ASSERT_NE(c->scroll, nullptr);
  EXPECT_EQ(c->scroll->x, 0);

  auto d = make<KtCamera>(0.0, 0.0, 320, 240, 2.0);
  EXPECT_EQ(d->width, 320);
  EXPECT_EQ(d->zoom, 2);
  KtG::camera = d;
  d->bgColor = 0xFF112233;
  EXPECT_EQ(make<KtCamera>()->bgColor, 0xFF112233u);  // the main camera's colour
  KtG::camera = nullptr;
  KtG::width = w;
  KtG::height = h;

  auto scroll = d->scroll;
  d->destroy();
  EXPECT_TRUE(scroll->_inPool);
  d->destroy();
  EXPECT_FALSE(d->exists);
}

#include <cmath>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Sprite.h"

namespace {

using kite::KtCameraFollowStyle;
using kite::KtObject;
using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::Ref;

// A 320 x 240 game at 60 steps per second under a mode of scale (1, 1), in one render mode.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = {KtG::width, KtG::height, KtG::updateFramerate};
    savedMode = KtG::scaleMode;
    savedTile = KtG::renderTile;
    savedBlit = KtG::renderBlit;
    KtG::width = 320;
    KtG::height = 240;
    KtG::updateFramerate = 60;
    KtG::scaleMode = make<kite::system::scaleModes::BaseScaleMode>();
    KtG::scaleMode->scale->set(1, 1);
    tile(true);
  }
  void TearDown() override {
    KtG::width = saved[0];
    KtG::height = saved[1];
    KtG::updateFramerate = saved[2];
    KtG::scaleMode = savedMode;
    KtG::renderTile = savedTile;
    KtG::renderBlit = savedBlit;
  }
  static void tile(bool on) {
    KtG::renderTile = on;
    KtG::renderBlit = !on;
  }
  std::vector<int32_t> saved;
  Ref<kite::system::scaleModes::BaseScaleMode> savedMode;
  bool savedTile = false, savedBlit = false;
};

TEST_F(CameraTest, ConstructionLaysOutTheDisplayTree) {
  auto c = make<KtCamera>(10.0, 20.0, 0, 0, 0.0);
  EXPECT_EQ(c->width, 320);
  EXPECT_EQ(c->zoom, KtCamera::defaultZoom);
  EXPECT_EQ(c->initialZoom, KtCamera::defaultZoom);
  EXPECT_EQ(c->scaleX, KtCamera::defaultZoom);
  // The root sits at the view's centre, the clip layer at minus half the view.
  EXPECT_DOUBLE_EQ(c->flashSprite->get_x(), 10 + 160);
  EXPECT_DOUBLE_EQ(c->flashSprite->get_y(), 20 + 120);
  EXPECT_DOUBLE_EQ(c->_scrollRect->get_x(), -160);
  EXPECT_EQ(*c->_scrollRect->get_scrollRect(), vellum::geom::Rectangle(0, 0, 320, 240));
  ASSERT_TRUE(c->canvas);
  EXPECT_EQ(c->canvas->get_parent(), c->_scrollRect.get());
  // Zooming in keeps the centre: canvas shifted by half the extra size.
  c->set_zoom(2);
  EXPECT_DOUBLE_EQ(c->canvas->get_x(), -160);
  EXPECT_DOUBLE_EQ(c->canvas->get_scaleX(), 2);
  EXPECT_EQ(c->set_width(0), 0);
  EXPECT_EQ(c->width, 320);
}

TEST_F(CameraTest, BlitModeBuffersAndResizes) {
  tile(false);
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  ASSERT_TRUE(c->buffer && c->_flashBitmap && c->screen && c->_fill);
  EXPECT_EQ(c->screen->get_pixels(), c->buffer);
  c->checkResize();
  EXPECT_FALSE(c->regen);
  auto old = c->buffer;
  c->set_width(400);
  EXPECT_TRUE(c->regen);
  c->checkResize();
  EXPECT_NE(c->buffer, old);
  EXPECT_EQ(c->buffer->width(), 400);
  EXPECT_EQ(c->_fill->width(), 400);
  EXPECT_EQ(c->_flashBitmap->get_bitmapData(), c->buffer);
  EXPECT_FALSE(c->regen);
  c->destroy();
  c->destroy();
}

TEST_F(CameraTest, ScrollBounds) {
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  c->setScrollBounds(100, std::nullopt, std::nullopt, std::nullopt);
  c->scroll->set(40, 0);
  c->updateScroll();
  EXPECT_EQ(c->scroll->x, 100);
  c->scroll->set(5000, 0);
  c->updateScroll();
  EXPECT_EQ(c->scroll->x, 5000);
  c->setScrollBounds(0, 200, std::nullopt, std::nullopt);
  EXPECT_EQ(c->scroll->x, -120);  // the maximum wins

  auto before = *KtG::worldBounds;
  c->setScrollBoundsRect(0, 0, 640, 480);
  EXPECT_EQ(*c->maxScrollX, 640);
  EXPECT_EQ(*c->maxScrollY, 480);
  EXPECT_EQ(KtG::worldBounds->width, before.width);
  c->setScrollBoundsRect(0, 0, 640, 480, true);
  EXPECT_EQ(KtG::worldBounds->width, 640);
  KtG::worldBounds->copyFrom(KtRect::weak(before.x, before.y, before.width, before.height));
}

TEST_F(CameraTest, FollowStylesGiveTheirDeadZones) {
  struct Case {
    KtCameraFollowStyle style;
    double x, y, w, h;
  };
  const Case cases[] = {{KtCameraFollowStyle::PLATFORMER, 140, 60, 40, 80},
                        {KtCameraFollowStyle::TOPDOWN, 120, 80, 80, 80},
                        {KtCameraFollowStyle::TOPDOWN_TIGHT, 140, 100, 40, 40},
                        {KtCameraFollowStyle::LOCKON, 152, 96, 16, 32},
                        {KtCameraFollowStyle::SCREEN_BY_SCREEN, 0, 0, 320, 240}};
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  auto t = make<KtObject>(0.0, 0.0, 16.0, 32.0);
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.style));
    c->follow(t, k.style);
    ASSERT_TRUE(c->deadzone);
    EXPECT_DOUBLE_EQ(c->deadzone->x, k.x);
    EXPECT_DOUBLE_EQ(c->deadzone->y, k.y);
    EXPECT_DOUBLE_EQ(c->deadzone->width, k.w);
    EXPECT_DOUBLE_EQ(c->deadzone->height, k.h);
  }
  c->follow(t, KtCameraFollowStyle::NO_DEAD_ZONE);
  EXPECT_FALSE(c->deadzone);
  c->follow(nullptr);
  EXPECT_DOUBLE_EQ(c->deadzone->x, 160);
  EXPECT_DOUBLE_EQ(c->deadzone->y, 120);
}

TEST_F(CameraTest, FollowLerpAndSmoothing) {
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  EXPECT_EQ(c->followLerp, 1);
  EXPECT_EQ(c->set_followLerp(2), 1);
  EXPECT_EQ(c->set_followLerp(-0.5), 0);
  // TOPDOWN zone (120, 80, 80, 80): a target at x 300 puts the goal at 100.
  auto t = make<KtObject>(300.0, 80.0, 0.0, 0.0);
  c->follow(t, KtCameraFollowStyle::TOPDOWN, 0.5);
  double expected[] = {50, 75, 87.5};
  for (double e : expected) {
    c->updateFollow();
    EXPECT_DOUBLE_EQ(c->scroll->x, e);
  }
  // Without a dead zone the view centres at once on the midpoint plus the offset.
  auto u = make<KtObject>(100.0, 100.0, 20.0, 10.0);
  c->follow(u, KtCameraFollowStyle::NO_DEAD_ZONE, 0.1);
  c->targetOffset->set(5, 0);
  c->updateFollow();
  EXPECT_DOUBLE_EQ(c->scroll->x, 115 - 160);
  EXPECT_DOUBLE_EQ(c->scroll->y, 105 - 120);
}

TEST_F(CameraTest, ScreenByScreenAndLead) {
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  auto t = make<KtObject>(320.0, 0.0, 1.0, 1.0);
  c->follow(t, KtCameraFollowStyle::SCREEN_BY_SCREEN);
  c->updateFollow();
  EXPECT_EQ(c->scroll->x, 320);
  t->x = 319.9;
  c->updateFollow();
  EXPECT_EQ(c->scroll->x, 0);

  // A sprite moving 4 px a step with lead 2 pushes the goal 8 px further each step.
  auto s = make<kite::KtSprite>(0.0, 0.0);
  auto d = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  d->follow(s, KtCameraFollowStyle::SCREEN_BY_SCREEN);
  d->followLead->set(2, 0);
  d->updateFollow();
  double base = d->_scrollTarget->x;
  s->x += 4;
  d->updateFollow();
  EXPECT_DOUBLE_EQ(d->_scrollTarget->x, base + 8);
  // A plain object gets no lead.
  auto e = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  auto o = make<KtObject>(10.0, 10.0, 1.0, 1.0);
  e->follow(o, KtCameraFollowStyle::SCREEN_BY_SCREEN);
  e->followLead->set(2, 0);
  e->updateFollow();
  o->x += 4;
  e->updateFollow();
  EXPECT_DOUBLE_EQ(e->_scrollTarget->x, 0);
}

TEST_F(CameraTest, AppearanceAndCopy) {
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  EXPECT_EQ(c->set_alpha(1.5), 1.5);
  EXPECT_EQ(c->alpha, 1);
  c->set_alpha(-1);
  EXPECT_EQ(c->alpha, 0);
  c->canvas->set_alpha(0.25);
  c->set_color(0x00FF8000);
  EXPECT_DOUBLE_EQ(c->canvas->colorTransform().greenMultiplier, 128 / 255.0);
  EXPECT_DOUBLE_EQ(c->canvas->colorTransform().blueMultiplier, 0);
  EXPECT_DOUBLE_EQ(c->canvas->colorTransform().alphaMultiplier, 0.25);

  auto other = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  auto zone = c->deadzone = KtRect::get(1, 2, 3, 4);
  other->setScrollBounds(1, 2, 3, 4);
  c->target = make<KtObject>();
  c->copyFrom(other);
  EXPECT_FALSE(c->target);
  EXPECT_EQ(c->deadzone, zone);
  EXPECT_EQ(*c->maxScrollY, 4);
}

TEST_F(CameraTest, FlashFadesAndCallsOnce) {
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  int calls = 0;
  c->flash(0xFFFFFFFF, 1, KtCamera::Callback([&] { ++calls; }));
  c->flash(0xFF00FF00, 5);  // refused while running
  EXPECT_EQ(c->_fxFlashColor, 0xFFFFFFFFu);
  for (int i = 0; i < 59; ++i) c->update(1.0 / 60);
  EXPECT_EQ(calls, 0);
  EXPECT_NEAR(c->_fxFlashAlpha, 1.0 / 60, 1e-9);
  c->update(1.0 / 60);
  c->update(1.0 / 60);
  EXPECT_EQ(calls, 1);
  c->flash(0xFF00FF00, 0, KtCamera::Callback(), true);
  EXPECT_EQ(c->_fxFlashDuration, 0.000001);  // no division by zero
}

TEST_F(CameraTest, FlashPaintsInBothModes) {
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  c->flash(0xFFFFFFFF);
  c->_fxFlashAlpha = 0.5;
  c->drawFX();
  const auto& commands = c->canvas->get_graphics()->commands();
  ASSERT_FALSE(commands.empty());

  tile(false);
  auto b = make<KtCamera>(0.0, 0.0, 4, 4, 1.0);
  b->fill(0xFF000000, false);
  b->flash(0x00FF0000);  // no alpha byte: opaque red at the strength
  b->drawFX();
  EXPECT_EQ(b->buffer->getPixel32(0, 0), 0xFFFF0000u);
}

TEST_F(CameraTest, FadeOutStaysAndFadeInClears) {
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  int calls = 0;
  c->fade(0xFF000000, 1, false, KtCamera::Callback([&] { ++calls; }));
  EXPECT_EQ(c->_fxFadeAlpha, 0.000001);
  c->fade(0xFFFFFFFF, 1, true);  // refused
  EXPECT_FALSE(c->_fxFadeIn);
  for (int i = 0; i < 62; ++i) c->update(1.0 / 60);
  EXPECT_EQ(c->_fxFadeAlpha, 1);
  EXPECT_EQ(calls, 1);
  c->fade(0xFF000000, 1, true);
  EXPECT_EQ(c->_fxFadeAlpha, 0.999999);
  for (int i = 0; i < 61; ++i) c->update(1.0 / 60);
  EXPECT_EQ(c->_fxFadeAlpha, 0);
  c->fade(0xFF000000, 1);
  c->update(1);
  c->stopFX();
  EXPECT_EQ(c->_fxFadeAlpha, 0);  // uncovered
}

TEST_F(CameraTest, ShakeStaysWithinTheIntensityAndStops) {
  auto c = make<KtCamera>(0.0, 0.0, 800, 600, 1.0);
  const double home = c->flashSprite->get_x();
  int calls = 0;
  c->shake(0.05, 0.5, KtCamera::Callback([&] { ++calls; }), true, kite::util::KtAxes::X);
  for (int i = 0; i < 20; ++i) {
    c->update(1.0 / 60);
    EXPECT_LE(std::abs(c->_fxShakeOffset->x), 40);
    EXPECT_EQ(c->_fxShakeOffset->y, 0);
  }
  c->drawFX();
  EXPECT_DOUBLE_EQ(c->flashSprite->get_x(), home + c->_fxShakeOffset->x);
  c->stopFX();
  EXPECT_DOUBLE_EQ(c->flashSprite->get_x(), home);
  EXPECT_EQ(calls, 0);

  c->shake(0.05, 0, KtCamera::Callback([&] { ++calls; }));
  c->update(1.0 / 60);
  EXPECT_EQ(c->_fxShakeOffset->x, 0);
  EXPECT_EQ(calls, 0);
}

TEST_F(CameraTest, DestroyFromInsideAnEffectCallbackIsSafe) {
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  KtCamera* raw = c.get();
  c->flash(0xFFFFFFFF, 0.01, KtCamera::Callback([raw] { raw->destroy(); }));
  c->update(1);
  EXPECT_FALSE(c->exists);
  c->update(1);
}

}  // namespace
