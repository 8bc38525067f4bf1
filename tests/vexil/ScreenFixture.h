#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/GameFixture.h"
#include "kite/addons/ui/CursorFixture.h"
#include "kite/addons/ui/SceneLibrary.h"
#include "vexil/VEXILState.h"
#include "vexil/VEXILStateModule.h"

namespace com::corvanta::vexil::testing {

// A game screen that records the actions and cursor events that reach it.
class RecordingScreen : public VEXILState {
 public:
  std::vector<std::string> seen;
  void onActionDigital(const DigitalAction&) override { seen.push_back("digital"); }
  void onActionAnalog(const AnalogAction&) override { seen.push_back("analog"); }
};

// A running 800 × 600 game over the cursor fixture's library, with the finger image and a
// layout of three buttons; the game screens it opens are stepped by the engine.
class ScreenFixture : public kite::addons::ui::testing::CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    addImage("assets/gfx/_hd/ui/finger.png", 40, 30);
  }
  vellum::core::Ref<RecordingScreen> openScreen(const std::string& layout = std::string()) {
    auto s = vellum::core::make<RecordingScreen>();
    s->_xml_id = layout;
    open(s);
    return s;
  }
};

// A running 400 × 300 game over the asset files and the UI layer's stock images, for the
// sample screen of three buttons ("ui/sample_screen").
class SampleScreenFixture : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    auto library = _library.open();
    kite::testing::SceneLibrary::addStockImages(*library);
    kite::testing::SceneLibrary::use(library);
    stage->setStageSize(400, 300);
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
  kite::testing::SceneLibrary _library;
};

}  // namespace com::corvanta::vexil::testing
