/*
 * Implements the affine matrix operations, which change the matrix in place, and the bounds of a
 * transformed rectangle.
 */
#include "vellum/geom/Matrix.h"

#include <algorithm>
#include <cmath>

#include "vellum/core/Num.h"

namespace vellum::geom {

void Matrix::scale(double sx, double sy) {
  a *= sx, b *= sy, c *= sx, d *= sy, tx *= sx, ty *= sy;
}

void Matrix::rotate(double radians) {
  double cs = std::cos(radians), sn = std::sin(radians);
  concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::concat(const Matrix& m) {
  // All six results are computed before any is stored, since each needs the old values; m may
  // therefore be this matrix.
  double na = a * m.a + b * m.c;
  double nb = a * m.b + b * m.d;
  double nc = c * m.a + d * m.c;
  double nd = c * m.b + d * m.d;
  double ntx = tx * m.a + ty * m.c + m.tx;
  double nty = tx * m.b + ty * m.d + m.ty;
  setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::invert() {
  double det = a * d - b * c;
  if (det == 0) {
    // A singular matrix cannot be inverted; like the platform, collapse to the offset.
    setTo(0, 0, 0, 0, -tx, -ty);
    return;
  }
  // With a = d = 2 and tx = 10, a becomes 0.5 and tx becomes -5, so 3, which mapped to 16, maps
  // back to 3.
  double na = d / det, nb = -b / det, nc = -c / det, nd = a / det;
  double ntx = -(na * tx + nc * ty), nty = -(nb * tx + nd * ty);
  setTo(na, nb, nc, nd, ntx, nty);
}

void Matrix::createBox(double sx, double sy, double rotation, double tx_, double ty_) {
  double cs = std::cos(rotation), sn = std::sin(rotation);
  // The same as rotating first, then scaling, then moving: b takes sy and c takes sx. At a quarter
  // turn with scales 2 and 3, (1, 0) goes to (0, 3).
  setTo(cs * sx, sn * sy, -sn * sx, cs * sy, tx_, ty_);
}

void Matrix::createGradientBox(double width, double height, double rotation, double tx_,
                               double ty_) {
  // Maps the unit gradient square (-819.2 .. 819.2) onto the box.
  createBox(width / 1638.4, height / 1638.4, rotation, tx_ + width / 2, ty_ + height / 2);
}

// Any corner can become an extreme once rotated, so all four are compared. A quarter turn of a 10
// by 20 rectangle at the origin gives x = -20, y = 0, width 20 and height 10.
Rectangle Matrix::transformRect(const Rectangle& r) const {
  Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}),
                transformPoint({r.x, r.bottom()}), transformPoint({r.right(), r.bottom()})};
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const auto& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

std::string Matrix::toString() const {
  using vellum::core::Num;
  return "(a=" + Num::toText(a) + ", b=" + Num::toText(b) + ", c=" + Num::toText(c) +
         ", d=" + Num::toText(d) + ", tx=" + Num::toText(tx) + ", ty=" + Num::toText(ty) + ")";
}

}  // namespace vellum::geom
