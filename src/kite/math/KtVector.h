#pragma once

#include <cstdint>

#include "kite/math/KtPoint.h"
#include "kite/util/KtPool.h"

namespace kite::math {

// The engine's 2D vector: a pooled point with vector operations and polar properties, all
// computed from x and y. Operations that make a new vector and are not given one to fill take
// it from the vector pool; the caller then owns it and gives it back with put. Tolerances are
// strict comparisons against EPSILON (coordinates) and EPSILON_SQUARED (products and squared
// lengths). Degenerate geometry gives NaN or a fixed fallback, never an error.
class KtVector : public KtPoint {
  VELLUM_CLASS(KtVector)

 public:
  static constexpr double EPSILON = 1e-7;
  // The product, one unit in the last place below the double nearest to 1e-14.
  static constexpr double EPSILON_SQUARED = EPSILON * EPSILON;

  static vellum::core::Ref<KtVector> get(double x = 0, double y = 0);
  static kite::util::KtPool<KtVector>& _pool();

  void put() override;
  KtVector& set(double x = 0, double y = 0) override;
  KtVector& scale(double k) override;
  // Into the target, or a new pooled vector.
  virtual vellum::core::Ref<KtVector> clone(vellum::core::Ref<KtVector> target = nullptr);
  // y first, then x.
  virtual KtVector& zero();

  virtual vellum::core::Ref<KtVector> scaleNew(double k);
  virtual vellum::core::Ref<KtVector> addNew(const vellum::core::Ref<KtVector>& v);
  virtual vellum::core::Ref<KtVector> subtractNew(const vellum::core::Ref<KtVector>& v);
  virtual vellum::core::Ref<KtVector> negateNew();

  virtual double dotProduct(const vellum::core::Ref<KtVector>& v);
  // The dot product with v made unit length (in a scratch vector; v is unchanged).
  virtual double dotProdWithNormalizing(const vellum::core::Ref<KtVector>& v);
  virtual bool isPerpendicular(const vellum::core::Ref<KtVector>& v);
  virtual double crossProductLength(const vellum::core::Ref<KtVector>& v);
  virtual bool isParallel(const vellum::core::Ref<KtVector>& v);
  virtual bool isZero();
  // A zero vector becomes (1, y).
  virtual KtVector& normalize();
  virtual bool isNormalized();
  virtual KtVector& rotateByRadians(double radians);
  virtual KtVector& rotateByDegrees(double degrees);
  // Sine first, then cosine.
  virtual KtVector& rotateWithTrig(double sin, double cos);
  virtual vellum::core::Ref<KtVector> rightNormal(vellum::core::Ref<KtVector> target = nullptr);
  virtual vellum::core::Ref<KtVector> leftNormal(vellum::core::Ref<KtVector> target = nullptr);
  virtual KtVector& negate();
  virtual vellum::core::Ref<KtVector> projectTo(const vellum::core::Ref<KtVector>& v,
                                                vellum::core::Ref<KtVector> target = nullptr);
  // v is taken to be of unit length.
  virtual vellum::core::Ref<KtVector> projectToNormalized(
      const vellum::core::Ref<KtVector>& v, vellum::core::Ref<KtVector> target = nullptr);
  // The left normal dotted with v.
  virtual double perpProduct(const vellum::core::Ref<KtVector>& v);
  // The parameter along this vector, as the direction of a line through a, where that line
  // meets the line through b with direction v; NaN for parallel or zero directions.
  virtual double ratio(const vellum::core::Ref<KtVector>& a, const vellum::core::Ref<KtVector>& b,
                       const vellum::core::Ref<KtVector>& v);
  // The meeting point of the two lines, or (NaN, NaN).
  virtual vellum::core::Ref<KtVector> findIntersection(
      const vellum::core::Ref<KtVector>& a, const vellum::core::Ref<KtVector>& b,
      const vellum::core::Ref<KtVector>& v, vellum::core::Ref<KtVector> target = nullptr);
  // The meeting point of the segments a to a + this and b to b + v, or (NaN, NaN); the far
  // ends belong to the segments, the start points do not.
  virtual vellum::core::Ref<KtVector> findIntersectionInBounds(
      const vellum::core::Ref<KtVector>& a, const vellum::core::Ref<KtVector>& b,
      const vellum::core::Ref<KtVector>& v, vellum::core::Ref<KtVector> target = nullptr);
  // Rewritten from its polar form even when already shorter.
  virtual KtVector& truncate(double max);
  // Not clamped: a quotient beyond ±1 gives NaN.
  virtual double radiansBetween(const vellum::core::Ref<KtVector>& v);
  virtual double degreesBetween(const vellum::core::Ref<KtVector>& v);
  // The side of the line from this point through a on which b lies: +1, -1, or 0 when the
  // three are collinear.
  virtual int32_t sign(const vellum::core::Ref<KtVector>& a, const vellum::core::Ref<KtVector>& b);
  virtual double dist(const vellum::core::Ref<KtVector>& v);
  virtual double distSquared(const vellum::core::Ref<KtVector>& v);
  virtual KtVector& bounce(const vellum::core::Ref<KtVector>& normal, double bounceCoeff = 1);
  // The part along the normal reversed and scaled by bounceCoeff, the part along the surface
  // scaled by friction.
  virtual KtVector& bounceWithFriction(const vellum::core::Ref<KtVector>& normal,
                                       double bounceCoeff = 1, double friction = 0);
  // Both coordinates finite.
  virtual bool isValid();

  virtual double get_dx();
  virtual double get_dy();
  virtual double get_length();
  // A zero vector keeps its length 0.
  virtual double set_length(double length);
  virtual double get_lengthSquared();
  virtual double get_degrees();
  virtual double set_degrees(double degrees);
  virtual double get_radians();
  virtual double set_radians(double radians);
  virtual double get_rx();
  virtual double get_ry();
  virtual double get_lx();
  virtual double get_ly();

  // Scratch vectors shared by every vector, overwritten by ratio (and so the intersections),
  // dotProdWithNormalizing and bounceWithFriction.
  static vellum::core::Ref<KtVector> _vector1;
  static vellum::core::Ref<KtVector> _vector2;
  static vellum::core::Ref<KtVector> _vector3;

 private:
  static double ratioOf(const KtVector& direction, const KtVector& a, const KtVector& b,
                        const KtVector& v);
};

}  // namespace kite::math
