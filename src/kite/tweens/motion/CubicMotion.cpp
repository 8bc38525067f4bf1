/*
 * Moves an object along a cubic curve, evaluating the same polynomial for x and y at the current
 * progress. The position is computed after the base update has handed over the previous one, hence
 * the extra hand-over on the finishing step.
 */
#include "kite/tweens/motion/CubicMotion.h"

#include "vellum/core/Reflect.h"

namespace kite::tweens::motion {

using vellum::core::Ref;

namespace {
double cubic(double t, double from, double a, double b, double to) {
  // With values 0, 0, 10, 10 and t 0.5 the terms are 0, 7.5 and -2.5, giving 5.
  return 3 * t * (a - from) +
         (3 * t * t * (from - 2 * a + b) + t * t * t * (3 * (a - b) + to - from)) + from;
}
}  // namespace

void CubicMotion::update(double elapsed) {
  Motion::update(elapsed);
  x = cubic(scale, _fromX, _aX, _bX, _toX);
  y = cubic(scale, _fromY, _aY, _bY, _toY);
  if (finished) postUpdate();
}

Ref<CubicMotion> CubicMotion::setMotion(double fromX, double fromY, double aX, double aY, double bX,
                                        double bY, double toX, double toY, double duration_) {
  x = _fromX = fromX;
  y = _fromY = fromY;
  _aX = aX;
  _aY = aY;
  _bX = bX;
  _bY = bY;
  _toX = toX;
  _toY = toY;
  duration = duration_;
  start();
  return self<CubicMotion>();
}

}  // namespace kite::tweens::motion

VELLUM_DEFINE_CLASS(kite::tweens::motion::CubicMotion, "kite.tweens.motion.CubicMotion",
                    kite::tweens::motion::Motion) {}
