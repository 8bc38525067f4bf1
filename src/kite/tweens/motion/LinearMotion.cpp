/*
 * Moves an object along a straight line, with x and y derived from the start point and a signed
 * move. The base update hands over the previous position first, so the finishing step hands over
 * again.
 */
#include "kite/tweens/motion/LinearMotion.h"

#include <cmath>

#include "vellum/core/Reflect.h"

namespace kite::tweens::motion {

using vellum::core::Ref;

void LinearMotion::update(double elapsed) {
  Motion::update(elapsed);
  x = _fromX + _moveX * scale;
  y = _fromY + _moveY * scale;
  // At the end and out of time (the start delay not counted): finished.
  if (x == _fromX + _moveX && y == _fromY + _moveY && active && _secondsSinceStart >= duration)
    finished = true;
  if (finished) postUpdate();
}

Ref<LinearMotion> LinearMotion::setMotion(double fromX, double fromY, double toX, double toY,
                                          double durationOrSpeed, bool useDuration) {
  // A negative value means not measured yet; without this reset a second setup would reuse the old
  // length.
  _distance = -1;
  x = _fromX = fromX;
  y = _fromY = fromY;
  _moveX = toX - fromX;
  _moveY = toY - fromY;
  // The moves must be set by now: 3 and 4 give a length of 5, so speed 2.5 lasts 2 seconds.
  duration = durationOf(durationOrSpeed, useDuration, useDuration ? 0 : get_distance());
  start();
  return self<LinearMotion>();
}

double LinearMotion::get_distance() {
  if (_distance >= 0) return _distance;
  return _distance = std::sqrt(_moveX * _moveX + _moveY * _moveY);
}

}  // namespace kite::tweens::motion

VELLUM_DEFINE_CLASS(kite::tweens::motion::LinearMotion, "kite.tweens.motion.LinearMotion",
                    kite::tweens::motion::Motion) {
  c.accessor("distance", &kite::tweens::motion::LinearMotion::get_distance);
}
