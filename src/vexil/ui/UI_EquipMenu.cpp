/*
 * Shows one character's equipment choices for one slot, and lets the player pick an entry to
 * equip. init must run before start, which binds the layout's widgets and builds the rows;
 * refreshItemsFromChar then loads a character and slot. From there updateRows maps scrollIndex
 * onto the fixed rows and fillRow draws each one. The selected entry lives in selectedItem, apart
 * from the rows, so it survives scrolling out of view. Equipping goes through the party data, and
 * nothing here redraws the list afterwards.
 */
#include "vexil/ui/UI_EquipMenu.h"

#include <algorithm>
#include <cmath>

#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/U.h"
#include "kite/ui/KtButtonEvent.h"
#include "lexicon/Replace.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemDef.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/items/ItemSlot.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/ui/IEquipHost.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using enums::ItemClass;
using kite::addons::ui::KtUIRegion;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Dereferences the global hub without a check, so the hub must exist before any panel method that
// reads party or item data is called.
OmniData& omni() {
  return *Ref<OmniData>(OmniData::OMNI);
}
Ref<PartyData> party() { return Ref<PartyData>(omni().party_data); }

// Cuts at every underscore and keeps empty pieces: "a_b" gives "a" and "b", "a_" gives "a" and "",
// and "" gives one empty piece. The result therefore has at least one element, which lets ownerOf
// read parts[0] unchecked.
std::vector<std::string> splitOwner(const std::string& owner) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = owner.find('_', start);
    parts.push_back(owner.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

// The code becomes the middle part of the locale keys built in refreshItemsFromChar. An empty
// result marks a class this panel does not list, and the refresh takes its early exit on it.
std::string classCode(ItemClass c) {
  switch (c) {
    case ItemClass::Weapon: return "W";
    case ItemClass::Armor: return "A";
    case ItemClass::Accessory: return "ACC";
    default: return std::string();
  }
}

// Also shows the widget when `visible` is true, which is how setRowVisibility uses it. A null
// widget is skipped.
void hide(const Ref<kite::KtSprite>& w, bool visible = false) {
  if (w) w->set_visible(visible);
}

}  // namespace

// prepareRows reads these by position, from current[0] to current[9], so a change of order or a
// new id has to be matched there.
const std::vector<std::string>& UI_EquipMenu::rowWidgetIds() {
  static const std::vector<std::string> ids{
      "equip_item_icon", "equip_item_region", "equip_item_txt",   "equip_attack_txt",
      "equip_attackup",  "equip_attackdn",    "equip_attackeq",   "equip_owner_icon",
      "equip_owner_txt", "equip_nobody_txt"};
  return ids;
}

// doubleClick is created here and selectRow uses it unchecked on a click, so this has to come
// before any row can be clicked.
void UI_EquipMenu::init() {
  scrollIndex = 0;
  doubleClick = make<EggTimer>(DOUBLE_CLICK_TIME);
  // Closed until the first row click: a first click is never the second of a pair.
  doubleClick->active = false;
  _selecter = nullptr;
  CustomUIGroup::init(0, 0);
}

// Throws on a missing or mistyped widget, so a broken layout stops the setup at once with the
// widget's name, and the code after it can use the result without null checks.
template <typename T>
Ref<T> UI_EquipMenu::widget(const std::string& name) {
  auto w = vellum::core::cast<T>(getAsset(name));
  if (!w) throw Error("equipment panel: the layout has no widget \"" + name + "\" of the right kind");
  return w;
}

// The tick that ends the 0.25 second window closes it, so a later click counts as a first click
// again.
void UI_EquipMenu::update(double elapsed) {
  CustomUIGroup::update(elapsed);
  if (doubleClick && doubleClick->active && doubleClick->tick(elapsed)) doubleClick->active = false;
}

void UI_EquipMenu::destroy() { CustomUIGroup::destroy(); }

