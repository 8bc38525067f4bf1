// The world map's tile layer painting itself into a bitmap, tile by tile.
#include "vexil/util/KtTilemapX.h"

#include <gtest/gtest.h>

#include <vector>

#include "kite/CameraDrawTest.h"
#include "kite/graphics/GraphicsTestUtil.h"

namespace com::corvanta::vexil {
namespace {

using kite::test::coordinate;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

class KtTilemapXTest : public kite::test::CacheTest {
 protected:
  void TearDown() override {
    for (auto& m : maps) m->destroy();
    CacheTest::TearDown();
  }
  // A 3 x 2 map of 16-pixel tiles over a strip of four tiles whose pixels tell where they are.
  Ref<KtTilemapX> map(const std::vector<int32_t>& data) {
    graphic(64, 16, "strip");
    auto m = make<KtTilemapX>();
    maps.push_back(m);
    m->loadMapFromArray(data, 3, 2, "strip", 16, 16);
    return m;
  }
  std::vector<Ref<KtTilemapX>> maps;
};

TEST_F(KtTilemapXTest, EachCellShowsItsTileOfTheStripAndIndexZeroStaysClear) {
  auto m = map({3, 0, 1, 4, 2, 0});
  Ref<BitmapData> b = m->get_pixels();
  ASSERT_EQ(b->width(), 48);
  ASSERT_EQ(b->height(), 32);
  // Index t shows the strip from x 16 (t - 1); the cells of index 0 stay transparent black.
  const int32_t kinds[] = {3, 0, 1, 4, 2, 0};
  for (int32_t cell = 0; cell < 6; ++cell) {
    const int32_t cx = cell % 3 * 16, cy = cell / 3 * 16, t = kinds[cell];
    for (int32_t y = 0; y < 16; y += 5)
      for (int32_t x = 0; x < 16; x += 5)
        EXPECT_EQ(b->getPixel32(cx + x, cy + y), t > 0 ? coordinate(16 * (t - 1) + x, y) : 0u)
            << "cell " << cell << " at " << x << ", " << y;
  }
  EXPECT_EQ(b->getPixel32(0, 0), coordinate(32, 0)) << "index 3: the strip's x 32 to 47";
  EXPECT_EQ(b->getPixel32(15, 15), coordinate(47, 15));
  EXPECT_NE(m->get_pixels(), b) << "every read paints a new bitmap";
}

TEST_F(KtTilemapXTest, AGivenBitmapLargeEnoughIsPaintedElseANewOneIsMade) {
  auto m = map({1, 1, 1, 1, 1, 1});
  auto big = make<BitmapData>(100, 100, true, 0xFF112233u);
  EXPECT_EQ(m->render(big), big);
  EXPECT_EQ(big->getPixel32(47, 31), coordinate(15, 15));
  EXPECT_EQ(big->getPixel32(48, 0), 0xFF112233u) << "outside the map the pixels stay";
  EXPECT_EQ(big->getPixel32(0, 32), 0xFF112233u);
  // Too narrow, though tall enough: untouched, and a new bitmap of the map's size instead.
  auto narrow = make<BitmapData>(40, 100, true, 0xFF112233u);
  Ref<BitmapData> out = m->render(narrow);
  EXPECT_NE(out, narrow);
  EXPECT_EQ(out->width(), 48);
  EXPECT_EQ(out->height(), 32);
  EXPECT_EQ(kite::test::pixelsOtherThan(*narrow, 0xFF112233u), 0);
  // A given point places the map and is left after the last row.
  auto shifted = make<BitmapData>(100, 100, true, 0u);
  vellum::geom::Point at(0, 10);
  m->render(shifted, &at);
  EXPECT_EQ(shifted->getPixel32(0, 10), coordinate(0, 0));
  EXPECT_EQ(shifted->getPixel32(0, 9), 0u);
  EXPECT_DOUBLE_EQ(at.y, 42);
}

TEST_F(KtTilemapXTest, DataShorterThanTheMapLeavesTheMissingCellsEmpty) {
  auto m = map({2, 2, 2, 2, 2, 2});
  m->getData().resize(4);
  Ref<BitmapData> b = m->get_pixels();
  ASSERT_EQ(b->width(), 48);
  EXPECT_EQ(b->getPixel32(0, 16), coordinate(16, 0)) << "the fourth cell is there";
  EXPECT_EQ(b->getPixel32(4, 20), coordinate(20, 4));
  EXPECT_EQ(b->getPixel32(16, 16), 0u) << "the fifth and sixth are not";
  EXPECT_EQ(b->getPixel32(47, 31), 0u);
}

}  // namespace
}  // namespace com::corvanta::vexil
