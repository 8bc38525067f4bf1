/*
 * Changes 2D coordinates in place and cycles the points that hold them through one shared pool.
 * get() takes a point out and put() hands it back, while _inPool and _weak record where it stands.
 * Operations that release their argument read its coordinates first and call putWeak() last, which
 * does nothing for an ordinary point. After put() the caller must drop the point, since a later
 * get() may hand out the same object with new coordinates.
 */
#include "kite/math/KtPoint.h"

#include <cmath>

#include "kite/math/KtMath.h"
#include "kite/math/KtRect.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::math {

using vellum::core::Num;
using vellum::core::Ref;

namespace {
constexpr double PI = 3.141592653589793;
}  // namespace

Ref<KtPoint> KtPoint::get(double x, double y) {
  Ref<KtPoint> p = _pool().get();
  p->set(x, y);
  // A recycled point still carries the flag from put(). Left set, it would make the next put()
  // return early and the point would not go back.
  p->_inPool = false;
  return p;
}

Ref<KtPoint> KtPoint::weak(double x, double y) {
  Ref<KtPoint> p = get(x, y);
  p->_weak = true;
  return p;
}

kite::util::KtPool<KtPoint>& KtPoint::_pool() {
  static kite::util::KtPool<KtPoint> pool;
  return pool;
}

kite::util::IKtPool& KtPoint::get_pool() {
  return _pool();
}

void KtPoint::init(double x_, double y_) {
  // Written directly so that an overriding set_x or set_y, reached through set(), starts from
  // known values.
  x = y = 0;
  _weak = _inPool = false;
  set(x_, y_);
}

void KtPoint::put() {
  // A second put() does nothing, so the pool cannot receive one point twice and hand it to two
  // owners.
  if (_inPool) return;
  auto me = self<KtPoint>();
  if (!me) return;  // not shared-owned, so no pool may keep it
  _inPool = true;
  // Cleared so that the next get() yields an ordinary point; weak() sets the mark again after its
  // own get().
  _weak = false;
  _pool().putUnsafe(me);
}

void KtPoint::putWeak() {
  if (_weak) put();
}

KtPoint& KtPoint::set(double x_, double y_) {
  set_x(x_);
  set_y(y_);
  return *this;
}

KtPoint& KtPoint::add(double x_, double y_) {
  set_x(x + x_);
  set_y(y + y_);
  return *this;
}

KtPoint& KtPoint::addPoint(const Ref<KtPoint>& point) {
  add(point->x, point->y);
  point->putWeak();
  return *this;
}

KtPoint& KtPoint::subtract(double x_, double y_) {
  set_x(x - x_);
  set_y(y - y_);
  return *this;
}

KtPoint& KtPoint::subtractPoint(const Ref<KtPoint>& point) {
  subtract(point->x, point->y);
  point->putWeak();
  return *this;
}

KtPoint& KtPoint::scale(double k) {
  set_x(x * k);
  set_y(y * k);
  return *this;
}

KtPoint& KtPoint::copyFrom(const Ref<KtPoint>& point) {
  // Both values are read before a setter runs, so an overriding set_x that touches the source
  // cannot change the y being copied.
  double px = point->x, py = point->y;
  set_x(px);
  set_y(py);
  point->putWeak();
  return *this;
}

Ref<KtPoint> KtPoint::copyTo(Ref<KtPoint> point) {
  if (!point) point = get();
  point->set_x(x);
  point->set_y(y);
  return point;
}

KtPoint& KtPoint::copyFromFlash(const vellum::geom::Point& flashPoint) {
  set_x(flashPoint.x);
  set_y(flashPoint.y);
  return *this;
}

vellum::geom::Point KtPoint::copyToFlash() const {
  return vellum::geom::Point(x, y);
}

vellum::geom::Point& KtPoint::copyToFlash(vellum::geom::Point& flashPoint) const {
  flashPoint.x = x;
  flashPoint.y = y;
  return flashPoint;
}

vellum::geom::Point& KtPoint::addToFlash(vellum::geom::Point& flashPoint) const {
  flashPoint.x += x;
  flashPoint.y += y;
  return flashPoint;
}

vellum::geom::Point& KtPoint::subtractFromFlash(vellum::geom::Point& flashPoint) const {
  flashPoint.x -= x;
  flashPoint.y -= y;
  return flashPoint;
}

