/*
 * Checks how single-frame collections are cut from a graphic, found again and given borders. A
 * request first looks for an earlier collection of the same region and border, and a new one is
 * made when none matches, so object identity is the main thing compared. The bordered-copy tests
 * go further: they paint a padded bitmap, look it up in the bitmap cache by a key built from the
 * request, and read pixels to prove that the frame sits inside the border.
 */
#include "kite/graphics/frames/KtImageFrame.h"

#include <gtest/gtest.h>

#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"

using kite::KtG;
using kite::graphics::KtGraphic;
using kite::graphics::frames::KtFrame;
using kite::graphics::frames::KtFrameKind;
using kite::graphics::frames::KtImageFrame;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::test::coordinate;
using kite::test::expectRect;
using vellum::core::make;
using vellum::core::Ref;

namespace {

using KtImageFrameTest = kite::test::CacheTest;

}  // namespace

TEST_F(KtImageFrameTest, TheWholeImageIsCutOnce) {
  auto g = graphic(100, 80, "g");
  auto a = KtImageFrame::fromGraphic(g);
  auto b = KtImageFrame::fromGraphic(g);
  // Leaving out the region means the whole image, and the second request finds the first
  // collection instead of cutting again.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->get_numFrames(), 1);
  expectRect(a->get_frame()->frame, 0, 0, 100, 80);
  EXPECT_EQ(a->get_frame()->sourceSize->x, 100);
  EXPECT_EQ(a->get_frame()->offset->x, 0);
  EXPECT_EQ(g->get_imageFrame(), a);
  EXPECT_EQ(KtImageFrame::fromImage(g), a);
  EXPECT_EQ(KtImageFrame::fromGraphic(nullptr), nullptr);
}

TEST_F(KtImageFrameTest, ZeroSizesReachTheEdgeAfterTheLookup) {
  auto g = graphic(100, 80, "g");
  auto region = KtRect::get(10, 20, 0, 0);
  auto a = KtImageFrame::fromGraphic(g, region);
  // The caller's rectangle is filled in place: width 100 - 10 = 90 and height 80 - 20 = 60.
  expectRect(region, 10, 20, 90, 60);
  expectRect(a->get_frame()->frame, 10, 20, 90, 60);
  // The lookup compares the zeros, so a fresh zero-sized rectangle makes another collection.
  auto b = KtImageFrame::fromGraphic(g, KtRect::get(10, 20, 0, 0));
  EXPECT_NE(a, b);
  // Two collections now have this region; the lookup answers with the earlier one.
  EXPECT_EQ(KtImageFrame::fromGraphic(g, KtRect::get(10, 20, 90, 60)), a);
}

TEST_F(KtImageFrameTest, RegionsWithinTheToleranceAreTheSame) {
  auto g = graphic(100, 80, "g");
  auto a = KtImageFrame::fromGraphic(g, KtRect::get(1, 2, 3, 4));
  // Differences of 5e-8 still count as equal, which absorbs rounding in computed regions; 0.001 in
  // the next check does not.
  EXPECT_EQ(KtImageFrame::fromGraphic(g, KtRect::get(1 + 5e-8, 2 - 5e-8, 3 + 5e-8, 4 + 5e-8)), a);
  EXPECT_NE(KtImageFrame::fromGraphic(g, KtRect::get(1.001, 2, 3, 4)), a);
}

