#include <gtest/gtest.h>

#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/display/shapes/KtShapeBox.h"
#include "kite/addons/display/shapes/KtShapeCircle.h"
#include "kite/addons/display/shapes/KtShapeLightning.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/math/KtRandom.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::display::shapes {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using Point = kite::math::KtPoint;

class KtShapeLightningTest : public kite::test::CacheTest {};

TEST_F(KtShapeLightningTest, DefaultsFillTheSharedStyleAndTheBoltHalvesUntilTheDetail) {
  kite::KtG::random->set_initialSeed(3);
  auto style = Dynamic::map();
  style->set("thickness", 1);
  auto bolt = make<KtShapeLightning>(0.0, 0.0, make<Point>(0.0, 0.0), make<Point>(100.0, 0.0), style);
  EXPECT_EQ(bolt->lightningStyle, style) << "shared, not copied";
  EXPECT_EQ(style->get("displacement").asInt(), 25);
  EXPECT_EQ(style->get("detail").asInt(), 1);
  EXPECT_EQ(style->get("halo_colors").asArray()->size(), 3u);
  EXPECT_EQ(bolt->shapeType, KtShapeType::LIGHTNING);
  EXPECT_EQ(bolt->magnitude, 100);
  // 25 halves to below 1 after five splits: 2^5 segments, chained from A.
  EXPECT_EQ(bolt->list_segs.size(), 32u);
  EXPECT_EQ(bolt->list_segs.front().ax, 0);
  EXPECT_EQ(bolt->list_segs.back().bx, 100);
  // A detail of 0 still ends.
  auto flat = Dynamic::map();
  flat->set("detail", 0);
  auto deep = make<KtShapeLightning>(0.0, 0.0, make<Point>(0.0, 0.0), make<Point>(10.0, 0.0), flat);
  EXPECT_EQ(deep->list_segs.size(), size_t(1) << KtShapeLightning::MAX_DEPTH);
}

TEST_F(KtShapeLightningTest, ShapesGetAStrokeMarginAndTheirTrueBounds) {
  auto box = make<KtShapeBox>(0.0, 0.0, 40.0, 30.0, KtLineStyle{2, 0xFFFF0000u}, 0xFF00FF00u);
  EXPECT_EQ(box->get_pixels()->width(), 44);
  EXPECT_EQ(box->get_pixels()->height(), 34);
  EXPECT_EQ(box->width, 40);
  EXPECT_EQ(box->offset->x, 1);
  box->redrawShape();
  EXPECT_EQ(box->get_pixels()->getPixel32(20, 15), 0xFF00FF00u);
  box->draw();
  EXPECT_FALSE(box->shapeDirty);
  auto circle = make<KtShapeCircle>(0.0, 0.0, 10.0, KtLineStyle{}, 0xFF0000FFu);
  circle->redrawShape();
  EXPECT_EQ(circle->get_pixels()->getPixel32(10, 10), 0xFF0000FFu);
  EXPECT_EQ(circle->get_pixels()->getPixel32(0, 0), 0u);
}

}  // namespace
}  // namespace kite::addons::display::shapes
