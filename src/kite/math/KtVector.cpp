/*
 * Does plane vector arithmetic on the x and y inherited from KtPoint; length, angle and normals
 * are worked out from them at each read, so there is no cached value to keep in step. In-place
 * operations write through set_x and set_y and return the vector for chaining, while the others
 * fill a target or take a vector from the pool through get, which put later gives back. Line
 * intersections go through ratioOf and signal failure with NaN. A target may be the vector itself
 * or an operand, so inputs are read before the target is written.
 */
#include "kite/math/KtVector.h"

#include <cmath>
#include <limits>

#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::math {

using vellum::core::Num;
using vellum::core::Ref;

namespace {
constexpr double PI = 3.141592653589793;
constexpr double DEG_TO_RAD = PI / 180;
constexpr double RAD_TO_DEG = 180 / PI;
// Marks a missing result. Test for it with isnan, because NaN compares unequal even to itself.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

Ref<KtVector> KtVector::_vector1 = vellum::core::make<KtVector>(0.0, 0.0);
Ref<KtVector> KtVector::_vector2 = vellum::core::make<KtVector>(0.0, 0.0);
Ref<KtVector> KtVector::_vector3 = vellum::core::make<KtVector>(0.0, 0.0);

Ref<KtVector> KtVector::get(double x, double y) {
  Ref<KtVector> v = _pool().get();
  v->set(x, y);
  v->_inPool = false;
  return v;
}

// The pool is built on the first call, so it is ready even for a static initializer elsewhere that
// asks for a vector early.
kite::util::KtPool<KtVector>& KtVector::_pool() {
  static kite::util::KtPool<KtVector> pool;
  return pool;
}

void KtVector::put() {
  if (_inPool) return;
  auto me = self<KtVector>();
  if (!me) return;  // not shared-owned, so no pool may keep it
  // Set before the vector is handed over, and cleared again by get. It turns a second put into a
  // no-op; otherwise one vector could sit in the pool twice and reach two owners.
  _inPool = true;
  _pool().putUnsafe(me);
}

KtVector& KtVector::set(double x_, double y_) {
  set_x(x_);
  set_y(y_);
  return *this;
}

KtVector& KtVector::scale(double k) {
  KtPoint::scale(k);
  return *this;
}

Ref<KtVector> KtVector::clone(Ref<KtVector> target) {
  if (!target) target = get();
  target->set_x(x);
  target->set_y(y);
  return target;
}

KtVector& KtVector::zero() {
  set_y(0);
  set_x(0);
  return *this;
}

Ref<KtVector> KtVector::scaleNew(double k) {
  Ref<KtVector> v = clone();
  v->scale(k);
  return v;
}

Ref<KtVector> KtVector::addNew(const Ref<KtVector>& other) {
  Ref<KtVector> v = clone();
  v->addPoint(other);
  return v;
}

Ref<KtVector> KtVector::subtractNew(const Ref<KtVector>& other) {
  Ref<KtVector> v = clone();
  v->subtractPoint(other);
  return v;
}

Ref<KtVector> KtVector::negateNew() {
  Ref<KtVector> v = clone();
  v->set_x(-v->x);
  v->set_y(-v->y);
  return v;
}

double KtVector::dotProduct(const Ref<KtVector>& v) {
  return x * v->x + y * v->y;
}

double KtVector::dotProdWithNormalizing(const Ref<KtVector>& v) {
  Ref<KtVector> unit = v->clone(_vector1);
  unit->normalize();
  return x * unit->x + y * unit->y;
}

// The raw dot product is not divided by the lengths, so the limit is absolute: the longer the
// vectors, the closer to a right angle they must be.
bool KtVector::isPerpendicular(const Ref<KtVector>& v) {
  return std::fabs(x * v->x + y * v->y) < EPSILON_SQUARED;
}

double KtVector::crossProductLength(const Ref<KtVector>& v) {
  return x * v->y - y * v->x;
}

bool KtVector::isParallel(const Ref<KtVector>& v) {
  return std::fabs(x * v->y - y * v->x) < EPSILON_SQUARED;
}

bool KtVector::isZero() {
  return std::fabs(x) < EPSILON && std::fabs(y) < EPSILON;
}

KtVector& KtVector::normalize() {
  if (isZero()) {
    // There is no direction to keep and 1 / length could be infinite, so x becomes 1 and y keeps
    // its tiny value.
    set_x(1);
    return *this;
  }
  return scale(1 / get_length());
}

bool KtVector::isNormalized() {
  return std::fabs(x * x + y * y - 1) < EPSILON_SQUARED;
}

KtVector& KtVector::rotateByRadians(double radians) {
  double s = std::sin(radians);
  double c = std::cos(radians);
  // Both new coordinates need the old x, which the next line overwrites.
  double x0 = x;
  set_x(x0 * c - y * s);
  set_y(y * c + x0 * s);
  return *this;
}

KtVector& KtVector::rotateByDegrees(double degrees) {
  return rotateByRadians(DEG_TO_RAD * degrees);
}

KtVector& KtVector::rotateWithTrig(double s, double c) {
  double x0 = x;
  set_x(x0 * c - y * s);
  set_y(c * y + x0 * s);
  return *this;
}

Ref<KtVector> KtVector::rightNormal(Ref<KtVector> target) {
  if (!target) target = get();
  target->set(-y, x);
  return target;
}

Ref<KtVector> KtVector::leftNormal(Ref<KtVector> target) {
  if (!target) target = get();
  target->set(y, -x);
  return target;
}

KtVector& KtVector::negate() {
  set_x(-x);
  set_y(-y);
  return *this;
}

Ref<KtVector> KtVector::projectTo(const Ref<KtVector>& v, Ref<KtVector> target) {
  double p = x * v->x + y * v->y;
  double q = v->x * v->x + v->y * v->y;
  double vx = v->x, vy = v->y;
  if (!target) target = get();
  // p / q is the share of v that the projection covers, so v need not be a unit vector: (3, 4)
  // onto (2, 0) has p = 6 and q = 4, giving (3, 0). A zero v divides 0 by 0 and gives NaN.
  target->set(vx * p / q, p * vy / q);
  return target;
}

Ref<KtVector> KtVector::projectToNormalized(const Ref<KtVector>& v, Ref<KtVector> target) {
  double p = x * v->x + y * v->y;
  double vx = v->x, vy = v->y;
  if (!target) target = get();
  target->set(vx * p, p * vy);
  return target;
}

double KtVector::perpProduct(const Ref<KtVector>& v) {
  return y * v->x - x * v->y;
}

// Solves a + t * d = b + s * v for t by crossing both sides with v, which removes s. With d = (2,
// 0), a = (0, 0), b = (1, -1), v = (0, 2), the offset w is (1, -1) and t = -2 / -4 = 0.5. The
// three checks first keep the divisor away from zero.
double KtVector::ratioOf(const KtVector& d, const KtVector& a, const KtVector& b,
                         const KtVector& v) {
  if (std::fabs(d.x * v.y - d.y * v.x) < EPSILON_SQUARED) return NaN;
  if (d.x * d.x + d.y * d.y < EPSILON_SQUARED) return NaN;
  if (v.x * v.x + v.y * v.y < EPSILON_SQUARED) return NaN;
  // Written before a and v are last read, so neither of them may be _vector1.
  KtVector& w = *_vector1;
  w.set_x(b.x);
  w.set_y(b.y);
  w.subtract(a.x, a.y);
  return (w.y * v.x - w.x * v.y) / (d.y * v.x - d.x * v.y);
}

double KtVector::ratio(const Ref<KtVector>& a, const Ref<KtVector>& b, const Ref<KtVector>& v) {
  return ratioOf(*this, *a, *b, *v);
}

Ref<KtVector> KtVector::findIntersection(const Ref<KtVector>& a, const Ref<KtVector>& b,
                                         const Ref<KtVector>& v, Ref<KtVector> target) {
  double t = ratio(a, b, v);
  double ax = a->x, ay = a->y;
  if (!target) target = get();
  if (std::isnan(t)) {
    target->set(NaN, NaN);
  } else {
    target->set(ax + t * x, ay + t * y);
  }
  return target;
}

Ref<KtVector> KtVector::findIntersectionInBounds(const Ref<KtVector>& a, const Ref<KtVector>& b,
                                                 const Ref<KtVector>& v, Ref<KtVector> target) {
  if (!target) target = get();
  double t1 = ratioOf(*this, *a, *b, *v);
  // The same crossing seen from the other line, with the roles swapped. Both parameters must lie
  // in (0, 1] for the point to be on both segments; in ratioOf's example both are 0.5 and the
  // point is (1, 0).
  double t2 = ratioOf(*v, *b, *a, *this);
  if (!std::isnan(t1) && !std::isnan(t2) && t1 > 0 && t1 <= 1 && t2 > 0 && t2 <= 1) {
    target->set(a->x + x * t1, a->y + t1 * y);
  } else {
    target->set(NaN, NaN);
  }
  return target;
}

KtVector& KtVector::truncate(double max) {
  double length = get_length();
  // A NaN max fails the comparison, so it is passed on explicitly and makes both coordinates NaN
  // instead of leaving the length unlimited.
  double l = length > max ? max : (std::isnan(max) ? NaN : length);
  if (isZero()) return *this;
  double a = get_radians();
  set_x(std::cos(a) * l);
  set_y(std::sin(a) * l);
  return *this;
}

double KtVector::radiansBetween(const Ref<KtVector>& v) {
  // The angle is unsigned, from 0 to pi, so the order of the two vectors does not matter. A zero
  // length on either side gives NaN.
  return std::acos((x * v->x + y * v->y) / (get_length() * v->get_length()));
}

double KtVector::degreesBetween(const Ref<KtVector>& v) {
  return RAD_TO_DEG * radiansBetween(v);
}

int32_t KtVector::sign(const Ref<KtVector>& a, const Ref<KtVector>& b) {
  double s = (a->x - x) * (b->y - y) - (b->x - x) * (a->y - y);
  // Must come first, since s / |s| would be 0 / 0. Below, the quotient is 1 or -1, and adding 0.5
  // before flooring gives 1.5 -> 1 and -0.5 -> -1.
  if (s == 0) return 0;
  return Num::floorInt(s / std::fabs(s) + 0.5);
}

double KtVector::dist(const Ref<KtVector>& v) {
  return std::sqrt(distSquared(v));
}

double KtVector::distSquared(const Ref<KtVector>& v) {
  double dx = v->x - x;
  double dy = v->y - y;
  return dx * dx + dy * dy;
}

KtVector& KtVector::bounce(const Ref<KtVector>& normal, double bounceCoeff) {
  double d = 1 + bounceCoeff;
  // Takes away the part along the normal 1 + bounceCoeff times: once to cancel it, the rest to
  // send it back. With normal (0, 1) and coefficient 1, (3, -4) has k = -8 and becomes (3, 4);
  // with 0 it slides on as (3, 0). The normal must have unit length.
  double k = d * (x * normal->x + y * normal->y);
  double nx = normal->x, ny = normal->y;
  set_x(x - k * nx);
  set_y(y - k * ny);
  return *this;
}

KtVector& KtVector::bounceWithFriction(const Ref<KtVector>& normal, double bounceCoeff,
                                       double friction) {
  // All three scratch vectors are in use at once, so each result needs its own. For (3, -4) and
  // the unit normal (0, 1), p1 is (3, 0) and p2 is (0, -4); friction 0.5 and coefficient 1 give
  // (1.5, 4).
  Ref<KtVector> surface = normal->rightNormal(_vector3);
  Ref<KtVector> p1 = projectToNormalized(surface, _vector1);
  Ref<KtVector> p2 = projectToNormalized(normal, _vector2);
  set_x(p1->x * friction - p2->x * bounceCoeff);
  set_y(p1->y * friction - p2->y * bounceCoeff);
  return *this;
}

bool KtVector::isValid() {
  return std::isfinite(x) && std::isfinite(y);
}

double KtVector::get_dx() {
  // A zero vector reports direction (0, 0) here, whereas normalize falls back to x = 1.
  return isZero() ? 0 : x / get_length();
}

double KtVector::get_dy() {
  return isZero() ? 0 : y / get_length();
}

double KtVector::get_length() {
  return std::sqrt(x * x + y * y);
}

double KtVector::set_length(double length) {
  if (isZero()) return length;
  // The angle depends on both coordinates, so it has to be read before either is written.
  double a = get_radians();
  set_x(length * std::cos(a));
  set_y(length * std::sin(a));
  return length;
}

double KtVector::get_lengthSquared() {
  return x * x + y * y;
}

double KtVector::get_degrees() {
  return get_radians() * RAD_TO_DEG;
}

double KtVector::set_degrees(double degrees) {
  double r = DEG_TO_RAD * degrees;
  // Read before set_x changes it; turning the vector keeps this length.
  double l = get_length();
  set_x(std::cos(r) * l);
  set_y(l * std::sin(r));
  return degrees;
}

double KtVector::get_radians() {
  return isZero() ? 0 : std::atan2(y, x);
}

double KtVector::set_radians(double radians) {
  double l = get_length();
  set_x(std::cos(radians) * l);
  set_y(l * std::sin(radians));
  return radians;
}

double KtVector::get_rx() {
  return -y;
}

double KtVector::get_ry() {
  return x;
}

double KtVector::get_lx() {
  return y;
}

double KtVector::get_ly() {
  return -x;
}

}  // namespace kite::math

// Accessors given one function are getters without a setter; length, degrees and radians can also
// be assigned, and their setters return the assigned value.
VELLUM_DEFINE_CLASS(kite::math::KtVector, "kite.math.KtVector", kite::math::KtPoint) {
  c.accessor("dx", &KtVector::get_dx)
      .accessor("dy", &KtVector::get_dy)
      .accessor("length", &KtVector::get_length, &KtVector::set_length)
      .accessor("lengthSquared", &KtVector::get_lengthSquared)
      .accessor("degrees", &KtVector::get_degrees, &KtVector::set_degrees)
      .accessor("radians", &KtVector::get_radians, &KtVector::set_radians)
      .accessor("rx", &KtVector::get_rx)
      .accessor("ry", &KtVector::get_ry)
      .accessor("lx", &KtVector::get_lx)
      .accessor("ly", &KtVector::get_ly)
      .method("put", &KtVector::put)
      .constructor();
}
