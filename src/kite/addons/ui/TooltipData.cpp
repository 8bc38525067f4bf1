/*
 * Gives a new tooltip a style record of its own and registers four fields for by-name access; the
 * timing, the pinned position and the completion flag are not registered.
 */
#include "kite/addons/ui/TooltipData.h"

#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

void TooltipData::init() { style = vellum::core::make<TooltipStyle>(); }

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::TooltipData, "kite.addons.ui.TooltipData",
                    vellum::core::Object) {
  using kite::addons::ui::TooltipData;
  c.field("title", &TooltipData::title)
      .field("body", &TooltipData::body)
      .field("anchor", &TooltipData::anchor)
      .field("style", &TooltipData::style)
      .constructor();
}
