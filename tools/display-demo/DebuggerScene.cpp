/*
 * Puts debugger windows and a completion list on the stage and prints what mouse and keyboard do
 * to them. The panels hang from one sprite outside the state's own members, so destroy has to take
 * them down itself. Two stage listeners do the reporting, one on mouse release and one on key
 * press, and hold the panels only weakly. Standard output is flushed after each report, so a
 * reader on a pipe sees it at once.
 */
#include "DebuggerScene.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/system/debug/DebuggerUtil.h"
#include "kite/system/debug/GraphicConsole.h"
#include "kite/system/debug/GraphicStats.h"
#include "kite/system/debug/GraphicWatch.h"
#include "kite/system/debug/Window.h"
#include "kite/system/debug/completion/CompletionList.h"
#include "kite/system/debug/watch/Tracker.h"
#include "kite/system/debug/watch/Watch.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/ui/KtSystemButton.h"
#include "vellum/Lib.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/text/TextField.h"

namespace displayDemo {

using kite::system::debug::Window;
using kite::system::ui::KtSystemButton;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

// Prints a line for each window that still exists and has a title; the others are skipped, so this
// may run after the panels are gone.
void report(const std::vector<std::weak_ptr<Window>>& windows) {
  for (const auto& weak : windows) {
    auto w = weak.lock();
    if (!w || !w->get_title()) continue;
    std::printf("window %s %s,%s %dx%d\n", w->get_title()->get_text().c_str(),
                Num::toText(w->get_x()).c_str(), Num::toText(w->get_y()).c_str(),
                w->get_windowWidth(), w->get_windowHeight());
  }
  std::fflush(stdout);
}

// Words of a debugger console, some behind underscores.
const std::vector<std::string> CONSOLE_WORDS = {
    "help",      "hide",  "clear",      "close",       "call",       "camera",
    "_cheat",    "watch", "watchMouse", "unwatch",     "_swapWatch", "track",
    "trackNext", "log",   "logStyle",   "visualDebug", "stats",      "bitmapLog",
    "drawDebug", "pause", "resume",     "step",        "reset",      "awardAll"};

}  // namespace

void DebuggerState::create() {
  kite::KtG::cameras->set_bgColor(0xFF1C2028);
  // One parent for the windows and the list, so a single removeChild in destroy takes them all off
  // the screen.
  _panels = make<vellum::display::Sprite>();
  vellum::Lib::get_current()->addChild(_panels);
  const vellum::geom::Rectangle screen(0, 0, 800, 600);

  auto tools = make<Window>("Debugger", make<kite::system::debug::GraphicConsole>(0, 0), 300, 90,
                            false, screen, true);
  tools->reposition(40, 40);
  const auto icons = kite::system::debug::DebuggerUtil::toolIcons();
  for (size_t i = 0; i < icons.size(); ++i) {
    auto button = make<KtSystemButton>(icons[i], nullptr, true);
    // Buttons stand 24 pixels apart from x = 10, so the toggled one, at index 2, is at 58.
    button->set_x(10 + 24.0 * static_cast<double>(i));
    button->set_y(30);
    tools->addChild(button);
    // One shown pressed, as a toggled panel button is.
    if (i == 2) button->set_toggled(true);
  }
  _panels->addChild(tools);

  auto watch = make<kite::system::debug::watch::Watch>(
      "Watch", make<kite::system::debug::GraphicWatch>(0, 0), 220, 120, true, screen);
  watch->reposition(380, 60);
  auto tracker = make<kite::system::debug::watch::Tracker>(
      "Tracker", make<kite::system::debug::GraphicStats>(0, 0), 240, 140, true, screen);
  tracker->reposition(120, 300);
  _panels->addChild(watch);
  _panels->addChild(tracker);

  // Weakly: the stage outlives the scene.
  std::vector<std::weak_ptr<Window>> reported = {watch, tracker};
  // Runs on each mouse release that reaches the stage, whether or not a panel moved. The tools
  // window is not among those reported.
  vellum::Lib::get_stage()->addEventListener(
      vellum::events::MouseEvent::MOUSE_UP,
      [reported](vellum::events::Event&) { report(reported); });

  // Tab opens the completion list over the console's words; typed characters narrow it.
  _completion = make<kite::system::debug::completion::CompletionList>(8);
  // Added after the windows, so it is drawn over them.
  _panels->addChild(_completion);
  _completion->completed = [](const std::string& item) {
    std::printf("completed %s\n", item.c_str());
    std::fflush(stdout);
  };
  std::weak_ptr<kite::system::debug::completion::CompletionList> weakList = _completion;
  vellum::Lib::get_stage()->addEventListener(
      vellum::events::KeyboardEvent::KEY_DOWN, [weakList](vellum::events::Event& event) {
        auto list = weakList.lock();
        auto* key = dynamic_cast<vellum::events::KeyboardEvent*>(&event);
        if (!list || !key) return;
        // Tab only opens a hidden list. The return keeps that key press from going on to the
        // filter code below.
        if (key->keyCode == 9 && !list->get_visible()) {
          list->show(490, CONSOLE_WORDS);
          list->setY(580);
          return;
        }
        // Only printable ASCII, 32 to 126, extends the filter. Keys such as Backspace, with code
        // 8, fall outside and change nothing here.
        if (!list->get_visible() || key->charCode < 32 || key->charCode > 126) return;
        // The filter may be unset, which counts as empty text. From there, typing w and then a
        // sets "w" and then "wa", with one printed line for each.
        list->set_filter(list->get_filter().value_or(std::string()) +
                         static_cast<char>(key->charCode));
        std::string shown;
        // Read after the filter is set, so the line lists the narrowed items.
        for (const std::string& item : list->get_items()) shown += " " + item;
        std::printf("filter %s:%s\n", list->get_filter()->c_str(), shown.c_str());
        std::fflush(stdout);
      });
}

// The list is destroyed while it is still held, then the shared parent leaves the display list.
// The null checks let this run without a create before it, and a second time without effect on the
// panels. The base class comes last.
void DebuggerState::destroy() {
  if (_completion) _completion->destroy();
  _completion = nullptr;
  if (_panels && _panels->get_parent()) _panels->get_parent()->removeChild(_panels);
  _panels = nullptr;
  kite::KtState::destroy();
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::DebuggerState, "displayDemo.DebuggerState", kite::KtState) {
  c.constructor();
}
