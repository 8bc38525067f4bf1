#pragma once

#include <cstdint>
#include <string>

#include "kite/addons/ui/KtUIState.h"

namespace displayDemo {

// The cursor scene: a UI state with a keyboard cursor (Tab, Shift with Tab and the arrow keys)
// over two rows of three boxes, "b00" to "b12". Each cursor event is printed as
// "cursor <event> <widget name>"; its script (scripts/cursor.txt) presses Tab, Down and Shift
// with Tab.
class CursorState : public kite::addons::ui::KtUIState {
  VELLUM_CLASS(CursorState)
 public:
  void init();
  void create() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  vellum::core::Ref<kite::addons::ui::KtUICursor> createCursor() override;
};

}  // namespace displayDemo
