/*
 * Runs the party screen: a gem for each party member or empty place, a panel describing the
 * selected character, and the skills, equipment or rewards menu beside it. init stores what the
 * caller wants, getRequest makes the menus the layout asks for, and the "finish_load" event starts
 * setup, which draws the gems and starts the menus. After that, clicks arrive in getEvent and
 * mostly end in selectGem, which moves the selecter, fills the panel and refreshes the menu of the
 * current mode. _selected_char, _selectedGem and _selected_item_slot are the state these steps
 * share.
 */
#include "vexil/State_Party.h"

#include <cmath>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIText.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/Character.h"
#include "vexil/ISkillsMenuOwner.h"
#include "vexil/LevelUpGem.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/PartyData.h"
#include "vexil/RewardParameters.h"
#include "vexil/UI_EquipMenu.h"
#include "vexil/UI_RewardsMenu.h"
#include "vexil/UI_SkillsMenu.h"
#include "vexil/enums/ItemClasses.h"
#include <algorithm>

#include "kite/addons/ui/Anchor.h"
#include "kite/editors/EntityGraphics.h"
#include "vellum/text/TextField.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/U.h"
#include "kite/text/KtTextFormat.h"
#include "kite/text/KtTextFormatMarkerPair.h"
#include "vellum/core/Num.h"
#include "vexil/CharacterClass.h"
#include "vexil/CreatureStats.h"
#include "vexil/DefenderStats.h"
#include "vexil/Factory_Defender.h"
#include "vexil/Formula.h"
#include "vexil/GraphicStyleData.h"
#include "vexil/Item.h"
#include "vexil/ItemIndex.h"
#include "vexil/ItemSlot.h"
#include "vexil/LevelUpTable.h"
#include "vexil/LexiconEx.h"
#include "vexil/StatBucket.h"
#include "vexil/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIText;
using vellum::core::Dynamic;
using vellum::core::Num;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Needs a living hub, since Main::OMNI is followed without a test; the party data it returns may
// still be null, which several callers check.
Ref<PartyData> party() { return Ref<PartyData>(Ref<OmniData>(Main::OMNI)->party_data); }

// The skills menu's view of the screen.
class SkillsOwner : public ISkillsMenuOwner {
 public:
  // Holds a plain pointer and so does not keep the screen alive; the screen owns this object in
  // _skillsOwner and drops it in destroy.
  explicit SkillsOwner(State_Party* screen) : _screen(screen) {}
  void refreshCharacter() override { _screen->refreshCharacter(); }
  void tutTrigger(const std::string& trigger, const std::vector<std::string>& values) override {
    _screen->tutTrigger(trigger, values, true);
  }
  Ref<kite::KtObject> getScreen() override { return _screen->getScreen(); }

 private:
  State_Party* _screen;
};

template <typename T>
Ref<T> copyOf(const Ref<kite::KtSprite>& s) {
  return s ? vellum::core::cast<T>(s->clone()) : nullptr;
}

}  // namespace

// Only stores the request, as no widget is touched here. When params holds two entries, they name
// an item class and an item type, and setup uses them to open the equipment menu on a character
// who can wear such an item.
void State_Party::init(enums::GameState returnState, const Ref<RewardParameters>& rewards,
                       const std::string& mode, const std::string&,
                       const Ref<vellum::core::DynamicArray>& params) {
  State_TutorialHaver::init();
  _returnState = returnState;
  _rewards = rewards;
  gems.clear();
  if (params && params->size() >= 2) {
    auto read = [&] {
      _equip_class = enums::ItemClasses::fromString((*params)[0].asString());
      _equip_type = (*params)[1].asString();
    };
    // Either condition is enough; when both hold, the same two values are simply read twice.
    if (_returnState == enums::GameState::Town) read();
    if (mode == "equip") read();
  }
  if (auto hub = Main::OMNI; hub && hub->list_party_screen_tutorials)
    setTutList(*hub->list_party_screen_tutorials);
}

void State_Party::create() {
  // Set before the base create, so the layout's id is known by the time the base class starts its
  // work.
  _xml_id = "ui/state_party";
  State_TutorialHaver::create();
  if (auto screen = getScreen()) {
    if (auto camera = kite::KtG::camera) {
      // Centres the camera on the window in whole pixels: a window 1000 wide and a screen 800 wide
      // give x = 100 and a camera width of 800.
      camera->set_x(std::trunc((kite::KtG::width - screen->get_width()) * 0.5));
      camera->set_width(std::trunc(screen->get_width()));
    }
  }
}

void State_Party::update(double elapsed) {
  // Cleared before the base update, so a click handled during that update leaves the flag true for
  // the rest of the frame.
  clickedSomethingNotEmpty = false;
  State_TutorialHaver::update(elapsed);
}

void State_Party::destroy() {
  State_TutorialHaver::destroy();
  // The skills menu was given the bare pointer of this owner, so it is released only after the
  // base class has taken its parts down.
  _skillsOwner = nullptr;
  _selecter = nullptr;
  _selected_char = nullptr;
}

Dynamic State_Party::getRequest(const std::string& name, const Sender& sender, const Dynamic& data,
                                const Params& params) {
  // The name only has to begin with "ui_get_group:"; the group wanted is read from data. Other
  // requests get an empty answer.
  if (name.rfind("ui_get_group:", 0) != 0) return Dynamic();
  const std::string group = data.asString();
  // The menu is kept in its member as well as returned, which is how setup and the button events
  // find it later. A second request for the same group would replace the one held.
  if (group == "rewards") return Dynamic(_rewardsMenu = make<UI_RewardsMenu>());
  if (group == "equip") return Dynamic(_equipMenu = make<UI_EquipMenu>());
  if (group == "skills") return Dynamic(_skillsMenu = make<UI_SkillsMenu>());
  (void)sender;
  (void)params;
  // An unknown group still gets a plain container, so the layout has something to put its children
  // in.
  return Dynamic(make<kite::addons::ui::KtUIGroup>());
}

void State_Party::addUIComponent(const Ref<kite::KtSprite>& widget, const std::string& id,
                                 const std::string& group) {
  // Recursive, so the clones join the group wherever the layout nests it.
  if (_ui) _ui->addAsset(widget, id, group, true);
}

