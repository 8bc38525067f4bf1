#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "kite/GameFixture.h"
#include "kite/KtG.h"
#include "kite/addons/ui/SceneLibrary.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "loom/AssetLibrary.h"
#include "loom/app/Config.h"
#include "vellum/display/Application.h"
#include "vellum/ui/GameInput.h"
#include "vexil/app/Main.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"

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
    _oldHub = OmniData::OMNI;
    auto hub = vellum::core::make<OmniData>();
    OmniData::OMNI = hub;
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
    // A pad plugged by the test must not outlive it.
    if (_plugged) vellum::ui::GameInput::removeAllDevices();
    _plugged = false;
    _gameData = nullptr;
    if (game && game->get_parent()) game->get_parent()->removeChild(game);
    game = nullptr;
    resetHub();
    app = nullptr;
    OmniData::OMNI = _oldHub;
    hub = nullptr;
    GameFixture::TearDown();
    _library.close();
  }
  // The game's own data over the asset files becomes the hub, keeping the fixture's hot keys
  // and options.
  void useGameData() {
    auto library = vellum::core::make<loom::AssetLibrary>();
    library->roots = loom::AssetLibrary::defaultRoots();
    kite::testing::SceneLibrary::addStockImages(*library);
    _gameData = DataCheck::startUp(library);
    auto data = _gameData->_omni;
    data->the_hotkeys = hub->the_hotkeys;
    data->options = hub->options;
    OmniData::OMNI = hub = data;
  }
  // A standard pad plugged in, with the engine's pad for it (null when the engine took none).
  std::pair<vellum::core::Ref<vellum::ui::GameInputDevice>,
            vellum::core::Ref<kite::input::gamepad::KtGamepad>>
  plugPad() {
    auto device = vellum::core::make<vellum::ui::GameInputDevice>("Pad", "Pad");
    device->addStandardControls();
    vellum::ui::GameInput::addDevice(device);
    _plugged = true;
    vellum::core::Ref<kite::input::gamepad::KtGamepad> pad;
    for (const auto& p : kite::KtG::gamepads->_activeGamepads)
      if (p && p->device() == device) pad = p;
    return {device, pad};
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
  vellum::core::Ref<State_Init> _gameData;
  bool _plugged = false;
};

}  // namespace com::corvanta::vexil::testing
