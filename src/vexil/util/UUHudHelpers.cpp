#include <cmath>

#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/text/KtTextAlign.h"
#include "lexicon/Replace.h"
#include "vellum/core/Num.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/spells/StatusEffect.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Num;

namespace {

// Kinds whose tooltip has no body, only the time line.
bool hasNoBody(const std::string& kind) {
  static const char* const none[] = {"knock_back", "knock back",  "confused",  "armor_pierce",
                                     "armor_break", "auto kill",  "auto_kill", "devour",
                                     "strike_through", "critical"};
  for (const char* k : none)
    if (kind == k) return true;
  return false;
}

double tenths(double v) { return Conventions::roundInt(v * 10) / 10.0; }

int32_t itemHeight() {
  auto hub = OmniData::OMNI;
  return hub && hub->GRAPHICS ? hub->GRAPHICS->getHeight("item") : 0;
}

}  // namespace

void UU::fitHealthBarLabels(const vellum::core::Ref<kite::addons::ui::KtUISprite>& bar,
                            const vellum::core::Ref<kite::addons::ui::KtUIText>& typeLabel,
                            const vellum::core::Ref<kite::addons::ui::KtUIText>& amountLabel) {
  const double h = bar->get_height() - pt600(2);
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

vellum::core::Ref<KtUIHealthBar> UU::makeHealthBar(
    const vellum::core::Ref<kite::addons::ui::KtUISprite>& bar,
    const vellum::core::Ref<kite::addons::ui::KtUIText>& typeLabel,
    const vellum::core::Ref<kite::addons::ui::KtUIText>& amountLabel) {
  fitHealthBarLabels(bar, typeLabel, amountLabel);
  return vellum::core::make<KtUIHealthBar>(bar, nullptr, typeLabel, amountLabel);
}

const std::vector<std::string>& UU::statusTokens() {
  static const std::vector<std::string> tokens = {
      "<AMOUNT>", "<TIME_LEFT>", "<TIME>",    "<PERCENT>",  "<INV_PERCENT>", "<M_MULT_PERCENT>",
      "<INTI>",   "<AMT_1DIG>",  "<AMOUNT2>", "<PERCENT2>", "<AMOUNT2_1DIG>"};
  return tokens;
}

std::vector<std::string> UU::statusTokenValues(const StatusEffect& effect) {
  const double a = effect.amount, b = effect.amount2;
  return {
      Num::toText(a),
      Num::toText(tenths(effect.time - effect.curr_time)),
      Num::toText(tenths(effect.time)),
      Num::toText(Conventions::roundInt(1000 * a) / 10.0),
      Num::toText(Conventions::toInt((1 - a) * 100)),
      Num::toText(Conventions::roundInt((a - 1) * 100)),
      Num::toText(Conventions::toInt(a + 0.5)),
      Num::toText(tenths(a)),
      Num::toText(b),
      Num::toText(Conventions::roundInt(1000 * b) / 10.0),
      Num::toText(tenths(b))};
}

std::string UU::getStatusDescription(const StatusEffect& effect) {
  std::string text = hasNoBody(effect.type)
                         ? std::string()
                         : sysTxt("$STATUS_DESC_" + upperText(effect.type), "", true);
  const double t = tenths(effect.time);
  if (t > 0)
    text += "\n" + sysTxt("$STATUS_TIME_LEFT", "", true);
  else if (t == -1)
    text += "\n" + sysTxt("$STATUS_TIME_FOREVER", "", true);
  return lexicon::Replace::flags(text, statusTokens(), statusTokenValues(effect));
}

UU::ItemIconHeight UU::getItemIconHeight(double wanted) {
  const double h = itemHeight();
  const bool big = 1.25 * h <= wanted;
  return {big ? wanted : h, big};
}

vellum::core::Ref<kite::addons::ui::TooltipData> UU::sideTooltip(const std::string& titleKey,
                                                   const std::string& bodyKey) {
  using vellum::core::make;
  auto data = make<kite::addons::ui::TooltipData>();
  data->title = sysTxt(titleKey);
  data->body = sysTxt(bodyKey);
  data->anchor = make<kite::addons::ui::Anchor>(0, 0, "right", "center", "left", "center");
  auto style = make<kite::addons::ui::TooltipStyle>();
  style->titleWidth = std::trunc(pt600(250));
  style->bodyWidth = std::trunc(pt600(250));
  style->bottomPadding = std::trunc(pt600(2));
  data->style = style;
  return data;
}

}  // namespace com::corvanta::vexil