// Binds the layout's widgets to the fields, then builds the rows. The order matters: prepareRows
// needs the row buttons collected and _stateParty set, because the copied widgets are handed to
// that host.
void UI_EquipMenu::start(IEquipHost* stateParty) {
  CustomUIGroup::init();
  _stateParty = stateParty;

  auto placeholder = widget<kite::KtSprite>("equip_panel");
  auto backdrop = make<KtUISprite>(placeholder->x, placeholder->y);
  // A single black pixel is stretched to the placeholder's size. updateHitbox follows the scaling
  // so that the hitbox matches the stretched size rather than the 1 by 1 graphic.
  backdrop->makeGraphic(1, 1, 0xFF000000);
  backdrop->set_alpha(0.25);
  backdrop->scale->set(placeholder->get_width(), placeholder->get_height());
  backdrop->updateHitbox();
  backdrop->name = "equip_panel";
  // The new sprite takes the placeholder's place in the group, and the asset index is pointed at
  // it below, so a lookup of "equip_panel" finds the backdrop and not the removed placeholder.
  replace(placeholder, backdrop);
  (*_asset_index)["equip_panel"] = backdrop;

  txtName = widget<KtUIText>("equip_col1");
  txtAttack = widget<KtUIText>("equip_col2");
  txtOwner = widget<KtUIText>("equip_col3");
  // The col fields are second handles on the same three headings, not widgets of their own.
  col1 = txtName;
  col2 = txtAttack;
  col3 = txtOwner;
  chkEquipped = widget<kite::addons::ui::KtUICheckBox>("equip_chk_show_equipped");
  _selecter = widget<kite::addons::ui::KtUI9SliceSprite>("equip_selecter");
  btnEquip = widget<kite::addons::ui::KtUIButton>("btn_equip_item");
  btnUnequip = widget<kite::addons::ui::KtUIButton>("btn_unequip_item");
  btnScrollUp = widget<kite::addons::ui::KtUIButton>("equip_scroll_up");
  btnScrollDown = widget<kite::addons::ui::KtUIButton>("equip_scroll_down");
  btnScrollUpLabel = widget<KtUIText>("equip_scroll_up_label");
  btnScrollDownLabel = widget<KtUIText>("equip_scroll_down_label");
  txtCantEquip = widget<KtUIText>("txt_cant_equip");
  txtEquipClass = widget<KtUIText>("txt_equip_class");

  // The panel owns the widgets that hold these callbacks. A strong pointer captured here would
  // form a cycle and keep the panel alive for good.
  std::weak_ptr<UI_EquipMenu> weak = self<UI_EquipMenu>();
  chkEquipped->callback = [weak] {
    if (auto me = weak.lock()) me->refreshItemsFromChar(me->curChar, me->curSlot);
  };
  txtCantEquip->set_text("");

  rows.clear();
  // The layout decides how many rows there are: buttons are looked up from "equip_row1" upwards
  // until one is missing. A gap in the numbering ends the list there, so rows after it are not
  // used.
  for (int32_t k = 1;; ++k) {
    auto button = vellum::core::cast<kite::addons::ui::KtUIButton>(
        getAsset("equip_row" + std::to_string(k)));
    if (!button) break;
    auto record = std::make_shared<Row>();
    record->row = button;
    rows.push_back(record);
    // The row record holds the button and the button holds this callback, so the record is
    // captured weakly for the same reason as the panel.
    std::weak_ptr<Row> weakRow = record;
    button->onUp->callback = [weak, weakRow] {
      auto me = weak.lock();
      auto r = weakRow.lock();
      if (me && r) me->selectRow(r);
    };
  }
  prepareRows();
  // Taking the frame out and adding it again moves it behind the members already in the group in
  // order, so that it is drawn after them.
  remove(_selecter, true);
  add(_selecter);
}