TEST_F(KtImageFrameTest, EmptyAndNonEmptyLookupsStayApart) {
  auto g = graphic(10, 10, "g");
  auto empty = KtImageFrame::fromEmptyFrame(g, KtRect::get(0, 0, 10, 10));
  EXPECT_EQ(empty->get_frame()->type, KtFrameKind::EMPTY);
  // Empty frames are matched by size, so the position (5, 5) makes no difference.
  EXPECT_EQ(KtImageFrame::fromEmptyFrame(g, KtRect::get(5, 5, 10, 10)), empty);
  EXPECT_EQ(KtImageFrame::findEmptyFrame(g, KtRect::get(0, 0, 10, 10.0000001)), nullptr);
  // The empty frame's region (0, 0, 0, 0) is never found as a region.
  EXPECT_EQ(KtImageFrame::findFrame(g, KtRect::get(0, 0, 0, 0)), nullptr);
  auto whole = KtImageFrame::fromGraphic(g);
  // Both are 10 x 10 on the same graphic, yet a request for pixels must never be answered with the
  // frame that shows none.
  EXPECT_NE(whole, empty);
  EXPECT_EQ(KtImageFrame::findEmptyFrame(g, KtRect::get(0, 0, 10, 10)), empty);
  EXPECT_EQ(KtImageFrame::fromEmptyFrame(nullptr, KtRect::get()), nullptr);
  EXPECT_EQ(KtImageFrame::fromEmptyFrame(g, nullptr), nullptr);
}

TEST_F(KtImageFrameTest, FromFrameMakesAPlainFrameOfTheSameRegion) {
  auto g = graphic(64, 64, "g");
  // Angle, flip, name, offset and source size are set to unusual values here so that any of them
  // leaking into the new frame would show.
  auto atlas = make<KtFrame>(g, -90, true);
  atlas->name = "trimmed";
  atlas->set_frame(KtRect::get(4, 5, 6, 7));
  atlas->offset->set(2, 3);
  atlas->sourceSize->set(20, 20);
  auto c = KtImageFrame::fromFrame(atlas);
  auto f = c->get_frame();
  expectRect(f->frame, 4, 5, 6, 7);
  // The region is copied, so the two frames do not share one pooled rectangle.
  EXPECT_NE(f->frame, atlas->frame);
  EXPECT_EQ(f->angle, 0);
  EXPECT_FALSE(f->flipX);
  EXPECT_EQ(f->offset->x, 0);
  EXPECT_FALSE(f->name);
  EXPECT_EQ(KtImageFrame::fromFrame(atlas), c);
  EXPECT_THROW(KtImageFrame::fromFrame(nullptr), vellum::core::NullReferenceError);
}

TEST_F(KtImageFrameTest, AddBorderTakesTheBorderOffEachSide) {
  auto g = graphic(40, 30, "g");
  auto c = KtImageFrame::fromGraphic(g);
  c->get_frame()->name = "n";
  // A zero border changes nothing, so the collection itself comes back.
  EXPECT_EQ(c->addBorder(KtPoint::get(0, 0)), c);
  auto bordered = vellum::core::cast<KtImageFrame>(c->addBorder(KtPoint::get(2, 3)));
  ASSERT_TRUE(bordered);
  // The border comes off both sides of each axis: 40 - 2 * 2 = 36 wide and 30 - 2 * 3 = 24 high,
  // starting at (2, 3).
  expectRect(bordered->get_frame()->frame, 2, 3, 36, 24);
  EXPECT_EQ(bordered->border->x, 2);
  EXPECT_EQ(bordered->border->y, 3);
  EXPECT_EQ(*bordered->get_frame()->name, "n");
  // The lookup compares the unbordered region, so a second call makes an equal collection.
  auto again = vellum::core::cast<KtImageFrame>(c->addBorder(KtPoint::get(2, 3)));
  EXPECT_NE(again, bordered);
  expectRect(again->get_frame()->frame, 2, 3, 36, 24);
  // The starting collection keeps its full region and zero border; addBorder did its work on
  // another one.
  EXPECT_TRUE(c->equals(KtRect::get(0, 0, 40, 30), KtPoint::get(0, 0)));
  EXPECT_FALSE(c->equals(KtRect::get(0, 0, 40, 30), KtPoint::get(1, 0)));
  EXPECT_THROW(c->addBorder(nullptr), vellum::core::NullReferenceError);
}

