#include <gtest/gtest.h>

#include "kite/addons/display/shapes/KtShapeBox.h"
#include "kite/addons/display/shapes/KtShapeDonut.h"
#include "kite/addons/display/shapes/KtShapeSquareDonut.h"

namespace kite::addons::display::shapes {
namespace {

using vellum::core::make;

// The shapes keep what they are made with and are as big as their bounds, so a caller can
// centre them; drawing them changes neither.
TEST(KtShapeTest, ShapesKeepTheirValuesAndSize) {
  const KtLineStyle line{2, 0xBFFFFFFFu};
  auto ring = make<KtShapeDonut>(5.0, 6.0, 50.0, 20.0, line, 0x26FFFFFFu);
  EXPECT_EQ(ring->shapeType, KtShapeType::DONUT);
  EXPECT_EQ(ring->x, 5);
  EXPECT_EQ(ring->y, 6);
  EXPECT_EQ(ring->radius_out, 50);
  EXPECT_EQ(ring->radius_in, 20);
  EXPECT_EQ(ring->lineStyle.thickness, 2);
  EXPECT_EQ(ring->lineStyle.color, 0xBFFFFFFFu);
  EXPECT_EQ(ring->fillColor, 0x26FFFFFFu);

  auto frame = make<KtShapeSquareDonut>(0.0, 0.0, 30.0, 10.0, line, 0x2600AAFFu);
  EXPECT_EQ(frame->shapeType, KtShapeType::SQUARE_DONUT);
  EXPECT_EQ(frame->radius_in, 10);

  auto box = make<KtShapeBox>(1.0, 2.0, 40.0, 30.0, line, 0x26FFFFFFu);
  EXPECT_EQ(box->shapeType, KtShapeType::BOX);

  struct Case {
    KtShape* shape;
    double w, h;
  };
  for (auto c : {Case{ring.get(), 100, 100}, Case{frame.get(), 60, 60}, Case{box.get(), 40, 30}}) {
    c.shape->draw();
    EXPECT_EQ(c.shape->width, c.w);
    EXPECT_EQ(c.shape->height, c.h);
    EXPECT_EQ(c.shape->shapeWidth, c.w);
    EXPECT_EQ(c.shape->shapeHeight, c.h);
  }
}

}  // namespace
}  // namespace kite::addons::display::shapes
