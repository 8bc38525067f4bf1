/*
 * Shows one boost level as a gem with a number and a meter holding a skill name, and switches it
 * between lit, dark, inactive and preview looks. init loads the row's own layout, looks up the
 * named children and ends in the inactive look; setSkill then decides which of the two meters is
 * the current one, and resize fits the texts to that meter. State is shared between the look
 * methods: setDark writes the gem flag that updateActive reads, and updateActive stores the text
 * visibilities that setSkill puts back when a name returns. setPreview holds that machinery still
 * until it is switched off.
 */
#include "vexil/hud/KtUIBoostBar.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIBar.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/TextField.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/Skill.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtClickArea;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {
// A child that is missing, or is of another type than T, comes back as null, so the code below
// tests each reference before using it.
template <typename T>
Ref<T> child(kite::addons::ui::KtUI& ui, const char* name) {
  // The cast to the plain shared pointer is there for dynamic_pointer_cast, which deduces its
  // argument from std::shared_ptr.
  return std::dynamic_pointer_cast<T>(static_cast<std::shared_ptr<kite::KtSprite>>(ui.getAsset(name)));
}
}  // namespace

void KtUIBoostBar::init(const XmlElement& data, IEventGetter* receiver,
                        const Ref<KtUI>& superIndex) {
  // The element's children are the bar's own layout; the element itself is not a widget here.
  KtUI::init(XmlElement(), receiver, superIndex);
  // Sized in the enclosing layout's unit: a layout of its own would read "pt" as at 600 rows.
  if (auto outer = UI_BattleCharacterMenu::mostSuperIndex(superIndex)) {
    // Copied before the load below, because the children's sizes are worked out while loading.
    _pointX = outer->_pointX;
    _pointY = outer->_pointY;
  }
  if (data) {
    // load takes a single element, so the children are printed back to text, put under a new root
    // and parsed again. An element without children gives an empty layout and leaves the
    // references below null.
    std::string text = "<layout>";
    for (const XmlElement& child : data.elements()) text += child.print();
    text += "</layout>";
    load(XmlElement::parse(text, "boost_bar").element("layout"));
  }
  _gem_active = child<kite::addons::ui::KtUI9SliceSprite>(*this, "gem_active");
  _gem_inactive = child<kite::addons::ui::KtUI9SliceSprite>(*this, "gem_inactive");
  _barOffense = child<kite::addons::ui::KtUIBar>(*this, "bar_offense");
  _barDefense = child<kite::addons::ui::KtUIBar>(*this, "bar_defense");
  // _bar is a second reference to one of the two meters, not a third one; it stays on offense
  // until setSkill is given a hero whose skill says otherwise.
  _bar = _barOffense;
  _text_number = child<kite::addons::ui::KtUIText>(*this, "text_number");
  _text_number_inactive = child<kite::addons::ui::KtUIText>(*this, "text_number_inactive");
  _text_skill = child<kite::addons::ui::KtUIText>(*this, "text_skill");
  _text_skill_inactive = child<kite::addons::ui::KtUIText>(*this, "text_skill_inactive");
  for (const auto& t : {_text_number, _text_number_inactive})
    if (t) {
      // The number's box has to keep the size resize gives it. With auto-sizing on, the text would
      // set the width and the centring on the gem would follow the digits.
      t->set_autoSize(false);
      if (t->textField) t->textField->set_autoSize(vellum::text::TextFieldAutoSize::NONE);
    }
  if (_gem_inactive) _gem_inactive->set_color(0xA0A0A0);
  // Needs the children found above. 0 is below 1, so this gives the inactive look, and as darkGem
  // starts out true the inactive gem is the one shown.
  updateBar(0);
  if (_text_skill) _normalColor = _text_skill->color;
  const double h = _gem_active ? _gem_active->get_height() : 0;
  // Starts at the origin; resize gives it the row's size and set_visible moves it onto the gem.
  _click = make<KtClickArea>(0.0, 0.0, get_width(), h,
                             vellum::core::Callable<void()>::bind(this, &KtUIBoostBar::onClick));
}

