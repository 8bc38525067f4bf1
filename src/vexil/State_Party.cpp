#include "vexil/State_Party.h"

#include <cmath>
#include <optional>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/U.h"
#include "kite/system/KtGraphicAsset.h"
#include "kite/util/KtTimer.h"
#include "lexicon/Replace.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Num.h"
#include "kite/addons/ui/KtUIText.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/Character.h"
#include "vexil/Conventions.h"
#include "vexil/Formula.h"
#include "vexil/Inventory.h"
#include "vexil/Item.h"
#include "vexil/ISkillsMenuOwner.h"
#include "vexil/LevelUpGem.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/PartyData.h"
#include "vexil/Popup_Confirmation.h"
#include "vexil/Popup_InputText.h"
#include "vexil/Popup_Redesign.h"
#include "vexil/RewardParameters.h"
#include "vexil/ScenarioReward.h"
#include "vexil/SoundManager.h"
#include "vexil/StructStringStringPair.h"
#include "vexil/TutorialBucket.h"
#include "vexil/UU.h"
#include "vexil/UI_EquipMenu.h"
#include "vexil/UI_RewardsMenu.h"
#include "vexil/UI_SkillsMenu.h"
#include "vexil/enums/ItemClasses.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIText;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

Ref<PartyData> party() { return Ref<PartyData>(Ref<OmniData>(Main::OMNI)->party_data); }

// The skills menu's view of the screen.
class SkillsOwner : public ISkillsMenuOwner {
 public:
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

void State_Party::init(enums::GameState returnState, const Ref<RewardParameters>& rewards,
                       const std::string& mode, const std::string&,
                       const Ref<vellum::core::DynamicArray>& params) {
  State_TutorialHaver::init();
  _returnState = returnState;
  _rewards = rewards;
  if (_rewards) setUIVariable("rewards", "true");
  gems.clear();
  if (params && params->size() >= 2) {
    auto read = [&] {
      _equip_class = enums::ItemClasses::fromString((*params)[0].asString());
      _equip_type = (*params)[1].asString();
    };
    if (_returnState == enums::GameState::Town) read();
    if (mode == "equip") read();
  }
  if (auto hub = Main::OMNI; hub && hub->list_party_screen_tutorials)
    setTutList(*hub->list_party_screen_tutorials);
}

void State_Party::create() {
  _xml_id = "ui/state_party";
  State_TutorialHaver::create();
  if (auto screen = getScreen()) {
    if (auto camera = kite::KtG::camera) {
      camera->set_x(std::trunc((kite::KtG::width - screen->get_width()) * 0.5));
      camera->set_width(std::trunc(screen->get_width()));
    }
  }
}

void State_Party::update(double elapsed) {
  clickedSomethingNotEmpty = false;
  State_TutorialHaver::update(elapsed);
}

void State_Party::destroy() {
  State_TutorialHaver::destroy();
  _skillsOwner = nullptr;
  _selecter = nullptr;
  _item_selecter = nullptr;
  _selected_char = nullptr;
}

Dynamic State_Party::getRequest(const std::string& name, const Sender& sender, const Dynamic& data,
                                const Params& params) {
  if (name.rfind("ui_get_group:", 0) != 0) return Dynamic();
  const std::string group = data.asString();
  if (group == "rewards") return Dynamic(_rewardsMenu = make<UI_RewardsMenu>());
  if (group == "equip") return Dynamic(_equipMenu = make<UI_EquipMenu>());
  if (group == "skills") return Dynamic(_skillsMenu = make<UI_SkillsMenu>());
  (void)sender;
  (void)params;
  return Dynamic(make<kite::addons::ui::KtUIGroup>());
}

void State_Party::addUIComponent(const Ref<kite::KtSprite>& widget, const std::string& id,
                                 const std::string& group) {
  // Recursive, so the clones join the group wherever the layout nests it.
  if (_ui) _ui->addAsset(widget, id, group, true);
}

void State_Party::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                           const Params& params) {
  State_TutorialHaver::getEvent(name, sender, data, params);
  if (name == "finish_load") {
    setup();
  } else if (name == LevelUpGem::CLICK_EVENT) {
    clickedSomethingNotEmpty = true;
    auto c = vellum::core::cast<Character>(data.asObject());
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
    onButton((*params)[0].asString());
  } else if (name == "confirm_respec") {
    if (data.asString() != "btn_yes" || !_selected_char) return;
    const int32_t cost = getRespecCost(_selected_char);
    auto pd = party();
    if (cost > pd->gold) return;
    pd->gold -= cost;
    respecCharacter();
  } else if (name == "confirm_skill_points") {
    if (data.asString() == "btn_yes") leavePartyScreen();
  } else if (name == "confirm_rename") {
    if (data.isNull() || !_selected_char) return;
    const std::string typed = UU::FU(UU::lowerText(data.asString()));
    _selected_char->set_name(typed);
    if (_selectedGem) _selectedGem->updateCharName(typed);
    if (auto t = vellum::core::cast<KtUIText>(_ui->getAsset("selected_character_name")))
      t->set_text(typed);
    Main::saveGame();
  } else if (name == "confirm_redesign") {
    if (!_selected_char) return;
    const std::string shown = _selected_char->get_name();
    if (_selectedGem) {
      _selectedGem->updateCharName(shown);
      _selectedGem->updateCharIcon();
    }
    if (auto t = vellum::core::cast<KtUIText>(_ui->getAsset("selected_character_name")))
      t->set_text(shown);
    onRedesigned();
    Main::saveGame();
  }
}

