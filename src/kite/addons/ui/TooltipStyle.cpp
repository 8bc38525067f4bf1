#include "kite/addons/ui/TooltipStyle.h"

#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Reflect.h"

// The optional numbers and flags have no by-name form: a dynamic value holds none of them.
VELLUM_DEFINE_CLASS(kite::addons::ui::TooltipStyle, "kite.addons.ui.TooltipStyle",
                    vellum::core::Object) {
  using kite::addons::ui::TooltipStyle;
  c.field("titleFormat", &TooltipStyle::titleFormat)
      .field("bodyFormat", &TooltipStyle::bodyFormat)
      .field("titleBorder", &TooltipStyle::titleBorder)
      .field("bodyBorder", &TooltipStyle::bodyBorder)
      .field("titleOffset", &TooltipStyle::titleOffset)
      .field("bodyOffset", &TooltipStyle::bodyOffset)
      .field("arrow", &TooltipStyle::arrow)
      .constructor();
}
