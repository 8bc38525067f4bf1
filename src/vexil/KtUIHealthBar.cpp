/*
 * Draws an amount out of a maximum as a strip that stretches inside a back, with optional labels.
 * init puts the parts together, making a back when only a fill is given; afterwards set_amount and
 * set_max resize the fill. The fill is kept two pixels smaller than the back each way, which
 * leaves a one-pixel border.
 */
#include "vexil/KtUIHealthBar.h"

#include <cmath>

#include "vexil/Conventions.h"
#include "vexil/UU.h"

namespace com::corvanta::vexil {

using vellum::core::make;

void KtUIHealthBar::init(const Sprite& bar_, Sprite back_, const Text& typeLabel_,
                         const Text& amountLabel_) {
  // Both start at 1, a full bar, so the division in set_amount has a valid maximum from the start.
  amount = 1;
  max = 1;
  KtUIGroup::init();
  // The fill is a strip stretched to the amount: a scaled copy of its source would need a
  // source (a plain-colour bar has none) and has no empty size.
  if (bar_) bar_->scale_on_resize = true;
  if (!back_ && bar_) {
    back_ = make<kite::addons::ui::KtUISprite>(0.0, 0.0);
    back_->makeGraphic(1, 1, 0xFF000000u);
    // The one-pixel black graphic is scaled to the bar's old size before the bar shrinks: a 52 x 8
    // bar gets a 52 x 8 back and becomes 50 x 6, one pixel in from its corner.
    back_->scale->set(Conventions::toInt(bar_->get_width()), Conventions::toInt(bar_->get_height()));
    back_->updateHitbox();
    back_->set_x(bar_->x);
    back_->set_y(bar_->y);
    bar_->resize(Conventions::toInt(bar_->get_width()) - 2,
                 Conventions::toInt(bar_->get_height()) - 2);
    bar_->updateHitbox();
    bar_->set_x(back_->x + 1);
    bar_->set_y(back_->y + 1);
  }
  back = back_;
  bar = bar_;
  typeLabel = typeLabel_;
  amountLabel = amountLabel_;
  if (back) add(back);
  if (bar) add(bar);
  if (typeLabel) add(typeLabel);
  if (amountLabel) add(amountLabel);
  UU::roundThing(self<kite::KtSprite>());
}

void KtUIHealthBar::destroy() {
  KtUIGroup::destroy();
  back = nullptr;
  bar = nullptr;
  typeLabel = nullptr;
  amountLabel = nullptr;
}

double KtUIHealthBar::set_amount(double value) {
  amount = value;
  if (value > max) amount = max;
  if (amount < 0) amount = 0;
  // With a back 52 wide, 25 of 100 gives a fill of 50 * 25 / 100 = 12.5.
  if (bar && back)
    bar->resize((back->get_width() - 2) * amount / max, back->get_height() - 2);
  if (amountLabel) amountLabel->set_text(Conventions::print(Conventions::floorInt(value)));
  return value;
}

double KtUIHealthBar::set_max(double value) {
  // Anything below 1, and NaN too, becomes 1, so set_amount never divides by zero through this
  // setter. Setting the amount again clamps it to the new maximum and redraws the fill.
  max = value >= 1 ? value : 1;
  set_amount(amount);
  return value;
}

vellum::geom::Rectangle KtUIHealthBar::getRect() {
  if (!back) return {};
  return {back->x, back->y, back->get_width(), back->get_height()};
}

}  // namespace com::corvanta::vexil