// Row 0 takes the layout's own widgets. Each further row copies the widgets of the row before it
// and moves them down by its button's height, so the offsets add up: with a template at y 100 and
// buttons 30 high, the copies land at 130 and 160. The buttons themselves are not moved, so the
// layout must stack them without gaps for the widgets to line up.
void UI_EquipMenu::prepareRows() {
  const auto& ids = rowWidgetIds();
  std::vector<Ref<kite::KtSprite>> current;
  for (const auto& id : ids) current.push_back(widget<kite::KtSprite>(id));
  for (size_t i = 0; i < rows.size(); ++i) {
    const RowRef& r = rows[i];
    if (i > 0) {
      for (size_t k = 0; k < ids.size(); ++k) {
        Ref<kite::KtSprite> clone;
        // The kind of widget decides how it is copied, since regions, texts and sprites each need
        // their own clone method.
        if (auto region = vellum::core::cast<KtUIRegion>(current[k])) {
          clone = cloneUIRegion(region);
        } else if (auto text = vellum::core::cast<KtUIText>(current[k])) {
          clone = cloneUITxt(text);
        } else if (auto sprite = vellum::core::cast<KtUISprite>(current[k])) {
          clone = cloneUISprite(sprite);
        } else {
          throw Error("equipment panel: the row widget \"" + ids[k] + "\" cannot be copied");
        }
        clone->set_y(clone->y + r->row->get_height());
        // The suffix is the zero-based row index, while the buttons are numbered from 1:
        // "equip_item_txt1" belongs to the row of "equip_row2", and the first row's widgets have
        // no number.
        if (_stateParty) _stateParty->addUIComponent(clone, ids[k] + std::to_string(i), "equip");
        // The copy becomes the template for the next row, which is what makes the downward shifts
        // accumulate.
        current[k] = clone;
      }
    }
    r->index = static_cast<int32_t>(i);
    r->itemIcon = vellum::core::cast<KtUISprite>(current[0]);
    r->itemIconRegion = vellum::core::cast<KtUIRegion>(current[1]);
    r->itemTxt = vellum::core::cast<KtUIText>(current[2]);
    r->attackTxt = vellum::core::cast<KtUIText>(current[3]);
    r->attackUpSpr = vellum::core::cast<KtUISprite>(current[4]);
    r->attackDnSpr = vellum::core::cast<KtUISprite>(current[5]);
    r->attackEqSpr = vellum::core::cast<KtUISprite>(current[6]);
    r->ownerSpr = vellum::core::cast<KtUISprite>(current[7]);
    r->ownerTxt = vellum::core::cast<KtUIText>(current[8]);
    r->nobodyTxt = vellum::core::cast<KtUIText>(current[9]);
    // Kept from the time of setup; fillRow takes the row height from it when it sizes the wearer's
    // head.
    r->rect = vellum::geom::Rectangle(r->row->x, r->row->y, r->row->get_width(),
                                      r->row->get_height());
  }
}

