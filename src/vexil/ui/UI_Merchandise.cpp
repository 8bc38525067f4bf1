/*
 * Shows one ware as a row of the shop panel and reports clicks on it. init binds the widgets of
 * the layout and must succeed before other calls, which use the widgets and the shop unchecked.
 * refresh takes a listing and fills name, icon, power, owner, heads and price by the shop's
 * current mode, and it also stores the bounds that update tests the mouse against. select and
 * unselect switch the buy button, and refresh keeps to the selection they leave.
 */
#include "vexil/ui/UI_Merchandise.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/input/mouse/KtMouse.h"
#include "lexicon/Replace.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/TextField.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Prices.h"
#include "vexil/ui/CursorRegion.h"
#include "vexil/ui/LayoutWidgets.h"
#include "vexil/ui/UI_Shop.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using kite::addons::ui::KtUI;
using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using kite::addons::ui::U;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

// The entry is read for who wears the item in sell mode, the base item for the power before an
// upgrade; refresh accepts either as null.
void ShopListing::init(const Ref<Item>& item_, const Ref<InventoryEntry>& entry_,
                       const Ref<Item>& baseItem_) {
  item = item_;
  entry = entry_;
  baseItem = baseItem_;
}

namespace {

template <typename T>
Ref<T> need(KtUI& ui, const std::string& name) {
  return LayoutWidgets::need<T>(ui, UI_Merchandise::LAYOUT_ID, name);
}

OmniData& hub() {
  return *OmniData::OMNI;
}
std::string num(double v) { return Conventions::print(v); }
// Truncates toward zero, so a negative offset of -2.5 becomes -2.
int32_t whole(double v) { return static_cast<int32_t>(std::trunc(v)); }

// The sprite showing the bitmap, or none.
Ref<KtSprite> brushOf(const Ref<vellum::display::BitmapData>& bitmap) {
  // Null in, null out: fillCharacters relies on it to fall back to the character's icon.
  if (!bitmap) return nullptr;
  auto s = make<KtSprite>(0.0, 0.0);
  s->loadGraphic(bitmap);
  return s;
}

Ref<KtSprite> imageBrush(const std::optional<std::string>& key) {
  if (!key) return nullptr;
  auto s = make<KtSprite>(0.0, 0.0);
  s->loadGraphic(kite::system::KtGraphicAsset(*key));
  return s;
}

}  // namespace

void UI_Merchandise::init(const XmlElement&, IEventGetter*, const Ref<KtUI>& owner,
                          const std::shared_ptr<kite::addons::ui::ILexicon>& tongue) {
  // The cast gives null for a null owner as well as for an owner of another type, so both end in
  // the error below.
  shop = dynamic_cast<UI_Shop*>(owner.get());
  if (!shop) throw vellum::core::Error("a merchandise row belongs to a shop panel");
  // The row names itself as the receiver of its widgets' events, and is set up with an empty
  // element; its content comes from the layout loaded next, which the lookups below need.
  KtUI::init(XmlElement(), this, owner, tongue);
  load(KtUI::readLayout(LAYOUT_ID));
  col1 = need<KtSprite>(*this, "holder1");
  col2 = need<KtSprite>(*this, "holder2");
  col3 = need<KtSprite>(*this, "holder3");
  col4 = need<KtSprite>(*this, "holder4");
  col5 = need<KtSprite>(*this, "holder5");
  itemText = need<KtUIText>(*this, "item_text");
  itemIcon = need<KtUISprite>(*this, "item_icon");
  powerTxt = need<KtUIText>(*this, "power_text");
  ownerText = need<KtUIText>(*this, "owner_text");
  ownerIcon = need<KtUISprite>(*this, "owner_icon");
  ownedAmountText = need<KtUIText>(*this, "owned_amount_text");
  nobodyText = need<KtUIText>(*this, "nobody_text");
  for (int i = 1; i <= HEADS; ++i)
    headHolders.push_back(need<KtUISprite>(*this, "head_holder" + std::to_string(i)));
  priceText = need<KtUIText>(*this, "price_text");
  skullHolder = need<KtUISprite>(*this, "skull_holder");
  upgradeDescription = need<KtUIText>(*this, "upgrade_description");
  upgradeAfterTxt = need<KtUIText>(*this, "upgrade_after_txt");
  upgradeBeforeTxt = need<KtUIText>(*this, "upgrade_before_txt");
  upgradeArrow = need<KtUISprite>(*this, "upgrade_arrow");
  btnBuy = need<KtUIButton>(*this, "btn_buy");
  btnCantAfford = need<KtUIButton>(*this, "btn_cant_afford");
  // This button is a notice that the price is too high, so it is made inactive.
  btnCantAfford->set_active(false);
  skullHolder->set_visible(false);
  // Last in the row, so that nothing of it is drawn over the area; it moves with the row.
  pick = make<CursorRegion>();
  pick->name = "row";
  // Takes the first column's scroll factor, so that the area stays over the row when the view
  // scrolls.
  pick->scrollFactor->set(col1->scrollFactor->x, col1->scrollFactor->y);
  placePick();
  addAsset(pick, "row");
  // The row starts hidden, and update takes no click until it is made visible.
  set_visible(false);
}

