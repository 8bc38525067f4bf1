/*
 * Pads tilesets whose pixels can be told apart by position and checks where each tile and margin
 * pixel ends up. The padded bitmap is not returned but cached under the caller's key, so the
 * fixture calls artefactFix and then fetches the result from the bitmap cache. The tests cover the
 * layout for several paddings, the copies of tile edges in the margins, left-over source pixels,
 * keys already in use and refused tile sizes.
 */
#include "vexil/util/TestFeatures.h"

#include <gtest/gtest.h>

#include <string>

#include "kite/KtG.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using kite::test::coordinate;
using kite::test::coordinateBitmap;
using vellum::core::Ref;
using vellum::display::BitmapData;

// Alpha 0 over white. The comparisons are exact, so a transparent black pixel would fail them.
constexpr uint32_t CLEAR = 0x00FFFFFFu;

class TestFeaturesTest : public kite::test::CacheTest {
 protected:
  // The padded tileset cached under `key`.
  static Ref<BitmapData> fixed(const Ref<BitmapData>& source, int32_t tw, int32_t th,
                               const std::string& key, int32_t px = 2, int32_t py = 2,
                               bool borders = true) {
    // EXPECT, because ASSERT cannot be used in a function that returns a value; a missing graphic
    // comes back as null, and the tests that read pixels assert on it.
    EXPECT_EQ(TestFeatures::artefactFix(source, tw, th, key, px, py, borders), key);
    auto graphic = KtG::bitmap->get(key);
    EXPECT_TRUE(graphic);
    return graphic ? graphic->bitmap : nullptr;
  }
  // Tile (c, r) of the source sits whole at (x, y) of the container.
  static void expectTile(const BitmapData& container, int32_t c, int32_t r, int32_t tw, int32_t th,
                         int32_t x, int32_t y) {
    // A failing ASSERT leaves only this helper, at the first wrong pixel; the calling test goes
    // on.
    for (int32_t j = 0; j < th; ++j)
      for (int32_t i = 0; i < tw; ++i)
        ASSERT_EQ(container.getPixel32(x + i, y + j), coordinate(c * tw + i, r * th + j))
            << "tile " << c << "," << r << " pixel " << i << "," << j;
  }
};

TEST_F(TestFeaturesTest, SquareTilesGetGapsAndBorderCopies) {
  auto out = fixed(coordinateBitmap(32, 32), 16, 16, "tiles_pad2");
  ASSERT_TRUE(out);
  // Two tiles, each with 2 pixels of padding: 2 * (16 + 2) = 36. Half the padding goes before a
  // tile, so tile c starts at c * 18 + 1, here 1 and 19.
  EXPECT_EQ(out->width(), 36);
  EXPECT_EQ(out->height(), 36);
  expectTile(*out, 0, 0, 16, 16, 1, 1);
  expectTile(*out, 1, 0, 16, 16, 19, 1);
  expectTile(*out, 0, 1, 16, 16, 1, 19);
  expectTile(*out, 1, 1, 16, 16, 19, 19);
  for (int32_t j = 0; j < 16; ++j) {
    // The copies are not symmetrical: the margin before a tile repeats its second column or row,
    // the margin after it the last one.
    EXPECT_EQ(out->getPixel32(0, 1 + j), coordinate(1, j)) << "the tile's second column";
    EXPECT_EQ(out->getPixel32(17, 1 + j), coordinate(15, j));
    EXPECT_EQ(out->getPixel32(18, 1 + j), coordinate(17, j));
    EXPECT_EQ(out->getPixel32(35, 1 + j), coordinate(31, j));
    EXPECT_EQ(out->getPixel32(0, 19 + j), coordinate(1, 16 + j)) << "second tile row";
  }
  for (int32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(out->getPixel32(1 + i, 0), coordinate(i, 1)) << "the tile's second row";
    EXPECT_EQ(out->getPixel32(1 + i, 17), coordinate(i, 15));
    EXPECT_EQ(out->getPixel32(1 + i, 18), coordinate(i, 17));
    EXPECT_EQ(out->getPixel32(19 + i, 35), coordinate(16 + i, 31));
  }
  // Border strips are only as long as the tile, so the pixels where a column margin crosses a row
  // margin stay clear.
  for (auto [x, y] : {std::pair{0, 0}, {17, 17}, {18, 18}, {35, 35}, {0, 35}, {17, 0}})
    EXPECT_EQ(out->getPixel32(x, y), CLEAR) << "corner " << x << "," << y;
}