TEST_F(KtImageFrameTest, ABorderedCopyIsCachedAndFramesTheSourcePixels) {
  auto g = graphic(32, 32, "src");
  auto c = KtImageFrame::fromBitmapAddSpacesAndBorders(g, KtPoint::get(1, 1));
  ASSERT_TRUE(c);
  // The padded bitmap is cached under the source key plus the border, which is how a later request
  // finds it.
  auto copy = KtG::bitmap->get("src_Border:1_1");
  ASSERT_TRUE(copy);
  // One pixel on both sides: 32 + 2 * 1 = 34.
  EXPECT_EQ(copy->width, 34);
  EXPECT_EQ(copy->height, 34);
  EXPECT_EQ(c->get_parent(), copy);
  expectRect(c->get_frame()->frame, 1, 1, 32, 32);
  // The border repeats the edge pixels.
  EXPECT_EQ(copy->bitmap->getPixel32(0, 0), coordinate(0, 0));
  // Column 33 is the right border and repeats source column 31; row 5 lies one below the top
  // border, so it shows source row 4.
  EXPECT_EQ(copy->bitmap->getPixel32(33, 5), coordinate(31, 4));
  EXPECT_EQ(copy->bitmap->getPixel32(1, 1), coordinate(0, 0));

  auto again = KtImageFrame::fromBitmapAddSpacesAndBorders(g, KtPoint::get(1, 1));
  EXPECT_EQ(KtG::bitmap->get("src_Border:1_1"), copy);  // no new bitmap
  // The cache saves the bitmap, not the collection: a second, equal one is made over the same
  // copy.
  EXPECT_NE(again, c);
  expectRect(again->get_frame()->frame, 1, 1, 32, 32);

  // An asset that cannot be found gives null rather than an exception.
  EXPECT_EQ(KtImageFrame::fromBitmapAddSpacesAndBorders("assets/none/such.png", KtPoint::get(1, 1)),
            nullptr);
}

TEST_F(KtImageFrameTest, ARegionOfTheSourceIsBorderedAlone) {
  auto g = graphic(32, 32, "src");
  auto c =
      KtImageFrame::fromBitmapAddSpacesAndBorders(g, KtPoint::get(2, 1), KtRect::get(8, 8, 4, 4));
  auto copy = c->get_parent();
  // The region is part of the key, so copies of different regions of one source do not overwrite
  // each other in the cache.
  EXPECT_EQ(copy->key.value_or(""), "src_Region:8_8_4_4_Border:2_1");
  // The axes are padded separately: 4 + 2 * 2 = 8 wide, 4 + 2 * 1 = 6 high.
  EXPECT_EQ(copy->width, 8);
  EXPECT_EQ(copy->height, 6);
  expectRect(c->get_frame()->frame, 2, 1, 4, 4);
  EXPECT_EQ(copy->bitmap->getPixel32(2, 1), coordinate(8, 8));
}

TEST_F(KtImageFrameTest, AFramePaintedAndBordered) {
  auto g = graphic(32, 32, "src");
  auto frame = KtImageFrame::fromGraphic(g, KtRect::get(4, 4, 8, 8))->get_frame();
  // The frame is painted first and then padded, so the new bitmap is 8 + 2 * 1 = 10 wide and its
  // pixel (1, 1) is the frame's corner, source (4, 4).
  auto c = KtImageFrame::fromFrameAddSpacesAndBorders(frame, KtPoint::get(1, 1));
  EXPECT_EQ(c->get_parent()->width, 10);
  EXPECT_EQ(c->get_parent()->bitmap->getPixel32(1, 1), coordinate(4, 4));
}

TEST_F(KtImageFrameTest, DestroyEmptiesTheCollection) {
  auto c = KtImageFrame::fromGraphic(graphic(8, 8, "g"));
  c->destroy();
  // With the list empty, get_frame answers null instead of reading past the end.
  EXPECT_EQ(c->get_frame(), nullptr);
  c->destroy();
}
