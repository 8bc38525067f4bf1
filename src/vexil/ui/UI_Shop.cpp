/*
 * Sells, buys and upgrades items of one class against the party's gold and inventory. setup takes
 * the class's lists from the current town, and getEvent turns clicks into a tab, a mode, a scroll
 * step or a deal. refreshMerchandises then rebuilds `listing` from the stock or the inventory and
 * lays it over the fixed rows in `merchs`, starting at currentScroll. The deals work on
 * selectedMerch, check price and room before they change anything, and end in a new refresh. build
 * has to run before setup, because the mode and tab code uses the widgets it finds. A price is
 * either gold or a barter good written as "class,type,level".
 */
#include "vexil/ui/UI_Shop.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "kite/KtG.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/ScaleOptions.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/addons/ui/U.h"
#include "lexicon/Replace.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/InventoryFullNotice.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Prices.h"
#include "vexil/tutorials/TownEntry.h"
#include "vexil/ui/ITownHost.h"
#include "vexil/ui/LayoutWidgets.h"
#include "vexil/ui/Popup_QuickEquip.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using enums::ItemClass;
using kite::KtSprite;
using kite::addons::ui::KtUI;
using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUICheckBox;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using kite::addons::ui::U;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Prefixes of the widgets showBarterIcons adds while the shop runs; barterId follows them. Hiding
// and clearing find these widgets by the prefix alone, so no layout widget's name should contain
// it.
const std::string BARTER_TEXT = "barter_text_";
const std::string BARTER_ICON = "barter_icon_";

template <typename T>
Ref<T> need(KtUI& ui, const std::string& name) {
  return LayoutWidgets::need<T>(ui, UI_Shop::LAYOUT_ID, name);
}

// OMNI has to be set before this or the three accessors below are called. Each call reads the
// party, inventory or index anew, so nothing here holds on to an earlier one.
OmniData& hub() {
  return *OmniData::OMNI;
}
Ref<PartyData> party() { return Ref<PartyData>(hub().party_data); }
Ref<Inventory> inventory() { return party()->_inventory; }
Ref<ItemIndex> index() { return Ref<ItemIndex>(hub().itemIndex); }

}  // namespace

// Empty parts are kept, so positions stay aligned between two lists: "3,,5" gives "3", "" and "5".
// An empty text gives one empty part, so the result is never empty.
std::vector<std::string> UI_Shop::split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

namespace {

// A level as written, by the system's one integer rule; text without a number reads 0.
int32_t level(const std::string& text) { return vellum::core::Num::parseInt(text); }


// Pieces of text keys for one item class: the heading of column 2 (empty for no heading), the part
// after "$ITM_" in a tab's name, and the part after "$UI_EQUIP_CANT_UPGRADE_".
struct ClassRow {
  const char* header;
  const char* tab;
  const char* cantUpgrade;
};

// The tab part and the upgrade part are not always the same letters: NonEquip has "NE" for its tab
// but "N_" for the upgrade notice.
ClassRow rowOf(ItemClass c) {
  switch (c) {
    case ItemClass::Weapon: return {"$MISC_ATTACK", "W", "W_"};
    case ItemClass::Armor: return {"$MISC_DEFENSE", "A", "A_"};
    case ItemClass::Accessory: return {"", "ACC", "ACC_"};
    case ItemClass::NonEquip: return {"", "NE", "N_"};
    default: return {"", "?", ""};
  }
}

// This and the three helpers below ignore a null widget, so callers can pass one that was not
// made.
void setText(const Ref<KtUIText>& t, const std::string& text) {
  if (t) t->set_text(text);
}
void show(const Ref<KtSprite>& s, bool on) {
  if (s) s->set_visible(on);
}
void showActive(const Ref<KtSprite>& s, bool on) {
  if (!s) return;
  s->set_visible(on);
  s->set_active(on);
}
void labelOf(const Ref<KtUIButton>& b, const std::string& text) {
  if (b && b->getLabel()) b->getLabel()->set_text(text);
}

}  // namespace

// ---- construction, names

std::string UI_Shop::className(ItemClass c) {
  switch (c) {
    case ItemClass::Weapon: return "Weapon";
    case ItemClass::Armor: return "Armor";
    case ItemClass::Accessory: return "Accessory";
    case ItemClass::NonEquip: return "NonEquip";
    case ItemClass::Empty: return "Empty";
    case ItemClass::Any: return "Any";
    default: return "Unknown";
  }
}

// Built from class, type and level, the same three values countItem is asked with, so goods with
// equal ids share one count. A level 2 armor of type "plate" gives "Armor_plate_2".
std::string UI_Shop::barterId(const Ref<Item>& good) {
  return className(good->itemClass) + "_" + good->itemType + "_" + std::to_string(good->level);
}

bool UI_Shop::isGoldPrice(const std::string& costType) {
  return costType.empty() || costType == "gold";
}

// Only the base is made here, from an empty element; the layout waits for build. The town is
// parked in _buildFor, and `town` stays unset until build has found the widgets.
void UI_Shop::init(const XmlElement&, ITownHost* town_, const Ref<KtUI>& superIndex,
                   const std::shared_ptr<kite::addons::ui::ILexicon>& tongue, bool now) {
  if (!town_) throw vellum::core::Error("the shop panel belongs to a town screen");
  merchs.clear();
  KtUI::init(XmlElement(), this, superIndex, tongue);
  _buildFor = town_;
  if (now) build();
}