TEST_F(TestFeaturesTest, NonSquareTilesLandAtTheirPaddedPlaces) {
  auto out = fixed(coordinateBitmap(48, 64), 16, 32, "tall_pad2");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->width(), 54);
  EXPECT_EQ(out->height(), 68);
  // Column 1 starts at 16 + 2 + 1 = 19 and row 1 at 32 + 2 + 1 = 35, so swapping tile width and
  // height would show here.
  expectTile(*out, 1, 1, 16, 32, 19, 35);
  expectTile(*out, 2, 0, 16, 32, 37, 1);
}

TEST_F(TestFeaturesTest, PaddingZeroAndOneWriteNoMargins) {
  auto source = coordinateBitmap(32, 32);
  auto same = fixed(source, 16, 16, "pad0", 0, 0);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->width(), 32);
  expectTile(*same, 1, 1, 16, 16, 16, 16);

  // Half of 1 rounds down to 0, so each tile sits in the corner of its 17-pixel cell with the
  // spare pixel after it.
  auto one = fixed(source, 16, 16, "pad1", 1, 1);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->width(), 34);
  EXPECT_EQ(one->height(), 34);
  expectTile(*one, 0, 0, 16, 16, 0, 0);
  expectTile(*one, 1, 1, 16, 16, 17, 17);
  for (int32_t k = 0; k < 34; ++k) {
    EXPECT_EQ(one->getPixel32(16, k), CLEAR) << "one clear column after each tile";
    EXPECT_EQ(one->getPixel32(k, 33), CLEAR);
  }
}

TEST_F(TestFeaturesTest, WithoutBorderCopiesTheGapsStayClear) {
  auto out = fixed(coordinateBitmap(32, 32), 16, 16, "bare", 2, 2, false);
  ASSERT_TRUE(out);
  expectTile(*out, 1, 0, 16, 16, 19, 1);
  for (int32_t k = 0; k < 36; ++k) {
    EXPECT_EQ(out->getPixel32(0, k), CLEAR);
    EXPECT_EQ(out->getPixel32(17, k), CLEAR);
    EXPECT_EQ(out->getPixel32(k, 18), CLEAR);
  }
}

TEST_F(TestFeaturesTest, ARemainderIsNotPlacedAsATile) {
  auto out = fixed(coordinateBitmap(40, 16), 16, 16, "wide", 2, 2, false);
  ASSERT_TRUE(out);
  // The 8 left-over pixels still count in the width, 40 + 2 * 2 = 44, but the last whole tile ends
  // at 19 + 15 = 34.
  EXPECT_EQ(out->width(), 44);
  EXPECT_EQ(out->height(), 18);
  expectTile(*out, 1, 0, 16, 16, 19, 1);
  for (int32_t x = 35; x < 44; ++x) EXPECT_EQ(out->getPixel32(x, 5), CLEAR) << x;
}

TEST_F(TestFeaturesTest, ACachedKeyReturnsAtOnce) {
  auto existing = graphic(4, 4, "taken");
  auto before = existing->bitmap;
  EXPECT_EQ(TestFeatures::artefactFix(coordinateBitmap(32, 32), 16, 16, "taken"), "taken");
  EXPECT_EQ(KtG::bitmap->get("taken"), existing);
  EXPECT_EQ(existing->bitmap, before);
  EXPECT_EQ(before->width(), 4) << "nothing rebuilt from the other bitmap";

  auto first = fixed(coordinateBitmap(32, 32), 16, 16, "twice");
  auto graphicAfterFirst = KtG::bitmap->get("twice");
  // A 16 x 16 source would give 18 x 18, yet the first call's 36 x 36 bitmap comes back: the key
  // alone decides, so different sources or paddings need different keys.
  auto second = fixed(coordinateBitmap(16, 16), 16, 16, "twice");
  EXPECT_EQ(KtG::bitmap->get("twice"), graphicAfterFirst) << "built once";
  EXPECT_EQ(second, first);
}

TEST_F(TestFeaturesTest, TileSizesBelowOneAreRefused) {
  auto source = coordinateBitmap(8, 8);
  EXPECT_THROW(TestFeatures::artefactFix(source, 0, 8, "zero"), vellum::core::Error);
  EXPECT_THROW(TestFeatures::returnContainer(8, 8, 8, -1, 2, 2), vellum::core::Error);
  // The refusal leaves nothing in the cache, so the key stays free.
  EXPECT_FALSE(KtG::bitmap->checkCache("zero"));
}

}  // namespace
}  // namespace com::corvanta::vexil
