/*
 * Runs the battle menu of class tabs and hero buttons: it loads the layout, fits tabs, buttons and
 * faces into the layout's regions, and turns choices into events. A tab leads to onSelectClass,
 * which fills the buttons from the party's list; a button leads to onSelectCharacter, which
 * reports the hero, moves the selection frame and shows the preview card. _classArray ties a tab's
 * index to its class, and the _selected fields describe the chosen hero and are cleared together
 * by onDeselectCharacter. The layout is loaded by the long init or later by build, and the init
 * without arguments then sets up the pieces once.
 */
#include "vexil/hud/UI_BattleCharacterMenu.h"

#include "vellum/display/BitmapData.h"

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/addons/ui/U.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/text/KtText.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/TextField.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"
#include "vexil/hud/UI_BattleCharacterButtonGroup.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/ui/UI_CharacterPreview.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUI;
using kite::addons::ui::KtUI9SliceSprite;
using kite::addons::ui::KtUISpriteButton;
using kite::addons::ui::KtUIText;
using kite::addons::ui::KtUITypedButton;
using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::Dynamic;
using vellum::core::Ref;

namespace {
using LabelGroup = kite::group::KtTypedSpriteGroup<kite::KtSprite>;

// Null until the hub and its party data exist, so callers test it. The pointer is borrowed from
// the hub: fetch it again for each use and do not store it.
PartyData* party() {
  auto hub = OmniData::OMNI;
  return hub && hub->party_data ? hub->party_data.get() : nullptr;
}
}  // namespace

void UI_BattleCharacterMenu::init(IEventGetter* receiver, const Ref<KtUI>& superIndex,
                                  const std::shared_ptr<kite::addons::ui::ILexicon>& tongue,
                                  bool now) {
  _built = false;
  KtUI::init(XmlElement(), receiver, superIndex, tongue);
  if (auto outer = mostSuperIndex(superIndex)) {
    // Taken over before the layout is loaded, as the sizes in it are read in this unit.
    _pointX = outer->_pointX;
    _pointY = outer->_pointY;
  }
  // Without now the menu stays empty until build is called; _built keeps the layout from being
  // loaded twice.
  if (!now) return;
  _built = true;
  load(KtUI::readLayout(LAYOUT_ID));
}

void UI_BattleCharacterMenu::build() {
  if (_built) return;
  // Set before the load, so a call that comes back in from there returns at once.
  _built = true;
  // The enclosing layout loads a menu at the origin and places it after.
  const double x = this->x, y = this->y;
  set_x(0);
  set_y(0);
  load(KtUI::readLayout(LAYOUT_ID));
  set_x(x);
  set_y(y);
}

// Climbs the chain of enclosing layouts to the outermost one. A layout with none around it returns
// itself, and null returns null.
Ref<KtUI> UI_BattleCharacterMenu::mostSuperIndex(const Ref<KtUI>& ui) {
  Ref<KtUI> at = ui;
  while (at) {
    auto up = at->get_superIndexUI();
    if (!up) break;
    at = up;
  }
  return at;
}

void UI_BattleCharacterMenu::destroy() {
  KtUI::destroy();
  _previewRect.reset();  // nothing to build once gone
  onPreviewBuilt = nullptr;
  _characterPreviewUI = nullptr;
  _selecter = nullptr;
  _charTabMenu = nullptr;
  _classArray.clear();
  _txtCharClass = nullptr;
  _txtPsiCost = nullptr;
  _selectedCharacter = nullptr;
}

// --- set-up ---

bool UI_BattleCharacterMenu::initTest() {
  // The region must exist and be wider than 25. Until it is, init() gives up without marking
  // itself done and can be called again.
  auto region = getAsset("region_battle_character_menu");
  return region && region->get_width() > 25;
}

void UI_BattleCharacterMenu::init() {
  if (_initialized) return;
  _initialized = initTest();
  if (!_initialized) return;
  // A layout that sets both styles gets the first. With neither, the buttons stay where the layout
  // put them.
  if (checkVariable("ev2style", "true", "bool", "=="))
    alignStuffEV2();
  else if (checkVariable("ev1style", "true", "bool", "=="))
    alignStuffEV1();
  // Has to follow the alignment: the faces are sized from the buttons' final size, and this call
  // removes the text template that initTabMenu still clones.
  setupCharButtons();
  auto first = getAsset("char_0");
  _selecter = vellum::core::cast<KtUI9SliceSprite>(getAsset("selecter"));
  if (first && _selecter) {
    // Slightly smaller than a button: at 600 rows a button 100.6 wide gives 100 − 2 = 98, and
    // showSelectedCharacter moves the frame in by 1, which leaves 1 on either side.
    _selecter->resize(std::trunc(first->get_width()) - UU::pt600(2),
                      std::trunc(first->get_height()) - UU::pt600(3));
  }
  if (_selecter) _selecter->set_visible(false);
  showCharButtons(false);
}

