/*
 * Keeps a rectangle as position and size, and works out its far edges as x + width and y + height
 * when an operation needs them. Rectangles circulate through a shared pool by get() and put(), and
 * weak ones go back once a method taking them has read them. Combining methods therefore compute
 * into locals, release their arguments and only then store or build the result. Sizes are not
 * checked, so setters can leave them negative.
 */
#include "kite/math/KtRect.h"

#include <cmath>

#include "kite/math/KtMath.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::math {

using vellum::core::Num;
using vellum::core::Ref;

namespace {
// min and max that give NaN when either side is NaN.
double nanMin(double a, double b) {
  // A bare comparison is false for NaN and would pick b: (NaN, 5) would give 5 but (5, NaN) would
  // give NaN. The check makes the result independent of argument order.
  return (std::isnan(a) || std::isnan(b)) ? NAN : (a < b ? a : b);
}
double nanMax(double a, double b) {
  return (std::isnan(a) || std::isnan(b)) ? NAN : (a > b ? a : b);
}
}  // namespace

Ref<KtRect> KtRect::get(double x, double y, double width, double height) {
  Ref<KtRect> r = _pool().get();
  r->set(x, y, width, height);
  r->_inPool = false;
  return r;
}

Ref<KtRect> KtRect::weak(double x, double y, double width, double height) {
  Ref<KtRect> r = get(x, y, width, height);
  // Set after get(), because a recycled rectangle arrives with the mark cleared by put().
  r->_weak = true;
  return r;
}

kite::util::KtPool<KtRect>& KtRect::_pool() {
  static kite::util::KtPool<KtRect> pool;
  return pool;
}

kite::util::IKtPool& KtRect::get_pool() {
  return _pool();
}

void KtRect::init(double x_, double y_, double width_, double height_) {
  set(x_, y_, width_, height_);
  _weak = _inPool = false;
}

void KtRect::put() {
  // Keeps a rectangle that is already pooled from being added again and later handed to two
  // owners.
  if (_inPool) return;
  auto me = self<KtRect>();
  if (!me) return;  // not shared-owned, so no pool may keep it
  _inPool = true;
  _weak = false;
  _pool().putUnsafe(me);
}

void KtRect::putWeak() {
  if (_weak) put();
}

KtRect& KtRect::setSize(double width_, double height_) {
  width = width_;
  height = height_;
  return *this;
}

KtRect& KtRect::setPosition(double x_, double y_) {
  x = x_;
  y = y_;
  return *this;
}

KtRect& KtRect::set(double x_, double y_, double width_, double height_) {
  x = x_;
  y = y_;
  width = width_;
  height = height_;
  return *this;
}

KtRect& KtRect::copyFrom(const Ref<KtRect>& rect) {
  set(rect->x, rect->y, rect->width, rect->height);
  rect->putWeak();
  return *this;
}

Ref<KtRect> KtRect::copyTo(const Ref<KtRect>& rect) {
  Ref<KtRect> target = rect;
  target->set(x, y, width, height);
  target->putWeak();
  return target;
}

KtRect& KtRect::copyFromFlash(const vellum::geom::Rectangle& flashRect) {
  return set(flashRect.x, flashRect.y, flashRect.width, flashRect.height);
}

vellum::geom::Rectangle KtRect::copyToFlash() const {
  return vellum::geom::Rectangle(x, y, width, height);
}

vellum::geom::Rectangle& KtRect::copyToFlash(vellum::geom::Rectangle& flashRect) const {
  flashRect.setTo(x, y, width, height);
  return flashRect;
}

bool KtRect::overlaps(const Ref<KtRect>& rect) const {
  // The comparisons are strict, so rectangles that only share an edge do not overlap: x 0 to 10
  // against x 10 to 20 fails on 10 > 10. A rectangle of zero size strictly inside the other does
  // count, although intersection() calls that case empty.
  bool result = rect->x + rect->width > x && x + width > rect->x && rect->y + rect->height > y &&
                y + height > rect->y;
  rect->putWeak();
  return result;
}

bool KtRect::containsPoint(const Ref<KtPoint>& point) const {
  bool result = KtMath::pointInCoordinates(point->x, point->y, x, y, width, height);
  point->putWeak();
  return result;
}

KtRect& KtRect::unionWith(const Ref<KtRect>& rect) {
  // The union is taken over edges and turned back into a size: (0, 0, 10, 10) with (20, 5, 10, 10)
  // gives (0, 0, 30, 15). An empty rectangle is not skipped; its position still stretches the
  // result, so joining (0, 0, 0, 0) reaches to the origin.
  double minX = nanMin(x, rect->x);
  double minY = nanMin(y, rect->y);
  double maxX = nanMax(x + width, rect->x + rect->width);
  double maxY = nanMax(y + height, rect->y + rect->height);
  rect->putWeak();
  return set(minX, minY, maxX - minX, maxY - minY);
}

