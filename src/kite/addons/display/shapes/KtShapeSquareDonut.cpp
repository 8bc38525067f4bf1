#include "kite/addons/display/shapes/KtShapeSquareDonut.h"

namespace kite::addons::display::shapes {

void KtShapeSquareDonut::init(double x, double y, double radiusOut, double radiusIn,
                              const KtLineStyle& style, uint32_t fill) {
  KtShapeDonut::init(x, y, radiusOut, radiusIn, style, fill);
  shapeType = KtShapeType::SQUARE_DONUT;
}

}  // namespace kite::addons::display::shapes
