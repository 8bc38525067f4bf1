/*
 * Sells the player an item and puts it on a chosen hero in one step. While the base create builds
 * the layout, getRequest makes the hero rows; create then fills them from the party. A press found
 * by update selects a row, onClickButton sets up the sale box and okay for it, and onOkay checks
 * slot, price and room before it changes anything. Buying, selling and refreshing the shop go
 * through the callbacks given to init.
 */
#include "vexil/ui/Popup_QuickEquip.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/input/mouse/KtMouse.h"
#include "lexicon/Replace.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/InventoryFullNotice.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/items/ItemSlot.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Prices.h"
#include "vexil/ui/CursorRegion.h"
#include "vexil/ui/LayoutWidgets.h"
#include "vexil/ui/UI_Merchandise.h"
#include "vexil/ui/UI_Shop.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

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

// A null ui is reported through missing() like an absent widget; the dereference after it relies
// on missing() not returning.
template <typename T>
Ref<T> need(KtUI* ui, const std::string& layout, const std::string& name) {
  if (!ui) LayoutWidgets::missing(layout, name);
  return LayoutWidgets::need<T>(*ui, layout, name);
}

// Dereferenced without a test, so OMNI must be set before a row or the popup is filled.
OmniData& hub() {
  return *OmniData::OMNI;
}
std::string artFolder() { return hub().isSpriteModeHD() ? "_hd/" : "_orig/"; }

}  // namespace

// ---- one row

std::string QuickEquipButton::modeFor(double worn, double power) {
  // Compared exactly, without tolerance: worn 5 against a bought 3 is "bad", 3 against 3 "equal",
  // 2 against 3 "good".
  if (worn > power) return "bad";
  if (worn == power) return "equal";
  return "good";
}

void QuickEquipButton::init(const XmlElement&, IEventGetter*, const Ref<KtUI>& parent,
                            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue) {
  // The element and receiver passed in are not used: the row starts empty and gets its widgets
  // from load, so the lookups must come after it.
  KtUI::init(XmlElement(), this, parent, tongue);
  load(KtUI::readLayout(LAYOUT_ID));
  charName = need<KtUIText>(this, LAYOUT_ID, "char_name");
  itemIcon = need<KtUISprite>(this, LAYOUT_ID, "item_icon");
  textItemEff = need<KtUIText>(this, LAYOUT_ID, "text_item_eff");
  headIcon = need<KtUISprite>(this, LAYOUT_ID, "head_icon");
  headStatus = need<KtUISprite>(this, LAYOUT_ID, "head_status");
  textCharLevel = need<KtUIText>(this, LAYOUT_ID, "text_char_level");
  textEmpty = need<KtUIText>(this, LAYOUT_ID, "text_empty");
  // Hidden until the fill below finds that the hero wears nothing of the class.
  textEmpty->set_visible(false);
}

void QuickEquipButton::destroy() {
  character = nullptr;
  charItem = nullptr;
  charItemEntry = nullptr;
  KtUI::destroy();
}

vellum::core::Dynamic QuickEquipButton::getRequest(const std::string&, const Sender&,
                                      const vellum::core::Dynamic&, const Params&) {
  return vellum::core::Dynamic();
}

// Events from the row's own widgets end here; the popup finds a press on a row by the mouse
// position in its update.
void QuickEquipButton::getEvent(const std::string&, const Sender&, const Dynamic&, const Params&) {}

