#pragma once

#include "kite/addons/display/shapes/KtShape.h"

namespace kite::addons::display::shapes {

// A square frame between two squares of the given half sides, as big as the outer square.
class KtShapeSquareDonut : public KtShape {
 public:
  void init(double x = 0, double y = 0, double radiusOut = 10, double radiusIn = 0,
            const KtLineStyle& lineStyle = {}, uint32_t fillColor = 0xFFFFFFFFu);

  double radius_out = 0;
  double radius_in = 0;
};

}  // namespace kite::addons::display::shapes
