/*
 * Registers the bar style by name for reflection, exposing its two image source strings and its
 * constructor.
 */
#include "kite/addons/ui/KtUIBarStyle.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUIBarStyle, "kite.addons.ui.KtUIBarStyle",
                    vellum::core::Object) {
  using kite::addons::ui::KtUIBarStyle;
  c.field("filledImgSrc", &KtUIBarStyle::filledImgSrc)
      .field("emptyImgSrc", &KtUIBarStyle::emptyImgSrc)
      .constructor();
}
