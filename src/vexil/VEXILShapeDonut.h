#pragma once

#include "kite/addons/display/shapes/KtShapeDonut.h"

namespace com::corvanta::vexil {

// The battle map's range ring. So far it keeps what it is made with and its size; the quadrant
// and border sprites that draw it come with the range rings themselves.
class VEXILShapeDonut : public kite::addons::display::shapes::KtShapeDonut {
 public:
  using LineStyle = kite::addons::display::shapes::KtLineStyle;

  void init(double x, double y, double radiusOut, double radiusIn, const LineStyle& lineStyle,
            uint32_t fillColor, double detail = 0.5);

  // Arc resolution: a quarter arc has truncate(detail x 36) points.
  double detail = 0.5;
};

}  // namespace com::corvanta::vexil
