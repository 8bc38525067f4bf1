/*
 * Exercises cameras from construction up to finished pixels. The first tests check layout,
 * scrolling, following and effects by calling the camera's steps by hand, with no game running.
 * The next queue quads and triangle meshes and read the resulting batch chains or blit buffers.
 * The last ones composite a scene and a running game in both render modes and compare the
 * pictures. Game size, render mode and main camera are global state in KtG, so a mode has to be
 * chosen before the camera that uses it is made, and the globals are put back afterwards.
 */
#include <gtest/gtest.h>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/math/KtPoint.h"

using kite::KtCamera;
using kite::KtG;
using vellum::core::make;

TEST(KtCamera, SizeAndZoomFallBackToTheGameAndTheDefault) {
  // There is no fixture here, so the test keeps the global size itself and writes it back further
  // down.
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

  // The point is held separately so that its pool flag can still be read after the camera has
  // given it up. The second destroy covers a camera whose points are already gone.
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
    // TearDown reads these back by index, so the order of width, height and framerate has to match
    // there.
    saved = {KtG::width, KtG::height, KtG::updateFramerate};
    savedMode = KtG::scaleMode;
    savedTile = KtG::renderTile;
    savedBlit = KtG::renderBlit;
    KtG::width = 320;
    KtG::height = 240;
    KtG::updateFramerate = 60;
    KtG::scaleMode = make<kite::system::scaleModes::BaseScaleMode>();
    // With a scale of 1 the expected display positions are plain game pixels, for example -160 for
    // half of a 320 wide view.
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
  // Keeps the two mode flags opposite. Call it before making a camera, because the constructor
  // already builds the display objects of the current mode: canvas for tiles, buffer and screen
  // for blitting.
  static void tile(bool on) {
    KtG::renderTile = on;
    KtG::renderBlit = !on;
  }
  std::vector<int32_t> saved;
  Ref<kite::system::scaleModes::BaseScaleMode> savedMode;
  bool savedTile = false, savedBlit = false;
};

TEST_F(CameraTest, ConstructionLaysOutTheDisplayTree) {
  // Zeros for width, height and zoom ask for the defaults, so this view is 320 by 240 although it
  // is not at the origin.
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
  // At zoom 2 the canvas is 320 * 2 - 320 = 320 wider than the view. Half of that goes to the
  // left, hence -160.
  EXPECT_DOUBLE_EQ(c->canvas->get_x(), -160);
  EXPECT_DOUBLE_EQ(c->canvas->get_scaleX(), 2);
  // A width of 0 is refused: the setter returns the value it was given, but the camera keeps its
  // 320.
  EXPECT_EQ(c->set_width(0), 0);
  EXPECT_EQ(c->width, 320);
}

TEST_F(CameraTest, BlitModeBuffersAndResizes) {
  tile(false);
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  ASSERT_TRUE(c->buffer && c->_flashBitmap && c->screen && c->_fill);
  EXPECT_EQ(c->screen->get_pixels(), c->buffer);
  // Without a size change this must leave the buffer alone. A new width only sets regen; the
  // buffers are replaced by the next checkResize, which also clears the flag.
  c->checkResize();
  EXPECT_FALSE(c->regen);
  // Holding the old buffer keeps its address from being used again, so a different pointer really
  // means a new buffer.
  auto old = c->buffer;
  c->set_width(400);
  EXPECT_TRUE(c->regen);
  c->checkResize();
  EXPECT_NE(c->buffer, old);
  EXPECT_EQ(c->buffer->width(), 400);
  EXPECT_EQ(c->_fill->width(), 400);
  // The displayed bitmap has to follow to the new buffer, or the screen would go on showing the
  // old one.
  EXPECT_EQ(c->_flashBitmap->get_bitmapData(), c->buffer);
  EXPECT_FALSE(c->regen);
  c->destroy();
  c->destroy();
}

TEST_F(CameraTest, ScrollBounds) {
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  // Only the left limit is set. So 40 is raised to 100, while 5000 stays because nothing bounds it
  // on the right.
  c->setScrollBounds(100, std::nullopt, std::nullopt, std::nullopt);
  c->scroll->set(40, 0);
  c->updateScroll();
  EXPECT_EQ(c->scroll->x, 100);
  c->scroll->set(5000, 0);
  c->updateScroll();
  EXPECT_EQ(c->scroll->x, 5000);
  // The new limits apply at once, without updateScroll. A maximum bounds the view's right edge, so
  // the largest scroll is 200 - 320 = -120. That lies below the minimum of 0, and a view wider
  // than its bounds cannot satisfy both.
  c->setScrollBounds(0, 200, std::nullopt, std::nullopt);
  EXPECT_EQ(c->scroll->x, -120);  // the maximum wins

  const auto& wb = *KtG::worldBounds;
  // wb refers to the live rectangle, so the numbers are copied out before the calls below can
  // change them.
  const double before[4] = {wb.x, wb.y, wb.width, wb.height};
  c->setScrollBoundsRect(0, 0, 640, 480);
  EXPECT_EQ(*c->maxScrollX, 640);
  EXPECT_EQ(*c->maxScrollY, 480);
  EXPECT_EQ(KtG::worldBounds->width, before[2]);
  // Only with the last argument true do the bounds reach the world rectangle too. That rectangle
  // is global and the fixture does not save it, so the test restores it itself.
  c->setScrollBoundsRect(0, 0, 640, 480, true);
  EXPECT_EQ(KtG::worldBounds->width, 640);
  KtG::worldBounds->copyFrom(KtRect::weak(before[0], before[1], before[2], before[3]));
}

