#pragma once

#include <string>

#include "vellum/geom/Point.h"

namespace vellum::geom {

// The platform's rectangle: four 64-bit floats, a plain value.
struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  Rectangle() = default;
  Rectangle(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }

  void setTo(double x_, double y_, double w, double h) { x = x_, y = y_, width = w, height = h; }
  void setEmpty() { setTo(0, 0, 0, 0); }
  Rectangle clone() const { return *this; }
  // Left and top edges inside, right and bottom outside.
  bool contains(double px, double py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
  bool containsRect(const Rectangle& r) const;
  bool intersects(const Rectangle& r) const;
  // Empty (0, 0, 0, 0) when disjoint.
  Rectangle intersection(const Rectangle& r) const;
  // A copy of the other rectangle when one of the two is empty.
  Rectangle unionWith(const Rectangle& r) const;
  void offset(double dx, double dy) { x += dx, y += dy; }
  void inflate(double dx, double dy) { x -= dx, y -= dy, width += 2 * dx, height += 2 * dy; }
  bool operator==(const Rectangle& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
  // "(x=0, y=0, w=1, h=1)"
  std::string toString() const;
};

}  // namespace vellum::geom
