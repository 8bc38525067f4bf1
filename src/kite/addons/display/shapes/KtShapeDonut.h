#pragma once

#include "kite/addons/display/shapes/KtShape.h"

namespace kite::addons::display::shapes {

// A ring between two circles of the given radii, as big as the outer circle's bounding square.
// Its margin is the line's thickness (not twice it). It keeps its geometry; the game's rings
// draw themselves from sprites.
class KtShapeDonut : public KtShape {
 public:
  void init(double x = 0, double y = 0, double radiusOut = 10, double radiusIn = 0,
            const KtLineStyle& lineStyle = {}, uint32_t fillColor = 0xFFFFFFFFu);

  double radius_out = 0;
  double radius_in = 0;

  double get_strokeBuffer() override;
  double getStrokeOffsetX() override;
  double getStrokeOffsetY() override;
  // The outer radius also sizes the shape.
  virtual double set_radius_out(double value);
  virtual double set_radius_in(double value);
};

}  // namespace kite::addons::display::shapes
