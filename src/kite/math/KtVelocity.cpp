#include "kite/math/KtVelocity.h"

#include <cmath>

#include "kite/math/KtPoint.h"

namespace kite::math {

double KtVelocity::computeVelocity(double velocity, double acceleration, double drag, double max,
                                   double elapsed) {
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
    if (velocity > max)
      velocity = max;
    else if (velocity < -max)
      velocity = -max;
  }
  return velocity;
}

vellum::core::Ref<KtPoint> KtVelocity::velocityFromAngle(double angle, double speed) {
  double a = 3.141592653589793 / 180 * angle;
  return KtPoint::get(std::cos(a) * speed, std::sin(a) * speed);
}

}  // namespace kite::math