// Rebuilds the whole list for one character and slot, dropping the scroll position and the
// selection. curItem, curChar and curSlot are set before any drawing because fillRow compares
// powers with curItem, and setColumnTextsVisible looks up the slot through the other two.
void UI_EquipMenu::refreshItemsFromChar(const Ref<Character>& c, int32_t slot) {
  curItem = nullptr;
  curChar = c;
  curSlot = slot;
  if (!c) return;
  Ref<ItemSlot> slotDef;
  if (c->class_ptr && c->class_ptr->itemSlots && slot >= 0 &&
      slot < static_cast<int32_t>(c->class_ptr->itemSlots->size()))
    slotDef = (*c->class_ptr->itemSlots)[static_cast<size_t>(slot)];
  const std::string code = slotDef ? classCode(slotDef->itemClass) : std::string();
  if (code.empty()) {
    // A slot of no equipment class (or none at all) lists nothing.
    static bool said = false;
    // The flag is static, so the trace appears once per run of the program, whichever slot or
    // panel caused it.
    if (!said) {
      said = true;
      vellum::core::Trace::trace("equipment panel: slot " + std::to_string(slot) + " of \"" +
                                 c->get_charClass() + "\" holds no weapon, armour or accessory");
    }
    availableItems = std::make_shared<std::vector<Entry>>();
    txtCantEquip->set_text("");
    txtEquipClass->set_text("");
    setColumnTextsVisible(false);
    UU::setButtonEnabled(btnUnequip, false);
    scrollIndex = 0;
    set_selectedItem(nullptr);
    updateRows();
    return;
  }
  const std::string type = slotDef->type.value_or("");
  const std::string TYPE = vellum::core::Ascii::upper(type);
  auto pd = party();
  // The worn entry's item becomes the yardstick for the up, down and equal marks. With nothing
  // worn curItem stays null and fillRow compares with 0.
  auto worn = pd->getEquippedItem(c, slot, slotDef->itemClass);
  if (worn) curItem = pd->fetchItem(worn);
  auto all = Ref<Inventory>(pd->_inventory)->getAllItems(slotDef->itemClass, type);
  // Counted before worn entries are filtered out, so that the notice below can tell "none owned"
  // from "all in use".
  const size_t total = all ? all->size() : 0;
  if (!all) all = std::make_shared<std::vector<Entry>>();
  if (chkEquipped->checked) {
    availableItems = all;
  } else {
    availableItems = std::make_shared<std::vector<Entry>>();
    for (const auto& e : *all)
      if (e && !e->isEquipped()) availableItems->push_back(e);
  }
  // Three outcomes: a "none" type means the class cannot use this kind of item, a filled list
  // shows the plural name, and an empty list shows a notice. For code "W" and type "sword" the
  // plural key is "$ITM_W_SWORD_PLURAL_NAME".
  if (type == "none") {
    txtCantEquip->set_text(UU::sysTxt("$UI_EQUIP_CLASS_CANT_" + code, "", true));
    txtEquipClass->set_text("");
  } else if (!availableItems->empty()) {
    txtCantEquip->set_text("");
    auto lexicon = omni().LOCALE_DATA;
    const std::string key = "$ITM_" + code + "_" + TYPE + "_PLURAL_NAME";
    const std::string plural =
        lexicon ? lexicon->get(key, std::string("items"), true).value_or(key) : key;
    txtEquipClass->set_text(UU::FU(plural));
  } else {
    // With three swords owned, all worn and the box unchecked, the list is empty but total is 3,
    // so the key starts with "$UI_EQUIP_ALL_". With no swords at all it starts with
    // "$UI_EQUIP_NO_".
    txtCantEquip->set_text(UU::sysTxt((total == 0 ? "$UI_EQUIP_NO_" : "$UI_EQUIP_ALL_") + code +
                                          "_" + TYPE,
                                      "", true));
    txtEquipClass->set_text("");
  }
  // The headings follow the notice text: they show only while it is empty.
  setColumnTextsVisible(txtCantEquip->text.empty());
  UU::setButtonEnabled(btnUnequip, static_cast<bool>(worn));
  // The index is reset before updateRows, since an offset left from a longer list could point past
  // the end of this one and leave the rows empty.
  scrollIndex = 0;
  set_selectedItem(nullptr);
  updateRows();
}

// The equip button is enabled exactly while an entry is selected, so changes of selection should
// go through here rather than write the field.
UI_EquipMenu::Entry UI_EquipMenu::set_selectedItem(const Entry& entry) {
  selectedItem = entry;
  UU::setButtonEnabled(btnEquip, static_cast<bool>(entry));
  return entry;
}

void UI_EquipMenu::equipSelectedItem() {
  if (!selectedItem) return;
  party()->equipItem(curChar, selectedItem, curSlot);
}

// updateRows hides the frame but keeps selectedItem, so the frame is put back afterwards if the
// selected entry is still on one of the rows.
void UI_EquipMenu::scrollUp() {
  // Only within the list, whatever the buttons show.
  if (scrollIndex > 0) --scrollIndex;
  updateRows();
  selectRowFromItem(selectedItem);
}

void UI_EquipMenu::scrollDown() {
  // Stops when the last entry reaches the last row: with 10 entries and 6 rows the index goes no
  // higher than 4. A list no longer than the rows does not scroll.
  if (static_cast<size_t>(scrollIndex) + rows.size() < availableItems->size()) ++scrollIndex;
  updateRows();
  selectRowFromItem(selectedItem);
}

