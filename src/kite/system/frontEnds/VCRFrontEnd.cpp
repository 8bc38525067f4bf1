/*
 * Turns replay and recording controls into flags on the game object and changes to the input
 * devices. Loading or restarting resets the game or state first and then only sets a request flag,
 * so playback does not begin inside the call. From loadReplay until stopReplay the real keyboard
 * and mouse are disabled.
 */
#include "kite/system/frontEnds/VCRFrontEnd.h"

#include <cmath>
#include <utility>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtState.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtRandom.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "kite/system/replay/KtReplay.h"
#include "vellum/ui/Mouse.h"

namespace kite::system::frontEnds {

void VCRFrontEnd::pause() {
  // A repeated pause returns early, so the cursor is not shown a second time.
  if (paused) return;
  if (KtG::mouse && !KtG::mouse->useSystemCursor) vellum::ui::Mouse::show();
  paused = true;
}

void VCRFrontEnd::resume() {
  if (!paused) return;
  if (KtG::mouse && !KtG::mouse->useSystemCursor) vellum::ui::Mouse::hide();
  paused = false;
}

void VCRFrontEnd::restartReplay(bool wholeGame) {
  reloadReplay(wholeGame);
}

void VCRFrontEnd::loadReplay(std::string_view text, const vellum::core::Ref<KtState>& state,
                             std::vector<int32_t> cancelKeys_,
                             double timeLimitSeconds, vellum::core::Callable<void()> callback,
                             std::string_view source) {
  KtG::game->_replay->load(text, source);
  if (state)
    KtG::switchState(state);
  else
    KtG::resetGame();
  cancelKeys = std::move(cancelKeys_);
  // Whole milliseconds: 2.5 seconds gives 2500 and 0.0015 gives 1; less than one millisecond gives
  // 0, which means no limit.
  timeout = std::trunc(timeLimitSeconds * 1000);
  replayCallback = std::move(callback);
  KtG::game->_replayRequested = true;
  if (KtG::keys) KtG::keys->enabled = false;
  if (KtG::mouse) KtG::mouse->enabled = false;
}

void VCRFrontEnd::reloadReplay(bool wholeGame) {
  if (wholeGame)
    KtG::resetGame();
  else
    KtG::resetState();
  // A replay without records still restarts the game or state, but requests no playback.
  if (KtG::game->_replay->frameCount > 0) KtG::game->_replayRequested = true;
}

void VCRFrontEnd::stopReplay() {
  // The seeded general fraction stays: the run goes on live from the replayed state, as the
  // recorded run went on, and a stream of the system's here would make it differ.
  if (KtG::game) KtG::game->replaying = false;
  // Clears what the last replayed step fed before real input is enabled, so a key held by the
  // replay does not stay down in live play.
  KtG::inputs->reset();
  if (KtG::keys) KtG::keys->enabled = true;
  if (KtG::mouse) KtG::mouse->enabled = true;
}

void VCRFrontEnd::cancelReplay() {
  if (replayCallback) {
    // Copied and cleared before the call, so a callback that calls loadReplay can install a new
    // one without losing it afterwards, and cancelling again from inside it reaches stopReplay.
    auto callback = replayCallback;
    replayCallback = nullptr;
    callback();
  } else {
    stopReplay();
  }
}

void VCRFrontEnd::startRecording(bool wholeGame) {
  // The seed is set before the reset, so that random numbers drawn while the game or state
  // restarts already follow it.
  kite::math::KtRandom::updateRecordingSeed(wholeGame);
  if (wholeGame)
    KtG::resetGame();
  else
    KtG::resetState();
  if (KtG::game) KtG::game->_recordingRequested = true;
}

std::optional<std::string> VCRFrontEnd::stopRecording(bool) {
  KtG::game->recording = false;
  return KtG::game->_replay->save();
}

void VCRFrontEnd::onOpen() {}

void VCRFrontEnd::destroy() {
  cancelKeys.clear();
}

void VCRFrontEnd::onOpenSelect(vellum::events::Event*) {}
void VCRFrontEnd::onOpenComplete(vellum::events::Event*) {}
void VCRFrontEnd::onOpenCancel(vellum::events::Event*) {}
void VCRFrontEnd::onOpenError(vellum::events::Event*) {}
void VCRFrontEnd::onSaveComplete(vellum::events::Event*) {}
void VCRFrontEnd::onSaveCancel(vellum::events::Event*) {}
void VCRFrontEnd::onSaveError(vellum::events::Event*) {}

}  // namespace kite::system::frontEnds