void UI_BattleCharacterMenu::setupCharButtons() {
  auto templ = vellum::core::cast<KtUIText>(getAsset("tab_text"));
  if (!templ) return;
  for (int32_t i = 0; i < _numCharButtons; ++i) {
    // The layout may hold fewer buttons than the style counts.
    if (!hasAsset("char_" + std::to_string(i))) continue;
    auto button = vellum::core::cast<KtUISpriteButton>(charButton(i));
    if (!button) continue;
    // The icon is the button's label until now; it is fetched before set_label below replaces it
    // with the face, which takes the icon in.
    Ref<kite::KtSprite> icon = button->get_label();
    auto hotKey = vellum::core::cast<KtUIText>(templ->clone());
    auto level = vellum::core::cast<KtUIText>(templ->clone());
    const double w = button->get_width();
    // At least 16 rows of the 800x600 design: a shorter line shrinks the letters to fit it.
    const double h = std::max(std::trunc(button->get_height() * 0.19), std::trunc(UU::pt600(16)));
    hotKey->resize(hotKey->get_width(), h);
    // Auto-sizing is off so that the level keeps the button's full width.
    level->set_autoSize(false);
    level->resize(w, h);
    level->set_fieldWidth(w);
    level->set_width(level->get_fieldWidth());
    hotKey->set_color(0xFFFF00);
    auto face = make<UI_BattleCharacterButtonGroup>(icon, level, hotKey,
                                                    make<kite::math::KtRect>(0.0, 0.0, w,
                                                                             button->get_height()));
    button->set_label(face);
  }
  // From here on there is no template to clone, so the tabs must have their texts already.
  removeAsset("tab_text", true);
}

// Showing the buttons also refills them for the selected tab. With no tab selected, onSelectClass
// hides them again; that inner call passes false, so the two do not call each other in a loop.
void UI_BattleCharacterMenu::showCharButtons(bool value) {
  for (int32_t i = 0; i < _numCharButtons; ++i)
    if (auto button = charButton(i)) button->set_visible(value);
  if (value) onSelectClass(std::nullopt, selectedTab(), false);
}

// Ends the transparent first frame that onSelectClass begins. It goes over all the faces, so the
// first of the timers to fire reveals them together.
void UI_BattleCharacterMenu::onFirstShowChars(const Ref<kite::util::KtTimer>&) {
  for (int32_t i = 0; i < _numCharButtons; ++i)
    if (auto f = face(i)) f->set_alpha(1);
}

// --- tabs ---

namespace {

// A tab too small for its count, a head of its width and its key apart (the sample's are 26 by
// 30): the head is drawn smaller, under the count and left of the key, and the count stands
// clear of the key, so that no text lies on the hero or on the other.
void fitTabPieces(double tw, double th, KtUIText& count, kite::KtSprite& head, KtUIText& key) {
  // With no key shown, or no field to measure the letters by, the pieces stay as they are.
  if (key.text.empty() || !key.textField || !count.textField) return;
  // The left edge of the key's letters, which end 1 short of the tab's right edge: a tab 26 wide
  // with letters 8 wide gives 17.
  const double keyLeft = std::trunc(tw - 1 - key.textField->get_textWidth());
  const double countBottom = std::ceil(count.y + count.textField->get_textHeight());
  // The key fills the lower right corner, so the head meets it only if it reaches past the key's
  // left edge and below its top.
  const bool overKey = head.x + head.get_width() > keyLeft && head.y + head.get_height() > key.y;
  const bool overCount = head.y < countBottom;
  if (!overKey && !overCount) return;
  const double roomW = keyLeft - 1, roomH = th - countBottom;
  // No room left, or a head without size: the division below would have no useful result.
  if (roomW <= 0 || roomH <= 0 || head.get_width() <= 0 || head.get_height() <= 0) return;
  // One factor for both directions keeps the head's proportions, and the cap of 1 keeps it from
  // growing. A head of 26 by 20 with room for 16 by 20 is scaled by 16 / 26, about 0.62.
  const double k = std::min({1.0, roomW / head.get_width(), roomH / head.get_height()});
  head.scale->set(k, k);
  // Refreshes width and height after the scaling; the centring below reads them.
  head.updateHitbox();
  head.set_x(std::trunc(std::max(0.0, (keyLeft - head.get_width()) * 0.5)));
  head.set_y(std::trunc(countBottom + std::max(0.0, (roomH - head.get_height()) * 0.5)));
  // The count's letters, centred, end left of the key's when they would meet it.
  const double countWidth = count.textField->get_textWidth();
  // The centred count ends at half of tab plus count. In a tab of 26 with the key's letters from
  // 17, a count 14 wide ends at 20, past 16, so it moves from 6 to 16 − 14 = 2. Left alignment
  // makes x the place where the letters begin.
  if (key.y < countBottom && (tw + countWidth) * 0.5 > keyLeft - 1) {
    count.set_alignment(kite::text::KtTextAlign::LEFT);
    count.set_x(std::trunc(std::max(0.0, std::min((tw - countWidth) * 0.5, keyLeft - 1 - countWidth))));
  }
}

}  // namespace

