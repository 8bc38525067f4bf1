#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "vellum/display/BitmapData.h"

namespace kite::testing {
namespace {

using vellum::core::make;

class CameraFrontEndTest : public GameFixture {};

TEST_F(CameraFrontEndTest, ResetMakesOneCameraOverTheGame) {
  start(&LoggingState::staticClass());
  auto extra = make<KtCamera>(10.0, 10.0, 100, 100, 0.0);
  KtG::cameras->add(extra);
  auto before = KtG::camera;
  KtG::cameras->reset();
  ASSERT_EQ(KtG::cameras->list->size(), 1u);
  auto camera = KtG::cameras->list->front();
  EXPECT_NE(camera, before);
  EXPECT_EQ(KtG::camera, camera);
  EXPECT_EQ(camera->ID, 0);
  EXPECT_EQ(camera->width, 800);
  EXPECT_EQ(camera->height, 600);
  EXPECT_EQ(KtCamera::defaultCameras, KtG::cameras->list);
  EXPECT_FALSE(extra->exists);
  EXPECT_EQ(extra->flashSprite, nullptr);
  EXPECT_EQ(game->getChildIndex(camera->flashSprite) + 1,
            game->getChildIndex(game->_inputContainer));
}

TEST_F(CameraFrontEndTest, BackgroundColourOfAllCameras) {
  EXPECT_EQ(KtG::cameras->get_bgColor(), 0xFF000000u) << "no main camera: opaque black";
  start(&LoggingState::staticClass());
  auto second = make<KtCamera>(0.0, 0.0, 10, 10, 0.0);
  KtG::cameras->add(second);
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
  EXPECT_EQ(KtG::camera->buffer->getPixel32(799, 599), 0xFF336699u);
  EXPECT_TRUE(KtG::camera->screenDirty);
}

TEST_F(CameraFrontEndTest, TileFillDrawsOnePixelBeyondTheView) {
  KtG::renderTile = true;
  auto camera = make<KtCamera>(0.0, 0.0, 20, 10, 1.0);
  KtG::renderTile = false;
  ASSERT_NE(camera->canvas, nullptr);
  KtG::renderTile = true;
  camera->fill(0x00FF00, true, 0.5);
  camera->fill(0x00FF00, true, 0);  // no effect alpha: nothing drawn
  KtG::renderTile = false;
  const auto& commands = camera->canvas->get_graphics()->commands();
  ASSERT_EQ(commands.size(), 3u);
  auto* fill = std::get_if<vellum::display::Graphics::BeginFill>(&commands[0]);
  auto* rect = std::get_if<vellum::display::Graphics::DrawRect>(&commands[1]);
  ASSERT_TRUE(fill && rect);
  EXPECT_EQ(fill->color, 0x00FF00u);
  EXPECT_EQ(fill->alpha, 0.5);
  EXPECT_EQ(rect->x, -1);
  EXPECT_EQ(rect->y, -1);
  EXPECT_EQ(rect->width, 22);
  EXPECT_EQ(rect->height, 12);
}

}  // namespace
}  // namespace kite::testing
