#pragma once

#include <string>

#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::geom {

// Affine 2D matrix mapping (x, y) to (a·x + c·y + tx, b·x + d·y + ty). A plain value;
// KtMatrix derives from it.
class Matrix {
 public:
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Matrix() = default;
  Matrix(double a_, double b_, double c_, double d_, double tx_ = 0, double ty_ = 0)
      : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}
  virtual ~Matrix() = default;
  Matrix(const Matrix&) = default;
  Matrix& operator=(const Matrix&) = default;

  void identity() { setTo(1, 0, 0, 1, 0, 0); }
  void setTo(double a_, double b_, double c_, double d_, double tx_, double ty_) {
    a = a_, b = b_, c = c_, d = d_, tx = tx_, ty = ty_;
  }
  void copyFrom(const Matrix& m) { setTo(m.a, m.b, m.c, m.d, m.tx, m.ty); }
  Matrix clone() const { return Matrix(a, b, c, d, tx, ty); }
  // The operations below apply after the current transform.
  void translate(double dx, double dy) { tx += dx, ty += dy; }
  void scale(double sx, double sy);
  void rotate(double radians);
  // This followed by m.
  void concat(const Matrix& m);
  void invert();
  // Scale, rotate, then translate, from identity.
  void createBox(double sx, double sy, double rotation = 0, double tx = 0, double ty = 0);
  // The matrix of a gradient box of that size, as the platform's gradient fills expect.
  void createGradientBox(double width, double height, double rotation = 0, double tx = 0,
                         double ty = 0);
  Point transformPoint(const Point& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  // Axis-aligned bounds of the transformed rectangle.
  Rectangle transformRect(const Rectangle& r) const;
  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  bool operator==(const Matrix& m) const {
    return a == m.a && b == m.b && c == m.c && d == m.d && tx == m.tx && ty == m.ty;
  }
  std::string toString() const;
};

}  // namespace vellum::geom
