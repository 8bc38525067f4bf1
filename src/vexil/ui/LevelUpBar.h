#pragma once

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIBar.h"
#include "kite/addons/ui/KtUIGroup.h"

namespace com::corvanta::vexil {

// The experience bar of a level-up gem: two stacked bars on one scale (0 to 1 of the next
// level's requirement), the darker upper one showing where the current stretch of counting
// began and the lighter lower one how far it has got, under a black mask for dimming. The
// values keep what is set; the bars clamp what they draw.
class LevelUpBar : public kite::addons::ui::KtUIGroup {
 public:
  void init(double x, double y, double width, double height);

  double newValue = 0;
  double oldValue = 0;
  vellum::core::Ref<kite::KtSprite> _brightMask;
  vellum::core::Ref<kite::addons::ui::KtUIBar> _oldBar;
  vellum::core::Ref<kite::addons::ui::KtUIBar> _newBar;

  virtual double set_oldValue(double value);
  virtual double set_newValue(double value);
  virtual double get_darkness();
  // Returns the value given; the mask keeps its alpha within 0..1 and hides at 0.
  virtual double set_darkness(double value);
  void destroy() override;
};

}  // namespace com::corvanta::vexil
