// The range rings: a quarter rasterised and mirrored, outline quarters from the cached images.
#include <gtest/gtest.h>

#include <string>

#include "kite/KtG.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/display/BitmapData.h"
#include "vexil/effects/VEXILShapeDonut.h"
#include "vexil/effects/VEXILShapeDoubleCircle.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using kite::addons::display::shapes::KtShape;

// The outline images come from the asset folder.
class VEXILShapeDonutTest : public kite::test::CacheTest {
 protected:
  // The base set-up runs first, then the default library is swapped for one whose root is the
  // source tree's asset folder. The previous library is kept so that TearDown can put it back.
  void SetUp() override {
    CacheTest::SetUp();
    saved = loom::Assets::getLibrary("default");
    auto library = make<loom::AssetLibrary>();
    library->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
    loom::Assets::registerLibrary("default", library);
  }
  // Undoes the swap before the base tears down, so later tests in the same binary find the library
  // registry as it was.
  void TearDown() override {
    if (saved)
      loom::Assets::registerLibrary("default", saved);
    else
      loom::Assets::unregisterLibrary("default");
    CacheTest::TearDown();
  }
  // Null when no default library was registered before the test; TearDown then unregisters instead
  // of restoring.
  vellum::core::Ref<loom::AssetLibrary> saved;
};

TEST_F(VEXILShapeDonutTest, StrokeWidthsAndImageSizesFollowTheirTables) {
  struct Stroke {
    double thickness;
    int32_t width, borderOff;
  };
  // Whole thicknesses are rounded up to an even width, so 3 draws as 4 and 5 as 6, while 0.5 drops
  // to 0. In these rows the border offset is a quarter of that width, rounded down: 6 gives 1 and
  // 8 gives 2.
  for (const Stroke& s : {Stroke{0, 0, 0}, Stroke{0.5, 0, 0}, Stroke{1, 2, 0}, Stroke{2, 2, 0},
                          Stroke{3, 4, 1}, Stroke{4, 4, 1}, Stroke{5, 6, 1}, Stroke{8, 8, 2}}) {
    EXPECT_EQ(VEXILShapeDonut::strokeWidthOf(s.thickness), s.width) << s.thickness;
    auto ring = make<VEXILShapeDonut>(0.0, 0.0, 20.0, 5.0, KtShape::makeLineStyle(s.thickness, 0xFFFFFFFFu), 0x80FF0000u);
    EXPECT_EQ(ring->borderOff, s.borderOff) << s.thickness;
    ring->destroy();
  }
  struct Size {
    double diameter;
    int32_t side;
  };
  // The side is the smallest power of two not below the diameter, held between 16 and 1024. An
  // exact power keeps its own size, and anything above it moves up: 16 stays 16, but 16.5 takes
  // 32.
  for (const Size& s : {Size{1, 16}, Size{16, 16}, Size{16.5, 32}, Size{17, 32}, Size{64, 64},
                        Size{65, 128}, Size{512, 512}, Size{513, 1024}, Size{3000, 1024}})
    EXPECT_EQ(VEXILShapeDonut::borderImageSize(s.diameter), s.side) << s.diameter;
}