namespace {

template <typename T>
void show(const Ref<T>& sprite, bool visible) {
  if (sprite) sprite->set_visible(visible);
}

template <typename T>
void tint(const Ref<T>& sprite, uint32_t colour) {
  if (sprite) sprite->set_color(colour);
}

}  // namespace

void KtUIBoostBar::setSkill(int32_t level, const std::string& name, const Ref<Character>& hero,
                            int32_t currentBoost) {
  // Both are stored first, since updateTooltip further down reads _currBoost. Level 3 with a boost
  // of 1 takes the stats at 1; level 3 with −1 takes them at 3.
  _boostLevel = level;
  _currBoost = currentBoost == -1 ? level : currentBoost;
  for (const auto& t : {_text_number, _text_number_inactive})
    if (t) t->set_text(Conventions::print(level));
  for (const auto& t : {_text_skill, _text_skill_inactive})
    if (t) t->set_text(name);
  if (hero) {
    // The technique of that level; a level without one (or without its skill) keeps the
    // offense bar and shows no tooltip.
    Ref<Skill> skill;
    auto cls = hero->class_ptr;
    // Levels count from 1 and the list from 0: level 3 reads entry 2. The test for level >= 1
    // comes before the cast, as level 0 would turn −1 into a huge size_t.
    if (cls && cls->list_attacks && level >= 1 &&
        static_cast<size_t>(level - 1) < cls->list_attacks->size())
      if (const auto& attack = (*cls->list_attacks)[static_cast<size_t>(level - 1)])
        skill = attack->skill_ptr;
    if (skill) updateTooltip(skill, hero);
    const bool defense = skill && skill->posture.value_or("") == "defense";
    // resize lays both meters on the same spot, so one is hidden as the other is shown. A skill
    // with no posture counts as offense.
    _bar = defense ? _barDefense : _barOffense;
    show(defense ? _barOffense : _barDefense, false);
    show(_bar, true);
  }
  if (name.empty()) {
    show(_text_skill, false);
    show(_text_skill_inactive, false);
  } else {
    // Puts back the visibilities last stored by updateActive or setPreview, so a row that had no
    // name shows the right one of its two texts again.
    show(_text_skill, _textSkillVisibility);
    show(_text_skill_inactive, _textSkillInactiveVisibility);
  }
}

// Both meters are tinted, the hidden one too, so a later change of posture in setSkill does not
// bring up an old colour. The texts get their normal colour but not a new visibility; that is left
// to updateActive.
void KtUIBoostBar::setDark(bool dark, bool gemDark) {
  if (preview) return;
  tint(_text_number, _normalColor);
  tint(_text_skill, _normalColor);
  darkBar = dark;
  darkGem = gemDark;
  tint(_barOffense, dark ? DARK : LIT);
  tint(_barDefense, dark ? DARK : LIT);
  if (gemDark) {
    show(_gem_active, false);
    show(_gem_inactive, true);
    tint(_gem_inactive, DARK);
  } else {
    show(_gem_active, true);
    show(_gem_inactive, false);
    tint(_gem_active, LIT);
    tint(_gem_inactive, LIT);
  }
}

// The sign counts for the threshold but not for the fill: −1.5 fills the meter as 1.5 does, yet
// leaves the skill inactive. The dark argument colours the meters for now and does not change
// darkBar.
void KtUIBoostBar::updateBar(double value, bool dark) {
  if (preview) return;
  tint(_barOffense, dark ? DARK : LIT);
  tint(_barDefense, dark ? DARK : LIT);
  updateActive(value >= 1);
  if (_bar) _bar->set_value(std::abs(value));
}