// Gives each class of the party that is not hidden a tab, in the party's order, and rebuilds the
// tab's label from a count, a head and a key. It needs _charTabMenu and the text template, and it
// also rebuilds _classArray, which the rest of the menu uses to translate tab indexes.
void UI_BattleCharacterMenu::initTabMenu() {
  if (!_charTabMenu) return;
  auto templ = vellum::core::cast<KtUIText>(getAsset("tab_text"));
  const int32_t n = _charTabMenu->get_numTabs();
  _classArray.clear();
  auto bindings = hotKeys("class");
  _charTabMenu->stackTabs();
  auto* p = party();
  int32_t i = 0;
  if (p && p->_list_classes) {
    for (const std::string& c : *p->_list_classes) {
      auto cls = PartyData::getCharacterClass(c);
      // Hidden classes use up no tab, and classes beyond the last tab are left out. A class
      // without data counts as visible.
      if ((cls && cls->isHidden) || i >= n) continue;
      // Added before the tab is looked up, so that positions in the array and tab indexes agree
      // even where a tab is missing.
      _classArray.push_back(c);
      auto hero = p->getHero(c);
      auto tab = tabButton(i);
      // Counted on before the early exits below, so the next class gets the next tab in any case;
      // the index of this tab is i − 1 from here.
      ++i;
      if (!tab) continue;
      for (auto* colour : {&tab->up_color, &tab->over_color, &tab->down_color,
                           &tab->up_toggle_color, &tab->over_toggle_color,
                           &tab->down_toggle_color})
        *colour = std::nullopt;
      auto params = tab->get_params();
      // The class goes behind whatever parameters the layout already gave the tab.
      if (!params) params = std::make_shared<vellum::core::DynamicArray>();
      // Made in place: of a moved temporary GCC 12 warns it may be read uninitialized.
      params->emplace_back(c);
      tab->set_params(params);
      auto group = vellum::core::cast<LabelGroup>(tab->get_spriteLabel());
      if (!group || !templ) continue;
      while (group->get_members() && !group->get_members()->empty()) {
        const Ref<kite::KtSprite> first = group->get_members()->front();  // the splice frees the slot
        group->remove(first, true);
      }
      const double tw = tab->get_width();
      const double th = tab->get_height();
      auto label = vellum::core::cast<KtUIText>(templ->clone());
      label->set_autoSize(false);
      label->set_fieldWidth(tw);
      label->set_width(tw);
      label->set_alignment(kite::text::KtTextAlign::CENTER);
      // updateTabs finds the texts by these names; they must match the strings compared there.
      label->name = "label";
      label->set_x((tw - label->get_width()) * 0.5);
      Ref<kite::KtSprite> head = make<kite::KtSprite>(0.0, 0.0);
      auto factory = OmniData::OMNI ? OmniData::OMNI->factory_defender : nullptr;
      if (auto bitmap = factory ? factory->getHeadBitmap(hero, nullptr, tw) : nullptr)
        head->loadGraphic(kite::system::KtGraphicAsset(bitmap));
      else
        head->makeGraphic(1, 1, 0x00000000u);  // no head art: an empty place keeps the order
      head->set_x((tw - head->get_width()) * 0.5);
      // The lower edge for the key's letters: 25.59 in a tab 30 high.
      const double line = th * 0.853;
      auto hotkey = vellum::core::cast<KtUIText>(templ->clone());
      hotkey->set_autoSize(false);
      hotkey->set_fieldWidth(tw);
      hotkey->set_width(tw);
      hotkey->set_alignment(kite::text::KtTextAlign::RIGHT);
      const size_t at = static_cast<size_t>(i - 1);
      hotkey->set_text(at < bindings.size() && bindings[at] && !bindings[at]->key.empty()
                           ? HotKeys::getKeyText(bindings[at]->key)
                           : std::string());
      hotkey->set_color(0xFFFF00);
      const double h = hotkey->get_height();
      hotkey->set_x(tw - hotkey->get_width() - 1);
      hotkey->set_y(line - hotkey->get_height());
      hotkey->name = "hotkey";
      const double glyphs = hotkey->textField ? hotkey->textField->get_textHeight() : h;
      // Letters taller than their box make this negative. With a box of 20 and letters of 24 it is
      // −2, the letters would end 2 below the line, and the next step moves the text up by those
      // 2.
      const double pad = (hotkey->get_height() - glyphs) * 0.5;
      if (hotkey->y + pad + glyphs > line) hotkey->set_y(hotkey->y - (hotkey->y + pad + glyphs - line));
      if (OmniData::OMNI && OmniData::OMNI->isSpriteModeHD()) {
        // In HD the head ends 1 above the foot of the key's letters. Otherwise it ends at the
        // middle of the key's box, and a gap of more than 5 under the count is halved: with 8
        // free, the head goes down 4.
        head->set_y(hotkey->y + pad + glyphs - head->get_height() - 1);
      } else {
        head->set_y(hotkey->y + h * 0.5 - head->get_height());
        const double gap = head->y - (label->y + label->get_height());
        if (gap > 5) head->set_y(head->y + gap * 0.5);
      }
      fitTabPieces(tw, th, *label, *head, *hotkey);
      tab->setCenterLabelOffset(0, 0);
      tab->set_y(tab->y + 1);
      // The head goes in first so that both texts are drawn over it.
      group->add(head);
      group->add(label);
      group->add(hotkey);
    }
  }
  // Tabs without a class are hidden and take no clicks.
  for (int32_t k = i; k < n; ++k) {
    if (auto tab = tabButton(k)) {
      tab->set_visible(false);
      tab->set_active(false);
    }
  }
  updateTabs();
}