void State_Party::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                           const Params& params) {
  // The base class sees the event first, before this screen changes any of its own state.
  State_TutorialHaver::getEvent(name, sender, data, params);
  if (name == "finish_load") {
    setup();
  } else if (name == LevelUpGem::CLICK_EVENT) {
    clickedSomethingNotEmpty = true;
    auto c = vellum::core::cast<Character>(data.asObject());
    // The sender has to be a gem and the data a character; if either cast fails, nothing is
    // selected, though the click already counts as one on something.
    auto gem = std::dynamic_pointer_cast<LevelUpGem>(
        static_cast<std::shared_ptr<kite::addons::ui::IKtUIWidget>>(sender));
    if (c && gem) selectGem(gem, c);
  } else if (name == LevelUpGem::LEVEL_UP_EVENT) {
    std::vector<std::string> values;
    if (params)
      for (const auto& p : *params) values.push_back(p.asString());
    tutTrigger("level_up", values, true);
  } else if (name == "click_button") {
    if (!params || params->size() == 0) return;
    // The first parameter tells the buttons apart. The code "empty" is the one that leaves
    // clickedSomethingNotEmpty as it was.
    const std::string code = (*params)[0].asString();
    if (code != "empty") clickedSomethingNotEmpty = true;
    if (code == "skills") {
      enterSkillMode();
    } else if (code == "equip") {
      enterEquipMode();
    } else if (code == "equip_scroll_up") {
      if (_equipMenu) _equipMenu->scrollUp();
    } else if (code == "equip_scroll_down") {
      if (_equipMenu) _equipMenu->scrollDown();
    } else if (code == "equip_item") {
      if (!_equipMenu) return;
      // The owner must be read before the item is equipped, because equipping can move it to the
      // selected character and the former owner would no longer be found.
      auto former = _equipMenu->getCurrentItemOwner();
      _equipMenu->equipSelectedItem();
      refreshEquipMenu();
      redrawGem(_selected_char);
      // The item may have come from another character, whose gem would go on showing it without
      // this redraw.
      if (former && former != _selected_char) redrawGem(former);
    } else if (code == "unequip_item") {
      if (!_selected_char) return;
      party()->unequipItem(_selected_char, _selected_item_slot, true);
      refreshEquipMenu();
      redrawGem(_selected_char);
    } else if (code == "skill_undo") {
      if (_skillsMenu) _skillsMenu->undo();
    } else if (code == "btn_equip_1") {
      setSelectedSlot(0);
    } else if (code == "btn_equip_2") {
      setSelectedSlot(1);
    }
  }
}

// Gems for empty places hold no character and are passed over, so a null c finds nothing rather
// than the first empty gem.
State_Party::GemRef State_Party::gemOf(const Ref<Character>& c) {
  for (const auto& g : gems)
    if (g->char_ && g->char_ == c) return g;
  return nullptr;
}

void State_Party::redrawGem(const Ref<Character>& c) {
  if (!c) return;
  // Goes through the whole list and does not stop at the first match, so each gem of this
  // character is brought up to date.
  for (const auto& g : gems) {
    if (g->char_ != c) continue;
    g->showEquipment();
    g->refreshItemIcons();
  }
}

// Runs once the layout has loaded and needs _ui to be there. The order counts: the gems are cloned
// from the templates hidden here, the mode is set after them, and the menus are started last.
void State_Party::setup() {
  for (const char* id : {"character", "character_gold", "character_mcguffin",
                         "character_mcguffin_gold", "character_text", "character_lvl_text",
                         "character_bonus_text", "character_item"})
    if (auto w = _ui->getAsset(id)) w->set_visible(false);
  _selecter = vellum::core::cast<kite::addons::ui::KtUI9SliceSprite>(_ui->getAsset("selecter"));
  drawGems();
  if (_rewards) {
    _ui->setMode("rewards");
  } else {
    _ui->setMode("skills");
  }
  if (_equipMenu) _equipMenu->start(this);
  if (_skillsMenu) {
    _skillsOwner = std::make_shared<SkillsOwner>(this);
    _skillsMenu->start(_skillsOwner.get());
    // A selection made while the gems were drawn came before the menu was started, so the
    // character is handed to the menu again here. With rewards nobody is selected yet, and the
    // protected hero is shown instead.
    auto shown = _selected_char ? _selected_char : party()->_mcguffin;
    if (shown) _skillsMenu->refresh(shown);
  }
  // Looks for the first character, class by class, with a slot for the requested item; getItemSlot
  // gives -1 for none. The search ends there, so later characters who could also wear it are not
  // considered. If nobody fits, the screen stays in the mode set above.
  if (_equip_class != enums::ItemClass::Empty && !_equip_type.empty()) {
    auto pd = party();
    for (const auto& cls : *pd->_list_classes) {
      auto list = pd->getCharactersFromClass(cls);
      if (!list) continue;
      for (const auto& c : *list) {
        if (c->getItemSlot(_equip_class, _equip_type) != -1) {
          selectChar(c);
          enterEquipMode();
          return;
        }
      }
    }
  }
}

void State_Party::drawGems() {
  // Has to come first: drawing the gems can select the protected hero, and showing him fills the
  // slot buttons, icons and texts found here.
  findSlotWidgets();
  auto pd = party();
  // Seven classes still fit the panels; from eight on, the grid is used. The panel of the layout
  // not chosen is removed before setupEV looks anything up, and the chosen one is removed after
  // it.
  const bool grid = pd && pd->countClasses(false) > 7;
  _ui->removeAsset(grid ? "ev1panel" : "ev2panel", true);
  const std::string id = grid ? "ev2panel" : "ev1panel";
  setupEV(grid ? 2 : 1, _ui->getAsset(id));
  _ui->removeAsset(id, true);
}

void State_Party::selectChar(const Ref<Character>& c) {
  // A character without a gem is ignored and the former selection stays, which is the case in the
  // grid layout.
  if (auto gem = gemOf(c)) selectGem(gem, c);
}

void State_Party::selectGem(const GemRef& gem, const Ref<Character>& c) {
  // The selecter has to leave the old gem while _selectedGem still points to it.
  removeSelecterFrom(_selectedGem);
  _selectedGem = gem;
  if (gem && c) {
    if (_rewards) {
      if (_rewardsMenu) _rewardsMenu->set_visible(false);
      if (_ui) _ui->showGroup("character", true);
    }
    moveSelecterTo(gem);
    showCharacter(c);
    const std::string mode = _ui ? _ui->get_currMode() : std::string();
    if (mode == "equip" && _equipMenu) {
      _equipMenu->set_visible(true);
      refreshEquipMenu();
    }
    // On the rewards screen the menu was hidden a few lines above, so picking a gem there leads
    // into skill mode. That changes the mode, which is why the next test asks _ui again and does
    // not use the copy in mode.
    if (mode == "rewards" && !(_rewardsMenu && _rewardsMenu->visible)) enterSkillMode();
    if (_ui && _ui->get_currMode() == "skills") {
      if (_skillsMenu) {
        _skillsMenu->set_visible(true);
        _skillsMenu->refresh(c);
        _skillsMenu->setDescriptionVisible(false);
      }
      if (_item_selecter) _item_selecter->set_visible(false);
    }
    // The tutorial event carries class, level, points and "true" or "false" for a hero, as text,
    // and is sent only when there are points to spend.
    if (auto h = gem->char_; h && h->skill_points > 0)
      tutTrigger("click_level_up_gem",
                 {h->get_charClass(), std::to_string(h->get_level()),
                  std::to_string(h->skill_points), h->get_isHero() ? "true" : "false"});
  } else if (_rewards) {
    // Reached when the gem or the character is null. With rewards the screen goes back to the
    // rewards menu; without them no branch runs and the panel keeps its last contents.
    if (_rewardsMenu) _rewardsMenu->set_visible(true);
    if (_skillsMenu) _skillsMenu->set_visible(false);
    if (_equipMenu) _equipMenu->set_visible(false);
    if (_ui) _ui->showGroup("character", false);
    if (_selecter) _selecter->set_visible(false);
  }
}

