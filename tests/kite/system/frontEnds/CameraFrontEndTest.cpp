/*
 * Checks the list of cameras that a camera front end keeps: resetting, numbering, stacking,
 * background colour, drawing and effects. GameFixture tests use KtG::cameras, mostly in a started
 * game, where each camera's flashSprite sits among the game's children below the input container.
 * LocalFrontEndTest builds a separate front end for one render mode. Tile drawing is judged by the
 * commands recorded on a camera's canvas, blitting by pixels in its buffer. Render flags and
 * KtCamera::defaultCameras are static, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/tile/KtTilesheet.h"
#include "kite/math/KtMatrix.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Graphics.h"

namespace kite::testing {
namespace {

using vellum::core::make;

class CameraFrontEndTest : public GameFixture {};

TEST_F(CameraFrontEndTest, ResetMakesOneCameraOverTheGame) {
  start(&LoggingState::staticClass());
  auto extra = make<KtCamera>(10.0, 10.0, 100, 100, 0.0);
  KtG::cameras->add(extra);
  auto before = KtG::camera;
  // Both the old main camera and the extra one are replaced by a single new camera, numbered 0 and
  // sized to the 800 by 600 game.
  KtG::cameras->reset();
  ASSERT_EQ(KtG::cameras->list->size(), 1u);
  auto camera = KtG::cameras->list->front();
  EXPECT_NE(camera, before);
  EXPECT_EQ(KtG::camera, camera);
  EXPECT_EQ(camera->ID, 0);
  EXPECT_EQ(camera->width, 800);
  EXPECT_EQ(camera->height, 600);
  // The default cameras must refer to the front end's own list, or objects without cameras of
  // their own would go on using stale ones.
  EXPECT_EQ(KtCamera::defaultCameras, KtG::cameras->list);
  EXPECT_FALSE(extra->exists);
  EXPECT_EQ(extra->flashSprite, nullptr);
  // The new camera's sprite lies directly beneath the input container, so the cursor layer stays
  // on top.
  EXPECT_EQ(game->getChildIndex(camera->flashSprite) + 1,
            game->getChildIndex(game->_inputContainer));
}

TEST_F(CameraFrontEndTest, BackgroundColourOfAllCameras) {
  EXPECT_EQ(KtG::cameras->get_bgColor(), 0xFF000000u) << "no main camera: opaque black";
  start(&LoggingState::staticClass());
  auto second = make<KtCamera>(0.0, 0.0, 10, 10, 0.0);
  KtG::cameras->add(second);
  // The setter writes to each listed camera and returns the colour; the getter answers for them
  // with a single value.
  EXPECT_EQ(KtG::cameras->set_bgColor(0x80402010u), 0x80402010u);
  EXPECT_EQ(KtG::camera->bgColor, 0x80402010u);
  EXPECT_EQ(second->bgColor, 0x80402010u);
  EXPECT_EQ(KtG::cameras->get_bgColor(), 0x80402010u);
}

TEST_F(CameraFrontEndTest, LockFillsTheBlitBufferWithTheBackground) {
  start(&LoggingState::staticClass());
  ASSERT_TRUE(KtG::renderBlit);
  KtG::cameras->set_bgColor(0xFF336699u);
  frame(0);
  EXPECT_EQ(KtG::camera->buffer->getPixel32(0, 0), 0xFF336699u);
  // The last pixel of the 800 by 600 buffer, so the fill covers it from corner to corner.
  EXPECT_EQ(KtG::camera->buffer->getPixel32(799, 599), 0xFF336699u);
  EXPECT_TRUE(KtG::camera->screenDirty);
}

TEST_F(CameraFrontEndTest, TileFillDrawsOnePixelBeyondTheView) {
  // The flag must be on while the camera is constructed, since that is when it gets its canvas. It
  // goes off again before the assertion because a failed ASSERT would leave it set for later
  // tests.
  KtG::renderTile = true;
  auto camera = make<KtCamera>(0.0, 0.0, 20, 10, 1.0);
  KtG::renderTile = false;
  ASSERT_NE(camera->canvas, nullptr);
  KtG::renderTile = true;
  camera->fill(0x00FF00, true, 0.5);
  camera->fill(0x00FF00, true, 0);  // no effect alpha: nothing drawn
  KtG::renderTile = false;
  const auto& commands = camera->canvas->get_graphics()->commands();
  // One fill records three commands; the call with alpha 0 adds none.
  ASSERT_EQ(commands.size(), 3u);
  auto* fill = std::get_if<vellum::display::Graphics::BeginFill>(&commands[0]);
  auto* rect = std::get_if<vellum::display::Graphics::DrawRect>(&commands[1]);
  ASSERT_TRUE(fill && rect);
  EXPECT_EQ(fill->color, 0x00FF00u);
  EXPECT_EQ(fill->alpha, 0.5);
  EXPECT_EQ(rect->x, -1);
  EXPECT_EQ(rect->y, -1);
  // One extra pixel on each side of the 20 by 10 view: 20 + 2 = 22 wide and 10 + 2 = 12 high,
  // starting at -1.
  EXPECT_EQ(rect->width, 22);
  EXPECT_EQ(rect->height, 12);
}

TEST_F(CameraFrontEndTest, AddNumbersCamerasAndStacksThemBelowTheInput) {
  start(&LoggingState::staticClass());
  auto a = KtG::cameras->add(make<KtCamera>(0.0, 0.0, 10, 10, 0.0));
  auto b = KtG::cameras->add(make<KtCamera>(0.0, 0.0, 10, 10, 0.0));
  EXPECT_EQ(KtG::camera->ID, 0);
  EXPECT_EQ(a->ID, 1);
  EXPECT_EQ(b->ID, 2);
  const int32_t input = game->getChildIndex(game->_inputContainer);
  // Each add inserts directly below the input container and pushes earlier cameras down: main at
  // input - 3, a at input - 2, b at input - 1.
  EXPECT_EQ(game->getChildIndex(b->flashSprite), input - 1);
  EXPECT_EQ(game->getChildIndex(a->flashSprite), input - 2);
  EXPECT_EQ(game->getChildIndex(KtG::camera->flashSprite), input - 3);
  KtG::cameras->remove(a);
  EXPECT_FALSE(a->exists);
  EXPECT_EQ(a->flashSprite, nullptr);
  EXPECT_EQ(KtG::cameras->list->size(), 2u);
  // The container's index is read afresh, because removing a's sprite shifted the children above
  // it and the stored value no longer fits.
  EXPECT_EQ(game->getChildIndex(b->flashSprite) + 1, game->getChildIndex(game->_inputContainer));
}

// A front end of its own over cameras of one render mode, without a game.
class LocalFrontEndTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& c : cameras) c->destroy();
    // Creating a front end points defaultCameras at its own list, so the hub's list has to be put
    // back.
    KtCamera::defaultCameras = KtG::cameras->list;
    KtG::renderTile = KtG::renderBlit = false;
  }
  // Builds a new front end with three 8 by 6 cameras, numbered 0 to 2. The flags are set first
  // because a camera chooses its drawing path when it is constructed.
  void mode(bool tile) {
    KtG::renderTile = tile;
    KtG::renderBlit = !tile;
    front = make<kite::system::frontEnds::CameraFrontEnd>();
    cameras.clear();
    for (int i = 0; i < 3; ++i) cameras.push_back(front->add(make<KtCamera>(0.0, 0.0, 8, 6, 1.0)));
  }
  static const vellum::display::Graphics& canvasOf(const vellum::core::Ref<KtCamera>& c) {
    return *c->canvas->get_graphics();
  }

  vellum::core::Ref<kite::system::frontEnds::CameraFrontEnd> front;
  std::vector<vellum::core::Ref<KtCamera>> cameras;
};

TEST_F(LocalFrontEndTest, RemoveRenumbersOnTheTilePathOnly) {
  for (bool tile : {true, false}) {
    mode(tile);
    EXPECT_EQ(KtCamera::defaultCameras, front->list);
    front->remove(cameras[0]);
    ASSERT_EQ(front->list->size(), 2u);
    // Without camera 0, the remaining 1 and 2 become 0 and 1 on the tile path, but keep their
    // numbers when blitting.
    EXPECT_EQ((*front->list)[0]->ID, tile ? 0 : 1);
    EXPECT_EQ((*front->list)[1]->ID, tile ? 1 : 2);
    EXPECT_FALSE(cameras[0]->exists);
    // Not listed: destroyed all the same when asked; kept when not.
    auto stranger = make<KtCamera>(0.0, 0.0, 8, 6, 1.0);
    front->remove(stranger, false);
    EXPECT_TRUE(stranger->exists);
    front->remove(stranger);
    EXPECT_FALSE(stranger->exists);
    front->remove(nullptr);
    EXPECT_EQ(front->list->size(), 2u);
  }
}

TEST_F(LocalFrontEndTest, InvisibleCamerasAreNotDrawnButStillUpdated) {
  mode(true);
  auto& shown = cameras[0];
  auto& hidden = cameras[1];
  auto& idle = cameras[2];
  hidden->set_visible(false);
  idle->active = false;
  front->set_bgColor(0x80336699u);
  front->flash(0xFF00FF00u, 2);
  auto graphic = kite::graphics::KtGraphic::fromBitmapData(
      make<vellum::display::BitmapData>(4, 4, true, 0xFFFFFFFFu), false, "fe", false);
  auto frame = make<kite::graphics::frames::KtFrame>(graphic);
  frame->set_frame(kite::math::KtRect::get(0, 0, 4, 4));
  // A static counter, zeroed so that it holds only the draw calls of this frame.
  kite::graphics::tile::KtTilesheet::_DRAWCALLS = 0;

  front->lock();
  // The hidden camera is handed the quad too, so its empty command list shows that rendering
  // skipped it.
  for (const auto& c : cameras) c->drawPixels(frame, nullptr, kite::math::KtMatrix());
  front->render();
  front->unlock();
  // Updating after the drawing leaves the drawn flash at full strength. Half a second of a two
  // second flash then takes off 0.5 / 2, giving 0.75.
  front->update(0.5);

  using G = vellum::display::Graphics;
  // Background at the colour's alpha, the quad, the flash on top.
  const auto& commands = canvasOf(shown).commands();
  // Three commands for the background fill, one for the quad and three for the flash.
  ASSERT_EQ(commands.size(), 7u);
  const auto& bg = std::get<G::BeginFill>(commands[0]);
  EXPECT_EQ(bg.color, 0x336699u);
  // The colour's top byte, 0x80 or 128, becomes the fill's alpha as 128 / 255.
  EXPECT_DOUBLE_EQ(bg.alpha, 128.0 / 255);
  EXPECT_TRUE(std::holds_alternative<G::DrawTiles>(commands[3]));
  EXPECT_EQ(std::get<G::BeginFill>(commands[4]).color, 0x00FF00u);
  EXPECT_TRUE(canvasOf(hidden).commands().empty()) << "neither filled, rendered nor flashed";
  EXPECT_EQ(canvasOf(idle).commands().size(), 7u) << "inactive but visible: drawn";
  EXPECT_EQ(kite::graphics::tile::KtTilesheet::_DRAWCALLS, 2);
  EXPECT_DOUBLE_EQ(shown->_fxFlashAlpha, 0.75);
  EXPECT_DOUBLE_EQ(hidden->_fxFlashAlpha, 0.75) << "invisible but active: updated";
  EXPECT_DOUBLE_EQ(idle->_fxFlashAlpha, 1) << "inactive: not updated";
}

TEST_F(LocalFrontEndTest, EffectsReachEveryCameraWithTheirDefaults) {
  mode(true);
  cameras[1]->set_visible(false);
  front->flash();
  front->fade();
  front->shake();
  for (const auto& c : cameras) {
    EXPECT_EQ(c->_fxFlashColor, 0xFFFFFFFFu);
    EXPECT_EQ(c->_fxFlashDuration, 1);
    EXPECT_EQ(c->_fxFadeColor, 0xFF000000u);
    EXPECT_EQ(c->_fxFadeDuration, 1);
    EXPECT_FALSE(c->_fxFadeIn);
    EXPECT_EQ(c->_fxShakeIntensity, 0.05);
    EXPECT_EQ(c->_fxShakeDuration, 0.5);
    EXPECT_EQ(c->_fxShakeAxes, kite::util::KtAxes::XY);
  }
  // Not forced: a running flash keeps its colour; the shake is forced by default.
  front->flash(0xFF0000FFu);
  front->shake(0.1, 1, {}, true, kite::util::KtAxes::Y);
  EXPECT_EQ(cameras[2]->_fxFlashColor, 0xFFFFFFFFu);
  EXPECT_EQ(cameras[2]->_fxShakeAxes, kite::util::KtAxes::Y);
}

}  // namespace
}  // namespace kite::testing