void UI_Shop::build() {
  if (_built) return;
  // Set before the layout loads, so a second call returns at once, even one made during the load.
  _built = true;
  // Loading asks getRequest for a row at each merchandise element, which is how merchs gets
  // filled, in the order of the requests.
  load(KtUI::readLayout(LAYOUT_ID));
  // The order matters: getEvent turns "shop_tab1" to "shop_tab4" into the indexes 0 to 3 of this
  // vector.
  for (int i = 1; i <= 4; ++i) tabbtns.push_back(need<KtUIButton>(*this, "shop_tab" + std::to_string(i)));
  tabBuy = need<KtUIButton>(*this, "buy_tab");
  tabSell = need<KtUIButton>(*this, "sell_tab");
  btnScrollUp = need<KtUIButton>(*this, "scroll_up");
  btnScrollDown = need<KtUIButton>(*this, "scroll_down");
  txtScrollUp = need<KtUIText>(*this, "scroll_up_label");
  txtScrollDown = need<KtUIText>(*this, "scroll_down_label");
  txtColumn2 = need<KtUIText>(*this, "shop_col2");
  txtColumn3 = need<KtUIText>(*this, "shop_col3");
  txtColumn4 = need<KtUIText>(*this, "shop_col4");
  txtColumn5 = need<KtUIText>(*this, "shop_col5");
  txtUpgradeColumn = need<KtUIText>(*this, "upgrade_col3and4");
  chkEquipAfter = need<KtUICheckBox>(*this, "chk_equip_after");
  chkShowEquipped = need<KtUICheckBox>(*this, "chk_show_equipped");
  txtScrap = need<KtUIText>(*this, "scrap_text");
  // Puts the scaled picture in the place of the layout's "scrap_icon", so it can run only after
  // the load.
  showScrapIcon();
  selecter = need<kite::addons::ui::KtUI9SliceSprite>(*this, "selecter");
  tabUpgrade = need<KtUIButton>(*this, "upgrade_tab");
  chkEquipAfter->set_checked(true);
  // Starts again from the top, since showing or leaving out worn items changes the length of the
  // list.
  chkShowEquipped->callback = [this]() { refreshMerchandises(0); };
  town = _buildFor;
  _rowsBuilt = true;
  // A layout that shows fewer lines than it holds leaves the rest unused.
  for (const auto& row : _rowsAhead) row->destroy();
  _rowsAhead.clear();
}

// Makes the rows before build needs them, so that their cost can be paid at another time. It does
// nothing once build has run or after a first call, and build itself works without it, as
// getRequest then makes each row on demand.
void UI_Shop::buildRows() {
  if (_rowsBuilt || _built) return;
  _rowsBuilt = true;
  size_t lines = 0;
  std::vector<XmlElement> open{KtUI::readLayout(LAYOUT_ID)};
  // Walks the whole layout with a stack instead of recursion. Elements come out in no useful
  // order, which is fine because only the number of merchandise tags counts.
  while (!open.empty()) {
    const XmlElement element = open.back();
    open.pop_back();
    for (const XmlElement& child : element.elements()) {
      std::string tag = child.name();
      // std::tolower is undefined for negative values, which a plain char may hold, hence the cast
      // to unsigned char first.
      for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (tag == "merchandise") ++lines;
      open.push_back(child);
    }
  }
  for (size_t i = 0; i < lines; ++i)
    _rowsAhead.push_back(make<UI_Merchandise>(XmlElement(), nullptr, self<KtUI>(), get_tongue()));
}

void UI_Shop::destroy() {
  for (const auto& row : _rowsAhead) row->destroy();
  _rowsAhead.clear();
  // A row may be held elsewhere and outlive the panel, so its way back to the shop is cut before
  // the references go.
  for (auto& m : merchs) m->shop = nullptr;
  merchs.clear();
  tabbtns.clear();
  listing.clear();
  selectedMerch = nullptr;
  town = nullptr;
  _buildFor = nullptr;
  _built = true;  // nothing to build once gone
  KtUI::destroy();
}

// Hands out the rows made ahead from the front and makes a new one when none is left. The order of
// the requests fixes the order of merchs, and with it which listing entry a row shows.
Dynamic UI_Shop::getRequest(const std::string& name, const Sender& sender, const Dynamic& data,
                            const Params& params) {
  if (name == "ui_get:merchandise") {
    Ref<UI_Merchandise> row;
    if (!_rowsAhead.empty()) {
      row = _rowsAhead.front();
      _rowsAhead.erase(_rowsAhead.begin());
    } else {
      row = make<UI_Merchandise>(XmlElement(), nullptr, self<KtUI>(), get_tongue());
    }
    merchs.push_back(row);
    return Dynamic(Ref<vellum::core::Object>(row));
  }
  // The panel is its own receiver: handing other requests to the base would come back here.
  if (_receiver == this) return Dynamic();
  return KtUI::getRequest(name, sender, data, params);
}

