#include "kite/addons/transition/KtTransitionableState.h"

#include <string>

#include "kite/KtG.h"
#include "kite/addons/transition/Transition.h"
#include "kite/addons/transition/TransitionData.h"
#include "vellum/Assets.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"

namespace kite::addons::transition {

using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Ref;

namespace {

bool known(const std::string& type) { return type == "tiles" || type == "fade"; }

}  // namespace

void KtTransitionableState::init(const Ref<TransitionData>& in, const Ref<TransitionData>& out) {
  transOutFinished = false;
  _exiting = false;
  transIn = in ? in : defaultTransIn;
  transOut = out ? out : defaultTransOut;
  KtState::init();
}

void KtTransitionableState::create() {
  KtState::create();
  transitionIn();
}

bool KtTransitionableState::get_hasTransIn() {
  return transIn && transIn->type != TransitionData::NONE;
}

bool KtTransitionableState::get_hasTransOut() {
  return transOut && transOut->type != TransitionData::NONE;
}

Ref<Transition> KtTransitionableState::createTransition(const Ref<TransitionData>& data) {
  if (!data) throw vellum::core::Error("KtTransitionableState.createTransition: no record");
  if (!known(data->type)) {
    vellum::core::Trace::trace(vellum::core::Dynamic(
        "KtTransitionableState: no transition of type \"" + data->type +
        "\" (\"none\", \"tiles\" or \"fade\"); the screen switches without one"));
    return nullptr;
  }
  return make<Transition>(data);
}

bool KtTransitionableState::openTransition(const Ref<TransitionData>& data, bool covering) {
  Ref<Transition> transition = createTransition(data);
  if (!transition) return false;
  // A screen that leaves inside its create replaces its in-transition before it ever opened:
  // destroyed here, since nothing else would stop its tween over a cover about to go.
  if (_transition && _transition != subState) _transition->destroy();
  _transition = transition;
  transition->setStatus(covering ? TransitionStatus::EMPTY : TransitionStatus::FULL);
  openSubState(transition);
  transition->set_finishCallback(
      covering ? Callable<void()>::bind(this, &KtTransitionableState::finishTransOut)
               : Callable<void()>::bind(this, &KtTransitionableState::finishTransIn));
  transition->start(covering ? TransitionStatus::IN : TransitionStatus::OUT);
  return true;
}

void KtTransitionableState::transitionIn() {
  if (!transIn || transIn->type == TransitionData::NONE) return;
  // Asked to leave before its in-transition opened (a layout that failed to load): the cover
  // already going over it is the one the switch waits for, so nothing may replace it.
  if (_exiting) return;
  if (skipNextTransIn) {
    skipNextTransIn = false;
    finishTransIn();
    return;
  }
  // An unknown type leaves the screen uncovered: there is nothing to wait for.
  openTransition(transIn, false);
}

void KtTransitionableState::transitionOut(Callable<void()> onExit) {
  _onExit = std::move(onExit);
  if (get_hasTransOut()) {
    if (openTransition(transOut, true)) return;
    // A type without an effect: nothing to wait for, so the switch is granted.
    transOutFinished = true;
  }
  if (_onExit) {
    auto exit = _onExit;
    exit();
  }
}

void KtTransitionableState::transitionToState(const Ref<KtState>& next) {
  _exiting = true;
  if (next) vellum::Assets::decodeAhead(next->picturesAhead());
  transitionOut([next] { KtG::switchState(next); });
  if (skipNextTransOut) {
    skipNextTransOut = false;
    finishTransOut();
  }
}

bool KtTransitionableState::switchTo(const Ref<KtState>& next) {
  if (!get_hasTransOut()) return true;
  // A skipped out-transition finishes inside transitionToState, whose exit asks the engine
  // again: the outer request answers for both, so the switch is granted once.
  if (_answering) return false;
  if (!_exiting) {
    _answering = true;
    try {
      transitionToState(next);
    } catch (...) {
      _answering = false;
      throw;
    }
    _answering = false;
  }
  return transOutFinished;
}

void KtTransitionableState::openSubState(const Ref<KtSubState>& sub) {
  if (_transition && sub != _transition) {
    _waitingSubState = sub;
    return;
  }
  KtState::openSubState(sub);
}

void KtTransitionableState::closeSubState() {
  // The transition closes itself when it ends; as for any state, a close does not withdraw an
  // open asked for before it.
  if (_transition) return;
  KtState::closeSubState();
}

void KtTransitionableState::endTransition() {
  _transition = nullptr;
  Ref<KtSubState> next = std::move(_waitingSubState);
  _waitingSubState = nullptr;
  // Virtual both: a screen's own close (its keys, its warnings) runs as for any close.
  closeSubState();
  if (next) openSubState(next);
}

void KtTransitionableState::finishTransIn() { endTransition(); }

void KtTransitionableState::finishTransOut() {
  transOutFinished = true;
  // While exiting the cover stays until the switch destroys the state.
  if (!_exiting) endTransition();
  if (_onExit) {
    auto exit = _onExit;
    exit();
  }
}

void KtTransitionableState::destroy() {
  _transition = nullptr;
  _waitingSubState = nullptr;
  KtState::destroy();
  transIn = nullptr;
  transOut = nullptr;
  _onExit = nullptr;
}

}  // namespace kite::addons::transition

VELLUM_DEFINE_CLASS(kite::addons::transition::KtTransitionableState,
                    "kite.addons.transition.KtTransitionableState", kite::KtState) {
  c.constructor();
}
