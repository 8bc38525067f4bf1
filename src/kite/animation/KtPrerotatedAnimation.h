#pragma once

#include <cstdint>

#include "kite/animation/KtBaseAnimation.h"

namespace kite::animation {

// The pseudo-animation of a sprite whose graphic holds baked rotations: it follows the
// sprite's angle and shows the nearest rotation. The controller keeps it outside its named
// animations and never makes it current, so every index it takes is shown.
class KtPrerotatedAnimation : public KtBaseAnimation {
  VELLUM_CLASS(KtPrerotatedAnimation)

 public:
  static constexpr const char* PREROTATED = "prerotated_animation";

  // `baked` degrees between two rotations; 360 / baked of them, rounded halves up.
  void init(KtAnimationController* parent, double baked);

  // Shows the rotation nearest to the angle (in degrees, any sign or size) when it differs
  // from the one shown. Without rotations (baked not in (0, 720]) only the angle is kept.
  virtual double set_angle(double value);
  int32_t set_curIndex(int32_t value) override;
  // Same step, angle 0, index 0.
  vellum::core::Ref<KtBaseAnimation> clone(KtAnimationController* newParent) override;

  int32_t rotations = 0;
  double baked = 0;
  double angle = 0;
};

}  // namespace kite::animation
