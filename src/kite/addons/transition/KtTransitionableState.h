#pragma once

#include "kite/KtState.h"

namespace kite::addons::transition {

class TransitionData;

// A state that plays a transition when it is created and before it hands over to the next.
// The descriptions are held here; the transition sub-state that plays them comes with the
// transitions.
class KtTransitionableState : public KtState {
  VELLUM_CLASS(KtTransitionableState)
 public:
  // Stand in for a null description of any state made while set.
  static inline vellum::core::Ref<TransitionData> defaultTransIn;
  static inline vellum::core::Ref<TransitionData> defaultTransOut;
  // Each skips the next in- or out-transition once and is then cleared.
  static inline bool skipNextTransIn = false;
  static inline bool skipNextTransOut = false;

  void init(const vellum::core::Ref<TransitionData>& transIn = nullptr,
            const vellum::core::Ref<TransitionData>& transOut = nullptr);

  vellum::core::Ref<TransitionData> transIn;
  vellum::core::Ref<TransitionData> transOut;

  void create() override;
  void destroy() override;
  // Plays the in-transition when there is one.
  virtual void transitionIn();
};

}  // namespace kite::addons::transition
