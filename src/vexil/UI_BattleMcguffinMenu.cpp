/*
 * Builds the two bars from layout widgets in onInit, then fills them in initPortrait once a hero
 * is known. The order matters: setBars skips a bar that does not exist yet, so a portrait set
 * before onInit leaves the bars unfilled. Later values arrive through the two refresh methods,
 * which change a bar's amount and leave its maximum alone. Either bar may be missing, so each use
 * checks for it.
 */
#include "vexil/UI_BattleMcguffinMenu.h"

#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/text/KtTextAlign.h"
#include "vexil/Character.h"
#include "vexil/DefenderStats.h"
#include "vexil/KtUIHealthBar.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/PartyData.h"
#include "vexil/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using vellum::core::Ref;

void UI_BattleMcguffinMenu::destroy() {
  CustomUIGroup::destroy();
  healthBar = nullptr;
  psiBar = nullptr;
  mcg = nullptr;
}

void UI_BattleMcguffinMenu::onInit() {
  CustomUIGroup::onInit();
  initBars();
}

void UI_BattleMcguffinMenu::initBars() {
  healthBar = initBar("health");
  psiBar = initBar("psi");
}

Ref<KtUIHealthBar> UI_BattleMcguffinMenu::initBar(const std::string& name) {
  const std::string prefix = "mcg_" + name + "_bar";
  auto bar = vellum::core::cast<KtUISprite>(getAsset(prefix));
  if (!bar) return nullptr;
  auto type = vellum::core::cast<KtUIText>(getAsset(prefix + "_type"));
  auto amount = vellum::core::cast<KtUIText>(getAsset(prefix + "_amount"));
  // The loose widgets leave the group because the bar made from them is added in their place; a
  // missing label is skipped.
  for (const Member& widget : {Member(bar), Member(type), Member(amount)})
    if (widget) removeAsset(widget);
  const double w = bar->get_width();
  if (type && amount) {
    const double labelWidth = type->get_width();
    type->resize(labelWidth, bar->get_height() - 2);
    amount->resize(labelWidth, bar->get_height() - 2);
    const double y = bar->y + (bar->get_height() - type->get_height()) * 0.5;
    type->set_y(y);
    amount->set_y(y);
    type->set_width(w * 0.21);
    type->set_fieldWidth(w * 0.21);
    type->set_alignment(kite::text::KtTextAlign::LEFT);
    // The amount follows the type label on a short bar and spans the whole bar on a long one,
    // sliding between the two from 125 to 150 pixels.
    double x, width;
    if (w < 125) {
      x = type->x + type->get_width();
      width = w - type->get_width();
    } else if (w <= 150) {
      // For w = 140 the label is 29.4 wide (0.21 * 140) and t = 1 - 15 / 25 = 0.4, so the amount
      // starts 11.76 right of the label's left edge and is 128.24 wide.
      const double t = 1 - (w - 125) / 25;
      x = type->x + type->get_width() * t;
      width = w - t * type->get_width();
    } else {
      x = type->x;
      width = w;
    }
    amount->set_x(x);
    amount->set_width(width);
    amount->set_fieldWidth(width);
    amount->set_alignment(kite::text::KtTextAlign::CENTER);
  }
  auto health = vellum::core::make<KtUIHealthBar>(bar, nullptr, type, amount);
  add(health);
  return health;
}

void UI_BattleMcguffinMenu::setBars() {
  if (!mcg) return;
  auto stats = mcg->getStats(true, true, -1, true);
  if (!stats) return;
  if (healthBar) {
    // The maximum goes in first, since the full amount is read back from it.
    healthBar->set_max(stats->hp);
    healthBar->set_amount(healthBar->max);
  }
  if (psiBar) {
    psiBar->set_max(stats->psi);
    psiBar->set_amount(psiBar->max);
  }
}

void UI_BattleMcguffinMenu::initPortrait(const Ref<Character>& hero) {
  mcg = hero;
  // A null hero falls back to the party's own; if that is missing too, mcg stays null and setBars
  // does nothing.
  if (!mcg && Main::OMNI && Main::OMNI->party_data) mcg = Main::OMNI->party_data->_mcguffin;
  if (auto portrait = vellum::core::cast<KtUISprite>(getAsset("portrait")))
    portrait->set_color(0x000000);
  setBars();
  UU::roundThing(self<kite::KtSprite>());
}

void UI_BattleMcguffinMenu::refreshPsiBar(double value) {
  if (psiBar) psiBar->set_amount(value);
}

void UI_BattleMcguffinMenu::refreshHealthBar(double value) {
  if (healthBar) healthBar->set_amount(value);
}

}  // namespace com::corvanta::vexil