KtRect& KtRect::floor() {
  // Position and size are rounded separately, so the right edge is not itself rounded down: x =
  // 0.6 and width = 1.6 end at 2.2, but become 0 and 1, ending at 1. ceil() and round() work the
  // same way.
  return set(Num::floorInt(x), Num::floorInt(y), Num::floorInt(width), Num::floorInt(height));
}

KtRect& KtRect::ceil() {
  return set(Num::ceilInt(x), Num::ceilInt(y), Num::ceilInt(width), Num::ceilInt(height));
}

KtRect& KtRect::round() {
  return set(Num::roundInt(x), Num::roundInt(y), Num::roundInt(width), Num::roundInt(height));
}

KtRect& KtRect::fromTwoPoints(const Ref<KtPoint>& point1, const Ref<KtPoint>& point2) {
  // The corners may come in any order: (5, 1) and (2, 7) give x 2, y 1, width 3, height 6.
  double minX = nanMin(point1->x, point2->x);
  double minY = nanMin(point1->y, point2->y);
  double maxX = nanMax(point1->x, point2->x);
  double maxY = nanMax(point1->y, point2->y);
  point1->putWeak();
  // One weak point may serve as both corners: the first release clears its mark, so this call does
  // nothing.
  point2->putWeak();
  return set(minX, minY, maxX - minX, maxY - minY);
}

KtRect& KtRect::unionWithPoint(const Ref<KtPoint>& point) {
  double minX = nanMin(x, point->x);
  double minY = nanMin(y, point->y);
  // Uses the old x and width, which set() replaces only at the end. (0, 0, 10, 10) with the point
  // (15, -5) becomes (0, -5, 15, 15).
  double maxX = nanMax(x + width, point->x);
  double maxY = nanMax(y + height, point->y);
  point->putWeak();
  return set(minX, minY, maxX - minX, maxY - minY);
}

KtRect& KtRect::offset(double dx, double dy) {
  x += dx;
  y += dy;
  return *this;
}

bool KtRect::equals(const Ref<KtRect>& rect) const {
  bool result = std::fabs(x - rect->x) <= 1e-7 && std::fabs(y - rect->y) <= 1e-7 &&
                std::fabs(width - rect->width) <= 1e-7 && std::fabs(height - rect->height) <= 1e-7;
  rect->putWeak();
  return result;
}

Ref<KtRect> KtRect::intersection(const Ref<KtRect>& rect) const {
  double x0 = rect->x > x ? rect->x : x;
  double x1 = x + width > rect->x + rect->width ? rect->x + rect->width : x + width;
  double y0 = rect->y > y ? rect->y : y;
  double y1 = y + height > rect->y + rect->height ? rect->y + rect->height : y + height;
  // Touching edges count as empty, and the result is then (0, 0, 0, 0) rather than a thin
  // rectangle at the shared edge. (0, 0, 10, 10) with (5, 5, 10, 10) gives (5, 5, 5, 5).
  bool empty = x1 <= x0 || y1 <= y0;
  // Released before the result is taken, so a weak argument comes back as the result.
  rect->putWeak();
  if (empty) return get(0, 0, 0, 0);
  return get(x0, y0, x1 - x0, y1 - y0);
}

double KtRect::set_left(double value) {
  // The right edge stays put: with x = 10 and width = 20, a left of 15 gives width 15 and still
  // ends at 30. The width must change first, as it needs the old x.
  width -= value - x;
  x = value;
  return value;
}

double KtRect::set_right(double value) {
  // Only the width changes; a value left of x makes it negative.
  width = value - x;
  return value;
}

double KtRect::set_top(double value) {
  // As in set_left, the height is adjusted from the old y before y moves, which holds the bottom
  // edge still.
  height -= value - y;
  y = value;
  return value;
}

double KtRect::set_bottom(double value) {
  height = value - y;
  return value;
}

std::string KtRect::toString() {
  using kite::util::LabelValuePair;
  return kite::util::KtStringUtil::getDebugString(
      {LabelValuePair::weak("x", x), LabelValuePair::weak("y", y), LabelValuePair::weak("w", width),
       LabelValuePair::weak("h", height)});
}

}  // namespace kite::math

VELLUM_DEFINE_CLASS(kite::math::KtRect, "kite.math.KtRect", vellum::core::Object) {
  // Position and size are plain fields, whereas the edges go through accessors, so setting one by
  // name also adjusts the size. isEmpty has no setter.
  c.field("x", &KtRect::x)
      .field("y", &KtRect::y)
      .field("width", &KtRect::width)
      .field("height", &KtRect::height)
      .field("_weak", &KtRect::_weak)
      .field("_inPool", &KtRect::_inPool)
      .accessor("left", &KtRect::get_left, &KtRect::set_left)
      .accessor("right", &KtRect::get_right, &KtRect::set_right)
      .accessor("top", &KtRect::get_top, &KtRect::set_top)
      .accessor("bottom", &KtRect::get_bottom, &KtRect::set_bottom)
      .accessor("isEmpty", &KtRect::get_isEmpty)
      .method("put", &KtRect::put)
      .method("putWeak", &KtRect::putWeak)
      .constructor();
}
