/*
 * Builds the data for a tooltip that sits beside its owner: the two keys become texts through
 * sysTxt, and the anchor pairs right with left, both centred vertically. Widths and padding go
 * through pt600 and are truncated to whole numbers.
 */
#include <cmath>

#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

vellum::core::Ref<kite::addons::ui::TooltipData> UU::sideTooltip(const std::string& titleKey,
                                                   const std::string& bodyKey) {
  using vellum::core::make;
  auto data = make<kite::addons::ui::TooltipData>();
  data->title = sysTxt(titleKey);
  data->body = sysTxt(bodyKey);
  data->anchor = make<kite::addons::ui::Anchor>(0, 0, "right", "center", "left", "center");
  auto style = make<kite::addons::ui::TooltipStyle>();
  style->titleWidth = std::trunc(pt600(250));
  style->bodyWidth = std::trunc(pt600(250));
  style->bottomPadding = std::trunc(pt600(2));
  data->style = style;
  return data;
}

}  // namespace com::corvanta::vexil