// A row's click comes with the row as sender; a button's click is told apart by the text in the
// first parameter. Events without that text are dropped.
void UI_Shop::getEvent(const std::string& name, const Sender& sender, const Dynamic&,
                       const Params& params) {
  if (name == "merch_clicked") {
    selectMerchandise(cast<UI_Merchandise>(sender));
    return;
  }
  if (name != "click_button" || !params || params->empty()) return;
  const Dynamic& first = (*params)[0];
  if (first.isNull()) return;
  const std::string p = first.toString();
  // The name must be exactly nine characters with a digit from 1 to 4 at the end: "shop_tab3"
  // selects index 2, while "shop_tab12" is ignored.
  if (p.rfind("shop_tab", 0) == 0 && p.size() == 9 && p[8] >= '1' && p[8] <= '4') {
    selectItemTab(p[8] - '1');
    refreshMerchandises(0);
  } else if (p == "shop_buy_tab" || p == "shop_sell_tab" || p == "shop_upgrade_tab") {
    // The mode comes first because the refresh reads it, and the list restarts at 0 because a
    // scroll position in one mode's list means nothing in another's. setShopMode may still turn
    // the chosen mode into UPGRADE.
    setShopMode(p == "shop_buy_tab" ? BUY : p == "shop_sell_tab" ? SELL : UPGRADE);
    selectMerchandise(nullptr);
    refreshMerchandises(0);
  } else if (p == "shop_scroll_up") {
    // No range check is made here: refreshScrollLabels shows the up button only while
    // currentScroll is not 0, and the down button only while entries remain below.
    currentScroll -= 1;
    refreshMerchandises(currentScroll);
  } else if (p == "shop_scroll_down") {
    currentScroll += 1;
    refreshMerchandises(currentScroll);
  } else if (p == "shop_btn_buy") {
    // One button serves all three modes, so the mode decides which deal it makes.
    if (isBuyMode())
      onBuy();
    else if (isSellMode())
      onSell();
    else
      onUpgrade();
  } else if (p == "shop_equip") {
    // Passes the class and type on show to the listener, as an array in that order.
    auto out = Dynamic::array({Dynamic(enums::ItemClasses::toString(itemClass)), Dynamic(itemType)});
    KtUI::event("goto_equip", sender, Dynamic(), out);
  }
}

// ---- class, tabs, mode

void UI_Shop::setup(ItemClass itemClass_) {
  itemClass = itemClass_;
  const std::string key = enums::ItemClasses::toString(itemClass);
  auto data = TownEntry::current;
  arrayListItems = data ? data->itemsOf(key) : nullptr;
  arrayListUpgrades = data ? data->upgradesOf(key) : nullptr;
  arrayListDontShows = data ? data->list_dont_shows : nullptr;
  const std::string header = rowOf(itemClass).header;
  setText(txtColumn2, header.empty() ? std::string() : UU::sysTxt(header, "fu"));
  if (!shopHasUpgrades()) show(tabUpgrade, false);
  setupItemTabs();
  selectItemTab(0);
  // This is only a request: a town with upgrades for the class opens in UPGRADE instead.
  setShopMode(BUY);
  selectMerchandise(nullptr);
  refreshMerchandises(0);
}

// Looks up the plural name of the item type at index i. For a weapon type "sword" the key is
// "$ITM_W_SWORD_PLURAL_NAME"; without a translation the key itself is shown. An index outside the
// list gives an empty text.
std::string UI_Shop::getTabCategory(int32_t i) {
  if (!arrayListItems || i < 0 || i >= static_cast<int32_t>(arrayListItems->size())) return "";
  const std::string id = std::string("$ITM_") + rowOf(itemClass).tab + "_" +
                         UU::upperText((*arrayListItems)[i]->a.value_or("")) + "_PLURAL_NAME";
  std::string text = id;
  if (hub().LOCALE_DATA) text = hub().LOCALE_DATA->get(id, "items", true).value_or(id);
  return UU::FU(text);
}

// Tabs beyond the number of item types are hidden: with two types, the third and fourth disappear.
// Types beyond the number of buttons get no tab.
void UI_Shop::setupItemTabs() {
  const int32_t n = arrayListItems ? static_cast<int32_t>(arrayListItems->size()) : 0;
  for (int32_t i = 0; i < static_cast<int32_t>(tabbtns.size()); ++i) {
    show(tabbtns[i], i < n);
    if (i < n) labelOf(tabbtns[i], getTabCategory(i));
  }
}

// Toggles the one tab and takes its item type. An index outside the list untoggles the tabs but
// leaves selected_item_tab and itemType as they were. The listing is not rebuilt; that is left to
// the caller.
void UI_Shop::selectItemTab(int32_t index_) {
  const int32_t n = arrayListItems ? static_cast<int32_t>(arrayListItems->size()) : 0;
  for (int32_t i = 0; i < n && i < static_cast<int32_t>(tabbtns.size()); ++i) {
    auto& tab = tabbtns[i];
    labelOf(tab, getTabCategory(i));
    tab->set_toggled(i == index_);
    if (i == index_) {
      selected_item_tab = index_;
      itemType = (*arrayListItems)[i]->a.value_or("");
    }
    tab->updateStatusAnimation();
  }
}

// Compares without regard to case and takes the first match. An unknown type keeps the current
// tab, and as with selectItemTab a refresh has to follow.
void UI_Shop::selectItemTabByType(const std::string& type) {
  if (!arrayListItems) return;
  for (size_t i = 0; i < arrayListItems->size(); ++i) {
    if (UU::lowerText((*arrayListItems)[i]->a.value_or("")) == UU::lowerText(type)) {
      selectItemTab(static_cast<int32_t>(i));
      return;
    }
  }
}