TEST_F(VEXILShapeDonutTest, ARingOfFiftyAndTwentyIsLaidOutFromItsQuarter) {
  auto ring = make<VEXILShapeDonut>(0.0, 0.0, 50.0, 20.0, KtShape::makeLineStyle(2, 0x80FF0000u), 0x40FFFFFFu);
  // Canvas 102: a quarter of 51, the ring sized 100 with the offset of half the line.
  ASSERT_TRUE(ring->quadSE->get_pixels());
  EXPECT_EQ(ring->quadSE->get_pixels()->width(), 51);
  EXPECT_EQ(ring->quadSE->get_pixels()->height(), 51);
  EXPECT_EQ(ring->width, 100);
  EXPECT_EQ(ring->height, 100);
  EXPECT_EQ(ring->offset->x, 1);
  EXPECT_EQ(ring->offset->y, 1);
  // Outer image 128 scaled (100 + 2) / 128, inner 64 scaled (40 + 2) / 64, red at half.
  EXPECT_DOUBLE_EQ(ring->outerBorderSE->scale->x, 102.0 / 128);
  EXPECT_DOUBLE_EQ(ring->innerBorderSE->scale->x, 42.0 / 64);
  // A frame is one quarter of the circle, so it is half the image's side: 64 of 128 outside, 32 of
  // 64 inside.
  EXPECT_EQ(ring->outerBorderSE->frameWidth, 64);
  EXPECT_EQ(ring->innerBorderSE->frameWidth, 32);
  EXPECT_EQ(ring->outerBorderSE->color, 0xFF0000u);
  EXPECT_NEAR(ring->outerBorderSE->alpha, 128 / 255.0, 1e-9);
  EXPECT_TRUE(ring->outerBorderSE->visible);
  EXPECT_TRUE(ring->innerBorderSE->visible);
  // Mirrors: NE vertically, SW horizontally, NW both; SE never.
  for (auto* set : {&ring->quadNW, &ring->outerBorderNW, &ring->innerBorderNW}) {
    EXPECT_TRUE((*set)->flipX);
    EXPECT_TRUE((*set)->flipY);
  }
  EXPECT_TRUE(ring->quadNE->flipY && !ring->quadNE->flipX);
  EXPECT_TRUE(ring->quadSW->flipX && !ring->quadSW->flipY);
  EXPECT_FALSE(ring->quadSE->flipX || ring->quadSE->flipY);
  // The quadrants share one raster and differ only in their flips, so redrawing the quarter has to
  // serve all of them.
  EXPECT_EQ(ring->quadNE->graphic, ring->quadSE->graphic);
  // Placed after building: the quadrants tile 2Q from the corner, the inner set starts 30 in.
  ring->set_x(10);
  ring->set_y(20);
  EXPECT_EQ(ring->quadNE->x, 10 + 51);
  EXPECT_EQ(ring->quadSE->y, 20 + 51);
  // The 30 is the outer radius less the inner, 50 - 20. The border offset adds nothing here, since
  // a thickness of 2 gives 0.
  EXPECT_EQ(ring->innerBorderNW->x, 10 + 30 + ring->borderOff);
  EXPECT_EQ(ring->outerBorderNE->x, 10 + ring->outerBorderNW->width);
  // The quarter: filled between the radii, empty inside and outside.
  auto quarter = ring->quadSE->get_pixels();
  // The south-east quarter has the ring's centre at its pixel (0, 0), so distance from there
  // decides: 35 and about 33.9 lie between the radii 20 and 50, while about 7.1 falls in the hole
  // and about 63.6 outside the ring.
  EXPECT_EQ(quarter->getPixel32(35, 0) >> 24, 0x40u);
  EXPECT_EQ(quarter->getPixel32(24, 24) >> 24, 0x40u);
  EXPECT_EQ(quarter->getPixel32(5, 5), 0u);
  EXPECT_EQ(quarter->getPixel32(45, 45), 0u);
  // A redraw sizes the quarter to the true size.
  ring->redrawShape();
  // This is half the ring's width of 100, one pixel less than the 51 it was built with, which
  // included the line.
  EXPECT_EQ(ring->quadSE->get_pixels()->width(), 50);
  ring->destroy();
  // The first call has already let go of the quadrants, so the second must cope with null members.
  ring->destroy();
  EXPECT_FALSE(ring->quadSE);
}

TEST_F(VEXILShapeDonutTest, OutlinesHideForAClearColourAndASmallHole) {
  auto clear = make<VEXILShapeDonut>(0.0, 0.0, 30.0, 10.0, KtShape::makeLineStyle(2, 0x00FF0000u), 0x40FFFFFFu);
  // The thickness is still 2 here; an alpha of 0 is enough to hide both outlines.
  EXPECT_FALSE(clear->outerBorderSE->visible);
  EXPECT_FALSE(clear->innerBorderSE->visible);
  auto disc = make<VEXILShapeDonut>(0.0, 0.0, 30.0, 0.0, KtShape::makeLineStyle(2, 0xFFFF0000u), 0x40FFFFFFu);
  EXPECT_TRUE(disc->outerBorderSE->visible);
  EXPECT_FALSE(disc->innerBorderSE->visible);
  // Inner radius 0: a full quarter disc.
  EXPECT_EQ(disc->quadSE->get_pixels()->getPixel32(1, 1) >> 24, 0x40u);
}

