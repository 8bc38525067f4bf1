#pragma once

namespace kite::addons::display::shapes {

// One straight piece of a bolt, in the shape's local pixels.
struct LineSegment {
  double ax = 0;
  double ay = 0;
  double bx = 0;
  double by = 0;
};

}  // namespace kite::addons::display::shapes
