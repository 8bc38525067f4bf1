#pragma once

#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "vellum/geom/Rectangle.h"

namespace com::corvanta::vexil {

// A horizontal amount bar: the bar sprite is sized to amount ÷ max inside a back sprite, with
// an optional type label and an amount label showing the value given, rounded down. Without a
// back the bar gets a black frame of one pixel: the back takes the bar's place and size and
// the bar shrinks by two pixels inside it.
class KtUIHealthBar : public kite::addons::ui::KtUIGroup {
 public:
  using Sprite = vellum::core::Ref<kite::addons::ui::KtUISprite>;
  using Text = vellum::core::Ref<kite::addons::ui::KtUIText>;

  void init(const Sprite& bar, Sprite back = nullptr, const Text& typeLabel = nullptr,
            const Text& amountLabel = nullptr);

  // Kept within 0 and max.
  double amount = 1;
  // Never below 1.
  double max = 1;
  Text typeLabel;
  Text amountLabel;
  Sprite back;
  Sprite bar;

  // Lays a bar's two labels over it: both as high as the bar less 2 and centred on it, the type
  // label a fifth of its width at the left, the amount after it on a short bar, across the
  // whole bar on a long one, sliding between the two from 125 to 150 pixels.
  static void fitLabels(const Sprite& bar, const Text& typeLabel, const Text& amountLabel);

  void destroy() override;
  virtual double set_amount(double value);
  virtual double set_max(double value);
  // The whole bar with its frame: the back's place and size.
  virtual vellum::geom::Rectangle getRect();
};

}  // namespace com::corvanta::vexil
