/*
 * Computes each eased value in closed form from t alone, with no state beyond the constants below.
 * Within a family the Out curve is the In curve turned about the middle, Out(t) = 1 - In(1 - t).
 * Outside the elastic family, an InOut curve is In(2t) at half height up to the middle and the
 * matching Out half after it.
 */
#include "kite/tweens/KtEase.h"

#include <cmath>
#include <numbers>

namespace kite::tweens {

namespace {
constexpr double PI = std::numbers::pi;
}

const double KtEase::PI2 = PI * 0.5;
// B1, B2 and B4 are where one arc of bounce() ends and the next begins; B3, B5 and B6 are the
// midpoints of the second, third and fourth arcs.
const double KtEase::B1 = 1 / 2.75;
const double KtEase::B2 = 2 / 2.75;
const double KtEase::B3 = 1.5 / 2.75;
const double KtEase::B4 = 2.5 / 2.75;
const double KtEase::B5 = 2.25 / 2.75;
const double KtEase::B6 = 2.625 / 2.75;
const double KtEase::ELASTIC_AMPLITUDE = 1;
const double KtEase::ELASTIC_PERIOD = 0.4;

double KtEase::quadIn(double t) {
  return t * t;
}
double KtEase::quadOut(double t) {
  return -((t - 2) * t);
}
double KtEase::quadInOut(double t) {
  if (t <= 0.5) return t * t * 2;
  return (t - 1) * (t - 1) * (-2) + 1;
}

double KtEase::cubeIn(double t) {
  return t * t * t;
}
double KtEase::cubeOut(double t) {
  const double u = t - 1;
  return u * u * u + 1;
}
double KtEase::cubeInOut(double t) {
  if (t <= 0.5) return t * t * t * 4;
  const double u = t - 1;
  return u * u * u * 4 + 1;
}

double KtEase::quartIn(double t) {
  return t * t * t * t;
}
double KtEase::quartOut(double t) {
  const double u = t - 1;
  return 1 - u * u * u * u;
}
double KtEase::quartInOut(double t) {
  if (t <= 0.5) return t * t * t * t * 8;
  // u runs from -1 to 0 over the second half: t = 0.75 gives u = -0.5 and (1 - 0.0625) * 0.5 + 0.5
  // = 0.96875.
  const double u = (t + t) - 2;
  return (1 - u * u * u * u) * 0.5 + 0.5;
}

double KtEase::quintIn(double t) {
  return t * t * t * t * t;
}
double KtEase::quintOut(double t) {
  const double u = t - 1;
  return u * u * u * u * u + 1;
}
double KtEase::quintInOut(double t) {
  const double u = t + t;
  if (u < 1) return u * u * u * u * u * 0.5;
  const double v = u - 2;
  return (v * v * v * v * v + 2) * 0.5;
}

double KtEase::sineIn(double t) {
  return 1 - std::cos(t * PI2);
}
double KtEase::sineOut(double t) {
  return std::sin(t * PI2);
}
double KtEase::sineInOut(double t) {
  return std::cos(t * PI) * (-0.5) + 0.5;
}

// 7.5625 is 2.75 squared, so the arcs meet at a value of 1: at x = B1 the first gives 1, and the
// second gives 0.25 + 0.75. Changing one constant alone opens a jump between arcs.
double KtEase::bounce(double x) {
  if (x < B1) return 7.5625 * x * x;
  if (x < B2) return 7.5625 * (x - B3) * (x - B3) + 0.75;
  if (x < B4) return 7.5625 * (x - B5) * (x - B5) + 0.9375;
  return 7.5625 * (x - B6) * (x - B6) + 0.984375;
}
double KtEase::bounceIn(double t) {
  return 1 - bounce(1 - t);
}
double KtEase::bounceOut(double t) {
  return bounce(t);
}
double KtEase::bounceInOut(double t) {
  if (t < 0.5) return (1 - bounce(1 - (t + t))) * 0.5;
  return bounce((t + t) - 1) * 0.5 + 0.5;
}

double KtEase::circIn(double t) {
  return -(std::sqrt(1 - t * t) - 1);
}
double KtEase::circOut(double t) {
  const double u = t - 1;
  return std::sqrt(1 - u * u);
}
double KtEase::circInOut(double t) {
  if (t <= 0.5) return (std::sqrt(t * t * (-4) + 1) - 1) * (-0.5);
  const double u = (t + t) - 2;
  return (std::sqrt(1 - u * u) + 1) * 0.5;
}

// Starts at 2^-10, about 0.00098, not at 0, and expoOut likewise ends that much short of 1.
// KtTween sets the final scale itself, so a finished run still lands exactly.
double KtEase::expoIn(double t) {
  return std::pow(2, (t - 1) * 10);
}
double KtEase::expoOut(double t) {
  return 1 - std::pow(2, t * (-10));
}
double KtEase::expoInOut(double t) {
  const double u = (t + t) - 1;
  if (t < 0.5) return std::pow(2, u * 10) * 0.5;
  return (2 - std::pow(2, u * (-10))) * 0.5;
}

// Dips below 0 until t is about 0.63: t = 0.5 gives about -0.088. Code that applies the result
// must accept values outside 0 … 1.
double KtEase::backIn(double t) {
  return (t * 2.70158 - 1.70158) * (t * t);
}
double KtEase::backOut(double t) {
  const double u = t - 1;
  return 1 - (u * (-2.70158) - 1.70158) * (u * u);
}
double KtEase::backInOut(double t) {
  const double u = t + t;
  if (u < 1) return (u * 2.70158 - 1.70158) * (u * u) * 0.5;
  const double v = (u - 1) - 1;
  return (1 - (v * (-2.70158) - 1.70158) * (v * v)) * 0.5 + 0.5;
}

namespace {
constexpr double TWO_PI = PI + PI;
// asin(1 / A) · (P / 2π): a quarter period.
double elasticShift() {
  // An amplitude below 1 would make asin return NaN. With 1 and 0.4 the shift is 0.1, which makes
  // elasticIn(1) equal 1 and elasticOut(0) equal 0, up to rounding.
  return std::asin(1 / KtEase::ELASTIC_AMPLITUDE) * (KtEase::ELASTIC_PERIOD / TWO_PI);
}
}  // namespace

double KtEase::elasticIn(double t) {
  const double u = t - 1;
  return -(std::sin((u - elasticShift()) * TWO_PI / ELASTIC_PERIOD) *
           (std::pow(2, 10 * u) * ELASTIC_AMPLITUDE));
}
double KtEase::elasticOut(double t) {
  return std::sin((t - elasticShift()) * TWO_PI / ELASTIC_PERIOD) *
             (std::pow(2, -10 * t) * ELASTIC_AMPLITUDE) +
         1;
}
double KtEase::elasticInOut(double t) {
  const double u = t - 0.5;
  // At the middle u is 0 and the wave is -1, so both branches give 0.5 and the curve has no jump
  // there.
  const double wave = std::sin(TWO_PI * (u - 0.25 * ELASTIC_PERIOD) / ELASTIC_PERIOD);
  if (t < 0.5) return wave * std::pow(2, 10 * u) * (-0.5);
  return wave * std::pow(2, -10 * u) * 0.5 + 1;
}

}  // namespace kite::tweens