TEST_F(CameraTest, FollowStylesGiveTheirDeadZones) {
  struct Case {
    KtCameraFollowStyle style;
    double x, y, w, h;
  };
  // The zones for a 320 by 240 view. LOCKON takes the target's size of 16 by 32: x is (320 - 16) /
  // 2 = 152, and y is 96, 8 above the centred (240 - 32) / 2 = 104. PLATFORMER is also placed
  // high, at 60 where centring 80 in 240 would give 80. Both TOPDOWN zones are square and centred,
  // and SCREEN_BY_SCREEN covers the whole view.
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
  // Following nothing is not the same as having no dead zone: one is still set, placed at the
  // centre of the view.
  c->follow(nullptr);
  EXPECT_DOUBLE_EQ(c->deadzone->x, 160);
  EXPECT_DOUBLE_EQ(c->deadzone->y, 120);
}

TEST_F(CameraTest, FollowLerpAndSmoothing) {
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  EXPECT_EQ(c->followLerp, 1);
  // The setter clamps and returns the value it kept, 1 for 2 and 0 for -0.5. The alpha setter
  // tested further down returns its argument instead.
  EXPECT_EQ(c->set_followLerp(2), 1);
  EXPECT_EQ(c->set_followLerp(-0.5), 0);
  // TOPDOWN zone (120, 80, 80, 80): a target at x 300 puts the goal at 100.
  auto t = make<KtObject>(300.0, 80.0, 0.0, 0.0);
  c->follow(t, KtCameraFollowStyle::TOPDOWN, 0.5);
  // The target at 300 minus the zone's right edge, 120 + 80, gives the goal of 100. The lerp of
  // 0.5 passed to follow replaces the 0 left by the setter, and each step covers half of the
  // remaining way: 50, then 25, then 12.5.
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
  // The midpoint is 100 + 20 / 2 = 110, plus the offset of 5, minus half the view. The lerp of 0.1
  // has no effect here: a single update reaches the goal.
  EXPECT_DOUBLE_EQ(c->scroll->x, 115 - 160);
  EXPECT_DOUBLE_EQ(c->scroll->y, 105 - 120);
}

TEST_F(CameraTest, ScreenByScreenAndLead) {
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  auto t = make<KtObject>(320.0, 0.0, 1.0, 1.0);
  c->follow(t, KtCameraFollowStyle::SCREEN_BY_SCREEN);
  c->updateFollow();
  // The target stands on the first pixel of the next screen, so the view jumps by its whole width.
  // At 319.9 it is back on the first screen and so is the view.
  EXPECT_EQ(c->scroll->x, 320);
  t->x = 319.9;
  c->updateFollow();
  EXPECT_EQ(c->scroll->x, 0);

  // A sprite moving 4 px a step with lead 2 pushes the goal 8 px further each step.
  auto s = make<kite::KtSprite>(0.0, 0.0);
  auto d = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  d->follow(s, KtCameraFollowStyle::SCREEN_BY_SCREEN);
  d->followLead->set(2, 0);
  // This update runs with the sprite at rest, so base is the goal without any lead. The move of 4
  // times the lead of 2 then adds 8. The goal is read from _scrollTarget rather than scroll, since
  // the lead acts on the goal.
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
  // The canvas gets its alpha directly, so the checks below can show that set_color changes the
  // colour multipliers and leaves the alpha multiplier at 0.25. Green is 0x80, so its multiplier
  // is 128 / 255.
  c->canvas->set_alpha(0.25);
  c->set_color(0x00FF8000);
  EXPECT_DOUBLE_EQ(c->canvas->colorTransform().greenMultiplier, 128 / 255.0);
  EXPECT_DOUBLE_EQ(c->canvas->colorTransform().blueMultiplier, 0);
  EXPECT_DOUBLE_EQ(c->canvas->colorTransform().alphaMultiplier, 0.25);

  auto other = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  auto zone = c->deadzone = KtRect::get(1, 2, 3, 4);
  other->setScrollBounds(1, 2, 3, 4);
  c->target = make<KtObject>();
  // The other camera has neither a target nor a dead zone. Copying clears the target but keeps the
  // present zone, while the scroll bounds are taken over.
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
  // After 59 steps of 1/60 the strength is down to 1 - 59/60 = 1/60, so the flash is still running
  // and the callback has to wait.
  for (int i = 0; i < 59; ++i) c->update(1.0 / 60);
  EXPECT_EQ(calls, 0);
  EXPECT_NEAR(c->_fxFlashAlpha, 1.0 / 60, 1e-9);
  // Two more updates, since rounding may leave a tiny rest after the sixtieth. The count of
  // exactly 1 also shows that a finished flash does not call again.
  c->update(1.0 / 60);
  c->update(1.0 / 60);
  EXPECT_EQ(calls, 1);
  // The last argument forces the effect to start even if another is running.
  c->flash(0xFF00FF00, 0, KtCamera::Callback(), true);
  EXPECT_EQ(c->_fxFlashDuration, 0.000001);  // no division by zero
}

TEST_F(CameraTest, FlashPaintsInBothModes) {
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  c->flash(0xFFFFFFFF);
  // The strength is set by hand so that no update is needed. In tile mode drawFX adds commands to
  // the canvas graphics; in blit mode, below, it paints into the buffer.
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
  // A fade out starts just above 0 rather than at 0, so it counts as running from the first
  // moment. That is why the next call is refused before any update has happened.
  EXPECT_EQ(c->_fxFadeAlpha, 0.000001);
  c->fade(0xFFFFFFFF, 1, true);  // refused
  EXPECT_FALSE(c->_fxFadeIn);
  // Two steps more than the one second needs, so that rounding cannot leave the fade unfinished.
  // The callback still runs only once.
  for (int i = 0; i < 62; ++i) c->update(1.0 / 60);
  EXPECT_EQ(c->_fxFadeAlpha, 1);
  EXPECT_EQ(calls, 1);
  // A finished fade out keeps the view covered at strength 1 but no longer blocks a new fade. The
  // fade in starts just below 1, for the same reason that the fade out starts just above 0.
  c->fade(0xFF000000, 1, true);
  EXPECT_EQ(c->_fxFadeAlpha, 0.999999);
  for (int i = 0; i < 61; ++i) c->update(1.0 / 60);
  EXPECT_EQ(c->_fxFadeAlpha, 0);
  c->fade(0xFF000000, 1);
  c->update(1);
  // The fade has ended and would cover the view for good. Stopping the effects has to clear it as
  // well.
  c->stopFX();
  EXPECT_EQ(c->_fxFadeAlpha, 0);  // uncovered
}

