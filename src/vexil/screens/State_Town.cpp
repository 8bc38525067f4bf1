#include "vexil/screens/State_Town.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/KtSubState.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/text/KtText.h"
#include "vellum/Assets.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/GameStates.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Prices.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Party.h"
#include "vexil/screens/UI_TownSecret.h"
#include "vexil/ui/CursorRegion.h"
#include "vexil/ui/MapMarker.h"
#include "vexil/ui/UI_Recruit.h"
#include "vexil/ui/UI_Shop.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::U;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

void State_Town::openTownPopup(const Ref<kite::KtSubState>& popup) {
  openSubState(popup);
}

void State_Town::resetStatics() {
  TownEntry::current = nullptr;
  returnToOverWorld = false;
}

namespace {

const bool staticsReset = kite::KtG::addStartReset(&State_Town::resetStatics);

// Whether the hand lists a widget of the panel already: the layout's relisting takes in a panel
// built within it, and an earlier opening added it. Added again, each of its widgets stood twice
// and took two Tabs.
bool handListsSomeOf(const kite::addons::ui::KtUICursor& hand,
                     const kite::addons::ui::KtUIGroup& panel) {
  if (!panel.group) return false;
  for (const auto& member : *panel.group->members) {
    if (!member) continue;
    if (const auto* inner = dynamic_cast<const kite::addons::ui::KtUIGroup*>(member.get());
        inner && handListsSomeOf(hand, *inner))
      return true;
    const auto* widget = dynamic_cast<const kite::addons::ui::IKtUIWidget*>(member.get());
    if (!widget) continue;
    for (const auto& list : hand._lists)
      for (const auto& listed : *list.widgets)
        if (listed.get() == widget) return true;
  }
  return false;
}

std::string textAt(const kite::addons::ui::IEventGetter::Params& params, size_t at) {
  if (!params || params->size() <= at || (*params)[at].isNull()) return std::string();
  return (*params)[at].toString();
}

bool holds(const kite::addons::ui::IEventGetter::Params& params, const std::string& value) {
  if (!params) return false;
  for (const auto& p : *params)
    if (!p.isNull() && p.toString() == value) return true;
  return false;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool State_Town::isWide(double width, double height) {
  if (height <= 0) return false;
  // |4/3 - r| against |16/9 - r| times 9 × height: whole numbers, so halfway (14/9) is exact.
  return std::fabs(12 * height - 9 * width) > std::fabs(16 * height - 9 * width);
}

void State_Town::init(const std::string& town_id_, const std::string& param_a_,
                      const std::string& param_b_, const Dynamic&) {
  itemCategories.clear();
  town_id = town_id_;
  param_a = param_a_;
  param_b = param_b_;
  USING_WIDE_SCREEN = isWide(kite::KtG::width, kite::KtG::height);
  State_TutorialHaver::init();
  // The menus' actions, not the map's the town was opened from: the pad's select presses the
  // finger's button and its cancel leaves a panel.
  actionSet = "MenuControls";
}

void State_Town::create() {
  if (returnToOverWorld) Main::last_screen = Main::SCREEN_OVERWORLD;
  returnToOverWorld = false;
  Main::last_state = Main::STATE_TOWN;
  Main::last_town = town_id;

  if (auto town = findTown(town_id)) TownEntry::current = town;
  if (!TownEntry::current) {
    // Nothing to build the screen from: no town of that id, and none shown before.
    Main::handleError("the town \"" + town_id + "\" is not in the map index");
    return;
  }

  _xml_id = std::string(LAYOUT_ID);
  // Both panels wait for the frames after this one; the one a re-entry opens is built at once
  // as it opens (onRecruit, onItem), the other still waits (both in the opening frame made a
  // return from a hire 19 ms at 1920x1080).
  _panelsLater = true;
  _openingFrame = true;
  State_TutorialHaver::create();
  // The bar, the shop's rows and the recruit panel stand in blocks, not rows: each arrow goes
  // where it points (Hire lay six Rights away in the reading order).
  if (cursor) cursor->byDirection = true;
  _panelsLater = false;
  if (TownEntry::current->list_tuts) setTutList(*TownEntry::current->list_tuts);
  if (!_ui) return;

  placeholder = _ui->getGroup("graphics_placeholder");
  txt_title = _ui->getKtText("txt_title");
  auto button = [&](const char* name) { return cast<KtUIButton>(_ui->getAsset(name)); };
  btn_item_0 = button("btn_item_0");
  btn_item_1 = button("btn_item_1");
  btn_item_2 = button("btn_item_2");
  btn_recruit = button("btn_recruit");
  btn_talk = button("btn_talk");
  btn_leave = button("btn_leave");
  ui_chrome = _ui->getAsset("chrome");
  buttonSlots.clear();
  for (const auto& b : {btn_item_0, btn_item_1, btn_item_2, btn_recruit, btn_talk})
    buttonSlots.push_back(b ? b->x : 0);

  if (txt_title) txt_title->set_text(UU::sysTxt(TownEntry::current->name, "fu"));

  const std::optional<std::string> image = getTownImage(townPicture(*TownEntry::current, town_id));
  img_town = make<kite::KtSprite>(0, 0);
  if (image) img_town->loadGraphic(*image);
  else img_town->makeGraphic(kite::KtG::width, kite::KtG::height, 0xFF000000);
  img_town->set_x(static_cast<int32_t>((kite::KtG::width - img_town->width) * 0.5));
  if (placeholder) placeholder->add(img_town);

  itemCategories.clear();
  if (TownEntry::current->list_items)
    for (const auto& [key, list] : *TownEntry::current->list_items) itemCategories.push_back(key);
  auto rank = [](const std::string& c) { return c == "weapon" ? 0 : c == "armor" ? 1 : 2; };
  std::stable_sort(itemCategories.begin(), itemCategories.end(),
                   [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });

  const Button shopButtons[] = {btn_item_0, btn_item_1, btn_item_2};
  for (size_t i = 0; i < 3; ++i)
    if (shopButtons[i]) shopButtons[i]->set_visible(i < itemCategories.size());
  for (size_t i = 0; i < 3 && i < itemCategories.size(); ++i) {
    const Button& b = shopButtons[i];
    if (!b) continue;
    const std::string& category = itemCategories[i];
    std::string upper = category;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (b->label)
      b->label->set_text(category == "weapon" || category == "armor"
                             ? UU::sysTxt("$MISC_" + upper, "fu")
                             : std::string("???"));
    if (!canBuyFrom(category) && !TownEntry::current->secretData.empty()) b->set_visible(false);
  }
  if (btn_recruit &&
      (!TownEntry::current->list_classes || TownEntry::current->list_classes->empty()))
    btn_recruit->set_visible(false);
  setupTalk();
  if (!TownEntry::current->secretData.empty()) setupSecret();

  orderButtons();
  rowShown.clear();
  for (const auto& b : {btn_item_0, btn_item_1, btn_item_2, btn_recruit, btn_talk})
    rowShown.push_back(b && b->visible);
  _ui->setMode("default");
  showRow();

  // Back from a hire or a purchase, the panel reopens: leaving it takes the hand to the button
  // that opened it, not to the row's first.
  const auto openedBy = [&](const Button& button) {
    if (module && button) module->openedBy(button);
  };
  if (param_a == "hire") {
    openedBy(btn_recruit);
    onRecruit();
    if (recruit) recruit->selectClass(param_b);
  } else if (param_a == "item_0" || param_a == "item_1" || param_a == "item_2") {
    openedBy(shopButtons[param_a[5] - '0']);
    onItem(param_a[5] - '0');
    if (shop) shop->selectItemTabByType(param_b);
  }
}

void State_Town::setupTalk() {
  auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr;
  const bool unlocked =
      TownEntry::current->list_cutscenes && !TownEntry::current->list_cutscenes->empty() &&
      progress &&
      progress->isTownCutsceneUnlocked(town_id, TownEntry::current->list_cutscenes->front());
  if (!unlocked) {
    if (btn_talk) btn_talk->set_visible(false);
    return;
  }
  if (btn_talk) btn_talk->set_visible(true);
  cutscene = TownEntry::current->list_cutscenes->front();
  if (progress->isCutsceneWatched(*cutscene) || !btn_talk) return;
  marker = make<MapMarker>(UU::pt1200(1), true);
  marker->set_x(static_cast<int32_t>(btn_talk->x + (btn_talk->width - marker->width) * 0.5));
  marker->set_y(static_cast<int32_t>(btn_talk->y - marker->height - UU::pt600(5)));
  add(marker);
}

void State_Town::setupSecret() {
  // Through the capped reader: the text is the index's, but a mod's index is data too.
  const vellum::xml::XmlElement element =
      vellum::xml::XmlElement::parse(TownEntry::current->secretData,
                                     "the secret of the town " + town_id)
          .firstElement();
  if (!element) return;
  const vellum::xml::XmlElement layout = U::xml(U::xml_str(element, "ui"));
  auto panel = make<kite::addons::ui::KtUI>(layout, static_cast<IEventGetter*>(this), _ui, _tongue);
  secret = make<UI_TownSecret>(panel, element);
  // Over the town's picture, under the bar and the shop and recruit panels: a stone under an
  // open panel is neither drawn over it nor in the finger's reach.
  if (placeholder)
    placeholder->add(panel);
  else
    _ui->add(panel);
  if (cursor) cursor->addWidgetsFromUI(panel);
}

bool State_Town::canBuyFrom(const std::string& category) {
  auto hub = OmniData::OMNI;
  if (!hub || !hub->itemIndex || !TownEntry::current) return false;
  const auto itemClass = enums::ItemClasses::fromString(category);
  auto inventory = hub->party_data ? hub->party_data->_inventory : nullptr;
  auto pairs = TownEntry::current->itemsOf(category);
  if (!pairs) return false;
  for (const auto& pair : *pairs) {
    if (!pair) continue;
    auto items = hub->itemIndex->getItems(itemClass, pair->a.value_or(""));
    if (!items) continue;
    const std::vector<std::string> levels = Conventions::split(pair->b.value_or(""), ',');
    for (const auto& item : *items) {
      if (!item) continue;
      const std::string level = std::to_string(item->level);
      if (std::find(levels.begin(), levels.end(), level) == levels.end()) continue;
      if (item->unique && inventory && inventory->countItem(itemClass, pair->a.value_or(""), item->level) > 0)
        continue;
      // The shop's own price rule, so a shown button never offers what the shop refuses.
      if (shop ? shop->canAfford(item)
               : (item->cost_type.empty() ? hub->party_data && hub->party_data->gold >= item->cost
                                          : Prices::canAffordBarter(item->cost_type, item->cost)))
        return true;
    }
  }
  return false;
}

void State_Town::orderButtons() {
  size_t slot = 0;
  for (const auto& b : {btn_item_0, btn_item_1, btn_item_2, btn_recruit, btn_talk}) {
    if (!b || !b->visible) continue;
    if (slot < buttonSlots.size()) b->set_x(buttonSlots[slot]);
    ++slot;
  }
  if (btn_talk && marker) marker->set_x(btn_talk->x + (btn_talk->width - marker->width) * 0.5);
}

Ref<TownEntry> State_Town::findTown(const std::string& id) {
  if (OmniData::OMNI && OmniData::OMNI->list_towns)
    for (const auto& object : *OmniData::OMNI->list_towns)
      if (auto town = cast<TownEntry>(object); town && town->id == id) return town;
  return nullptr;
}

std::string State_Town::townPicture(const TownEntry& town, const std::string& id) {
  std::string picture = town.background.empty() ? id : town.background;
  for (char& c : picture)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return picture;
}

std::optional<std::string> State_Town::townImageFile(const std::string& name, bool wide) {
  const std::string folder = std::string(PICTURE_FOLDER) + (wide ? "wide/" : "");
  auto exists = [](const std::string& id) {
    return vellum::Assets::exists(id, "IMAGE") || vellum::Assets::exists(id, "BINARY");
  };
  std::string file = folder + name + ".png";
  if (!exists(file)) file = folder + name + ".jpg";
  if (!exists(file)) return std::nullopt;
  return file;
}

std::vector<std::string> State_Town::picturesFor(const std::string& townId) {
  const Ref<TownEntry> town = findTown(townId);
  if (!town) return {};
  const bool wide = isWide(kite::KtG::width, kite::KtG::height);
  std::vector<std::string> ids;
  if (const std::optional<std::string> file = townImageFile(townPicture(*town, townId), wide))
    ids.push_back(*file);
  for (std::string& id : UI_Recruit::picturesFor(*town)) ids.push_back(std::move(id));
  for (std::string& id : UI_TownSecret::picturesFor(town->secretData)) ids.push_back(std::move(id));
  return ids;
}

std::vector<std::string> State_Town::picturesAhead() const {
  return picturesFor(town_id);
}

std::optional<std::string> State_Town::getTownImage(const std::string& name) {
  const std::optional<std::string> file = townImageFile(name, USING_WIDE_SCREEN);
  if (!file) return std::nullopt;
  // Held by the asset cache while it is scaled: the scale reads the picture twice without the
  // cache (its height, then its pixels), and each read then copies these pixels instead of
  // decoding the file again.
  const Ref<vellum::display::BitmapData> picture = vellum::Assets::getBitmapData(U::gfx(*file));
  // The picture fills the screen: it covers the frame's last column whatever the unit.
  return U::loadImageScaleToHeight(*file, kite::KtG::height, {.smooth = true, .cover = true});
}

void State_Town::tryUpdate(double elapsed) {
  // The opening's own frame runs this too, right after the creation.
  if (_openingFrame)
    _openingFrame = false;
  else if (recruit && !recruit->built())
    buildRecruitStep();
  else if (shop && !shop->rowsBuilt())
    shop->buildRows();
  else if (shop && !shop->built())
    buildShop();
  State_TutorialHaver::tryUpdate(elapsed);
}

void State_Town::buildRecruit() {
  if (!recruit || recruit->built()) return;
  recruit->build();
  builtLater(recruit);
}

void State_Town::buildRecruitStep() {
  recruit->buildStep();
  if (recruit->built()) builtLater(recruit);
}

void State_Town::buildShop() {
  if (!shop || shop->built()) return;
  shop->build();
  builtLater(shop);
}

void State_Town::builtLater(const Ref<kite::addons::ui::KtUI>& panel) {
  // As the screen's load would have left the panel's widgets: hidden with their panel (a
  // mode hides a panel's widgets one by one), rounded, and listed by the cursor among the
  // layout's, at the same widget.
  if (!panel->visible) {
    panel->set_visible(true);
    panel->set_visible(false);
  }
  if (VEXILState::roundPositions) UU::roundThing(panel);
  relistCursor();
}

void State_Town::keepHandOnRow() {
  if (!cursor || !shop || !shop->built()) return;
  const auto* on = dynamic_cast<const kite::KtSprite*>(cursor->getCurrentWidget().get());
  if (!on || on->visible) return;
  for (const auto& row : shop->merchs) {
    if (!row || !row->pick || !row->visible || !row->pick->visible) continue;
    if (on != row->btnBuy.get() && on != row->btnCantAfford.get()) continue;
    // Before the module's own check, which would take the hand to the first widget.
    const bool shown = cursor->visible;
    cursor->jumpTo(row->pick);
    cursor->set_visible(shown);
    return;
  }
}

void State_Town::update(double elapsed) {
  keepHandOnRow();
  // Read by the module before the keys: while the name has them, letters only type.
  if (recruit) recruit->followHand(cursor.get());
  if (module) module->fieldTypes = recruit && recruit->typing() && !recruit->arrowLeaves();
  State_TutorialHaver::update(elapsed);
  if (!secret) return;
  // Keys are the panel's only while it is on screen over the town itself; elsewhere they
  // belong to the shop, the recruit panel and its name field.
  secret->keysEnabled = _ui && _ui->get_currMode() == "default" && secret->ui &&
                        secret->ui->visible && !subState;
  secret->update(elapsed);
}

void State_Town::onHotKey(const std::string& name, int32_t value, int32_t kind) {
  State_TutorialHaver::onHotKey(name, value, kind);
  if (kind != 2 || subState || !_ui) return;
  const std::string mode = _ui->get_currMode();
  // The recruit's name field holds the letters and BackSpace only (the module reads no others).
  if ((name == "menu" || name == "back") && (mode == "shop" || mode == "recruit")) {
    gotoDefaultMode();
  } else if (name == "back" && mode == "default") {
    // On the town itself back is its Leave, as on every screen that has a way back.
    auto leave = _ui->getAsset("btn_leave", true);
    if (leave && leave->visible && !get_destroyed()) onLeave();
  }
}

void State_Town::onActionDigital(DigitalAction& action) {
  if (action.name == "menu_cancel" && !subState && _ui) {
    const std::string mode = _ui->get_currMode();
    if (mode == "shop" || mode == "recruit") {
      gotoDefaultMode();
      return;
    }
  }
  State_TutorialHaver::onActionDigital(action);
}

void State_Town::destroy() { State_TutorialHaver::destroy(); }

Dynamic State_Town::getRequest(const std::string& name, const Sender& sender, const Dynamic& data_,
                               const Params& params) {
  if (name == "ui_get:recruit") {
    recruit = make<UI_Recruit>(static_cast<IEventGetter*>(this), _ui, _tongue, !_panelsLater);
    return Dynamic(Ref<vellum::core::Object>(recruit));
  }
  if (name == "ui_get:shop") {
    shop = make<UI_Shop>(vellum::xml::XmlElement(), this, _ui, _tongue, !_panelsLater);
    return Dynamic(Ref<vellum::core::Object>(shop));
  }
  return State_TutorialHaver::getRequest(name, sender, data_, params);
}

void State_Town::getEvent(const std::string& name, const Sender& sender, const Dynamic& data_,
                          const Params& params) {
  // The load of the panel built after the opening ends after the screen's own: the screen's
  // set-up that the end of a load runs is done (its rounding is done for the panel).
  if (name == "finish_load" && recruit && sender.get() == recruit.get()) return;
  State_TutorialHaver::getEvent(name, sender, data_, params);
  const std::string first = textAt(params, 0);
  if (shop && params && startsWith(first, "shop")) {
    buildShop();
    shop->getEvent(name, sender, data_, params);
    return;
  }
  const std::string dataText = data_.isNull() ? std::string() : data_.toString();
  if ((recruit && params && startsWith(first, "recruit")) ||
      name == "click_color_swatch_selecter" || dataText == UI_Recruit::EVT_CONFIRM_HIRE) {
    if (recruit) {
      buildRecruit();
      recruit->getEvent(name, sender, data_, params);
    }
  }
  if (name == "down_button" && params && secret && holds(params, "secret"))
    secret->pressSecret(cast<KtUIButton>(sender), first);
  if (name == "click_button" && params) {
    if (secret && holds(params, "secret")) secret->clickSecret(cast<KtUIButton>(sender), first);
    if (first == "item_0" || first == "item_1" || first == "item_2") {
      onItem(first[5] - '0');
    } else if (first == "recruit") {
      auto party = OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
      if (party && party->heroMode && party->isHeroMode()) {
        auto question = make<Popup_Confirmation>(
            UU::sysTxt("$MISC_BREAK_HERO_MODE_TITLE"), UU::sysTxt("$MISC_BREAK_HERO_MODE_TEXT"),
            std::string("confirm_hero_break"), Popup_Confirmation::Button{"$MISC_YES", "yes"},
            Popup_Confirmation::Button{"$MISC_CANCEL", "cancel"});
        question->keepsOnCancel();
        openSubState(question);
      } else {
        onRecruit();
      }
    } else if (first == "talk") {
      onTalk();
    } else if (first == "leave") {
      onLeave();
    } else if (first == "close_shop" || first == "close_recruit") {
      gotoDefaultMode();
    }
  }
  if (name == "goto_equip")
    gotoEquip(enums::ItemClasses::fromString(first), textAt(params, 1));
  if (name == "confirm_hero_break" && dataText == "yes") onRecruit();
}

void State_Town::onItem(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(itemCategories.size())) return;
  if (secret) secret->show(false);
  const auto itemClass = enums::ItemClasses::fromString(itemCategories[static_cast<size_t>(index)]);
  buildShop();
  if (SoundManager::GAME) SoundManager::GAME->playSFX(MODE_SOUND);
  if (_ui) _ui->setMode("shop");
  // The marker belongs to the talk button, which the panels' modes hide.
  if (marker) marker->set_visible(false);
  if (shop) shop->setup(itemClass);
  // The hand opens on the shop's first tab for the pad as for the keys (the pad's press, a
  // frame later, left it on Leave shop, so a second A left the shop).
  if (shop && module && cursor && cursor->visible) module->landFingerIn(*shop);
}

void State_Town::onRecruit() {
  buildRecruit();
  returnToOverWorld = true;
  if (SoundManager::GAME) SoundManager::GAME->playSFX(MODE_SOUND);
  if (_ui) _ui->setMode("recruit");
  if (marker) marker->set_visible(false);
  if (recruit) {
    // The keyboard and gamepad cursor reach the panel's widgets too, once.
    if (cursor && !handListsSomeOf(*cursor, *recruit)) cursor->addWidgetsFromUI(recruit);
    recruit->selectRecruitTabNumber(0);
  }
}

void State_Town::gotoDefaultMode() {
  // A name field left focused under the hidden panel would still take the letters.
  if (recruit) recruit->stopTyping();
  if (secret) secret->show(true);
  if (SoundManager::GAME) SoundManager::GAME->playSFX(MODE_SOUND);
  if (_ui) _ui->setMode("default");
  showRow();
}

void State_Town::showRow() {
  size_t i = 0;
  for (const auto& b : {btn_item_0, btn_item_1, btn_item_2, btn_recruit, btn_talk}) {
    if (b && i < rowShown.size()) b->set_visible(rowShown[i]);
    ++i;
  }
  if (marker) marker->set_visible(btn_talk && btn_talk->visible);
}

void State_Town::gotoEquip(enums::ItemClass itemClass, const std::string& type) {
  Main::last_screen = Main::SCREEN_TOWN;
  Main::last_town = town_id;
  returnToOverWorld = true;
  auto list = make<vellum::core::DynamicArray>();
  list->push_back(Dynamic(enums::ItemClasses::toString(itemClass)));
  list->push_back(Dynamic(type));
  kite::KtG::switchState(
      make<State_Party>(enums::GameState::Town, nullptr, std::string("equip"), std::string(), list));
}

void State_Town::onTalk() {
  if (!cutscene || cutscene->empty()) return;
  Main::last_screen = Main::SCREEN_OVERWORLD;
  Main::openCutscene(*cutscene);
}

void State_Town::onLeave() { Main::endTownScreen(); }

void State_Town::onStartTut() {
  if (auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr)
    progress->startedPearl(town_id);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Town, "com.corvanta.vexil.State_Town",
                    com::corvanta::vexil::State_TutorialHaver) {}