void State_Party::onButton(const std::string& code) {
  if (code != "empty") clickedSomethingNotEmpty = true;
  if (code == "empty") {
    if (!clickedSomethingNotEmpty) onEmptyClick();
  } else if (code == "respec") {
    onRespec();
  } else if (code == "continue") {
    onContinue();
  } else if (code == "skills") {
    enterSkillMode();
  } else if (code == "equip") {
    enterEquipMode();
  } else if (code == "equip_scroll_up") {
    // Without a hero the menu lists nothing to scroll.
    if (_equipMenu && _selected_char) _equipMenu->scrollUp();
  } else if (code == "equip_scroll_down") {
    if (_equipMenu && _selected_char) _equipMenu->scrollDown();
  } else if (code == "equip_item") {
    if (!_equipMenu || !_selected_char) return;
    auto former = _equipMenu->getCurrentItemOwner();
    _equipMenu->equipSelectedItem();
    refreshEquipMenu();
    onEquipmentChanged();
    redrawGem(_selected_char);
    if (former && former != _selected_char) redrawGem(former);
  } else if (code == "unequip_item") {
    if (!_selected_char) return;
    party()->unequipItem(_selected_char, _selected_item_slot);
    refreshEquipMenu();
    onEquipmentChanged();
    redrawGem(_selected_char);
  } else if (code == "skill_undo") {
    if (_skillsMenu) _skillsMenu->undo();
  } else if (code == "btn_equip_1") {
    setSelectedSlot(0);
  } else if (code == "btn_equip_2") {
    setSelectedSlot(1);
  } else if (code == "redesign") {
    if (!_selected_char) return;
    if (_selected_char->get_isHero()) {
      openSubState(make<Popup_InputText>(Dynamic(_selected_char->get_name()),
                                         UU::sysTxt("$PARTY_RENAME"),
                                         std::string("confirm_rename"), 10));
    } else {
      openSubState(make<Popup_Redesign>(_selected_char));
    }
  }
}

State_Party::GemRef State_Party::gemOf(const Ref<Character>& c) {
  for (const auto& g : gems)
    if (g->char_ && g->char_ == c) return g;
  return nullptr;
}

void State_Party::redrawGem(const Ref<Character>& c) {
  if (!c) return;
  for (const auto& g : gems) {
    if (g->char_ != c) continue;
    g->showEquipment();
    g->refreshItemIcons();
  }
}

