/*
 * Drives the battle menu from which a hero of the party is picked. A hero is addressed by the
 * class of the selected tab plus an index, and the matching button is the layout asset "char_"
 * with that index. onSelectCharacter reports the choice to the receiver as an event and then marks
 * it; onDeselectCharacter undoes it and is the common path for changing class, going back and
 * summoning. The selected hero, class, index and handle are set together and cleared together,
 * with -1 as the index for no selection.
 */
#include "vexil/UI_BattleCharacterMenu.h"

#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Reflect.h"
#include "vexil/Character.h"
#include "vexil/DefenderSprite.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/PartyData.h"
#include "vexil/UI_CharacterPreview.h"
#include "vexil/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUI;
using kite::addons::ui::KtUITypedButton;
using vellum::core::Dynamic;
using vellum::core::Ref;

namespace {
PartyData* party() {
  auto hub = Main::OMNI;
  return hub && hub->party_data ? hub->party_data.get() : nullptr;
}
}  // namespace

void UI_BattleCharacterMenu::init(IEventGetter* receiver, const Ref<KtUI>& superIndex,
                                  const std::shared_ptr<kite::addons::ui::ILexicon>& tongue) {
  KtUI::init(XmlElement(), receiver, superIndex, tongue);
  // The point size is taken from the outermost UI before the layout is loaded, so that loading
  // already works with it. Without an enclosing UI the menu keeps its own values.
  if (auto outer = mostSuperIndex(superIndex)) {
    _pointX = outer->_pointX;
    _pointY = outer->_pointY;
  }
  load(KtUI::readLayout(LAYOUT_ID));
}

Ref<KtUI> UI_BattleCharacterMenu::mostSuperIndex(const Ref<KtUI>& ui) {
  // Climbs the parent links until a UI has none: for a menu inside a panel inside a screen, the
  // screen is returned. A null start returns null.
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
  auto region = getAsset("region_battle_character_menu");
  return region && region->get_width() > 25;
}

void UI_BattleCharacterMenu::init() {
  if (_initialized) return;
  // The menu counts as initialized only once its region is wider than 25, so 25 fails and 26
  // passes. Until then each call tests again.
  _initialized = initTest();
  if (!_initialized) return;
}

void UI_BattleCharacterMenu::alignEV1Buttons() {}
void UI_BattleCharacterMenu::alignStuffEV1() {}
void UI_BattleCharacterMenu::alignStuffEV2() {}
void UI_BattleCharacterMenu::initTabMenu() {}
void UI_BattleCharacterMenu::updateTabs() {}
void UI_BattleCharacterMenu::setupCharButtons() {}
void UI_BattleCharacterMenu::showCharButtons(bool) {}
void UI_BattleCharacterMenu::onFirstShowChars(const Ref<kite::util::KtTimer>&) {}
void UI_BattleCharacterMenu::darkenButtonButNotText(const Button&, bool) {}

UI_BattleCharacterMenu::Button UI_BattleCharacterMenu::getCharTabByClass(const std::string&) {
  return nullptr;
}

std::optional<vellum::geom::Rectangle> UI_BattleCharacterMenu::getCharBtnRectangle(
    const std::string& index) {
  auto button = getAsset("char_" + index);
  if (!button) return std::nullopt;
  return vellum::geom::Rectangle(button->x, button->y, button->get_width(),
                                 button->get_height());
}

std::optional<vellum::geom::Rectangle> UI_BattleCharacterMenu::getCharTabRectangle(
    const std::string&) {
  return std::nullopt;
}

// --- showing and refreshing ---

bool UI_BattleCharacterMenu::set_visible(bool value) { return KtUI::set_visible(value); }

void UI_BattleCharacterMenu::show(bool value) {
  set_active(value);
  set_visible(value);
}

void UI_BattleCharacterMenu::refreshInput() {}

void UI_BattleCharacterMenu::refreshFor(const Ref<DefenderSprite>&, const CharRef&) {}

// --- selection ---

int32_t UI_BattleCharacterMenu::selectedTab() {
  // -1 stands for no tab, also when there is no tab menu at all; the callers test for it.
  return _charTabMenu ? _charTabMenu->get_selected_tab() : -1;
}

std::optional<std::string> UI_BattleCharacterMenu::selectedTabClass() {
  const int32_t tab = selectedTab();
  // With three classes, tabs 0 to 2 give a class, while -1 and 3 give none.
  if (tab < 0 || tab >= static_cast<int32_t>(_classArray.size())) return std::nullopt;
  return _classArray[static_cast<size_t>(tab)];
}

