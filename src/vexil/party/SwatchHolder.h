#pragma once

#include "kite/addons/ui/KtUIColorSwatchSelecter.h"
#include "kite/addons/ui/KtUIText.h"

namespace com::corvanta::vexil {

// One colour row of the recruiting panel and the redesign popup: its label and its selecter,
// whose name is the colour feature the row edits.
struct SwatchHolder {
  vellum::core::Ref<kite::addons::ui::KtUIText> text;
  vellum::core::Ref<kite::addons::ui::KtUIColorSwatchSelecter> swatch;
};

}  // namespace com::corvanta::vexil
