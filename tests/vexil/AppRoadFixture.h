#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "kite/GameFixture.h"
#include "kite/addons/ui/SceneLibrary.h"
#include "loom/app/Config.h"
#include "vellum/display/Application.h"
#include "vexil/HotKey.h"
#include "vexil/HotKeys.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/OptionsData.h"

namespace com::corvanta::vexil::testing {

// A game in a headless application window (400 × 300 unless a subclass sets another size)
// over the asset files, with a hub whose keyboard hot keys are the arrows ("arrow_h",
// "arrow_v") and SPACE ("click"): the virtual mouse's road, stepped by `pump`.
class AppRoadFixture : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    auto library = _library.open();
    kite::testing::SceneLibrary::addStockImages(*library);
    kite::testing::SceneLibrary::use(library);
    _oldHub = Main::OMNI;
    auto hub = vellum::core::make<OmniData>();
    Main::OMNI = hub;
    hub->options = vellum::core::make<OptionsData>();
    this->hub = hub;
    auto list = std::make_shared<HotKeys::List>();
    for (auto [key, verb, value] :
         {std::tuple{"LEFT", "arrow_h", -1}, std::tuple{"RIGHT", "arrow_h", 1},
          std::tuple{"UP", "arrow_v", -1}, std::tuple{"DOWN", "arrow_v", 1},
          std::tuple{"SPACE", "click", 0}})
      list->push_back(vellum::core::make<HotKey>(key, verb, value));
    hub->the_hotkeys = vellum::core::make<HotKeys>("keys", HotKeyType::Keyboard, list);
    loom::app::Config config;
    loom::app::WindowConfig w;
    w.width = windowWidth;
    w.height = windowHeight;
    config.windows.push_back(w);
    app = vellum::core::make<vellum::display::Application>();
    app->create(config);
    start();
    pump(2);
  }
  void TearDown() override {
    if (game && game->get_parent()) game->get_parent()->removeChild(game);
    game = nullptr;
    resetHub();
    app = nullptr;
    Main::OMNI = _oldHub;
    hub = nullptr;
    GameFixture::TearDown();
    _library.close();
  }
  void pump(int frames) {
    for (int i = 0; i < frames; ++i) {
      now += 17;
      app->update();
    }
  }
  kite::testing::SceneLibrary _library;
  int32_t windowWidth = 400;
  int32_t windowHeight = 300;
  vellum::core::Ref<vellum::display::Application> app;
  vellum::core::Ref<OmniData> hub;
  vellum::core::Ref<OmniData> _oldHub;
};

}  // namespace com::corvanta::vexil::testing