bool UI_Shop::shopHasUpgrades() { return arrayListUpgrades && !arrayListUpgrades->empty(); }

void UI_Shop::toggleUpgradeUI(bool on) {
  // The list type is spelled out because the widgets have different types, from which the compiler
  // could not deduce a common one.
  for (const Ref<KtSprite>& s : std::initializer_list<Ref<KtSprite>>{
           chkShowEquipped, chkEquipAfter, txtScrap, iconScrap, txtColumn2, txtColumn3, txtColumn4})
    show(s, !on);
  show(txtUpgradeColumn, on);
}

// Sets headings, checkboxes and toggled tab for a mode. It does not touch the listing, so a call
// to refreshMerchandises has to follow. Barter widgets are removed first, and that refresh makes
// those it needs again.
void UI_Shop::setShopMode(int32_t mode) {
  clearBarterIcons();
  // A class with upgrades is upgrade only: whatever mode is asked for, UPGRADE results.
  if (shopHasUpgrades()) mode = UPGRADE;
  shopMode = mode;
  for (auto& t : {tabUpgrade, tabSell, tabBuy}) t->set_toggled(false);
  for (auto& t : {tabBuy, tabSell, tabUpgrade}) t->updateStatusAnimation();
  auto labels = [this]() {
    labelOf(tabBuy, UU::sysTxt("$MISC_BUY", "fu"));
    labelOf(tabSell, UU::sysTxt("$MISC_SELL", "fu"));
    labelOf(tabUpgrade, UU::sysTxt("$MISC_UPGRADE", "fu"));
  };
  switch (mode) {
    case BUY: {
      toggleUpgradeUI(false);
      labels();
      setText(txtColumn3, UU::sysTxt("$UI_EQUIP_OWNED", "fu"));
      // These two calls must come after toggleUpgradeUI(false), which shows both checkboxes. The
      // one without use in this mode is also made inactive, not just hidden.
      showActive(chkShowEquipped, false);
      showActive(chkEquipAfter, true);
      tabBuy->set_toggled(true);
      // Items without a known primary stat have nothing to compare, so both comparison headings
      // stay blank.
      if (index()->getPrimaryStat(itemClass, itemType) == "unknown") {
        setText(txtColumn3, "");
        setText(txtColumn4, "");
      } else {
        setText(txtColumn3, UU::sysTxt("$UI_EQUIP_OWNED", "fu"));
        setText(txtColumn4, UU::sysTxt("$UI_EQUIP_COMPARE", "fu"));
      }
      break;
    }
    case SELL:
      toggleUpgradeUI(false);
      labels();
      setText(txtColumn3, UU::sysTxt("$UI_EQUIP_EQUIPPED"));
      // The reverse of buying: the filter for worn items matters only here, while equipping after
      // the deal makes no sense for a sale.
      showActive(chkShowEquipped, true);
      showActive(chkEquipAfter, false);
      tabSell->set_toggled(true);
      break;
    case UPGRADE:
      toggleUpgradeUI(true);
      labels();
      tabUpgrade->set_toggled(true);
      break;
    default:
      throw vellum::core::Error("unknown shop mode");
  }
  show(selecter, false);
}

// ---- the listing

Ref<StructStringStringPair> UI_Shop::stockEntry() {
  if (!arrayListItems || selected_item_tab < 0 ||
      selected_item_tab >= static_cast<int32_t>(arrayListItems->size()))
    return nullptr;
  return (*arrayListItems)[selected_item_tab];
}

