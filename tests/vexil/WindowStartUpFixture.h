#pragma once

#include <SDL.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/input/keyboard/KtKey.h"
#include "loom/app/Config.h"
#include "loom/ui/Window.h"
#include "vellum/display/Application.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/Main.h"
#include "vexil/screens/State_Title.h"

namespace com::corvanta::vexil::testing {

// The game's own start-up in a headless application window of 800 × 600 on a 1024 × 768
// screen, so the pointer, warps and resizes take the window's road.
class WindowStartUpFixture : public StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    openWindow();
  }
  void TearDown() override {
    stop();
    app = nullptr;
    StartUpFixture::TearDown();
  }
  // A new process's window: windowed, on a 1024 × 768 screen.
  void openWindow() {
    loom::app::Config config;
    loom::app::WindowConfig w;
    w.width = 800;
    w.height = 600;
    config.windows.push_back(w);
    app = vellum::core::make<vellum::display::Application>();
    app->create(config);
    Main::setScreenSource([] { return vellum::geom::Point{1024, 768}; });
  }
  // The game started with the arguments, at its title with no fade over it.
  void startAtTitleWith(std::vector<std::string> args) {
    haveLocale();
    run(std::move(args));
    Main::setScreenSource([] { return vellum::geom::Point{1024, 768}; });
    ASSERT_GE(stepUntilSettled<State_Title>(), 0);
  }
  loom::ui::Window& window() { return *app->get_window(); }
  // One game step through the application's loop: the queued events, then the frame.
  void loopStep() {
    ++steps;
    now = static_cast<int64_t>(std::ceil(steps * 1000.0 / 60));
    app->runFrames(1);
  }
  void loopSteps(int n) {
    for (int i = 0; i < n; ++i) loopStep();
  }
  // A key pressed and let go at once, both in the queue before the next frame, then `steps`
  // steps.
  void tapQueuedKey(SDL_Keycode sym, SDL_Scancode scan, int steps = 3) {
    for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = sym;
      e.key.keysym.scancode = scan;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    loopSteps(steps);
  }
  // A key pressed and let go at once, both in the queue before the next frame, then 3 steps; a
  // letter's or a digit's key with the text a US layout types between them, as SDL sends it.
  void tapQueuedTyping(SDL_Keycode sym, SDL_Scancode scan) {
    for (uint32_t type : {SDL_KEYDOWN, SDL_TEXTINPUT, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      if (type == SDL_TEXTINPUT) {
        if (!((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9))) continue;
        e.text.text[0] = static_cast<char>(sym);
      } else {
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scan;
      }
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    loopSteps(3);
  }
  // A key pressed and let go, a step each.
  void tap(int32_t keyCode) {
    key("keyDown", keyCode);
    step();
    key("keyUp", keyCode);
    step();
  }
  // The widget of that name in the layout (a "LAYOUT/ID" path names one in a nested layout).
  static vellum::core::Ref<kite::KtObject> widget(const vellum::core::Ref<kite::addons::ui::KtUI>& ui,
                                                  const std::string& path) {
    if (!ui) return nullptr;
    const size_t slash = path.find('/');
    if (slash == std::string::npos)
      return vellum::core::cast<kite::KtObject>(ui->getAsset(path, true));
    auto inner = vellum::core::cast<kite::addons::ui::KtUI>(ui->getAsset(path.substr(0, slash), true));
    return widget(inner, path.substr(slash + 1));
  }
  // Taps the key until the cursor points at the widget; true when it does.
  bool cursorTo(const vellum::core::Ref<kite::addons::ui::KtUICursor>& cursor,
                const vellum::core::Ref<kite::KtObject>& target,
                int32_t keyCode = kite::input::keyboard::KtKey::RIGHT) {
    auto* wanted = dynamic_cast<kite::addons::ui::IKtUIWidget*>(target.get());
    if (!cursor || !wanted) return false;
    for (int i = 0; i < 40; ++i) {
      if (cursor->visible && cursor->getCurrentWidget().get() == wanted) return true;
      tap(keyCode);
    }
    return cursor->visible && cursor->getCurrentWidget().get() == wanted;
  }
  vellum::core::Ref<vellum::display::Application> app;
};

}  // namespace com::corvanta::vexil::testing