// Fills a row already built by the other init, whose widgets it uses unchecked. Hero and bought
// item must not be null; worn may be.
void QuickEquipButton::init(const Ref<Character>& c, const Ref<InventoryEntry>& worn,
                            const Ref<Item>& bought) {
  character = c;
  charItemEntry = worn;
  // Both forms are kept: the item gives power, uniqueness and sale price, the entry is what gets
  // unequipped and sold.
  charItem = worn ? Ref<ItemIndex>(hub().itemIndex)->getItemFromInventoryEntry(worn) : nullptr;
  // Nothing worn counts as -1, so even an item of power 0 is "good" for that hero: -1 is neither
  // greater than 0 nor equal to it.
  const double current = charItem ? charItem->power : -1;
  UU::clearSprite(headIcon);
  if (auto factory = Ref<Factory_Defender>(hub().factory_defender)) {
    if (auto bitmap = factory->getHeadBitmap(c, nullptr, headIcon->get_width())) {
      auto head = make<KtSprite>(0.0, 0.0);
      head->loadGraphic(bitmap);
      // Stands the head on the widget's bottom edge: a head 40 high in a widget 48 high is stamped
      // at y 8, and a taller one starts above the top edge.
      headIcon->stamp(head, 0, static_cast<int32_t>(std::trunc(headIcon->get_height() - head->get_height())));
    } else if (auto icon = factory->getIcon(c, nullptr, false, true, false, headIcon->get_width())) {
      // Until the defenders' head art is built, the icon stands in for the portrait.
      headIcon->stamp(icon, 0, static_cast<int32_t>(std::trunc(headIcon->get_height() - icon->get_height())));
    }
  }
  charName->set_text(c->get_name());
  const std::string mode = modeFor(current, bought->power);
  setMode(mode);
  const std::string mark = mode == "bad" ? "equip_bad_icon" : mode == "equal" ? "equip_icon" : "equip_good_icon";
  UU::clearSprite(headStatus);
  const double w = headStatus->get_width();
  // The width serves for both sides, so the mark is square whatever the widget's height. If no
  // image comes back, the sprite stays cleared.
  if (auto key = U::loadScaledImage(U::gfx(artFolder() + "ui/doodads/" + mark), w, w)) {
    auto brush = make<KtSprite>(0.0, 0.0);
    brush->loadGraphic(kite::system::KtGraphicAsset(*key));
    headStatus->stamp(brush, 0, 0);
  }
  textCharLevel->set_text("");
  // The return matters: the icon code below reads worn, which may be null here.
  if (!charItem) {
    itemIcon->set_visible(false);
    textItemEff->set_visible(false);
    textEmpty->set_visible(true);
    return;
  }
  UU::clearSprite(itemIcon);
  if (auto icon = Ref<ItemIndex>(hub().itemIndex)
                      ->getIcon(worn->itemClass, worn->type, worn->level, true,
                                itemIcon->get_width(), nullptr, hub().isSpriteModeHD()))
    itemIcon->stamp(icon, 0, 0);
  textItemEff->set_text(current == -1 ? std::string() : "+" + Conventions::print(current));
}

// ---- the popup

void Popup_QuickEquip::init(const Ref<Item>& item_, BuyItem buy, SellItem sell, Refresh refresh,
                            CanAfford canAfford) {
  VEXILPopUp::init();
  item = item_;
  // The callbacks may be empty, since onOkay tests each one before calling it.
  fnBuyItem = std::move(buy);
  fnSellItem = std::move(sell);
  fnRefreshShop = std::move(refresh);
  fnCanAfford = std::move(canAfford);
}

void Popup_QuickEquip::destroy() {
  equipButtons.clear();
  selectedBtn = nullptr;
  // Dropping the callbacks releases whatever they captured.
  fnBuyItem = nullptr;
  fnSellItem = nullptr;
  fnRefreshShop = nullptr;
  fnCanAfford = nullptr;
  VEXILPopUp::destroy();
}

Dynamic Popup_QuickEquip::getRequest(const std::string& name, const Sender& sender,
                                     const Dynamic& data, const Params& params) {
  // The same row goes to the layout and into equipButtons, in the order of the requests; create
  // later gives row i to hero i. A sender that is no KtUI leaves the popup's own ui as parent.
  if (name == "ui_get:equip_button") {
    auto parent = cast<KtUI>(sender);
    auto row = make<QuickEquipButton>(vellum::xml::XmlElement(), nullptr, parent ? parent : _ui, _tongue);
    equipButtons.push_back(row);
    return Dynamic(Ref<vellum::core::Object>(row));
  }
  return VEXILPopUp::getRequest(name, sender, data, params);
}