TEST_F(CameraTest, ShakeStaysWithinTheIntensityAndStops) {
  auto c = make<KtCamera>(0.0, 0.0, 800, 600, 1.0);
  const double home = c->flashSprite->get_x();
  int calls = 0;
  // The intensity is a share of the view's size: 0.05 * 800 = 40 pixels at most to either side.
  // Only the X axis is asked for, so y must stay 0.
  c->shake(0.05, 0.5, KtCamera::Callback([&] { ++calls; }), true, kite::util::KtAxes::X);
  for (int i = 0; i < 20; ++i) {
    c->update(1.0 / 60);
    EXPECT_LE(std::abs(c->_fxShakeOffset->x), 40);
    EXPECT_EQ(c->_fxShakeOffset->y, 0);
  }
  // After one drawFX the root is displaced by exactly the last offset. stopFX has to move it back
  // itself, and an effect that is stopped does not count as completed, so the callback stays
  // silent.
  c->drawFX();
  EXPECT_DOUBLE_EQ(c->flashSprite->get_x(), home + c->_fxShakeOffset->x);
  c->stopFX();
  EXPECT_DOUBLE_EQ(c->flashSprite->get_x(), home);
  EXPECT_EQ(calls, 0);

  // With a duration of 0 the shake never gets going: it makes no offset and no completion call.
  c->shake(0.05, 0, KtCamera::Callback([&] { ++calls; }));
  c->update(1.0 / 60);
  EXPECT_EQ(c->_fxShakeOffset->x, 0);
  EXPECT_EQ(calls, 0);
}

TEST_F(CameraTest, DestroyFromInsideAnEffectCallbackIsSafe) {
  auto c = make<KtCamera>(0.0, 0.0, 320, 240, 1.0);
  KtCamera* raw = c.get();
  // The callback holds a raw pointer because the camera stores the callback: a counted reference
  // would make the camera own itself and never be freed. The local c keeps the camera alive
  // throughout.
  c->flash(0xFFFFFFFF, 0.01, KtCamera::Callback([raw] { raw->destroy(); }));
  c->update(1);
  EXPECT_FALSE(c->exists);
  // A destroyed camera may still be updated by whoever holds it, and must then leave its released
  // points alone.
  c->update(1);
}

}  // namespace

// The draw stack and the two render paths.

#include "graphics/GraphicsTestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/tile/KtDrawTilesItem.h"
#include "kite/graphics/tile/KtDrawTrianglesItem.h"
#include "kite/graphics/tile/KtTilesheet.h"
#include "vellum/display/Graphics.h"
#include "vellum/geom/ColorTransform.h"

#include <functional>

namespace {

using kite::graphics::KtGraphic;
using kite::graphics::frames::KtFrame;
using kite::graphics::tile::KtDrawBaseItem;
using kite::graphics::tile::KtDrawItemType;
using kite::graphics::tile::KtDrawTilesItem;
using kite::graphics::tile::KtDrawTrianglesItem;
using kite::graphics::tile::KtTilesheet;
using kite::math::KtMatrix;
using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::Ref;
using vellum::display::BlendMode;
using vellum::display::Graphics;
using vellum::geom::ColorTransform;

// Two uncached 32 × 32 coordinate graphics with a 16 × 16 frame each, and a 64 × 48 camera.
class CameraDrawTest : public CameraTest {
 protected:
  void SetUp() override {
    // The base goes first, because the camera made below depends on the game size and the tile
    // mode it sets.
    CameraTest::SetUp();
    a = KtGraphic::fromBitmapData(kite::test::coordinateBitmap(32, 32), false, "a", false);
    b = KtGraphic::fromBitmapData(kite::test::coordinateBitmap(32, 32), false, "b", false);
    fa = frameOf(a, 0, 0);
    fb = frameOf(b, 16, 16);
    camera = make<KtCamera>(0.0, 0.0, 64, 48, 1.0);
    // The draw call counter is static and would otherwise carry over from earlier tests.
    KtTilesheet::_DRAWCALLS = 0;
  }
  void TearDown() override {
    camera->destroy();
    CameraTest::TearDown();
  }
  static Ref<KtFrame> frameOf(const Ref<KtGraphic>& g, double x, double y) {
    auto f = make<KtFrame>(g);
    f->set_frame(KtRect::get(x, y, 16, 16));
    f->offset->set(0, 0);
    return f;
  }
  // The batches in drawing order.
  std::vector<KtDrawBaseItem*> stack() const {
    std::vector<KtDrawBaseItem*> out;
    // Walks the chain in the order it will be drawn. The pointers are borrowed from the camera,
    // and clearDrawStack resets the batches behind them, so a result is good only until then.
    for (KtDrawBaseItem* i = camera->_headOfDrawStack.get(); i; i = i->next.get()) out.push_back(i);
    return out;
  }
  void quad(const Ref<KtFrame>& f, const ColorTransform* ct = nullptr,
            std::optional<BlendMode> blend = std::nullopt, bool smooth = false) {
    camera->drawPixels(f, nullptr, KtMatrix(), ct, blend, smooth);
  }
  // Queues one triangle with its right angle at the origin and legs of 10 pixels. An empty colour
  // list means an uncoloured mesh.
  void mesh(const Ref<KtGraphic>& g, std::vector<int32_t> colors = {}) {
    camera->drawTriangles(g, std::vector<double>{0, 0, 10, 0, 0, 10}, std::vector<int32_t>{0, 1, 2},
                          std::vector<double>{0, 0, 1, 0, 0, 1}, colors);
  }
  const Graphics& canvas() const { return *camera->canvas->get_graphics(); }