void State_Party::removeSelecterFrom(const GemRef& gem) {
  if (gem && _selecter) gem->removeSelecter(_selecter);
}

// Fits the selecter to the gem's button, attaches it and centres it; a null gem just hides it.
void State_Party::moveSelecterTo(const GemRef& gem) {
  if (!_selecter) return;
  if (!gem) {
    _selecter->set_visible(false);
    return;
  }
  _selecter->set_visible(true);
  const auto& b = gem->btn;
  const double dw = std::abs(_selecter->get_width() - b->get_width());
  const double dh = std::abs(_selecter->get_height() - b->get_height());
  // Narrows a selecter whose spare width exceeds its spare height, so the margin is equal on both
  // axes. A button of 100 by 40 and a selecter of 150 by 50 give dw = 50 and dh = 10, and the
  // selecter becomes 110 by 50.
  if (dw > dh) _selecter->resize(b->get_width() + dh, b->get_height() + dh);
  gem->addSelecter(_selecter);
  // The button's coordinates are those inside the gem, so the position is set after addSelecter.
  // In the example above x becomes the button's x minus 5.
  _selecter->set_x(std::trunc(b->x + (b->get_width() - _selecter->get_width()) * 0.5));
  _selecter->set_y(std::trunc(b->y + (b->get_height() - _selecter->get_height()) * 0.5));
}

void State_Party::setSelectedSlot(int32_t slot) {
  // Entering the mode refreshes the menu with the old slot; a changed slot then refreshes it once
  // more below. Choosing the slot already selected while in equip mode does nothing.
  if (_ui->get_currMode() != "equip") enterEquipMode();
  if (slot != _selected_item_slot) {
    _selected_item_slot = slot;
    refreshEquipMenu();
  }
}

void State_Party::refreshEquipMenu() {
  // Without a selected character there is no equipment to list, so the menu is left as it is.
  if (_equipMenu && _selected_char) _equipMenu->refreshItemsFromChar(_selected_char, _selected_item_slot);
}

void State_Party::refreshCharacter() {
  // Called by the skills menu through its owner. Only the points on the selected gem are redrawn,
  // and the present gold state is passed back in so that it does not change.
  if (_selectedGem && _selected_char)
    _selectedGem->showPoints(_selected_char->skill_points, _selectedGem->isGold());
}

void State_Party::enterSkillMode() {
  _ui->setMode("skills");
  // Gems show either points or equipment, so a change of mode has to switch them all.
  for (const auto& g : gems) g->showPoints();
}

void State_Party::enterEquipMode() {
  _ui->setMode("equip");
  for (const auto& g : gems) g->showEquipment();
  // Last, so that the menu is already in its mode when the items are filled in.
  refreshEquipMenu();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Party, "com.corvanta.vexil.State_Party",
                    com::corvanta::vexil::State_TutorialHaver) {
  c.constructor();
  describePanel(c);
}

// ---- character panel: selection and portrait, equipment slots, stat rows, gem rows