// Brings counts, keys and visibility up to date without rebuilding the labels, so it can be called
// after any change to the party or the key bindings. Tabs are matched to classes by their place in
// _classArray.
void UI_BattleCharacterMenu::updateTabs() {
  if (!_charTabMenu) return;
  auto bindings = hotKeys("class");
  auto* p = party();
  const int32_t n = _charTabMenu->get_numTabs();
  for (int32_t i = 0; i < n; ++i) {
    auto tab = tabButton(i);
    if (!tab) continue;
    if (i >= static_cast<int32_t>(_classArray.size())) {
      tab->set_active(false);
      tab->set_visible(false);
      continue;
    }
    const std::string& c = _classArray[static_cast<size_t>(i)];
    tab->set_active(true);
    tab->set_visible(true);
    auto group = vellum::core::cast<LabelGroup>(tab->get_spriteLabel());
    if (!group || !group->get_members()) continue;
    for (const auto& member : *group->get_members()) {
      auto text = vellum::core::cast<KtUIText>(member);
      if (!text || !text->name) continue;
      if (*text->name == "label" && p) {
        // Two counts of the same class with a slash between, such as "2/5"; the second is the
        // plain countCharacters.
        text->set_text(std::to_string(p->countCharactersSpecial(c, false, false)) + "/" +
                       std::to_string(p->countCharacters(c)));
      } else if (*text->name == "hotkey" && static_cast<size_t>(i) < bindings.size()) {
        // A binding without a key clears the text. A tab past the end of the bindings does not get
        // here and keeps the text it has.
        const auto& binding = bindings[static_cast<size_t>(i)];
        text->set_text(binding && !binding->key.empty()
                           ? U::toUpper(HotKeys::getKeyText(binding->key))
                           : std::string());
      }
    }
  }
}

// Null for a class that has no tab, a hidden one for instance; callers must test it.
UI_BattleCharacterMenu::Button UI_BattleCharacterMenu::getCharTabByClass(const std::string& cls) {
  if (!_charTabMenu) return nullptr;
  for (size_t i = 0; i < _classArray.size(); ++i)
    if (_classArray[i] == cls) return tabButton(static_cast<int32_t>(i));
  return nullptr;
}

UI_BattleCharacterMenu::Button UI_BattleCharacterMenu::tabButton(int32_t index) {
  if (!_charTabMenu) return nullptr;
  return vellum::core::cast<KtUITypedButton>(_charTabMenu->getTab(std::to_string(index)));
}

// --- layout styles ---

void UI_BattleCharacterMenu::alignStuffEV2() {
  auto r = getAsset("region_battle_character_menu");
  // Four columns by three rows, numbered along the rows: the second column holds char_1, char_5
  // and char_9. The count is set before the region is tested, so it holds even if nothing is
  // aligned.
  _numCharButtons = 12;
  if (!r) return;
  // These points carry a start and an end, not a position: a region at x 10 and 200 wide gives
  // (10, 210).
  const auto x = make<kite::math::KtPoint>(r->x, r->x + r->get_width());
  const auto y = make<kite::math::KtPoint>(r->y, r->y + r->get_height());
  for (int32_t col = 0; col < 4; ++col)
    _doAlign({buttonName(col), buttonName(col + 4), buttonName(col + 8)}, "vertical", 0, true, *y);
  for (int32_t row = 0; row < 3; ++row)
    _doAlign({buttonName(row * 4), buttonName(row * 4 + 1), buttonName(row * 4 + 2),
              buttonName(row * 4 + 3)},
             "horizontal", 0, true, *x);
  UU::roundThing(self<KtUI>());
}

void UI_BattleCharacterMenu::alignStuffEV1() {
  auto f = getAsset("region_battle_character_menu_full");
  auto t = getAsset("region_battle_character_tab_menu");
  auto m = vellum::core::cast<kite::addons::ui::KtUITabMenu>(getAsset("char_tab_menu"));
  if (m && f && t) {
    m->set_x(f->x);
    m->set_y(f->y);
    m->resize(f->get_width(), t->get_height());
  }
  // The order counts: initTabMenu returns without a tab menu, it measures tabs that have just been
  // resized, and the buttons are then hung from the finished tabs.
  _charTabMenu = m;
  initTabMenu();
  alignEV1Buttons();
  showCharButtons(false);
  auto c = getAsset("char_0");
  auto p = getAsset("reg_preview");
  if (c && p) {
    // The card takes the preview region but starts under the first button: a region from 100 to
    // 400 with the button ending at 160 leaves 160 to 400, a height of 240.
    const double top = c->y + c->get_height();
    // The card is built in its own frame and then added, which moves it by the menu's place.
    _previewRect = vellum::geom::Rectangle(p->x - x, top - y, p->get_width(),
                                           (p->y + p->get_height()) - top);
    // Otherwise the rectangle stays in _previewRect, and characterPreview builds the card when it
    // is first wanted.
    if (!previewLater) buildPreview();
  }
  UU::roundThing(self<KtUI>());
}

