/*
 * Paints a rectangle on the canvas prepared by the base class, adding only its own inset.
 */
#include "kite/addons/display/shapes/KtShapeBox.h"

namespace kite::addons::display::shapes {

void KtShapeBox::init(double x, double y, double w, double h, const LineStyle& style,
                      uint32_t fill) {
  KtShape::init(x, y, 0, 0, style, fill, w, h);
  shape_id = KtShapeType::BOX;
}

void KtShapeBox::update(double elapsed) { KtShape::update(elapsed); }

void KtShapeBox::drawSpecificShape(const kite::math::KtMatrix*) {
  // A thickness of 4 puts the corner at (2, 2), so the line's outer edge falls at 0.
  const double half = lineThickness() * 0.5;
  kite::util::KtSpriteUtil::drawRect(self(), half, half, shapeWidth, shapeHeight, fillColor,
                                     lineStyle);
}

}  // namespace kite::addons::display::shapes
