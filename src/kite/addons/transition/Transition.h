#pragma once

#include <string>

#include "kite/KtSubState.h"
#include "kite/addons/transition/TransitionStatus.h"
#include "vellum/core/Callable.h"

namespace kite::addons::transition {

class TransitionData;
class TransitionEffect;

// A screen transition: a sub-state on a transparent background that shows one effect (the
// tiles or the fade of its data's type) fixed on the screen and reports the effect's end
// through `finishCallback`. The effect is advanced twice per update, so tile delays and
// animations run at twice their nominal speed; a fade's tween is not affected.
class Transition : public kite::KtSubState {
  VELLUM_CLASS(Transition)
 public:
  // The data must be of type "tiles" or "fade": any other type is refused with an error
  // naming it, since a transition without an effect could never finish.
  void init(const vellum::core::Ref<TransitionData>& data = nullptr);

  vellum::core::Ref<TransitionEffect> _effect;

  virtual void start(TransitionStatus status);
  virtual void setStatus(TransitionStatus status);
  // The effect of the data's type, or none for a type it does not know.
  virtual vellum::core::Ref<TransitionEffect> createEffect(
      const vellum::core::Ref<TransitionData>& data);
  // The effect's callback; none (and a set stores nothing) without an effect.
  virtual vellum::core::Callable<void()> get_finishCallback();
  virtual vellum::core::Callable<void()> set_finishCallback(vellum::core::Callable<void()> callback);

  void update(double elapsed) override;
  // Never calls back once destroyed.
  void destroy() override;
};

}  // namespace kite::addons::transition
