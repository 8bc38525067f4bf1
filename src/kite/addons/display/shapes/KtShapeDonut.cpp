#include "kite/addons/display/shapes/KtShapeDonut.h"

namespace kite::addons::display::shapes {

void KtShapeDonut::init(double x, double y, double radiusOut, double radiusIn,
                     const KtLineStyle& style, uint32_t fill) {
  initShape(KtShapeType::DONUT, x, y, 2 * radiusOut, 2 * radiusOut, style, fill);
  radius_out = radiusOut;
  radius_in = radiusIn;
}

}  // namespace kite::addons::display::shapes
