#include "kite/addons/display/shapes/KtShapeLine.h"

#include <cmath>
#include <memory>

namespace kite::addons::display::shapes {

using vellum::core::make;

void KtShapeLine::init(double x, double y, const vellum::core::Ref<kite::math::KtPoint>& a,
                       const vellum::core::Ref<kite::math::KtPoint>& b,
                       const KtLineStyle& style) {
  point = make<kite::math::KtPoint>(a->x, a->y);
  point2 = make<kite::math::KtPoint>(b->x, b->y);
  initShape(x, y, 0, 0, style, 0, std::abs(a->x - b->x), std::abs(a->y - b->y));
  shapeType = KtShapeType::LINE;
}

void KtShapeLine::drawSpecificShape(const kite::math::KtMatrix* matrix) {
  const double dx = matrix ? matrix->tx : 0, dy = matrix ? matrix->ty : 0;
  kite::util::KtSpriteUtil::drawLine(std::static_pointer_cast<KtSprite>(shared_from_this()),
                                     point->x + dx, point->y + dy, point2->x + dx,
                                     point2->y + dy, lineStyleRecord());
}

}  // namespace kite::addons::display::shapes
