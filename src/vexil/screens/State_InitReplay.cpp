/*
 * Sends the game from start-up to its next screen, with an optional input recording in between.
 * create either starts the recording and stops there, or calls proceed, which sets the default
 * transitions and picks the screen from the restart hand-over in OmniData::OMNI. The static
 * recordingStarted outlives each instance, so a second pass goes straight to proceed.
 */
#include "vexil/screens/State_InitReplay.h"

#include "kite/KtG.h"
#include "kite/addons/transition/GraphicTransTileSquare.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/addons/transition/TransitionData.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::addons::transition::KtTransitionableState;
using kite::addons::transition::TransitionData;
using vellum::core::Dynamic;
using vellum::core::make;

void State_InitReplay::resetStatics() {
  recordingStarted = false;
}

namespace {
// Initialised for the side effect of the call: the reset is registered without any instance of the
// screen.
const bool staticsReset = KtG::addStartReset(&State_InitReplay::resetStatics);
}  // namespace

void State_InitReplay::create() {
  KtState::create();
  if (recordingStarted) {
    proceed();
    return;
  }
  const auto& omni = OmniData::OMNI;
  if (omni && omni->options && omni->options->getBool("logging.crash.log.replay") && KtG::vcr) {
    // Must be set before startRecording: an instance made by its restart would otherwise start
    // recording again and never reach proceed.
    recordingStarted = true;
    KtG::vcr->startRecording(false);
    return;
  }
  proceed();
}

void State_InitReplay::proceed() {
  auto tile = make<kite::addons::transition::GraphicTransTileSquare>(0, 0);
  if (KtG::renderMethod != kite::KtRenderMethod::BLITTING) {
    // Builds a new record on each call, but both transitions share the one tile.
    auto tiles = [&] {
      auto record = Dynamic::map();
      record->set("asset", Dynamic(vellum::core::Ref<vellum::core::Object>(tile)));
      record->set("width", 32);
      record->set("height", 32);
      return Dynamic(record);
    };
    // Leaving, the black cover slides in from the left; entering, it slides on to the right.
    KtTransitionableState::defaultTransIn = make<TransitionData>(
        "fade", 0xFF000000, 0.25, make<kite::math::KtPoint>(-1, 0), tiles(), nullptr);
    KtTransitionableState::defaultTransOut = make<TransitionData>(
        "fade", 0xFF000000, 0.25, make<kite::math::KtPoint>(1, 0), tiles(), nullptr);
  }
  const auto& omni = OmniData::OMNI;
  if (omni && omni->REBOOT) {
    bool handled = false;
    // Save 2 with Overworld loads slot 2; Overworld with save -1, or any other state, is cleared
    // and ends at the title.
    if (omni->REBOOT_STATE == enums::GameState::Save) {
      KtG::switchState(make<State_SaveMenu>());
      handled = true;
    } else if (omni->REBOOT_STATE == enums::GameState::Overworld && omni->REBOOT_SAVE != -1) {
      // Read before the clear: the load switches to the hub, which continues the slot.
      const int32_t slot = omni->REBOOT_SAVE;
      const bool plus = omni->REBOOT_PLUS;
      omni->clearReboot();
      State_LoadGame::loadGame(slot, true, plus, Dynamic());
      return;
    }
    omni->clearReboot();
    if (handled) return;
  }
  KtG::switchState(make<State_Title>());
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_InitReplay, "com.corvanta.vexil.State_InitReplay",
                    kite::KtState) {
  c.constructor();
}