// Spans from the left edge of the first column to the right edge of the fourth; the fifth is left
// out. With the first at x 10 and the fourth at 400, 90 wide, the area is 480 wide. It covers the
// same rectangle as the bounds stored in refresh, so change both together.
void UI_Merchandise::placePick() {
  pick->set_x(col1->x);
  pick->set_y(col1->y);
  pick->resize(col4->x + col4->get_width() - col1->x, col1->get_height());
}

void UI_Merchandise::destroy() {
  item = nullptr;
  entry = nullptr;
  baseItem = nullptr;
  headHolders.clear();
  pick = nullptr;
  KtUI::destroy();
}

vellum::core::Dynamic UI_Merchandise::getRequest(const std::string&, const Sender&,
                                      const vellum::core::Dynamic&, const Params&) {
  return vellum::core::Dynamic();
}

// Events of the row's own widgets end here without effect; a click on the row is found by update
// from the mouse position.
void UI_Merchandise::getEvent(const std::string&, const Sender&, const vellum::core::Dynamic&,
                              const Params&) {}

void UI_Merchandise::update(double elapsed) {
  KtUI::update(elapsed);
  auto& mouse = kite::KtG::mouse;
  if (!mouse || !mouse->get_justPressed() || !visible || !shop) return;
  // The bounds are exclusive on both sides and compared with whole pixels: from 10 to 490, x
  // counts from 11 to 489. They date from the last refresh, so a row that has moved needs another
  // refresh before clicks match it.
  const double x = std::floor(mouse->x);
  const double y = std::floor(mouse->y);
  if (min_x < x && x < max_x && min_y < y && y < max_y)
    shop->getEvent("merch_clicked", self<UI_Merchandise>(), vellum::core::Dynamic());
}

// Requires an item, as the shop is asked whether it can be afforded. Selling skips that question,
// since it costs the player nothing.
void UI_Merchandise::select() {
  selected = true;
  std::string label;
  switch (shop->shopMode) {
    case UI_Shop::BUY: label = UU::sysTxt("$MISC_BUY", "fu"); break;
    case UI_Shop::SELL: label = UU::sysTxt("$MISC_SELL", "fu"); break;
    case UI_Shop::UPGRADE: label = UU::sysTxt("$MISC_UPGRADE", "fu"); break;
    default: label = "Undefined";
  }
  if (auto text = btnBuy->getLabel()) text->set_text(label);
  // The panel's own rule, so a row never offers what the buy button refuses.
  if (shop->isSellMode() || shop->canAfford(item))
    setMode("can_afford");
  else
    setMode("cant_afford");
}

void UI_Merchandise::unselect() {
  selected = false;
  btnBuy->set_visible(false);
  setMode("not_selected");
}