// Rebuilds the listing for the current tab and mode, then binds row i to entry currentScroll + i.
// With five rows and a scroll of 2, the rows show entries 2 to 6; rows past the end are hidden.
// Call it after each change to stock, inventory, tab or mode.
void UI_Shop::refreshMerchandises(int32_t scroll) {
  // Emptied on every refresh, since only an upgrade list without entries writes the notice again.
  if (auto none = cast<KtUIText>(getAsset("txt_you_have_no", true))) none->set_text("");
  setText(txtScrap, ": " + getScrapTxt());
  currentScroll = scroll;
  listing.clear();
  auto stock = stockEntry();
  // A class without a stock list lists nothing.
  const std::string tabType = stock ? stock->a.value_or("") : std::string();
  auto inv = inventory();
  auto idx = index();
  const std::string printed = className(itemClass);
  if (stock && isBuyMode()) {
    for (const std::string& lvlText : split(stock->b.value_or(""))) {
      // A stock level that the item index does not know is an error in the town's data and throws,
      // rather than silently shortening the list.
      auto item = idx->getItem(itemClass, tabType, level(lvlText));
      if (!item)
        throw vellum::core::Error("failed to load item: type: " + printed + "category: " + tabType +
                                  " level: " + lvlText);
      // A unique item already held is left out, in line with buyItem, which would refuse it.
      if (item->unique && inv->countItem(item->itemClass, item->itemType, item->level) > 0) continue;
      bool hidden = false;
      if (arrayListDontShows) {
        // A rule hides one level of a type once the party holds another: with dontShow 2 and
        // ifHave 3, level 2 disappears as soon as a level 3 of that type is in the inventory.
        for (const auto& rule : *arrayListDontShows) {
          if (enums::ItemClasses::fromString(rule->itemClass) == item->itemClass &&
              rule->itemType == item->itemType && rule->dontShow == item->level &&
              inv->countItem(item->itemClass, item->itemType, rule->ifHave) > 0) {
            hidden = true;
            break;
          }
        }
      }
      if (!hidden) listing.push_back(make<ShopListing>(item));
    }
    for (auto& c : {txtColumn2, txtColumn3, txtColumn4, txtColumn5}) show(c, true);
  } else if (stock && isSellMode()) {
    // Sorting has to come before getAllItems, so that the rows follow the sorted order.
    inv->sortInventoryByType(itemClass, tabType, false);
    if (auto all = inv->getAllItems(itemClass, tabType)) {
      for (const auto& e : *all) {
        // Worn items appear only when the checkbox asks for them.
        if (e->isEquipped() && !chkShowEquipped->checked) continue;
        auto item = idx->getItem(itemClass, tabType, e->level);
        // Unique items are never offered for sale, and an entry whose item is unknown to the index
        // is skipped.
        if (!item || item->unique) continue;
        listing.push_back(make<ShopListing>(item, e));
      }
    }
    for (auto& c : {txtColumn2, txtColumn3, txtColumn4, txtColumn5}) show(c, !listing.empty());
  } else if (stock && isUpgradeMode()) {
    // The upgrade list runs parallel to the stock list, so the same tab index serves both.
    Ref<StructStringStringPair> up;
    if (arrayListUpgrades && selected_item_tab < static_cast<int32_t>(arrayListUpgrades->size()))
      up = (*arrayListUpgrades)[selected_item_tab];
    if (up) {
      const std::string upType = up->a.value_or("");
      const auto replace = split(up->b.value_or(""));
      const auto levels = split(stock->b.value_or(""));
      // Level k of the stock is upgraded to replacement k: with levels "1,2" and replacements
      // "3,4", a party holding only level 1 is offered level 3. A missing replacement reads as
      // level 0.
      for (size_t k = 0; k < levels.size(); ++k) {
        auto base = idx->getItem(itemClass, upType, level(levels[k]));
        // A known base that the party does not hold is skipped; an unknown base passes on purpose
        // to the throw below.
        if (base && !inv->getItem(itemClass, upType, base->level)) continue;
        auto upgraded = idx->getItem(itemClass, upType, k < replace.size() ? level(replace[k]) : 0);
        if (!base || !upgraded)
          throw vellum::core::Error("failed to load item: type: " + printed + "category: " + upType);
        // The row's item is the upgrade to be paid for; the base travels along as the third
        // argument for onUpgrade to take away.
        listing.push_back(make<ShopListing>(upgraded, nullptr, base));
      }
      // Explains an empty list by a text for the class and type, such as
      // "$UI_EQUIP_CANT_UPGRADE_W_SWORD", and hides the headings that would stand over nothing.
      if (listing.empty()) {
        if (auto none = cast<KtUIText>(getAsset("txt_you_have_no", true)))
          none->set_text(UU::sysTxt(std::string("$UI_EQUIP_CANT_UPGRADE_") +
                                    rowOf(itemClass).cantUpgrade + UU::upperText(upType)));
        show(txtUpgradeColumn, false);
        show(txtColumn5, false);
      } else {
        show(txtColumn5, true);
        show(txtUpgradeColumn, true);
      }
    }
  }

  auto* leaf = KtUI::getLeafUIState();
  auto tips = leaf ? leaf->get_tooltips() : nullptr;
  for (size_t i = 0; i < merchs.size(); ++i) {
    auto& row = merchs[i];
    // A negative scroll would wrap to a huge unsigned number here, which is why the next line also
    // tests currentScroll itself.
    const size_t at = static_cast<size_t>(currentScroll) + i;
    if (currentScroll >= 0 && at < listing.size()) {
      row->set_visible(true);
      row->refresh(listing[at]);
      // The row may now show a different good, so its old highlight must not stay.
      row->unselect();
      auto target = row->getAsset("backing", true);
      // Without a backing the row is still shown and filled; it only goes without a tooltip.
      if (!target) continue;
      // The room left of the row in the 800pt design, in the window's unit: the design stands
      // centred, so its side margins are no room of the tooltip's.
      const double margin = (kite::KtG::width - UU::pt600(800)) / 2;
      int32_t w = static_cast<int32_t>(std::trunc(target->x - margin - UU::pt600(25)));
      // Too little room for the text moves the tooltip to the smaller backing, if there is one,
      // and fixes its width at 135 design units. In an 800 wide window at one pixel a unit, a
      // backing at x 200 leaves 175 and is used as it is; one at x 150 leaves 125 and gets 135.
      if (w <= std::trunc(UU::pt600(134))) {
        if (auto smaller = row->getAsset("backing_smaller", true)) target = smaller;
        w = static_cast<int32_t>(std::trunc(UU::pt600(135)));
      }
      if (tips) {
        auto data = make<kite::addons::ui::TooltipData>();
        data->title = listing[at]->item->get_name();
        data->body = GameTexts::getItemDescription(listing[at]->item);
        data->anchor = make<kite::addons::ui::Anchor>(0.0, 0.0, "left", "center", "right", "center");
        data->style->titleWidth = w;
        data->style->bodyWidth = w;
        data->style->bottomPadding = std::trunc(UU::pt600(2));
        tips->add(target, data);
      }
    } else {
      row->set_visible(false);
    }
  }
  refreshScrollLabels(static_cast<int32_t>(listing.size()));
  show(selecter, false);
  // A sale pays gold, so the barter counters are wanted only where goods are bought or upgraded.
  if (isBuyMode() || isUpgradeMode()) {
    auto goods = getBarterItems(listing);
    if (!goods.empty()) showBarterIcons(goods);
  }
  // Selling is not offered when every item of the type is unique, because the sell list would
  // leave them all out.
  show(tabSell, !(isUpgradeMode() || idx->areAllUnique(itemClass, tabType)));
}

