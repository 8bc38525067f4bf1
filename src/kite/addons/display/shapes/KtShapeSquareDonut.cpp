/*
 * Draws a square frame in three steps: the filled outer square, the erased hole, then the hole's
 * outline, which comes last so that the erasing does not cut into its stroke.
 */
#include "kite/addons/display/shapes/KtShapeSquareDonut.h"

namespace kite::addons::display::shapes {

void KtShapeSquareDonut::init(double x, double y, double radiusOut, double radiusIn,
                              const LineStyle& style, uint32_t fill) {
  KtShapeDonut::init(x, y, radiusOut, radiusIn, style, fill);
  shape_id = KtShapeType::SQUARE_DONUT;
}

void KtShapeSquareDonut::drawSpecificShape(const kite::math::KtMatrix* matrix) {
  using kite::util::KtSpriteUtil;
  // Radii 10 and 4 give a side of 20 and a hole of 8 placed at 6, which leaves a band of 6 all
  // round.
  const double side = 2 * radius_out, at = radius_out - radius_in, hole = 2 * radius_in;
  KtSpriteUtil::drawRect(self(), 0, 0, side, side, fillColor, lineStyle, matrixStyle(matrix));
  if (radius_in > 0) {
    auto erase = matrixStyle(matrix);
    erase->set("blendMode", "erase");
    erase->set("smoothing", true);
    KtSpriteUtil::drawRect(self(), at, at, hole, hole, 0xFFFF0000u, nullptr, erase);
  }
  KtSpriteUtil::drawRect(self(), at, at, hole, hole, 0, lineStyle, matrixStyle(matrix));
}

}  // namespace kite::addons::display::shapes
