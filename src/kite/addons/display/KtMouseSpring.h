#pragma once

#include <memory>

#include "vellum/core/Ref.h"

namespace kite::addons::display {

class KtExtendedSprite;

// Pulls its sprite towards the mouse: an acceleration in proportion to the distance, the speed
// damped every step. The step is a fixed amount per update, not per second.
class KtMouseSpring {
 public:
  explicit KtMouseSpring(const vellum::core::Ref<KtExtendedSprite>& sprite,
                         bool retainVelocity = false, double tension = 0.1,
                         double friction = 0.95, double gravity = 0);
  virtual ~KtMouseSpring() = default;

  // The owner; weak, since the sprite owns the spring.
  vellum::core::WeakRef<KtExtendedSprite> sprite;
  double tension = 0.1;
  double friction = 0.95;
  double gravity = 0;
  bool _retainVelocity = false;
  double _vx = 0;
  double _vy = 0;
  double _dx = 0;
  double _dy = 0;
  double _ax = 0;
  double _ay = 0;

  virtual void update(double elapsed);
  virtual void reset();
};

}  // namespace kite::addons::display