bool KtPoint::inCoords(double x_, double y_, double width, double height) const {
  return KtMath::pointInCoordinates(x, y, x_, y_, width, height);
}

bool KtPoint::inRect(const vellum::core::Ref<KtRect>& rect) const {
  return KtMath::pointInKtRect(x, y, rect);
}

double KtPoint::distanceTo(const Ref<KtPoint>& point) const {
  double dx = x - point->x;
  double dy = y - point->y;
  point->putWeak();
  return std::sqrt(dx * dx + dy * dy);
}

KtPoint& KtPoint::floor() {
  set_x(Num::floorInt(x));
  set_y(Num::floorInt(y));
  return *this;
}

KtPoint& KtPoint::ceil() {
  set_x(Num::ceilInt(x));
  set_y(Num::ceilInt(y));
  return *this;
}

KtPoint& KtPoint::round() {
  set_x(Num::roundInt(x));
  set_y(Num::roundInt(y));
  return *this;
}

KtPoint& KtPoint::rotate(const Ref<KtPoint>& pivot, double angle) {
  double radians = PI / 180 * angle;
  double sin = KtMath::fastSin(radians);
  double cos = KtMath::fastCos(radians);
  double dx = x - pivot->x;
  double dy = y - pivot->y;
  // The pivot is read in full before x changes, so a point may be its own pivot: dx and dy are 0
  // and it stays where it is.
  double px = pivot->x, py = pivot->y;
  set_x(cos * dx - sin * dy + px);
  set_y(sin * dx + cos * dy + py);
  pivot->putWeak();
  return *this;
}

double KtPoint::angleBetween(const Ref<KtPoint>& point) const {
  double dx = point->x - x;
  double dy = point->y - y;
  double angle = 0;
  // Coinciding points would divide 0 by 0 below; they give 0 instead.
  if (dx != 0 || dy != 0) {
    double c1 = 0.25 * PI;
    double ay = dy < 0 ? -dy : dy;
    double a;
    // Replaces the arctangent by a ratio that runs linearly within each quadrant. For dx = 10, dy
    // = 5 it gives 45 - 5/15 * 45 = 30 degrees, where the true angle is about 26.6.
    if (dx >= 0)
      a = c1 - ((dx - ay) / (dx + ay)) * c1;
    else
      a = 3 * c1 - ((dx + ay) / (ay - dx)) * c1;
    if (dy < 0) a = -a;
    angle = 180 / PI * a;
    // Moves zero from right to up and keeps the result above -180 and up to 180. Straight left is
    // 180 here and becomes -90; straight down is 90 and becomes 180.
    if (angle > 90)
      angle -= 270;
    else
      angle += 90;
  }
  point->putWeak();
  return angle;
}

bool KtPoint::equals(const Ref<KtPoint>& point) const {
  // A NaN coordinate fails the comparison, so such a point does not even equal itself.
  bool result = std::fabs(x - point->x) <= 1e-7 && std::fabs(y - point->y) <= 1e-7;
  point->putWeak();
  return result;
}

KtPoint& KtPoint::transform(const vellum::geom::Matrix& m) {
  // Both sums are computed before set() runs, so the new y is built from the old x.
  return set(x * m.a + y * m.c + m.tx, x * m.b + y * m.d + m.ty);
}

double KtPoint::set_x(double value) {
  return x = value;
}

double KtPoint::set_y(double value) {
  return y = value;
}

std::string KtPoint::toString() {
  using kite::util::LabelValuePair;
  return kite::util::KtStringUtil::getDebugString(
      {LabelValuePair::weak("x", x), LabelValuePair::weak("y", y)});
}

}  // namespace kite::math

VELLUM_DEFINE_CLASS(kite::math::KtPoint, "kite.math.KtPoint", vellum::core::Object) {
  // Writes to x and y by name go through the setters as well; the two pool flags are plain fields.
  c.property("x", &KtPoint::x, &KtPoint::set_x)
      .property("y", &KtPoint::y, &KtPoint::set_y)
      .field("_weak", &KtPoint::_weak)
      .field("_inPool", &KtPoint::_inPool)
      .method("put", &KtPoint::put)
      .method("putWeak", &KtPoint::putWeak)
      .method("inCoords", &KtPoint::inCoords)
      .constructor();
}
