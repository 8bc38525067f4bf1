/*
 * Interpolates one number and passes it to an optional function after the base step of each
 * update. On destruction the function goes through a parked slot, which releaseRetired empties
 * along with what the base class retires.
 */
#include "kite/tweens/misc/NumTween.h"

#include <utility>

#include "vellum/core/Reflect.h"

namespace kite::tweens::misc {

using vellum::core::Ref;

Ref<NumTween> NumTween::tween(double fromValue, double toValue, double duration_,
                              TweenFunction tweenFunction) {
  _tweenFunction = std::move(tweenFunction);
  value = _start = fromValue;
  // Signed, so counting down needs no special case: 10 to 4 stores -6, and half way the value is
  // 7.
  _range = toValue - fromValue;
  duration = duration_;
  start();
  return self<NumTween>();
}

void NumTween::update(double elapsed) {
  KtTween::update(elapsed);
  value = _start + _range * scale;
  if (_tweenFunction) callBack(_tweenFunction, value);
}

void NumTween::destroy() {
  KtTween::destroy();
  drop(_tweenFunction, _parkedFunction);
}

void NumTween::releaseRetired() {
  KtTween::releaseRetired();
  _parkedFunction = nullptr;
}

}  // namespace kite::tweens::misc

VELLUM_DEFINE_CLASS(kite::tweens::misc::NumTween, "kite.tweens.misc.NumTween",
                    kite::tweens::KtTween) {
  c.field("value", &kite::tweens::misc::NumTween::value);
}
