#pragma once

#include "kite/addons/display/shapes/KtShape.h"

namespace kite::addons::display::shapes {

// A filled, outlined circle, as big as its bounding square.
class KtShapeCircle : public KtShape {
 public:
  void init(double x = 0, double y = 0, double radius = 10, const KtLineStyle& lineStyle = {},
            uint32_t fillColor = 0xFFFFFFFFu);

  double radius = 0;

  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
};

}  // namespace kite::addons::display::shapes
