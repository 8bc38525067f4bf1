/*
 * Turns an angle into the index of the nearest baked rotation and hands it to the controller,
 * which shows it. init derives the number of rotations from the step, and set_angle relies on that
 * count to wrap its result.
 */
#include "kite/animation/KtPrerotatedAnimation.h"

#include <cmath>

#include "kite/animation/KtAnimationController.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::animation {

using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

void KtPrerotatedAnimation::init(KtAnimationController* parent_, double baked_) {
  angle = 0;
  KtBaseAnimation::init(parent_, PREROTATED);
  baked = baked_;
  // A step of 22.5 gives 16.5, floored to 16 rotations.
  rotations = Num::floorInt(360 / baked + 0.5);
}

double KtPrerotatedAnimation::set_angle(double value) {
  // No rotations to choose from: a remainder by zero rotations would be undefined.
  Ref<KtPrerotatedAnimation> keep = mayCallOut() ? self<KtPrerotatedAnimation>() : nullptr;
  // A step of 720 still rounds to one rotation; a larger one would give zero.
  if (baked > 0 && baked <= 720 && rotations > 0) {
    const int32_t old = curIndex;
    // Into 0 .. 359 as adding whole turns would, without looping over a huge angle.
    const int32_t a = (Num::floorInt(std::fmod(value, 360.0)) % 360 + 360) % 360;
    // With a step of 22.5, angle -10 becomes 350, then 16.06, floored to 16 and wrapped to
    // rotation 0.
    const int32_t i = Num::floorInt(a / baked + 0.5) % rotations;
    if (i != old) set_curIndex(i);
  }
  // Written after the frame change, whose callback may release this object; keep holds it until
  // here.
  angle = value;
  return value;
}

int32_t KtPrerotatedAnimation::set_curIndex(int32_t value) {
  curIndex = value;
  if (parent) parent->set_frameIndex(value);
  return value;
}

Ref<KtBaseAnimation> KtPrerotatedAnimation::clone(KtAnimationController* newParent) {
  return make<KtPrerotatedAnimation>(newParent, baked);
}

}  // namespace kite::animation

VELLUM_DEFINE_CLASS(kite::animation::KtPrerotatedAnimation, "kite.animation.KtPrerotatedAnimation",
                    kite::animation::KtBaseAnimation) {
  using kite::animation::KtPrerotatedAnimation;
  c.field("rotations", &KtPrerotatedAnimation::rotations)
      .field("baked", &KtPrerotatedAnimation::baked)
      .property("angle", &KtPrerotatedAnimation::angle, &KtPrerotatedAnimation::set_angle);
}
