/*
 * Keeps a circle's radius and its square shape size in step, and paints the disc on redraw around
 * a centre taken from the hit box.
 */
#include "kite/addons/display/shapes/KtShapeCircle.h"

#include <cmath>

namespace kite::addons::display::shapes {

void KtShapeCircle::init(double x, double y, double r, const LineStyle& style, uint32_t fill) {
  radius = r;
  KtShape::init(x, y, 0, 0, style, fill, 2 * r, 2 * r);
  shapeWidth = shapeHeight = 2 * r;
  shapeDirty = true;
  shape_id = KtShapeType::CIRCLE;
}

double KtShapeCircle::set_radius(double value) {
  radius = value;
  // The diameter drives both sides, so the hit box stays square.
  shapeWidth = shapeHeight = 2 * value;
  shapeDirty = true;
  return value;
}

// A side of 21 gives 11 and a side of 20 gives 10.
double KtShapeCircle::centreOf(double side) { return std::ceil(side * 0.5); }

void KtShapeCircle::drawSpecificShape(const kite::math::KtMatrix* matrix) {
  kite::util::KtSpriteUtil::drawCircle(self(), centreOf(width), centreOf(height), radius,
                                       fillColor, lineStyle, matrixStyle(matrix));
}

// A thickness of 4 gives a margin of 4 and offsets of 2.
double KtShapeCircle::get_strokeBuffer() { return lineThickness(); }
double KtShapeCircle::getStrokeOffsetX() { return get_strokeBuffer() * 0.5; }
double KtShapeCircle::getStrokeOffsetY() { return get_strokeBuffer() * 0.5; }

}  // namespace kite::addons::display::shapes