// Passes false for the click, so that scrolling neither opens the double-click window nor
// completes a pair. A null entry matches no row.
void UI_EquipMenu::selectRowFromItem(const Entry& entry) {
  for (const auto& r : rows)
    if (r->itemEntry && r->itemEntry == entry) selectRow(r, false);
}

// Row p shows entry scrollIndex + p. Visibility is set before fillRow because it turns on every
// widget of the row, and fillRow then hides the marks and owner widgets that do not apply; the
// other way round they would all show.
void UI_EquipMenu::updateRows() {
  selectRow(nullptr);
  for (size_t p = 0; p < rows.size(); ++p) {
    const size_t at = static_cast<size_t>(scrollIndex) + p;
    if (at < availableItems->size()) {
      setRowVisibility(rows[p], true);
      fillRow(rows[p], (*availableItems)[at]);
    } else {
      setRowVisibility(rows[p], false);
    }
  }
  updateScrollButtons();
}

// With 10 entries, 6 rows and an index of 1, the labels report 1 entry above and 3 below. When the
// list is shorter than the rows the lower number comes out negative, but that label is hidden
// then.
void UI_EquipMenu::updateScrollButtons() {
  const auto count = static_cast<int32_t>(availableItems->size());
  const auto shown = static_cast<int32_t>(rows.size());
  btnScrollUpLabel->set_visible(scrollIndex > 0);
  btnScrollUp->set_visible(scrollIndex > 0);
  btnScrollDownLabel->set_visible(shown + scrollIndex < count);
  btnScrollDown->set_visible(shown + scrollIndex < count);
  const std::string more = UU::sysTxt("$MISC_X_MORE", "", true);
  btnScrollUpLabel->set_text(lexicon::Replace::flags(more, {"<X>"}, std::vector<std::string>{
                                                                        std::to_string(scrollIndex)}));
  btnScrollDownLabel->set_text(lexicon::Replace::flags(
      more, {"<X>"}, std::vector<std::string>{std::to_string(count - shown - scrollIndex)}));
}

// Only the first two pieces of the owner string are used to find the character. Null covers an
// empty entry, an unworn one and an owner the party does not know.
Ref<Character> UI_EquipMenu::ownerOf(const Entry& entry) {
  if (!entry || !entry->isEquipped()) return nullptr;
  const auto parts = splitOwner(entry->owner);
  return party()->getCharacter(parts[0], parts.size() > 1 ? parts[1] : std::string(),
                               std::nullopt);
}

