#pragma once

#include <string>

#include "kite/addons/ui/KtUIState.h"

namespace displayDemo {

// The screen scene: a UI state with three buttons, "Play", "Options" and "Quit" (the last two
// with tooltips) and a keyboard and gamepad cursor. Its script (scripts/screen.txt) tabs to
// "Options" and presses Enter, rests the mouse on "Quit" until its tooltip shows and clicks it
// with the virtual pad's A. It prints "event click_button <button>" per click and
// "tooltip <title>" per tooltip shown.
class ScreenState : public kite::addons::ui::KtUIState {
  VELLUM_CLASS(ScreenState)
 public:
  void init();
  void create() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void onShowTooltip(const vellum::core::Ref<vellum::core::Object>& tooltip) override;
  vellum::core::Ref<kite::addons::ui::KtUICursor> createCursor() override;
};

}  // namespace displayDemo
