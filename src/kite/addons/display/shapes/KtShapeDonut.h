#pragma once

#include "kite/addons/display/shapes/KtShape.h"

namespace kite::addons::display::shapes {

// A ring between two circles of the given radii, as big as the outer circle's bounding square.
class KtShapeDonut : public KtShape {
 public:
  void init(double x = 0, double y = 0, double radiusOut = 10, double radiusIn = 0,
            const KtLineStyle& lineStyle = {}, uint32_t fillColor = 0xFFFFFFFFu);

  double radius_out = 0;
  double radius_in = 0;
};

}  // namespace kite::addons::display::shapes
