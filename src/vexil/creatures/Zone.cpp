/*
 * Tests battle areas for overlap with points and with one another, and keeps a zone's centre,
 * corner, size and query box in step. Position and reach must change through the setters: they
 * store a value, then derive the coupled ones, while _dirtyCenter and _dirtyLoc stop the centre
 * and corner setters from calling each other without end. The collision tests turn the shape name
 * into a Kind, choose a routine by it and pass the zones in the order that routine expects. The
 * circle routines read the stored squares, so radius2 and min_radius2 must match their radii.
 */
#include "vexil/creatures/Zone.h"

#include <cmath>

#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/effects/ProjectileSprite.h"
#include "vexil/enums/ZoneShape.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/DefenderStats.h"

namespace com::corvanta::vexil {

using enums::ZoneShape;
using vellum::core::Ref;

void Zone::init(const Owner& owner) {
  // The flags are cleared and the box is made before the base runs, because the setters it calls
  // read the flags and write into the box.
  _dirtyCenter = _dirtyLoc = false;
  centerX = centerY = radius = radius2 = min_radius = min_radius2 = 0;
  shape.reset();
  bounds = vellum::core::make<qtree::AABB>(0.0, 0.0, 0.0, 0.0);
  // The base sets the position through this class's set_x and set_y: the centre stays (0, 0).
  KtObject::init(0, 0, 1, 1);
  // Comes last, as the base's (0, 0) would otherwise overwrite the location taken from the owner.
  set_ptr_owner(owner);
}

// The shape set here stays, since with a null owner the refresh stops before it touches the shape.
// With x 100, y 50 and r 20 the corner ends at (80, 30) and the centre stays at (100, 50).
Ref<Zone> Zone::make(const std::string& s, double x, double y, double r) {
  auto z = vellum::core::make<Zone>(Owner());
  z->shape = s;
  z->set_centerX(x);
  z->set_centerY(y);
  z->set_radius(r);
  return z;
}

// Making the copy with the owner first pulls in the owner's present reach, shape and location. The
// lines below overwrite them, so the copy matches this zone even if the owner has changed since
// the last refresh.
Ref<Zone> Zone::copy() {
  auto c = vellum::core::make<Zone>(ptr_owner);
  c->set_centerX(centerX);
  c->set_centerY(centerY);
  c->set_radius(radius);
  c->set_min_radius(min_radius);
  c->shape = shape;
  // The setters have already placed the copy's box; this carries over a box that was altered
  // separately from centre and radius.
  if (bounds)
    c->bounds->set(bounds->center_x, bounds->center_y, bounds->halfSize_x, bounds->halfSize_y);
  return c;
}

void Zone::destroy() {
  KtObject::destroy();
  bounds = nullptr;
  // Still runs the refresh, which without an owner resets just the hole and so does not need the
  // box dropped above.
  set_ptr_owner(nullptr);
}

Zone::Owner Zone::set_ptr_owner(const Owner& owner) {
  ptr_owner = owner;
  refreshValuesFromOwner();
  return owner;
}

// A defender without character, class or stats keeps its earlier reach and shape, though its hole
// is now 0 and its centre still follows the sprite.
void Zone::refreshValuesFromOwner() {
  set_min_radius(0);
  if (!ptr_owner) return;
  if (auto* d = dynamic_cast<DefenderSprite*>(ptr_owner.get())) {
    if (d->character && d->charClass) {
      if (auto stats = d->character->getStats(true, true, -1, true)) {
        set_radius(stats->range);
        set_min_radius(d->charClass->range_min);
        shape = ZoneShape::_new(d->charClass->range_shape);
      }
    }
  } else if (auto* e = dynamic_cast<EnemySprite*>(ptr_owner.get())) {
    // Without cStats the radius is 0, a circle no point can hit, as a squared distance is never
    // below 0.
    set_radius(e->cStats ? e->cStats->range : 0);
    shape = std::string(ZoneShape::CIRCLE);
  } else if (auto* p = dynamic_cast<ProjectileSprite*>(ptr_owner.get())) {
    set_radius(p->unitRadius);
    shape = std::string(ZoneShape::CIRCLE);
  }
  set_centerX(ptr_owner->get_locX());
  set_centerY(ptr_owner->get_locY());
}

// --- coupled setters ---

double Zone::set_centerX(double v) {
  centerX = v;
  _dirtyCenter = true;
  // Skipped when set_x is the caller: x is already written then, and calling back would recurse.
  if (!_dirtyLoc) set_x(v - radius);
  if (bounds) bounds->center_x = v;
  _dirtyCenter = false;
  return v;
}

double Zone::set_centerY(double v) {
  centerY = v;
  _dirtyCenter = true;
  if (!_dirtyLoc) set_y(v - radius);
  if (bounds) bounds->center_y = v;
  _dirtyCenter = false;
  return v;
}

// Mirror of set_centerX: stores the corner, then derives the centre, and through it the box. With
// radius 20, set_x(80) gives centerX 100.
double Zone::set_x(double v) {
  x = v;
  _dirtyLoc = true;
  if (!_dirtyCenter) set_centerX(v + radius);
  _dirtyLoc = false;
  return x;
}

double Zone::set_y(double v) {
  y = v;
  _dirtyLoc = true;
  if (!_dirtyCenter) set_centerY(radius + v);
  _dirtyLoc = false;
  return y;
}

// Keeps the centre and moves the corner. The radius must be stored before set_x, which adds it
// back to find the centre: going from radius 20 to 30 at centre 100 gives x 70, then 70 + 30 =
// 100. With the old radius still in place the centre would slip to 90.
double Zone::set_radius(double v) {
  radius = v;
  radius2 = v * v;
  set_x(centerX - v);
  set_y(centerY - v);
  set_width(2 * v);
  set_height(2 * v);
  if (bounds) {
    bounds->halfSize_x = v;
    bounds->halfSize_y = v;
  }
  return v;
}

double Zone::set_min_radius(double v) {
  min_radius = v;
  min_radius2 = v * v;
  return v;
}

// --- point primitives ---

bool Zone::_collide_circlePoint_sub(double cx, double cy, double r2, double px, double py) {
  // The comparison is strict, so a point on the rim is outside: an offset of (3, 4) with r2 25
  // gives 25 < 25, false.
  const double dx = cx - px, dy = cy - py;
  return dx * dx + dy * dy < r2;
}

bool Zone::_collide_squarePoint_sub(double px, double py, double cx, double cy, double half) {
  return cx - half < px && px < cx + half && cy - half < py && py < cy + half;
}

bool Zone::_collide_circlePointXY(const Zone& c, double X, double Y) {
  return _collide_circlePoint_sub(c.centerX, c.centerY, c.radius2, X, Y);
}

bool Zone::_collide_circlePoint(const Zone& c, const Zone& p) {
  return _collide_circlePointXY(c, p.centerX, p.centerY);
}

bool Zone::_collide_squarePointXY(const Zone& s, double X, double Y) {
  return _collide_squarePoint_sub(X, Y, s.centerX, s.centerY, s.radius);
}

bool Zone::_collide_squarePoint(const Zone& s, const Zone& p) {
  return _collide_squarePointXY(s, p.centerX, p.centerY);
}

// The rim of the hole belongs to the ring, because the strict inner test fails there. With radii 5
// and 3, a point at distance 3 is hit and one at distance 5 is not.
bool Zone::_collide_pointDonutXY(const Zone& d, double X, double Y) {
  return _collide_circlePointXY(d, X, Y) &&
         !_collide_circlePoint_sub(d.centerX, d.centerY, d.min_radius2, X, Y);
}

bool Zone::_collide_pointDonut(const Zone& p, const Zone& d) {
  return _collide_pointDonutXY(d, p.centerX, p.centerY);
}

// The hole is a smaller square about the same centre with half side min_radius; points on its edge
// count as hit.
bool Zone::_collide_pointSquareHoleXY(const Zone& s, double X, double Y) {
  return _collide_squarePointXY(s, X, Y) &&
         !_collide_squarePoint_sub(X, Y, s.centerX, s.centerY, s.min_radius);
}

bool Zone::_collide_pointSquareHole(const Zone& p, const Zone& s) {
  return _collide_pointSquareHoleXY(s, p.centerX, p.centerY);
}

bool Zone::_collide_pointPointXY(double x1, double y1, double x2, double y2) {
  // Both axes must differ: equal points, or points on one row or column, give false.
  return std::abs(x1 - x2) > 1e-7 && std::abs(y1 - y2) > 1e-7;
}

bool Zone::_collide_pointPoint(const Zone& a, const Zone& b) {
  return _collide_pointPointXY(a.x, a.y, b.x, b.y);
}

// --- point tests ---

Zone::Kind Zone::kindOf(const std::optional<std::string>& s) {
  if (!s) return Kind::NONE;
  if (*s == ZoneShape::CIRCLE) return Kind::CIRCLE;
  if (*s == ZoneShape::DOUBLE_CIRCLE) return Kind::DOUBLE_CIRCLE;
  if (*s == ZoneShape::DONUT) return Kind::DONUT;
  if (*s == ZoneShape::SQUARE) return Kind::SQUARE;
  if (*s == ZoneShape::POINT) return Kind::POINT;
  return Kind::NONE;
}

bool Zone::testCollisionVsPointXY(double X, double Y, bool withHole) const {
  const Kind k = kindOf(shape);
  // A donut needs no flag, as its own case below cuts the hole anyway; with min_radius 0 it
  // behaves as a full circle.
  if (withHole && min_radius > 0) {
    if (k == Kind::CIRCLE) return _collide_pointDonutXY(*this, X, Y);
    if (k == Kind::SQUARE) return _collide_pointSquareHoleXY(*this, X, Y);
  }
  switch (k) {
    case Kind::CIRCLE:
      return _collide_circlePointXY(*this, X, Y);
    case Kind::SQUARE:
      return _collide_squarePointXY(*this, X, Y);
    case Kind::POINT:
      return _collide_pointPointXY(centerX, centerY, X, Y);
    case Kind::DONUT:
      return _collide_pointDonutXY(*this, X, Y);
    default:
      return false;
  }
}

bool Zone::testCollisionVsPoint(const Zone& point, bool withHole,
                                const std::optional<std::string>& shapeOverride) const {
  // The override replaces only the kind; centre, radius and hole remain this zone's.
  const Kind k = kindOf(shapeOverride ? shapeOverride : shape);
  if (withHole && min_radius > 0) {
    if (k == Kind::CIRCLE || k == Kind::DOUBLE_CIRCLE || k == Kind::DONUT)
      return _collide_pointDonut(point, *this);
    if (k == Kind::SQUARE) return _collide_pointSquareHole(point, *this);
  }
  switch (k) {
    case Kind::CIRCLE:
    case Kind::DOUBLE_CIRCLE:
      return _collide_circlePoint(*this, point);
    case Kind::SQUARE:
      return _collide_squarePoint(*this, point);
    case Kind::POINT:
      return _collide_pointPoint(*this, point);
    case Kind::DONUT:
      return _collide_pointDonut(point, *this);
    default:
      return false;
  }
}

// Hit when the hole is ignored but missed when it is cut out. For a circle with radii 5 and 3,
// distance 2 gives true and distance 3 gives false; with min_radius 0 both calls agree and the
// answer is false.
bool Zone::testCollisionVsPoint_Inner(const Zone& point) const {
  return testCollisionVsPoint(point, false) && !testCollisionVsPoint(point, true);
}

// --- zone against zone ---

bool Zone::_collide_circleCircle(const Zone& a, const Zone& b) {
  // Radii 3 and 4 collide below distance 5, not 7, since 9 + 16 = 25.
  const double dx = a.centerX - b.centerX, dy = a.centerY - b.centerY;
  // The sum of the squared radii, as the battle's reaches are tuned to it.
  return dx * dx + dy * dy < a.radius2 + b.radius2;
}

// Squares that only touch do not collide, unlike boxes in AABB::intersectAABB: halves 4 and 6 with
// centres 10 apart give false here and true there.
bool Zone::_collide_squareSquare(const Zone& a, const Zone& b) {
  const double reach = a.radius + b.radius;
  return std::abs(a.centerX - b.centerX) < reach && std::abs(a.centerY - b.centerY) < reach;
}

bool Zone::_collide_circleSquare(const Zone& c, const Zone& s) {
  const double dx = std::abs(c.centerX - s.centerX), dy = std::abs(c.centerY - s.centerY);
  const double r = c.radius, h = s.radius;
  if (dx >= r + h) return false;
  if (dy >= r + h) return false;
  // Both axes are within reach by now, so a centre level with one of the sides must overlap; what
  // remains is the corner region.
  if (dx < h || dy < h) return true;
  // Measures from the nearest corner. With r 5, h 10 and offsets 13 and 14 the rest is (3, 4), and
  // 25 <= 25 is a hit, so touching a corner counts while touching a side does not.
  const double ex = dx - h, ey = dy - h;
  return ex * ex + ey * ey <= c.radius2;
}

bool Zone::_collide_circleDonut(const Zone& c, const Zone& d) {
  if (!_collide_circleCircle(c, d)) return false;
  const double dx = c.centerX - d.centerX, dy = c.centerY - d.centerY;
  // Rejects a circle lying inside the hole, again by sums of squares: hole radius 5, circle radius
  // 3 and distance 4 give 25 >= 16 + 9, no collision.
  return !(d.min_radius2 >= dx * dx + dy * dy + c.radius2);
}

// After the outer disc is met, the square misses only if its four corners all lie in the hole,
// which then holds the whole square. Around a hole of radius 5, a centred square of half 3 misses
// (18 < 25) and one of half 4 hits (32).
bool Zone::_collide_squareDonut(const Zone& s, const Zone& d) {
  if (!_collide_circleSquare(d, s)) return false;
  const double cx = s.centerX, cy = s.centerY, h = s.radius;
  const double corners[4][2] = {
      {cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}};
  for (const auto& c : corners)
    if (!_collide_circlePoint_sub(d.centerX, d.centerY, d.min_radius2, c[0], c[1])) return true;
  return false;
}

// Asked both ways, because either donut may sit inside the other's hole.
bool Zone::_collide_donutDonut(const Zone& a, const Zone& b) {
  return _collide_circleDonut(a, b) && _collide_circleDonut(b, a);
}

// Mixed pairs share one routine, with the arguments swapped where the order of shapes is reversed.
// A pair without a case gives false.
bool Zone::testCollision(const Zone& o) const {
  const Kind a = kindOf(shape), b = kindOf(o.shape);
  using K = Kind;
  switch (a) {
    case K::CIRCLE:
      switch (b) {
        case K::CIRCLE:
          return _collide_circleCircle(*this, o);
        case K::SQUARE:
          return _collide_circleSquare(*this, o);
        case K::POINT:
          return _collide_circlePoint(*this, o);
        case K::DONUT:
          return _collide_circleDonut(*this, o);
        default:
          return false;
      }
    case K::SQUARE:
      switch (b) {
        case K::CIRCLE:
          return _collide_circleSquare(o, *this);
        case K::SQUARE:
          return _collide_squareSquare(*this, o);
        case K::POINT:
          return _collide_squarePoint(*this, o);
        case K::DONUT:
          return _collide_squareDonut(*this, o);
        default:
          return false;
      }
    case K::POINT:
      switch (b) {
        case K::CIRCLE:
          return _collide_circlePoint(o, *this);
        case K::SQUARE:
          return _collide_squarePoint(o, *this);
        case K::POINT:
          return _collide_pointPoint(*this, o);
        case K::DONUT:
          return _collide_pointDonut(*this, o);
        default:
          return false;
      }
    case K::DONUT:
      switch (b) {
        case K::CIRCLE:
          return _collide_circleDonut(o, *this);
        case K::SQUARE:
          return _collide_squareDonut(o, *this);
        case K::POINT:
          return _collide_pointDonut(o, *this);
        case K::DONUT:
          return _collide_donutDonut(*this, o);
        default:
          return false;
      }
    default:
      return false;
  }
}

}  // namespace com::corvanta::vexil
