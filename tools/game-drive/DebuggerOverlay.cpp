/*
 * Builds a debugger overlay on the stage from the engine's own window classes, then sums it up in
 * one line of text. The current state's class info feeds its contents: the simple name labels the
 * watch and the tracker, and the method names fill the completion list. The debugger joins the
 * stage first and the windows and the list become its children. The report is read back from those
 * finished objects, so it tells what the overlay holds, not what was asked for. A stage must exist
 * before the call, while a missing state is allowed for.
 */
#include "DebuggerOverlay.h"

#include <vector>

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/system/debug/DebuggerUtil.h"
#include "kite/system/debug/GraphicConsole.h"
#include "kite/system/debug/GraphicStats.h"
#include "kite/system/debug/GraphicWatch.h"
#include "kite/system/debug/KtDebugger.h"
#include "kite/system/debug/Window.h"
#include "kite/system/debug/completion/CompletionList.h"
#include "kite/system/debug/completion/CompletionListEntry.h"
#include "kite/system/debug/watch/Tracker.h"
#include "kite/system/debug/watch/TrackerProfile.h"
#include "kite/system/debug/watch/Watch.h"
#include "kite/system/ui/KtSystemButton.h"
#include "vellum/Lib.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Stage.h"
#include "vellum/text/TextField.h"

namespace gameDrive {

using kite::system::debug::DebuggerUtil;
using kite::system::debug::KtDebugger;
using kite::system::debug::Window;
using kite::system::debug::completion::CompletionList;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

void addLine(Window& window, double y, const std::string& text) {
  auto line = DebuggerUtil::createTextField(6, y);
  line->set_text(text);
  window.addChild(line);
}

}  // namespace

Ref<KtDebugger> openDebugger(const std::string& filter, std::string& report) {
  auto debugger = make<KtDebugger>();
  vellum::Lib::get_stage()->addChild(debugger);
  const auto& stage = vellum::Lib::get_stage();
  const vellum::geom::Rectangle screen(0, 0, stage->get_stageWidth(), stage->get_stageHeight());
  auto state = kite::KtG::get_state();
  // Without a state the name is "none" and the method list below stays empty, so the watch reads
  // "methods 0".
  const std::string screenName = state ? std::string(state->getClass().simpleName()) : "none";

  auto tools = make<Window>("Debugger", make<kite::system::debug::GraphicConsole>(0, 0), 260, 45,
                            false, screen, true);
  tools->reposition(10, 10);
  const auto icons = kite::system::debug::DebuggerUtil::toolIcons();
  for (size_t i = 0; i < icons.size(); ++i) {
    auto button = make<kite::system::ui::KtSystemButton>(icons[i], nullptr, true);
    // Buttons stand 24 pixels apart starting at 8, so the third is at x = 56.
    button->set_x(8 + 24.0 * static_cast<double>(i));
    button->set_y(22);
    tools->addChild(button);
  }

  auto watch = make<kite::system::debug::watch::Watch>(
      "Watch", make<kite::system::debug::GraphicWatch>(0, 0), 240, 60, true, screen);
  // The 250 is the 240 passed above plus a margin of 10: on a stage 1920 wide the window starts at
  // x = 1670.
  watch->reposition(screen.width - 250, 10);
  addLine(*watch, 18, "state " + screenName);
  const vellum::core::ClassInfo* screenClass = state ? &state->getClass() : nullptr;
  const std::vector<std::string> methods =
      screenClass ? screenClass->methodNames() : std::vector<std::string>{};
  addLine(*watch, 34, "methods " + std::to_string(methods.size()));

  auto profile = make<kite::system::debug::watch::TrackerProfile>(
      screenClass, std::vector<std::string>{"x", "y"});
  auto tracker = make<kite::system::debug::watch::Tracker>(
      "Tracker " + screenName, make<kite::system::debug::GraphicStats>(0, 0), 240, 60, true,
      screen);
  // Starts below the watch: its y of 10, the 60 passed for it and a gap of 10 make 80.
  tracker->reposition(screen.width - 250, 80);
  addLine(*tracker, 18, profile->toString());

  // The casts give the braced list a single element type, without which the loop would not
  // compile.
  for (const Ref<Window>& w : {tools, Ref<Window>(watch), Ref<Window>(tracker)})
    debugger->addChild(w);

  auto list = make<CompletionList>(10);
  debugger->addChild(list);
  list->show(10, methods);
  if (!filter.empty()) list->set_filter(filter);
  list->setY(screen.height - 10);

  int32_t windows = 0;
  // Counts by type over all the debugger's children, so a child that is no Window is left out.
  for (int32_t i = 0; i < debugger->get_numChildren(); ++i)
    if (vellum::core::cast<Window>(debugger->getChildAt(i))) ++windows;
  std::string items;
  for (const auto& row : list->get_entries()) {
    const std::string& text = row->get_label()->get_text();
    // Rows with no text are skipped so that no stray commas appear: "add", "" and "draw" give
    // "add,draw".
    if (text.empty()) continue;
    items += (items.empty() ? "" : ",") + text;
  }
  report = "debugger windows=" + std::to_string(windows) + " items=" + items;
  return debugger;
}

}  // namespace gameDrive
