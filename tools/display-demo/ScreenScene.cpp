/*
 * Builds a column of buttons and prints what the player does with them to standard output. The
 * base KtUIState supplies _ui, the tooltips and the cursor; create() fills the first two and then
 * hands the buttons to the cursor. Clicks come back through getEvent() and tooltips through
 * onShowTooltip().
 */
#include "ScreenScene.h"

#include <cstdio>

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"

namespace displayDemo {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUICursor;
using kite::addons::ui::TooltipData;

void ScreenState::init() {
  KtUIState::init();
  // create() uses the cursor without a null check, so it has to be asked for here, before create()
  // runs.
  _makeCursor = true;
}

void ScreenState::create() {
  set_bgColor(0xFF20242C);
  loom::Assets::initialize();
  KtUIState::create();
  struct Entry {
    const char* label;
    const char* tip;
    const char* body;
  };
  // A null tip means no tooltip, and the body is read only when there is a tip.
  const Entry entries[] = {{"Play", nullptr, nullptr},
                           {"Options", "Options", "Sound, keys and screen"},
                           {"Quit", "Quit", "Back to the desktop"}};
  double y = 60;
  for (const Entry& entry : entries) {
    auto button = vellum::core::make<KtUIButton>(60.0, y, std::string(entry.label));
    // getEvent() prints this name, so it is what identifies the button in the output.
    button->name = entry.label;
    _ui->add(button);
    if (entry.tip) {
      auto data = vellum::core::make<TooltipData>();
      data->title = entry.tip;
      data->body = entry.body;
      tooltips->add(button, data);
    }
    // The buttons land at y = 60, 140 and 220.
    y += 80;
  }
  // Must follow the loop: the cursor takes its widgets from _ui, which is complete only now.
  cursor->addWidgetsFromUI(_ui);
  cursor->findVisibleLocation(0);
}

vellum::core::Ref<KtUICursor> ScreenState::createCursor() {
  return vellum::core::make<KtUICursor>(
      KtUICursor::Callback::bind(self<KtUIState>(), &KtUIState::onCursorEvent),
      KtUICursor::INPUT_KEYS | KtUICursor::INPUT_GAMEPAD,
      KtUICursor::KEYS_TAB | KtUICursor::KEYS_ARROWS | KtUICursor::GAMEPAD_DPAD);
}

void ScreenState::getEvent(const std::string& name, const Sender& sender,
                           const vellum::core::Dynamic&, const Params&) {
  // Other events end here, as the base is not called.
  if (name != "click_button") return;
  auto* button = dynamic_cast<KtUIButton*>(sender.get());
  std::printf("event %s %s\n", name.c_str(), button ? button->name.value_or("?").c_str() : "?");
  // Flushed per line, so a reader on a pipe sees the event as it happens and not when the buffer
  // fills.
  std::fflush(stdout);
}

void ScreenState::onShowTooltip(const vellum::core::Ref<vellum::core::Object>&) {
  // A negative index means that no tooltip is current, and it must not reach the list lookup
  // below.
  if (!tooltips || tooltips->current < 0) return;
  const auto& data = tooltips->list[static_cast<size_t>(tooltips->current)].data;
  std::printf("tooltip %s\n", data->title.value_or("").c_str());
  std::fflush(stdout);
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::ScreenState, "displayDemo.ScreenState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
