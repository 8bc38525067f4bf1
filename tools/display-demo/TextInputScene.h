#pragma once

// The text input scene of the display demo, also drawn by the UI layer's tests: the four
// fields of "assets/xml/ui/demo/text_input.xml" on a dark screen. Every UI event the screen
// gets is handed to `TextInputState::onEvent` as "event <name> <data>".

#include <functional>
#include <string>

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIState.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"

namespace displayDemo {

class TextInputState : public kite::addons::ui::KtUIState {
  VELLUM_CLASS(TextInputState)
 public:
  static constexpr const char* LAYOUT = "ui/demo/text_input";
  // Where the events go; the demo prints them.
  static inline std::function<void(const std::string&)> onEvent;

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

// One source file of a program defines TEXT_INPUT_SCENE_DEFINE before including this header:
// it registers the state's class.
#ifdef TEXT_INPUT_SCENE_DEFINE
VELLUM_DEFINE_CLASS(displayDemo::TextInputState, "displayDemo.TextInputState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
#endif
