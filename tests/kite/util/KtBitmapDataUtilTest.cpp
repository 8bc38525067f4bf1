/*
 * Checks pixel operations on whole bitmaps: weighted merging, comparing, colour replacement,
 * rebuilding tile sheets with gaps and borders, and laying out rotated copies. Many tests start
 * from a coordinate bitmap, whose pixels are predicted by coordinate(x, y), so an expected value
 * tells which source pixel must have landed at a place. Other tests feed sizes and counts of zero
 * or far beyond the bitmap, where the loops have to end without touching pixels outside.
 */
#include "kite/util/KtBitmapDataUtil.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/display/BitmapData.h"

using kite::math::KtPoint;
using kite::math::KtRect;
using kite::test::coordinate;
using kite::test::coordinateBitmap;
using kite::util::KtBitmapDataUtil;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Point;
using vellum::geom::Rectangle;

namespace {

// Arguments must lie in 0..255, since a larger one would spill into the neighbouring channel.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

TEST(KtBitmapDataUtil, MergeWeighsEachChannel) {
  // A multiplier of 256 is full weight: the result is (source * m + dest * (256 - m)) / 256. At
  // 128, 255 over 0 gives 127.5, cut to 127. At 512, 255 over 0 gives 510 and 0 over 255 gives
  // -255, which end up as 255 and 0 in the pixel.
  struct Case {
    int32_t multiplier;
    uint32_t source, dest, expected;
  } cases[] = {
      {256, argb(10, 20, 30, 40), argb(200, 200, 200, 200), argb(10, 20, 30, 40)},
      {0, argb(10, 20, 30, 40), argb(200, 201, 202, 203), argb(200, 201, 202, 203)},
      {128, argb(255, 255, 255, 255), argb(0, 0, 0, 0), argb(127, 127, 127, 127)},
      {512, argb(255, 255, 0, 255), argb(0, 0, 255, 0), argb(255, 255, 0, 255)},  // clamped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.multiplier);
    auto src = make<BitmapData>(1, 1, true, c.source);
    auto dst = make<BitmapData>(1, 1, true, c.dest);
    Rectangle r(0, 0, 1, 1);
    Point p(0, 0);
    KtBitmapDataUtil::merge(*src, r, *dst, p, c.multiplier, c.multiplier, c.multiplier,
                            c.multiplier);
    EXPECT_EQ(dst->getPixel32(0, 0), c.expected);
  }
  // The component helper itself does not clamp; the limit is applied when the pixel is put
  // together.
  EXPECT_EQ(KtBitmapDataUtil::mergeColorComponent(255, 0, 512), 510);
  EXPECT_EQ(KtBitmapDataUtil::mergeColorComponent(0, 255, 512), -255);
}

TEST(KtBitmapDataUtil, MergeClipsTheCallersRectangleAndPoint) {
  auto src = coordinateBitmap(20, 4);
  auto dst = make<BitmapData>(30, 4, true, 0u);
  // Five columns lie left of the source. Clipping cuts the width from 10 to 5 and moves the target
  // from 10 to 15, so the remaining pixels land where they would have without clipping. The
  // caller's own rectangle and point are changed, so they can't be reused as if untouched.
  Rectangle r(-5, 0, 10, 4);
  Point p(10, 0);
  KtBitmapDataUtil::merge(*src, r, *dst, p, 256, 256, 256, 256);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.width, 5);
  EXPECT_EQ(p.x, 15);
  EXPECT_EQ(dst->getPixel32(15, 1), coordinate(0, 1));
  EXPECT_EQ(dst->getPixel32(19, 1), coordinate(4, 1));
  EXPECT_EQ(dst->getPixel32(20, 1), 0u);
  EXPECT_EQ(dst->getPixel32(14, 1), 0u);

  Rectangle whole(0, 0, 20, 4);
  // Column 30 and row 4 are the first ones past the 30 x 4 destination, so these two merges have
  // no overlap.
  Point outside(30, 0);
  KtBitmapDataUtil::merge(*src, whole, *dst, outside, 256, 256, 256, 256);
  Point below(0, 4);
  KtBitmapDataUtil::merge(*src, whole, *dst, below, 256, 256, 256, 256);
  // Past the right edge of the destination nothing is written.
  Point edge(25, 0);
  KtBitmapDataUtil::merge(*src, whole, *dst, edge, 256, 256, 256, 256);
  // From column 25 there is room for five columns, so source column 4 is the last one to fit, at
  // 29.
  EXPECT_EQ(dst->getPixel32(29, 0), coordinate(4, 0));
}

