#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "ScriptedMouse.h"
#include "kite/addons/ui/KtUIState.h"
#include "loom/Assets.h"

namespace displayDemo {

// A demo screen over one layout document: it loads the layout and hands every UI event it gets
// to onEvent as "event <name> <data>" (the demo prints them). The scenes over the layout
// samples derive from it, naming their layout.
class LayoutSceneState : public kite::addons::ui::KtUIState {
 public:
  static inline std::function<void(const std::string&)> onEvent;

  // A scripted click: from this frame on, a move, a press and a release at (x, y).
  struct Click {
    int64_t frame;
    int x, y;
  };
  // Pushes this frame's part of a click script.
  static void clicks(std::span<const Click> script, int64_t frame) {
    for (const auto& [at, x, y] : script) {
      if (frame == at) pushMouse(SDL_MOUSEMOTION, x, y);
      if (frame == at + 2) pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
      if (frame == at + 4) pushMouse(SDL_MOUSEBUTTONUP, x, y);
    }
  }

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

}  // namespace displayDemo
