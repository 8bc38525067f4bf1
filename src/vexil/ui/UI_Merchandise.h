#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUI.h"
#include "vexil/enums/ItemClass.h"

namespace kite::addons::ui {
class KtUIButton;
class KtUISprite;
class KtUIText;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class Character;
class CursorRegion;
class InventoryEntry;
class Item;
class UI_Shop;

// What the shop panel lists and hands to a row: the item shown, the party's entry (sell mode)
// and the owned item an upgrade replaces (upgrade mode); a missing one is null.
class ShopListing : public vellum::core::Object {
 public:
  void init(const vellum::core::Ref<Item>& item = nullptr,
            const vellum::core::Ref<InventoryEntry>& entry = nullptr,
            const vellum::core::Ref<Item>& baseItem = nullptr);
  vellum::core::Ref<Item> item;
  vellum::core::Ref<InventoryEntry> entry;
  vellum::core::Ref<Item> baseItem;
};

// One line of the town shop: the item's name, icon and power (or the old and new power of an
// upgrade), how many the party owns or who wears the copy for sale, the heads of those who could
// use it with a better/worse mark, and its price. Refilled in place by the panel for any
// listing; a click inside its strict area tells the panel "merch_clicked". The keys' and the pad's
// hand points at that area as `pick`, so Return or A selects the row as a click does.
//
// Made with make<UI_Merchandise>(data, receiver, shop, tongue); it ignores data and receiver and
// always loads its own layout with itself as receiver.
class UI_Merchandise : public kite::addons::ui::KtUI {
  VELLUM_CLASS(UI_Merchandise)
 public:
  using Text = vellum::core::Ref<kite::addons::ui::KtUIText>;
  using Sprite = vellum::core::Ref<kite::addons::ui::KtUISprite>;
  using Button = vellum::core::Ref<kite::addons::ui::KtUIButton>;

  static constexpr const char* LAYOUT_ID = "ui/ui_merchandise";
  static constexpr int HEADS = 12;
  // A pure special's description past this many lines shows "..." instead.
  static constexpr int MAX_SPECIAL_LINES = 5;

  void init(const XmlElement& data, IEventGetter* receiver, const vellum::core::Ref<KtUI>& shop,
            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue);

  vellum::core::Ref<Item> item;
  vellum::core::Ref<InventoryEntry> entry;
  vellum::core::Ref<Item> baseItem;
  UI_Shop* shop = nullptr;
  double min_x = 0;
  double min_y = 0;
  double max_x = 0;
  double max_y = 0;
  vellum::core::Ref<kite::KtSprite> col1, col2, col3, col4, col5;
  Text itemText;
  Sprite itemIcon;
  Text powerTxt;
  Text ownerText;
  Sprite ownerIcon;
  Text ownedAmountText;
  Text nobodyText;
  std::vector<Sprite> headHolders;
  Text priceText;
  Sprite skullHolder;
  Text upgradeDescription;
  Text upgradeAfterTxt;
  Text upgradeBeforeTxt;
  Sprite upgradeArrow;
  Button btnBuy;
  Button btnCantAfford;
  // Over the click area, named "row"; drawn as nothing.
  vellum::core::Ref<CursorRegion> pick;
  bool selected = false;

  void update(double elapsed) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  // Its own receiver: a request its layout makes ends here.
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  virtual void select();
  virtual void unselect();
  virtual void refresh(const vellum::core::Ref<ShopListing>& listing);
  virtual void fillCharacters(const vellum::core::Ref<Item>& item);
  void destroy() override;

  // The party members who can use an item of the class and type: by the party's class list and
  // then the hero's class, hidden classes left out, each class's characters in party order.
  static std::vector<vellum::core::Ref<Character>> getCharacters(enums::ItemClass itemClass,
                                                                const std::string& itemType);
  // The equip mark of a worn power against a new one: "equip_bad_icon" when the worn one is
  // stronger, "equip_icon" when equal, else "equip_good_icon".
  static std::string markFor(double worn, double power);

 private:
  void fillPureSpecial();
  void fillPrice(bool upgrade);
  // `pick` over the first four columns, as they stand now.
  void placePick();
};

}  // namespace com::corvanta::vexil