void Popup_QuickEquip::create() {
  // The id and the emptied list must be ready before the base create, during which getRequest adds
  // the rows; clearing later would lose them.
  _xml_id = std::string(LAYOUT_ID);
  equipButtons.clear();
  soundOpen = "stone_chunk_1";
  soundClose = "stone_chunk_1";
  VEXILPopUp::create();
  // The heroes' rows over the box and Okay: each arrow goes where it points.
  if (cursor) cursor->byDirection = true;
  KtUI* ui = _ui.get();
  itemIcon = need<KtUISprite>(ui, LAYOUT_ID, "item_holder");
  txtItemEff = need<KtUIText>(ui, LAYOUT_ID, "text_item_eff");
  txtItemName = need<KtUIText>(ui, LAYOUT_ID, "text_item_name");
  selecter = need<KtUISprite>(ui, LAYOUT_ID, "selecter");
  chkSellOld = need<KtUICheckBox>(ui, LAYOUT_ID, "chk_sell_old");
  btnOkay = need<KtUIButton>(ui, LAYOUT_ID, "btn_okay");

  UU::clearSprite(itemIcon);
  if (auto icon = Ref<ItemIndex>(hub().itemIndex)
                      ->getIcon(item->itemClass, item->itemType, item->level, true,
                                itemIcon->get_height(), nullptr, hub().isSpriteModeHD()))
    itemIcon->stamp(icon, static_cast<int32_t>(std::trunc((itemIcon->get_width() - icon->get_width()) * 0.5)),
                    static_cast<int32_t>(std::trunc((itemIcon->get_height() - icon->get_height()) * 0.5)));
  txtItemEff->set_text("+" + Conventions::print(item->power));
  txtItemName->set_text(item->get_name());
  selecter->set_visible(false);
  // The box only toggles; okay reads it.
  chkSellOld->callback = []() {};
  // No hero is chosen yet. onOkay goes by btnOkayDisabled, not by whether the button is visible,
  // so the flag is set as well.
  if (btnOkay->getLabel()) btnOkay->getLabel()->set_text("------");
  btnOkayDisabled = true;
  btnOkay->set_visible(false);

  auto party = Ref<PartyData>(hub().party_data);
  auto characters = UI_Merchandise::getCharacters(item->itemClass, item->itemType);
  // With five rows and three heroes the last two rows are hidden, and the later loops skip hidden
  // rows. Heroes beyond the last row are not shown.
  for (size_t i = 0; i < equipButtons.size(); ++i) {
    if (i < characters.size()) {
      auto worn = party->getEquippedItem(characters[i], std::nullopt, item->itemClass);
      equipButtons[i]->init(characters[i], worn, item);
    } else {
      equipButtons[i]->set_visible(false);
    }
  }
  // Rows move to whole pixels (10.6 becomes 10) before the regions below copy their positions.
  for (auto& row : equipButtons) {
    row->set_x(std::trunc(row->x));
    row->set_y(std::trunc(row->y));
  }
  // A hero's row is chosen by a press on it: a region laid over each shown row is the hand's
  // stop there, which its Return presses as a click does.
  for (size_t i = 0; i < equipButtons.size(); ++i) {
    const Ref<QuickEquipButton>& row = equipButtons[i];
    if (!row->visible) continue;
    auto pick = make<CursorRegion>();
    // Counted from 1, so row 0 is "hero_1"; fingerOpensOn builds the same name to find the region
    // again.
    const std::string id = "hero_" + std::to_string(i + 1);
    pick->name = id;
    pick->scrollFactor->set(row->scrollFactor->x, row->scrollFactor->y);
    pick->resize(row->get_width(), row->get_height());
    ui->addAsset(pick, id);
    // Placed after the region has joined the ui, so that it ends on the row's coordinates.
    pick->set_x(row->x);
    pick->set_y(row->y);
    if (cursor) cursor->addWidget(std::static_pointer_cast<kite::addons::ui::IKtUIWidget>(pick));
  }
  chkSellOld->set_visible(false);
  UU::roundThing(_ui);
}

