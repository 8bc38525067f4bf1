#pragma once

#include "vellum/core/Callable.h"

namespace kite::tweens {

// Maps a tween's linear progress (0 … 1) to its eased progress.
using EasingFunction = vellum::core::Callable<double(double)>;

// The engine's easing functions. So far the one the engine itself uses.
class KtEase {
 public:
  KtEase() = delete;

  // Quadratic ease-out: fast at the start, slow at the end.
  static double quadOut(double t) { return -t * (t - 2); }
};

}  // namespace kite::tweens
