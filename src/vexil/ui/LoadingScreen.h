#pragma once

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIText.h"

namespace com::corvanta::vexil {

// A ready-made overlay: the whole game area darkened and "Loading..." in white, centred, over
// it. The position places the text only; the backdrop always starts at (0, 0).
class LoadingScreen : public kite::addons::ui::KtUIGroup {
 public:
  void init(double x = 0, double y = 0);

  vellum::core::Ref<kite::addons::ui::KtUIText> text;
  vellum::core::Ref<kite::KtSprite> dark;
};

}  // namespace com::corvanta::vexil
