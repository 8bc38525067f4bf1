#pragma once

#include "kite/addons/display/shapes/KtShape.h"

namespace kite::addons::display::shapes {

// A ring: a disc of radius_out with a true hole of radius_in cut through the canvas's alpha,
// each circle outlined. Circular stroke rules: a margin of the line's thickness.
class KtShapeDonut : public KtShape {
 public:
  void init(double x = 0, double y = 0, double radiusOut = 10, double radiusIn = 0,
            const LineStyle& lineStyle = nullptr, uint32_t fillColor = 0xFFFFFFFFu);

  double radius_out = 0;
  double radius_in = 0;

  // The outer radius also sizes the shape.
  virtual double set_radius_out(double value);
  virtual double set_radius_in(double value);
  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
  double getStrokeOffsetX() override;
  double getStrokeOffsetY() override;
  double get_strokeBuffer() override;
};

}  // namespace kite::addons::display::shapes
