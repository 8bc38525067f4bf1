#pragma once

#include "vellum/core/Ref.h"

namespace kite::math {

class KtPoint;

// Motion helpers for engine objects.
class KtVelocity {
 public:
  KtVelocity() = delete;

  // One axis of one step: acceleration, else drag toward zero (never past it), then the
  // limit; a limit of 0 means none.
  static double computeVelocity(double velocity, double acceleration, double drag, double max,
                                double elapsed);
  // (cos, sin) × speed of an angle in degrees, in a point from the pool that the caller owns.
  static vellum::core::Ref<KtPoint> velocityFromAngle(double angle, double speed);
};

}  // namespace kite::math
