#pragma once

#include "kite/KtState.h"
#include "vellum/core/Callable.h"

namespace kite::addons::transition {

class Transition;
class TransitionData;

// A state that plays an in-transition when it is created and an out-transition before the
// engine may switch away from it: `switchTo` refuses the first request, covers the screen and
// grants the switch once the cover has finished. Every operation is virtual and called
// virtually, so a screen's overrides are reached from here too.
class KtTransitionableState : public KtState {
  VELLUM_CLASS(KtTransitionableState)
 public:
  // Taken by every state constructed without a record of its own while set; read only at
  // construction. Shared records: no state changes or destroys them.
  static inline vellum::core::Ref<TransitionData> defaultTransIn;
  static inline vellum::core::Ref<TransitionData> defaultTransOut;
  // One-shot: the next state with an in-transition skips it; the next out-transition started
  // by transitionToState counts as finished at once.
  static inline bool skipNextTransIn = false;
  static inline bool skipNextTransOut = false;

  void init(const vellum::core::Ref<TransitionData>& transIn = nullptr,
            const vellum::core::Ref<TransitionData>& transOut = nullptr);

  vellum::core::Ref<TransitionData> transIn;
  vellum::core::Ref<TransitionData> transOut;
  // The out-transition has finished; what switchTo answers while it plays.
  bool transOutFinished = false;
  bool _exiting = false;
  vellum::core::Callable<void()> _onExit;

  // Covers the screen, then asks the engine to switch to the next state.
  virtual void transitionToState(const vellum::core::Ref<KtState>& next);
  // Uncovers the screen from a covered start.
  virtual void transitionIn();
  // Covers the screen, then runs the callback (at once without an out-transition).
  virtual void transitionOut(vellum::core::Callable<void()> onExit = nullptr);
  // A record is set and its type is not "none" (an unknown type counts).
  virtual bool get_hasTransIn();
  virtual bool get_hasTransOut();
  // The transition of a "tiles" or "fade" record; none for another type (a warning names it).
  virtual vellum::core::Ref<Transition> createTransition(const vellum::core::Ref<TransitionData>& data);
  virtual void finishTransIn();
  virtual void finishTransOut();

  // While one of this state's transitions plays (or waits to open), a sub-state asked for
  // waits until it has finished (the last one asked for), and a close asks for nothing more:
  // replacing the cover would cut its effect short, or leave the tween of one never opened
  // running on a cover that is gone. A request still waiting when the state leaves goes with it.
  void openSubState(const vellum::core::Ref<KtSubState>& subState) override;
  void closeSubState() override;
  // Whether one of its transitions plays or waits to open.
  bool transitionPlaying() const { return static_cast<bool>(_transition); }

  void create() override;
  bool switchTo(const vellum::core::Ref<KtState>& nextState) override;
  void destroy() override;

 private:
  bool _answering = false;
  // The transition playing or about to open; none once it has finished.
  vellum::core::Ref<Transition> _transition;
  // The sub-state asked for while it plays.
  vellum::core::Ref<KtSubState> _waitingSubState;
  // Sets up, opens and starts one transition; false when the record gives none.
  bool openTransition(const vellum::core::Ref<TransitionData>& data, bool covering);
  // Closes the finished transition, then makes the request that waited for it.
  void endTransition();
};

}  // namespace kite::addons::transition
