#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/GameFixture.h"
#include "kite/addons/ui/CursorFixture.h"
#include "kite/addons/ui/SceneLibrary.h"
#include "kite/input/actions/ActionFile.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/actions/KtActionSet.h"
#include "vexil/data/HotKeys.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VEXILStateModule.h"

namespace com::corvanta::vexil::testing {

// A game screen that records the actions and cursor events that reach it.
class RecordingScreen : public VEXILState {
 public:
  std::vector<std::string> seen;
  void onActionDigital(DigitalAction&) override { seen.push_back("digital"); }
  void onActionAnalog(AnalogAction&) override { seen.push_back("analog"); }
};

// A running 800 × 600 game over the cursor fixture's library with the finger image, and a
// data hub holding the options (the device given), the hot keys and the action manager with
// the menu set; the game screens it opens are stepped by the engine.
class ScreenFixture : public kite::addons::ui::testing::CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    addImage("assets/gfx/_hd/ui/finger.png", 40, 30);
    addText("assets/xml/ui/three.xml",
            "<layout><button name='one' x='100' y='100' width='80' height='20' label='One'/>"
            "<button name='two' x='100' y='140' width='80' height='20' label='Two'/>"
            "<button name='three' x='100' y='180' width='80' height='20' label='Three'/>"
            "</layout>");
    _oldHub = OmniData::OMNI;
    hub = vellum::core::make<OmniData>();
    OmniData::OMNI = hub;
    setDevice("keyboard");
    hub->the_hotkeys = vellum::core::make<HotKeys>("keys", HotKeyType::Keyboard);
    hub->actionManager = vellum::core::make<kite::input::actions::KtActionManager>();
    hub->actionManager->initFromJSON(kite::input::actions::ActionFile::read(
                                         R"({"actionSets": [
                {"name": "MenuControls", "digitalActions": ["menu_up", "menu_down", "menu_left",
                 "menu_right", "menu_select", "menu_cancel", "menu_exit", "menu_info",
                 "menu_menu", "menu_scroll_plus"], "analogActions": []},
                {"name": "Battle", "digitalActions": ["menu_up", "menu_select"],
                 "analogActions": []}]})",
                                         "actions.json"),
                                     nullptr, nullptr);
  }
  void TearDown() override {
    CursorFixture::TearDown();
    OmniData::OMNI = _oldHub;
  }
  // The device as chosen on the Controls page.
  void setDevice(const std::string& device) {
    auto controls = vellum::core::Dynamic::map();
    controls->set("device", device);
    controls->set("device_chosen", true);
    auto tree = vellum::core::Dynamic::map();
    tree->set("controls", controls);
    hub->options = vellum::core::make<OptionsData>(vellum::core::Dynamic(tree));
  }
  vellum::core::Ref<kite::input::actions::KtActionSet> set(const std::string& name) {
    return hub->actionManager->getSet(hub->actionManager->getSetIndex(name));
  }
  vellum::core::Ref<kite::input::actions::KtActionDigital> action(const std::string& setName,
                                                                  const std::string& name) {
    for (const auto& a : *set(setName)->digitalActions)
      if (a->name == name) return a;
    return nullptr;
  }
  vellum::core::Ref<OmniData> hub;
  vellum::core::Ref<OmniData> _oldHub;
  vellum::core::Ref<RecordingScreen> openScreen(const std::string& layout = std::string(),
                                                const std::string& actionSet = std::string()) {
    auto s = vellum::core::make<RecordingScreen>();
    s->_xml_id = layout;
    s->actionSet = actionSet;
    open(s);
    return s;
  }
};

// A running game (400 × 300 unless a subclass sets another size) over the asset files and the
// UI layer's stock images, for the sample screen of three buttons ("ui/sample_screen").
class SampleScreenFixture : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    auto library = _library.open();
    kite::testing::SceneLibrary::addStockImages(*library);
    kite::testing::SceneLibrary::use(library);
    stage->setStageSize(width, height);
    start();
    frame(0);
  }
  void TearDown() override {
    GameFixture::TearDown();
    _library.close();
  }
  vellum::core::Ref<VEXILState> openSample() {
    auto s = vellum::core::make<VEXILState>();
    s->_xml_id = "ui/sample_screen";
    kite::KtG::switchState(s);
    frame(17);
    return s;
  }
  int32_t width = 400;
  int32_t height = 300;
  kite::testing::SceneLibrary _library;
};

}  // namespace com::corvanta::vexil::testing