  Ref<KtGraphic> a, b;
  Ref<KtFrame> fa, fb;
  Ref<KtCamera> camera;
};

TEST_F(CameraDrawTest, OnlyTheNewestBatchIsJoined) {
  for (int i = 0; i < 3; ++i) quad(fa);
  ASSERT_EQ(stack().size(), 1u);
  EXPECT_EQ(camera->_headTiles->get_numTiles(), 3);
  camera->clearDrawStack();

  quad(fa);
  quad(fb);
  // The third quad uses the same graphic as the first but must not join its batch, or it would be
  // drawn beneath the second. So there are three batches, although there are only two graphics.
  quad(fa);
  auto s = stack();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0]->graphics, a);
  EXPECT_EQ(s[1]->graphics, b);
  EXPECT_EQ(s[2]->graphics, a);
  EXPECT_EQ(camera->_currentDrawItem.get(), s[2]);
  // The batches hang in two chains: next runs in drawing order, while nextTyped runs from the
  // newest batch of one kind back to the oldest.
  EXPECT_EQ(camera->_headTiles.get(), s[2]);
  EXPECT_EQ(camera->_headTiles->nextTyped.get(), s[1]) << "newest first";
  EXPECT_EQ(camera->_headTiles->nextTyped->nextTyped.get(), s[0]);
  camera->render();
  EXPECT_EQ(KtTilesheet::_DRAWCALLS, 3);
  std::vector<const vellum::display::Tilesheet*> sheets;
  for (const auto& c : canvas().commands())
    if (auto* t = std::get_if<Graphics::DrawTiles>(&c)) sheets.push_back(t->sheet.get());
  EXPECT_EQ(sheets,
            (std::vector<const vellum::display::Tilesheet*>{
                a->get_tilesheet().get(), b->get_tilesheet().get(), a->get_tilesheet().get()}));
}

TEST_F(CameraDrawTest, KindsAndDrawingStatesSplitBatches) {
  const ColorTransform tinted(0.5, 1, 1, 1);
  const ColorTransform faded(1, 1, 1, 0.5);
  // An alpha offset alone, with all multipliers at 1, is enough to need offsets without making the
  // batch coloured.
  const ColorTransform offset(1, 1, 1, 1, 0, 0, 0, 10);
  struct Step {
    std::function<void()> draw;
    size_t batches;  // after the step
  };
  // The steps build on each other, and each count is the total so far. A draw joins only if it
  // matches the newest batch, so an unchanged count means it joined and a count one higher means a
  // new batch was started.
  const Step steps[] = {
      {[&] { mesh(a); }, 1},
      {[&] { quad(fa); }, 2},     // tiles after triangles
      {[&] { mesh(a); }, 3},      // and back
      {[&] { mesh(a, {}); }, 3},  // no colours joins
      {[&] {
         mesh(a, {1, 2, 3});
       },
       4},  // colours do not
      {[&] { quad(fa); }, 5},
      {[&] { quad(fa, &faded); }, 5},                      // alpha alone is not colour
      {[&] { quad(fa, nullptr, BlendMode::Normal); }, 5},  // normal is none
      {[&] { quad(fa, &tinted); }, 6},
      {[&] { quad(fa, &tinted, std::nullopt, true); }, 7},  // smoothing
      {[&] { quad(fa, &offset, std::nullopt, true); }, 8},  // offsets (alpha included)
      {[&] { quad(fa, &offset, BlendMode::Add, true); }, 9},
      {[&] { quad(fa, &offset, BlendMode::Add, true); }, 9},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].draw();
    EXPECT_EQ(stack().size(), steps[i].batches) << "step " << i;
  }
  // Indexes start at the oldest batch: s[3] is the coloured mesh, s[5] the first tinted quad, s[7]
  // the quad with offsets and s[8] the one blended with Add, which took the last two steps.
  auto s = stack();
  EXPECT_EQ(s[1]->type, KtDrawItemType::TILES);
  EXPECT_EQ(s[3]->type, KtDrawItemType::TRIANGLES);
  EXPECT_TRUE(s[3]->colored);
  EXPECT_FALSE(s[2]->colored);
  EXPECT_TRUE(s[5]->colored);
  EXPECT_FALSE(s[5]->hasColorOffsets);
  EXPECT_TRUE(s[7]->hasColorOffsets);
  EXPECT_FALSE(s[7]->colored);
  EXPECT_EQ(s[8]->blending, 0x10000);
  EXPECT_EQ(static_cast<KtDrawTilesItem*>(s[8])->get_numTiles(), 2);
  // The chain of one kind skips the tile batches around it: from the coloured mesh s[3] it leads
  // straight to s[2].
  EXPECT_EQ(camera->_headTriangles.get(), s[3]);
  EXPECT_EQ(camera->_headTriangles->nextTyped.get(), s[2]);
}

