/*
 * Checks a single frame, a rectangle of a graphic that is shown as a picture with its own size,
 * offset and quarter turn: its matrices, the bitmaps it paints and the smaller frames cut from it.
 * Tests that need a usable frame call frameOf(), which fills in the geometry and then caches the
 * matrices. Pixel checks compare with coordinate(x, y), the value a sheet made by graphic() has at
 * that spot, so a painted pixel tells where it came from. The render mode is a global switch on
 * KtG, so tests set it before they make the frame.
 */
#include "kite/graphics/frames/KtFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/display/BitmapData.h"

using kite::graphics::KtGraphic;
using kite::graphics::frames::KtFrame;
using kite::graphics::frames::KtFrameKind;
using kite::math::KtMatrix;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::test::coordinate;
using kite::test::expectRect;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Point;

namespace {

// The numbers are in the order a, b, c, d, tx, ty: x becomes a * x + c * y + tx and y becomes b *
// x + d * y + ty. A turn by 90 therefore reads 0, 1, -1, 0.
void expectMatrix(const vellum::geom::Matrix& m, double a, double b, double c, double d, double tx,
                  double ty) {
  EXPECT_DOUBLE_EQ(m.a, a);
  EXPECT_DOUBLE_EQ(m.b, b);
  EXPECT_DOUBLE_EQ(m.c, c);
  EXPECT_DOUBLE_EQ(m.d, d);
  EXPECT_DOUBLE_EQ(m.tx, tx);
  EXPECT_DOUBLE_EQ(m.ty, ty);
}

void expectValues(const std::optional<KtFrame::MatrixValues>& v,
                  const KtFrame::MatrixValues& expected) {
  // Stops the helper before an empty optional is read. It ends this function only, and the calling
  // test goes on.
  ASSERT_TRUE(v.has_value());
  for (size_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ((*v)[i], expected[i]) << "index " << i;
}

class KtFrameTest : public kite::test::CacheTest {
 protected:
  // A frame of `parent` set up as a collection would: region, source size, offset, angle.
  Ref<KtFrame> frameOf(const Ref<KtGraphic>& parent, double x, double y, double w, double h,
                       double sourceW, double sourceH, double ox = 0, double oy = 0,
                       int32_t angle = 0) {
    auto frame = make<KtFrame>(parent, angle);
    frame->set_frame(KtRect::get(x, y, w, h));
    frame->sourceSize->set(sourceW, sourceH);
    frame->offset->set(ox, oy);
    // Has to come last: the cached matrices are worked out from the region, the source size, the
    // offset and the angle, and later changes to those do not reach them by themselves.
    frame->cacheFrameMatrix();
    return frame;
  }
};

}  // namespace

TEST_F(KtFrameTest, ANewFrameHasNoRegionAndZeroMatrices) {
  auto parent = graphic(64, 128, "sheet");
  auto blitFrame = make<KtFrame>(parent);
  EXPECT_EQ(blitFrame->type, KtFrameKind::NORMAL);
  EXPECT_EQ(blitFrame->sourceSize->x, 0);
  EXPECT_EQ(blitFrame->offset->y, 0);
  EXPECT_FALSE(blitFrame->uv);
  EXPECT_FALSE(blitFrame->frame);
  EXPECT_FALSE(blitFrame->name);
  // Zeros and not the identity: until a region is set and the matrices are cached, there is
  // nothing to draw.
  expectValues(blitFrame->blitMatrix, {0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(blitFrame->tileMatrix);

  // The constructor looks at this switch. The frame made before it was turned on has no tile
  // matrix, the one made after it does.
  kite::KtG::renderTile = true;
  auto tileFrame = make<KtFrame>(parent);
  expectValues(tileFrame->tileMatrix, {0, 0, 0, 0, 0, 0});
}

TEST_F(KtFrameTest, SetFrameComputesTextureCoordinatesAndKeepsThemForNone) {
  auto frame = make<KtFrame>(graphic(64, 128, "sheet"));
  auto region = KtRect::get(16, 32, 16, 16);
  frame->set_frame(region);
  EXPECT_EQ(frame->frame, region);  // kept, not copied
  // The four values are left, top, right and bottom as fractions of the sheet, not a width and a
  // height: 16 / 64, 32 / 128, (16 + 16) / 64 and (32 + 16) / 128.
  expectRect(frame->uv, 0.25, 0.25, 0.5, 0.375);
  frame->set_frame(nullptr);
  EXPECT_FALSE(frame->frame);
  expectRect(frame->uv, 0.25, 0.25, 0.5, 0.375);
}

TEST_F(KtFrameTest, AGraphicWithoutPixelsGivesZeroTextureCoordinates) {
  // With a sheet of 0 x 0 the fractions would be divisions by zero, so zeros are expected in place
  // of infinities.
  auto empty = KtGraphic::fromBitmapData(make<BitmapData>(0, 0), false, std::string("empty"));
  auto frame = make<KtFrame>(empty);
  frame->set_frame(KtRect::get(0, 0, 4, 4));
  expectRect(frame->uv, 0, 0, 0, 0);
}

TEST_F(KtFrameTest, CachedMatricesForEachTurn) {
  kite::KtG::renderTile = true;
  auto parent = graphic(128, 128, "sheet");
  // The region is 30 x 40 at 10,20 and the offset 5,6. Tile matrices start from the region's own
  // corner, blit matrices from the sheet's, so unturned the shift is 5,6 against 5 - 10 and 6 -
  // 20. At 90 the stored height becomes the width: tx = 5 + 40 = 45, or 45 + 20 = 65 from the
  // sheet's corner. At -90 the stored width is added to y: 6 + 30 = 36, or 36 + 10 = 46.
  struct Case {
    int32_t angle;
    KtFrame::MatrixValues tile, blit;
  } cases[] = {
      {0, {1, 0, 0, 1, 5, 6}, {1, 0, 0, 1, -5, -14}},
      {90, {0, 1, -1, 0, 45, 6}, {0, 1, -1, 0, 65, -4}},
      {-90, {0, -1, 1, 0, 5, 36}, {0, -1, 1, 0, -15, 46}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    auto frame = frameOf(parent, 10, 20, 30, 40, 50, 50, 5, 6, c.angle);
    expectValues(frame->tileMatrix, c.tile);
    expectValues(frame->blitMatrix, c.blit);
    // Built from scratch, the same numbers.
    KtMatrix m;
    // One matrix is used for the three calls without a reset, so each of them must overwrite it
    // completely. The flag picks between the blit form and the tile form, and the last call copies
    // the cached values.
    frame->prepareBlitMatrix(m, true);
    expectMatrix(m, c.blit[0], c.blit[1], c.blit[2], c.blit[3], c.blit[4], c.blit[5]);
    frame->prepareBlitMatrix(m, false);
    expectMatrix(m, c.tile[0], c.tile[1], c.tile[2], c.tile[3], c.tile[4], c.tile[5]);
    frame->fillBlitMatrix(m);
    expectMatrix(m, c.blit[0], c.blit[1], c.blit[2], c.blit[3], c.blit[4], c.blit[5]);
  }
}

TEST_F(KtFrameTest, PrepareMatrixIsTheIdentityInBlitModeAndTheTileMatrixInTileMode) {
  auto parent = graphic(128, 128, "sheet");
  kite::KtG::renderBlit = true;
  auto blitFrame = frameOf(parent, 10, 20, 30, 40, 50, 50, 5, 6, 90);
  // Starts from values that are no identity, so a call that left the matrix untouched would fail.
  // Turn and mirrors are asked for as well and must have no effect in this mode.
  KtMatrix m(2, 3, 4, 5, 6, 7);
  blitFrame->prepareMatrix(m, 90, true, true);
  expectMatrix(m, 1, 0, 0, 1, 0, 0);

  kite::KtG::renderBlit = false;
  kite::KtG::renderTile = true;
  auto frame = frameOf(parent, 10, 20, 30, 40, 50, 40, 5, 6, 0);
  frame->flipX = true;
  frame->prepareMatrix(m, 0, true, false);  // the frame's own mirror: no change
  expectMatrix(m, 1, 0, 0, 1, 5, 6);
  frame->prepareMatrix(m, 0, false, false);  // asked for none: drawn mirrored in its box
  // The mirror runs across the source width of 50: a point at x first moves to x + 5 and then to
  // 50 - (x + 5), which is -x + 45.
  expectMatrix(m, -1, 0, 0, 1, 50 - 5, 6);
}

TEST_F(KtFrameTest, RotateAndFlipTurnsByTheExactSizeAndMirrorsByTheTruncatedOne) {
  auto frame = make<KtFrame>(graphic(8, 8, "sheet"));
  // Fractional sizes make the two roundings visible; with whole numbers, exact and truncated sizes
  // would give the same result.
  frame->sourceSize->set(20.5, 10.5);
  KtMatrix m;
  frame->rotateAndFlip(m, 90, true, false);
  // The turn gives x = -y + 10.5, moved by the exact height. The mirror then uses the truncated
  // height 10: 10 - (-y + 10.5) = y - 0.5.
  expectMatrix(m, 0, 1, 1, 0, -0.5, 0);

  // The method adds its turn and mirrors to whatever the matrix already holds, so it has to be
  // cleared between the cases.
  m.identity();
  frame->rotateAndFlip(m, -90, false, true);
  // Turn -90, move down by the width 20.5, then mirror y by the truncated height 20.
  expectMatrix(m, 0, 1, 1, 0, 0, 20 - 20.5);

  m.identity();
  frame->rotateAndFlip(m, 0, false, true);
  expectMatrix(m, 1, 0, 0, -1, 0, 10);
}

TEST_F(KtFrameTest, SortByNameComparesTheNumberBetweenPrefixAndSuffix) {
  auto parent = graphic(8, 8, "sheet");
  auto named = [&](const std::optional<std::string>& name) {
    auto f = make<KtFrame>(parent);
    f->name = name;
    return f;
  };
  // The two counts are the characters to skip at the front and at the back, and the result is the
  // first number minus the second. "run2.png" with 3 and 4 leaves "2", against "10" that gives -8.
  // "0x1F" is read as hexadecimal 31. In the last case the true difference does not fit 32 bits
  // and is held at the largest value, because a wrapped one would be negative and turn the order
  // round.
  struct Case {
    const char* a;
    const char* b;
    int32_t prefix, suffix;
    int32_t expected;
  } cases[] = {
      {"run2.png", "run10.png", 3, 4, -8},
      {"runxx.png", "run3.png", 3, 4, -3},  // no digits: 0
      {"fr0x1F", "fr0", 2, 0, 31},
      {"ab", "ab", 5, 5, 0},                              // clamped to an empty middle
      {"a-12.png", "a7.png", 1, 4, -19},                  // a sign is read
      {"a2147483647", "a-2147483648", 1, 0, 2147483647},  // no wrap-around of the order
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(KtFrame::sortByName(named(c.a), named(c.b), c.prefix, c.suffix), c.expected);
  }

  // Compared as text, "walk_10" would come before "walk_9". Skipping the 5 characters of "walk_"
  // and the 4 of ".png" sorts by 1, 9, 10.
  std::vector<Ref<KtFrame>> list{named("walk_10.png"), named("walk_9.png"), named("walk_1.png")};
  std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) {
    return KtFrame::sortByName(x, y, 5, 4) < 0;
  });
  EXPECT_EQ(*list[0]->name, "walk_1.png");
  EXPECT_EQ(*list[2]->name, "walk_10.png");
}

TEST_F(KtFrameTest, ToStringShowsTheName) {
  auto frame = make<KtFrame>(graphic(8, 8, "sheet"));
  EXPECT_EQ(frame->toString(), "(name: null)");
  frame->name = "idle";
  EXPECT_EQ(frame->toString(), "(name: idle)");
}

TEST_F(KtFrameTest, DestroyReleasesEverythingAndIsSafeTwice) {
  auto frame = frameOf(graphic(64, 64, "sheet"), 0, 0, 8, 8, 8, 8);
  frame->name = "a";
  // Held here because destroy() clears the frame's own references, and the pool flags can be
  // checked only through these.
  auto size = frame->sourceSize;
  auto region = frame->frame;
  frame->destroy();
  EXPECT_FALSE(frame->frame);
  EXPECT_FALSE(frame->uv);
  EXPECT_FALSE(frame->sourceSize);
  EXPECT_FALSE(frame->offset);
  EXPECT_FALSE(frame->name);
  EXPECT_FALSE(frame->get_parent());
  EXPECT_FALSE(frame->blitMatrix);
  EXPECT_TRUE(size->_inPool);
  EXPECT_TRUE(region->_inPool);
  // The region and the size are back in the pool by now, so the second call must find nothing left
  // to release.
  frame->destroy();
  // Using it afterwards is an error, not undefined behaviour.
  EXPECT_THROW(frame->cacheFrameMatrix(), vellum::core::NullReferenceError);
  KtMatrix m;
  EXPECT_THROW(frame->fillBlitMatrix(m), vellum::core::NullReferenceError);
}

// Painting --------------------------------------------------------------------------------------

TEST_F(KtFrameTest, PaintWithoutABitmapMakesOneOfTheTruncatedSourceSize) {
  // The picture is larger than the 8 x 8 region. Pixel 20,10 lies in the picture but outside the
  // region and stays clear, while 3,4 comes from the sheet. The size 32.9 x 16.2 is cut to whole
  // pixels, not rounded.
  auto frame = frameOf(graphic(64, 64, "sheet"), 0, 0, 8, 8, 32.9, 16.2);
  auto bmd = frame->paint();
  ASSERT_TRUE(bmd);
  EXPECT_EQ(bmd->width(), 32);
  EXPECT_EQ(bmd->height(), 16);
  EXPECT_TRUE(bmd->transparent());
  EXPECT_EQ(bmd->getPixel32(20, 10), 0u);
  EXPECT_EQ(bmd->getPixel32(3, 4), coordinate(3, 4));
}

TEST_F(KtFrameTest, PaintClearsThePictureAreaAndCopiesTheRegionAtItsOffset) {
  auto frame = frameOf(graphic(64, 64, "sheet"), 10, 10, 8, 8, 32, 16, 2, 3);
  auto target = make<BitmapData>(64, 64, true, 0xFF123456u);
  Point at(4, 4);
  auto painted = frame->paint(target, &at);
  EXPECT_EQ(painted, target);
  // Three zones, the later ones overriding the earlier. The picture of 32 x 16 at 4,4 is cleared,
  // and the region lands inside it at 4 + 2 = 6 and 4 + 3 = 7, so target pixel 6,7 shows sheet
  // pixel 10,10. Outside the picture the old colour has to survive.
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      uint32_t expected = 0xFF123456u;
      if (x >= 4 && x < 36 && y >= 4 && y < 20) expected = 0;
      if (x >= 6 && x < 14 && y >= 7 && y < 15) expected = coordinate(x - 6 + 10, y - 7 + 10);
      ASSERT_EQ(target->getPixel32(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(KtFrameTest, PaintWithMergeAlphaBlendsOverWhatIsThere) {
  auto sheet = make<BitmapData>(4, 1, true, 0u);
  sheet->setPixel32(0, 0, 0xFFFF0000u);
  sheet->setPixel32(1, 0, 0x00000000u);  // transparent: the target shows through
  auto frame = frameOf(KtGraphic::fromBitmapData(sheet), 0, 0, 2, 1, 2, 1);
  auto target = make<BitmapData>(3, 1, true, 0xFF0000FFu);
  // With blending the picture area is not cleared first. Otherwise the transparent second pixel
  // would wipe the blue below it instead of leaving it. The third pixel lies outside the 2 x 1
  // picture.
  frame->paint(target, nullptr, true);
  EXPECT_EQ(target->getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(target->getPixel32(1, 0), 0xFF0000FFu);
  EXPECT_EQ(target->getPixel32(2, 0), 0xFF0000FFu);
}

TEST_F(KtFrameTest, DisposeIfNotEqualReplacesATargetOfAnotherSize) {
  auto frame = frameOf(graphic(64, 64, "sheet"), 0, 0, 8, 8, 8, 8);
  auto wrong = make<BitmapData>(9, 8);
  // With the last flag set, a target of the wrong size is disposed of and a new one returned, so
  // the caller has to go on with the result. In the test above without it, a larger target was
  // kept and painted on.
  auto result = frame->paint(wrong, nullptr, false, true);
  EXPECT_NE(result, wrong);
  EXPECT_TRUE(wrong->disposed());
  EXPECT_EQ(result->width(), 8);
  auto right = make<BitmapData>(8, 8);
  EXPECT_EQ(frame->paint(right, nullptr, false, true), right);
  EXPECT_FALSE(right->disposed());
}

TEST_F(KtFrameTest, EmptyFramesPrepareTheTargetButDrawNothing) {
  auto parent = graphic(64, 64, "sheet");
  auto frame = frameOf(parent, 0, 0, 8, 8, 10, 6);
  // The region stays valid, so clear pixels below prove that the type alone stops the drawing. The
  // target still gets the right size, with width and height swapped for the quarter turn.
  frame->type = KtFrameKind::EMPTY;
  auto bmd = frame->paint();
  EXPECT_EQ(bmd->width(), 10);
  EXPECT_EQ(bmd->getPixel32(1, 1), 0u);
  auto turned = frame->paintRotatedAndFlipped(nullptr, nullptr, 90);
  EXPECT_EQ(turned->width(), 6);
  EXPECT_EQ(turned->height(), 10);
  EXPECT_EQ(turned->getPixel32(1, 1), 0u);
}

TEST_F(KtFrameTest, ATurnedFrameIsPaintedUpright) {
  // Stored turned: a 3 x 2 region that shows as a 2 x 3 picture.
  auto frame = frameOf(graphic(16, 16, "sheet"), 4, 5, 3, 2, 2, 3, 0, 0, -90);
  // At -90 the picture's rows come from the stored columns, right to left: pixel 0,0 is sheet
  // pixel 6,5 and pixel 0,2 is 4,5.
  auto bmd = frame->paint();
  ASSERT_EQ(bmd->width(), 2);
  ASSERT_EQ(bmd->height(), 3);
  for (int32_t j = 0; j < 3; ++j)
    for (int32_t i = 0; i < 2; ++i)
      EXPECT_EQ(bmd->getPixel32(i, j), coordinate(4 + 3 - 1 - j, 5 + i)) << i << "," << j;

  // The opposite turn reads the columns left to right and the rows from the bottom: pixel 0,0 is
  // sheet pixel 4,6 and pixel 0,2 is 6,6.
  auto clockwise = frameOf(graphic(16, 16, "other"), 4, 5, 3, 2, 2, 3, 0, 0, 90);
  auto upright = clockwise->paint();
  for (int32_t j = 0; j < 3; ++j)
    for (int32_t i = 0; i < 2; ++i)
      EXPECT_EQ(upright->getPixel32(i, j), coordinate(4 + j, 5 + 2 - 1 - i)) << i << "," << j;
}

TEST_F(KtFrameTest, PaintIgnoresMirrorsAndPaintRotatedAndFlippedAppliesThem) {
  auto frame = frameOf(graphic(16, 16, "sheet"), 2, 3, 4, 1, 4, 1);
  frame->flipX = true;
  auto plain = frame->paint();
  EXPECT_EQ(plain->getPixel32(0, 0), coordinate(2, 3));
  auto mirrored = frame->paintRotatedAndFlipped();
  EXPECT_EQ(mirrored->getPixel32(0, 0), coordinate(5, 3));
  EXPECT_EQ(mirrored->getPixel32(3, 0), coordinate(2, 3));
  // The requested mirror is combined with the frame's own, and two mirrors cancel out, so the
  // pixels come out in sheet order again.
  auto unmirrored = frame->paintRotatedAndFlipped(nullptr, nullptr, 0, true);
  EXPECT_EQ(unmirrored->getPixel32(0, 0), coordinate(2, 3));
  // A quarter turn of the 4 x 1 picture gives a 1 x 4 one, its first pixel on top.
  frame->flipX = false;
  auto turned = frame->paintRotatedAndFlipped(nullptr, nullptr, 90);
  ASSERT_EQ(turned->width(), 1);
  ASSERT_EQ(turned->height(), 4);
  EXPECT_EQ(turned->getPixel32(0, 0), coordinate(2, 3));
  EXPECT_EQ(turned->getPixel32(0, 3), coordinate(5, 3));
}

TEST_F(KtFrameTest, AFrameWhoseGraphicWasDestroyedPaintsNothing) {
  auto parent = graphic(16, 16, "sheet");
  auto frame = frameOf(parent, 0, 0, 4, 4, 4, 4);
  // Disposes of the bitmap while this test still holds the graphic, which separates two states: a
  // graphic without usable pixels, and further down no graphic at all. In both, painting gives a
  // clear bitmap of the right size and raises no error.
  kite::KtG::bitmap->clearCache();
  EXPECT_TRUE(parent->bitmap->disposed());
  auto bmd = frame->paint();
  EXPECT_EQ(bmd->width(), 4);
  EXPECT_EQ(bmd->getPixel32(1, 1), 0u);
  parent = nullptr;  // the last holder lets go: the frame's parent is gone
  EXPECT_FALSE(frame->get_parent());
  EXPECT_EQ(frame->paint()->getPixel32(1, 1), 0u);
}

TEST_F(KtFrameTest, GetDrawFrameRectBoundsTheRegionUnderTheTransform) {
  auto frame = frameOf(graphic(64, 64, "sheet"), 10, 20, 30, 40, 30, 40);
  KtMatrix m;
  m.rotateByPositive90();
  m.translate(5, 0);
  // Gives a reference to the frame's own rectangle and not a new one, so the values last only
  // until the next call. The region spans x 10 to 40 and y 20 to 60. Turned, x runs from -60 to
  // -20 and y from 10 to 40; the shift by 5 then gives -55.
  auto& r = frame->getDrawFrameRect(m);
  EXPECT_EQ(&r, &frame->rect);
  EXPECT_DOUBLE_EQ(r.x, -55);
  EXPECT_DOUBLE_EQ(r.y, 10);
  EXPECT_DOUBLE_EQ(r.width, 40);
  EXPECT_DOUBLE_EQ(r.height, 30);
}

// Cutting ---------------------------------------------------------------------------------------

TEST_F(KtFrameTest, SubFrameToMakesTheRectangleTheNewPicture) {
  auto frame = frameOf(graphic(64, 64, "sheet"), 10, 10, 20, 20, 30, 30, 5, 5);
  // Given in picture coordinates, where the region covers 5 to 25 on both axes. The overlap with 0
  // to 10 is 5 to 10, so 5 x 5 pixels are left, starting at the region's own corner, and the
  // offset stays 5.
  auto r = KtRect::get(0, 0, 10, 10);
  auto sub = frame->subFrameTo(r);
  expectRect(r, 0, 0, 10, 10);  // moved and put back
  EXPECT_EQ(sub->sourceSize->x, 10);
  EXPECT_EQ(sub->offset->x, 5);
  EXPECT_EQ(sub->offset->y, 5);
  expectRect(sub->frame, 10, 10, 5, 5);
  EXPECT_EQ(sub->type, KtFrameKind::NORMAL);

  // Lies wholly inside the region: its start in the sheet is 10 + (10 - 5) = 15, and with no gap
  // before the first pixel the offset drops to 0.
  r->set(10, 10, 10, 10);
  sub = frame->subFrameTo(r);
  EXPECT_EQ(sub->offset->x, 0);
  EXPECT_EQ(sub->offset->y, 0);
  expectRect(sub->frame, 15, 15, 10, 10);

  // Misses the picture. The result is an empty frame that still has the size asked for, so it
  // keeps its room in a layout.
  r->set(100, 100, 7, 9);
  sub = frame->subFrameTo(r);
  EXPECT_EQ(sub->type, KtFrameKind::EMPTY);
  expectRect(sub->frame, 0, 0, 0, 0);
  EXPECT_EQ(sub->offset->x, 0);
  EXPECT_EQ(sub->sourceSize->x, 7);
  EXPECT_EQ(sub->sourceSize->y, 9);
}

TEST_F(KtFrameTest, SubFrameOfATurnedFrameMapsBackToTheStoredRegion) {
  auto frame = frameOf(graphic(256, 256, "sheet"), 100, 50, 20, 40, 40, 20, 0, 0, -90);
  // The picture is 40 x 20 and its x axis runs down the stored region. Taking 10 of its columns
  // therefore keeps the 20 stored columns and just the first 10 of the 40 rows.
  auto sub = frame->subFrameTo(KtRect::get(0, 0, 10, 20));
  expectRect(sub->frame, 100, 50, 20, 10);
  EXPECT_EQ(sub->angle, -90);
  EXPECT_EQ(sub->offset->x, 0);
  EXPECT_EQ(sub->sourceSize->x, 10);
  EXPECT_EQ(sub->sourceSize->y, 20);
  // The cut paints the same pixels as the matching part of the whole frame.
  auto whole = frame->paint();
  auto part = sub->paint();
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 10; ++x) ASSERT_EQ(part->getPixel32(x, y), whole->getPixel32(x, y));
}

TEST_F(KtFrameTest, ClipToKeepsThePictureAndHidesTheRest) {
  auto frame = frameOf(graphic(64, 64, "sheet"), 10, 10, 20, 20, 30, 30, 5, 5);
  frame->name = "clip";
  auto r = KtRect::get(0, 0, 10, 10);
  // Hides the same pixels as the cut in the subFrameTo() test, but the picture stays 30 x 30 with
  // its offset, so the visible part does not move when it is drawn.
  auto clipped = frame->clipTo(r);
  expectRect(r, 0, 0, 10, 10);
  EXPECT_EQ(clipped->sourceSize->x, 30);
  EXPECT_EQ(clipped->offset->x, 5);
  expectRect(clipped->frame, 10, 10, 5, 5);
  EXPECT_EQ(*clipped->name, "clip");
  r->set(40, 40, 5, 5);
  auto gone = frame->clipTo(r);
  EXPECT_EQ(gone->type, KtFrameKind::EMPTY);
  EXPECT_EQ(gone->sourceSize->y, 30);
}

TEST_F(KtFrameTest, SetBorderToCutsTheBorderOffAndKeepsTheName) {
  auto frame = frameOf(graphic(64, 64, "sheet"), 0, 0, 16, 16, 16, 16);
  frame->name = "tile";
  auto bordered = frame->setBorderTo(KtPoint::get(1, 2));
  EXPECT_EQ(*bordered->name, "tile");
  // The border is taken off on both sides: 16 - 2 * 1 = 14 and 16 - 2 * 2 = 12. The source size
  // shrinks with it, so the result is a smaller picture and not a clipped one.
  expectRect(bordered->frame, 1, 2, 14, 12);
  EXPECT_EQ(bordered->sourceSize->x, 14);
  EXPECT_EQ(bordered->sourceSize->y, 12);
}

TEST_F(KtFrameTest, CopyToCopiesEverythingWithItsOwnRegion) {
  // Without the tile mode neither frame would have a tile matrix to compare at the end.
  kite::KtG::renderTile = true;
  auto frame = frameOf(graphic(64, 64, "sheet"), 3, 4, 5, 6, 10, 10, 1, 2, 90);
  frame->flipY = true;
  frame->name = "c";
  auto copy = frame->copyTo();
  // The copy needs a region of its own, because destroy() gives a frame's region back to the pool
  // and a shared one would be pulled from under the other frame.
  EXPECT_NE(copy->frame, frame->frame);
  expectRect(copy->frame, 3, 4, 5, 6);
  EXPECT_TRUE(copy->flipY);
  EXPECT_EQ(*copy->name, "c");
  EXPECT_EQ(copy->angle, 90);
  EXPECT_EQ(copy->offset->y, 2);
  expectValues(copy->tileMatrix, *frame->tileMatrix);
  expectValues(copy->blitMatrix, *frame->blitMatrix);
}

TEST_F(KtFrameTest, AReusedFrameGivesBackItsRegionAndKeepsItsMirrorsWhenCut) {
  auto parent = graphic(64, 64, "sheet");
  auto frame = frameOf(parent, 0, 0, 16, 16, 16, 16);
  auto target = frameOf(parent, 1, 1, 2, 2, 2, 2);
  target->flipX = true;
  auto oldRegion = target->frame;
  // Passing a frame makes the method fill that one instead of making a new one, and its former
  // region goes back to the pool.
  auto result = frame->subFrameTo(KtRect::get(0, 0, 4, 4), target);
  EXPECT_EQ(result, target);
  EXPECT_TRUE(oldRegion->_inPool);
  EXPECT_TRUE(target->flipX);
  expectRect(target->frame, 0, 0, 4, 4);
  frame->copyTo(target);
  // A cut leaves the mirrors of the reused frame alone, while a copy takes them over from its
  // source, which has none here.
  EXPECT_FALSE(target->flipX);
}
