/*
 * Computes directions between sprites, points, the mouse and touches, and converts between angles,
 * facing flags and coordinates. The position-based functions subtract the start from the end and
 * pass the difference to atan2, so they share its range of -π to π and give 0 when both places
 * coincide. Points from the pool are read completely before they are released. The class keeps no
 * state, but angleBetweenMouse reads KtG::mouse, which must exist by then.
 */
#include "kite/math/KtAngle.h"

#include <cmath>
#include <limits>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/input/touch/KtTouch.h"
#include "kite/math/KtPoint.h"

namespace kite::math {

double KtAngle::wrapAngle(double angle) {
  if (!(angle > 180 || angle < -180)) return angle;  // in range, or NaN
  if (std::isinf(angle)) return std::numeric_limits<double>::quiet_NaN();
  // Stepping by whole turns is exact below 2^53, so the exact remainder gives the same
  // value as the steps would, also for angles too large to step through in time.
  double r = std::fmod(angle, 360);
  // fmod leaves r strictly between -360 and 360 with the sign of angle, so one turn is enough: 270
  // becomes -90, while -450 leaves -90 and stays.
  if (r > 180) r -= 360;
  if (r < -180) r += 360;
  return r == 0 ? 0.0 : r;  // the steps end on +0, never -0
}

// With reference points at (0, 0) and (10, 10) both differences are 10, giving about 0.785 radians
// or 45 degrees.
double KtAngle::angleBetween(const KtSprite& spriteA, const KtSprite& spriteB, bool asDegrees) {
  double dx = (spriteB.x + spriteB.origin->x) - (spriteA.x + spriteA.origin->x);
  double dy = (spriteB.y + spriteB.origin->y) - (spriteA.y + spriteA.origin->y);
  double angle = std::atan2(dy, dx);
  return asDegrees ? angle * get_TO_DEG() : angle;
}

double KtAngle::angleBetweenPoint(const KtSprite& sprite, const vellum::core::Ref<KtPoint>& target,
                                  bool asDegrees) {
  double dx = target->x - (sprite.x + sprite.origin->x);
  double dy = target->y - (sprite.y + sprite.origin->y);
  // Released only after both coordinates are read, since a pooled point may be reused. A caller
  // must not go on using a weak target.
  target->putWeak();
  double angle = std::atan2(dy, dx);
  return asDegrees ? angle * get_TO_DEG() : angle;
}

namespace {

// Works from the object's screen position and, unlike the sprite versions above, adds no origin
// here. The position is a pooled point, so it is put back once read.
double angleToScreen(KtObject& object, int32_t screenX, int32_t screenY, bool asDegrees) {
  auto p = object.getScreenPosition();
  double dx = screenX - p->x;
  double dy = screenY - p->y;
  p->put();
  double angle = std::atan2(dy, dx);
  return asDegrees ? angle * KtAngle::get_TO_DEG() : angle;
}

}  // namespace

double KtAngle::angleBetweenMouse(KtObject* object, bool asDegrees) {
  if (!object) return 0;
  return angleToScreen(*object, KtG::mouse->screenX, KtG::mouse->screenY, asDegrees);
}

double KtAngle::angleBetweenTouch(KtObject& object, const kite::input::touch::KtTouch& touch,
                                  bool asDegrees) {
  return angleToScreen(object, touch.screenX, touch.screenY, asDegrees);
}

double KtAngle::angleFromFacing(int32_t facing, bool asDegrees) {
  constexpr int32_t LEFT = KtObject::LEFT, RIGHT = KtObject::RIGHT, UP = KtObject::UP,
                    DOWN = KtObject::DOWN;
  double degrees = 0;
  // Opposite flags together, such as LEFT | RIGHT, match no case and keep 0, the same answer as
  // RIGHT.
  switch (facing) {
    case LEFT:
      degrees = 180;
      break;
    case RIGHT:
      degrees = 0;
      break;
    case UP:
      degrees = -90;
      break;
    case DOWN:
      degrees = 90;
      break;
    case UP | LEFT:
      degrees = -135;
      break;
    case UP | RIGHT:
      degrees = -45;
      break;
    case DOWN | LEFT:
      degrees = 135;
      break;
    case DOWN | RIGHT:
      degrees = 45;
      break;
    default:
      break;
  }
  return asDegrees ? degrees : degrees * get_TO_RAD();
}

// Takes the angle in degrees. Radius 10 at 90 gives y = 10 and an x of about 6e-16 rather than
// exactly 0, because π is rounded.
vellum::core::Ref<KtPoint> KtAngle::getCartesianCoords(double radius, double angle,
                                                       vellum::core::Ref<KtPoint> point) {
  if (!point) point = KtPoint::get();
  point->set_x(std::cos(get_TO_RAD() * angle) * radius);
  point->set_y(std::sin(get_TO_RAD() * angle) * radius);
  return point;
}

// The reverse of getCartesianCoords: (3, 4) gives radius 5 and about 53.13 degrees. x and y are
// copies, so the given point may be the one they were read from.
vellum::core::Ref<KtPoint> KtAngle::getPolarCoords(double x, double y,
                                                   vellum::core::Ref<KtPoint> point) {
  if (!point) point = KtPoint::get();
  point->set_x(std::sqrt(x * x + y * y));
  point->set_y(std::atan2(y, x) * get_TO_DEG());
  return point;
}

}  // namespace kite::math