void UI_BattleCharacterMenu::buildPreview() {
  // Call only while _previewRect holds a value. It is copied and then reset, because a filled
  // rectangle is the sign that the card has still to be built.
  const vellum::geom::Rectangle rect = *_previewRect;
  _previewRect.reset();
  _characterPreviewUI = make<UI_CharacterPreview>(static_cast<IEventGetter*>(this), self<KtUI>(),
                                                  get_tongue(), liveFilePath);
  _characterPreviewUI->init(rect);
  _characterPreviewUI->set_visible(false);
  addAsset(_characterPreviewUI, "character_preview");
}

// Returns the card, building it first if the set-up put that off. It is null when the layout had
// no place for one, or after destroy.
const Ref<UI_CharacterPreview>& UI_BattleCharacterMenu::characterPreview() {
  if (!_previewRect) return _characterPreviewUI;
  buildPreview();
  // Rounded as the set-up's rounding of the whole menu left it.
  UU::roundThing(_characterPreviewUI);
  // Called for a card built late; the one built during set-up does not announce itself.
  if (onPreviewBuilt) onPreviewBuilt();
  return _characterPreviewUI;
}

void UI_BattleCharacterMenu::alignEV1Buttons() {
  auto f = getAsset("region_battle_character_menu_full");
  _numCharButtons = 6;
  if (!f) return;
  std::vector<std::string> names;
  for (int32_t i = 0; i < 6; ++i) names.push_back(buttonName(i));
  _doAlign(names, "horizontal", 0, true, *make<kite::math::KtPoint>(f->x + 1, f->x + f->get_width()));
  auto m = vellum::core::cast<kite::addons::ui::KtUITabMenu>(getAsset("char_tab_menu"));
  // −1 means no tab found yet. The first tab with a button gives the line from which all six
  // buttons hang, so they stay level even if the tabs are not.
  double first = -1;
  double tabX = 0;
  double tabsBottom = 0;
  double last = 0;
  for (int32_t i = 0; i < 6; ++i) {
    auto tab = m ? vellum::core::cast<kite::KtSprite>(m->getTab(std::to_string(i))) : nullptr;
    auto button = charButton(i);
    if (!tab || !button) continue;
    if (i == 0) {
      tabX = std::trunc(tab->x);
      tabsBottom = std::trunc(tab->y + tab->get_height() - 6);
    }
    if (first == -1) first = std::trunc(tab->y + tab->get_height());
    // The old width, read before the resize: at 600 rows, 40 gives a button of 41 by 70, while 30
    // would give a height of 52.5 and gets 60 instead.
    const double w = button->get_width();
    // 60 rows of the 600-row design at the least, as the rest of the menu scales.
    button->resize(std::trunc(w + 1), std::max(std::trunc(UU::pt600(60)), w * 1.75));
    // Leaves 0.67 of the button's height free under the tabs: 70 high below tabs that end at 30
    // gives y 76. The class name and the cost lie in that space.
    button->set_y(std::trunc(button->get_height() * 0.67) + first);
    button->set_x(tab->x);
    last = std::trunc(button->y + 2);
  }
  _txtCharClass = vellum::core::cast<KtUIText>(getAsset("char_class"));
  _txtPsiCost = vellum::core::cast<KtUIText>(getAsset("psi_cost"));
  if (!_txtCharClass || !_txtPsiCost) return;
  for (const auto& text : {_txtCharClass, _txtPsiCost}) {
    text->set_fieldWidth(f->get_width());
    text->set_width(f->get_width());
    text->set_x(tabX);
  }
  _txtCharClass->set_y(tabsBottom);
  _txtPsiCost->set_y(last - _txtPsiCost->get_height() - UU::pt600(2));
  // What is free between the two lines is shared out: with a gap of 9 each grows by 4. If they
  // overlap the gap is negative and both shrink. The cost is then placed again, since its new
  // height would push its foot down.
  const double gap = _txtPsiCost->y - (_txtCharClass->y + _txtCharClass->get_height());
  const double half = std::trunc(gap * 0.5);
  _txtCharClass->resize(_txtCharClass->get_width(), _txtCharClass->get_height() + half);
  _txtPsiCost->resize(_txtPsiCost->get_width(), _txtPsiCost->get_height() + half);
  _txtPsiCost->set_y(last - _txtPsiCost->get_height() - UU::pt600(4));
}

std::optional<vellum::geom::Rectangle> UI_BattleCharacterMenu::getCharBtnRectangle(
    const std::string& index) {
  auto button = getAsset("char_" + index);
  if (!button) return std::nullopt;
  return vellum::geom::Rectangle(button->x, button->y, button->get_width(), button->get_height());
}

