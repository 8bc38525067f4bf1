#pragma once

#include "kite/addons/display/shapes/KtShapeDonut.h"

namespace kite::addons::display::shapes {

// A square frame between two squares of the given half sides: a donut of square kind (its
// fields, setters and stroke rules), the hole erased with an erasing blend. The squares are
// placed from the canvas origin, not from the centre.
class KtShapeSquareDonut : public KtShapeDonut {
 public:
  void init(double x = 0, double y = 0, double radiusOut = 10, double radiusIn = 0,
            const LineStyle& lineStyle = nullptr, uint32_t fillColor = 0xFFFFFFFFu);

  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
};

}  // namespace kite::addons::display::shapes