void UI_Merchandise::refresh(const Ref<ShopListing>& listing) {
  // A null listing clears all three references, so nothing of the previous ware is held.
  item = listing ? listing->item : nullptr;
  entry = listing ? listing->entry : nullptr;
  baseItem = listing ? listing->baseItem : nullptr;
  min_x = col1->x;
  max_x = col4->x + col4->get_width();
  min_y = col1->y;
  max_y = col1->y + col1->get_height();
  placePick();
  btnBuy->set_visible(selected);
  // Without an item the bounds and the button are up to date, but the texts and icons keep what
  // they last showed.
  if (!item) return;
  const bool upgrade = shop->isUpgradeMode();
  const bool hd = hub().isSpriteModeHD();
  auto index = Ref<ItemIndex>(hub().itemIndex);
  auto party = Ref<PartyData>(hub().party_data);

  std::string name = item->get_name();
  if (item->unique && !upgrade) name += " (" + UU::sysTxt("$MISC_UNIQUE") + ")";
  itemText->set_text(name);

  // Stamping draws onto the picture already there, so the sprite is cleared first; otherwise the
  // previous ware's icon would show around the new one.
  UU::clearSprite(itemIcon);
  if (auto icon = index->getIcon(item->itemClass, item->itemType, item->level, true,
                                 itemIcon->get_height(), nullptr, hd))
    UU::stampCentered(itemIcon, icon);

  powerTxt->set_visible(!upgrade);
  upgradeBeforeTxt->set_visible(upgrade);
  upgradeAfterTxt->set_visible(upgrade);
  upgradeArrow->set_visible(upgrade);
  if (upgrade) {
    UU::clearSprite(upgradeArrow);
    if (auto arrow = imageBrush(
            U::loadImageScaleToHeight(U::gfx("_hd/ui/upgrade_arrow"), upgradeArrow->get_height())))
      UU::stampCentered(upgradeArrow, arrow);
    // Without a base item the text is emptied, so that no number from an earlier listing stays.
    upgradeBeforeTxt->set_text(baseItem ? num(baseItem->power) : std::string());
    upgradeAfterTxt->set_text(num(item->power));
  } else {
    powerTxt->set_text("+" + num(item->power));
  }

  // Hidden first, and shown again just for an item on sale that nobody wears.
  nobodyText->set_visible(false);
  if (shop->isBuyMode()) {
    ownedAmountText->set_visible(true);
    // Counts the party's copies of the same class, type and level, so another level of the same
    // item does not add to it. Two copies show as "x2".
    ownedAmountText->set_text(
        "x" + std::to_string(party->_inventory->countItem(shop->itemClass, item->itemType,
                                                          item->level)));
    ownerText->set_visible(false);
    ownerIcon->set_visible(false);
  } else if (shop->isSellMode()) {
    ownedAmountText->set_visible(false);
    Ref<Character> wearer;
    if (entry && entry->isEquipped()) {
      // The owner is split at its first underscore: "a_b_c" gives class "a" and handle "b_c".
      // Without an underscore the whole string is the class and the lookup runs without a handle.
      const auto cut = entry->owner.find('_');
      const std::string cls = entry->owner.substr(0, cut);
      std::optional<std::string> handle;
      if (cut != std::string::npos) handle = entry->owner.substr(cut + 1);
      wearer = party->getCharacter(cls, handle, std::nullopt);
    }
    if (entry && entry->isEquipped()) {
      ownerText->set_visible(true);
      ownerIcon->set_visible(true);
      UU::clearSprite(ownerIcon);
      // A wearer the party no longer has shows no head and no name.
      if (wearer) {
        auto factory = Ref<Factory_Defender>(hub().factory_defender);
        if (auto icon = factory ? factory->getIcon(wearer, nullptr, false, true, false,
                                                   ownerIcon->get_height())
                                : nullptr)
          UU::stampCentered(ownerIcon, icon);
        ownerText->set_text(wearer->get_name());
      } else {
        ownerText->set_text("");
      }
    } else {
      ownerText->set_visible(false);
      ownerIcon->set_visible(false);
      nobodyText->set_visible(true);
    }
  } else {
    ownedAmountText->set_visible(false);
    ownerText->set_visible(false);
    ownerIcon->set_visible(false);
  }

  if (upgrade) {
    fillCharacters(nullptr);
    upgradeDescription->set_visible(true);
    upgradeDescription->set_text(GameTexts::getSpecialStr(item));
    setMode("upgrade");
    // Centred on the arrow after the text is set, because the height follows the text. An arrow at
    // y 100, 40 tall, with a text 25 tall gives 107.5, truncated to 107.
    upgradeDescription->set_y(std::trunc(
        upgradeArrow->y + (upgradeArrow->get_height() - upgradeDescription->get_height()) * 0.5));
  } else {
    fillCharacters(item);
    upgradeDescription->set_visible(false);
    setMode("not_upgrade");
  }

  // Runs after the usual filling because it overrides it: the power, amount, owner and heads set
  // above are blanked or hidden again. The price still applies and is filled last.
  if (item->unique && item->power == 0) fillPureSpecial();
  fillPrice(upgrade);
}

