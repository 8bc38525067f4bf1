#pragma once

// What the screen targets share: a running game to show a screen on. An engine game on a
// 256 x 144 stage (wide, so a stage offset is not 0) on a clock only the target moves, stepped
// 60 times a second and drawn 5 times (drawing takes most of the time, so both are kept small),
// over the game's data read from the checkout as the data check reads it, with the puppet factory, flashing on, tutorials off, no sound and no save
// slot. It is made once a process, in the target's LLVMFuzzerInitialize (the data takes a while
// to read, and no input should pay for it); each screen is shown, run
// frame by frame, updated and drawn, and switched away from again, so the next input finds
// the game as the last one found it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtState.h"
#include "loom/AssetLibrary.h"
#include "vellum/Lib.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vellum/display/Stage.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/Factory_Puppet.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"
#include "vexil/util/SoundManager.h"

namespace fuzz {

class ScreenStage {
 public:
  static constexpr int32_t WIDTH = 256, HEIGHT = 144;
  static constexpr int32_t STEPS_A_SECOND = 60, FRAMES_A_SECOND = 5;

  static ScreenStage& get() {
    static ScreenStage stage;
    return stage;
  }

  // Makes `screen` current: its set-up runs in this frame. False when a step threw the system
  // error (the screen is then switched away from).
  bool open(const vellum::core::Ref<kite::KtState>& screen) {
    kite::KtG::switchState(screen);
    return frame();
  }

  // One drawn frame, after the game's steps of 1/60 s that fall in it; false when it threw
  // the system error, after which the screen is left.
  bool frame() {
    try {
      _now += FRAME_MS;
      vellum::Lib::get_stage()->broadcastEnterFrame();
      return true;
    } catch (const vellum::core::Error&) {
      close();
      return false;
    }
  }

  // Back to an empty screen: the one shown is destroyed as a switch destroys it.
  void close() {
    kite::KtG::switchState(vellum::core::make<kite::KtState>());
    _now += FRAME_MS;
    vellum::Lib::get_stage()->broadcastEnterFrame();
  }

  vellum::core::Ref<com::corvanta::vexil::OmniData> hub;

 private:
  ScreenStage() {
    using namespace com::corvanta::vexil;
    // The game's traces would fill the run's log, one a frame.
    using vellum::core::Trace;
    Trace::set([](const vellum::core::Dynamic&, const Trace::PosInfos*) {});
    vellum::Lib::reset();
    vellum::Lib::setTimerSource([this] { return _now; });
    vellum::Lib::get_stage()->setStageSize(WIDTH, HEIGHT);
    // The working folder's assets, then the checkout's.
    auto library = vellum::core::make<loom::AssetLibrary>();
    library->roots = loom::AssetLibrary::defaultRoots();
    try {
      hub = DataCheck::startUp(library)->_omni;
    } catch (const vellum::core::Error& e) {
      std::fprintf(stderr, "fuzz: the game's data did not load: %s\n", e.what());
      std::abort();
    }
    OmniData::OMNI = hub;
    SoundManager::GAME = nullptr;
    Main::activeSaveSlot = 0;
    if (!hub->factory_puppet) hub->factory_puppet = vellum::core::make<Factory_Puppet>(hub.get());
    if (hub->options) {
      hub->options->set("access.flashing", vellum::core::Dynamic(true));
      hub->options->set("gameplay.show_tutorials", vellum::core::Dynamic(std::string("never")));
      hub->options->set("gameplay.show_dialogue", vellum::core::Dynamic(std::string("never")));
    }
    _game = vellum::core::make<kite::KtGame>(0, 0, nullptr, 1.0, STEPS_A_SECOND, FRAMES_A_SECOND,
                                             true, false);
    vellum::Lib::get_current()->addChild(_game);
    close();
  }

  static constexpr int64_t FRAME_MS = (1000 + FRAMES_A_SECOND - 1) / FRAMES_A_SECOND;
  int64_t _now = 0;
  vellum::core::Ref<kite::KtGame> _game;
};

}  // namespace fuzz