// In screen coordinates, unlike the buttons' rectangle above, which uses the button's own x and y.
std::optional<vellum::geom::Rectangle> UI_BattleCharacterMenu::getCharTabRectangle(
    const std::string& cls) {
  auto tab = getCharTabByClass(cls);
  if (!tab) return std::nullopt;
  auto at = tab->getScreenPosition();
  return vellum::geom::Rectangle(at->x, at->y, tab->get_width(), tab->get_height());
}

// --- showing and refreshing ---

bool UI_BattleCharacterMenu::set_visible(bool value) {
  KtUI::set_visible(value);
  if (_charTabMenu) {
    _charTabMenu->set_visible(value);
    // Hero buttons show only while a tab is selected. Showing them runs onSelectClass, so making
    // the menu visible again also drops the chosen hero.
    showCharButtons(value && _charTabMenu->get_selected_tab() != -1);
    updateTabs();
  }
  return visible;
}

void UI_BattleCharacterMenu::show(bool value) {
  set_active(value);
  set_visible(value);
  if (value) {
    if (_characterPreviewUI) _characterPreviewUI->set_visible(false);
    if (_selecter) _selecter->set_visible(false);
  }
}

void UI_BattleCharacterMenu::refreshInput() {
  updateTabs();
  // Held here because onSelectClass below clears the selection. The hero is then looked up again,
  // as his index may have changed, and −1 means he is no longer found. Listeners get an empty
  // select_character first and the hero after it, if he can still be chosen.
  auto kept = _selectedCharacter;
  onSelectClass(std::nullopt, selectedTab(), true);
  auto* p = party();
  if (kept && p) {
    const int32_t index = p->getCharacterIndex(kept);
    if (index != -1) onSelectCharacter(index);
  }
}

// Redraws the buttons after a change to one hero, given directly or through his defender; the
// direct one wins. If he is the chosen hero he is deselected first. Nothing is redrawn when his
// class is not the one on show.
void UI_BattleCharacterMenu::refreshFor(const Ref<DefenderSprite>& defender,
                                        const CharRef& character) {
  CharRef hero = character;
  if (!hero && defender) hero = defender->character;
  if (!hero) return;
  if (hero == _selectedCharacter) onDeselectCharacter();
  const std::string cls = hero->get_charClass();
  if (!_selectedClass.empty() && _selectedClass == cls) {
    // The class is passed by value, so it outlives onDeselectCharacter clearing _selectedClass on
    // the way. The −1 has no effect here: a named class is looked up and its own index used.
    onSelectClass(_selectedClass, -1, true);
    updateTabs();
    return;
  }
  if (auto shown = selectedTabClass(); shown && *shown == cls) {
    onSelectClass(cls, -1, true);
    updateTabs();
  }
}

// --- selection ---

int32_t UI_BattleCharacterMenu::selectedTab() {
  return _charTabMenu ? _charTabMenu->get_selected_tab() : -1;
}

// Empty when no tab is selected, and also for a tab past the classes that got one.
std::optional<std::string> UI_BattleCharacterMenu::selectedTabClass() {
  const int32_t tab = selectedTab();
  if (tab < 0 || tab >= static_cast<int32_t>(_classArray.size())) return std::nullopt;
  return _classArray[static_cast<size_t>(tab)];
}

// The index counts within the class of the selected tab, as the buttons do, and not through the
// whole party.
UI_BattleCharacterMenu::CharRef UI_BattleCharacterMenu::heroAt(int32_t index) {
  auto cls = selectedTabClass();
  auto* p = party();
  if (!cls || !p || index < 0) return nullptr;
  return p->getCharacter(*cls, std::nullopt, index);
}

UI_BattleCharacterMenu::Button UI_BattleCharacterMenu::charButton(int32_t index) {
  return vellum::core::cast<KtUITypedButton>(getAsset(buttonName(index)));
}

// Null until setupCharButtons has given the button its face.
Ref<UI_BattleCharacterButtonGroup> UI_BattleCharacterMenu::face(int32_t index) {
  auto button = charButton(index);
  return button ? vellum::core::cast<UI_BattleCharacterButtonGroup>(button->get_spriteLabel())
                : nullptr;
}

std::string UI_BattleCharacterMenu::buttonName(int32_t index) {
  return "char_" + std::to_string(index);
}

std::vector<Ref<HotKey>> UI_BattleCharacterMenu::hotKeys(const std::string& verb) {
  auto hub = OmniData::OMNI;
  if (!hub || !hub->the_hotkeys) return {};
  return hub->the_hotkeys->getHotKeys(verb);
}