void UI_EquipMenu::fillRow(const RowRef& row, const Entry& entry) {
  row->itemEntry = entry;
  auto& hub = omni();
  const bool hd = hub.isSpriteModeHD();
  auto item = party()->fetchItem(entry);
  if (!item) return;  // an entry of no catalogue item has nothing to show
  auto index = Ref<ItemIndex>(hub.itemIndex);
  if (auto icon = index->getIcon(item->itemClass, item->itemType, item->level, true,
                                 row->itemIconRegion->get_height(), nullptr, hd)) {
    // The region is a fixed box in which the icon is centred, so icons of different sizes stay
    // lined up from row to row.
    const auto& region = row->itemIconRegion;
    icon->set_x(region->x + (region->get_width() - icon->get_width()) * 0.5);
    icon->set_y(region->y + (region->get_height() - icon->get_height()) * 0.5);
    // The new sprite takes over the old one's visibility, then its place in the group.
    // row->itemIcon must follow, or the next fill would try to replace a sprite that is already
    // gone.
    icon->set_visible(row->itemIcon->visible);
    replace(row->itemIcon, icon);
    row->itemIcon = icon;
  }
  row->itemTxt->set_text(item->get_name());
  row->itemTxt->set_y(std::trunc(row->row->y + (row->row->get_height() - row->itemTxt->get_height()) * 0.5));
  row->attackTxt->set_text(vellum::core::Num::toText(item->power));
  auto def = index->getDefUnsafe(item->itemClass, item->itemType);
  const std::string stat = def ? def->getPrimaryStat() : "unknown";
  if (stat != "unknown") {
    // Worn minus offered, so a negative result is a gain: with 12 worn and 15 offered the
    // difference is -3 and the up mark shows. Exactly one of the three marks is visible.
    const double current = curItem ? curItem->power : 0;
    const double difference = current - item->power;
    row->attackUpSpr->set_visible(difference < 0);
    row->attackDnSpr->set_visible(difference > 0);
    row->attackEqSpr->set_visible(difference == 0);
  } else {
    row->attackUpSpr->set_visible(false);
    row->attackDnSpr->set_visible(false);
    row->attackEqSpr->set_visible(false);
    // Blanks the power written above, since a number without a known stat would say nothing.
    row->attackTxt->set_text("");
  }
  if (entry->isEquipped()) {
    row->nobodyTxt->set_visible(false);
    row->ownerSpr->set_visible(true);
    row->ownerTxt->set_visible(true);
    if (auto wearer = ownerOf(entry)) {
      // The name is set before the head is made, because the head's size and position are measured
      // from this text.
      row->ownerTxt->set_text(wearer->get_name());
      // The space left beside the text's height, plus a tenth, but at least 24: a 60 high row with
      // a 20 high name gives 44, while a 40 high row gives 22 and is raised to 24.
      const double size = std::max<double>(
          MIN_HEAD_SIZE, (row->rect.height - row->ownerTxt->get_height()) * 1.1);
      auto head = make<KtUISprite>(0.0, 0.0);
      auto factory = Ref<Factory_Defender>(hub.factory_defender);
      if (auto bitmap = factory->getHeadBitmap(wearer, nullptr, size)) {
        head->loadGraphic(bitmap);
      } else {
        // Until the defenders' head art is built, the icon scaled to the head's size.
        auto icon = factory->getIcon(wearer);
        head->loadGraphicFromSprite(icon);
        // The fallback of 1 avoids dividing by zero for an icon without height. A 64 high icon and
        // a size of 32 give a scale of 0.5.
        const double h = icon->get_height() > 0 ? icon->get_height() : 1;
        head->scale->set(size / h, size / h);
        head->updateHitbox();
      }
      head->set_x(row->ownerTxt->x + (row->ownerTxt->get_width() - head->get_width()) * 0.5);
      head->set_y(row->ownerSpr->y);
      replace(row->ownerSpr, head);
      row->ownerSpr = head;
    } else {
      // An owner naming nobody of the party shows nobody, not a former wearer's head.
      row->ownerTxt->set_text("");
      row->ownerSpr->set_visible(false);
    }
  } else {
    row->nobodyTxt->set_visible(true);
    row->ownerSpr->set_visible(false);
    row->ownerTxt->set_visible(false);
  }
  // The tooltip hangs on the row's button. Without an active UI state or a tooltip manager the row
  // simply has none.
  if (auto* leaf = kite::addons::ui::KtUI::getLeafUIState()) {
    if (auto tips = leaf->get_tooltips()) {
      auto data = make<kite::addons::ui::TooltipData>();
      data->title = item->get_name();
      data->body = GameTexts::getItemDescription(item);
      data->anchor = make<kite::addons::ui::Anchor>(0.0, 0.0, "right", "center", "left", "center");
      tips->add(row->row, data);
    }
  }
}

// Treats all widgets of a row alike, including ones that exclude each other, such as the three
// marks or the owner and nobody texts. fillRow has to sort those out afterwards.
void UI_EquipMenu::setRowVisibility(const RowRef& row, bool visible) {
  for (const Ref<kite::KtSprite>& w : std::initializer_list<Ref<kite::KtSprite>>{
           row->row, row->attackDnSpr, row->attackUpSpr, row->attackEqSpr, row->attackTxt,
           row->itemIcon, row->itemIconRegion, row->itemTxt, row->nobodyTxt, row->ownerSpr,
           row->ownerTxt})
    hide(w, visible);
}

