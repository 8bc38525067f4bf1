/*
 * Ties a tooltip registration to the button that reports hovering for it, and unties it again
 * without destroying either widget.
 */
#include "kite/addons/ui/KtUITooltipEntry.h"

#include "kite/KtObject.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"

namespace kite::addons::ui {

void KtUITooltipEntry::destroy() {
  count = 0;
  obj.reset();
  btn.reset();
  hover = nullptr;
  if (data) {
    data->anchor = nullptr;
    data->style = nullptr;
  }
  data = nullptr;
}

void KtUITooltipEntry::setButton(const vellum::core::Ref<kite::KtObject>& button) {
  btn = button;
  // Null when the object does not implement the button interface.
  hover = dynamic_cast<IKtUIButton*>(button.get());
}

}  // namespace kite::addons::ui
