#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kite/KtG.h"
#include "kite/util/KtSave.h"
#include "loom/app/Config.h"
#include "loom/app/WindowConfig.h"
#include "loom/ui/Window.h"
#include "vellum/Lib.h"
#include "vellum/core/Ref.h"
#include "vellum/display/Application.h"
#include "vellum/display/Stage.h"

namespace kite::testing {

// A headless display application with the engine save bound to "kite", as the engine binds
// it at start: debugger parts on its stage get the pointer as a person's hand moves it, through
// the application's own entries (hit tests, over and out, bubbling to the stage).
class DebugDisplayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    vellum::Lib::reset();
    vellum::Lib::setTimerSource([this] { return now; });
    loom::app::Config config;
    loom::app::WindowConfig w;
    w.width = 400;
    w.height = 300;
    config.windows.push_back(w);
    app = vellum::core::make<vellum::display::Application>();
    app->create(config);
    stage = vellum::Lib::get_stage();
    ASSERT_TRUE(KtG::save->bind("kite"));
  }
  void TearDown() override {
    app = nullptr;
    stage = nullptr;
    vellum::Lib::reset();
    vellum::Lib::setTimerSource(nullptr);
  }
  void moveTo(double x, double y) {
    px = x, py = y;
    app->onMouseMove(*app->get_window(), x, y);
  }
  // Button 0 is the primary one.
  void press() { app->onMouseDown(*app->get_window(), px, py, 0); }
  void release() { app->onMouseUp(*app->get_window(), px, py, 0); }
  // One frame of the loop: "enterFrame", then the composed stage.
  void frame() {
    now += 17;
    app->runFrames(1);
  }

  int64_t now = 0;
  double px = 0, py = 0;
  vellum::core::Ref<vellum::display::Application> app;
  vellum::core::Ref<vellum::display::Stage> stage;
};

}  // namespace kite::testing
