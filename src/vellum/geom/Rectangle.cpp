/*
 * Compares and combines rectangles by their edges. `intersects` rests on `intersection`, so
 * rectangles that merely touch do not intersect.
 */
#include "vellum/geom/Rectangle.h"

#include <algorithm>

#include "vellum/core/Num.h"

namespace vellum::geom {

bool Rectangle::containsRect(const Rectangle& r) const {
  // An empty rectangle must lie strictly inside: one without size at (0, 0) is not in (0, 0, 10,
  // 10), one at (5, 5) is.
  if (r.width <= 0 || r.height <= 0)
    return r.x > x && r.y > y && r.right() < right() && r.bottom() < bottom();
  return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

bool Rectangle::intersects(const Rectangle& r) const {
  return !intersection(r).isEmpty();
}

Rectangle Rectangle::intersection(const Rectangle& r) const {
  double x0 = std::max(x, r.x), y0 = std::max(y, r.y);
  double x1 = std::min(right(), r.right()), y1 = std::min(bottom(), r.bottom());
  // (0, 0, 10, 10) and (10, 0, 5, 5) give x0 = x1 = 10: no shared area.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Rectangle Rectangle::unionWith(const Rectangle& r) const {
  if (width == 0 || height == 0) return r;
  if (r.width == 0 || r.height == 0) return *this;
  double x0 = std::min(x, r.x), y0 = std::min(y, r.y);
  return {x0, y0, std::max(right(), r.right()) - x0, std::max(bottom(), r.bottom()) - y0};
}

std::string Rectangle::toString() const {
  using vellum::core::Num;
  return "(x=" + Num::toText(x) + ", y=" + Num::toText(y) + ", w=" + Num::toText(width) +
         ", h=" + Num::toText(height) + ")";
}

}  // namespace vellum::geom
