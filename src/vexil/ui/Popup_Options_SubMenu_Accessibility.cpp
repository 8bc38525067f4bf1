/*
 * Shows four values of the loaded party in steppers and a checkbox, and carries changes back to
 * it. On creation the page either greys the widgets, when no game is loaded, or takes two
 * snapshots: the party's values and what the widgets then show. Option changes reach the party
 * through setOption while the page is open. Closing settles the result: a cancel writes the first
 * snapshot back, while an ordinary close compares the widgets with the second and writes the
 * differences. Without a game both snapshots stay empty, and closing leaves the party alone.
 */
#include "vexil/ui/Popup_Options_SubMenu_Accessibility.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUINumericStepper.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/addons/ui/TooltipData.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUICheckBox;
using kite::addons::ui::KtUINumericStepper;
using kite::addons::ui::KtUIText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Null until the global game data exists, so callers test the result or gameLoaded() before using
// it.
Ref<PartyData> party() {
  return OmniData::OMNI ? Ref<PartyData>(OmniData::OMNI->party_data) : nullptr;
}

void greyButton(const Ref<kite::addons::ui::KtUITypedButton>& b) {
  if (!b) return;
  b->autoCenterLabel();
  // All three states get the same grey, so hovering or pressing makes no visible difference.
  b->set_up_color(Popup_Options_SubMenu_Accessibility::GREY);
  b->set_over_color(Popup_Options_SubMenu_Accessibility::GREY);
  b->set_down_color(Popup_Options_SubMenu_Accessibility::GREY);
  b->update(kite::KtG::elapsed);
  // The label is coloured after the update, so no colour given to it during the update can outlast
  // this one.
  if (const auto& label = b->get_spriteLabel()) label->set_color(Popup_Options_SubMenu_Accessibility::GREY);
}

}  // namespace

void Popup_Options_SubMenu_Accessibility::init(const std::string& name,
                                               std::shared_ptr<OptionsArray> options,
                                               const Ref<kite::math::KtPoint>& offset) {
  Popup_Options_SubMenu::init(name, std::move(options), offset);
}

// Both parts are needed: an active save slot and a party to read. A true result also means party()
// is not null, which is why other methods dereference it after this test alone.
bool Popup_Options_SubMenu_Accessibility::gameLoaded() {
  return Main::activeSaveSlot != -1 && party();
}

void Popup_Options_SubMenu_Accessibility::create() {
  // The base goes first because everything below works on _ui, and stops if there is none.
  Popup_Options_SubMenu::create();
  if (OmniData::OMNI && OmniData::OMNI->achievementChecker)
    OmniData::OMNI->achievementChecker->unlockAchievement("MENU_ACCESS");
  if (!_ui) return;
  if (!gameLoaded()) {
    for (const char* id :
         {"xp", "gold", "fail", "title_xp", "title_gold", "title_fail", "hero_mode", "title_hero_mode"}) {
      // An id the layout lacks gives null, fails all three casts and is skipped. The cast picks
      // the treatment, since steppers, texts and checkboxes each have their own way of being
      // greyed, and only the steppers and the checkbox have to be made inactive.
      auto asset = _ui->getAsset(id, true);
      if (auto stepper = cast<KtUINumericStepper>(asset)) {
        stepper->set_color(GREY);
        stepper->active = false;
        if (stepper->text_field) stepper->text_field->set_borderColor(kite::util::KtColor(GREY_BORDER));
        greyButton(stepper->button_plus);
        greyButton(stepper->button_minus);
      } else if (auto text = cast<KtUIText>(asset)) {
        text->set_color(GREY);
        text->set_borderColor(kite::util::KtColor(GREY_BORDER));
      } else if (auto box = cast<KtUICheckBox>(asset)) {
        box->set_color(GREY);
        if (auto label = box->getLabel()) label->set_borderColor(kite::util::KtColor(GREY_BORDER));
        box->active = false;
      }
    }
  }
  addTooltips();
  if (gameLoaded()) loadFromSave();
}

void Popup_Options_SubMenu_Accessibility::addTooltips() {
  if (!_ui || !tooltips) return;
  // Each row holds a widget id, then the text keys of its tooltip's title and body.
  const char* rows[4][3] = {{"xp", "$MISC_XP_TT_TITLE", "$MISC_XP_TT_TEXT"},
                            {"gold", "$MISC_GOLD_TT_TITLE", "$MISC_GOLD_TT_TEXT"},
                            {"fail", "$MISC_FAIL_TT_TITLE", "$MISC_FAIL_TT_TEXT"},
                            {"hero_mode", "$MISC_HERO_MODE", "$MISC_HERO_MODE_TEXT"}};
  for (const auto& row : rows)
    if (auto asset = _ui->getAsset(row[0], true)) tooltips->add(asset, getTooltip(row[1], row[2]));
}

Ref<kite::addons::ui::TooltipData> Popup_Options_SubMenu_Accessibility::getTooltip(
    const std::string& titleKey, const std::string& textKey) {
  return UU::sideTooltip(titleKey, textKey);
}

// Reads the widgets, not the party. A missing widget leaves the default from Values, which is the
// same on opening and on closing, so close() sees no change for it and writes nothing.
Popup_Options_SubMenu_Accessibility::Values Popup_Options_SubMenu_Accessibility::shown() {
  Values v;
  if (!_ui) return v;
  if (auto s = cast<KtUINumericStepper>(_ui->getAsset("xp", true))) v.xp = s->value;
  if (auto s = cast<KtUINumericStepper>(_ui->getAsset("gold", true))) v.gold = s->value;
  if (auto s = cast<KtUINumericStepper>(_ui->getAsset("fail", true))) v.fail = s->value;
  if (auto b = cast<KtUICheckBox>(_ui->getAsset("hero_mode", true))) v.hero = b->checked;
  return v;
}