// Shows how many entries lie above and below the rows. With 12 entries, five rows and a scroll of
// 3, the upper label counts 3 and the lower 12 - 3 - 5 = 4.
void UI_Shop::refreshScrollLabels(int32_t total) {
  const int32_t rows = static_cast<int32_t>(merchs.size());
  const double width = std::trunc(UU::pt600(150));
  const bool up = currentScroll != 0;
  show(btnScrollUp, up);
  show(txtScrollUp, up);
  if (up) {
    txtScrollUp->set_fieldWidth(width);
    txtScrollUp->set_text(lexicon::Replace::flags(UU::sysTxt("$MISC_X_MORE"), std::vector<std::string>{"<X>"},
                                                  std::vector<std::string>{std::to_string(currentScroll)}));
  }
  // The signed row count matters: three entries in five rows give 0 < -2, which is false, so no
  // down button appears.
  const bool down = currentScroll < total - rows;
  show(btnScrollDown, down);
  show(txtScrollDown, down);
  if (down) {
    txtScrollDown->set_fieldWidth(width);
    txtScrollDown->set_text(lexicon::Replace::flags(
        UU::sysTxt("$MISC_X_MORE"), std::vector<std::string>{"<X>"},
        std::vector<std::string>{std::to_string(total - currentScroll - rows)}));
  }
}

// Visits every row so that at most one stays highlighted; null clears them all.
void UI_Shop::selectMerchandise(const Ref<UI_Merchandise>& row) {
  for (auto& r : merchs) {
    if (row && r == row) {
      selectedMerch = r;
      r->select();
      show(selecter, true);
      // Centres the frame on the row even when it is the taller one: a row at y 100 with height 40
      // and a frame of height 50 give 100 + (40 - 50) * 0.5 = 95.
      selecter->set_y(r->y + (r->get_height() - selecter->get_height()) * 0.5);
    } else {
      r->unselect();
    }
  }
}

// ---- money and barter goods

std::string UI_Shop::getScrapTxt() { return std::to_string(party()->gold); }

// Swaps the layout's placeholder for a picture scaled to its height, at its position and under the
// same name. Without a placeholder iconScrap stays unset, and showBarterIcons then measures by the
// money text instead.
void UI_Shop::showScrapIcon() {
  auto holder = getAsset("scrap_icon", true);
  if (!holder) return;
  const bool hd = OmniData::OMNI && hub().isSpriteModeHD();
  const std::string id = std::string(hd ? "_hd/" : "_orig/") +
                         "ui/doodads/scrap_icon_small";
  kite::addons::ui::ScaleOptions options;
  // Smoothing is for the HD art only; the other style is scaled without it.
  options.smooth = hd;
  auto key = U::loadImageScaleToHeight(U::gfx(id), holder->get_height(), options);
  auto icon = make<KtUISprite>(holder->x, holder->y);
  if (key) icon->loadGraphic(kite::system::KtGraphicAsset(*key));
  iconScrap = icon;
  replaceAsset("scrap_icon", icon);
}

// Collects each barter good the listed prices name once, in the order of first appearance, which
// also decides their places on screen. Gold prices and cost types that yield no item are passed
// over.
std::vector<Ref<Item>> UI_Shop::getBarterItems(const Listing& list) {
  std::vector<Ref<Item>> goods;
  for (const auto& l : list) {
    if (!l->item || isGoldPrice(l->item->cost_type)) continue;
    auto good = Prices::getBarterItem(l->item->cost_type);
    if (!good) continue;
    const bool have = std::any_of(goods.begin(), goods.end(), [&](const Ref<Item>& g) {
      return g->itemClass == good->itemClass && g->itemType == good->itemType &&
             g->level == good->level;
    });
    if (!have) goods.push_back(good);
  }
  return goods;
}