TEST_F(CameraDrawTest, ClearingPoolsTheBatchesForTheNextFrame) {
  camera->render();
  EXPECT_EQ(KtTilesheet::_DRAWCALLS, 0) << "an empty stack issues nothing";
  quad(fa);
  // References are kept so that the same batch objects can be recognised once the camera has let
  // go of them.
  Ref<KtDrawTilesItem> oldest = camera->_headTiles;
  mesh(a);
  Ref<KtDrawTrianglesItem> triangles = camera->_headTriangles;
  quad(fb);
  camera->clearDrawStack();
  EXPECT_EQ(camera->_headOfDrawStack, nullptr);
  EXPECT_EQ(camera->_currentDrawItem, nullptr);
  EXPECT_EQ(camera->_headTiles, nullptr);
  EXPECT_EQ(camera->_headTriangles, nullptr);
  // The clearing walks nextTyped from the newest batch and puts each on top of the static storage,
  // so the batch of fa lies above the one of fb.
  EXPECT_EQ(KtCamera::_storageTilesHead, oldest) << "pushed newest first, so the oldest is on top";
  EXPECT_EQ(KtCamera::_storageTrianglesHead, triangles);
  EXPECT_EQ(oldest->graphics, nullptr);
  EXPECT_EQ(triangles->get_numVertices(), 0);

  auto reused = camera->startQuadBatch(b, false);
  EXPECT_EQ(reused, oldest);
  // A reused batch must start empty and unlinked. A leftover next or nextTyped would pull batches
  // of an earlier frame into the new chain.
  EXPECT_EQ(reused->position, 0);
  EXPECT_EQ(reused->graphics, b);
  EXPECT_EQ(reused->nextTyped, nullptr);
  EXPECT_EQ(reused->next, nullptr);
  EXPECT_EQ(camera->getNewDrawTrianglesItem(a), triangles);
  EXPECT_EQ(triangles->type, KtDrawItemType::TRIANGLES);
}

TEST_F(CameraDrawTest, CopyPixelsPlacesTheFrameByItsOffset) {
  fa->offset->set(3, 4);
  const ColorTransform ct(1, 1, 1, 0.25, 0, 0, 0, 0);
  camera->copyPixels(fa, nullptr, std::nullopt, vellum::geom::Point(10, 20), &ct);
  const auto& data = camera->_headTiles->drawData;
  // The first 11 values describe the tile: its position 10 + 3 and 20 + 4, the source rectangle,
  // four matrix values of no turn or scale, and the alpha of 0.25.
  EXPECT_EQ(std::vector<double>(data.begin(), data.begin() + 11),
            (std::vector<double>{13, 24, 0, 0, 16, 16, 1, 0, 0, 1, 0.25}));
}

TEST_F(CameraDrawTest, GoneFramesAndDestroyedCamerasDrawNothing) {
  auto gone = frameOf(a, 0, 0);
  // The frame object outlives its own destroy through the reference. Both ways of drawing it must
  // then queue nothing at all.
  gone->destroy();
  quad(gone);
  camera->copyPixels(gone, nullptr, std::nullopt, vellum::geom::Point(1, 1));
  EXPECT_EQ(camera->_headOfDrawStack, nullptr);
  // The graphic is a temporary that is neither cached nor kept alive by its frame, so it dies at
  // the end of this statement.
  auto orphan = frameOf(
      KtGraphic::fromBitmapData(kite::test::coordinateBitmap(4, 4), false, "orphan", false), 0, 0);
  quad(orphan);  // its graphic is gone now: a batch of no graphic, which renders nothing
  camera->render();
  EXPECT_EQ(KtTilesheet::_DRAWCALLS, 0);
  camera->destroy();
  // Drawing to a destroyed camera must return without queueing, whichever of the three calls is
  // used.
  quad(fa);
  mesh(a);
  camera->copyPixels(fa, nullptr, std::nullopt, vellum::geom::Point(1, 1));
  EXPECT_EQ(camera->_headOfDrawStack, nullptr);
}

TEST_F(CameraDrawTest, TrianglesAreCulledByTheView) {
  // A mesh inside, one wholly left of the view, both moved by (5, 5).
  camera->drawTriangles(a, std::vector<double>{-30, 0, -20, 0, -30, 10},
                        std::vector<int32_t>{0, 1, 2}, std::vector<double>{0, 0, 1, 0, 0, 1}, {},
                        KtPoint::weak(-5, 0));
  mesh(a);
  ASSERT_EQ(stack().size(), 1u);
  // The first mesh spans x -35 to -25 after its shift and is dropped. The second spans 0 to 10 and
  // stays, so the batch holds one triangle, not two.
  EXPECT_EQ(camera->_headTriangles->get_numTriangles(), 1);
}

TEST_F(CameraDrawTest, BlitTrianglesTouchingTheViewDrawNothing) {
  tile(false);
  auto c = make<KtCamera>(0.0, 0.0, 20, 20, 1.0);
  c->fill(0xFF000000, false);
  // Shifted by -10 the mesh spans x -10 to 0, so it only touches the view's left edge. That counts
  // as outside.
  auto weak = KtPoint::weak(-10, 0);
  // Right edge exactly at 0.
  c->drawTriangles(a, std::vector<double>{0, 0, 10, 0, 0, 10}, std::vector<int32_t>{0, 1, 2},
                   std::vector<double>{0, 0, 1, 0, 0, 1}, {}, weak);
  // A weak point goes back to its pool even if nothing is drawn. The empty vertex list shows that
  // the mesh was dropped before any drawing.
  EXPECT_TRUE(weak->_inPool);
  EXPECT_TRUE(KtCamera::drawVertices.empty());
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(c->buffer->getPixel32(x, y), 0xFF000000u);
  // Without a position at (0, 0): the texture's pixel (0, 0) lands on the buffer's.
  c->drawTriangles(a, std::vector<double>{0, 0, 16, 0, 16, 16, 0, 16},
                   std::vector<int32_t>{0, 1, 2, 2, 3, 0},
                   std::vector<double>{0, 0, 0.5, 0, 0.5, 0.5, 0, 0.5});
  // Four corners of two numbers each. The texture coordinate 0.5 of a 32 pixel texture is 16,
  // which matches the mesh's 16 pixels, so each pixel is copied one to one and x = 16 is the first
  // one outside.
  EXPECT_EQ(KtCamera::drawVertices.size(), 8u);
  EXPECT_EQ(c->buffer->getPixel32(0, 0), kite::test::coordinate(0, 0));
  EXPECT_EQ(c->buffer->getPixel32(15, 9), kite::test::coordinate(15, 9));
  EXPECT_EQ(c->buffer->getPixel32(16, 9), 0xFF000000u);
  c->destroy();
}

