#include "kite/system/frontEnds/VCRFrontEnd.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtRandom.h"
#include "kite/system/frontEnds/InputFrontEnd.h"

namespace kite::system::frontEnds {

void VCRFrontEnd::stopReplay() {
  if (KtG::game) KtG::game->replaying = false;
  KtG::inputs->reset();
  if (KtG::keys) KtG::keys->enabled = true;
  if (KtG::mouse) KtG::mouse->enabled = true;
}

void VCRFrontEnd::cancelReplay() {
  if (replayCallback) {
    auto callback = replayCallback;
    replayCallback = nullptr;
    callback();
  } else {
    stopReplay();
  }
}

void VCRFrontEnd::pause() {
  paused = true;
}

void VCRFrontEnd::resume() {
  paused = false;
}

void VCRFrontEnd::startRecording(bool wholeGame) {
  kite::math::KtRandom::updateRecordingSeed(wholeGame);
  if (wholeGame)
    KtG::resetGame();
  else
    KtG::resetState();
  if (KtG::game) KtG::game->_recordingRequested = true;
}

}  // namespace kite::system::frontEnds
