#pragma once

#include "kite/addons/display/shapes/KtShape.h"

namespace kite::addons::display::shapes {

// A rectangle of the given size, on the base's stroke rules: the canvas is 2t larger than the
// box and the rectangle is drawn t/2 in, so its centred outline lands on the hit box's edges.
class KtShapeBox : public KtShape {
 public:
  void init(double x = 0, double y = 0, double width = 10, double height = 10,
            const LineStyle& lineStyle = nullptr, uint32_t fillColor = 0xFFFFFFFFu);

  void update(double elapsed) override;
  // The matrix is not used.
  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
};

}  // namespace kite::addons::display::shapes
