#pragma once

#include <cstdint>

#include "vellum/core/Ref.h"

namespace kite {
class KtSprite;
}
namespace kite::input::touch {
class KtTouch;
}

namespace kite::math {

class KtPoint;

// Motion helpers for engine objects. The move and accelerate helpers aim from the source's
// reference point (position plus origin) and write only its velocity, acceleration and
// maximum velocity; its own update then moves it.
class KtVelocity {
 public:
  KtVelocity() = delete;

  // One axis of one step: acceleration, else drag toward zero (never past it), then the
  // limit; a limit of 0 means none.
  static double computeVelocity(double velocity, double acceleration, double drag, double max,
                                double elapsed);

  // Sets the velocity towards the target at `speed`, or, with a maximum time in
  // milliseconds above 0, at the whole-pixel speed that covers the truncated distance in
  // that time. The mouse and touch forms aim from the source's screen position but measure
  // the distance from its world position.
  static void moveTowardsObject(KtSprite& source, const KtSprite& dest, double speed = 60,
                                int32_t maxTime = 0);
  static void moveTowardsMouse(KtSprite& source, double speed = 60, int32_t maxTime = 0);
  static void moveTowardsTouch(KtSprite& source, const kite::input::touch::KtTouch& touch,
                               double speed = 60, int32_t maxTime = 0);
  // A weak target goes back to the pool.
  static void moveTowardsPoint(KtSprite& source, const vellum::core::Ref<KtPoint>& target,
                               double speed = 60, int32_t maxTime = 0);

  // Stops the source and accelerates it towards the target; each axis of the maximum
  // velocity gets its share of `maxSpeed`, always positive.
  static void accelerateTowardsObject(KtSprite& source, const KtSprite& dest, double acceleration,
                                      double maxSpeed);
  static void accelerateTowardsMouse(KtSprite& source, double acceleration, double maxSpeed);
  static void accelerateTowardsTouch(KtSprite& source, const kite::input::touch::KtTouch& touch,
                                     double acceleration, double maxSpeed);
  static void accelerateTowardsPoint(KtSprite& source, const vellum::core::Ref<KtPoint>& target,
                                     double acceleration, double maxSpeed);
  // As the above along an angle in radians; the velocity is zeroed only with `resetVelocity`.
  static void accelerateFromAngle(KtSprite& source, double radians, double acceleration,
                                  double maxSpeed, bool resetVelocity = true);

  // (cos, sin) × speed of an angle in degrees, in a point from the pool that the caller owns.
  static vellum::core::Ref<KtPoint> velocityFromAngle(double angle, double speed);
  // The same for the sprite's facing; a facing that names no direction points right.
  static vellum::core::Ref<KtPoint> velocityFromFacing(const KtSprite& sprite, double speed);
};

}  // namespace kite::math
