#pragma once

#include "kite/addons/display/shapes/KtShapeDonut.h"

namespace kite::addons::display::shapes {

// Two concentric outlined circles without a hole: the fill covers the outer disc, the inner
// circle is an outline only.
class KtShapeDoubleCircle : public KtShapeDonut {
 public:
  void init(double x = 0, double y = 0, double radiusOut = 10, double radiusIn = 0,
            const LineStyle& lineStyle = nullptr, uint32_t fillColor = 0xFFFFFFFFu);

  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
};

}  // namespace kite::addons::display::shapes
