/*
 * Turns a target or an angle into motion values on a sprite, and steps a speed along one axis. The
 * move helpers find an angle, let timedSpeed choose the speed and write the velocity through aim;
 * the accelerate helpers pass their angle to accelerate, which sets acceleration and maximum
 * velocity. No state is kept here: a call sets the values once, so following a moving target takes
 * repeated calls, and nothing here stops the source on arrival.
 */
#include "kite/math/KtVelocity.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/input/touch/KtTouch.h"
#include "kite/math/KtAngle.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Num.h"

namespace kite::math {

using kite::input::touch::KtTouch;
using vellum::core::Num;
using vellum::core::Ref;

double KtVelocity::computeVelocity(double velocity, double acceleration, double drag, double max,
                                   double elapsed) {
  // Drag acts only while there is no acceleration. With drag 200 and elapsed 0.1, d is 20: a speed
  // of 100 falls to 80 and -100 rises to -80, while 10 would cross zero on either test and so
  // becomes exactly 0 instead of jittering around it.
  if (acceleration != 0) {
    velocity += acceleration * elapsed;
  } else if (drag != 0) {
    double d = drag * elapsed;
    if (velocity - d > 0)
      velocity -= d;
    else if (velocity + d < 0)
      velocity += d;
    else
      velocity = 0;
  }
  if (velocity != 0 && max != 0) {
    // max is taken as positive, because the same value bounds both directions.
    if (velocity > max)
      velocity = max;
    else if (velocity < -max)
      velocity = -max;
  }
  return velocity;
}

namespace {

double pivotX(const KtSprite& s) {
  return s.x + s.origin->x;
}
double pivotY(const KtSprite& s) {
  return s.y + s.origin->y;
}

// The speed that covers the distance from the source's pivot to (x, y) in maxTime ms.
double timedSpeed(const KtSprite& source, double x, double y, double speed, int32_t maxTime) {
  if (maxTime <= 0) return speed;
  double dx = x - pivotX(source);
  double dy = y - pivotY(source);
  // Truncated twice, here and in the result: an offset of (10, 10) is 14.14 long and counts as 14,
  // and over 4000 ms that gives 3.5, returned as 3.
  int32_t distance = Num::toInt(std::sqrt(dx * dx + dy * dy));
  return Num::toInt(distance / (maxTime / 1000.0));
}

// Replaces the velocity outright, but leaves the sprite's acceleration and maximum velocity as
// they were.
void aim(KtSprite& source, double angle, double speed) {
  source.velocity->set_x(std::cos(angle) * speed);
  source.velocity->set_y(std::sin(angle) * speed);
}

double angleToTouch(KtSprite& source, const KtTouch& touch) {
  auto p = source.getScreenPosition();
  double angle = std::atan2(touch.screenY - p->y, touch.screenX - p->x);
  // The position is a pooled point owned by this function, so it is put back once the angle has
  // been read and must not be used afterwards.
  p->put();
  return angle;
}

void accelerate(KtSprite& source, double angle, double acceleration, double maxSpeed,
                bool resetVelocity) {
  double c = std::cos(angle), s = std::sin(angle);
  if (resetVelocity) source.velocity->set(0, 0);
  source.acceleration->set(c * acceleration, s * acceleration);
  // The cosine or sine is negative for a target to the left or above, but a limit has to be
  // positive. For maxSpeed 100 at 120 degrees the shares are -50 and 86.6, stored as 50 and 86.6.
  source.maxVelocity->set(std::abs(c * maxSpeed), std::abs(s * maxSpeed));
}

}  // namespace

void KtVelocity::moveTowardsObject(KtSprite& source, const KtSprite& dest, double speed,
                                   int32_t maxTime) {
  double angle = KtAngle::angleBetween(source, dest);
  aim(source, angle, timedSpeed(source, pivotX(dest), pivotY(dest), speed, maxTime));
}

void KtVelocity::moveTowardsMouse(KtSprite& source, double speed, int32_t maxTime) {
  double angle = KtAngle::angleBetweenMouse(&source);
  // KtG::mouse is dereferenced unchecked, so it must exist before this is called.
  aim(source, angle, timedSpeed(source, KtG::mouse->screenX, KtG::mouse->screenY, speed, maxTime));
}

void KtVelocity::moveTowardsTouch(KtSprite& source, const KtTouch& touch, double speed,
                                  int32_t maxTime) {
  double angle = angleToTouch(source, touch);
  aim(source, angle, timedSpeed(source, touch.screenX, touch.screenY, speed, maxTime));
}

void KtVelocity::moveTowardsPoint(KtSprite& source, const Ref<KtPoint>& target, double speed,
                                  int32_t maxTime) {
  // A weak target is back in the pool after this, but keeps its coordinates.
  double angle = KtAngle::angleBetweenPoint(source, target);
  aim(source, angle, timedSpeed(source, target->x, target->y, speed, maxTime));
  target->putWeak();
}

void KtVelocity::accelerateTowardsObject(KtSprite& source, const KtSprite& dest,
                                         double acceleration, double maxSpeed) {
  accelerate(source, KtAngle::angleBetween(source, dest), acceleration, maxSpeed, true);
}

void KtVelocity::accelerateTowardsMouse(KtSprite& source, double acceleration, double maxSpeed) {
  accelerate(source, KtAngle::angleBetweenMouse(&source), acceleration, maxSpeed, true);
}

void KtVelocity::accelerateTowardsTouch(KtSprite& source, const KtTouch& touch, double acceleration,
                                        double maxSpeed) {
  accelerate(source, angleToTouch(source, touch), acceleration, maxSpeed, true);
}

void KtVelocity::accelerateTowardsPoint(KtSprite& source, const Ref<KtPoint>& target,
                                        double acceleration, double maxSpeed) {
  accelerate(source, KtAngle::angleBetweenPoint(source, target), acceleration, maxSpeed, true);
  target->putWeak();
}

void KtVelocity::accelerateFromAngle(KtSprite& source, double radians, double acceleration,
                                     double maxSpeed, bool resetVelocity) {
  accelerate(source, radians, acceleration, maxSpeed, resetVelocity);
}

vellum::core::Ref<KtPoint> KtVelocity::velocityFromAngle(double angle, double speed) {
  // Unlike the helpers above, this takes degrees: angle 180 with speed 100 gives x = -100 and y
  // within rounding of 0.
  double a = 3.141592653589793 / 180 * angle;
  return KtPoint::get(std::cos(a) * speed, std::sin(a) * speed);
}

vellum::core::Ref<KtPoint> KtVelocity::velocityFromFacing(const KtSprite& sprite, double speed) {
  // The angle handed on has to be in degrees, not in the radians that aim and accelerate use.
  return velocityFromAngle(KtAngle::angleFromFacing(sprite.facing, true), speed);
}

}  // namespace kite::math