void UI_Merchandise::fillPureSpecial() {
  setMode("pure_special");
  powerTxt->set_text("");
  upgradeBeforeTxt->set_text("");
  upgradeAfterTxt->set_text("");
  ownedAmountText->set_text("");
  ownerText->set_visible(false);
  ownerIcon->set_visible(false);
  // The description widget is optional here; without it the row is just emptied of its usual
  // content.
  auto special = cast<KtUIText>(getAsset("special_description", true));
  if (special) {
    // The description serves as the lookup key and also as the text when the locale has no entry
    // for it.
    std::string text = item->description;
    if (hub().LOCALE_DATA)
      text = hub().LOCALE_DATA->get(item->description, "items", true).value_or(item->description);
    auto party = Ref<PartyData>(hub().party_data);
    // The hero's name replaces the $MCG mark; without a party or hero the mark is replaced by
    // nothing.
    const std::string hero = party && party->_mcguffin ? party->_mcguffin->get_name() : "";
    text = lexicon::Replace::flags(text, std::vector<std::string>{"$MCG"},
                                   std::vector<std::string>{hero});
    const std::string specials = GameTexts::getSpecialStr(item);
    if (!specials.empty()) text += "\n\n" + specials;
    special->set_text(text);
    // The line count is known once the text is set. A text over the limit is replaced whole by
    // dots, not cut.
    if (special->textField && special->textField->get_numLines() > MAX_SPECIAL_LINES)
      special->set_text("...");
    // Placed last, since the height depends on which text was kept.
    special->set_y(col1->y + (col1->get_height() - special->get_height()) * 0.5);
  }
  fillCharacters(nullptr);
}

void UI_Merchandise::fillPrice(bool upgrade) {
  // The barter icon by the row's own reading of the cost type; a price in gold has none.
  const std::vector<std::string> parts = UI_Shop::split(item->cost_type);
  Ref<KtUISprite> icon;
  {
    auto cls = enums::ItemClasses::fromString(parts[0]);
    const std::string type = parts.size() > 1 ? parts[1] : std::string();
    const int32_t level = parts.size() > 2 ? UU::intify(vellum::core::Dynamic(parts[2])) : 0;
    if (!item->cost_type.empty() && hub().itemIndex)
      icon = Ref<ItemIndex>(hub().itemIndex)
                 ->getIcon(cls, type, level, true, skullHolder->get_height(), nullptr,
                           hub().isSpriteModeHD());
    // An icon without width counts as none, so the price falls to the plain gold form.
    if (icon && icon->get_width() <= 0) icon = nullptr;
  }
  // The order of the cases matters. Selling comes first, so a barter item is still sold for its
  // sale price with no icon. An upgrade takes the "x" form even when no icon was found. A cost of
  // 3 thus shows as "x3" for barter or an upgrade and as "3" for gold.
  if (shop->isSellMode()) {
    priceText->set_text(std::to_string(Prices::getSalePrice(item)));
    skullHolder->set_visible(false);
  } else if (upgrade || icon) {
    priceText->set_text("x" + std::to_string(item->cost));
    skullHolder->set_visible(true);
    // Cleared even when no icon follows, so that the last ware's icon does not remain.
    UU::clearSprite(skullHolder);
    if (icon) skullHolder->stamp(icon, 0, 0);
  } else {
    priceText->set_text(std::to_string(item->cost));
    skullHolder->set_visible(false);
  }
}