TEST(KtBitmapDataUtil, CompareReportsSizesOrADifferenceBitmap) {
  auto a = make<BitmapData>(1, 1, true, argb(255, 16, 32, 48));
  EXPECT_EQ(std::get<int32_t>(KtBitmapDataUtil::compare(a, a)), 0);
  // A different width is reported first, as -3, even though the height differs too; -4 means that
  // only the height differs.
  EXPECT_EQ(std::get<int32_t>(KtBitmapDataUtil::compare(a, make<BitmapData>(2, 3))), -3);
  EXPECT_EQ(std::get<int32_t>(KtBitmapDataUtil::compare(a, make<BitmapData>(1, 3))), -4);
  EXPECT_EQ(std::get<int32_t>(KtBitmapDataUtil::compare(a, a->clone())), 0);
  auto b = make<BitmapData>(1, 1, true, argb(255, 48, 32, 16));
  auto diff = std::get<Ref<BitmapData>>(KtBitmapDataUtil::compare(a, b));
  // Channels are subtracted modulo 256: red 16 - 48 is -32, stored as 224, and blue 48 - 16 is 32.
  // Alpha is 255 when the colours differ.
  EXPECT_EQ(diff->getPixel32(0, 0), argb(255, 224, 0, 32));
  auto half = make<BitmapData>(1, 1, true, argb(128, 255, 255, 255));
  auto full = make<BitmapData>(1, 1, true, argb(255, 255, 255, 255));
  auto alphaDiff = std::get<Ref<BitmapData>>(KtBitmapDataUtil::compare(half, full));
  // With equal colours the alpha difference is stored instead, 128 - 255 + 256 = 129, on white.
  EXPECT_EQ(alphaDiff->getPixel32(0, 0), argb(129, 255, 255, 255));
  EXPECT_EQ(KtBitmapDataUtil::getDiff(10, 20), 246);
  // Four bytes a pixel: 10 * 20 * 4 = 800.
  EXPECT_EQ(KtBitmapDataUtil::getMemorySize(*make<BitmapData>(10, 20)), 800);
}

TEST(KtBitmapDataUtil, ReplaceColorTellsWhetherAndWhereItChanged) {
  auto bmd = make<BitmapData>(4, 3, true, 0xFF000000u);
  // When no positions are asked for, a missing value means nothing changed and an empty list means
  // something did.
  EXPECT_FALSE(KtBitmapDataUtil::replaceColor(*bmd, 0xFFFFFFFFu, 0xFF00FF00u).has_value());
  bmd->setPixel32(2, 0, 0xFFFFFFFFu);
  bmd->setPixel32(1, 2, 0xFFFFFFFFu);
  bmd->setPixel32(3, 2, 0xFFFFFFFFu);
  bmd->setPixel32(0, 1, 0x7FFFFFFFu);  // another alpha: not the colour
  // The width 3.9 is cut to 3, so columns 0 to 2 are scanned, row by row, which fixes the order of
  // the two hits.
  auto listed = KtBitmapDataUtil::replaceColor(*bmd, 0xFFFFFFFFu, 0xFF00FF00u, true,
                                               KtRect::get(0, 0, 3.9, 3));
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 2u);  // (3, 2) lies outside the truncated rectangle
  EXPECT_EQ((*listed)[0]->x, 2);
  EXPECT_EQ((*listed)[0]->y, 0);
  EXPECT_EQ((*listed)[1]->x, 1);
  EXPECT_EQ((*listed)[1]->y, 2);
  EXPECT_EQ(bmd->getPixel32(2, 0), 0xFF00FF00u);
  EXPECT_EQ(bmd->getPixel32(3, 2), 0xFFFFFFFFu);
  // The white pixel at (3, 2), spared by the rectangle before, is what this call changes.
  auto changed = KtBitmapDataUtil::replaceColor(*bmd, 0xFFFFFFFFu, 0xFF00FF00u);
  ASSERT_TRUE(changed);
  EXPECT_TRUE(changed->empty());
  // When positions are asked for, a scan without a hit returns an empty list, not a missing value.
  EXPECT_TRUE(KtBitmapDataUtil::replaceColor(*bmd, 0xFFFFFFFFu, 0u, true)->empty());
  // A rectangle beyond the bitmap scans nothing.
  EXPECT_FALSE(KtBitmapDataUtil::replaceColor(*bmd, 0xFF00FF00u, 0u, false,
                                              KtRect::get(-100, -100, 50, 50)));
}