void State_Party::setup() {
  auto pd = party();
  const int32_t classes = pd->countClasses();
  auto findText = [&](const char* id) {
    auto t = vellum::core::cast<KtUIText>(_ui->getAsset(id));
    if (t) t->set_visible(false);
    return t;
  };
  btn_equip1 = vellum::core::cast<KtUIButton>(_ui->getAsset("equip_1"));
  spr_equip1 = vellum::core::cast<kite::addons::ui::KtUISprite>(_ui->getAsset("equip_1_icon"));
  txt_equip1_noWeapon = findText("equip_1_no_weapon_txt");
  txt_equip1_weapon = findText("equip_1_weapon_txt");
  btn_equip2 = vellum::core::cast<KtUIButton>(_ui->getAsset("equip_2"));
  spr_equip2 = vellum::core::cast<kite::addons::ui::KtUISprite>(_ui->getAsset("equip_2_icon"));
  txt_equip2_noArmor = findText("equip_2_no_armor_txt");
  txt_equip2_armor = findText("equip_2_armor_txt");
  _item_selecter =
      vellum::core::cast<kite::addons::ui::KtUI9SliceSprite>(_ui->getAsset("item_selecter"));
  // Equipment and skills start before the gems: with the layout already in mode "skills" the
  // gem panel's first selection refreshes the skills menu.
  if (_equipMenu) _equipMenu->start(this);
  if (_skillsMenu) {
    _skillsOwner = std::make_shared<SkillsOwner>(this);
    _skillsMenu->start(_skillsOwner.get());
  }
  layOutGems(classes);
  // Empty-area clicks: an invisible area under everything else.
  if (auto area = _ui->getAsset("emptypanel")) {
    const double x = area->x, y = area->y, w = area->get_width(), h = area->get_height();
    _ui->removeAsset("emptypanel");
    std::weak_ptr<State_Party> weak = self<State_Party>();
    insert(0, make<kite::addons::ui::KtClickArea>(
                  x, y, w, h, vellum::core::Callable<void()>([weak] {
                    if (auto s = weak.lock())
                      s->getEvent("click_button", nullptr, Dynamic(),
                                  Dynamic::array({std::string("empty")}));
                  })));
  }
  if (_rewards) {
    _ui->setMode("rewards");
    setupRewards();
  } else {
    _ui->setMode("skills");
  }
  if (_skillsMenu) {
    auto shown = _selected_char ? _selected_char : pd->_mcguffin;
    if (shown) _skillsMenu->refresh(shown);
  }
  if (_equip_class != enums::ItemClass::Empty && !_equip_type.empty() && pd->_list_classes) {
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
  auto pd = party();
  std::vector<Ref<Character>> members;
  if (pd->_mcguffin) members.push_back(pd->_mcguffin);
  if (pd->_list_classes)
    for (const auto& cls : *pd->_list_classes)
      if (auto list = pd->getCharactersFromClass(cls))
        for (const auto& c : *list)
          if (c != pd->_mcguffin) members.push_back(c);
  // A gem is built around a button at (0, 0) and then moved into place.
  auto panel = _ui->getAsset("ev1panel");
  const double left = panel ? panel->x : 0;
  const double top = panel ? panel->y : 0;
  for (size_t i = 0; i < members.size(); ++i) {
    const bool hero = members[i]->get_charClass() == "mcguffin";
    auto btnTemplate = _ui->getAsset(hero ? "character_mcguffin" : "character");
    auto goldTemplate = _ui->getAsset(hero ? "character_mcguffin_gold" : "character_gold");
    auto btn = copyOf<KtUIButton>(btnTemplate);
    auto gold = copyOf<KtUIButton>(goldTemplate);
    auto name = copyOf<KtUIText>(_ui->getAsset("character_text"));
    auto lvl = copyOf<KtUIText>(_ui->getAsset("character_lvl_text"));
    auto bonus = copyOf<KtUIText>(_ui->getAsset("character_bonus_text"));
    auto item = _ui->getAsset("character_item");
    if (!btn || !name || !lvl || !bonus || !item)
      throw vellum::core::Error("ui/state_party: the gem templates are missing");
    btn->set_x(0);
    btn->set_y(0);
    // The gold mark keeps its place beside the button.
    if (gold) {
      gold->set_x(goldTemplate->x - btnTemplate->x);
      gold->set_y(goldTemplate->y - btnTemplate->y);
    }
    for (const auto& w : std::initializer_list<Ref<kite::KtSprite>>{btn, gold, name, lvl, bonus})
      if (w) w->set_visible(true);
    auto gem = make<LevelUpGem>(members[i], btn, name, lvl, bonus, item, gold);
    gem->set_x(left);
    gem->set_y(top + static_cast<double>(i) * (btn->get_height() + 8));
    gems.push_back(gem);
    _ui->add(gem);
  }
}

void State_Party::selectChar(const Ref<Character>& c) {
  if (auto gem = gemOf(c)) selectGem(gem, c);
}

void State_Party::selectGem(const GemRef& gem, const Ref<Character>& c) {
  removeSelecterFrom(_selectedGem);
  _selectedGem = gem;
  _selected_char = c;
  moveSelecterTo(gem);
  if (_ui && _ui->get_currMode() == "equip" && _equipMenu) {
    _equipMenu->set_visible(true);
    refreshEquipMenu();
  }
}

void State_Party::removeSelecterFrom(const GemRef& gem) {
  if (gem && _selecter) gem->removeSelecter(_selecter);
}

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
  if (dw > dh) _selecter->resize(b->get_width() + dh, b->get_height() + dh);
  gem->addSelecter(_selecter);
  _selecter->set_x(std::trunc(b->x + (b->get_width() - _selecter->get_width()) * 0.5));
  _selecter->set_y(std::trunc(b->y + (b->get_height() - _selecter->get_height()) * 0.5));
}

