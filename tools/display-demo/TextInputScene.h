#pragma once

// The text input scene of the display demo, also drawn by the UI layer's tests: the four
// fields of "assets/xml/ui/demo/text_input.xml" on a dark screen. Every UI event the screen
// gets is handed to `LayoutSceneState::onEvent` as "event <name> <data>".

#include <functional>
#include <string>

#include "LayoutScene.h"
#include "kite/addons/ui/KtUI.h"
#include "vellum/core/Reflect.h"

namespace displayDemo {

class TextInputState : public LayoutSceneState {
  VELLUM_CLASS(TextInputState)
 public:
  TextInputState() : LayoutSceneState(LAYOUT) {}
  static constexpr const char* LAYOUT = "ui/demo/text_input";
};

}  // namespace displayDemo

// One source file of a program defines TEXT_INPUT_SCENE_DEFINE before including this header:
// it registers the state's class.
#ifdef TEXT_INPUT_SCENE_DEFINE
VELLUM_DEFINE_CLASS(displayDemo::TextInputState, "displayDemo.TextInputState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
#endif
