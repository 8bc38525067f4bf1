/*
 * Computes a point's distance from the origin and its text form, with the numbers formatted by
 * Num.
 */
#include "vellum/geom/Point.h"

#include <cmath>

#include "vellum/core/Num.h"

namespace vellum::geom {

double Point::length() const {
  return std::sqrt(x * x + y * y);
}

std::string Point::toString() const {
  using vellum::core::Num;
  return "(x=" + Num::toText(x) + ", y=" + Num::toText(y) + ")";
}

}  // namespace vellum::geom
