#pragma once

#include "vellum/core/Callable.h"

namespace kite::tweens {

// Maps a tween's linear progress (0 … 1) to its eased progress.
using EasingFunction = vellum::core::Callable<double(double)>;

// The engine's thirty easing functions: ten curve families, each as In (the curve shows at
// the start), Out (at the end) and InOut (both halves). Pure functions; the order of the
// operations is fixed, so results are the same to the bit on every build (replays depend on
// it). Outside 0 … 1 they follow their formulas (the circ family gives NaN where its root
// does).
class KtEase {
 public:
  KtEase() = delete;

  static const double PI2;
  static const double B1;
  static const double B2;
  static const double B3;
  static const double B4;
  static const double B5;
  static const double B6;
  static const double ELASTIC_AMPLITUDE;
  static const double ELASTIC_PERIOD;

  static double quadIn(double t);
  static double quadOut(double t);
  static double quadInOut(double t);
  static double cubeIn(double t);
  static double cubeOut(double t);
  static double cubeInOut(double t);
  static double quartIn(double t);
  static double quartOut(double t);
  static double quartInOut(double t);
  static double quintIn(double t);
  static double quintOut(double t);
  static double quintInOut(double t);
  static double sineIn(double t);
  static double sineOut(double t);
  static double sineInOut(double t);
  static double bounceIn(double t);
  static double bounceOut(double t);
  static double bounceInOut(double t);
  static double circIn(double t);
  static double circOut(double t);
  static double circInOut(double t);
  static double expoIn(double t);
  static double expoOut(double t);
  static double expoInOut(double t);
  static double backIn(double t);
  static double backOut(double t);
  static double backInOut(double t);
  static double elasticIn(double t);
  static double elasticOut(double t);
  static double elasticInOut(double t);

  // The bounce curve the three bounce functions share: four parabolas.
  static double bounce(double x);
};

}  // namespace kite::tweens
