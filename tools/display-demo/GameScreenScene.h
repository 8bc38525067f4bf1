#pragma once

// The game-screen scene of the display demo: a game screen over the sample layout of three
// buttons ("assets/xml/ui/sample_screen.xml"); at frame 30 it shows the finger cursor on the
// second button and flashes, fading over one second.

#include <cstdint>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUICursor.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILState.h"

namespace displayDemo {

class GameScreenState : public com::corvanta::vexil::VEXILState {
  VELLUM_CLASS(GameScreenState)
 public:
  void create() override {
    // The program's asset library, unless one is installed already (the tests' own).
    loom::Assets::initialize();
    _xml_id = std::string("ui/sample_screen");
    com::corvanta::vexil::VEXILState::create();
  }
  // The cursor shows once the pointer has come to rest (a mouse move hides it).
  static void scriptedFlash(int64_t frame) {
    if (frame != 30) return;
    auto* screen = dynamic_cast<GameScreenState*>(kite::KtG::get_state().get());
    if (screen && screen->cursor) {
      screen->cursor->set_visible(true);
      screen->cursor->findVisibleLocation(1);
    }
    VEXILFlash(0xFFE0A0, 1);
  }
  // The game-dialog scene: the same screen with the generic dialog opened over it at frame 10.
  static void scriptedDialog(int64_t frame) {
    if (frame != 10) return;
    using com::corvanta::vexil::Popup_Confirmation;
    if (auto state = kite::KtG::get_state()) {
      state->openSubState(vellum::core::make<Popup_Confirmation>(
          "Leave the battle?", "The wave in progress is lost.", std::nullopt,
          Popup_Confirmation::Button{"leave", "yes"}, Popup_Confirmation::Button{"stay", "no"}));
    }
  }
};

}  // namespace displayDemo

// One source file of a program defines GAME_SCREEN_SCENE_DEFINE before including this header:
// it registers the state's class. (The registration is named by its line, so it stands on a
// line no other scene header of the demo registers on.)
#ifdef GAME_SCREEN_SCENE_DEFINE
VELLUM_DEFINE_CLASS(displayDemo::GameScreenState, "displayDemo.GameScreenState",
                    com::corvanta::vexil::VEXILState) {
  c.constructor();
}
#endif