// Shows the class named by cls or, without a name, the one whose tab has the index given. It
// deselects the hero, lights that tab and darkens the others, then fills the buttons from the
// party's list. With selectTab false the tab menu's own selection is left alone, as when the call
// comes from showCharButtons.
void UI_BattleCharacterMenu::onSelectClass(std::optional<std::string> cls,
                                           std::optional<int32_t> index, bool selectTab) {
  if (!cls) {
    if (index && *index < static_cast<int32_t>(_classArray.size()) && *index >= 0)
      cls = _classArray[static_cast<size_t>(*index)];
    // −1 closes the class list. cls stays empty, so the code below darkens all the tabs, hides the
    // header and returns at the missing list.
    if (!cls && index && *index == -1) {
      showCharButtons(false);
      if (_charTabMenu) _charTabMenu->set_selected_tab(-1);
    }
  }
  // The chosen hero belongs to the list about to be replaced; this also tells the listeners.
  onDeselectCharacter();
  for (size_t p = 0; p < _classArray.size(); ++p) {
    auto tab = getCharTabByClass(_classArray[p]);
    if (cls && _classArray[p] == *cls) {
      darkenButtonButNotText(tab, false);
      // Replaces whatever index came in, so that a class given by name marks its own tab further
      // down.
      index = static_cast<int32_t>(p);
    } else {
      darkenButtonButNotText(tab, true);
    }
  }
  if (selectTab && _charTabMenu) _charTabMenu->set_selected_tab(index.value_or(0));
  auto keys = hotKeys("character");
  auto* party_ = party();
  auto list = cls && party_ ? party_->getCharactersFromClass(*cls) : nullptr;
  if (!list || list->empty()) {
    // No class on show: its header goes with it.
    if (_txtCharClass) _txtCharClass->set_visible(false);
    showCost(-1);
  }
  if (!list) return;
  bool shown = false;
  auto factory = OmniData::OMNI ? OmniData::OMNI->factory_defender : nullptr;
  for (int32_t i = 0; i < _numCharButtons; ++i) {
    auto button = charButton(i);
    auto f = face(i);
    if (!button) continue;
    // Places past the end of the list, and heroes who are absent, become grey buttons without a
    // face that take no clicks.
    CharRef hero = i < static_cast<int32_t>(list->size()) ? (*list)[static_cast<size_t>(i)]
                                                           : nullptr;
    if (!hero || hero->get_absent()) {
      button->set_visible(true);
      if (f) f->set_visible(false);
      button->set_color(GREY);
      button->set_active(false);
      continue;
    }
    button->set_visible(true);
    if (f) f->set_visible(true);
    button->set_color(WHITE);
    button->set_active(true);
    button->setCenterLabelOffset(0, 0);
    if (f) {
      // The face places its own members, so it is moved to the button before it gets new contents.
      f->set_x(button->x);
      f->set_y(button->y);
      if (factory) {
        // The original style's size in both: the factory draws HD art finer at it.
        auto icon = factory->getIcon(hero, nullptr, false, false, true, 1.5 * button->get_width(),
                                     -1, std::string(ICON_STYLE));
        if (icon) {
          // The icon's current frame as drawn (its colour layers in it), not its whole sheet.
          if (auto picture = icon->composedFrame())
            f->setSprite(kite::system::KtGraphicAsset(picture));
          // The icon was made just for its picture and is given up once that has been handed to
          // the face.
          icon->destroy();
        }
      }
      f->setLevel(hero->get_level());
      const size_t at = static_cast<size_t>(i);
      f->setHotKey(at < keys.size() && keys[at] && !keys[at]->key.empty()
                       ? U::toUpper(HotKeys::getKeyText(keys[at]->key))
                       : std::string());
    }
    const bool grey = hero->get_onField() || hero->cooling_down;
    const uint32_t colour = grey ? GREY : WHITE;
    button->set_color(colour);
    if (f) f->set_color(colour);
    // All three states get the colour, or pointing at a grey button would turn it white again.
    button->set_up_color(colour);
    button->set_over_color(colour);
    button->set_down_color(colour);
    // A hero on the field is grey too, but his button stays active: onSelectCharacter answers a
    // click on it by selecting his defender.
    if (hero->cooling_down) button->set_active(false);
    // The first time, faces start out transparent for one update, 1/60 of a second at 60 updates,
    // and onFirstShowChars then reveals them.
    if (_firstShowChars) {
      if (f) {
        f->set_alpha(0);
        auto timer = make<kite::util::KtTimer>();
        timer->start(1.0 / kite::KtG::updateFramerate,
                     kite::util::KtTimer::Callback::bind(this,
                                                         &UI_BattleCharacterMenu::onFirstShowChars));
      }
    } else {
      button->set_alpha(1);
    }
    shown = true;
  }
  if (!list->empty()) {
    if (_txtCharClass) {
      _txtCharClass->set_visible(true);
      // cls has a value here, since without one there would be no list.
      _txtCharClass->set_text(
          getText("$CLASS_" + U::toUpper(*cls) + "_PL", "ui", true, "u").value_or(""));
    }
    auto first = list->front();
    // The cost heads the whole class, so the first hero's class serves for all; without class data
    // it is 0, which is still shown.
    showCost(first && first->class_ptr
                 ? vellum::core::Num::toInt(first->class_ptr->cost_summon, 0)
                 : 0);
  }
  // Cleared after the loop so that all heroes of the first pass are treated alike, and only if at
  // least one was shown.
  if (shown && _firstShowChars) _firstShowChars = false;
}

bool UI_BattleCharacterMenu::canShowCharacter(int32_t index) {
  if (selectedTab() == -1) return false;
  auto hero = heroAt(index);
  return hero && !hero->get_absent() && !hero->get_onField();
}

