/*
 * Covers the background sprite, a single white pixel that is stretched over each visible camera,
 * and the default emblem picture decoded from an embedded PNG. The sprite tests build real
 * cameras, call draw() once and then read the tile batch left on each camera, so nothing has to
 * reach a screen. The emblem test creates the picture by its class name and checks pixels as well
 * as the raw resource bytes.
 */
#include "kite/system/KtBGSprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "../graphics/GraphicsTestUtil.h"
#include "kite/GraphicDefault.h"
#include "kite/KtCamera.h"
#include "kite/graphics/tile/KtDrawTilesItem.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"

namespace {

using kite::KtCamera;
using kite::KtCameraList;
using kite::KtG;
using kite::system::KtBGSprite;
using vellum::core::make;
using vellum::core::Ref;

class BGSpriteTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    // With tile rendering on and blitting off, draw() queues its work in a camera's _headTiles,
    // which is where the draw test looks for it.
    KtG::renderTile = true;
    KtG::renderBlit = false;
  }
};

TEST_F(BGSpriteTest, OneWhitePixelUnderAFreshKeyThatIgnoresScrolling) {
  auto first = make<KtBGSprite>();
  auto second = make<KtBGSprite>();
  ASSERT_NE(first->graphic, nullptr);
  EXPECT_EQ(first->graphic->key, std::optional<std::string>("bg_graphic_"));
  // Both sprites ask for the same base key; the first one has taken it, so the second gets a
  // number appended and a graphic of its own.
  EXPECT_EQ(second->graphic->key, std::optional<std::string>("bg_graphic_0"));
  EXPECT_NE(first->graphic, second->graphic);
  EXPECT_EQ(first->get_pixels()->width(), 1);
  EXPECT_EQ(first->get_pixels()->getPixel32(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(first->scrollFactor->x, 0);
  EXPECT_EQ(first->scrollFactor->y, 0);
}

TEST_F(BGSpriteTest, DrawStretchesTheFrameOverEveryVisibleCamera) {
  auto big = make<KtCamera>(0.0, 0.0, 40, 30, 1.0);
  auto hidden = make<KtCamera>(0.0, 0.0, 40, 30, 1.0);
  auto small = make<KtCamera>(100.0, 100.0, 8, 6, 2.0);
  hidden->set_visible(false);
  auto bg = make<KtBGSprite>();
  bg->set_cameras(std::make_shared<KtCameraList>(KtCameraList{big, hidden, small}));
  bg->x = 50;  // place, scale and the cameras' scroll play no part
  bg->scale->set(3, 3);
  big->scroll->set(10, 10);
  // Halving green makes the batch a coloured one and shows up as the 0.5 among the last four
  // values below.
  bg->colorTransform = vellum::geom::ColorTransform(1, 0.5, 1, 1);
  bg->draw();
  ASSERT_NE(big->_headTiles, nullptr);
  EXPECT_EQ(hidden->_headTiles, nullptr);
  ASSERT_NE(small->_headTiles, nullptr);
  EXPECT_TRUE(big->_headTiles->colored);
  EXPECT_EQ(big->_headTiles->graphics, bg->graphic);
  const auto& d = big->_headTiles->drawData;
  // One quad takes 14 values here: the position, the 1 by 1 frame rectangle, the matrix and the
  // four colour multipliers. Entries 6 and 9 are the horizontal and vertical scale, and as the
  // frame is one pixel in size they equal the camera's 40 and 30.
  EXPECT_EQ(std::vector<double>(d.begin(), d.begin() + 14),
            (std::vector<double>{0, 0, 0, 0, 1, 1, 40, 0, 0, 30, 1, 0.5, 1, 1}));
  // The size is the camera's own 8 by 6; its zoom of 2 is not multiplied in.
  EXPECT_EQ(small->_headTiles->drawData[6], 8);
  EXPECT_EQ(small->_headTiles->drawData[9], 6);
  for (const auto& c : {big, hidden, small}) c->destroy();
}

TEST(GraphicDefault, DecodesTheEmbeddedEmblem) {
  ASSERT_TRUE(kite::system::KtResources::exists(kite::GraphicDefault::resourceName));
  auto picture = vellum::core::Reflect::createInstance(
      "kite._KtSprite.GraphicDefault", {vellum::core::Dynamic(0), vellum::core::Dynamic(0)});
  auto bmd = std::dynamic_pointer_cast<kite::GraphicDefault>(picture);
  ASSERT_NE(bmd, nullptr);
  ASSERT_EQ(bmd->width(), 16);
  ASSERT_EQ(bmd->height(), 16);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      // Only the four outermost pixels are slightly see-through, with alpha 229; the others are
      // opaque.
      const bool corner = (x == 0 || x == 15) && (y == 0 || y == 15);
      EXPECT_EQ(bmd->getPixel32(x, y) >> 24, corner ? 229u : 255u) << x << "," << y;
    }
  // A green diamond in the middle, four different corner pieces.
  const uint32_t centre = bmd->getPixel32(7, 8);
  EXPECT_GT((centre >> 8) & 0xFF, (centre >> 16) & 0xFF);
  EXPECT_GT((centre >> 8) & 0xFF, centre & 0xFF);
  // Sampled one pixel in from each corner, clockwise from the top left, to stay clear of the
  // translucent corner pixels.
  const uint32_t corners[4] = {bmd->getPixel32(1, 1), bmd->getPixel32(14, 1),
                               bmd->getPixel32(14, 14), bmd->getPixel32(1, 14)};
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(corners[i], corners[j]);
  // The resource is a 16 × 16 PNG.
  const auto* bytes = kite::system::KtResources::get(kite::GraphicDefault::resourceName);
  ASSERT_NE(bytes, nullptr);
  ASSERT_GT(bytes->size(), 24u);
  EXPECT_EQ((*bytes)[1], 'P');
  // A PNG starts with an 8-byte signature, then the header chunk's length and type, 4 bytes each.
  // Width and height follow as big-endian 32-bit numbers at bytes 16 and 20, so their low bytes
  // are 19 and 23.
  EXPECT_EQ((*bytes)[19], 16);
  EXPECT_EQ((*bytes)[23], 16);
}

}  // namespace