// Besides showing or hiding the headings, this names the middle one after the slot's primary stat:
// "attack" looks up "$MISC_ATTACK". An empty or unknown stat leaves it blank. It reads curChar and
// curSlot, so both must already be current.
void UI_EquipMenu::setColumnTextsVisible(bool visible) {
  txtName->set_visible(visible);
  txtAttack->set_visible(visible);
  txtOwner->set_visible(visible);
  Ref<ItemDef> def;
  if (curChar && curChar->class_ptr && curChar->class_ptr->itemSlots && curSlot >= 0 &&
      curSlot < static_cast<int32_t>(curChar->class_ptr->itemSlots->size())) {
    const auto& s = (*curChar->class_ptr->itemSlots)[static_cast<size_t>(curSlot)];
    def = Ref<ItemIndex>(omni().itemIndex)->getDefUnsafe(s->itemClass, s->type.value_or(""));
  }
  std::string text;
  if (def) {
    const std::string key = "$MISC_" + vellum::core::Ascii::upper(def->getPrimaryStat());
    if (key != "$MISC_" && key != "$MISC_UNKNOWN") text = UU::sysTxt(key, "fu", true);
  }
  txtAttack->set_text(text);
}

Ref<Character> UI_EquipMenu::getCurrentItemOwner() { return ownerOf(selectedItem); }

// A null row only hides the frame and leaves selectedItem as it is; the scroll methods depend on
// that to find the selection again.
void UI_EquipMenu::selectRow(const RowRef& row, bool click) {
  if (!row) {
    _selecter->set_visible(false);
    return;
  }
  set_selectedItem(row->itemEntry);
  _selecter->set_visible(true);
  const auto& b = row->row;
  const double padX = std::abs(_selecter->get_width() - b->get_width());
  const double padY = std::abs(_selecter->get_height() - b->get_height());
  // Evens out the frame's margins by using the vertical one on both sides. A 220 by 48 frame
  // around a 200 by 40 button has margins of 20 and 8 and becomes 208 by 48; after that both are 8
  // and later calls leave the size alone.
  if (padX > padY) _selecter->resize(b->get_width() + padY, b->get_height() + padY);
  _selecter->set_x(b->x + (b->get_width() - _selecter->get_width()) * 0.5);
  _selecter->set_y(b->y + (b->get_height() - _selecter->get_height()) * 0.5);
  if (!click) return;
  // The second click closes the window, so a third quick click starts a new pair. The request goes
  // out as a UI event, and set_selectedItem has already run, so a handler finds the entry of the
  // row just clicked.
  if (doubleClick->active) {
    doubleClick->active = false;
    kite::addons::ui::KtUI::event("click_button", nullptr, vellum::core::Dynamic(),
                                  vellum::core::Dynamic::array({std::string("equip_item")}));
  } else {
    doubleClick->active = true;
    doubleClick->reset();
  }
}

// Takes over the graphic and position only; fillRow later swaps the icon and head copies for fresh
// sprites.
UI_EquipMenu::Sprite UI_EquipMenu::cloneUISprite(const Sprite& s) {
  auto c = make<KtUISprite>(s->x, s->y);
  c->loadGraphicFromSprite(s);
  return c;
}

// A region serves only as a box to measure against, so its position and size are all there is to
// copy.
Ref<KtUIRegion> UI_EquipMenu::cloneUIRegion(const Ref<KtUIRegion>& r) {
  return make<KtUIRegion>(r->x, r->y, r->get_width(), r->get_height());
}

UI_EquipMenu::Text UI_EquipMenu::cloneUITxt(const Text& t) {
  auto c = vellum::core::cast<KtUIText>(t->clone());
  c->set_fieldWidth(t->get_fieldWidth());
  c->set_x(t->x);
  c->set_y(t->y);
  return c;
}

}  // namespace com::corvanta::vexil
