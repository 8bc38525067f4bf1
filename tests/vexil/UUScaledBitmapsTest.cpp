/*
 * Checks the helpers that scale, crop and pad bitmaps and store the results in the shared bitmap
 * cache under derived keys. Each test puts a source image into the cache, calls a UU function with
 * its id, and looks up the returned key. The source pixels encode their own coordinates, so one
 * pixel read from a result shows which source pixel landed there. The last test needs no cache and
 * measures the bounds of visible pixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kite/KtG.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::test::coordinateBitmap;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// Images cached under ids that are no assets: the functions fall back to the bitmap cache.
class UUScaledBitmapsTest : public kite::test::CacheTest {
 protected:
  Ref<BitmapData> cached(const std::string& id, int32_t w, int32_t h) {
    auto b = coordinateBitmap(w, h);
    kite::KtG::bitmap->add(b, false, id);
    return b;
  }
  // Gives null for a key that is not cached, so callers assert on it before reading pixels.
  Ref<BitmapData> stored(const std::string& key) {
    auto g = kite::KtG::bitmap->get(key);
    return g ? g->bitmap : nullptr;
  }
};

TEST_F(UUScaledBitmapsTest, KeysRoundTheScaleToThousandths) {
  const std::pair<double, const char*> cases[] = {
      {2, "s_x2"}, {1.5, "s_x1.5"}, {0.66666, "s_x0.667"}, {1.0004, "s_x1"}, {0.0004, "s_x0"}};
  // The factor is rounded to three decimals and trailing zeros are dropped: 0.66666 becomes 0.667,
  // and 1.0004 becomes plain 1.
  for (auto [scale, key] : cases) EXPECT_EQ(UU::getScaleKey("s", scale), key) << scale;
}

TEST_F(UUScaledBitmapsTest, AScaledBitmapIsBuiltOnceAndTheBlankCopyKeptApart) {
  cached("art", 10, 6);
  // A factor this close to 1 returns the source id itself, and no second entry is made.
  EXPECT_EQ(UU::scaleAndStoreBmp("art", 1.0005), "art") << "nothing to scale";
  EXPECT_FALSE(kite::KtG::bitmap->checkCache("art_x1"));
  // With the blank half asked for, a new bitmap is needed even at a factor near 1: 10 blank
  // columns plus the 10 of the image give 20.
  const std::string blank = UU::scaleAndStoreBmp("art", 1.0004, -1, -1, true);
  ASSERT_EQ(blank, "art_x1_w_blank");
  auto first = stored(blank);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 20);
  EXPECT_EQ(first->height(), 6);
  EXPECT_EQ(first->getPixel32(9, 5), 0u) << "the left half is blank";
  EXPECT_EQ(first->getPixel32(10 + 3, 2), kite::test::coordinate(3, 2));
  EXPECT_EQ(UU::scaleAndStoreBmp("art", 1.0004, -1, -1, true), blank);
  // The same bitmap object must come back, not an equal one built again.
  EXPECT_EQ(stored(blank), first) << "built once";
  const std::string twice = UU::scaleAndStoreBmp("art", 2);
  EXPECT_EQ(twice, "art_x2");
  EXPECT_EQ(stored(twice)->width(), 20);
  // Scaling gives 20 columns and the blank half doubles that to 40. The suffix keeps this entry
  // from replacing the plain "art_x2".
  EXPECT_EQ(UU::scaleAndStoreBmp("art", 2, -1, -1, true), "art_x2_w_blank");
  EXPECT_EQ(stored("art_x2_w_blank")->width(), 40) << "a separate entry";
  // An unknown id comes back unchanged and leaves nothing in the cache.
  EXPECT_EQ(UU::scaleAndStoreBmp("missing", 2), "missing");
  EXPECT_FALSE(kite::KtG::bitmap->checkCache("missing_x2"));
}

TEST_F(UUScaledBitmapsTest, AGivenWidthCropsTheScaledImage) {
  cached("art", 10, 6);
  // Doubling gives 20 by 12; the width of 8 cuts that down, and the height left out stays at 12.
  // Column 7 of the result comes from source column 3.
  auto cropped = UU::scaleBmp("art", 2, 8);
  ASSERT_TRUE(cropped);
  EXPECT_EQ(cropped->width(), 8);
  EXPECT_EQ(cropped->height(), 12);
  EXPECT_EQ(cropped->getPixel32(7, 0), kite::test::coordinate(3, 0)) << "the left part, doubled";
  // The doubled image fills 20 by 12 of the 30 by 14 asked for, so (25, 13) lies outside it and
  // stays transparent.
  auto roomy = UU::scaleBmp("art", 2, 30, 14);
  EXPECT_EQ(roomy->width(), 30);
  EXPECT_EQ(roomy->getPixel32(25, 13), 0u) << "never stretched";
  auto clone = UU::scaleBmp("art", 1.0009, 3, 3);
  EXPECT_EQ(clone->width(), 10) << "near 1 the size is ignored";
  EXPECT_EQ(UU::scaleBmp("missing", 2), nullptr);
  EXPECT_EQ(UU::addBlankToBitmap(nullptr), nullptr);
}

TEST_F(UUScaledBitmapsTest, PaddedTilesetsScaleTileByTileUnderThePadKey) {
  cached("sheet", 32, 16);
  const std::string plain = UU::scaleAndPadTileset("sheet", 2, 16, 16, 16, 1, 16, true, false);
  EXPECT_EQ(plain, "sheet_x1_pad2");
  auto p = stored(plain);
  ASSERT_TRUE(p);
  // Two 16 pixel tiles each gain 2 pixels of padding, one on either side. The second cell starts
  // at 18 and its tile at 19.
  EXPECT_EQ(p->width(), 32 + 2 * 2);
  EXPECT_EQ(p->height(), 16 + 2);
  EXPECT_EQ(p->getPixel32(1, 1), kite::test::coordinate(0, 0)) << "a tile centred in its cell";
  EXPECT_EQ(p->getPixel32(19, 1), kite::test::coordinate(16, 0));
  EXPECT_EQ(p->getPixel32(18, 1), 0x00FFFFFFu) << "no edge columns asked for";
  const std::string doubled = UU::scaleAndPadTileset("sheet", 2, 16, 16, 32, 2, 32, false, true);
  EXPECT_EQ(doubled, "sheet_x2_pad2");
  auto d = stored(doubled);
  ASSERT_TRUE(d);
  // A doubled tile is 32 wide and its cell 34, so the second cell starts at column 34 and its tile
  // at 35.
  EXPECT_EQ(d->width(), 2 * 34);
  EXPECT_EQ(d->height(), 34);
  EXPECT_EQ(d->getPixel32(1 + 31, 1 + 31), kite::test::coordinate(15, 15));
  EXPECT_EQ(d->getPixel32(35, 1), kite::test::coordinate(16, 0)) << "the second tile's own";
  EXPECT_EQ(d->getPixel32(34, 1), kite::test::coordinate(16, 0)) << "its edge column repeated";
  EXPECT_THROW(UU::scaleAndPadTileset("missing", 0, 16, 16, 16, 2, 16), vellum::core::Error);
  // Made once, the padded sheet is the cache's: a second call neither scales nor reads the
  // source again (here gone).
  kite::KtG::bitmap->removeByKey("sheet");
  EXPECT_EQ(UU::scaleAndPadTileset("sheet", 2, 16, 16, 32, 2, 32, false, true), doubled);
  EXPECT_EQ(stored(doubled), d);
}

TEST_F(UUScaledBitmapsTest, TransparentBoundsHoldEveryPixelUnlikeTheBackground) {
  auto b = make<BitmapData>(10, 10, true, 0u);
  b->setPixel32(2, 3, 0xFF112233u);
  // An alpha of 1 is enough to count as visible. Columns 2 to 5 and rows 3 to 7, both ends
  // included, give 4 by 5.
  b->setPixel32(5, 7, 0x01445566u);
  auto r = UU::transparentBounds(b);
  EXPECT_EQ(r.x, 2);
  EXPECT_EQ(r.y, 3);
  EXPECT_EQ(r.width, 4);
  EXPECT_EQ(r.height, 5);
  auto none = UU::transparentBounds(Ref<BitmapData>());
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.height, 0);
  // Over an opaque background every pixel's alpha is the background's: nothing differs.
  EXPECT_EQ(UU::transparentBounds(b, 0xFF000000u).width, 0);
  EXPECT_EQ(UU::transparentBounds(*make<BitmapData>(4, 4, true, 0u)).width, 0);
}

}  // namespace
}  // namespace com::corvanta::vexil
