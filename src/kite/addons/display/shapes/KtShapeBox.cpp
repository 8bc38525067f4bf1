#include "kite/addons/display/shapes/KtShapeBox.h"

#include <memory>

namespace kite::addons::display::shapes {

void KtShapeBox::init(double x, double y, double w, double h, const KtLineStyle& style,
                      uint32_t fill) {
  initShape(x, y, 0, 0, style, fill, w, h);
  shapeType = KtShapeType::BOX;
}

void KtShapeBox::drawSpecificShape(const kite::math::KtMatrix* matrix) {
  const double dx = matrix ? matrix->tx : 0, dy = matrix ? matrix->ty : 0;
  kite::util::KtSpriteUtil::drawRect(std::static_pointer_cast<KtSprite>(shared_from_this()), dx,
                                     dy, shapeWidth, shapeHeight, fillColor, lineStyleRecord());
}

}  // namespace kite::addons::display::shapes