// Compares the power worn with the power offered: 5 against 3 is bad, 3 against 3 is the plain
// mark, and 0 (nothing worn) against 3 is good.
std::string UI_Merchandise::markFor(double worn, double power) {
  if (worn > power) return "equip_bad_icon";
  if (worn == power) return "equip_icon";
  return "equip_good_icon";
}

// Null hides all the heads; refresh uses this for upgrades and for items that are pure special.
void UI_Merchandise::fillCharacters(const Ref<Item>& forItem) {
  if (!forItem) {
    for (auto& h : headHolders) h->set_visible(false);
    return;
  }
  auto party = Ref<PartyData>(hub().party_data);
  auto candidates = getCharacters(shop->itemClass, forItem->itemType);
  auto factory = Ref<Factory_Defender>(hub().factory_defender);
  for (size_t i = 0; i < headHolders.size(); ++i) {
    auto& holder = headHolders[i];
    // Holders beyond the candidates are hidden, and candidates beyond the holders are not shown.
    if (i >= candidates.size()) {
      holder->set_visible(false);
      continue;
    }
    const auto& c = candidates[i];
    holder->set_visible(true);
    UU::clearSprite(holder);
    const double w = holder->get_width();
    // The mark drawn below is as wide as the head. The holder's width stands in when the head has
    // no width or the icon is used.
    double headW = w;
    if (factory) {
      if (auto head = brushOf(factory->getHeadBitmap(c, nullptr, w))) {
        headW = head->get_width() > 0 ? head->get_width() : w;
        // Aligns the head with the holder's bottom edge: a holder 40 tall and a head 32 tall give
        // y 8. A taller head gets a negative y and starts above the holder.
        holder->stamp(head, 0, whole(holder->get_height() - head->get_height()));
      } else if (auto icon = factory->getIcon(c, nullptr, false, true, false, w)) {
        // Until the defenders' head art is built, the icon stands in for the head.
        holder->stamp(icon, 0, whole(holder->get_height() - icon->get_height()));
      }
    }
    // Stays 0 when the character has nothing equipped in this class, so that an item of positive
    // power is marked as good.
    double worn = 0;
    if (auto e = party->getEquippedItem(c, std::nullopt, shop->itemClass))
      if (auto wornItem = party->fetchItem(e)) worn = wornItem->power;
    const std::string mark = "_hd/ui/doodads/" + markFor(worn, forItem->power);
    // Stamped after the head, so the mark lies over it, at the holder's top left corner.
    if (auto brush = imageBrush(U::loadScaledImage(U::gfx(mark), headW, headW)))
      holder->stamp(brush, 0, 0);
  }
}

// Lists the characters able to equip the item, class by class; this order decides whose head gets
// which holder. The result is empty when there is no party.
std::vector<Ref<Character>> UI_Merchandise::getCharacters(enums::ItemClass itemClass,
                                                          const std::string& itemType) {
  std::vector<Ref<Character>> out;
  if (!OmniData::OMNI || !hub().party_data) return out;
  auto party = Ref<PartyData>(hub().party_data);
  std::vector<std::string> classes;
  // The list is copied, so that adding the hero's class below does not change the party's own
  // list. That class goes last, and so do its heads.
  if (party->_list_classes) classes = *party->_list_classes;
  if (party->_mcguffin) classes.push_back(party->_mcguffin->get_charClass());
  for (const auto& id : classes) {
    auto cls = PartyData::getCharacterClass(id);
    // Classes that are unknown, hidden or unable to equip the item are skipped with all their
    // members.
    if (!cls || cls->isHidden || !cls->canEquip(itemClass, itemType)) continue;
    if (auto members = party->getCharactersFromClass(id))
      for (const auto& c : *members) out.push_back(c);
  }
  return out;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::UI_Merchandise, "com.corvanta.vexil.UI_Merchandise",
                    kite::addons::ui::KtUI) {}
