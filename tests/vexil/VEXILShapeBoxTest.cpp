// The box area: five sprites of one cached white pixel, the bars centred on the edges.
#include <gtest/gtest.h>

#include "kite/KtG.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vexil/effects/VEXILShapeBox.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using kite::addons::display::shapes::KtShape;

// Builds boxes from a line style and a fill colour, moves them, and reads back where the fill and
// the four bars landed. The numbers tie the parts together: the offset is half the drawn bar
// width, so a change to either moves each part. The second test checks that boxes share the cached
// pixel and can still be built once the cache has been emptied.
class VEXILShapeBoxTest : public kite::test::CacheTest {};

TEST_F(VEXILShapeBoxTest, BarsAndFillByThickness) {
  struct Case {
    double thickness;
    int32_t w, off;
    bool bars;
  };
  // Thickness 3 draws bars 4 wide with offset 2: at x 10 the top bar starts at 8 and is 104 long,
  // while the fill starts at 12 and is 96 wide. Thickness 0.5 gives bars of width 0 that still
  // count as visible; only 0 hides them.
  for (const Case& c : {Case{2, 2, 1, true}, Case{3, 4, 2, true}, Case{0, 0, 0, false},
                        Case{0.5, 0, 0, true}}) {
    auto box = make<VEXILShapeBox>(0.0, 0.0, 100.0, 100.0, KtShape::makeLineStyle(c.thickness, 0xBFFFFFFFu),
                                   0x26FFFFFFu);
    box->set_x(10);
    box->set_y(20);
    EXPECT_EQ(box->borderOff, c.off) << c.thickness;
    EXPECT_EQ(box->borderN->visible, c.bars) << c.thickness;
    const auto& n = box->borderN;
    EXPECT_EQ(n->x, 10 - c.off);
    EXPECT_EQ(n->y, 20 - c.off);
    EXPECT_EQ(n->width, 100 + c.w);
    EXPECT_EQ(n->height, c.w);
    EXPECT_EQ(box->borderW->y, 20 + c.off);
    EXPECT_EQ(box->borderW->height, 100 - c.w);
    EXPECT_EQ(box->box->x, 10 + c.off);
    EXPECT_EQ(box->box->width, 100 - c.w);
    EXPECT_EQ(box->borderE->x, 10 + c.off + 100 - c.w);
    EXPECT_EQ(box->borderS->y, 20 + c.off + 100 - c.w);
    EXPECT_NEAR(box->box->alpha, 38 / 255.0, 1e-9);
    EXPECT_EQ(box->box->color, 0xFFFFFFu);
    EXPECT_NEAR(box->borderN->alpha, 0xBF / 255.0, 1e-9);
    box->destroy();
    // A second destroy must do no harm.
    box->destroy();
  }
}

TEST_F(VEXILShapeBoxTest, TheWhitePixelIsMadeAgainWhenTheCacheLostIt) {
  auto a = make<VEXILShapeBox>(0.0, 0.0, 10.0, 10.0, KtShape::makeLineStyle(2, 0xFFFFFFFFu), 0xFFFFFFFFu);
  auto pixel = kite::KtG::bitmap->get(VEXILShapeBox::PIXEL_KEY);
  ASSERT_TRUE(pixel);
  auto b = make<VEXILShapeBox>(0.0, 0.0, 20.0, 10.0, KtShape::makeLineStyle(2, 0xFFFFFFFFu), 0xFFFFFFFFu);
  EXPECT_EQ(b->box->graphic, pixel) << "shared";
  // The key is gone now, so the next box has to put the pixel back itself.
  emptyCache();
  auto c = make<VEXILShapeBox>(0.0, 0.0, 20.0, 10.0, KtShape::makeLineStyle(2, 0xFFFFFFFFu), 0xFFFFFFFFu);
  EXPECT_TRUE(kite::KtG::bitmap->get(VEXILShapeBox::PIXEL_KEY));
  EXPECT_TRUE(c->box->graphic);
}

}  // namespace
}  // namespace com::corvanta::vexil