void Popup_QuickEquip::update(double elapsed) {
  VEXILPopUp::update(elapsed);
  auto& mouse = kite::KtG::mouse;
  // Only the frame in which the button goes down counts; holding it does not select again.
  if (!mouse || !mouse->get_justPressed()) return;
  const double x = std::floor(mouse->x);
  const double y = std::floor(mouse->y);
  // Runs over a copy, so a handler that changes equipButtons cannot upset the loop.
  for (auto& row : std::vector<Ref<QuickEquipButton>>(equipButtons)) {
    if (!row->visible || !row->active) continue;
    // The edges are outside: a row at x 100 and 50 wide takes 101 to 149, so rows that share an
    // edge never both take one press.
    if (!(x > row->x && x < row->x + row->get_width() && y > row->y &&
          y < row->y + row->get_height()))
      continue;
    if (btnOkay->getLabel()) btnOkay->getLabel()->set_text(UU::sysTxt("$MISC_OKAY", "fu"));
    btnOkayDisabled = false;
    selectedBtn = row;
    selecter->set_visible(true);
    // Centres the marker even when it is wider than the row: row x 100 and width 200 with a marker
    // of 220 gives 90, less the truncated pt600(1).
    selecter->set_x(std::trunc(row->x + (row->get_width() - selecter->get_width()) * 0.5) -
                    std::trunc(UU::pt600(1)));
    selecter->set_y(std::trunc(row->y + (row->get_height() - selecter->get_height()) * 0.5));
    onClickButton(row);
  }
}

// Gives the region rather than the row, because the region is what create added to the cursor.
kite::KtBasic* Popup_QuickEquip::fingerOpensOn() {
  if (!_ui) return nullptr;
  for (size_t i = 0; i < equipButtons.size(); ++i) {
    const Ref<QuickEquipButton>& row = equipButtons[i];
    if (row && row->visible && row->get_currMode() == "good")
      return _ui->getAsset("hero_" + std::to_string(i + 1), true).get();
  }
  return nullptr;
}

void Popup_QuickEquip::onClickButton(const Ref<QuickEquipButton>& row) {
  // The hidden box keeps its tick, but onOkay sells only when the row has a charItem.
  if (!row->charItem) {
    chkSellOld->set_visible(false);
  } else if (row->charItem->unique) {
    // The box stays in view to explain why there is no sale; unticked and inactive, it fails both
    // of onOkay's tests.
    chkSellOld->set_text(UU::sysTxt("$UI_EQUIP_CANT_SELL_UNIQUE"));
    chkSellOld->set_visible(true);
    chkSellOld->set_active(false);
    if (chkSellOld->checked) chkSellOld->set_checked(false);
    chkSellOld->setColorTransform(0.75, 0.75, 0.75);
  } else {
    // A class name of "weapon" would give the key "$UI_EQUIP_SELL_OLD_WEAPON_FOR"; the sale price
    // then replaces <SELL_PRICE> in its text.
    const std::string key = "$UI_EQUIP_SELL_OLD_" +
                            UU::upperText(enums::ItemClasses::toString(row->charItem->itemClass)) +
                            "_FOR";
    chkSellOld->set_text(lexicon::Replace::flags(
        UU::sysTxt(key, "fu"), std::vector<std::string>{"<SELL_PRICE>"},
        std::vector<std::string>{std::to_string(Prices::getSalePrice(row->charItem))}));
    chkSellOld->set_visible(true);
    chkSellOld->set_active(true);
    chkSellOld->setColorTransform(1, 1, 1);
  }
  // Showing the button is not enough for a purchase: update has cleared btnOkayDisabled before
  // this call.
  btnOkay->set_visible(true);
  btnOkay->set_active(true);
}

