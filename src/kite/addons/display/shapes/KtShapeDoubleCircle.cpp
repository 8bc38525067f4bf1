/*
 * Reuses the donut's radii, size and stroke rules but replaces its redraw with two circle
 * drawings, so no mask is needed and the fill remains inside the inner ring.
 */
#include "kite/addons/display/shapes/KtShapeDoubleCircle.h"

#include "kite/addons/display/shapes/KtShapeCircle.h"

namespace kite::addons::display::shapes {

void KtShapeDoubleCircle::init(double x, double y, double radiusOut, double radiusIn,
                               const LineStyle& style, uint32_t fill) {
  KtShapeDonut::init(x, y, radiusOut, radiusIn, style, fill);
  // Comes after the donut's init, which sets DONUT.
  shape_id = KtShapeType::DOUBLE_CIRCLE;
}

void KtShapeDoubleCircle::drawSpecificShape(const kite::math::KtMatrix* matrix) {
  using kite::util::KtSpriteUtil;
  const double cx = KtShapeCircle::centreOf(width), cy = KtShapeCircle::centreOf(height);
  // The outer disc goes first, as its fill would cover the inner outline.
  KtSpriteUtil::drawCircle(self(), cx, cy, radius_out, fillColor, lineStyle, matrixStyle(matrix));
  // Drawn whatever radius_in is: below 1 the drawing takes half the canvas's shorter side.
  KtSpriteUtil::drawCircle(self(), cx, cy, radius_in, 0, lineStyle, matrixStyle(matrix));
}

}  // namespace kite::addons::display::shapes