// Replaces the gold display by one counter for each good. All barter widgets are hidden first,
// then the wanted ones are shown again or made, so goods from an earlier listing do not linger.
void UI_Shop::showBarterIcons(const std::vector<Ref<Item>>& goods) {
  show(iconScrap, false);
  show(txtScrap, false);
  for (const auto& [name, widget] : _asset_index)
    if (name.find(BARTER_TEXT) != std::string::npos || name.find(BARTER_ICON) != std::string::npos)
      show(widget, false);
  int n = 0;
  std::set<std::string> handled;
  for (const auto& good : goods) {
    const std::string id = barterId(good);
    if (!handled.insert(id).second) continue;
    auto text = cast<KtUIText>(getAsset(BARTER_TEXT + id, false));
    Ref<KtSprite> icon = getAsset(BARTER_ICON + id, false);
    if (!text) {
      const double pt50 = UU::pt600(50);
      text = make<KtUIText>(0.0, 0.0, pt50, std::string(":0"));
      auto font = kite::addons::ui::FontDef::copyFromKtText(txtScrap);
      if (font) font->applyKt(text);
      text->set_y(txtScrap->y);
      // Counters line up from the right edge of the money text, 90 design units apart. At one
      // pixel a unit, a money text at x 600 and 100 wide puts the first at 650 and the second at
      // 560.
      text->set_x(std::trunc(txtScrap->x + txtScrap->get_width() - pt50 - UU::pt600(n * 90)));
      auto big = index()->getIcon(good->itemClass, good->itemType, good->level, true,
                                  iconScrap ? iconScrap->get_height() : txtScrap->get_height(),
                                  nullptr, hub().isSpriteModeHD());
      // A sprite without a picture stands in for a missing icon, so the placing below has
      // something to work on.
      if (!big) big = make<KtUISprite>(0.0, 0.0);
      big->set_y(iconScrap ? iconScrap->y : txtScrap->y);
      big->set_x(std::trunc(text->x - big->get_width()));
      // Stored under the good's id, so the next refresh finds and reuses the pair instead of
      // making another.
      addAsset(text, BARTER_TEXT + id);
      addAsset(big, BARTER_ICON + id);
      icon = big;
    }
    show(text, true);
    show(icon, true);
    // Reused counters count as well, so that a new one lands to the left of them.
    ++n;
  }
  updateBarterMoney(goods);
}

void UI_Shop::updateBarterMoney(const std::vector<Ref<Item>>& goods) {
  for (const auto& good : goods)
    if (auto text = cast<KtUIText>(getAsset(BARTER_TEXT + barterId(good), false)))
      text->set_text("x" + std::to_string(inventory()->countItem(good->itemClass, good->itemType,
                                                                 good->level)));
}

// Names are copied before anything is removed, because removing inside the loop would change the
// map being walked.
void UI_Shop::clearBarterIcons() {
  std::vector<std::string> names;
  for (const auto& [name, widget] : _asset_index)
    if (name.find(BARTER_TEXT) != std::string::npos || name.find(BARTER_ICON) != std::string::npos)
      names.push_back(name);
  for (const auto& name : names) removeAsset(name, true);
}

// ---- purchases, sales and upgrades

namespace {
// A barter price's good, taken apart from its "class,type,level" text; the amount is the item's
// cost and is not part of it.
struct Barter {
  ItemClass itemClass;
  std::string type;
  int32_t level;
};
// The barter good a cost type names, or none when it has fewer than three parts.
std::optional<Barter> barterOf(const std::string& costType) {
  auto parts = UI_Shop::split(costType);
  if (parts.size() < 3) return std::nullopt;
  return Barter{enums::ItemClasses::fromString(parts[0]), parts[1], level(parts[2])};
}
}  // namespace

// Tests the price without changing anything; a missing item or a malformed cost type counts as not
// affordable. `givenUp` is an entry that will leave the inventory in the same deal and so cannot
// pay: with a cost of 3 and three such goods, one of them given up, 2 >= 3 fails.
bool UI_Shop::canAfford(const Ref<Item>& item, const Ref<InventoryEntry>& givenUp) {
  if (!item) return false;
  // Gold: a sale only adds to the purse.
  if (isGoldPrice(item->cost_type)) return party()->gold >= item->cost;
  auto b = barterOf(item->cost_type);
  if (!b) return false;
  int32_t have = inventory()->countItem(b->itemClass, b->type, b->level);
  if (givenUp && b->itemClass == givenUp->itemClass && b->type == givenUp->type &&
      b->level == givenUp->level)
    have -= 1;
  return have >= item->cost;
}

// Takes the price without checking it, so canAfford must have agreed first. Barter goods go one
// entry at a time, and any special will do.
void UI_Shop::payForItem(const Ref<Item>& item) {
  if (isGoldPrice(item->cost_type)) {
    party()->spendGold(item->cost);
    return;
  }
  auto b = barterOf(item->cost_type);
  if (!b) return;
  const int32_t count = item->cost;
  for (int32_t i = 0; i < count; ++i) {
    auto e = inventory()->getItem(b->itemClass, b->type, b->level, "*");
    if (!e) return;  // never reached after canAfford
    // A good someone wears comes off before it is consumed.
    if (e->isEquipped()) party()->unequipItemEntry(e);
    inventory()->removeItem(e);
  }
}

// The number of entries that paying will take out of the inventory, which lets hasRoom count the
// places they free. A barter price of 2 frees two; gold frees none.
size_t UI_Shop::goodsPaid(const Ref<Item>& item) {
  if (!item || isGoldPrice(item->cost_type) || !barterOf(item->cost_type) || item->cost <= 0)
    return 0;
  return static_cast<size_t>(item->cost);
}

// Gives the stored entry, or null when refused, in which case nothing was paid. It does not check
// the price: onBuy does so before calling, and the quick equip popup is handed canAfford for it.
Ref<InventoryEntry> UI_Shop::buyItem(const Ref<Item>& item) {
  auto entry = item->getEntry();
  // What the inventory would refuse is refused before paying: a unique item it holds, or one
  // more than it keeps.
  if (item->unique && inventory()->countItem(item->itemClass, item->itemType, item->level) > 0)
    return nullptr;
  if (!inventory()->hasRoom(1, goodsPaid(item))) return nullptr;
  payForItem(item);
  return inventory()->addItem(entry);
}

