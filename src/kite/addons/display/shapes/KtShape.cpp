#include "kite/addons/display/shapes/KtShape.h"

namespace kite::addons::display::shapes {

void KtShape::initShape(KtShapeType type, double x, double y, double w, double h,
                        const KtLineStyle& style, uint32_t fill) {
  KtSprite::init(x, y);
  shapeType = type;
  lineStyle = style;
  fillColor = fill;
  shapeWidth = w;
  shapeHeight = h;
  width = w;
  height = h;
  shapeDirty = true;
}

}  // namespace kite::addons::display::shapes