void KtUIBoostBar::updateActive(bool active) {
  if (preview) return;
  show(_gem_active, !darkGem);
  show(_gem_inactive, darkGem);
  // Read back from the gem and not from darkGem, so a layout without the lit gem gets the inactive
  // number.
  const bool lit = _gem_active && _gem_active->visible;
  show(_text_number, lit);
  show(_text_number_inactive, !lit);
  tint(_text_number, _normalColor);
  tint(_text_skill, _normalColor);
  show(_text_skill, active);
  show(_text_skill_inactive, !active);
  // Stored before updateSkillText hides empty texts; otherwise a row without a name would store
  // "hidden" for both and setSkill could not show either again.
  _textSkillVisibility = _text_skill && _text_skill->visible;
  _textSkillInactiveVisibility = _text_skill_inactive && _text_skill_inactive->visible;
  updateSkillText();
}

void KtUIBoostBar::updateSkillText() {
  for (const auto& t : {_text_skill, _text_skill_inactive})
    if (t && t->text.empty()) t->set_visible(false);
}

void KtUIBoostBar::setPreview(bool on) {
  // Written first: on the way out, updateActive and setDark below return at once while the flag is
  // still on.
  preview = on;
  if (on) {
    tint(_text_number, _previewColor);
    tint(_text_skill, _previewColor);
    show(_text_number, true);
    show(_text_skill, true);
    show(_text_number_inactive, false);
    show(_text_skill_inactive, false);
    // setSkill is not held back by the preview, so the stored values must match the preview look,
    // or a new name would bring up the inactive text.
    _textSkillVisibility = true;
    _textSkillInactiveVisibility = false;
    // Taken before the tints below overwrite them.
    nonPreviewGemColor = _gem_inactive ? _gem_inactive->color : 0;
    nonPreviewBarColor = _bar ? _bar->color : 0;
    show(_gem_active, false);
    show(_gem_inactive, true);
    tint(_barOffense, LIT);
    tint(_barDefense, LIT);
    tint(_gem_inactive, LIT);
    updateSkillText();
    return;
  }
  tint(_text_number, _normalColor);
  tint(_text_skill, _normalColor);
  tint(_gem_inactive, nonPreviewGemColor);
  tint(_barOffense, nonPreviewBarColor);
  tint(_barDefense, nonPreviewBarColor);
  updateActive(false);
  // Has the last word on the colours: whatever was just put back, the inactive gem and both meters
  // end at DARK.
  setDark(true, true);
}

void KtUIBoostBar::updateTooltip(const Ref<Skill>& skill, const Ref<Character>& hero) {
  auto state = kite::KtG::game
                   ? std::dynamic_pointer_cast<kite::addons::ui::KtUIState>(kite::KtG::get_state())
                   : nullptr;
  // Without a UI state that has a tooltip manager there is nothing to register with, and an
  // existing tooltip is left alone.
  if (!state || !state->tooltips || !skill || !hero) return;
  auto stats = hero->getStats(true, true, _currBoost, true);
  const std::string title = UU::sysTxt(skill->locFlag.value_or(""), "fu");
  const int32_t level = hero->getSkillLevel(skill->skillClass.value_or(""), skill->name.value_or(""));
  auto manager = state->tooltips;
  // The tooltip's live body text, handed to the string builder; null while the manager has no
  // tooltip.
  Ref<kite::text::KtText> bodyText =
      manager->tooltip ? Ref<kite::text::KtText>(manager->tooltip->_bodyText) : nullptr;
  auto texts =
      GameTexts::getSkillTooltipStrings(hero, skill, level, true, _currBoost, stats, bodyText);
  // This is the hero's level in the skill, not the boost level of the row: a skill he has not
  // learned loses its tooltip.
  if (level < 1) {
    manager->remove(self<kite::KtObject>());
    return;
  }
  auto data = make<kite::addons::ui::TooltipData>();
  data->title = title;
  // The two halves stand a blank line apart; a missing half counts as empty.
  data->body = (texts ? texts->a.value_or("") : std::string()) + "\n\n" +
               (texts ? texts->b.value_or("") : std::string());
  data->anchor = make<kite::addons::ui::Anchor>(0.0, 0.0, "left", "center", "right", "center");
  manager->add(self<kite::KtObject>(), data);
}

