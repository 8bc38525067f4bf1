#include "kite/addons/ui/KtUITooltipEntry.h"

#include "kite/KtObject.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"

namespace kite::addons::ui {

void KtUITooltipEntry::destroy() {
  count = 0;
  obj.reset();
  btn.reset();
  if (data) {
    data->anchor = nullptr;
    data->style = nullptr;
  }
  data = nullptr;
}

}  // namespace kite::addons::ui
