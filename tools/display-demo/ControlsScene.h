#pragma once

// The controls scene of the display demo, also drawn by the UI layer's tests: the buttons,
// check box, radio group, drop-down and tab menus of "assets/xml/ui/demo/controls.xml" on a dark
// screen, clicked by scripts/controls.txt. Every UI event the screen gets goes to
// `LayoutSceneState::onEvent` as "event <name> <data>".

#include "LayoutScene.h"
#include "kite/addons/ui/KtUI.h"
#include "vellum/core/Reflect.h"

namespace displayDemo {

class ControlsState : public LayoutSceneState {
  VELLUM_CLASS(ControlsState)
 public:
  static constexpr const char* LAYOUT = "ui/demo/controls";
  ControlsState() : LayoutSceneState(LAYOUT) {}
};

}  // namespace displayDemo

// One source file of a program defines CONTROLS_SCENE_DEFINE before including this header: it
// registers the state's class.
#ifdef CONTROLS_SCENE_DEFINE
VELLUM_DEFINE_CLASS(displayDemo::ControlsState, "displayDemo.ControlsState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
#endif