void State_Party::setSelectedSlot(int32_t slot) {
  if (_ui->get_currMode() != "equip") enterEquipMode();
  if (slot != _selected_item_slot) {
    _selected_item_slot = slot;
    refreshEquipMenu();
  }
  placeItemSelecter();
  onSlotsChanged();
}

void State_Party::refreshEquipMenu() {
  if (_equipMenu && _selected_char)
    _equipMenu->refreshItemsFromChar(_selected_char, _selected_item_slot);
}

void State_Party::placeItemSelecter() {
  if (!_item_selecter) return;
  Ref<KtUIButton> btn;
  if (_selected_item_slot == 0) btn = btn_equip1;
  if (_selected_item_slot == 1) btn = btn_equip2;
  if (!btn) return;
  _item_selecter->set_x(btn->x);
  _item_selecter->set_y(btn->y);
}

void State_Party::refreshCharacter() {
  onCharacterChanged();
  if (_selectedGem && _selected_char)
    _selectedGem->showPoints(_selected_char->skill_points, _selectedGem->isGold());
}

void State_Party::enterSkillMode() {
  _ui->setMode("skills");
  for (const auto& g : gems) g->showPoints();
  if (_skillsMenu && _selected_char) _skillsMenu->refresh(_selected_char);
  if (_item_selecter) _item_selecter->set_visible(false);
  if (_skillsMenu) _skillsMenu->setDescriptionVisible(false);
}

void State_Party::enterEquipMode() {
  _ui->setMode("equip");
  for (const auto& g : gems) g->showEquipment();
  refreshEquipMenu();
  placeItemSelecter();
  onSlotsChanged();
}

void State_Party::onEmptyClick() {
  auto timer = make<kite::util::KtTimer>();
  std::weak_ptr<State_Party> weak = self<State_Party>();
  timer->start(0.01, kite::util::KtTimer::Callback([weak](const Ref<kite::util::KtTimer>&) {
                 auto s = weak.lock();
                 if (s && !s->clickedSomethingNotEmpty) s->selectGem(nullptr, nullptr);
               }));
}

// ---- the gem panels and what the character panel shows

void State_Party::layOutGems(int32_t classes) {
  (void)classes;
  for (const char* id : {"character", "character_gold", "character_mcguffin",
                         "character_mcguffin_gold", "character_text", "character_lvl_text",
                         "character_bonus_text", "character_item"})
    if (auto w = _ui->getAsset(id)) w->set_visible(false);
  _selecter = vellum::core::cast<kite::addons::ui::KtUI9SliceSprite>(_ui->getAsset("selecter"));
  drawGems();
  _ui->removeAsset("ev1panel");
  _ui->removeAsset("ev2panel");
}

void State_Party::onEquipmentChanged() {}
void State_Party::onSlotsChanged() {}
void State_Party::onCharacterChanged() {}
void State_Party::onRedesigned() {}

// ---- battle rewards

namespace {

std::string wide(const std::string& path) {
  auto hub = Main::OMNI;
  return hub && hub->isWideScreen() ? path + "_wide" : path;
}

void setText(const Ref<KtUIText>& t, const std::string& text) {
  if (t) t->set_text(text);
}
void appendText(const Ref<KtUIText>& t, const std::string& text) {
  if (t) t->set_text(t->text + text);
}
std::string numberText(double v) { return vellum::core::Num::toText(v); }

bool isFinish(const Ref<ScenarioReward>& r) {
  if (!r) return false;
  const std::string type = vellum::core::Ascii::lower(r->type);
  return type == ScenarioReward::FINISH || type == ScenarioReward::FINISH_PUPPET;
}

}  // namespace

