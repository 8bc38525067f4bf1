#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtObject.h"
#include "kite/KtState.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtSplash.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/scaleModes/RatioScaleMode.h"
#include "kite/tweens/KtTween.h"
#include "kite/util/KtSave.h"
#include "kite/util/KtTimer.h"
#include "loom/app/Config.h"
#include "vellum/Lib.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Application.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/events/Event.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/events/TextEvent.h"
#include "vellum/events/MouseEvent.h"

namespace kite::testing {

// A display application, made afresh, with one window of that size on a black background.
inline vellum::core::Ref<vellum::display::Application> windowedApplication(int32_t width,
                                                                            int32_t height,
                                                                            bool hardware) {
  vellum::Lib::reset();
  loom::app::Config config;
  loom::app::WindowConfig window;
  window.width = width;
  window.height = height;
  window.background = 0;
  window.hardware = hardware;
  config.windows.push_back(window);
  auto app = vellum::core::make<vellum::display::Application>();
  app->create(config);
  return app;
}

// Drives a game object with a fake clock and hand-made stage events, and puts the hub's
// statics back afterwards so tests stay independent within one process.
class GameFixture : public ::testing::Test {
 protected:
  // How long a wait for what a test needs (a state, a widget) may last on the wall clock before
  // it fails. The game's clock is the test's own, but the workers that decode pictures and
  // write saves behind the frames run on the machine's: loaded, the game runs more steps before
  // they are done, so such a wait counts no steps.
  static constexpr std::chrono::seconds PATIENCE{300};
  void SetUp() override {
    vellum::Lib::reset();
    now = 0;
    vellum::Lib::setTimerSource([this] { return now; });
    stage = vellum::Lib::get_stage();
    stage->setStageSize(800, 600);
  }

  void TearDown() override {
    endState();
    if (game && game->get_parent()) game->get_parent()->removeChild(game);
    game = nullptr;
    resetHub();
    vellum::Lib::setTimerSource(nullptr);
    vellum::Lib::reset();
  }

  // Makes the game and puts it on the stage, which starts it.
  vellum::core::Ref<KtGame> start(KtGame::StateClass initial = nullptr, bool skipSplash = true,
                                  int32_t updateRate = 60, int32_t drawRate = 60) {
    game = vellum::core::make<KtGame>(0, 0, initial, 1.0, updateRate, drawRate, skipSplash, false);
    vellum::Lib::get_current()->addChild(game);
    return game;
  }

  // The window's application (windowedApplication), the stage its window's: the game then runs
  // through the application's own frames.
  vellum::core::Ref<vellum::display::Application> windowed(int32_t width, int32_t height,
                                                           bool hardware = false) {
    auto app = windowedApplication(width, height, hardware);
    stage = vellum::Lib::get_stage();
    return app;
  }

  // One frame event after `ms` milliseconds.
  void frame(int64_t ms) {
    now += ms;
    stage->broadcastEnterFrame();
  }

  void dispatchStage(const char* type) {
    auto e = vellum::core::make<vellum::events::Event>(type, false, false);
    stage->dispatchEvent(*e);
  }

  // A mouse click at the stage's pixel (x, y) as the window sends it: the pointer moves there,
  // then the button goes down and up, `between()` run after each of the three.
  template <class Between>
  void clickAtWith(double x, double y, Between between) {
    using vellum::events::MouseEvent;
    stage->setPointerPosition(x, y);
    between();
    stage->dispatchEvent(*vellum::core::make<MouseEvent>(MouseEvent::MOUSE_DOWN, true, false, x, y));
    between();
    stage->dispatchEvent(*vellum::core::make<MouseEvent>(MouseEvent::MOUSE_UP, true, false, x, y));
    between();
  }

  // A stage key event as the display list sends it ("keyDown" or "keyUp").
  void key(const char* type, int32_t keyCode, int32_t charCode = 0) {
    auto e =
        vellum::core::make<vellum::events::KeyboardEvent>(type, true, false, charCode, keyCode);
    stage->dispatchEvent(*e);
  }
  // Text the keyboard layout typed, as the display list sends it after the key ("textInput").
  void text(const std::string& utf8) {
    stage->dispatchEvent(*vellum::core::make<vellum::events::TextEvent>(
        vellum::events::TextEvent::TEXT_INPUT, true, true, utf8));
  }

 public:
  static void resetHub() { KtG::resetToStart(); }
  // The engine destroys a state only when it switches away from it; the one still current
  // when a test ends is destroyed here, which breaks the links a screen keeps to its parts.
  void endState() {
    if (!game) return;
    if (auto state = KtG::get_state(); state && !state->get_destroyed()) state->destroy();
  }

 protected:
  int64_t now = 0;
  vellum::core::Ref<vellum::display::Stage> stage;
  vellum::core::Ref<KtGame> game;
};

// A state that writes what happens to it into a shared log.
class LoggingState : public KtState {
  VELLUM_CLASS(LoggingState)
 public:
  static inline std::vector<std::string>* log = nullptr;
  std::string name = "state";

  static void note(const std::string& s) {
    if (log) log->push_back(s);
  }
  void create() override { note(name + ".create"); }
  void update(double elapsed) override {
    note(name + ".update");
    KtState::update(elapsed);
  }
  void draw() override {
    note(name + ".draw");
    KtState::draw();
  }
  void destroy() override {
    note(name + ".destroy");
    KtState::destroy();
  }
  void onFocus() override { note(name + ".onFocus"); }
  void onFocusLost() override { note(name + ".onFocusLost"); }
  void onResize(int32_t w, int32_t h) override {
    note(name + ".onResize " + std::to_string(w) + "x" + std::to_string(h));
  }
};

}  // namespace kite::testing