TEST_F(CameraDrawTest, BlitCopyPixelsPrefersTheBitmap) {
  tile(false);
  auto c = make<KtCamera>(0.0, 0.0, 20, 20, 1.0);
  c->fill(0xFF000000, false);
  // The bitmap covers pixels 1 and 2 in each direction. The frame is 16 wide and would cover (3,
  // 3) as well, so that pixel tells which of the two was drawn.
  auto red = make<vellum::display::BitmapData>(2, 2, true, 0xFFFF0000);
  c->copyPixels(fb, red, std::nullopt, vellum::geom::Point(1, 1));
  EXPECT_EQ(c->buffer->getPixel32(1, 1), 0xFFFF0000u);
  EXPECT_EQ(c->buffer->getPixel32(3, 3), 0xFF000000u) << "the bitmap, not the frame";
  c->copyPixels(fb, nullptr, std::nullopt, vellum::geom::Point(4, 4));
  // The frame starts at (16, 16) in its graphic, so that source pixel has to land on the target
  // point.
  EXPECT_EQ(c->buffer->getPixel32(4, 4), kite::test::coordinate(16, 16)) << "else the frame";
  // The version changes when the buffer is written to, which lets the test rule out a write
  // without comparing pixels.
  const auto version = c->buffer->version();
  c->copyPixels(nullptr, nullptr, std::nullopt, vellum::geom::Point(0, 0));
  EXPECT_EQ(c->buffer->version(), version) << "neither: nothing";
  c->destroy();
}

TEST_F(CameraDrawTest, BlitFillReplacesOrBlends) {
  tile(false);
  auto c = make<KtCamera>(0.0, 0.0, 8, 8, 1.0);
  c->fill(0xFF336699, false);
  c->fill(0x00000000, true);
  EXPECT_EQ(c->buffer->getPixel32(7, 7), 0xFF336699u)
      << "a transparent colour blended changes nothing";
  c->fill(0x80FFFFFF, true);
  // White at 128 of 255 over the red value 0x33 gives (51 * 127 + 255 * 128) / 255, about 153. The
  // tolerance of 1 allows for either way of rounding, and the buffer itself stays opaque.
  const uint32_t half = c->buffer->getPixel32(0, 0);
  EXPECT_EQ(half >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), (0x33 * 127 + 255 * 128) / 255, 1);
  c->fill(0x00000000, false);
  EXPECT_EQ(c->buffer->getPixel32(3, 3), 0u) << "replaced, alpha included";
  c->destroy();
}

}  // namespace

// One scene drawn by direct camera calls in each render mode, composited headless by the
// application's compositor: both modes must give the same picture.

#include "GameFixture.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "vellum/Lib.h"
#include "vellum/display/Application.h"
#include "vellum/display/Stage.h"

namespace {

using kite::graphics::KtGraphic;
using kite::graphics::frames::KtFrame;
using kite::math::KtMatrix;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::system::frontEnds::CameraFrontEnd;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::display::BlendMode;
using vellum::geom::ColorTransform;

constexpr int32_t W = 96, H = 72;

// Partly transparent pixels, different everywhere, so blending and sampling both show.
Ref<BitmapData> patternBitmap() {
  auto bmd = make<BitmapData>(32, 32, true, 0u);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) {
      // The alpha runs from 0x40 to 0x40 + 0xBF = 0xFF, so no pixel is fully transparent and a
      // wrongly placed one always shows.
      const uint32_t a = 0x40 + static_cast<uint32_t>((x * 13 + y * 7) % 0xC0);
      bmd->setPixel32(
          x, y, a << 24 | uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | uint32_t((x ^ y) * 8));
    }
  return bmd;
}

class RenderModeTest : public CameraTest {
 protected:
  void TearDown() override {
    // The scene works with a front end of its own, so the default list is pointed back at the one
    // of KtG::cameras before later tests rely on it.
    KtCamera::defaultCameras = KtG::cameras->list;
    vellum::Lib::reset();
    CameraTest::TearDown();
  }

