#pragma once

// The text input scene of the display demo, also drawn by the UI layer's tests: the four
// fields of "assets/xml/ui/demo/text_input.xml" on a dark screen. Every UI event the screen
// gets is handed to `TextInputState::onEvent` as "event <name> <data>".

#include <functional>
#include <string>

#include "kite/KtObject.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/U.h"
#include "loom/Assets.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Reflect.h"
#include "vellum/xml/XmlElement.h"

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

  // The layout engine builds what its dispatch knows; the fields it does not know yet are
  // built here through their loader, named and placed as the dispatch would.
  void loadUIFromData(const vellum::xml::XmlElement& data) override {
    kite::addons::ui::KtUIState::loadUIFromData(data);
    if (!data) return;
    for (const vellum::xml::XmlElement& element : data.elements()) {
      if (vellum::core::Ascii::lower(element.name()) != "input_text") continue;
      const std::string name = kite::addons::ui::U::xml_name(element);
      if (_ui->_asset_index.count(name)) continue;
      auto widget = std::dynamic_pointer_cast<kite::addons::ui::KtUIInputText>(
          _ui->_loadInputText(element));
      widget->set_name(name);
      _ui->_loadPosition(element, widget);
      _ui->add(widget);
      _ui->_asset_index[name] = widget;
    }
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