void Popup_Options_SubMenu_Accessibility::loadFromSave() {
  auto p = party();
  if (!gameLoaded() || !_ui) return;
  // Taken before any widget is set, so nothing the setters below set off can get into the values a
  // cancel restores.
  partyOnOpen = Values{p->xpMult, p->goldMult, p->failPenalty, p->heroMode};
  if (auto s = cast<KtUINumericStepper>(_ui->getAsset("xp", true))) s->set_value(p->xpMult);
  if (auto s = cast<KtUINumericStepper>(_ui->getAsset("gold", true))) s->set_value(p->goldMult);
  if (auto s = cast<KtUINumericStepper>(_ui->getAsset("fail", true))) s->set_value(p->failPenalty);
  if (auto b = cast<KtUICheckBox>(_ui->getAsset("hero_mode", true))) b->set_checked(p->heroMode);
  // Read back from the widgets instead of copied from the party, because a stepper may clamp. If
  // the party held 3 and a stepper stopped at 2, this keeps 2; an untouched stepper still shows 2
  // on closing, and the party keeps its 3.
  shownOnOpen = shown();
  checkHero();
}

// Hides the checkbox and its title unless the party's isHeroMode() answers true. The test is that
// method, not the heroMode field the checkbox edits. Hidden widgets are still read by shown().
void Popup_Options_SubMenu_Accessibility::checkHero() {
  auto p = party();
  if (!p || !_ui || p->isHeroMode()) return;
  for (const char* id : {"title_hero_mode", "hero_mode"})
    if (auto asset = _ui->getAsset(id, true)) asset->set_visible(false);
}

// Changes only the widgets here, to the same numbers that Values starts with. An ordinary close
// then writes those that differ from shownOnOpen, and a cancel still brings back the values from
// opening.
void Popup_Options_SubMenu_Accessibility::restoreDefaults() {
  if (!_ui) return;
  if (auto s = cast<KtUINumericStepper>(_ui->getAsset("xp", true))) s->set_value(1);
  if (auto s = cast<KtUINumericStepper>(_ui->getAsset("gold", true))) s->set_value(1);
  if (auto s = cast<KtUINumericStepper>(_ui->getAsset("fail", true))) s->set_value(-0.5);
  if (auto b = cast<KtUICheckBox>(_ui->getAsset("hero_mode", true))) b->set_checked(false);
}

void Popup_Options_SubMenu_Accessibility::setOption(const std::string& key, const Dynamic& value) {
  // The base updates the option trees first; the party is changed afterwards, and only with a game
  // loaded.
  Popup_Options_SubMenu::setOption(key, value);
  auto p = party();
  if (!gameLoaded()) return;
  // Keys outside these four leave the party as it is. A null value turns hero mode off.
  if (key == "xp") p->xpMult = value.asFloat();
  else if (key == "gold") p->goldMult = value.asFloat();
  else if (key == "fail") p->failPenalty = value.asFloat();
  else if (key == "hero_mode") p->heroMode = !value.isNull() && value.asBool();
}

void Popup_Options_SubMenu_Accessibility::getEvent(const std::string& name, const Sender& sender,
                                                   const Dynamic& data, const Params& params) {
  Popup_Options_SubMenu::getEvent(name, sender, data, params);
  // The base handler may have closed or destroyed the page during this same event, so both flags
  // are checked again before the widgets are touched.
  if (closed || destroyed || name != "click_button") return;
  const std::string first =
      params && !params->empty() && !(*params)[0].isNull() ? (*params)[0].toString() : std::string();
  if (first == "defaults") restoreDefaults();
}

void Popup_Options_SubMenu_Accessibility::cancel(bool andClose) {
  // The base cancel calls the virtual close() when asked to close, and this flag is how close()
  // knows to restore instead of keep. It is cleared afterwards, so a later ordinary close takes
  // the keeping branch.
  cancelling = true;
  Popup_Options_SubMenu::cancel(andClose);
  cancelling = false;
}

void Popup_Options_SubMenu_Accessibility::close() {
  // A second call must not write to the party again.
  if (closed) return;
  auto p = party();
  if (gameLoaded() && partyOnOpen && shownOnOpen) {
    if (cancelling) {
      p->xpMult = partyOnOpen->xp;
      p->goldMult = partyOnOpen->gold;
      p->failPenalty = partyOnOpen->fail;
      p->heroMode = partyOnOpen->hero;
    } else {
      // Only what the player changed: an untouched stepper would write its clamped value.
      const Values now = shown();
      // Exact comparison of doubles is fine here: both sides were read from the same widget with
      // no arithmetic between. A value changed and then set back counts as untouched.
      if (now.xp != shownOnOpen->xp) p->xpMult = now.xp;
      if (now.gold != shownOnOpen->gold) p->goldMult = now.gold;
      if (now.fail != shownOnOpen->fail) p->failPenalty = now.fail;
      if (now.hero != shownOnOpen->hero) p->heroMode = now.hero;
    }
  }
  // Comes last because the widgets must still be there when shown() reads them.
  Popup_Options_SubMenu::close();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Options_SubMenu_Accessibility,
                    "com.corvanta.vexil.Popup_Options_SubMenu_Accessibility",
                    com::corvanta::vexil::Popup_Options_SubMenu) {
  c.constructor();
}