  // The stage's frame after one frame of the scene, with the window asking for hardware
  // rendering or not; `mode` tells which render mode the camera ran in.
  Ref<BitmapData> renderScene(bool hardware, std::string& mode) {
    auto app = kite::testing::windowedApplication(W, H, hardware);
    KtG::width = W;
    KtG::height = H;
    // The mode is picked from the window made above, so this has to run after the window exists
    // and before the camera is made.
    KtG::initRenderMethod();
    mode = KtG::renderTile ? "tile" : KtG::renderBlit ? "blit" : "none";

    auto graphic = KtGraphic::fromBitmapData(patternBitmap(), false, "scene", false);
    auto region = [&](double x, double y, double w, double h) {
      auto f = make<KtFrame>(graphic);
      f->set_frame(KtRect::get(x, y, w, h));
      f->offset->set(0, 0);
      f->sourceSize->set(w, h);
      return f;
    };
    auto fa = region(0, 0, 16, 16);
    auto fb = region(8, 4, 12, 10);
    auto front = make<CameraFrontEnd>();
    auto camera = front->add(make<KtCamera>(0.0, 0.0, W, H, 1.0));
    // The compositor draws what hangs on the stage, so without this the camera would not appear in
    // the picture.
    vellum::Lib::get_current()->addChild(camera->flashSprite);
    front->set_bgColor(0xFF203040);

    // The drawing has to stay between lock and unlock. In tile mode the calls only queue batches,
    // which render below turns into canvas commands. In blit mode they write to the buffer right
    // away, so render is not needed.
    front->lock();
    // In blit mode a drawable hands over its pixels with the colour baked in.
    auto pixelsOf = [&](const Ref<KtFrame>& f, const ColorTransform* ct) -> Ref<BitmapData> {
      // In tile mode the camera draws from the frame itself and gets the colour as a transform, so
      // no pixels are made.
      if (!KtG::renderBlit) return nullptr;
      auto bmd = f->paint();
      if (ct) bmd->colorTransform(bmd->rect(), *ct);
      return bmd;
    };
    const ColorTransform tint(0.5, 1, 0.25, 0.75);
    const ColorTransform offsets(1, 1, 1, 1, 40, -20, 0, 0);
    camera->drawPixels(fa, pixelsOf(fa, nullptr), KtMatrix(1, 0, 0, 1, 4, 4));
    camera->drawPixels(fa, pixelsOf(fa, nullptr), KtMatrix(2, 0, 0, 2, 24, 2));
    camera->drawPixels(fb, pixelsOf(fb, &tint), KtMatrix(1, 0, 0, 1, 4, 40), &tint);
    camera->drawPixels(fb, pixelsOf(fb, &offsets), KtMatrix(1, 0, 0, 1, 20, 40), &offsets);
    camera->drawPixels(fa, pixelsOf(fa, nullptr), KtMatrix(1, 0, 0, 1, 60, 4), nullptr,
                       BlendMode::Add);
    camera->drawPixels(fa, pixelsOf(fa, nullptr), KtMatrix(1, 0, 0, 1, 66, 10), nullptr,
                       BlendMode::Multiply);
    // Overlapping the first quad: drawing order must hold across batches.
    camera->drawPixels(fb, pixelsOf(fb, nullptr), KtMatrix(1, 0, 0, 1, 10, 10));
    // A quarter turn maps (x, y) to (92 - y, 40 + x), so the 16 by 16 frame covers x 76 to 92 and
    // y 40 to 56.
    camera->drawPixels(fa, pixelsOf(fa, nullptr), KtMatrix(0, 1, -1, 0, 92, 40));  // turned
    // Smoothed, scaled by a fraction.
    camera->drawPixels(fb, pixelsOf(fb, nullptr), KtMatrix(1.5, 0, 0, 1.25, 72.5, 52.25), nullptr,
                       std::nullopt, true);
    camera->drawPixels(fb, pixelsOf(fb, nullptr), KtMatrix(0.8, 0.6, -0.6, 0.8, 50, 20), nullptr,
                       std::nullopt, true);
    // copyPixels adds the frame's offset to the point, so this one lands at (62, 33).
    fb->offset->set(2, 3);
    camera->copyPixels(fb, nullptr, std::nullopt, vellum::geom::Point(60, 30));
    // Texture coordinates 0.25 to 0.75 of 32 pixels are 8 to 24. These 16 pixels fill the 16 pixel
    // square at (40, 50), which is why (45, 55) is tested for drawn content later.
    camera->drawTriangles(graphic, std::vector<double>{0, 0, 16, 0, 16, 16, 0, 16},
                          std::vector<int32_t>{0, 1, 2, 2, 3, 0},
                          std::vector<double>{0.25, 0.25, 0.75, 0.25, 0.75, 0.75, 0.25, 0.75}, {},
                          KtPoint::weak(40, 50));
    if (KtG::renderTile) front->render();
    front->unlock();

    app->runFrames(1);
    // The picture has to be a copy, because the application it was drawn by is released just
    // below.
    auto picture = vellum::Lib::get_stage()->frameBuffer()->clone();
    // The scene's camera is swapped for a tiny one and the globals let go of it, so the second run
    // in the same test starts without it.
    front->reset(make<KtCamera>(0.0, 0.0, 1, 1, 1.0));
    KtG::camera = nullptr;
    app = nullptr;
    return picture;
  }
};

TEST_F(RenderModeTest, HardwareWindowsRenderTilesAndBothModesGiveOnePicture) {
  std::string tileMode, blitMode;
  auto tiled = renderScene(true, tileMode);
  auto blitted = renderScene(false, blitMode);
  EXPECT_EQ(tileMode, "tile");
  EXPECT_EQ(blitMode, "blit");
  ASSERT_EQ(tiled->width(), W);
  ASSERT_EQ(blitted->width(), W);
  // Two measures: the largest difference in a channel decides the test, and the number of channels
  // beyond the tolerance tells in the message whether a failure is local or everywhere.
  int differing = 0, worst = 0;
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const uint32_t p = tiled->getPixel32(x, y), q = blitted->getPixel32(x, y);
      // Shifts of 0, 8, 16 and 24 pick the four channels, alpha included. Comparing whole pixel
      // values would let a small step in a high channel look huge.
      for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
        worst = std::max(worst, d);
        if (d > 1) ++differing;
      }
    }
  EXPECT_LE(worst, 1) << differing << " channels differ by more than 1";
  // Writes both pictures out for a look by eye if the variable is set. Its value is put straight
  // before the file name, so a folder needs its closing slash: out/ gives out/tile.png.
  if (const char* dump = std::getenv("KITE_DUMP_SCENE")) {
    auto save = [&](const Ref<BitmapData>& b, const char* name) {
      auto bytes = b->encode(b->rect());
      std::FILE* f = std::fopen((std::string(dump) + name).c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    };
    save(tiled, "tile.png");
    save(blitted, "blit.png");
    std::printf("worst %d\n", worst);
  }
  // The scene did draw: the background and a source pixel show.
  EXPECT_EQ(tiled->getPixel32(0, 0), 0xFF203040u);
  EXPECT_NE(tiled->getPixel32(5, 5), 0xFF203040u);
  EXPECT_NE(tiled->getPixel32(45, 55), 0xFF203040u);
}

}  // namespace

