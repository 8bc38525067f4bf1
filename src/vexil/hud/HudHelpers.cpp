#include "vexil/hud/HudHelpers.h"

#include <cmath>

#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/text/KtTextAlign.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace {

int32_t itemHeight() {
  auto hub = OmniData::OMNI;
  return hub && hub->GRAPHICS ? hub->GRAPHICS->getHeight("item") : 0;
}

}  // namespace

void HudHelpers::fitHealthBarLabels(
    const vellum::core::Ref<kite::addons::ui::KtUISprite>& bar,
    const vellum::core::Ref<kite::addons::ui::KtUIText>& typeLabel,
    const vellum::core::Ref<kite::addons::ui::KtUIText>& amountLabel) {
  const double h = bar->get_height() - UU::pt600(2);
  typeLabel->resize(typeLabel->get_width(), h);
  amountLabel->resize(typeLabel->get_width(), h);
  const double y = bar->y + (bar->get_height() - typeLabel->get_height()) * 0.5;
  amountLabel->set_y(y);
  typeLabel->set_y(y);
  const double w = bar->get_width();
  // Set after the text is drawn: drawing sizes a label to its bitmap's whole pixels, and the
  // amount's place is reckoned from the type's width as asked (29.4 of a 140 bar, not 29).
  const double typeWidth = w * 0.21;
  typeLabel->set_fieldWidth(typeWidth);
  typeLabel->set_alignment(kite::text::KtTextAlign::LEFT);
  typeLabel->regenGraphic();
  typeLabel->set_width(typeWidth);
  // Narrow bars put the amount beside the type; between 125 and 150 it slides over the type
  // until it spans the whole bar.
  const double t = w < 125 ? 1 : w <= 150 ? (w - 125) / -25 + 1 : 0;
  const double amountWidth = w - typeWidth * t;
  amountLabel->set_x(typeLabel->x + typeWidth * t);
  amountLabel->set_fieldWidth(amountWidth);
  amountLabel->set_alignment(kite::text::KtTextAlign::CENTER);
  amountLabel->regenGraphic();
  amountLabel->set_width(amountWidth);
}

vellum::core::Ref<KtUIHealthBar> HudHelpers::makeHealthBar(
    const vellum::core::Ref<kite::addons::ui::KtUISprite>& bar,
    const vellum::core::Ref<kite::addons::ui::KtUIText>& typeLabel,
    const vellum::core::Ref<kite::addons::ui::KtUIText>& amountLabel) {
  fitHealthBarLabels(bar, typeLabel, amountLabel);
  return vellum::core::make<KtUIHealthBar>(bar, nullptr, typeLabel, amountLabel);
}

HudHelpers::ItemIconHeight HudHelpers::getItemIconHeight(double wanted) {
  const double h = itemHeight();
  const bool big = 1.25 * h <= wanted;
  return {big ? wanted : h, big};
}

}  // namespace com::corvanta::vexil
