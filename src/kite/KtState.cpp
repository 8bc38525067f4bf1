#include "kite/KtState.h"

#include "kite/KtG.h"
#include "kite/KtSubState.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "loom/app/Application.h"
#include "vellum/core/Reflect.h"

namespace kite {

using vellum::core::Ref;

void KtState::init(int32_t maxSize_) {
  _requestSubStateReset = false;
  destroySubStates = true;
  persistentUpdate = false;
  persistentDraw = true;
  kite::group::KtTypedGroup<KtBasic>::init(maxSize_);
}

void KtState::create() {}

void KtState::openSubState(const Ref<KtSubState>& sub) {
  _requestSubStateReset = true;
  _requestedSubState = sub;
}

void KtState::closeSubState() {
  _requestSubStateReset = true;
}

void KtState::resetSubState() {
  // Opening the sub-state that is open already changes nothing: closing it first would destroy
  // the very object that is about to become current again.
  if (subState && _requestedSubState == subState) {
    _requestedSubState = nullptr;
    return;
  }
  if (subState) {
    Ref<KtSubState> closing = subState;
    if (closing->closeCallback) {
      auto callback = closing->closeCallback;
      callback();
    }
    if (destroySubStates) closing->destroy();
    // A sub-state the close callback opened is taken now, not closed again next update.
    _requestSubStateReset = false;
  }
  subState = _requestedSubState;
  _requestedSubState = nullptr;
  if (subState) {
    if (!persistentUpdate) KtG::inputs->onStateSwitch();
    if (!subState->_created) {
      subState->_created = true;
      subState->_parentState = self<KtState>();
      subState->create();
      // As a new state: the dialog built in this frame is first shown by the next.
      if (auto* app = loom::app::Application::current()) app->holdPicture();
    }
  }
}

std::vector<std::string> KtState::picturesAhead() const {
  return {};
}

bool KtState::switchTo(const Ref<KtState>& /*nextState*/) {
  return true;
}

void KtState::onFocusLost() {}

void KtState::onFocus() {}

void KtState::onResize(int32_t /*width*/, int32_t /*height*/) {}

void KtState::tryUpdate(double elapsed) {
  if (persistentUpdate || !subState) update(elapsed);
  if (_requestSubStateReset) {
    _requestSubStateReset = false;
    resetSubState();
  } else if (subState) {
    Ref<KtSubState> open = subState;
    open->tryUpdate(elapsed);
  }
}

uint32_t KtState::get_bgColor() {
  return KtG::cameras->get_bgColor();
}

uint32_t KtState::set_bgColor(uint32_t color) {
  return KtG::cameras->set_bgColor(color);
}

void KtState::destroy() {
  if (subState) {
    Ref<KtSubState> open = subState;
    subState = nullptr;
    open->destroy();
  }
  _requestedSubState = nullptr;
  _requestSubStateReset = false;
  kite::group::KtTypedGroup<KtBasic>::destroy();
}

void KtState::draw() {
  if (persistentDraw || !subState) kite::group::KtTypedGroup<KtBasic>::draw();
  if (subState) {
    Ref<KtSubState> open = subState;
    open->draw();
  }
}

}  // namespace kite

VELLUM_DEFINE_CLASS(kite::KtState, "kite.KtState", kite::group::KtTypedGroupBase) {
  using kite::KtState;
  c.field("persistentUpdate", &KtState::persistentUpdate)
      .field("persistentDraw", &KtState::persistentDraw)
      .field("destroySubStates", &KtState::destroySubStates)
      .accessor("bgColor", &KtState::get_bgColor, &KtState::set_bgColor)
      .constructor();
}
