#include "kite/addons/transition/KtTransitionableState.h"

#include "vellum/core/Reflect.h"

namespace kite::addons::transition {

using vellum::core::Ref;

void KtTransitionableState::init(const Ref<TransitionData>& in, const Ref<TransitionData>& out) {
  transIn = in ? in : defaultTransIn;
  transOut = out ? out : defaultTransOut;
  KtState::init();
}

void KtTransitionableState::create() {
  KtState::create();
  transitionIn();
}

void KtTransitionableState::transitionIn() {
  if (skipNextTransIn) {
    skipNextTransIn = false;
    return;
  }
  // Nothing to play without a description; the player itself arrives with the transitions.
}

void KtTransitionableState::destroy() {
  KtState::destroy();
  transIn = nullptr;
  transOut = nullptr;
}

}  // namespace kite::addons::transition

VELLUM_DEFINE_CLASS(kite::addons::transition::KtTransitionableState,
                    "kite.addons.transition.KtTransitionableState", kite::KtState) {
  c.constructor();
}