TEST_F(VEXILShapeDonutTest, ArcsAndTheQuarterPolygon) {
  auto ring = make<VEXILShapeDonut>(0.0, 0.0, 10.0, 4.0, vellum::core::Dynamic::map(), 0x40FFFFFFu);
  // An arc runs from the x axis to the y axis with both ends included, so 18 points make 17 steps.
  // The last x is compared with a tolerance because the cosine of a right angle does not come out
  // as exactly 0.
  auto outer = ring->getArcPoints(18, 10), inner = ring->getArcPoints(18, 4);
  ASSERT_EQ(outer.size(), 18u);
  EXPECT_DOUBLE_EQ(outer.front()->x, 10);
  EXPECT_NEAR(outer.back()->x, 0, 1e-12);
  EXPECT_DOUBLE_EQ(outer.back()->y, 10);
  EXPECT_EQ(ring->getArcPoints(1, 3).size(), 1u);
  EXPECT_TRUE(ring->getArcPoints(0, 3).empty());
  // Kept before the call below, which reorders the caller's own list.
  auto first = outer.front();
  // Joins the 18 inner points to the 18 outer ones in reverse, so the outline goes out along one
  // arc and back along the other without crossing itself. The reversal happens in the list passed
  // in, so index 18 holds what was the last outer point. A caller that needs the old order must
  // copy the list first.
  auto polygon = ring->getQuadrant(inner, outer);
  EXPECT_EQ(polygon.size(), 36u);
  EXPECT_EQ(outer.back(), first) << "the second list is left reversed";
  EXPECT_EQ(polygon[18], outer.front());
}

TEST_F(VEXILShapeDonutTest, ADoubleCircleFillsItsDiscAndLabelsBothCircles) {
  auto shape = make<VEXILShapeDoubleCircle>(0.0, 0.0, 40.0, 16.0, KtShape::makeLineStyle(2, 0xFFFF0000u),
                                            KtShape::makeLineStyle(2, 0xFF0000FFu), 0x600000FFu, 0x30FF0000u,
                                            nullptr, nullptr, "RANGED", "MELEE");
  auto quarter = shape->quadSE->get_pixels();
  // Pixel (4, 4) is about 5.7 from the centre, inside the radius of 16; (25, 20) is about 32,
  // between 16 and 40. Each area must show its own fill unmixed.
  EXPECT_EQ(quarter->getPixel32(4, 4), 0x600000FFu) << "the inner disc";
  EXPECT_EQ(quarter->getPixel32(25, 20), 0x30FF0000u) << "the band";
  ASSERT_TRUE(shape->textOuter);
  EXPECT_EQ(shape->textOuter->text, "RANGED");
  EXPECT_EQ(shape->textInner->text, "MELEE");
  // The inner outline takes its colour from the second line style, not the first.
  EXPECT_EQ(shape->innerBorderSE->color, 0x0000FFu);
  shape->set_x(100);
  shape->set_y(50);
  // Centred on x + 40, each on its circle's top.
  EXPECT_EQ(shape->textOuter->x, int32_t(140 - shape->textOuter->width / 2));
  // The centre is at y 90, so the inner circle's top is at 74, and half the text's height is taken
  // off that.
  EXPECT_EQ(shape->textInner->y, int32_t(40 + 50 - 16 - shape->textInner->height / 2));
  // Changing the label after building must update the text already shown.
  shape->set_labelInner("NEAR");
  EXPECT_EQ(shape->textInner->text, "NEAR");
  // Without labels both texts are empty; an inner outline shows even with a hole of 1.
  auto bare = make<VEXILShapeDoubleCircle>(0.0, 0.0, 20.0, 1.0, KtShape::makeLineStyle(2, 0xFFFFFFFFu),
                                           KtShape::makeLineStyle(2, 0xFF00FF00u), 0x60FFFFFFu, 0x30FFFFFFu,
                                           nullptr, nullptr);
  EXPECT_EQ(bare->textOuter->text, "");
  EXPECT_TRUE(bare->innerBorderSE->visible);
  // An outer outline that fails leaves the inner borders without an image: hidden.
  auto noOuter = make<VEXILShapeDoubleCircle>(0.0, 0.0, 20.0, 8.0, KtShape::makeLineStyle(0, 0),
                                              KtShape::makeLineStyle(2, 0xFF00FF00u), 0x60FFFFFFu, 0x30FFFFFFu,
                                              nullptr, nullptr);
  // The inner line is opaque, 2 thick and around a hole of 8, so only the missing outer outline
  // can account for its being hidden.
  EXPECT_FALSE(noOuter->innerBorderSE->visible);
}

}  // namespace
}  // namespace com::corvanta::vexil