// The gem is a square as high as the row and the meter takes what is left: 200 by 30 gives gems of
// 30 by 30 and meters of 170 by 30. The order matters, since the meters are placed from the gem's
// new width and the texts from the sizes of both.
void KtUIBoostBar::resize(double w, double h) {
  for (const auto& gem : {_gem_active, _gem_inactive})
    if (gem) gem->resize(h, h);
  if (_click) {
    _click->set_width(w);
    _click->set_height(h);
  }
  for (const auto& bar : {_barOffense, _barDefense})
    if (bar) {
      bar->resize(w - h, h);
      if (_gem_inactive)
        bar->set_x(Conventions::toInt(_gem_inactive->x) + Conventions::toInt(_gem_inactive->get_width()));
    }
  for (const auto& t : {_text_number, _text_number_inactive})
    if (t && _gem_inactive) t->resize(_gem_inactive->get_width(), _gem_inactive->get_height());
  for (const auto& t : {_text_skill, _text_skill_inactive})
    if (t && _bar) t->resize(_bar->get_width(), _bar->get_height());
  if (_text_skill && _bar) {
    // Four pixels in from the meter's left edge and centred in height: a text 20 high on a meter
    // 30 high sits 5 below its top.
    _text_skill->set_x(_bar->x + 4);
    _text_skill->set_y(_bar->y + (_bar->get_height() - _text_skill->get_height()) * 0.5);
  }
  for (const auto& t : {_text_number, _text_number_inactive})
    if (t) {
      // Made square before it is centred, as the centring below reads the width set here.
      t->set_width(t->get_height());
      t->set_fieldWidth(t->get_height());
      t->calcFrame(true);
    }
  if (_text_number && _gem_inactive) {
    _text_number->set_x(_gem_inactive->x + (_gem_inactive->get_width() - _text_number->get_width()) * 0.5);
    _text_number->set_y(_gem_inactive->y + (_gem_inactive->get_height() - _text_number->get_height()) * 0.5);
    if (_text_number_inactive) {
      // The inactive twin takes the same place, so swapping the two does not make the number jump.
      _text_number_inactive->set_x(_text_number->x);
      _text_number_inactive->set_y(_text_number->y);
    }
  }
  if (_text_skill_inactive && _text_skill) {
    _text_skill_inactive->set_x(_text_skill->x);
    _text_skill_inactive->set_y(_text_skill->y);
  }
  calcBounds();
}

void KtUIBoostBar::onClick() {
  KtUI::event("toggle_tech", self<KtUIBoostBar>(), Dynamic(_boostLevel));
}

void KtUIBoostBar::update(double elapsed) {
  KtUI::update(elapsed);
  // The row may be gone once the base update returns, so the click area is updated only while the
  // row still stands.
  if (_click && !get_destroyed()) _click->update(elapsed);
}

// Also brings the click area to the gem's present place. Nothing else in this class moves it, so
// call this after placing the row.
bool KtUIBoostBar::set_visible(bool value) {
  const bool v = KtUI::set_visible(value);
  if (_click && _gem_active) {
    _click->x = _gem_active->x;
    _click->y = _gem_active->y;
  }
  return v;
}

// Gem plus current meter; the texts lie over them and do not count. After resize(200, 30) this is
// 30 + 170 = 200.
double KtUIBoostBar::get_width() {
  return (_gem_active ? _gem_active->get_width() : 0) + (_bar ? _bar->get_width() : 0);
}

double KtUIBoostBar::get_height() { return _gem_active ? _gem_active->get_height() : 0; }

void KtUIBoostBar::destroy() {
  KtUI::destroy();
  _gem_active = _gem_inactive = nullptr;
  _bar = _barOffense = _barDefense = nullptr;
  _text_number = _text_number_inactive = _text_skill = _text_skill_inactive = nullptr;
  if (_click) {
    // The base destroy does not reach the click area, which is not a member of the group.
    _click->destroy();
    _click = nullptr;
  }
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::KtUIBoostBar, "com.corvanta.vexil.KtUIBoostBar",
                    kite::addons::ui::KtUI) {}
