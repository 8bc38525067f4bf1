#pragma once

#include <chrono>
#include <string>

#include "kite/KtG.h"
#include "vexil/AppRoadFixture.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/progress/GameProgress.h"

namespace com::corvanta::vexil::testing {

// A campaign with no story step left to open: the hub goes on to the world map and a scene's
// end leaves the party as it is.
class SettledProgress : public GameProgress {
 public:
  bool checkForCompletion(const vellum::xml::XmlElement&) override { return false; }
};

// The game's own data in an 800 × 600 window, a first pass of a fresh campaign, no save slot
// (the saves write no file) and the world map as the screen last left; all put back after.
class GameDataRoadFixture : public AppRoadFixture {
 protected:
  GameDataRoadFixture() {
    windowWidth = 800;
    windowHeight = 600;
  }
  void SetUp() override {
    AppRoadFixture::SetUp();
    useGameData();
    hub->gameProgress_normal = vellum::core::make<GameProgress>();
    hub->PLAY_PLUS = false;
    _oldScreen = Main::last_screen;
    _oldSlot = Main::activeSaveSlot;
    Main::activeSaveSlot = 0;
    Main::last_screen = Main::SCREEN_OVERWORLD;
  }
  void TearDown() override {
    Main::last_screen = _oldScreen;
    Main::activeSaveSlot = _oldSlot;
    AppRoadFixture::TearDown();
  }
  // Pumps until the current screen is an S (null once PATIENCE has passed on the wall clock).
  template <class S>
  vellum::core::Ref<S> reach() {
    const auto end = std::chrono::steady_clock::now() + PATIENCE;
    while (!vellum::core::cast<S>(kite::KtG::get_state()) && std::chrono::steady_clock::now() < end)
      pump(1);
    return vellum::core::cast<S>(kite::KtG::get_state());
  }

 private:
  std::string _oldScreen;
  int32_t _oldSlot = 0;
};

}  // namespace com::corvanta::vexil::testing
