// Lines and arrows between two callback points: sizes, canvases and where the pixels land.
#include <gtest/gtest.h>

#include <optional>

#include "kite/addons/display/shapes/KtShapeArrow.h"
#include "kite/addons/display/shapes/KtShapeLine.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::display::shapes {
namespace {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

constexpr uint32_t WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u;

// Plain points serve as constructor arguments. A shape keeps callback points of its own in point
// and point2, so the tests that move an end go through those members.
Ref<KtPoint> at(double x, double y) { return make<KtPoint>(x, y); }

class KtShapeLineTest : public kite::test::CacheTest {};

TEST_F(KtShapeLineTest, AThickLineIsDrawnShiftedAndPlacedBack) {
  // The span is 100 x 50 and the thickness 2. The canvas gains twice the thickness on each axis,
  // 100 + 2 x 2 = 104 and 50 + 4 = 54, while the hit box stays at the span. The offset is half the
  // difference, (104 - 100) / 2 = 2.
  auto line = make<KtShapeLine>(0.0, 0.0, at(0, 0), at(100, 50), KtShape::makeLineStyle(2, WHITE));
  EXPECT_EQ(line->shape_id, KtShapeType::LINE);
  EXPECT_EQ(line->shapeWidth, 100);
  EXPECT_EQ(line->shapeHeight, 50);
  line->draw();
  const auto pixels = line->get_pixels();
  EXPECT_EQ(pixels->width(), 104);
  EXPECT_EQ(pixels->height(), 54);
  EXPECT_EQ(line->width, 100);
  EXPECT_EQ(line->height, 50);
  EXPECT_EQ(line->offset->x, 2);
  EXPECT_EQ(line->offset->y, 2);
  // From canvas (2, 2) to (102, 52).
  EXPECT_EQ(pixels->getPixel32(52, 27) >> 24, 0xFFu);
  // The line falls one pixel for every two across, so at canvas x 4 it is near y 3. At x 90 it is
  // near y 46, which leaves (90, 5) empty.
  EXPECT_EQ(pixels->getPixel32(4, 3) >> 24, 0xFFu);
  EXPECT_EQ(pixels->getPixel32(90, 5) >> 24, 0u);
}

TEST_F(KtShapeLineTest, MovingAnEndPointResizesAndMarksWithoutRedrawing) {
  auto line = make<KtShapeLine>(0.0, 0.0, at(0, 0), at(100, 0), KtShape::makeLineStyle(1, WHITE));
  EXPECT_EQ(line->shapeWidth, 100);
  EXPECT_EQ(line->shapeHeight, 1) << "an empty span counts 1";
  line->draw();
  // Holding the bitmap lets the later comparison check identity: moving an end must leave the very
  // same canvas in place until the next draw.
  const auto before = line->get_pixels();
  // The new size arrives through the point's callback, with no call on the line itself.
  line->point2->set_y(50);
  EXPECT_EQ(line->shapeHeight, 50);
  EXPECT_TRUE(line->shapeDirty);
  EXPECT_EQ(line->get_pixels(), before);
  // Both ends now lie on (100, 50), so each span is empty and counts 1. A single set() has to
  // update width and height together.
  line->point->set(100, 50);
  EXPECT_EQ(line->shapeWidth, 1);
  EXPECT_EQ(line->shapeHeight, 1);
}

TEST_F(KtShapeLineTest, ADestroyedLineNoLongerHearsItsEndPoints) {
  auto line = make<KtShapeLine>(0.0, 0.0, at(0, 0), at(10, 10), KtShape::makeLineStyle(1, WHITE));
  // This second reference keeps the point alive after destroy() has dropped the line's own, so its
  // callbacks can still be inspected and a move tried.
  Ref<kite::math::KtCallbackPoint> kept = line->point2;
  line->destroy();
  EXPECT_EQ(line->point2, nullptr);
  EXPECT_FALSE(kept->_setXCallback);
  EXPECT_FALSE(kept->_setYCallback);
  EXPECT_FALSE(kept->_setXYCallback);
  // With a callback still attached, this would resize the destroyed line to 500; the width must
  // stay 10.
  kept->set_x(500);
  EXPECT_EQ(line->shapeWidth, 10);
}

TEST_F(KtShapeLineTest, ArrowCanvasesHoldTheHeadAndCentreTheSpan) {
  struct Case {
    const char* what;
    double x2, y2, size;
    int canvasW, canvasH;
    double hitW, hitH, offsetX, offsetY;
  };
  // Each canvas side equals the larger of the span and twice the head size, plus three times the
  // thickness. For the horizontal arrow that is 100 + 12 = 112 by 20 + 12 = 32; with size 40 the
  // height is 80 + 12 = 92, not 60 + 12. The offset centres the hit box: (32 - 1) / 2 = 15.5 and
  // (92 - 60) / 2 = 16.
  const Case cases[] = {
      {"horizontal", 100, 0, 10, 112, 32, 100, 1, 6, 15.5},
      {"diagonal", 100, 60, 10, 112, 72, 100, 60, 6, 6},
      {"a head wider than the span", 100, 60, 40, 112, 92, 100, 60, 6, 16},
  };
  for (const Case& c : cases) {
    auto arrow = make<KtShapeArrow>(0.0, 0.0, at(0, 0), at(c.x2, c.y2), c.size,
                                    KtShape::makeLineStyle(4, WHITE), nullptr);
    EXPECT_EQ(arrow->shape_id, KtShapeType::ARROW) << c.what;
    arrow->draw();
    EXPECT_EQ(arrow->get_pixels()->width(), c.canvasW) << c.what;
    EXPECT_EQ(arrow->get_pixels()->height(), c.canvasH) << c.what;
    EXPECT_EQ(arrow->width, c.hitW) << c.what;
    EXPECT_EQ(arrow->height, c.hitH) << c.what;
    EXPECT_EQ(arrow->offset->x, c.offsetX) << c.what;
    EXPECT_EQ(arrow->offset->y, c.offsetY) << c.what;
    EXPECT_FALSE(arrow->shapeDirty) << c.what;
  }
}

TEST_F(KtShapeLineTest, AnAxisParallelArrowStartsWithoutHeightAndGrowsOnRedraw) {
  auto arrow = make<KtShapeArrow>(0.0, 0.0, at(0, 0), at(100, 0), 10.0,
                                  KtShape::makeLineStyle(4, WHITE), nullptr);
  // Unlike the plain line, an arrow keeps an empty span at 0 here. The minimum of 1 shows up in
  // the hit box, after the draw.
  EXPECT_EQ(arrow->shapeHeight, 0);
  arrow->draw();
  EXPECT_EQ(arrow->get_pixels()->height(), 32) << "trunc(2 x 10 + 3 x 4)";
  EXPECT_EQ(arrow->height, 1);
  EXPECT_EQ(arrow->offset->y, (32 - 1) / 2.0);
  // A larger head must enlarge the canvas as well: 2 x 20 + 3 x 4 = 52 after the redraw.
  arrow->set_arrowSize(20);
  EXPECT_TRUE(arrow->shapeDirty);
  arrow->draw();
  EXPECT_EQ(arrow->get_pixels()->height(), 52);
}

TEST_F(KtShapeLineTest, TheHeadPointsFromTheFirstPointToTheSecond) {
  // Size 10, thickness 4: the shaft runs along canvas y 14, the tip 4 in from its end.
  struct Case {
    const char* what;
    double x1, x2;
    int insideHeadX, otherEndX;
  };
  // Swapping the two x values leaves the span alone and must move the head to the opposite end, so
  // the two sample columns trade places.
  for (const Case& c : {Case{"right", 0, 100, 97, 11}, Case{"left", 100, 0, 11, 97}}) {
    auto arrow = make<KtShapeArrow>(0.0, 0.0, at(c.x1, 0), at(c.x2, 0), 10.0,
                                    KtShape::makeLineStyle(4, WHITE), nullptr);
    arrow->draw();
    const auto pixels = arrow->get_pixels();
    // Rows 9 and 19 lie 5 away from the shaft's centre, beyond its half thickness of 2, so colour
    // there can come from the head alone.
    EXPECT_EQ(pixels->getPixel32(c.insideHeadX, 9), WHITE) << c.what;
    EXPECT_EQ(pixels->getPixel32(c.insideHeadX, 19), WHITE) << c.what;
    EXPECT_EQ(pixels->getPixel32(c.otherEndX, 9) >> 24, 0u) << c.what << ": no head at the tail";
    EXPECT_EQ(pixels->getPixel32(50, 14), WHITE) << c.what << ": the shaft";
  }
}

TEST_F(KtShapeLineTest, TheOutlineIsDrawnUnderTheArrowOnlyWhenGiven) {
  for (const bool outlined : {false, true}) {
    // The shaft centre is at y 12, head size 10 plus thickness 2. The white stroke reaches 1 to
    // either side and the black one 4, so row 15 separates them.
    auto arrow = make<KtShapeArrow>(0.0, 0.0, at(0, 0), at(100, 0), 10.0,
                                    KtShape::makeLineStyle(2, WHITE),
                                    outlined ? KtShape::makeLineStyle(8, BLACK) : nullptr);
    arrow->draw();
    const auto pixels = arrow->get_pixels();
    // The thin shaft is white on canvas y 12; three rows below only the outline reaches.
    EXPECT_EQ(pixels->getPixel32(50, 12), WHITE) << outlined;
    EXPECT_EQ(pixels->getPixel32(50, 15), outlined ? BLACK : 0u) << outlined;
  }
}

TEST_F(KtShapeLineTest, ADestroyedArrowDropsItsPointsAndStyles) {
  auto arrow = make<KtShapeArrow>(0.0, 0.0, at(0, 0), at(10, 10), 4.0,
                                  KtShape::makeLineStyle(1, WHITE), KtShape::makeLineStyle(3, BLACK));
  arrow->draw();
  // Keeping the point shows that destroy() detaches the callbacks and does not merely drop the
  // reference.
  Ref<kite::math::KtCallbackPoint> kept = arrow->point;
  arrow->destroy();
  EXPECT_EQ(arrow->point, nullptr);
  EXPECT_EQ(arrow->outlineStyle, nullptr);
  EXPECT_EQ(arrow->_matrix2, nullptr);
  EXPECT_FALSE(kept->_setXCallback);
}

}  // namespace
}  // namespace kite::addons::display::shapes
