#pragma once

#include <cctype>
#include <functional>
#include <string>

#include "kite/addons/ui/KtUIState.h"
#include "loom/Assets.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/Reflect.h"

namespace displayDemo {

// A demo screen over one layout document: it loads the layout and hands every UI event it gets
// to onEvent as "event <name> <data>" (the demo prints them). The scenes over the layout
// samples derive from it, naming their layout; their input is a script (InputScript.h).
class LayoutSceneState : public kite::addons::ui::KtUIState {
 public:
  static inline std::function<void(const std::string&)> onEvent;

  void create() override {
    set_bgColor(0xFF20242C);
    // The program's asset library, unless one is installed already (the tests' own).
    loom::Assets::initialize();
    _xml_id = std::string(_layout);
    kite::addons::ui::KtUIState::create();
  }

  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params) override {
    kite::addons::ui::KtUIState::getEvent(name, sender, data, params);
    if (name == "finish_load" || !onEvent) return;
    onEvent("event " + name + " " + (data.isNull() ? std::string() : data.as<std::string>()));
  }

 protected:
  explicit LayoutSceneState(const char* layout) : _layout(layout) {}

 private:
  const char* _layout;
};

// The layout scene (display-demo --scene layout --layout ID): any layout document by its id.
// The demo's main source registers the class.
class LayoutState : public LayoutSceneState {
  VELLUM_CLASS(LayoutState)
 public:
  // The id the command line named; set before the scene starts.
  static inline std::string layoutId;
  LayoutState() : LayoutSceneState(layoutId.c_str()) {}

  // Whether a text is a layout id the scene loads: a path that stays below the layouts'
  // folder, of at most 200 bytes, written in letters, digits, "_", "-", "." and "/" (an id is
  // typed on a command line, so it is held to the spelling of the ids the data uses).
  static bool isLayoutId(const std::string& id) {
    if (id.size() > 200 || !vellum::core::PathCheck::staysBelow(id)) return false;
    for (char c : id)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
            c == '/'))
        return false;
    return true;
  }
};

}  // namespace displayDemo