// A running game: a state's drawable appears through its camera in the window's frame in
// both render modes, headless.

namespace kite::testing {

// Draws one 16 × 16 frame of a pattern at (x, y) on each of its cameras, as sprites do.
class StampObject : public KtBasic {
 public:
  vellum::core::Ref<kite::graphics::frames::KtFrame> frame;
  vellum::core::Ref<vellum::display::BitmapData> pixels;
  double x = 0, y = 0;

  void draw() override {
    auto list = get_cameras();
    if (!list) return;
    for (const auto& camera : *list) {
      if (!camera || !camera->exists || !camera->visible) continue;
      // The object's position is in the world, so the camera's scroll is taken off to get the
      // place in the view.
      kite::math::KtMatrix m(1, 0, 0, 1, x - camera->scroll->x, y - camera->scroll->y);
      camera->drawPixels(frame, KtG::renderBlit ? pixels : nullptr, m);
    }
  }
};

class StampState : public KtState {
  VELLUM_CLASS(StampState)
 public:
  void create() override {
    KtG::cameras->set_bgColor(0xFF102030);
    // The other calls here pass false as a last argument to stay out of the cache. This one does
    // not, since the local reference ends with create and a frame does not keep its graphic alive.
    auto graphic = kite::graphics::KtGraphic::fromBitmapData(patternBitmap(), false, "stamp");
    auto stamp = vellum::core::make<StampObject>();
    stamp->frame = vellum::core::make<kite::graphics::frames::KtFrame>(graphic);
    stamp->frame->set_frame(kite::math::KtRect::get(4, 4, 16, 16));
    stamp->frame->sourceSize->set(16, 16);
    // The pixels for blit mode are painted once here rather than in every draw.
    stamp->pixels = stamp->frame->paint();
    stamp->x = 100;
    stamp->y = 50;
    add(stamp);
  }
};

class GameRenderTest : public GameFixture {
 protected:
  // The window's frame after a few frames of the game, the window asking for hardware
  // rendering or not.
  vellum::core::Ref<vellum::display::BitmapData> run(bool hardware) {
    // The window has to exist before the game starts, as it decides the render mode that is
    // checked after the frames.
    app = windowed(320, 240, hardware);
    start(&StampState::staticClass());
    // As the game sets it: a headless window without focus must not pause the game.
    KtG::autoPause = false;
    for (int i = 0; i < 3; ++i) {
      now += 17;
      app->runFrames(1);
    }
    EXPECT_EQ(KtG::renderTile, hardware);
    EXPECT_EQ(KtG::renderBlit, !hardware);
    if (hardware) {
      // One stamp of one graphic makes a single batch, and so a single draw call.
      EXPECT_EQ(kite::graphics::tile::KtTilesheet::_DRAWCALLS, 1);
    }
    // The picture is copied first. Then the game leaves the stage and is dropped, the global state
    // is reset and the window goes last, so that the test can call run a second time.
    auto picture = stage->frameBuffer()->clone();
    if (game && game->get_parent()) game->get_parent()->removeChild(game);
    game = nullptr;
    resetHub();
    app = nullptr;
    return picture;
  }
  vellum::core::Ref<vellum::display::Application> app;
};

TEST_F(GameRenderTest, AStatesDrawablesShowInBothRenderModes) {
  auto tiled = run(true);
  auto blitted = run(false);
  auto source = patternBitmap();
  for (auto* picture : {tiled.get(), blitted.get()}) {
    EXPECT_EQ(picture->getPixel32(300, 200), 0xFF102030u);  // (the mouse cursor is at 0, 0)
    EXPECT_EQ(picture->getPixel32(99, 50), 0xFF102030u);
    // The stamp starts at (100, 50) and is 16 wide, so (116, 66) is the first pixel beyond its
    // lower right corner and (99, 50) the last before its left edge.
    EXPECT_EQ(picture->getPixel32(116, 66), 0xFF102030u);
  }
  // No tolerance here, unlike in the scene above: the stamp is neither scaled nor coloured and
  // sits on whole pixels, so both modes must agree exactly.
  for (int32_t y = 0; y < 240; ++y)
    for (int32_t x = 0; x < 320; ++x)
      ASSERT_EQ(tiled->getPixel32(x, y), blitted->getPixel32(x, y)) << x << "," << y;
  // The stamp's top-left pixel is the source's (4, 4) over the background.
  auto expected = make<vellum::display::BitmapData>(1, 1, false, 0xFF102030);
  // The source pixel has alpha 0x40 + (4 * 13 + 4 * 7) = 144 of 255, so the background shows
  // through. The last argument asks for blending; a plain copy would give another colour.
  expected->copyPixels(*source, vellum::geom::Rectangle(4, 4, 1, 1), vellum::geom::Point(0, 0),
                       true);
  EXPECT_EQ(tiled->getPixel32(100, 50), expected->getPixel32(0, 0));
}

}  // namespace kite::testing

// Registers the state with its constructor, since run passes the game a class and not an object,
// and the game has to create the state from it.
VELLUM_DEFINE_CLASS(kite::testing::StampState, "kite.testing.StampState", kite::KtState) {
  c.constructor();
}
