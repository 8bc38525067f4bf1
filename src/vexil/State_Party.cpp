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
      auto former = _equipMenu->getCurrentItemOwner();
      _equipMenu->equipSelectedItem();
      refreshEquipMenu();
      redrawGem(_selected_char);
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
    auto shown = _selected_char ? _selected_char : party()->_mcguffin;
    if (shown) _skillsMenu->refresh(shown);
  }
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
}

void State_Party::refreshEquipMenu() {
  if (_equipMenu && _selected_char) _equipMenu->refreshItemsFromChar(_selected_char, _selected_item_slot);
}

void State_Party::refreshCharacter() {
  if (_selectedGem && _selected_char)
    _selectedGem->showPoints(_selected_char->skill_points, _selectedGem->isGold());
}

void State_Party::enterSkillMode() {
  _ui->setMode("skills");
  for (const auto& g : gems) g->showPoints();
}

void State_Party::enterEquipMode() {
  _ui->setMode("equip");
  for (const auto& g : gems) g->showEquipment();
  refreshEquipMenu();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Party, "com.corvanta.vexil.State_Party",
                    com::corvanta::vexil::State_TutorialHaver) {
  c.constructor();
}
