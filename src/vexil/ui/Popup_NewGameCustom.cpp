/*
 * Moves the settings record between its caller and the widgets: create shows the record given to
 * init through refresh, and "affirm" reads the widgets back into a record with the same keys.
 * After create the widgets hold the state, not the settings member, so the getters read them anew
 * at each call. A click on the check box also passes through getEvent, which may adjust the two
 * multipliers.
 */
#include "vexil/ui/Popup_NewGameCustom.h"

#include <cmath>

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUINumericStepper.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/OmniData.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUICheckBox;
using kite::addons::ui::KtUINumericStepper;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;

namespace {

// Reads 0 for a record that is not a map, a missing key or a value that is not a number; the text
// "3" gives 0.
double field(const Dynamic& record, const std::string& key) {
  if (record.kind() != Dynamic::Kind::Map) return 0;
  const auto map = record.asMap();
  if (!map->exists(key)) return 0;
  const Dynamic v = map->get(key);
  return v.isNumber() ? v.as<double>() : 0;
}

}  // namespace

void Popup_NewGameCustom::init(const Dynamic& shown) {
  Popup_Confirmation::init("$MISC_CUSTOM_SETTINGS", "", std::string("confirm_custom"),
                           Button{"$MISC_OKAY", "ok"}, std::nullopt, std::nullopt, 0.5);
  _xml_id = std::string(LAYOUT);
  settings = shown;
}

void Popup_NewGameCustom::create() {
  Popup_Confirmation::create();
  if (!_ui) return;
  // On a 4:3 screen the dialog moves left of the middle; its backdrop still covers the screen.
  if (OmniData::OMNI && OmniData::OMNI->isStandardScreen() && !OmniData::OMNI->isWideScreen()) {
    _ui->x = std::trunc(UU::pt600(-50));
    if (auto backdrop = _ui->getAsset("black", true)) backdrop->x = 0;
  }
  UU::roundThing(_ui);
  // Nudged after roundThing, so the result is cut to whole pixels again.
  for (const char* id : {"btn_affirm", "btn_cancel"})
    if (auto button = _ui->getAsset(id, true)) button->y = std::trunc(button->y + UU::pt600(2));
  // Must come after the base create has made _ui and before settings is dropped on the next line.
  refresh(settings);
  settings = Dynamic();
  if (!tooltips) return;
  const char* rows[4][3] = {{"hero_mode", "$MISC_HERO_MODE", "$MISC_HERO_MODE_TEXT"},
                            {"xp", "$MISC_XP_TT_TITLE", "$MISC_XP_TT_TEXT"},
                            {"gold", "$MISC_GOLD_TT_TITLE", "$MISC_GOLD_TT_TEXT"},
                            {"fail", "$MISC_FAIL_TT_TITLE", "$MISC_FAIL_TT_TEXT"}};
  for (const auto& row : rows)
    if (auto asset = _ui->getAsset(row[0], true)) tooltips->add(asset, getTooltip(row[1], row[2]));
}

vellum::core::Ref<kite::addons::ui::TooltipData> Popup_NewGameCustom::getTooltip(
    const std::string& titleKey, const std::string& bodyKey) {
  return UU::sideTooltip(titleKey, bodyKey);
}

void Popup_NewGameCustom::refresh(const Dynamic& shown) {
  // The defaults stand in for a missing record, not for missing fields: {xpMult: 2} shows xp 2,
  // gold 0, fail 0 and no hero mode.
  const bool given = shown.kind() == Dynamic::Kind::Map;
  setMult("xp", given ? field(shown, "xpMult") : 1);
  setMult("gold", given ? field(shown, "goldMult") : 1);
  setMult("fail", given ? field(shown, "failPenalty") : -0.5);
  bool hero = false;
  if (given && shown.asMap()->exists("heroMode")) {
    const Dynamic v = shown.asMap()->get("heroMode");
    // A number or a text here counts as off; it takes a true Bool to tick the box.
    hero = v.kind() == Dynamic::Kind::Bool && v.as<bool>();
  }
  if (!_ui) return;
  if (auto box = cast<KtUICheckBox>(_ui->getAsset("hero_mode", true))) box->set_checked(hero);
}

void Popup_NewGameCustom::defaults() { refresh(Dynamic()); }

bool Popup_NewGameCustom::getHeroMode() {
  if (!_ui) return false;
  auto box = cast<KtUICheckBox>(_ui->getAsset("hero_mode", true));
  return box && box->checked;
}

double Popup_NewGameCustom::getMult(const std::string& id) {
  if (!_ui) return 0;
  auto stepper = cast<KtUINumericStepper>(_ui->getAsset(id, true));
  return stepper ? stepper->value : 0;
}

void Popup_NewGameCustom::setMult(const std::string& id, double value) {
  if (!_ui) return;
  if (auto stepper = cast<KtUINumericStepper>(_ui->getAsset(id, true))) stepper->set_value(value);
}

void Popup_NewGameCustom::getEvent(const std::string& name, const Sender&, const Dynamic&,
                                   const Params& params) {
  if (name == KtUICheckBox::CLICK_EVENT) {
    const double xp = getMult("xp");
    const double gold = getMult("gold");
    const bool hero = getHeroMode();
    // Both multipliers must still have their plain value: ticking with 1 and 1 gives 3 and 3,
    // while 1 and 2 stay. The exact comparison works because 1 and 3 are exact as doubles.
    if (hero && xp == 1 && gold == 1) {
      setMult("xp", 3);
      setMult("gold", 3);
    } else if (!hero && xp == 3 && gold == 3) {
      setMult("xp", 1);
      setMult("gold", 1);
    }
    return;
  }
  const auto code = clickedButton(name, params);
  if (!code) return;
  if (*code == "affirm") {
    // The keys match those refresh reads, so the record can be given to init again to show the
    // same settings.
    auto record = Dynamic::map();
    record->set("heroMode", Dynamic(getHeroMode()));
    record->set("goldMult", Dynamic(getMult("gold")));
    record->set("xpMult", Dynamic(getMult("xp")));
    record->set("failPenalty", Dynamic(getMult("fail")));
    answer(Dynamic(record));
  } else if (*code == "default") {
    // Resets the widgets and leaves the dialog open; nothing is answered until "affirm" or
    // "cancel".
    defaults();
  } else if (*code == "cancel") {
    // Back (the pad's B, the keys' BackSpace): to the new game's choice, nothing started.
    answer(Dynamic());
  }
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_NewGameCustom,
                    "com.corvanta.vexil.Popup_NewGameCustom",
                    com::corvanta::vexil::Popup_Confirmation) {
  c.constructor();
}
