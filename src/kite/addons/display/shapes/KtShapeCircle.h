#pragma once

#include "kite/addons/display/shapes/KtShape.h"

namespace kite::addons::display::shapes {

// A filled, outlined circle whose hit box is its bounding square: the margin is the line's
// thickness t (not 2t) and the geometry is drawn t/2 into the canvas.
class KtShapeCircle : public KtShape {
 public:
  void init(double x = 0, double y = 0, double radius = 10, const LineStyle& lineStyle = nullptr,
            uint32_t fillColor = 0xFFFFFFFFu);

  double radius = 0;

  virtual double set_radius(double value);
  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
  double getStrokeOffsetX() override;
  double getStrokeOffsetY() override;
  double get_strokeBuffer() override;

  // The centre of a circular shape: half the hit box, rounded up.
  static double centreOf(double side);
};

}  // namespace kite::addons::display::shapes
