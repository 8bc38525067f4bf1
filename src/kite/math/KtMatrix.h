#pragma once

#include "vellum/geom/Matrix.h"

namespace kite::math {

// The platform matrix with rotations by a known cosine and sine and by exact quarter
// turns. Each rotation applies after the current transform, translation included, and
// returns the matrix for chaining.
class KtMatrix : public vellum::geom::Matrix {
 public:
  KtMatrix() = default;
  KtMatrix(double a_, double b_ = 0, double c_ = 0, double d_ = 1, double tx_ = 0, double ty_ = 0)
      : Matrix(a_, b_, c_, d_, tx_, ty_) {}

  // A pair that is not of unit length also scales.
  virtual KtMatrix& rotateWithTrig(double cosine, double sine);
  // The fixed turns only swap fields and flip signs, so they leave no rounding residue
  // (cos(π/2) in doubles is about 6.1e-17, not 0).
  virtual KtMatrix& rotateBy180();
  // Clockwise on screen: x turns towards +y.
  virtual KtMatrix& rotateByPositive90();
  virtual KtMatrix& rotateByNegative90();
};

}  // namespace kite::math
