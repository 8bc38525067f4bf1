#pragma once

#include "kite/addons/display/shapes/KtShapeDonut.h"

namespace kite::addons::display::shapes {

// A square frame between two squares of the given half sides: a donut of square kind, as big
// as the outer square.
class KtShapeSquareDonut : public KtShapeDonut {
 public:
  void init(double x = 0, double y = 0, double radiusOut = 10, double radiusIn = 0,
            const KtLineStyle& lineStyle = {}, uint32_t fillColor = 0xFFFFFFFFu);
};

}  // namespace kite::addons::display::shapes