TEST(KtBitmapDataUtil, AddSpacesAndBordersRebuildsTheSheet) {
  auto sheet = coordinateBitmap(64, 32);
  auto result = KtBitmapDataUtil::addSpacesAndBorders(sheet, KtPoint::get(32, 32),
                                                      KtPoint::get(2, 0), KtPoint::get(1, 1));
  // Two frames of 32, four border columns and one gap of 2 make 70; one frame of 32 and two border
  // rows make 34.
  ASSERT_EQ(result->width(), 70);
  ASSERT_EQ(result->height(), 34);
  EXPECT_EQ(result->getPixel32(1, 1), coordinate(0, 0));
  // The second frame starts after 1 + 32 + 1 + 2 + 1 = 37 columns.
  EXPECT_EQ(result->getPixel32(37, 1), coordinate(32, 0));
  for (int32_t y = 0; y < 34; ++y) {
    // Border rows repeat the nearest frame row: y = 0 maps to source row 0 and y = 33 is held at
    // row 31.
    const int32_t sy = std::clamp(y - 1, 0, 31);
    SCOPED_TRACE(y);
    EXPECT_EQ(result->getPixel32(0, y), coordinate(0, sy));
    EXPECT_EQ(result->getPixel32(33, y), coordinate(31, sy));
    // Columns 34 and 35 are the gap between the two borders and stay transparent.
    EXPECT_EQ(result->getPixel32(34, y), 0u);
    EXPECT_EQ(result->getPixel32(35, y), 0u);
    EXPECT_EQ(result->getPixel32(36, y), coordinate(32, sy));
    EXPECT_EQ(result->getPixel32(69, y), coordinate(63, sy));
  }
  EXPECT_EQ(result->getPixel32(10, 0), coordinate(9, 0));
  EXPECT_EQ(result->getPixel32(10, 33), coordinate(9, 31));

  auto copy = KtBitmapDataUtil::addSpacesAndBorders(sheet);
  EXPECT_EQ(copy->width(), 64);
  EXPECT_EQ(copy->height(), 32);
  EXPECT_NE(copy, sheet);
  EXPECT_EQ(std::get<int32_t>(KtBitmapDataUtil::compare(copy, sheet)), 0);
}

TEST(KtBitmapDataUtil, AFrameWithoutSizeCutsNothing) {
  auto sheet = coordinateBitmap(8, 8);
  // One zero side is enough to make the frame unusable: the result keeps the sheet's width but no
  // pixels are copied.
  auto result = KtBitmapDataUtil::addSpacesAndBorders(sheet, KtPoint::get(0, 4));
  EXPECT_EQ(result->width(), 8);
  EXPECT_EQ(result->getPixel32(0, 0), 0u);
  auto none = KtBitmapDataUtil::addSpacesAndBorders(sheet, nullptr, nullptr, KtPoint::get(1, 1),
                                                    KtRect::get(0, 0, 0, 0));
  EXPECT_EQ(none->width(), 0);
}

TEST(KtBitmapDataUtil, CopyBorderPixelsStaysInsideTheBitmap) {
  auto bmd = coordinateBitmap(10, 10);
  // A frame count far beyond the bitmap: the walk stops at its edge.
  KtBitmapDataUtil::copyBorderPixels(bmd, 4, 4, 0, 0, 1, 1, 1 << 30, 1 << 30);
  // With a border of 1 the frame starts at column 1, which is repeated into column 0.
  EXPECT_EQ(bmd->getPixel32(0, 2), coordinate(1, 2));
  auto stuck = coordinateBitmap(10, 10);
  // With frame, gap and border all 0 the walk makes no progress, so reaching the edge cannot be
  // what ends it.
  KtBitmapDataUtil::copyBorderPixels(stuck, 0, 0, 0, 0, 0, 0, 1 << 30, 1 << 30);
  EXPECT_EQ(stuck->getPixel32(3, 3), coordinate(3, 3));
}

TEST(KtBitmapDataUtil, GenerateRotationsLaysOutTurnedCopies) {
  auto brush = make<BitmapData>(10, 20, true, 0xFFFF0000u);
  auto sheet = KtBitmapDataUtil::generateRotations(brush);
  // Cells are squares of the longer side, 20, so a turned brush fits; the 16 default frames form a
  // 4 x 4 grid.
  EXPECT_EQ(sheet->width(), 80);
  EXPECT_EQ(sheet->height(), 80);
  // Cell 0 upright: the brush spans x 5..14 and y 0..19 of the 20 x 20 cell.
  EXPECT_EQ(sheet->getPixel32(6, 10), 0xFFFF0000u);
  EXPECT_EQ(sheet->getPixel32(2, 10), 0u);
  // Cell 4 (row 1, column 0) is turned by 90 degrees: lying on its side.
  EXPECT_EQ(sheet->getPixel32(2, 20 + 10), 0xFFFF0000u);
  EXPECT_EQ(sheet->getPixel32(10, 20 + 2), 0u);
  auto buffered = KtBitmapDataUtil::generateRotations(brush, 16, false, true);
  // The extra buffer widens a cell from 20 to 30 pixels, and 4 * 30 = 120.
  EXPECT_EQ(buffered->width(), 120);
  auto ten = KtBitmapDataUtil::generateRotations(brush, 10);
  // Ten frames need 4 columns, the square root rounded up, and then 3 rows, the last one partly
  // filled.
  EXPECT_EQ(ten->width(), 4 * 20);
  EXPECT_EQ(ten->height(), 3 * 20);
  // Fewer than one frame: one upright copy instead of a division by zero.
  auto one = KtBitmapDataUtil::generateRotations(brush, 0);
  EXPECT_EQ(one->width(), 20);
  EXPECT_EQ(one->height(), 20);
  // About 32768 cells a side would need a sheet of 655360 pixels square, so the request is
  // refused.
  EXPECT_THROW(KtBitmapDataUtil::generateRotations(brush, 1 << 30), vellum::core::Error);
}
