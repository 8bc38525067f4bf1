/*
 * Evaluates a quadratic curve over time and measures its length. setMotion stores the three
 * points, turns a speed or a duration into the run's duration and starts the motion; update then
 * places x and y on the curve at the current scale. The length comes from a closed form where that
 * is finite, and from a projection onto one line otherwise.
 */
#include "kite/tweens/motion/QuadMotion.h"

#include <algorithm>
#include <cmath>

#include "kite/math/KtPoint.h"
#include "vellum/core/Reflect.h"

namespace kite::tweens::motion {

using kite::math::KtPoint;
using vellum::core::Ref;

namespace {

// The course runs along one line: its position there is a quadratic in t whose derivative is
// linear, so the length is the distance covered up to the turning point (if the course turns
// back inside the run) plus the distance back.
double straightLength(double fromX, double fromY, double controlX, double controlY, double toX,
                      double toY) {
  double dx = toX - fromX, dy = toY - fromY;
  // Coinciding ends give no direction, so the control point supplies it. From (0,0) over control
  // (10,0) back to (0,0), sc is 10, s1 is 0, turn is 0.5 and at is 5, so the length is 5 + 5 = 10.
  if (dx == 0 && dy == 0) {
    dx = controlX - fromX;
    dy = controlY - fromY;
  }
  const double norm = std::sqrt(dx * dx + dy * dy);
  if (norm == 0) return 0;
  dx /= norm;
  dy /= norm;
  const double sc = (controlX - fromX) * dx + (controlY - fromY) * dy;
  const double s1 = (toX - fromX) * dx + (toY - fromY) * dy;
  // s(t) = 2(1 − t)t·sc + t²·s1, s'(t) = 2sc + 2t(s1 − 2sc).
  const double slope = s1 - 2 * sc;
  if (slope != 0) {
    const double turn = -sc / slope;
    if (turn > 0 && turn < 1) {
      const double at = 2 * (1 - turn) * turn * sc + turn * turn * s1;
      return std::abs(at) + std::abs(s1 - at);
    }
  }
  return std::abs(s1);
}

}  // namespace

// The squared speed along the curve is A·t² + B·t + C, and the result is the integral of its root
// from 0 to 1. Evenly spaced points such as 0, 5, 10 on a line make A zero, so B / R is 0 / 0 and
// the finite check below hands over to straightLength.
double QuadMotion::curveLength(double fromX, double fromY, double controlX, double controlY,
                               double toX, double toY) {
  Ref<KtPoint> a = KtPoint::get(fromX - 2 * controlX + toX, fromY - 2 * controlY + toY);
  Ref<KtPoint> b = KtPoint::get(2 * controlX - 2 * fromX, 2 * controlY - 2 * fromY);
  const double A = 4 * (a->x * a->x + a->y * a->y);
  const double B = 4 * (a->x * b->x + a->y * b->y);
  const double C = b->x * b->x + b->y * b->y;
  a->put();
  b->put();
  const double S = 2 * std::sqrt(A + B + C);
  const double R = std::sqrt(A);
  const double R3 = 2 * A * R;
  const double Q = 2 * std::sqrt(C);
  const double K = B / R;
  const double length =
      (R3 * S + R * B * (S - Q) + (4 * C * A - B * B) * std::log((2 * R + K + S) / (K + Q))) /
      (4 * R3);
  if (std::isfinite(length)) return length;
  return straightLength(fromX, fromY, controlX, controlY, toX, toY);
}

void QuadMotion::update(double elapsed) {
  Motion::update(elapsed);
  const double t = scale, u = 1 - t;
  x = _fromX * u * u + _controlX * 2 * u * t + _toX * t * t;
  y = _fromY * u * u + _controlY * 2 * u * t + _toY * t * t;
  if (finished) postUpdate();
}

Ref<QuadMotion> QuadMotion::setMotion(double fromX, double fromY, double controlX, double controlY,
                                      double toX, double toY, double durationOrSpeed,
                                      bool useDuration) {
  _distance = -1;
  x = _fromX = fromX;
  y = _fromY = fromY;
  _controlX = controlX;
  _controlY = controlY;
  _toX = toX;
  _toY = toY;
  // A speed needs the curve's length, which get_distance() measures from x and y, so the position
  // and the other points must be stored before this line. A given duration skips the measuring.
  duration = durationOf(durationOrSpeed, useDuration, useDuration ? 0 : get_distance());
  start();
  return self<QuadMotion>();
}

double QuadMotion::get_distance() {
  if (_distance >= 0) return _distance;
  return curveLength(x, y, _controlX, _controlY, _toX, _toY);
}

}  // namespace kite::tweens::motion

VELLUM_DEFINE_CLASS(kite::tweens::motion::QuadMotion, "kite.tweens.motion.QuadMotion",
                    kite::tweens::motion::Motion) {
  c.accessor("distance", &kite::tweens::motion::QuadMotion::get_distance);
}
