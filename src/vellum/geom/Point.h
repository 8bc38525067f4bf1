#pragma once

#include <string>

namespace vellum::geom {

// The platform's point: two 64-bit floats, a plain value.
struct Point {
  double x = 0;
  double y = 0;

  Point() = default;
  Point(double x_, double y_) : x(x_), y(y_) {}

  void setTo(double x_, double y_) { x = x_, y = y_; }
  Point clone() const { return *this; }
  double length() const;
  bool equals(const Point& o) const { return x == o.x && y == o.y; }
  bool operator==(const Point& o) const { return equals(o); }
  // "(x=1, y=2)"
  std::string toString() const;
};

}  // namespace vellum::geom