// The order protects the purse: the entry comes off its wearer, then leaves the inventory, and
// gold is added only if that removal succeeded. An entry without a known item sells for 0.
bool UI_Shop::sellItem(const Ref<InventoryEntry>& entry) {
  if (!entry) return false;
  auto item = index()->getItemFromInventoryEntry(entry);
  const int32_t price = item ? Prices::getSalePrice(item) : 0;
  if (!entry->owner.empty()) party()->unequipItemEntry(entry);
  if (!inventory()->removeItem(entry)) return false;
  inventory()->onItemSell(entry);
  party()->getGold(price);
  return true;
}

// Keeps mode and scroll position, so the player stays at the same place in the list after a deal.
void UI_Shop::refreshAfterChange() {
  setShopMode(shopMode);
  refreshMerchandises(currentScroll);
}

// Buys the selected good directly, or hands the deal to the quick equip popup, which gets the
// buying, selling, refreshing and price check as callbacks.
void UI_Shop::onBuy() {
  if (!selectedMerch) return;
  auto item = selectedMerch->item;
  if (!canAfford(item)) return;
  // Quick equip only where a hero of the party can wear the item: for none it opened with no
  // hero to choose, and its okay bought nothing. It may sell the worn item and so make room:
  // its okay asks again.
  const bool equip = chkEquipAfter->checked &&
                     !UI_Merchandise::getCharacters(item->itemClass, item->itemType).empty();
  if (!equip && !inventory()->hasRoom(1, goodsPaid(item))) {
    if (town) town->openTownPopup(InventoryFullNotice::make("$UI_INVENTORY_FULL_BUY"));
    return;
  }
  if (equip) {
    // The callbacks hold a bare pointer to this panel, so it has to live as long as the popup may
    // call them.
    auto popup = make<Popup_QuickEquip>(
        item, [this](const Ref<Item>& i) { return buyItem(i); },
        [this](const Ref<InventoryEntry>& e) { return sellItem(e); },
        [this]() { refreshAfterChange(); },
        [this](const Ref<Item>& i, const Ref<InventoryEntry>& sold) { return canAfford(i, sold); });
    if (town) town->openTownPopup(popup);
    return;
  }
  buyItem(item);
  clearBarterIcons();
  refreshAfterChange();
}

int32_t UI_Shop::getSelectedMerchIndex() {
  for (size_t i = 0; i < merchs.size(); ++i)
    if (selectedMerch && merchs[i] == selectedMerch) return static_cast<int32_t>(i);
  return -1;
}

void UI_Shop::onSell() {
  if (!selectedMerch) return;
  if (!sellItem(selectedMerch->entry)) return;
  // The list is one shorter now, so scrolling up by one keeps the rows filled at its end: with
  // eight entries, five rows and a scroll of 3, seven remain and a scroll of 2 shows entries 2 to
  // 6.
  if (currentScroll > 0) currentScroll -= 1;
  refreshMerchandises(currentScroll);
  // When the selected row was the last and is now hidden, the selection moves to the row above, or
  // is cleared if it was the first.
  if (selectedMerch && !selectedMerch->visible) {
    const int32_t at = getSelectedMerchIndex();
    if (at > 0)
      selectMerchandise(merchs[at - 1]);
    else
      selectMerchandise(nullptr);
  }
}

// Trades the held base item for its upgrade and puts the result on whoever wore the base. All
// refusals come before the first change. There is no test for room, since one entry leaves for the
// one that comes.
void UI_Shop::onUpgrade() {
  if (!selectedMerch) return;
  auto upgrade = selectedMerch->item;
  auto base = selectedMerch->baseItem;
  if (!upgrade || !base || !canAfford(upgrade)) return;
  auto inv = inventory();
  // Prefers an entry with the base's own special; the line after falls back to any entry of that
  // type and level.
  auto baseEntry = inv->getItem(base->itemClass, base->itemType, base->level,
                                base->special.empty() ? "*" : base->special);
  if (!baseEntry) baseEntry = inv->getItem(base->itemClass, base->itemType, base->level, "*");
  // Refused, before anything changes, without the base entry or when the upgrade could not be
  // stored (a unique upgrade already held).
  if (!baseEntry) return;
  if (upgrade->unique && inv->countItem(upgrade->itemClass, upgrade->itemType, upgrade->level) > 0)
    return;
  // A barter price paid in the base item's own kind must not count the entry given up.
  if (!canAfford(upgrade, baseEntry)) return;
  Ref<Character> wearer;
  int32_t slot = -1;
  // Wearer and slot are noted before the item comes off, because the new one is to go into the
  // same slot.
  if (!baseEntry->owner.empty()) {
    wearer = party()->getCharacterFromClassHandle(baseEntry->owner);
    slot = baseEntry->owner_slot;
    party()->unequipItemEntry(baseEntry);
  }
  // The base leaves before the payment, so a price in its own kind cannot consume this very entry.
  inv->removeItem(baseEntry);
  payForItem(upgrade);
  auto stored = inv->addItem(upgrade->getEntry());
  // Skipped when nobody wore the base or the inventory did not take the upgrade.
  if (wearer && stored) party()->equipItem(wearer, stored, slot);
  clearBarterIcons();
  refreshAfterChange();
}

}  // namespace com::corvanta::vexil

// Registers the panel under its dotted name, with KtUI as its base.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::UI_Shop, "com.corvanta.vexil.UI_Shop",
                    kite::addons::ui::KtUI) {}