namespace com::corvanta::vexil {

namespace {

using kite::addons::ui::KtUI9SliceSprite;
using kite::addons::ui::KtUISprite;

// Gives null when there is no UI, no such asset or one of another type, so layouts may leave
// widgets out and callers test the result.
template <typename T>
Ref<T> assetAs(const Ref<kite::addons::ui::KtUI>& ui, const std::string& id) {
  return ui ? vellum::core::cast<T>(ui->getAsset(id)) : nullptr;
}

bool spriteModeHD() { return Main::OMNI && Main::OMNI->isSpriteModeHD(); }

int32_t styleHeight(const std::string& id) {
  auto hub = Main::OMNI;
  // 0 stands for no known height; callers must test for it before dividing.
  return hub && hub->GRAPHICS ? hub->GRAPHICS->getHeight(id) : 0;
}

std::string uiText(const std::string& key) { return UU::sysTxt(key, "", true); }

std::string itemsText(const std::string& key) {
  auto hub = Main::OMNI;
  if (!hub || !hub->LOCALE_DATA) return key;
  // A missing text shows its key, so a gap in the locale stays visible and does not blank the
  // label.
  return hub->LOCALE_DATA->get(key, std::string("items"), true).value_or(key);
}

// The icon name of a stat's row: the kinds of one stat share a picture.
std::string statIconName(const std::string& stat) {
  if (stat == "attack_speed") return "speed";
  if (stat == "defense_abs" || stat == "defense_mult") return "defense";
  if (stat == "regen_abs" || stat == "regen_mult") return "regen";
  return stat;
}

// The item slot of the class at the index; a missing slot reads as one that takes nothing.
Ref<ItemSlot> classSlot(const Ref<Character>& c, size_t index) {
  // The character's own class pointer is preferred; the lookup by class name is used when it is
  // not set.
  auto cls = c ? (c->class_ptr ? c->class_ptr : Main::getCharacterClass(c->get_charClass()))
               : nullptr;
  if (cls && cls->itemSlots && index < cls->itemSlots->size() && (*cls->itemSlots)[index])
    return (*cls->itemSlots)[index];
  return make<ItemSlot>(enums::ItemClass::NonEquip, std::string("none"));
}

}  // namespace

void State_Party::findSlotWidgets() {
  btn_equip1 = assetAs<KtUIButton>(_ui, "equip_1");
  spr_equip1 = assetAs<KtUISprite>(_ui, "equip_1_icon");
  txt_equip1_noWeapon = assetAs<KtUIText>(_ui, "equip_1_no_weapon_txt");
  txt_equip1_weapon = assetAs<KtUIText>(_ui, "equip_1_weapon_txt");
  btn_equip2 = assetAs<KtUIButton>(_ui, "equip_2");
  spr_equip2 = assetAs<KtUISprite>(_ui, "equip_2_icon");
  txt_equip2_noArmor = assetAs<KtUIText>(_ui, "equip_2_no_armor_txt");
  txt_equip2_armor = assetAs<KtUIText>(_ui, "equip_2_armor_txt");
  // These texts exclude one another, so they start hidden and updateEquipIcons shows the one that
  // applies.
  for (const auto& t : {txt_equip1_noWeapon, txt_equip1_weapon, txt_equip2_noArmor, txt_equip2_armor})
    if (t) t->set_visible(false);
}

void State_Party::showCharacter(const Ref<Character>& c) {
  if (!c) return;
  // For the character already shown, only icons and stats are redone. A new name, level or
  // portrait of the same character does not appear through this path.
  if (c == _selected_char) {
    updateEquipIcons();
    setStatTexts(c);
    return;
  }
  // Set before the stats are written, because setStatTexts ends in updateEquipIcons, which reads
  // _selected_char and not the parameter.
  _selected_char = c;
  updateIcon(c);
  if (auto t = assetAs<KtUIText>(_ui, "selected_character_name")) t->set_text(c->get_name());
  if (auto t = assetAs<KtUIText>(_ui, "selected_character_level"))
    t->set_text(UU::FU(uiText("$MISC_LEVEL")) + " " + std::to_string(c->get_level()));
  setText("selected_character_class", UU::FU(uiText("$CLASS_" + c->get_charClass())));
  setStatTexts(c);
  if (auto b = assetAs<KtUIButton>(_ui, "redesign"))
    if (auto label = b->getLabel())
      label->set_text(UU::FU(uiText(c->get_isHero() ? "$PARTY_RENAME" : "$PARTY_REDESIGN")));
  updateEquipIcons();
}

void State_Party::updateIcon(const Ref<Character>& c) {
  if (!_ui || !c) return;
  // The former portrait goes first, since the new one is added under the same id.
  if (_ui->hasAsset("selected_character_icon_graphic"))
    _ui->removeAsset("selected_character_icon_graphic", true);
  auto spot = _ui->getAsset("selected_character_icon");
  auto factory = Main::OMNI ? Main::OMNI->factory_defender : nullptr;
  if (!spot || !factory) return;
  std::string key = "party_character_portrait";
  if (auto g = factory->getIconGraphic(c))
    if (g->get_asset_src().value_or(std::string()).find("_hd") != std::string::npos)
      key = "party_character_portrait_hd";
  // The portrait is scaled by the ratio of the two heights: a spot 96 high and a style 48 high
  // give f = 2.
  const double spotH = spot->get_height();
  const int32_t styleH = styleHeight(key);
  // A style without a height gives the art at its own size.
  const double f = styleH > 0 ? spotH / styleH : 1;
  auto portrait = factory->getIcon(c, nullptr, false, true, false, -1, f);
  if (!portrait) return;
  double extra = 0;
  // Small art that is not HD is judged by its visible pixels, because transparent borders would
  // make it look smaller than its frame. It is doubled if the doubled figure stays under 1.4 times
  // the spot's height.
  if (!spriteModeHD() && f < 2) {
    auto pixels = portrait->updateFramePixels();
    const auto bounds = UU::transparentBounds(pixels);
    if (spotH * 1.4 > 2 * bounds.height) {
      portrait->scale->set(2, 2);
      portrait->updateHitbox();
      // With a spot 100 high and a figure 60 high starting at y = 5, the doubled figure is 120, so
      // extra = 5 + 20 = 25, cut to 22 by the limit of 22 percent.
      if (2 * bounds.height > spotH) {
        extra = bounds.y + (2 * bounds.height - spotH);
        if (extra > spotH * 0.22) extra = std::trunc(spotH * 0.22);
      }
    }
  }
  portrait->set_x(spot->x + (spot->get_width() - portrait->get_width()) * 0.5);
  // The portrait stands on the lower edge of the spot; extra pushes it further down, so that the
  // overflow does not all go upwards.
  portrait->set_y(spot->y + (spotH - portrait->get_height()) + extra);
  _ui->addAsset(portrait, "selected_character_icon_graphic", "character", true);
  // A portrait pushed below its spot can reach the equipment buttons, and it was added after them.
  if (extra > 0) buttonsOnTop();
}

void State_Party::buttonsOnTop() {
  if (!_ui) return;
  // Widgets are taken out without being destroyed and added again one by one, so this list is the
  // drawing order: each button before its icon and texts, the item selecter last. An empty group
  // name is passed for those without a group.
  const std::pair<const char*, const char*> order[] = {
      {"equip_1", "character"}, {"equip_1_icon", ""}, {"equip_1_no_weapon_txt", ""},
      {"equip_1_weapon_txt", ""}, {"equip_2", "character"}, {"equip_2_icon", ""},
      {"equip_2_no_armor_txt", ""}, {"equip_2_armor_txt", ""}, {"item_selecter", "character"}};
  for (const auto& [id, group] : order)
    if (auto w = _ui->removeAsset(id, false)) _ui->addAsset(w, id, group, true);
}

// Works in two passes over the two slots: the first draws icons and tooltips for what is worn, the
// second sets buttons and texts by what the character's class allows.
void State_Party::updateEquipIcons() {
  auto c = _selected_char;
  auto pd = party();
  if (!c || !pd) return;
  const bool hd = spriteModeHD();
  auto tips = tooltips;
  struct Slot {
    ButtonRef btn;
    UISpriteRef icon;
    TextRef unusable, typeName;
  };
  const Slot slots[] = {{btn_equip1, spr_equip1, txt_equip1_noWeapon, txt_equip1_weapon},
                        {btn_equip2, spr_equip2, txt_equip2_noArmor, txt_equip2_armor}};
  for (int32_t i = 0; i < 2; ++i) {
    const Slot& s = slots[i];
    auto equipped = pd->getEquippedItem(c, i, std::nullopt);
    // Cleared even when something is worn, because the item's icon is stamped onto the sprite and
    // would otherwise lie over the former one.
    if (s.icon) UU::clearSprite(s.icon);
    if (equipped) {
      auto item = pd->fetchItem(equipped);
      if (item && s.icon && Main::OMNI->itemIndex) {
        auto icon = Main::OMNI->itemIndex->getIcon(item->itemClass, item->itemType, item->level,
                                                   true, s.icon->get_height(), nullptr, hd);
        if (icon) UU::stampCentered(s.icon, icon);
      }
      if (item && s.btn && tips) {
        auto data = make<kite::addons::ui::TooltipData>();
        data->title = item->get_name();
        data->body = UU::getItemDescription(item);
        data->anchor = make<kite::addons::ui::Anchor>(0.0, 0.0, "right", "center", "left", "center");
        tips->add(s.btn, data);
      }
    } else if (s.btn && tips) {
      // An emptied slot must lose the tooltip of the item that was in it.
      tips->remove(s.btn);
    }
  }
  for (int32_t i = 0; i < 2; ++i) {
    const Slot& s = slots[i];
    auto slot = classSlot(c, i);
    const std::string type = slot->type.value_or(std::string());
    // Covers both a class slot that takes nothing and a slot the class does not define, as
    // classSlot returns the same kind for it.
    if (slot->itemClass == enums::ItemClass::NonEquip || type == "none") {
      if (s.btn) UU::setButtonEnabled(s.btn, false);
      if (s.unusable) s.unusable->set_visible(true);
      if (s.typeName) s.typeName->set_visible(false);
      if (_selected_item_slot == i && _item_selecter) _item_selecter->set_visible(false);
      continue;
    }
    if (s.btn) UU::setButtonEnabled(s.btn, true);
    if (_ui && _ui->get_currMode() == "equip" && _item_selecter) _item_selecter->set_visible(true);
    if (s.unusable) s.unusable->set_visible(false);
    if (s.typeName) {
      // Accessories are named by type, other items by class: an accessory of type "ring" asks for
      // "$ITM_ACC_RING_NAME".
      const std::string key =
          slot->itemClass == enums::ItemClass::Accessory
              ? "$ITM_ACC_" + UU::upperText(type) + "_NAME"
              : "$ITEM_" + UU::upperText(enums::ItemClasses::toString(slot->itemClass)) + "_NAME";
      s.typeName->set_text(UU::FU(itemsText(key)));
      // The type's name marks an empty slot; once something is worn, the icon takes its place.
      s.typeName->set_visible(!pd->getEquippedItem(c, i, std::nullopt));
    }
  }
}

// Goes through the list of stats and sends each to its place: hp, psi and xp to fixed fields, the
// others to numbered rows. A stat without a bucket is skipped and uses up no row.
void State_Party::setStatTexts(const Ref<Character>& c) {
  if (!c) return;
  auto hub = Main::OMNI;
  // Row numbers start at 1 and grow in the order of the stat list, so the first attack stat met
  // goes to "stat_offense_1_text" and the next to "stat_offense_2_text".
  int32_t offense = 1;
  int32_t defense = 1;
  auto bonus = c->getEquipBonus();
  Ref<DefenderStats> totals;
  for (const std::string& stat : CreatureStats::getList()) {
    auto bucket = hub ? hub->getStatBucket(stat) : nullptr;
    Ref<Item> affecting;
    if (c->items && hub && hub->itemIndex)
      for (const auto& item : *c->items)
        if (item && hub->itemIndex->doesItemAffectStat(item, stat)) affecting = item;
    if (!bucket) continue;
    const std::string label =
        UU::upperText(uiText(UU::upperText(bucket->name.value_or(stat)))) + ": ";
    // Computed at the first stat that needs it and reused for the rest of the loop.
    if (!totals) totals = c->getStats(true, false, -1, true);
    const double total = totals ? totals->get(stat) : 0;
    const double extra = bonus ? bonus->get(stat) : 0;
    const std::string value = bucket->print(total, extra);
    auto row = [&](const std::string& group, int32_t& counter) {
      const std::string p = group + std::to_string(counter);
      setText(p + "_text", UU::FU_(uiText(UU::upperText(bucket->name.value_or(stat)))));
      setStatText(p + "_value", value, affecting);
      setIcon(p, stat);
      ++counter;
    };
    if (stat == "hp") {
      setStatText("selected_character_hp",
                  UU::upperText(uiText(UU::upperText(bucket->shortName))) + ": " + value, nullptr);
    } else if (stat == "psi") {
      // A character without psi gets an empty text, so no "0" is shown.
      setStatText("selected_character_psi", total > 0 ? label + value : std::string(), nullptr);
    } else if (stat == "xp") {
      setStatText("selected_character_xp", label + value, nullptr);
    } else if (stat == "attack" || stat == "range" || stat == "attack_speed") {
      row("stat_offense_", offense);
    } else if (stat == "defense_abs" || stat == "defense_mult" || stat == "regen_abs" ||
               stat == "regen_mult" || stat == "dodge") {
      row("stat_defense_", defense);
    }
  }
  // Also makes the slots follow each call of this method, not just those coming from
  // showCharacter.
  updateEquipIcons();
}

void State_Party::setText(const std::string& id, const std::string& text) {
  auto field = assetAs<KtUIText>(_ui, id);
  if (!field) return;
  // Text without the mark is set directly. Otherwise the part between two "@" marks is coloured:
  // "5 @(+2)@" shows "(+2)" in yellow.
  if (text.find('@') == std::string::npos) {
    field->set_text(text);
    return;
  }
  auto yellow = make<kite::text::KtTextFormat>(kite::util::KtColor(0xFFFF00u));
  field->applyMarkup(text, {make<kite::text::KtTextFormatMarkerPair>(yellow, "@")});
}

// Writes the value and, when an item affects the stat, puts that item's icon behind it. The icon
// lives under the value's id plus "_item" and is reused on later calls.
void State_Party::setStatText(const std::string& id, const std::string& text,
                              const Ref<Item>& item) {
  setText(id, text);
  if (!_ui) return;
  const double h = styleHeight("item");
  auto icon = assetAs<KtUISprite>(_ui, id + "_item");
  auto field = assetAs<KtUIText>(_ui, id);
  // The formats are dropped after the text is set, so a value without an item is shown in the
  // field's own colour. The icon is only hidden, ready for the next character.
  if (!item) {
    if (field) field->clearFormats();
    if (icon) icon->set_visible(false);
    return;
  }
  const double textH = field ? field->get_height() : 0;
  // The icon grows to the text's height once that is at least 1.25 times the style's height. With
  // h = 16, a text 20 high gives size 20, and one 18 high keeps size 16.
  const bool big = !(1.25 * h > textH);
  const double size = big ? textH : h;
  if (icon) {
    icon->set_visible(true);
    // Taken out without being destroyed, then added again below with the new one's path, so both
    // cases end in the same group.
    _ui->removeAsset(id + "_item", false);
  } else {
    icon = make<KtUISprite>(0.0, 0.0);
  }
  _ui->addAsset(icon, id + "_item", "character", true);
  if (Main::OMNI && Main::OMNI->itemIndex)
    Main::OMNI->itemIndex->getIcon(item->itemClass, item->itemType, item->level, big, size, icon,
                                   spriteModeHD());
  if (field) {
    const double textWidth = field->textField ? field->textField->get_textWidth() : 0;
    // Measured from the end of the text and not the field's edge, so the icon follows the value as
    // it grows or shrinks.
    icon->set_x(std::trunc(field->x + textWidth + UU::pt600(4)));
    icon->set_y(std::trunc((field->get_height() - icon->get_height()) * 0.5 + field->y +
                           UU::pt600(2)));
  }
}

void State_Party::setIcon(const std::string& id, const std::string& stat) {
  if (!_ui || !_ui->hasAsset(id)) return;
  auto place = _ui->getAsset(id);
  // The layout's widget serves only as a placeholder: it stays hidden and gives the icon its
  // position and size.
  place->set_visible(false);
  auto icon = assetAs<KtUISprite>(_ui, id + "_icon");
  // Made on the first call for this row and found by its id afterwards, so repeated selections do
  // not pile up icons.
  if (!icon) {
    icon = make<KtUISprite>(0.0, 0.0);
    _ui->addAsset(icon, id + "_icon", "character", true);
  }
  std::optional<std::string> key;
  try {
    if (spriteModeHD()) {
      key = kite::addons::ui::U::loadImageScaleToHeight(
"_hd/ui/doodads/stat_" + statIconName(stat), place->get_height());
    } else {
      const int32_t styleH = styleHeight("stat");
      // Whole factors keep the pixels even: a place 50 high and a style 16 high give 3, not 3.125.
      // A place 12 high would give 0, which the next line raises to 1.
      double factor = styleH > 0 ? std::floor(place->get_height() / styleH) : 1;
      if (!(factor >= 1)) factor = 1;
      key = kite::addons::ui::U::loadMonoScaledImage(
          "_orig/ui/doodads/stat_" + statIconName(stat), factor,
          kite::addons::ui::ScaleOptions{.smooth = false});
    }
  } catch (const vellum::core::Error&) {
    // A stat without a picture keeps its placeholder's place empty.
    key.reset();
  }
  if (key) icon->loadGraphic(*key);
  icon->set_x(std::floor(place->x + (place->get_width() - icon->get_width()) * 0.5));
  icon->set_y(std::floor(place->y + (place->get_height() - icon->get_height()) * 0.5));
}


// -- gem rows

namespace {

// The clone of a layout template, made visible (the templates are hidden once the gems exist).
template <typename T>
Ref<T> cloneOf(const Ref<T>& w) {
  // Null passes through, so templates that a layout leaves out need no test at the call.
  if (!w) return nullptr;
  auto copy = vellum::core::cast<T>(w->clone());
  if (copy) copy->set_visible(true);
  return copy;
}

// The gem around the button, which it is built at (0, 0) with the gold mark in its place
// beside it, and then placed.
Ref<LevelUpGem> makeGem(const Ref<Character>& c, const Ref<KtUIButton>& btn,
                        const Ref<KtUIText>& name, const Ref<KtUIText>& lvl,
                        const Ref<KtUIText>& bonus, const Ref<kite::KtSprite>& item,
                        const Ref<KtUIButton>& gold, double x, double y) {
  // The offset has to be taken before the button is moved to 0: a button at x = 200 and a gold
  // mark at x = 190 give the mark x = -10 inside the gem.
  if (gold) {
    gold->set_x(gold->x - btn->x);
    gold->set_y(gold->y - btn->y);
  }
  btn->set_x(0);
  btn->set_y(0);
  auto gem = make<LevelUpGem>(c, btn, name, lvl, bonus, item, gold);
  gem->set_x(x);
  gem->set_y(y);
  return gem;
}

}  // namespace

// Finds the templates, then builds one of two layouts. Type 1 draws gems on the panels; type 2
// lays out a grid of empty boxes and creates no gems.
void State_Party::setupEV(int32_t type, const Ref<kite::KtSprite>&) {
  _btn_char_mcguffin = assetAs<KtUIButton>(_ui, "character_mcguffin");
  _btn_char_mcguffin_gold = assetAs<KtUIButton>(_ui, "character_mcguffin_gold");
  _btn_char = assetAs<KtUIButton>(_ui, "character");
  _btn_char_gold = assetAs<KtUIButton>(_ui, "character_gold");
  _txt_char = assetAs<KtUIText>(_ui, "character_text");
  _txt_lvl_char = assetAs<KtUIText>(_ui, "character_lvl_text");
  _txt_bonus_char = assetAs<KtUIText>(_ui, "character_bonus_text");
  _spr_char_item = _ui->getAsset("character_item");
  _selecter = assetAs<KtUI9SliceSprite>(_ui, "selecter");
  _item_selecter = assetAs<KtUI9SliceSprite>(_ui, "item_selecter");
  if (_item_selecter) _item_selecter->set_visible(false);
  if (type == 1) {
    _panel_text = assetAs<KtUIText>(_ui, "panel_text");
    _counter = 0;
    // Six class panels, panel_0 to panel_5, with six places each; panel_6 belongs to the protected
    // hero.
    _counterMax = 6;
    _curr_charMax = 6;
    _main_char_btn = drawMcguffinGem(true);
    if (_DRAM_GEMS_IMMEDIATELY) drawNextGemSet(nullptr);
    return;
  }
  auto inset = _ui->getAsset("inset");
  auto panel0 = _ui->getAsset("panel_0");
  auto panel3 = _ui->getAsset("panel_3");
  if (!inset || !panel0 || !panel3)
    throw vellum::core::Error("ui/state_party: the grid needs \"inset\", \"panel_0\" and \"panel_3\"");
  const double gap = panel0->y - inset->y;
  // Seven rows with a gap above, below and between them make eight gaps. An inset 780 high with a
  // gap of 10 gives cells of 100.
  const double cell = (inset->get_height() - 8 * gap) / 7;
  const double top = inset->y + gap;
  _locX = 0;
  _locY = top;
  // Rows 0 to 5 fill the left column and 6 to 11 the right one, starting again at the top. Row 12
  // is the seventh cell on the left; the place to its right is for the "continue" button below.
  for (int32_t r = 0; r <= 12; ++r) {
    _locX = r <= 5 ? panel0->x : panel3->x;
    if (r == 6) _locY = top;
    if (r == 12) {
      _locY = top + 6 * (gap + cell);
      _locX = panel0->x;
    }
    _ui->add(make<KtUI9SliceSprite>(_locX, _locY, kite::system::KtGraphicAsset(),
                                    vellum::geom::Rectangle(0, 0, panel0->get_width(), cell)));
    _locY += gap + cell;
  }
  if (auto go = assetAs<KtUIButton>(_ui, "continue")) {
    go->set_x(panel3->x);
    go->set_y(top + 6 * (gap + cell));
    go->resize(go->get_width(), cell);
  }
  // The panels have given their positions and sizes by now, so they can go only at this point.
  for (int32_t i = 0; i <= 6; ++i) _ui->removeAsset("panel_" + std::to_string(i), true);
}

State_Party::GemRef State_Party::drawMcguffinGem(bool cleanup) {
  auto spot = _ui->getAsset("panel_6");
  auto pd = party();
  // The gold button and the caption are optional and not tested here; the others are needed to
  // build the gem, so a layout without them is an error.
  if (!spot || !_btn_char_mcguffin || !_txt_char || !_txt_lvl_char || !_txt_bonus_char ||
      !_spr_char_item)
    throw vellum::core::Error("ui/state_party: the protected hero's gem templates are missing");
  auto btn = cloneOf(_btn_char_mcguffin);
  btn->resize(spot->get_width(), spot->get_height());
  auto gem = makeGem(pd ? pd->_mcguffin : nullptr, btn, cloneOf(_txt_char), cloneOf(_txt_lvl_char),
                     cloneOf(_txt_bonus_char), _spr_char_item, cloneOf(_btn_char_mcguffin_gold),
                     spot->x, spot->y);
  gems.push_back(gem);
  if (auto caption = cloneOf(_panel_text)) {
    caption->set_text(UU::FU_(uiText("$CLASS_MCGUFFIN")));
    caption->set_x(spot->x);
    // The caption sits on the panel's upper edge, overlapping it by one pixel.
    caption->set_y(spot->y - caption->get_height() + 1);
    _ui->addAsset(caption, "gemtext_mcguffin", "gems", true);
  }
  _ui->addAsset(gem, "gem_mcguffin", "gems", true);
  if (cleanup) {
    // Hiding the templates does not hurt the gems drawn later, because cloneOf makes its copies
    // visible.
    for (const char* id : {"panel_text", "character", "character_mcguffin", "character_mcguffin_gold",
                           "character_gold", "character_text", "character_lvl_text",
                           "character_bonus_text"})
      if (auto w = _ui->getAsset(id)) w->set_visible(false);
    // Moves the selecter into the group "gems" by taking it out undestroyed and adding it again,
    // which places it after the gem added above.
    auto regroupSelecter = [&] {
      if (auto w = _ui->removeAsset("selecter", false)) {
        _selecter = vellum::core::cast<KtUI9SliceSprite>(w);
        _ui->addAsset(w, "selecter", "gems", true);
      }
    };
    regroupSelecter();
    selectGem(_main_char_btn, pd ? pd->_mcguffin : nullptr);
    regroupSelecter();
  }
  return gem;
}

// Picks the class for the next panel and prepares the panel, its caption and the list of
// characters. _curr_class keeps its place between calls. False means no class is left or the one
// found has no characters; the caller then leaves that panel empty and goes on to the next.
bool State_Party::getNextCharClass() {
  _char_class = nullptr;
  auto hub = Main::OMNI;
  auto pd = party();
  const auto& classes = hub ? hub->list_classes : nullptr;
  // Follows hub without a test; that holds because it is called only inside the loop below, which
  // needs the hub's class list.
  auto hiddenInPlus = [&](const std::string& id) {
    if (!hub->PLAY_PLUS || !pd || !pd->plus_classes_hidden) return false;
    const auto& list = *pd->plus_classes_hidden;
    return std::find(list.begin(), list.end(), id) != list.end();
  };
  while (classes && _curr_class < static_cast<int32_t>(classes->size())) {
    auto cls = (*classes)[_curr_class];
    // Moved on before the tests, so a skipped class is not met again. It also makes the number in
    // the caption's id one higher than the class's index.
    ++_curr_class;
    if (!cls || cls->isHidden || cls->id == "mcguffin" || hiddenInPlus(cls->id)) continue;
    _char_class = cls;
    break;
  }
  if (!_char_class) return false;
  if (!pd || pd->countCharacters(_char_class->id) <= 0) {
    _char_class = nullptr;
    _list_chars = nullptr;
    return false;
  }
  _panel = _ui->getAsset("panel_" + std::to_string(_counter));
  if (!_panel) throw vellum::core::Error("ui/state_party: no \"panel_" + std::to_string(_counter) + "\"");
  _locX = _panel->x;
  _locY = _panel->y;
  if (auto caption = cloneOf(_panel_text)) {
    caption->set_x(_locX);
    caption->set_y(_locY - caption->get_height() + 1);
    caption->set_text(UU::FU_(uiText(_char_class->name + "_PL")));
    _ui->addAsset(caption, "gemtext_class:" + std::to_string(_curr_class), "gems", true);
  }
  _list_chars = pd->getCharactersFromClass(_char_class->id);
  return true;
}

void State_Party::drawNextGemSet(const Ref<kite::util::KtTimer>&) {
  // One panel a round; the loop stands for the call again with no timer.
  while (true) {
    // Runs for _counter 0 to 5. The counter goes up whether or not a class was drawn, so an absent
    // class costs its panel.
    if (_counter < _counterMax) {
      const bool drawn = getNextCharClass();
      _curr_char = 0;
      if (drawn)
        for (int32_t i = 0; i < _curr_charMax; ++i) drawNextClassGem(nullptr);
      ++_counter;
    } else if (_counter == _counterMax) {
      // At 6 this call sets _counter and _counterMax to 0 and the line after it makes _counter 1,
      // so the test below finds 0 >= 1 false and the loop ends. Resetting only one of them would
      // change that.
      finishSetupEV(_main_char_btn);
      ++_counter;
    }
    if (!(_counterMax >= _counter)) break;
  }
}

void State_Party::drawNextClassGem(const Ref<kite::util::KtTimer>&) {
  // drawNextGemSet calls this exactly _curr_charMax times after setting _curr_char to 0, so there
  // this branch is the one taken.
  if (_curr_char < _curr_charMax) {
    drawLevelUpGemEV1(cloneOf(_btn_char), cloneOf(_txt_char), cloneOf(_txt_lvl_char),
                      cloneOf(_txt_bonus_char), cloneOf(_btn_char_gold));
    ++_curr_char;
    // Counts on across panels: after a first full panel the next gem is "gem_6". animateGems uses
    // the total to find the gems by id.
    ++_gem_count;
  } else {
    _curr_char = 0;
    ++_counter;
  }
}

void State_Party::drawLevelUpGemEV1(const ButtonRef& btn, const TextRef& name, const TextRef& lvl,
                                    const TextRef& bonus, const ButtonRef& gold) {
  if (!btn || !_panel) return;
  Ref<Character> c;
  // Past the end of the list the character stays null, and the place gets a grey, inactive gem
  // further down.
  if (_list_chars && _curr_char < static_cast<int32_t>(_list_chars->size()))
    c = (*_list_chars)[_curr_char];
  // Starts the second column. On a panel at (100, 50) of 200 by 90, places 0 to 2 stand at x = 100
  // and y = 50, 80 and 110, places 3 to 5 at x = 200 and the same heights.
  if (_curr_char == 3) {
    _locY = _panel->y;
    _locX = _panel->x + _panel->get_width() * 0.5;
  }
  if (_curr_char == 0) btn->resize(_panel->get_width() * 0.5, _panel->get_height() / 3);
  auto gem = makeGem(c, btn, name, lvl, bonus, _spr_char_item, _rewards ? gold : nullptr, _locX,
                     _locY);
  gems.push_back(gem);
  _locY += _panel->get_height() / 3;
  _ui->addAsset(gem, "gem_" + std::to_string(_gem_count), "gems", true);
  if (!c) {
    gem->set_color(0xA0A0A0);
    gem->set_active(false);
  }
}

void State_Party::finishSetupEV(const GemRef& gem) {
  // Taken out of the UI without being destroyed, because from now on it is attached to whichever
  // gem is selected.
  if (auto w = _ui->removeAsset("selecter", false))
    _selecter = vellum::core::cast<KtUI9SliceSprite>(w);
  for (const char* id : {"panel_text", "character", "character_gold", "character_text",
                         "character_item", "character_lvl_text", "character_bonus_text"})
    _ui->removeAsset(id, true);
  auto pd = party();
  // Must come before the resets: drawNextGemSet passes _main_char_btn by reference, so gem turns
  // null once that member is cleared below. With rewards nobody is selected, which leaves the
  // rewards menu showing.
  if (!_rewards) selectGem(gem, pd ? pd->_mcguffin : nullptr);
  _counter = _counterMax = 0;
  _locX = _locY = 0;
  _curr_char = _curr_charMax = _curr_class = 0;
  _panel = nullptr;
  _panel_text = nullptr;
  _list_chars = nullptr;
  _main_char_btn = nullptr;
  _char_class = nullptr;
  _btn_char = _btn_char_gold = nullptr;
  _txt_char = _txt_lvl_char = _txt_bonus_char = nullptr;
}

// Does more than animate: it adds the experience share to the characters, raises levels and skill
// points and saves the game. Each call awards the share again, so it should run once for a reward.
void State_Party::animateGems() {
  auto hub = Main::OMNI;
  auto pd = party();
  auto table = hub ? hub->level_up_table : nullptr;
  // Without a table each requirement is 0, which award takes as no further level.
  auto req = [&](int32_t level) { return table ? table->getExpForLevel(level) : 0; };
  auto member = [](const Ref<Character>& h) -> std::optional<Formula::Member> {
    if (!h) return std::nullopt;
    return Formula::Member{h->get_level(), h->get_isHero()};
  };
  auto total = Formula::TotalExp([table](int32_t level) {
    return table ? table->getTotalExpForLevel(level) : 0;
  });
  // The hero's share, its levels and points; the gem, when there is one, counts it up.
  auto award = [&](const Ref<Character>& hero, const GemRef& gem) {
    const int32_t level = hero->get_level();
    const int32_t next = req(level + 1);
    // The gain is worked out from the member, the hero of the same class and the share, so it can
    // differ from one character to the next.
    int32_t gain = Formula::xpCatchUpBoost(member(hero),
                                           member(pd ? pd->getHero(hero->get_charClass()) : nullptr),
                                           Num::toInt(_share_exp), total);
    // An absent or capped character gets nothing, but still passes through the steps below with a
    // gain of 0.
    if (hero->get_absent() || hero->get_at_level_cap()) {
      if (gem) gem->set_dark(true);
      gain = 0;
    }
    // Comes after the darkening, so a character on the field keeps a lit gem even at the level
    // cap.
    if (gem && hero->get_onField()) gem->set_dark(false);
    // A level is gained when the experience reaches the requirement; a requirement of 0 or
    // less (past the table) ends the count and the rest stays as experience.
    auto thresholds = std::make_shared<std::vector<double>>(1, next);
    const double xp = hero->_xp;
    double remaining = xp + gain;
    int32_t levels = 0;
    if (next > 0) {
      // At level 3 with 80 experience, a gain of 150 and requirements of 100 and 120, 230 falls to
      // 130 and then to 10: two levels, two points and 10 experience left. The last entry in
      // thresholds is the one not reached.
      while (thresholds->back() > 0 && remaining >= thresholds->back()) {
        remaining -= thresholds->back();
        thresholds->push_back(req(level + levels + 2));
        ++levels;
      }
      // The gem gets the values from before the gain and counts them up by itself; the character
      // is changed at once below, so the save does not depend on the animation.
      if (gem) gem->animate(level, thresholds, xp, gain);
    }
    hero->set_level(level + levels);
    hero->skill_points += levels;
    hero->_xp = remaining;
    hero->backupSkills();
  };
  if (gems.empty()) {
    // The grid of a party of many classes has no gems: the heroes still get their share.
    if (auto all = pd ? pd->getAllCharacters(true) : nullptr)
      for (const auto& hero : *all)
        if (hero) award(hero, nullptr);
  } else {
    // -1 stands for the protected hero, whose gem has its own id; the others are numbered from 0.
    for (int32_t i = -1; i < _gem_count; ++i) {
      auto gem = vellum::core::cast<LevelUpGem>(
          _ui->getAsset(i < 0 ? std::string("gem_mcguffin") : "gem_" + std::to_string(i)));
      if (!gem) continue;
      if (!gem->char_) {
        gem->set_dark(true);
        continue;
      }
      award(gem->char_, gem);
    }
  }
  // After the whole loop, so one save holds the new levels of all who were given a share.
  Main::saveGame();
}

// Registers the panel and gem methods under their names for reflection. The strings are separate
// from the C++ names, so a renamed method needs its string checked against the places that look it
// up.
void State_Party::describePanel(vellum::core::ClassBuilder<State_Party>& c) {
  using S = State_Party;
  c.method("selectGem", &S::selectGem)
      .method("showCharacter", &S::showCharacter)
      .method("updateIcon", &S::updateIcon)
      .method("buttonsOnTop", &S::buttonsOnTop)
      .method("setStatTexts", &S::setStatTexts)
      .method("updateEquipIcons", &S::updateEquipIcons)
      .method("setIcon", &S::setIcon)
      .method("setStatText", &S::setStatText)
      .method("setText", &S::setText)
      .method("setupEV", &S::setupEV)
      .method("finishSetupEV", &S::finishSetupEV)
      .method("animateGems", &S::animateGems)
      .method("drawNextGemSet", &S::drawNextGemSet)
      .method("drawMcguffinGem", &S::drawMcguffinGem)
      .method("getNextCharClass", &S::getNextCharClass)
      .method("drawNextClassGem", &S::drawNextClassGem)
      .method("drawLevelUpGemEV1", &S::drawLevelUpGemEV1);
}

}  // namespace com::corvanta::vexil
