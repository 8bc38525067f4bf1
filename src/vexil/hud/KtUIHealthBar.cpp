#include "vexil/hud/KtUIHealthBar.h"

#include <cmath>

#include "kite/text/KtTextAlign.h"
#include "vexil/ui/UI_StatTextIcon.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::make;

void KtUIHealthBar::fitLabels(const Sprite& bar, const Text& type, const Text& amount) {
  if (!bar || !type || !amount) return;
  // In the layout's unit, as the bar is: the 600-row bar's labels at any window size.
  const double unit = UU::pt600(1) > 0 ? UU::pt600(1) : 1;
  const double labelWidth = type->get_width();
  // The bar's design height: the window's whole pixels cut its scaled height by up to one,
  // which fitted the letters a design size smaller than at 600 rows.
  const double designHeight = std::ceil(bar->get_height() / unit - 1e-6);
  const double height = (designHeight - 2) * unit;
  UI_StatTextIcon::fitHeight(*type, labelWidth, height);
  UI_StatTextIcon::fitHeight(*amount, labelWidth, height);
  const double y = bar->y + (bar->get_height() - type->get_height()) * 0.5;
  amount->set_y(y);
  type->set_y(y);
  const double w = bar->get_width();
  type->set_fieldWidth(0.21 * w);
  type->set_width(0.21 * w);
  type->set_alignment(kite::text::KtTextAlign::LEFT);
  double x, width;
  if (w < 125 * unit) {
    x = type->x + type->get_width();
    width = w - type->get_width();
  } else if (w <= 150 * unit) {
    const double f = 1 - (w - 125 * unit) / (25 * unit);
    x = type->x + f * type->get_width();
    width = w - f * type->get_width();
  } else {
    x = type->x;
    width = w;
  }
  amount->set_x(x);
  amount->set_fieldWidth(width);
  amount->set_width(width);
  amount->set_alignment(kite::text::KtTextAlign::CENTER);
}

void KtUIHealthBar::init(const Sprite& bar_, Sprite back_, const Text& typeLabel_,
                         const Text& amountLabel_) {
  amount = 1;
  max = 1;
  KtUIGroup::init();
  // The fill is a strip stretched to the amount: a scaled copy of its source would need a
  // source (a plain-colour bar has none) and has no empty size.
  if (bar_) bar_->scale_on_resize = true;
  if (!back_ && bar_) {
    back_ = make<kite::addons::ui::KtUISprite>(0.0, 0.0);
    back_->makeGraphic(1, 1, 0xFF000000u);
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
  if (bar && back)
    bar->resize((back->get_width() - 2) * amount / max, back->get_height() - 2);
  if (amountLabel) amountLabel->set_text(Conventions::print(Conventions::floorInt(value)));
  return value;
}

double KtUIHealthBar::set_max(double value) {
  max = value >= 1 ? value : 1;
  set_amount(amount);
  return value;
}

vellum::geom::Rectangle KtUIHealthBar::getRect() {
  if (!back) return {};
  return {back->x, back->y, back->get_width(), back->get_height()};
}

}  // namespace com::corvanta::vexil