// Each early return comes before the first change, so a refusal leaves gear and inventory as they
// were. Keep new checks above the unequip.
void Popup_QuickEquip::onOkay() {
  if (btnOkayDisabled || !selectedBtn || !selectedBtn->character) return;
  auto party = Ref<PartyData>(hub().party_data);
  auto c = selectedBtn->character;
  // The new item needs a slot once the old one is off: a free fitting slot, or the old
  // item's slot when it fits; otherwise nothing happens (nothing sold, nothing bought).
  bool fits = c->getItemSlot(item->itemClass, item->itemType, true) >= 0;
  // A hero who wears nothing of the class has no slot to gain, so the first answer stands.
  if (!fits && selectedBtn->charItemEntry) {
    auto cls = PartyData::getCharacterClass(c->get_charClass());
    const int32_t slot = selectedBtn->charItemEntry->owner_slot;
    if (cls && cls->itemSlots && slot >= 0 && static_cast<size_t>(slot) < cls->itemSlots->size()) {
      const auto& def = (*cls->itemSlots)[slot];
      // A slot without a type counts as "", so it matches only an item whose type is empty too.
      fits = def && def->itemClass == item->itemClass && def->type.value_or("") == item->itemType;
    }
  }
  if (!fits) return;
  // The price was checked before the popup opened; the sale may take one of the very goods it
  // is paid in, so it is checked again without the old item (nothing sold, nothing bought).
  const bool sell = selectedBtn->charItem && chkSellOld->checked && chkSellOld->active && fnSellItem;
  if (fnCanAfford && !fnCanAfford(item, sell ? selectedBtn->charItemEntry : nullptr)) return;
  // The old item comes off only when the new one will be taken: at the inventory's cap that
  // needs the sale (or the barter price) to make room, else the hero would end with neither.
  if (!party->_inventory->hasRoom(1, (sell ? 1 : 0) + UI_Shop::goodsPaid(item))) {
    // The popup stays open under the notice, so the player can tick the sale and try again. In the
    // test above, a sale and a goodsPaid of 2 count as three leaving for one coming in.
    openSubState(InventoryFullNotice::make("$UI_INVENTORY_FULL_BUY"));
    return;
  }
  if (selectedBtn->charItem) {
    // Taken off first, which frees the slot the test above may have counted on, and so that the
    // entry sold is no longer worn.
    party->unequipItemEntry(selectedBtn->charItemEntry);
    if (sell) fnSellItem(selectedBtn->charItemEntry);
  }
  // equipItem takes the stored entry that the purchase returns, so buying comes first; a null
  // entry is not equipped.
  auto stored = fnBuyItem ? fnBuyItem(item) : nullptr;
  if (stored) party->equipItem(c, stored, -1);
  // Called once the goods and gear have changed, and before close, since destroy drops the
  // callback.
  if (fnRefreshShop) fnRefreshShop();
  close();
}

void Popup_QuickEquip::getEvent(const std::string& name, const Sender&, const Dynamic&,
                                const Params& params) {
  // Runs ahead of the filter, so the sound check sees every event that arrives here.
  GameInput::checkClickSound(name, params.get());
  if (name != "click_button" || !params || params->empty()) return;
  const std::string p = (*params)[0].toString();
  // "cancel" is what the pad's cancel and the keyboard's Back and Menu send.
  if (p == "close" || p == "cancel")
    close();
  else if (p == "btn_okay")
    onOkay();
}

}  // namespace com::corvanta::vexil

// Registers no constructor; the rows are made in getRequest.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::QuickEquipButton, "com.corvanta.vexil.QuickEquipButton",
                    kite::addons::ui::KtUI) {}
VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_QuickEquip, "com.corvanta.vexil.Popup_QuickEquip",
                    com::corvanta::vexil::VEXILPopUp) {}
