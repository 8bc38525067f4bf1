#include "kite/addons/display/shapes/KtShapeCircle.h"

#include <memory>

namespace kite::addons::display::shapes {

void KtShapeCircle::init(double x, double y, double r, const KtLineStyle& style, uint32_t fill) {
  radius = r;
  initShape(x, y, 0, 0, style, fill, 2 * r, 2 * r);
  shapeType = KtShapeType::CIRCLE;
}

void KtShapeCircle::drawSpecificShape(const kite::math::KtMatrix* matrix) {
  const double dx = matrix ? matrix->tx : 0, dy = matrix ? matrix->ty : 0;
  kite::util::KtSpriteUtil::drawCircle(std::static_pointer_cast<KtSprite>(shared_from_this()),
                                       dx + radius, dy + radius, radius, fillColor,
                                       lineStyleRecord());
}

}  // namespace kite::addons::display::shapes
