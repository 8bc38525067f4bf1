/*
 * Moves an object once around a circle by sweeping an angle in radians and placing x and y from
 * it. The base update hands over the position of the previous step before the new one is computed,
 * so the finishing step hands over once more to reach the end.
 */
#include "kite/tweens/motion/CircularMotion.h"

#include <cmath>
#include <numbers>

#include "vellum/core/Reflect.h"

namespace kite::tweens::motion {

using vellum::core::Ref;

namespace {
constexpr double PI = std::numbers::pi;
}

void CircularMotion::update(double elapsed) {
  Motion::update(elapsed);
  angle = _angleStart + _angleFinish * scale;
  place();
  if (finished) postUpdate();
}

void CircularMotion::place() {
  x = _centerX + std::cos(angle) * _radius;
  y = _centerY + std::sin(angle) * _radius;
}

Ref<CircularMotion> CircularMotion::setMotion(double centerX, double centerY, double radius,
                                              double angle_, bool clockwise, double durationOrSpeed,
                                              bool useDuration) {
  _centerX = centerX;
  _centerY = centerY;
  _radius = radius;
  // The sign is flipped because y grows downwards on screen: 90 degrees becomes -π/2, a point
  // above the centre.
  angle = _angleStart = angle_ * PI / -180;
  _angleFinish = clockwise ? PI * 2 : -PI * 2;
  // On the start point already, so the first step (which hands over the previous position)
  // does not show the object at the origin.
  place();
  // As a speed, 100 on a radius of 50 gives about 314.16 / 100, or 3.14 seconds.
  duration = durationOf(durationOrSpeed, useDuration, useDuration ? 0 : get_circumference());
  start();
  return self<CircularMotion>();
}

double CircularMotion::get_circumference() {
  return PI * 2 * _radius;
}

}  // namespace kite::tweens::motion

VELLUM_DEFINE_CLASS(kite::tweens::motion::CircularMotion, "kite.tweens.motion.CircularMotion",
                    kite::tweens::motion::Motion) {
  c.field("angle", &kite::tweens::motion::CircularMotion::angle)
      .accessor("circumference", &kite::tweens::motion::CircularMotion::get_circumference);
}