UI_BattleCharacterMenu::CharRef UI_BattleCharacterMenu::heroAt(int32_t index) {
  auto cls = selectedTabClass();
  auto* p = party();
  // No class, no party data or a negative index all give null, so callers must check the hero
  // before using it.
  if (!cls || !p || index < 0) return nullptr;
  return p->getCharacter(*cls, std::nullopt, index);
}

UI_BattleCharacterMenu::Button UI_BattleCharacterMenu::charButton(int32_t index) {
  // Null when the layout has no such asset or when it is not a typed button.
  return vellum::core::cast<KtUITypedButton>(getAsset("char_" + std::to_string(index)));
}

void UI_BattleCharacterMenu::onSelectClass(std::optional<std::string>, std::optional<int32_t>,
                                           bool) {
  onDeselectCharacter();
}

bool UI_BattleCharacterMenu::canShowCharacter(int32_t index) {
  if (selectedTab() == -1) return false;
  auto hero = heroAt(index);
  // A hero who is absent or already on the field cannot be picked for summoning.
  return hero && !hero->get_absent() && !hero->get_onField();
}

void UI_BattleCharacterMenu::onSelectCharacter(int32_t index) {
  const bool ok = canShowCharacter(index);
  auto hero = heroAt(index);
  if (ok) {
    // The old index is read before the event is sent, since a receiver may change the selection
    // while handling it. Picking index 2 when 2 is already selected sends the event again but
    // skips the marking and the preview.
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

void UI_BattleCharacterMenu::showSelectedCharacter(int32_t index) {
  auto button = charButton(index);
  if (selectedTab() == -1) return;
  auto hero = heroAt(index);
  // The hero is checked again because the event sent just before may have put him on the field.
  if (!hero || hero->get_absent() || hero->get_onField() || !button) return;
  if (_selecter) {
    _selecter->set_visible(true);
    // The frame sits one scaled point right of and below the button's corner.
    _selecter->set_x(button->x + UU::pt600(1));
    _selecter->set_y(button->y + UU::pt600(1));
  }
  _selectedCharacter = hero;
  _selectedClass = selectedTabClass().value_or("");
  _selectedIndex = index;
  _selectedCharHandle = hero->get_handle();
}

void UI_BattleCharacterMenu::onDeselectCharacter() {
  // The old hero is remembered so that the closing event goes out only if someone was selected.
  // Calling this twice in a row therefore sends one event.
  auto old = _selectedCharacter;
  if (_characterPreviewUI) _characterPreviewUI->set_visible(false);
  if (_selecter) _selecter->set_visible(false);
  if (_txtCharClass) _txtCharClass->set_visible(false);
  const int32_t index = _selectedIndex;
  // The index is reset before the preview hook runs, and the hook gets the saved value.
  _selectedIndex = -1;
  onOutPreviewCharacter(index);
  _selectedCharacter = nullptr;
  _selectedClass.clear();
  _selectedCharHandle.clear();
  showCost(-1);
  // Sent last, with an empty value for no hero, so that a receiver asking the menu finds the
  // selection already cleared.
  if (old) KtUI::event("select_character", self<KtUI>(), Dynamic());
}

void UI_BattleCharacterMenu::onPreviewCharacter(int32_t) {}

void UI_BattleCharacterMenu::onOutPreviewCharacter(int32_t) {}

bool UI_BattleCharacterMenu::onBack() {
  if (_characterPreviewUI) _characterPreviewUI->set_visible(false);
  // Back undoes one level at a time: a selected hero first, then the class. With neither a hero
  // nor a tab it returns false, which tells the caller that nothing was handled here.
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
  // The deselection above has already sent its event, so the one inside onSelectClass sends none.
  // A null hero skips the class step but still updates the tabs.
  if (hero) onSelectClass(hero->get_charClass(), std::nullopt, false);
  updateTabs();
}

void UI_BattleCharacterMenu::showCost(int32_t cost) {
  if (!_txtPsiCost) return;
  // Zero is a real cost and keeps the text visible; a negative value such as the -1 from
  // deselecting hides it.
  _txtPsiCost->set_visible(cost >= 0);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::UI_BattleCharacterMenu,
                    "com.corvanta.vexil.UI_BattleCharacterMenu", kite::addons::ui::KtUI) {}
