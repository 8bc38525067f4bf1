/*
 * Gives a box its motion, its overlap tests, its touch flags and the pushing apart of two
 * colliding boxes. update stores the position in last and then moves the object; the separation
 * works from the difference between the two, so both objects should be updated before they are
 * collided. Groups are tested member by member, and tile maps take over the test and call back.
 * Collisions gather the touch flags after update, and the next update hands them on to
 * wasTouching. _point, _rect and the two static hull rectangles are scratch storage that later
 * calls overwrite.
 */
#include "kite/KtObject.h"

#include <cmath>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/effects/KtFlicker.h"
#include "kite/group/KtTypedGroupBase.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/math/KtVelocity.h"
#include "kite/tile/KtBaseTilemap.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/util/KtPath.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Reflect.h"

namespace kite {

using kite::group::KtTypedGroupBase;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::math::KtVelocity;
using kite::tile::KtBaseTilemap;
using kite::util::KtDestroyUtil;
using kite::util::KtPath;
using vellum::core::Ref;

namespace {

// The tag says a tile map; the cast guards against a tag set by mistake, which would
// otherwise send two such objects back and forth for ever.
KtBaseTilemap* asTilemap(KtBasic* object) {
  if (!object || object->kiteType != KtBasic::KIND_TILEMAP) return nullptr;
  return dynamic_cast<KtBaseTilemap*>(object);
}

bool boxesOverlap(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                  double h2) {
  // The comparisons are strict, so boxes that only share an edge do not overlap: one from 0 to 10
  // and one starting at 10 are apart. A box of zero width still counts when it lies strictly
  // inside the other.
  return x2 + w2 > x1 && x2 < x1 + w1 && y2 + h2 > y1 && y2 < y1 + h1;
}

// Gives back the direction that squaring a velocity removes. Zero counts as negative, which does
// no harm because the root it multiplies is then 0.
double sign(double v) {
  return v > 0 ? 1.0 : -1.0;
}

// The exchange divides by the masses; without two positive finite masses it would write
// infinities or NaN into the velocities, so the objects are only pushed apart.
bool massesExchangeable(double mass1, double mass2) {
  return mass1 > 0 && mass2 > 0 && std::isfinite(mass1) && std::isfinite(mass2);
}

}  // namespace

// constinit gives it its value before static initialisers in other source files run, so an object
// built by one of them reads a set value.
constinit bool KtObject::defaultPixelPerfectPosition = false;
// Slack, in position units, added to the overlap that a step's movement can explain;
// computeOverlapAlong uses it as its limit.
double KtObject::SEPARATE_BIAS = 4;
// Scratch hulls for computeOverlapAlong, shared by all pairs: what they hold is good only until
// the next call.
Ref<KtRect> KtObject::_firstSeparateKtRect = KtRect::get();
Ref<KtRect> KtObject::_secondSeparateKtRect = KtRect::get();

void KtObject::init(double x_, double y_, double width_, double height_) {
  _rect = KtRect::get(0, 0, 0, 0);
  _point = KtPoint::get(0, 0);
  collisonXDrag = true;
  allowCollisions = ANY;
  wasTouching = touching = NONE;
  health = 1;
  maxAngular = 10000;
  elasticity = angularVelocity = angularAcceleration = angularDrag = 0;
  mass = 1;
  immovable = false;
  moves = true;
  angle = 0;
  // Only a passing value: initVars, called at the end, replaces it with
  // defaultPixelPerfectPosition.
  pixelPerfectPosition = true;
  x = y = 0;
  KtBasic::init();
  set_x(x_);
  set_y(y_);
  set_width(width_);
  set_height(height_);
  initVars();
}

void KtObject::initVars() {
  kiteType = KIND_OBJECT;
  // Starts at the position just set, so a new object counts as not having moved. This is why init
  // calls initVars after the position setters.
  last = KtPoint::get(x, y);
  scrollFactor = KtPoint::get(1, 1);
  pixelPerfectPosition = defaultPixelPerfectPosition;
  initMotionVars();
}

void KtObject::initMotionVars() {
  velocity = KtPoint::get();
  acceleration = KtPoint::get();
  drag = KtPoint::get();
  maxVelocity = KtPoint::get(10000, 10000);
}

void KtObject::destroy() {
  // A flicker may hold the last reference to this object: kept until destroy returns.
  const Ref<KtObject> flickered = kite::effects::KtFlicker::objectDestroyed(this);
  KtBasic::destroy();
  // From here on the object has given up its points and rectangles, so it must not be moved, reset
  // or tested for overlap any more.
  velocity = KtDestroyUtil::put(velocity);
  acceleration = KtDestroyUtil::put(acceleration);
  drag = KtDestroyUtil::put(drag);
  maxVelocity = KtDestroyUtil::put(maxVelocity);
  scrollFactor = KtDestroyUtil::put(scrollFactor);
  last = KtDestroyUtil::put(last);
  _point = KtDestroyUtil::put(_point);
  _rect = KtDestroyUtil::put(_rect);
}

void KtObject::update(double elapsed) {
  // Taken before the path and the motion, so x minus last->x covers the whole movement of this
  // step, whichever of them caused it.
  last->set_x(x);
  last->set_y(y);
  if (path && path->active) path->update(elapsed);
  if (get_destroyed()) return;  // by the path's completion callback
  if (moves) updateMotion(elapsed);
  // Runs for objects that do not move as well. Collisions after this fill touching afresh, and
  // justTouched compares the two.
  wasTouching = touching;
  touching = NONE;
}

void KtObject::updateMotion(double elapsed) {
  double v1 = KtVelocity::computeVelocity(angularVelocity, angularAcceleration, angularDrag,
                                          maxAngular, elapsed);
  double d = 0.5 * (v1 - angularVelocity);
  angularVelocity += d;
  set_angle(angle + angularVelocity * elapsed);
  angularVelocity += d;

  // The axes are worked out apart, each with its own acceleration, drag and limit.
  v1 = KtVelocity::computeVelocity(velocity->x, acceleration->x, drag->x, maxVelocity->x, elapsed);
  d = 0.5 * (v1 - velocity->x);
  velocity->set_x(velocity->x + d);
  double delta = velocity->x * elapsed;
  velocity->set_x(velocity->x + d);
  set_x(x + delta);

  v1 = KtVelocity::computeVelocity(velocity->y, acceleration->y, drag->y, maxVelocity->y, elapsed);
  d = 0.5 * (v1 - velocity->y);
  velocity->set_y(velocity->y + d);
  delta = velocity->y * elapsed;
  velocity->set_y(velocity->y + d);
  set_y(y + delta);
}

// A bare object has a box but no picture.
void KtObject::draw() {}

// A given point is filled and returned; without one, the caller gets a point to put back when
// done, as overlaps does. Without a camera, KtG::camera is used. The position is floored before
// the scroll is taken off, so the scroll keeps its fraction: x 10.7 with a scroll of 3.5 and a
// factor of 1 gives 6.5. A scroll factor of 0 pins the object to the screen.
Ref<KtPoint> KtObject::getScreenPosition(const Ref<KtPoint>& point_, const Ref<KtCamera>& camera_) {
  Ref<KtPoint> point = point_ ? point_ : KtPoint::get();
  const KtCamera& camera = camera_ ? *camera_ : *KtG::camera;
  point->set(x, y);
  if (pixelPerfectPosition) point->floor();
  point->subtract(camera.scroll->x * scrollFactor->x, camera.scroll->y * scrollFactor->y);
  return point;
}

Ref<KtPoint> KtObject::getPosition(Ref<KtPoint> point) {
  if (!point) point = KtPoint::get();
  point->set(x, y);
  return point;
}

Ref<KtPoint> KtObject::getMidpoint(Ref<KtPoint> point) {
  if (!point) point = KtPoint::get();
  point->set(x + get_width() * 0.5, y + get_height() * 0.5);
  return point;
}

// The box in world coordinates, in contrast to getBoundingBox, which gives it on a camera's
// screen.
Ref<KtRect> KtObject::getHitbox(Ref<KtRect> rect) {
  if (!rect) rect = KtRect::get();
  rect->set(x, y, get_width(), get_height());
  return rect;
}

void KtObject::reset(double x_, double y_) {
  touching = NONE;
  wasTouching = NONE;
  setPosition(x_, y_);
  // Without this, a collision before the next update would take the jump for movement and sweep a
  // hull across all of it. Acceleration, drag and health are not restored here.
  last->set(x, y);
  velocity->set();
  revive();
}

bool KtObject::isOnScreen(const Ref<KtCamera>& camera_) {
  const Ref<KtCamera>& camera = camera_ ? camera_ : KtG::camera;
  getScreenPosition(_point, camera);
  // Any visible part is enough, but a box that only touches the camera's edge is off screen.
  return _point->x + get_width() > 0 && _point->x < camera->width && _point->y + get_height() > 0 &&
         _point->y < camera->height;
}

bool KtObject::isPixelPerfectRender(const Ref<KtCamera>& camera_) {
  const Ref<KtCamera>& camera = camera_ ? camera_ : KtG::camera;
  // The object's own setting wins, whether true or false; the camera is asked only while the
  // object has none.
  return pixelPerfectRender ? *pixelPerfectRender : camera->pixelPerfectRender;
}

// A health of exactly 0 kills. Negative damage heals, with no upper limit.
void KtObject::hurt(double damage) {
  health -= damage;
  if (health <= 0) kill();
}

// X moves only x, Y only y, and any other value both. The scroll plays no part: with a game width
// of 640, an object 40 wide goes to x 300.
KtObject& KtObject::screenCenter(kite::util::KtAxes axes) {
  if (axes != kite::util::KtAxes::Y) set_x(KtG::width * 0.5 - get_width() * 0.5);
  if (axes != kite::util::KtAxes::X) set_y(KtG::height * 0.5 - get_height() * 0.5);
  return *this;
}

void KtObject::setPosition(double x_, double y_) {
  set_x(x_);
  set_y(y_);
}

void KtObject::setSize(double width_, double height_) {
  set_width(width_);
  set_height(height_);
}

// Returns the object's own _rect, which the next call overwrites; a caller that wants to keep the
// values has to copy them.
Ref<KtRect> KtObject::getBoundingBox(const Ref<KtCamera>& camera) {
  getScreenPosition(_point, camera);
  _rect->set(_point->x, _point->y, get_width(), get_height());
  if (isPixelPerfectRender(camera)) _rect->floor();
  return _rect;
}

// Apart from the zeros in init, each change of position in this code goes through set_x and set_y,
// so a setter that does more than store sees them all.
double KtObject::set_x(double value) {
  return x = value;
}

double KtObject::set_y(double value) {
  return y = value;
}

double KtObject::set_width(double value) {
  return width = value;
}

double KtObject::set_height(double value) {
  return height = value;
}

double KtObject::get_width() {
  return width;
}

double KtObject::get_height() {
  return height;
}

// One open side is enough to be solid, so a platform that collides only from above is too. Setting
// solid to true opens all sides and loses such a choice.
bool KtObject::get_solid() {
  return (allowCollisions & ANY) != NONE;
}

bool KtObject::set_solid(bool value) {
  set_allowCollisions(value ? ANY : NONE);
  return value;
}

double KtObject::set_angle(double value) {
  return angle = value;
}

bool KtObject::set_moves(bool value) {
  return moves = value;
}

bool KtObject::set_immovable(bool value) {
  return immovable = value;
}

bool KtObject::set_pixelPerfectRender(bool value) {
  // Once this is set, true or false, the object no longer follows the camera's setting.
  pixelPerfectRender = value;
  return value;
}

int32_t KtObject::set_allowCollisions(int32_t value) {
  return allowCollisions = value;
}

Ref<KtPath> KtObject::set_path(const Ref<KtPath>& newPath) {
  // Setting the same path again must change nothing. Otherwise the old path lets go of this object
  // before the new one is tied to it, so that path and object point at each other.
  if (newPath == path) return newPath;
  if (path) path->object.reset();
  if (newPath) newPath->object = self<KtObject>();
  path = newPath;
  return newPath;
}

std::string KtObject::toString() {
  using kite::util::LabelValuePair;
  return kite::util::KtStringUtil::getDebugString(
      {LabelValuePair::weak("x", x), LabelValuePair::weak("y", y),
       LabelValuePair::weak("w", get_width()), LabelValuePair::weak("h", get_height()),
       LabelValuePair::weak("visible", visible), LabelValuePair::weak("velocity", velocity)});
}

bool KtObject::overlaps(const Ref<KtBasic>& objectOrGroup, bool inScreenSpace,
                        const Ref<KtCamera>& camera) {
  // The target must not be null. Groups are resolved first, then tile maps, and only then is the
  // target taken for a single box.
  KtBasic& target = *objectOrGroup;
  if (KtTypedGroupBase* group = KtTypedGroupBase::resolveGroup(&target)) {
    // Members come back through overlapsCallback into overlaps, so a group inside a group is
    // resolved in the same way.
    return KtTypedGroupBase::overlaps(
        [this](const Ref<KtBasic>& m, double mx, double my, bool s, const Ref<KtCamera>& c) {
          return overlapsCallback(m, mx, my, s, c);
        },
        group, 0, 0, inScreenSpace, camera);
  }
  if (KtBaseTilemap* map = asTilemap(&target)) {
    return map->overlaps(self<KtBasic>(), inScreenSpace, camera);
  }
  auto* other = dynamic_cast<KtObject*>(&target);
  if (!other) return false;  // a bare basic has no box
  if (!inScreenSpace) {
    return boxesOverlap(x, y, get_width(), get_height(), other->x, other->y, other->get_width(),
                        other->get_height());
  }
  Ref<KtCamera> cam = camera ? camera : KtG::camera;
  // The other object's position needs a point of its own, because _point holds this object's
  // position at the same time. It is put back below.
  Ref<KtPoint> otherPos = other->getScreenPosition(nullptr, cam);
  getScreenPosition(_point, cam);
  bool result = boxesOverlap(_point->x, _point->y, get_width(), get_height(), otherPos->x,
                             otherPos->y, other->get_width(), other->get_height());
  otherPos->put();
  return result;
}

// The two unnamed numbers are the position that overlapsAtCallback needs; both callbacks share the
// form the group's walk expects.
bool KtObject::overlapsCallback(const Ref<KtBasic>& objectOrGroup, double, double,
                                bool inScreenSpace, const Ref<KtCamera>& camera) {
  return overlaps(objectOrGroup, inScreenSpace, camera);
}

bool KtObject::overlapsAt(double atX, double atY, const Ref<KtBasic>& objectOrGroup,
                          bool inScreenSpace, const Ref<KtCamera>& camera) {
  KtBasic& target = *objectOrGroup;
  if (KtTypedGroupBase* group = KtTypedGroupBase::resolveGroup(&target)) {
    return KtTypedGroupBase::overlaps(
        [this](const Ref<KtBasic>& m, double mx, double my, bool s, const Ref<KtCamera>& c) {
          return overlapsAtCallback(m, mx, my, s, c);
        },
        group, atX, atY, inScreenSpace, camera);
  }
  // For example, with the map at 0 and this object at 10, an atX of 15 puts the map at -5; the
  // distance between them is 15 either way.
  if (KtBaseTilemap* map = asTilemap(&target)) {
    // Moving the map by the opposite offset answers for this object standing at (atX, atY).
    return map->overlapsAt(map->x - (atX - x), map->y - (atY - y), self<KtBasic>(), inScreenSpace,
                           camera);
  }
  if (inScreenSpace) return overlaps(objectOrGroup, true, camera);
  auto* other = dynamic_cast<KtObject*>(&target);
  if (!other) return false;
  return boxesOverlap(atX, atY, get_width(), get_height(), other->x, other->y, other->get_width(),
                      other->get_height());
}

bool KtObject::overlapsAtCallback(const Ref<KtBasic>& objectOrGroup, double atX, double atY,
                                  bool inScreenSpace, const Ref<KtCamera>& camera) {
  return overlapsAt(atX, atY, objectOrGroup, inScreenSpace, camera);
}

bool KtObject::overlapsPoint(const Ref<KtPoint>& point, bool inScreenSpace,
                             const Ref<KtCamera>& camera) {
  KtPoint& p = *point;
  if (!inScreenSpace) {
    // The coordinates are copied first because putWeak may give the point back for reuse. The left
    // and top edges belong to the box and the right and bottom ones do not, so a point on the line
    // between two adjoining boxes is in just one of them.
    double px = p.x, py = p.y;
    p.putWeak();
    return px >= x && px < x + get_width() && py >= y && py < y + get_height();
  }
  Ref<KtCamera> cam = camera ? camera : KtG::camera;
  // The point is given in world coordinates and moves with the full scroll, while the object's own
  // screen position follows its scroll factor.
  double px = p.x - cam->scroll->x;
  double py = p.y - cam->scroll->y;
  getScreenPosition(_point, cam);
  p.putWeak();
  return px >= _point->x && px < _point->x + get_width() && py >= _point->y &&
         py < _point->y + get_height();
}

bool KtObject::inWorldBounds() {
  const KtRect& w = *KtG::worldBounds;
  // Being partly inside is enough; a box that only touches the border is outside.
  return x + get_width() > w.x && x < w.x + w.width && y + get_height() > w.y && y < w.y + w.height;
}

bool KtObject::isTouching(int32_t direction) {
  // direction may combine several sides, and one of them is enough. The flags come from collisions
  // since the last update, so ask after colliding and before the next update clears them.
  return (touching & direction) > NONE;
}

bool KtObject::justTouched(int32_t direction) {
  // With combined sides, earlier contact on any of them rules it out: an object that touched on
  // the left before and touches on the right now has not just touched LEFT | RIGHT.
  return (touching & direction) > NONE && (wasTouching & direction) <= NONE;
}

bool KtObject::separate(const Ref<KtObject>& object1, const Ref<KtObject>& object2) {
  // Two statements rather than one condition, because a success along x must not skip y. The order
  // matters too: the y pass uses the horizontal position that the x pass leaves behind.
  bool separatedX = separateX(object1, object2);
  bool separatedY = separateY(object1, object2);
  return separatedX || separatedY;
}

bool KtObject::separateX(const Ref<KtObject>& object1, const Ref<KtObject>& object2) {
  KtObject& o1 = *object1;
  KtObject& o2 = *object2;
  // Neither could be pushed, so the pair is dropped before any touch flag is set.
  if (o1.immovable && o2.immovable) return false;
  // The map finds what the object meets and gets this same function as its callback. The extra
  // true below is passed when the map is the second object.
  if (KtBaseTilemap* map = asTilemap(&o1)) return map->overlapsWithCallback(object2, &separateX);
  if (KtBaseTilemap* map = asTilemap(&o2)) {
    return map->overlapsWithCallback(object1, &separateX, true);
  }
  double overlap = computeOverlapX(object1, object2, true);
  if (overlap == 0) return false;
  double v1 = o1.velocity->x;
  double v2 = o2.velocity->x;
  if (!o1.immovable && !o2.immovable) {
    // Each object takes half of the push. If object 1 moved from 4 to 8, is 10 wide and meets a
    // resting object at 16, the overlap is 2, and they end at 7 and 17 with their edges touching.
    overlap *= 0.5;
    o1.set_x(o1.x - overlap);
    o2.set_x(o2.x + overlap);
    if (massesExchangeable(o1.mass, o2.mass)) {
      // n1 is the speed at which object 1 would carry object 2's kinetic energy, and n2 the
      // reverse. Elasticity then scales how far each ends from the average of the two. With equal
      // masses and velocities of 100 and 0, the average is 50: an elasticity of 0 leaves both at
      // 50, and 1 swaps them to 0 and 100.
      double n1 = std::sqrt(v2 * v2 * o2.mass / o1.mass) * sign(v2);
      double n2 = std::sqrt(v1 * v1 * o1.mass / o2.mass) * sign(v1);
      double avg = (n1 + n2) * 0.5;
      n1 -= avg;
      n2 -= avg;
      o1.velocity->set_x(avg + n1 * o1.elasticity);
      o2.velocity->set_x(avg + n2 * o2.elasticity);
    }
  } else if (!o1.immovable) {
    o1.set_x(o1.x - overlap);
    // Against an immovable object the mass plays no part. With an elasticity of 0 the object takes
    // on the other's velocity; with 0.5, running at 100 into one at rest, it leaves at -50.
    o1.velocity->set_x(v2 - v1 * o1.elasticity);
  } else {
    o2.set_x(o2.x + overlap);
    o2.velocity->set_x(v1 - v2 * o2.elasticity);
  }
  return true;
}

bool KtObject::separateY(const Ref<KtObject>& object1, const Ref<KtObject>& object2) {
  KtObject& o1 = *object1;
  KtObject& o2 = *object2;
  if (o1.immovable && o2.immovable) return false;
  if (KtBaseTilemap* map = asTilemap(&o1)) return map->overlapsWithCallback(object2, &separateY);
  if (KtBaseTilemap* map = asTilemap(&o2)) {
    return map->overlapsWithCallback(object1, &separateY, true);
  }
  // The platform rule compares the movements from before the push.
  double d1 = o1.y - o1.last->y;
  double d2 = o2.y - o2.last->y;
  double overlap = computeOverlapY(object1, object2, true);
  if (overlap == 0) return false;
  double v1 = o1.velocity->y;
  double v2 = o2.velocity->y;
  if (!o1.immovable && !o2.immovable) {
    overlap *= 0.5;
    o1.set_y(o1.y - overlap);
    o2.set_y(o2.y + overlap);
    if (massesExchangeable(o1.mass, o2.mass)) {
      double n1 = std::sqrt(v2 * v2 * o2.mass / o1.mass) * sign(v2);
      double n2 = std::sqrt(v1 * v1 * o1.mass / o2.mass) * sign(v1);
      double avg = (n1 + n2) * 0.5;
      n1 -= avg;
      n2 -= avg;
      o1.velocity->set_y(avg + n1 * o1.elasticity);
      o2.velocity->set_y(avg + n2 * o2.elasticity);
    }
  } else if (!o1.immovable) {
    o1.set_y(o1.y - overlap);
    o1.velocity->set_y(v2 - v1 * o1.elasticity);
    // y grows downwards, so d1 > d2 means that object 1 came down onto object 2. It is then
    // carried along by the other's sideways movement in this step: a platform that went from 100
    // to 103 moves its rider by 3. An inactive carrier, or one with moves off, does not carry.
    if (o1.collisonXDrag && o2.active && o2.moves && d1 > d2) {
      o1.set_x(o1.x + o2.x - o2.last->x);
    }
  } else {
    o2.set_y(o2.y + overlap);
    o2.velocity->set_y(v1 - v2 * o2.elasticity);
    // The same rule with the roles exchanged: object 2 came down onto object 1.
    if (o2.collisonXDrag && o1.active && o1.moves && d1 < d2) {
      o2.set_x(o2.x + o1.x - o1.last->x);
    }
  }
  return true;
}

// Finds contact as separate does but pushes nothing. Two immovable objects are tested as well, and
// the depth of the overlap is not limited.
bool KtObject::updateTouchingFlags(const Ref<KtObject>& object1, const Ref<KtObject>& object2) {
  bool touchedX = updateTouchingFlagsX(object1, object2);
  bool touchedY = updateTouchingFlagsY(object1, object2);
  return touchedX || touchedY;
}

bool KtObject::updateTouchingFlagsX(const Ref<KtObject>& object1, const Ref<KtObject>& object2) {
  if (KtBaseTilemap* map = asTilemap(object1.get())) {
    return map->overlapsWithCallback(object2, &updateTouchingFlagsX);
  }
  if (KtBaseTilemap* map = asTilemap(object2.get())) {
    return map->overlapsWithCallback(object1, &updateTouchingFlagsX, true);
  }
  // The flags are set inside computeOverlapX; the result here only tells whether there was
  // contact.
  return computeOverlapX(object1, object2, false) != 0;
}

bool KtObject::updateTouchingFlagsY(const Ref<KtObject>& object1, const Ref<KtObject>& object2) {
  if (KtBaseTilemap* map = asTilemap(object1.get())) {
    return map->overlapsWithCallback(object2, &updateTouchingFlagsY);
  }
  if (KtBaseTilemap* map = asTilemap(object2.get())) {
    return map->overlapsWithCallback(object1, &updateTouchingFlagsY, true);
  }
  return computeOverlapY(object1, object2, false) != 0;
}

namespace {

// One axis of the separation. Along x the hulls are the areas swept along x at the height
// from before the step; along y, the areas swept along y at the horizontal position after
// any separation along x.
double computeOverlapAlong(KtObject& o1, KtObject& o2, bool alongX, bool checkMaxOverlap) {
  const double p1 = alongX ? o1.x : o1.y, p2 = alongX ? o2.x : o2.y;
  const double d1 = p1 - (alongX ? o1.last->x : o1.last->y);
  const double d2 = p2 - (alongX ? o2.last->x : o2.last->y);
  // Objects that moved alike (standing still included) are not separated on this axis.
  if (d1 == d2) return 0;
  const double a1 = d1 > 0 ? d1 : -d1;
  const double a2 = d2 > 0 ? d2 : -d2;
  const double w1 = o1.get_width(), h1 = o1.get_height();
  const double w2 = o2.get_width(), h2 = o2.get_height();
  KtRect& hull1 = *KtObject::_firstSeparateKtRect;
  KtRect& hull2 = *KtObject::_secondSeparateKtRect;
  if (alongX) {
    // The hull starts at the smaller of the old and new positions and is widened by the distance
    // moved. A box 10 wide that went from 4 to 8, or from 8 to 4, gets a hull from 4 to 18. Fast
    // objects that passed each other within one step are found this way.
    hull1.set(o1.x - (d1 > 0 ? d1 : 0), o1.last->y, w1 + a1, h1);
    hull2.set(o2.x - (d2 > 0 ? d2 : 0), o2.last->y, w2 + a2, h2);
  } else {
    hull1.set(o1.x, o1.y - (d1 > 0 ? d1 : 0), w1, h1 + a1);
    hull2.set(o2.x, o2.y - (d2 > 0 ? d2 : 0), w2, h2 + a2);
  }
  if (!boxesOverlap(hull1.x, hull1.y, hull1.width, hull1.height, hull2.x, hull2.y, hull2.width,
                    hull2.height)) {
    return 0;
  }
  const double s1 = alongX ? w1 : h1, s2 = alongX ? w2 : h2;
  // The sides facing each other: object 1's leading side when it moved towards larger values.
  const int32_t low = alongX ? KtObject::LEFT : KtObject::UP;
  const int32_t high = alongX ? KtObject::RIGHT : KtObject::DOWN;
  // The deepest overlap that this step's movement can explain, plus the slack. With movements of 4
  // and 0 and a bias of 4 the limit is 8; anything deeper was there before the step, and separate
  // leaves it alone instead of throwing the objects apart.
  const double maxOverlap = a1 + a2 + KtObject::SEPARATE_BIAS;
  const bool forward = d1 > d2;
  // Positive when object 1 came from the smaller side and negative otherwise, so taking it from
  // object 1's position always moves that object back. With object 1 at 18 and 10-wide object 2 at
  // 10, moving left gives -2 and a corrected position of 20.
  const double overlap = forward ? p1 + s1 - p2 : p1 - s2 - p2;
  const int32_t side1 = forward ? high : low, side2 = forward ? low : high;
  // Both facing sides must allow the collision. A platform that allows only UP stops an object
  // falling onto it, but one rising from below meets its DOWN side and passes through.
  if ((checkMaxOverlap && (forward ? overlap : -overlap) > maxOverlap) ||
      !(o1.allowCollisions & side1) || !(o2.allowCollisions & side2)) {
    return 0;
  }
  // Set only when every test has passed, and added to the flags from other contacts since the last
  // update.
  o1.touching |= side1;
  o2.touching |= side2;
  return overlap;
}

}  // namespace

double KtObject::computeOverlapX(const Ref<KtObject>& object1, const Ref<KtObject>& object2,
                                 bool checkMaxOverlap) {
  return computeOverlapAlong(*object1, *object2, true, checkMaxOverlap);
}

double KtObject::computeOverlapY(const Ref<KtObject>& object1, const Ref<KtObject>& object2,
                                 bool checkMaxOverlap) {
  return computeOverlapAlong(*object1, *object2, false, checkMaxOverlap);
}

}  // namespace kite