void State_Party::setupRewards() {
  auto& r = *_rewards;
  auto pd = party();
  auto text = [&](const char* id) { return vellum::core::cast<KtUIText>(_ui->getAsset(id)); };
  auto titlebar = _ui->getAsset("titlebar");
  auto status = UU::getBattleStatusText(r.statusStr);
  auto title = text("reward_status_title");
  auto desc = text("reward_status_desc");
  setText(title, status.title);
  setText(desc, status.description);
  if (auto space = _ui->getAsset("desc_space"); space && desc)
    desc->set_y(std::trunc(space->y + (space->get_height() - desc->get_height()) * 0.5));
  auto expLines = text("reward_exp_lines"), expValues = text("reward_exp_lines_value");
  auto expTotal = text("reward_exp_total"), expTotalValue = text("reward_exp_total_value");
  auto goldLines = text("reward_money_lines"), goldValues = text("reward_money_lines_value");
  auto goldTotal = text("reward_money_total"), goldTotalValue = text("reward_money_total_value");
  _total_exp += Conventions::roundInt(r.xp);
  _total_gold += Conventions::roundInt(r.gold);

  const std::string grade = r.perfect ? "perfect" : r.victory ? "pass" : "fail";
  Ref<kite::addons::ui::KtUISprite> bar;
  auto loadBar = [&](const std::string& id) {
    if (!bar) return;
    if (auto key = kite::addons::ui::U::loadScaledImage(kite::addons::ui::U::gfx(wide(id)),
                                                        bar->get_width(), bar->get_height()))
      bar->loadGraphic(kite::system::KtGraphicAsset(*key));
  };
  if (titlebar) {
    bar = make<kite::addons::ui::KtUISprite>(0.0, 0.0);
    bar->set_name(std::string("titlebar"));
    if (auto key = kite::addons::ui::U::loadScaledImage(
            kite::addons::ui::U::gfx(wide("_hd/ui/party/titlebar_" + grade)),
            titlebar->get_width(), titlebar->get_height()))
      bar->loadGraphic(kite::system::KtGraphicAsset(*key));
    else
      bar->makeGraphic(Conventions::toInt(titlebar->get_width()),
                       Conventions::toInt(titlebar->get_height()), 0);
    _ui->replaceAsset("titlebar", bar);
  }
  _ui->sendToFront("rewards");
  _ui->showGroup("character", false);
  _ui->showGroup("rewards", true);

  const std::string fromBattle = UU::sysTxt("$PARTY_FROM_BATTLE");
  setText(expLines, fromBattle);
  setText(goldLines, fromBattle);
  setText(expValues, numberText(_total_exp));
  setText(goldValues, numberText(_total_gold));

  if (r.list_rewards) {
    for (const auto& entry : *r.list_rewards) {
      if (!entry) continue;
      std::string label;
      if (r.bonus_battle) {
        label = entry->achievement.empty() ? "ERROR " + entry->type + ":" : entry->achievement;
      } else if (entry->perfect) {
        label = UU::sysTxt("$PARTY_PERFECT_WORD") + " (" + getDiffStr(entry->difficulty) + ")";
      } else if (r.victory) {
        label = UU::sysTxt("$PARTY_PASSED_WORD") + " (" + getDiffStr(entry->difficulty) + ")";
      }
      const std::string type = vellum::core::Ascii::lower(entry->type);
      if (type == ScenarioReward::XP || type == ScenarioReward::GOLD) {
        const double v = vellum::core::Num::parseFloat(entry->value);
        if (!(v > 0)) continue;
        const bool xp = type == ScenarioReward::XP;
        appendText(xp ? expLines : goldLines, "\n" + label);
        appendText(xp ? expValues : goldValues, "\n" + entry->value);
        (xp ? _total_exp : _total_gold) += v;
      } else if (type == ScenarioReward::ITEM && entry->item) {
        const auto& item = *entry->item;
        if (!_list_items) _list_items = std::make_shared<std::vector<std::string>>();
        _list_items->push_back(enums::ItemClasses::toString(item.itemClass) + "-" +
                               item.itemType + "-" + std::to_string(item.level) + "-" +
                               std::to_string(entry->item_count));
        for (int32_t n = 0; n < entry->item_count; ++n) pd->_inventory->addItem(entry->item->getEntry());
      }
    }
  }

  if (!r.victory && !r.bonus_battle) {
    const double p = pd->failPenalty;
    const double expPenalty = Conventions::roundInt(r.xp * p);
    const double goldPenalty = Conventions::roundInt(p * r.gold);
    const std::string label = "\n" + UU::sysTxt("$PARTY_FAIL_PENALTY");
    appendText(expLines, label);
    appendText(expValues, "\n" + numberText(expPenalty));
    appendText(goldLines, label);
    appendText(goldValues, "\n" + numberText(goldPenalty));
    _total_exp += expPenalty;
    _total_gold += goldPenalty;
  }

  if (goldLines && goldTotal) {
    goldTotal->set_y(goldLines->y + goldLines->get_height());
    if (goldTotalValue) goldTotalValue->set_y(goldTotal->y);
  }
  if (expLines && expTotal) {
    expTotal->set_y(expLines->y + expLines->get_height());
    if (expTotalValue) expTotalValue->set_y(expTotal->y);
  }
  const std::string total = UU::sysTxt("$PARTY_TOTAL");
  setText(expTotal, total);
  setText(goldTotal, total);
  setText(expTotalValue, numberText(_total_exp));
  setText(goldTotalValue, numberText(_total_gold));
  if (pd->xpMult != 1) {
    _total_exp = Conventions::roundInt(_total_exp * pd->xpMult);
    appendText(expTotal, "\nx " + std::to_string(Conventions::toInt(pd->xpMult * 100)) + "%");
    appendText(expTotalValue, "\n" + numberText(_total_exp));
  }
  if (pd->goldMult != 1) {
    _total_gold = Conventions::roundInt(_total_gold * pd->goldMult);
    appendText(goldTotal, "\nx " + std::to_string(Conventions::toInt(pd->goldMult * 100)) + "%");
    appendText(goldTotalValue, "\n" + numberText(_total_gold));
  }

  if (r.bonus_battle) {
    int32_t achieved = 0;
    if (r.list_rewards)
      for (const auto& entry : *r.list_rewards)
        if (entry && !entry->achievement.empty()) ++achieved;
    if (achieved > 0) {
      loadBar("_hd/ui/party/titlebar_bonus");
      setText(title, UU::sysTxt("$PARTY_WELL_DONE"));
      setText(desc, achieved == 1 ? UU::sysTxt("$PARTY_1_NEW_ACHIEVE")
                                  : lexicon::Replace::flags(UU::sysTxt("$PARTY_X_NEW_ACHIEVE"),
                                                            std::vector<std::string>{"<NUM>"},
                                                            std::vector<std::string>{
                                                                std::to_string(achieved)}));
    } else {
      loadBar(r.victory ? "_hd/ui/party/titlebar_bonus" : "_hd/ui/party/titlebar_fail");
      setText(title, UU::sysTxt(r.victory ? "$PARTY_WELL_DONE" : "$PARTY_FAILED"));
      setText(desc, UU::sysTxt("$PARTY_NO_NEW_ACHIEVE"));
    }
  } else if (auto sounds = Main::sound_mgr) {
    if (r.victory) {
      sounds->prepareMusic("victory");
      if (r.basic_reward && !isFinish(r.basic_reward)) sounds->playMusic();
    } else {
      sounds->prepareMusic("failure");
      if (!r.basic_reward || !isFinish(r.basic_reward)) sounds->playMusic();
    }
  }
  pd->gold += Conventions::toInt(_total_gold);
  countRewards();
}

