#include "kite/addons/display/shapes/KtShapeDonut.h"

namespace kite::addons::display::shapes {

void KtShapeDonut::init(double x, double y, double radiusOut, double radiusIn,
                        const KtLineStyle& style, uint32_t fill) {
  initShape(x, y, 0, 0, style, fill, 2 * radiusOut, 2 * radiusOut);
  radius_out = radiusOut;
  shapeWidth = shapeHeight = 2 * radiusOut;
  radius_in = radiusIn;
  shapeDirty = true;
  shapeType = KtShapeType::DONUT;
}

double KtShapeDonut::get_strokeBuffer() { return lineStyle.thickness; }
double KtShapeDonut::getStrokeOffsetX() { return get_strokeBuffer() * 0.5; }
double KtShapeDonut::getStrokeOffsetY() { return get_strokeBuffer() * 0.5; }

double KtShapeDonut::set_radius_out(double value) {
  radius_out = value;
  shapeWidth = shapeHeight = 2 * value;
  shapeDirty = true;
  return radius_out;
}

double KtShapeDonut::set_radius_in(double value) {
  radius_in = value;
  shapeDirty = true;
  return radius_in;
}

}  // namespace kite::addons::display::shapes