VELLUM_DEFINE_CLASS(kite::KtObject, "kite.KtObject", kite::KtBasic) {
  // Properties are read straight from the field but written through the setter, so a write by name
  // does the same work as one from C++. solid has no field of its own, being derived from
  // allowCollisions, and so uses a getter too.
  c.property("x", &KtObject::x, &KtObject::set_x)
      .property("y", &KtObject::y, &KtObject::set_y)
      .property("width", &KtObject::width, &KtObject::set_width)
      .property("height", &KtObject::height, &KtObject::set_height)
      .field("pixelPerfectPosition", &KtObject::pixelPerfectPosition)
      .property("angle", &KtObject::angle, &KtObject::set_angle)
      .property("moves", &KtObject::moves, &KtObject::set_moves)
      .property("immovable", &KtObject::immovable, &KtObject::set_immovable)
      .field("scrollFactor", &KtObject::scrollFactor)
      .field("velocity", &KtObject::velocity)
      .field("acceleration", &KtObject::acceleration)
      .field("drag", &KtObject::drag)
      .field("maxVelocity", &KtObject::maxVelocity)
      .field("last", &KtObject::last)
      .field("mass", &KtObject::mass)
      .field("elasticity", &KtObject::elasticity)
      .field("angularVelocity", &KtObject::angularVelocity)
      .field("angularAcceleration", &KtObject::angularAcceleration)
      .field("angularDrag", &KtObject::angularDrag)
      .field("maxAngular", &KtObject::maxAngular)
      .field("health", &KtObject::health)
      .field("touching", &KtObject::touching)
      .field("wasTouching", &KtObject::wasTouching)
      .property("allowCollisions", &KtObject::allowCollisions, &KtObject::set_allowCollisions)
      .field("collisonXDrag", &KtObject::collisonXDrag)
      .accessor("solid", &KtObject::get_solid, &KtObject::set_solid)
      .property("path", &KtObject::path, &KtObject::set_path)
      .method("hurt", &KtObject::hurt)
      .method("reset", &KtObject::reset)
      .method("setPosition", &KtObject::setPosition)
      .method("setSize", &KtObject::setSize)
      .method("overlaps", &KtObject::overlaps)
      .method("overlapsAt", &KtObject::overlapsAt)
      .method("overlapsPoint", &KtObject::overlapsPoint)
      .method("inWorldBounds", &KtObject::inWorldBounds)
      .method("isTouching", &KtObject::isTouching)
      .method("justTouched", &KtObject::justTouched)
      .constructor();
}
