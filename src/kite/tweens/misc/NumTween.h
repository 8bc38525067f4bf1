#pragma once

#include "kite/tweens/KtTween.h"
#include "vellum/core/Callable.h"

namespace kite::tweens::misc {

// A tween of one number: each update, delays included, moves `value` from the start to the
// end value by the tween's progress and hands it to the tween function.
class NumTween : public KtTween {
  VELLUM_CLASS(NumTween)
 public:
  using TweenFunction = vellum::core::Callable<void(double)>;

  // The latest value.
  double value = 0;

  // Sets up and starts the tween; the function is not called here.
  vellum::core::Ref<NumTween> tween(double fromValue, double toValue, double duration = 1,
                                    TweenFunction tweenFunction = nullptr);
  void update(double elapsed) override;
  void destroy() override;

 protected:
  void releaseRetired() override;

  TweenFunction _tweenFunction;
  double _start = 0;
  double _range = 0;

 private:
  TweenFunction _parkedFunction;
};

}  // namespace kite::tweens::misc