void State_Party::countRewards() {
  auto pd = party();
  if (pd->_list_characters)
    for (const auto& list : *pd->_list_characters) {
      if (!list) continue;
      for (const auto& c : *list) {
        if (c && c->get_onField() && !c->get_absent())
          ++_participants;
        else
          ++_benchWarmers;
      }
    }
  _share_exp = _total_exp;
  onRewardsCounted();
}

std::string State_Party::getDiffStr(const std::string& difficulty) {
  if (difficulty == "casual") return UU::sysTxt("$MISC_CASUAL_SHORT");
  if (difficulty == "easy") return UU::sysTxt("$MISC_NORMAL_SHORT");
  if (difficulty == "normal") return UU::sysTxt("$MISC_ADVANCED_SHORT");
  if (difficulty == "hard") return UU::sysTxt("$MISC_EXTREME_SHORT");
  return "Normal";
}

void State_Party::onRewardsCounted() {}

// ---- tutorials

void State_Party::doTutAct(const std::string& id, const std::vector<std::string>& params) {
  if (id == "view_skill" && _skillsMenu) _skillsMenu->viewSkill(params.empty() ? "" : params[0]);
}

bool State_Party::checkDontShowCondition(const std::string& condition, const std::string& value) {
  if (condition == "have") return checkHave(value);
  if (condition == "!have") return !checkHave(value);
  return false;
}

bool State_Party::checkTrigger(const Ref<TutorialBucket>& bucket,
                               const std::vector<std::string>& values) {
  if (!bucket || bucket->t_values.empty()) return true;
  const std::string& t = bucket->trigger;
  if (t == "start") return true;
  if (t == "level_up" || t == "click_level_up_gem") return checkLevelUpGem(bucket, values);
  if (t == "upgrade_skill") return checkSkill(bucket, values);
  return false;
}

