#pragma once

#include "kite/addons/display/shapes/KtShape.h"
#include "kite/math/KtPoint.h"

namespace kite::addons::display::shapes {

// A straight line between two points local to the shape; the shape is as big as their box.
class KtShapeLine : public KtShape {
 public:
  void init(double x, double y, const vellum::core::Ref<kite::math::KtPoint>& a,
            const vellum::core::Ref<kite::math::KtPoint>& b, const KtLineStyle& lineStyle);

  // Copies of the end points.
  vellum::core::Ref<kite::math::KtPoint> point;
  vellum::core::Ref<kite::math::KtPoint> point2;

  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
};

}  // namespace kite::addons::display::shapes
