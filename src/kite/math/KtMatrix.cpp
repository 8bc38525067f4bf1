/*
 * Turns a 2D transform in place by rewriting its six fields.
 */
#include "kite/math/KtMatrix.h"

namespace kite::math {

KtMatrix& KtMatrix::rotateWithTrig(double cosine, double sine) {
  // The new a waits in a1 because b still needs the old one; c and tx do likewise.
  double a1 = a * cosine - b * sine;
  b = b * cosine + a * sine;
  a = a1;
  double c1 = c * cosine - d * sine;
  d = d * cosine + c * sine;
  c = c1;
  double tx1 = tx * cosine - ty * sine;
  ty = ty * cosine + tx * sine;
  tx = tx1;
  return *this;
}

KtMatrix& KtMatrix::rotateBy180() {
  setTo(-a, -b, -c, -d, -tx, -ty);
  return *this;
}

KtMatrix& KtMatrix::rotateByPositive90() {
  setTo(-b, a, -d, c, -ty, tx);
  return *this;
}

KtMatrix& KtMatrix::rotateByNegative90() {
  setTo(b, -a, d, -c, ty, -tx);
  return *this;
}

}  // namespace kite::math