namespace {

// A missing parameter reads as the empty text.
std::string param(const std::vector<std::string>& params, size_t i) {
  return i < params.size() ? params[i] : std::string();
}

// a < b over the two texts read as numbers; a text that is no number never compares less.
bool lessThan(const std::string& a, const std::string& b) {
  return vellum::core::Num::parseFloat(a) < vellum::core::Num::parseFloat(b);
}

}  // namespace

bool State_Party::checkSkill(const Ref<TutorialBucket>& bucket,
                             const std::vector<std::string>& params) {
  bool ok = true;
  for (const auto& cond : bucket->t_values) {
    const std::string name = cond->a.value_or(""), want = cond->b.value_or("");
    if (name == "name" && param(params, 0) != want) ok = false;
    if (name == "level" && lessThan(param(params, 1), want)) ok = false;
  }
  return ok;
}

bool State_Party::checkLevelUpGem(const Ref<TutorialBucket>& bucket,
                                  const std::vector<std::string>& params) {
  bool ok = true;
  for (const auto& cond : bucket->t_values) {
    const std::string name = cond->a.value_or(""), want = cond->b.value_or("");
    if (name == "class") {
      if (want == "notmcguffin" ? param(params, 0) == "mcguffin" : param(params, 0) != want)
        ok = false;
    } else if (name == "level") {
      if (lessThan(param(params, 1), want)) ok = false;
    } else if (name == "skill_points") {
      if (lessThan(param(params, 2), want)) ok = false;
    } else if (name == "isHero") {
      if (param(params, 3) != want) ok = false;
    }
  }
  return ok;
}

std::optional<vellum::geom::Rectangle> State_Party::getTutTargetObject(const std::string& type,
                                                                       const std::string& value) {
  const bool skillsShown = _skillsMenu && _skillsMenu->visible;
  if (type == "skill_description") return skillsShown ? _skillsMenu->getDescriptionBounds() : std::nullopt;
  if (type == "skill_tree") return skillsShown ? _skillsMenu->getTreeBounds() : std::nullopt;
  if (type == "skill") return skillsShown ? _skillsMenu->getOrbBounds(value) : std::nullopt;
  if (type == "trait" || type == "passive")
    return skillsShown ? _skillsMenu->getTypeOrbBounds("passive", value) : std::nullopt;
  if (type == "technique" || type == "attack")
    return skillsShown ? _skillsMenu->getTypeOrbBounds("attack", value) : std::nullopt;
  if (type != "level_up_gem") return std::nullopt;
  GemRef found;
  if (value == "lvlup") {
    for (const auto& g : gems)
      if (g->hasLevelUp()) {
        found = g;
        break;
      }
  } else {
    const size_t cut = value.find('_');
    const std::string cls = value.substr(0, cut);
    const std::string id = cut == std::string::npos ? std::string() : value.substr(cut + 1);
    for (const auto& g : gems) {
      const auto& c = g->char_;
      if (!c || c->get_charClass() != cls) continue;
      if ((id == "hero" && c->get_isHero()) || c->get_handle() == id) {
        found = g;
        break;
      }
    }
  }
  if (!found || !found->btn) return std::nullopt;
  return vellum::geom::Rectangle{found->x, found->y, found->btn->get_width(),
                                 found->btn->get_height()};
}

// ---- leaving and respec

bool State_Party::haveSkillsChanged() {
  auto pd = party();
  if (pd->_mcguffin && pd->_mcguffin->get_canUndoSkills()) return true;
  if (pd->_list_characters)
    for (const auto& list : *pd->_list_characters)
      if (list)
        for (const auto& c : *list)
          if (c && c->get_canUndoSkills()) return true;
  return false;
}

void State_Party::showConfirmation() {
  auto pd = party();
  int32_t chars = 0, points = 0;
  if (pd->_mcguffin && pd->_mcguffin->get_canUndoSkills()) {
    chars = 1;
    points = pd->_mcguffin->get_skillPointsSpent();
  }
  if (pd->_list_characters)
    for (const auto& list : *pd->_list_characters)
      if (list)
        for (const auto& c : *list)
          if (c && c->get_canUndoSkills()) {
            ++chars;
            points += c->get_skillPointsSpent();
          }
  const std::string key = std::string("$PARTY_CONFIRM_POINTS_") + (points == 1 ? "1" : "X") +
                          "_" + (chars == 1 ? "1" : "X");
  const std::string body = lexicon::Replace::flags(
      UU::sysTxt(key), std::vector<std::string>{"<CHARS>", "<POINTS>"},
      std::vector<std::string>{std::to_string(chars), std::to_string(points)});
  openSubState(make<Popup_Confirmation>(
      UU::sysTxt("$PARTY_CONFIRM_POINTS_TITLE"), body, std::string("confirm_skill_points"),
      Popup_Confirmation::Button{UU::sysTxt("$MISC_YES", "fu"), "btn_yes"},
      Popup_Confirmation::Button{UU::sysTxt("$MISC_CANCEL", "fu"), "btn_cancel"}));
}

