#include <gtest/gtest.h>

#include "vellum/display/BitmapData.h"
#include "vellum/filters/BlurFilter.h"

using vellum::core::make;
using vellum::display::BitmapData;
using vellum::filters::BlurFilter;
using vellum::geom::Point;
using vellum::geom::Rectangle;

TEST(BlurFilter, SpreadsAPixelOverItsBox) {
  auto b = make<BitmapData>(7, 7, true, 0);
  b->setPixel32(3, 3, 0xFFFFFFFF);
  b->applyFilter(*b, b->rect(), Point(), *make<BlurFilter>(3, 3, 1));
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 7; ++x) {
      bool inBox = std::abs(x - 3) <= 1 && std::abs(y - 3) <= 1;
      // A ninth of the alpha, the colour unchanged: transparent pixels do not darken it.
      EXPECT_EQ(b->getPixel32(x, y), inBox ? 0x1CFFFFFFu : 0u) << x << "," << y;
    }
  // Two passes reach two pixels out.
  auto c = make<BitmapData>(7, 7, true, 0);
  c->setPixel32(3, 3, 0xFFFF0000);
  c->applyFilter(*c, c->rect(), Point(), *make<BlurFilter>(3, 3, 2));
  EXPECT_NE(c->getPixel32(1, 3), 0u);
  EXPECT_EQ(c->getPixel32(0, 3), 0u);
  EXPECT_EQ(c->getPixel32(1, 3) & 0x00FFFFFFu, 0x00FF0000u);
}

TEST(BlurFilter, FlatAreasStayAndSmallBlursDoNothing) {
  // Three passes of a 5-wide box reach 6 pixels: the middle of 15 is beyond the edges.
  auto b = make<BitmapData>(15, 15, true, 0xFF336699);
  b->applyFilter(*b, b->rect(), Point(), *make<BlurFilter>(4, 4, 3));
  EXPECT_EQ(b->getPixel32(7, 7), 0xFF336699u);
  EXPECT_LT(b->getPixel32(0, 0) >> 24, 255u);  // beyond the edge counts as transparent

  auto c = make<BitmapData>(3, 1, true, 0);
  c->setPixel32(1, 0, 0x80102030);
  c->applyFilter(*c, c->rect(), Point(), *make<BlurFilter>(1, 1, 1));
  EXPECT_EQ(c->getPixel32(1, 0), 0x80102030u);
}

TEST(BlurFilter, WritesAtTheDestinationPointClipped) {
  auto src = make<BitmapData>(3, 3, true, 0);
  src->setPixel32(1, 1, 0xFF00FF00);
  auto dst = make<BitmapData>(4, 4, true, 0xFFFFFFFF);
  dst->applyFilter(*src, Rectangle(-1, 0, 4, 3), Point(2, 2), *make<BlurFilter>(3, 3, 1));
  // The source area starts at column 0, one right of the asked rectangle, so it lands one
  // right of the point; only its first column fits.
  EXPECT_EQ(dst->getPixel32(2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(dst->getPixel32(3, 2), 0x1C00FF00u);
  EXPECT_EQ(dst->getPixel32(3, 3), 0x1C00FF00u);
  EXPECT_EQ(dst->getPixel32(1, 1), 0xFFFFFFFFu);
  auto copy = make<BlurFilter>(5, 6, 2)->clone();
  auto* blur = dynamic_cast<BlurFilter*>(copy.get());
  ASSERT_NE(blur, nullptr);
  EXPECT_EQ(blur->blurY, 6);
  EXPECT_EQ(blur->quality, 2);
}