void UI_BattleCharacterMenu::onSelectCharacter(int32_t index) {
  const bool ok = canShowCharacter(index);
  auto hero = heroAt(index);
  if (ok) {
    // Read before the event, as a listener may change the selection. Choosing the same hero again
    // sends the event but leaves frame and card alone.
    const int32_t old = _selectedIndex;
    KtUI::event("select_character", self<KtUI>(), Dynamic(hero));
    if (index != old) {
      showSelectedCharacter(index);
      onPreviewCharacter(index);
    }
  } else if (hero && !hero->get_absent() && hero->get_onField()) {
    KtUI::event("select_defender", self<KtUI>(), Dynamic(hero));
  }
}

// Moves the frame and records the choice without sending an event. It repeats the tests of
// canShowCharacter because it can be called on its own.
void UI_BattleCharacterMenu::showSelectedCharacter(int32_t index) {
  auto button = charButton(index);
  if (selectedTab() == -1) return;
  auto hero = heroAt(index);
  if (!hero || hero->get_absent() || hero->get_onField() || !button) return;
  if (_selecter) {
    _selecter->set_visible(true);
    _selecter->set_x(button->x + UU::pt600(1));
    _selecter->set_y(button->y + UU::pt600(1));
  }
  _selectedCharacter = hero;
  _selectedClass = selectedTabClass().value_or("");
  _selectedIndex = index;
  _selectedCharHandle = hero->get_handle();
}

void UI_BattleCharacterMenu::onDeselectCharacter() {
  // Kept so that the event can go out last, when the fields are already clear, and only if there
  // was a hero: a second call in a row sends nothing.
  auto old = _selectedCharacter;
  if (_characterPreviewUI) _characterPreviewUI->set_visible(false);
  if (_selecter) _selecter->set_visible(false);
  // The class's name and cost stay while its buttons do: they head the class shown, and
  // hiding them on a deselection left the buttons without their header after Back.
  const int32_t index = _selectedIndex;
  // Must be reset before the next call, which returns at once for the selected index and would
  // otherwise bring back the selected hero's card.
  _selectedIndex = -1;
  onOutPreviewCharacter(index);
  _selectedCharacter = nullptr;
  _selectedClass.clear();
  _selectedCharHandle.clear();
  if (old) KtUI::event("select_character", self<KtUI>(), Dynamic());
}

void UI_BattleCharacterMenu::onPreviewCharacter(int32_t index) {
  const Ref<UI_CharacterPreview> card = characterPreview();  // held through the show
  if (!card) return;
  // The card is named after the button it stands for, so that onOutPreviewCharacter can tell
  // whether it still shows that one.
  card->name = std::to_string(index);
  auto hero = heroAt(index);
  if (!hero) return;
  card->set_visible(true);
  card->show(hero);
}

// The selected hero's card stays up. Leaving another button hides the card if it still carries
// that index, and then returns to the selected hero, if there is one.
void UI_BattleCharacterMenu::onOutPreviewCharacter(int32_t index) {
  if (index == _selectedIndex) return;
  if (_characterPreviewUI && _characterPreviewUI->name == std::to_string(index))
    _characterPreviewUI->set_visible(false);
  if (_selectedIndex != -1) onPreviewCharacter(_selectedIndex);
}

// Goes back one step per call: first the chosen hero, then the open class. It returns false when
// neither is there, which tells the caller that this menu had nothing to close.
bool UI_BattleCharacterMenu::onBack() {
  if (_characterPreviewUI) _characterPreviewUI->set_visible(false);
  if (_selectedIndex == -1) {
    if (selectedTab() == -1) return false;
    onSelectClass(std::nullopt, -1, false);
    return true;
  }
  onDeselectCharacter();
  return true;
}

void UI_BattleCharacterMenu::onSummonCharacter(const CharRef& hero) {
  onDeselectCharacter();
  // Refills the class of the summoned hero so that his button takes its new colour; the tab counts
  // follow.
  if (hero) onSelectClass(hero->get_charClass(), std::nullopt, false);
  updateTabs();
}

void UI_BattleCharacterMenu::showCost(int32_t cost) {
  if (!_txtPsiCost) return;
  // A negative cost hides the line, while 0 is a cost like any other and is shown.
  if (cost < 0) {
    _txtPsiCost->set_visible(false);
    return;
  }
  _txtPsiCost->set_visible(true);
  _txtPsiCost->set_text(getText("$PARTY_PSI", "ui", true, "fu").value_or("") + ": " +
                        std::to_string(cost));
}

void UI_BattleCharacterMenu::darkenButtonButNotText(const Button& tab, bool darken) {
  if (!tab) return;
  auto group = vellum::core::cast<LabelGroup>(tab->get_spriteLabel());
  if (!group || !group->get_members()) return;
  for (const auto& member : *group->get_members()) {
    // Texts are passed over, so the count and the key keep their colours while the head is tinted.
    if (!member || vellum::core::cast<kite::text::KtText>(member)) continue;
    member->set_color(darken ? GREY : WHITE);
  }
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::UI_BattleCharacterMenu,
                    "com.corvanta.vexil.UI_BattleCharacterMenu", kite::addons::ui::KtUI) {}
