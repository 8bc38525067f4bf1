#pragma once

#include <vector>

#include "vellum/geom/Point.h"
#include "vellum/render/FlatPath.h"
#include "vellum/render/StrokeStyle.h"

namespace vellum::render {

// Turns polylines into the outline of their stroke, for a non-zero fill. Each contour's
// outline runs up its left side and back down its right side (for a closed contour: two
// loops), passing through the corner itself on the inside of every turn and around the
// join on the outside. Its winding is then the sum of one quad per segment and one wedge
// per join, all turning the same way, so wide strokes on tight turns never cancel out.
class StrokeExpander {
 public:
  // Appends to `out` the outline of every contour of `line` stroked `width` wide, with the
  // style's caps, joints and miter limit (its thickness and scale mode are the caller's).
  // Round joints and caps keep within `tolerance` of the true arc, in `line`'s units.
  void expand(const FlatPath& line, double width, const StrokeStyle& style, double tolerance,
              FlatPath& out);

 private:
  void side(const std::vector<geom::Point>& p, bool closed, FlatPath& out);
  void join(geom::Point p, geom::Point d1, geom::Point d2, FlatPath& out);
  void cap(geom::Point p, geom::Point d, FlatPath& out);
  void dot(geom::Point p, FlatPath& out);
  // Points strictly between the ends of an arc of radius _half around c.
  void arc(geom::Point c, double a0, double sweep, FlatPath& out);

  double _half = 0;
  double _tolerance = DEFAULT_FLATNESS;
  StrokeStyle _style;
  std::vector<geom::Point> _pts;
  std::vector<geom::Point> _rev;
  std::vector<geom::Point> _dirs;
};

}  // namespace vellum::render
