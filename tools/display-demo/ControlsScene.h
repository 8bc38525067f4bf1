#pragma once

// The controls scene of the display demo, also drawn by the UI layer's tests: the buttons,
// check box, radio group, drop-down and tab menus of "assets/xml/ui/demo/controls.xml" on a dark
// screen. Every UI event the screen gets goes to `LayoutSceneState::onEvent` as
// "event <name> <data>".

#include <cstdint>
#include <functional>
#include <string>

#include "LayoutScene.h"
#include "kite/addons/ui/KtUI.h"
#include "vellum/core/Reflect.h"

namespace displayDemo {

class ControlsState : public LayoutSceneState {
  VELLUM_CLASS(ControlsState)
 public:
  static constexpr const char* LAYOUT = "ui/demo/controls";
  ControlsState() : LayoutSceneState(LAYOUT) {}
  // The scripted clicks (scripts/controls.txt).
  static constexpr Click SCRIPT[] = {
      {10, 70, 32},    // the "Press" button
      {20, 26, 76},    // the "Sound" check box
      {30, 28, 140},   // the "Normal" radio
      {40, 580, 80},   // the tab "Two"
      {50, 250, 79},   // the drop-down's header, which opens its list
      {60, 250, 117},  // the list's "Hard"
  };

  // Pushes this frame's part of the script.
  static void scriptedInput(int64_t frame) { clicks(SCRIPT, frame); }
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
