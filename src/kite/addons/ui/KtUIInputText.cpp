/*
 * Turns the edit actions of a text field into UI events. An action runs through the base class and
 * its callback first, then goes out on the bus with the field, its text and its params, unless
 * broadcasting is off or the field is destroyed.
 */
#include "kite/addons/ui/KtUIInputText.h"

#include <utility>

#include "kite/addons/ui/KtUI.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

void KtUIInputText::init(double x_, double y_, double fieldWidth, std::optional<std::string> text_,
                         double size, uint32_t textColor, uint32_t backgroundColor_,
                         bool embeddedFont) {
  broadcastToKtUI = true;
  KtInputText::init(x_, y_, fieldWidth, std::move(text_), size, textColor, backgroundColor_,
                    embeddedFont);
}

void KtUIInputText::onChange(const std::string& action) {
  KtInputText::onChange(action);
  // Checked after the base call, because the callback may have destroyed the field or switched
  // broadcasting off.
  if (!broadcastToKtUI || get_destroyed()) return;
  const KtUI::Sender sender = self<KtUIInputText>();
  const vellum::core::Dynamic data(text);
  // The specific event goes out before the general change event; enter sends no change event.
  if (action == INPUT_ACTION) {
    KtUI::event(INPUT_EVENT, sender, data, params);
    KtUI::event(CHANGE_EVENT, sender, data, params);
  } else if (action == BACKSPACE_ACTION || action == DELETE_ACTION) {
    KtUI::event(DELETE_EVENT, sender, data, params);
    KtUI::event(CHANGE_EVENT, sender, data, params);
  } else if (action == ENTER_ACTION) {
    KtUI::event(ENTER_EVENT, sender, data, params);
  }
}

void KtUIInputText::resize(double width_, double height_) {
  set_width(width_);
  set_height(height_);
  // Runs last, so the frame is rebuilt from both new sides.
  calcFrame();
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUIInputText, "kite.addons.ui.KtUIInputText",
                    kite::addons::ui::KtInputText) {
  using kite::addons::ui::KtUIInputText;
  c.field("name", &KtUIInputText::name)
      .field("broadcastToKtUI", &KtUIInputText::broadcastToKtUI)
      .constructor();
}
