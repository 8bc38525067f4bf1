/*
 * Stores a box as centre and half sizes and tests it against points and other boxes.
 */
#include "vexil/creatures/qtree/AABB.h"

#include <cmath>

namespace com::corvanta::vexil::qtree {

void AABB::init(double cx, double cy, double hx, double hy) {
  set(cx, cy, hx, hy);
}

void AABB::set(double cx, double cy, double hx, double hy) {
  center_x = cx;
  center_y = cy;
  halfSize_x = hx;
  halfSize_y = hy;
}

// With centre 10 and half size 5, both 5 and 15 are inside.
bool AABB::containsPoint(double x, double y) const {
  return center_x - halfSize_x <= x && x <= center_x + halfSize_x && center_y - halfSize_y <= y &&
         y <= center_y + halfSize_y;
}

bool AABB::intersectAABB(const AABB& other) const {
  // Boxes are apart once one axis separates them; centres 10 apart with halves 4 and 6 still meet.
  if (std::abs(center_x - other.center_x) > halfSize_x + other.halfSize_x) return false;
  if (std::abs(center_y - other.center_y) > halfSize_y + other.halfSize_y) return false;
  return true;
}

}  // namespace com::corvanta::vexil::qtree
