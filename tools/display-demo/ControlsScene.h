#pragma once

// The controls scene of the display demo, also drawn by the UI layer's tests: the buttons,
// check box, radio group, drop-down and tab menus of "assets/xml/ui/demo/controls.xml" on a dark
// screen. Every UI event the screen gets goes to `ControlsState::onEvent` as
// "event <name> <data>".

#include <cstdint>
#include <functional>
#include <string>

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIState.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"

namespace displayDemo {

class ControlsState : public kite::addons::ui::KtUIState {
  VELLUM_CLASS(ControlsState)
 public:
  static constexpr const char* LAYOUT = "ui/demo/controls";
  static inline std::function<void(const std::string&)> onEvent;
  // The scripted clicks (scripts/controls.txt): from this frame on, a move, a press and a
  // release at (x, y).
  struct Click {
    int64_t frame;
    int x, y;
  };
  static constexpr Click SCRIPT[] = {
      {10, 70, 32},    // the "Press" button
      {20, 26, 76},    // the "Sound" check box
      {30, 28, 140},   // the "Normal" radio
      {40, 580, 80},   // the tab "Two"
      {50, 250, 79},   // the drop-down's header, which opens its list
      {60, 250, 117},  // the list's "Hard"
  };

  // Pushes this frame's part of the script.
  static void scriptedInput(int64_t frame);

  void create() override {
    set_bgColor(0xFF20242C);
    // The program's asset library, unless one is installed already (the tests' own).
    loom::Assets::initialize();
    _xml_id = std::string(LAYOUT);
    kite::addons::ui::KtUIState::create();
  }

  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params) override {
    kite::addons::ui::KtUIState::getEvent(name, sender, data, params);
    if (name == "finish_load" || !onEvent) return;
    onEvent("event " + name + " " + (data.isNull() ? std::string() : data.as<std::string>()));
  }
};

}  // namespace displayDemo

// One source file of a program defines CONTROLS_SCENE_DEFINE before including this header: it
// registers the state's class and defines its script.
#ifdef CONTROLS_SCENE_DEFINE
#include "ScriptedMouse.h"

void displayDemo::ControlsState::scriptedInput(int64_t frame) {
  for (const auto& [at, x, y] : SCRIPT) {
    if (frame == at) pushMouse(SDL_MOUSEMOTION, x, y);
    if (frame == at + 2) pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    if (frame == at + 4) pushMouse(SDL_MOUSEBUTTONUP, x, y);
  }
}

VELLUM_DEFINE_CLASS(displayDemo::ControlsState, "displayDemo.ControlsState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
#endif
