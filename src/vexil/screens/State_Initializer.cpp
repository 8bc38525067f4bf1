/*
 * Runs a list of start-up tasks through a frame loop and calls _onFinish once the loop is through.
 * create sizes the loop from _task_functions, so the list must be filled before that; update
 * starts the loop and watches for its end. Each loop call lands in _next, where _task_progress
 * picks the task and moves on only when it returns true.
 */
#include "vexil/screens/State_Initializer.h"

#include <cstdio>
#include <string>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtSubState.h"
#include "kite/addons/transition/TransitionData.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/BrokenDialog.h"
#include "vexil/app/Main.h"
#include "vexil/app/StateError.h"
#include "vexil/ui/Popup_Localization.h"

namespace com::corvanta::vexil {

using kite::addons::transition::TransitionData;
using vellum::core::make;

void State_Initializer::init(const vellum::core::Ref<TransitionData>& transIn,
                             const vellum::core::Ref<TransitionData>& transOut) {
  KtUIState::init(transIn, transOut);
  _task_progress = 0;
}

void State_Initializer::create() {
  transIn = make<TransitionData>(TransitionData::NONE);
  transOut = make<TransitionData>(TransitionData::NONE);
  KtUIState::create();
  _info = _ui ? vellum::core::cast<kite::addons::ui::KtUIText>(_ui->getAsset("info")) : nullptr;
  // One call a frame for as long as tasks are left (see _next).
  _loop = make<kite::addons::util::KtAsyncLoop>(
      static_cast<int32_t>(_task_functions.size()),
      vellum::core::Callable<void()>::bind(this, &State_Initializer::_next),
      1);
  add(_loop);
  if (_info) _info->set_text("");
}

void State_Initializer::onLayoutError(const std::string& message) {
  Main::handleError(message, "layout \"" + _xml_id.value_or("") + "\"");
}

void State_Initializer::resetSubState() {
  try {
    KtUIState::resetSubState();
  } catch (const vellum::core::Error& error) {
    // Taken before takeOff, so the callback can still be reached whatever happens to subState.
    const auto chooser = vellum::core::cast<Popup_Localization>(subState);
    BrokenDialog::takeOff(*this, error);
    const auto& game = kite::KtG::game;
    // With the error screen already requested, confirming the chooser would carry the start-up on
    // behind it.
    if (game && vellum::core::cast<StateError>(game->_requestedState)) return;
    std::fprintf(stderr, "%s; %s\n", error.what(),
                 chooser ? "the language chooser cannot open, and the game starts in the "
                           "default language"
                         : "the dialog cannot open");
    std::fflush(stderr);
    // Answers in the player's place, since whoever waits for the chooser would otherwise get no
    // call.
    if (chooser && chooser->callback) chooser->callback(Popup_Localization::CONFIRM);
  }
}

void State_Initializer::update(double elapsed) {
  KtUIState::update(elapsed);
  if (!_loop || get_destroyed()) return;
  if (!_loop->started) {
    _loop->start();
  } else if (_loop->finished) {
    // _loop is kept after its end, so this guards against a second destroy. _onFinish stands
    // outside the guard: an override must bear repeated calls while the loop still reads finished.
    if (!_loop->get_destroyed()) {
      _loop->kill();
      _loop->destroy();
    }
    _onFinish();
  }
}

void State_Initializer::_next() {
  if (tasksDone()) return;
  vellum::core::Dynamic param;
  // Parameters may be fewer than tasks: with two of them, the third task (progress 2) gets a
  // default Dynamic.
  if (_task_params && static_cast<int32_t>(_task_params->size()) > _task_progress)
    param = (*_task_params)[static_cast<size_t>(_task_progress)];
  // A copy, so the callable stays valid even if the task changes the list.
  const Task task = _task_functions[static_cast<size_t>(_task_progress)];
  if (task(param))
    _onTaskComplete();
  else if (_loop)
    // Not done yet: the call does not count, so the task runs again next frame and the tasks
    // after it still get theirs.
    --_loop->_curIndex;
}

void State_Initializer::_onTaskComplete() {
  // Raised before the text is built, so the first of fourteen tasks shows "1 / 14 tasks complete".
  ++_task_progress;
  if (_info)
    _info->set_text(std::to_string(_task_progress) + " / " +
                    std::to_string(_task_functions.size()) + " tasks complete");
}

void State_Initializer::_onFinish() {}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Initializer,
                    "com.corvanta.vexil.State_Initializer", kite::addons::ui::KtUIState) {
  c.field("_task_progress", &State_Initializer::_task_progress).constructor();
}