void State_Party::onContinue() {
  if (haveSkillsChanged())
    showConfirmation();
  else
    leavePartyScreen();
}

void State_Party::leavePartyScreen() {
  if (_rewards && isFinish(_rewards->basic_reward)) {
    _list_items = nullptr;
    if (Main::sound_mgr) Main::sound_mgr->fadeOutAll(0.4);
    endScreen();
    return;
  }
  Main::endPartyScreen(vellum::core::Ascii::lower(enums::ItemClasses::toString(_equip_class)),
                       _equip_type, _list_items, _rewards && _rewards->unlockedNewGamePlus);
}

int32_t State_Party::endingIndex(bool exalted, bool perfect, bool allAtLeast2, bool allAtLeast1) {
  if (!exalted) return 0;
  const int32_t base = perfect ? 0 : 3;
  return base + (allAtLeast2 ? 0 : allAtLeast1 ? 1 : 2);
}

void State_Party::endScreen() {
  if (!_rewards || !_rewards->basic_reward) return;
  auto& r = *_rewards;
  const auto& basic = *r.basic_reward;
  std::string value = basic.value;
  if (isFinish(r.basic_reward)) {
    const int32_t total = r.statusArray ? r.countMcguffins(0) : 0;
    const int32_t atLeast1 = r.statusArray ? r.countMcguffins(1) : 0;
    const int32_t atLeast2 = r.statusArray ? r.countMcguffins(2) : 0;
    const int32_t index = endingIndex(r.exalted, r.perfect, atLeast2 == total, atLeast1 == total);
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
      const size_t bar = value.find('|', start);
      pieces.push_back(value.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    // An index without a piece hands over the empty text.
    if (pieces.size() >= 2) value = static_cast<size_t>(index) < pieces.size() ? pieces[index] : "";
  }
  Main::endPartyScreen(basic.type, value, _list_items, r.unlockedNewGamePlus);
}

int32_t State_Party::getRespecCost(const Ref<Character>& c) {
  return Formula::costRespecCharacter(c ? c->get_level() : 0);
}

void State_Party::onRespec() {
  if (!_selected_char) return;
  auto pd = party();
  const int32_t cost = getRespecCost(_selected_char);
  const int32_t gold = pd->gold;
  const Popup_Confirmation::Button okay{UU::sysTxt("$MISC_OKAY", "fu"), "btn_cancel"};
  std::string body;
  std::optional<Popup_Confirmation::Button> yes;
  if (_selected_char->skill_points == _selected_char->get_level() - 1) {
    body = UU::sysTxt("$PARTY_NO_POINTS");
  } else if (gold < cost) {
    body = lexicon::Replace::flags(UU::sysTxt("$PARTY_NO_AFFORD"),
                                   std::vector<std::string>{"<COST>", "<SCRAP>"},
                                   std::vector<std::string>{std::to_string(cost), std::to_string(gold)});
  } else {
    body = lexicon::Replace::flags(
        UU::sysTxt("$PARTY_RE_ASSIGN"), std::vector<std::string>{"<NAME>", "<COST>", "<SCRAP>"},
        std::vector<std::string>{_selected_char->get_name(), std::to_string(cost),
                                 std::to_string(gold)});
    yes = Popup_Confirmation::Button{UU::sysTxt("$MISC_YES", "fu"), "btn_yes"};
  }
  // The single button goes second.
  openSubState(make<Popup_Confirmation>(
      std::string(), body, std::string("confirm_respec"), yes,
      yes ? Popup_Confirmation::Button{UU::sysTxt("$MISC_CANCEL", "fu"), "btn_cancel"} : okay));
}

void State_Party::respecCharacter() {
  if (!_selected_char) return;
  _selected_char->respecSkills();
  _selected_char->backupSkills();
  refreshCharacter();
  if (_skillsMenu && _skillsMenu->visible) _skillsMenu->refresh(_selected_char);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Party, "com.corvanta.vexil.State_Party",
                    com::corvanta::vexil::State_TutorialHaver) {
  c.constructor();
}
