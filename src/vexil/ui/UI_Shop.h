#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUI.h"
#include "vexil/data/DontShowRule.h"
#include "vexil/enums/ItemClass.h"
#include "vexil/ui/UI_Merchandise.h"
#include "vexil/util/StructStringStringPair.h"

namespace kite::addons::ui {
class KtUI9SliceSprite;
class KtUICheckBox;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class ITownHost;

// The town's shop panel: for one item class it lists the town's stock, the party's own items
// of the selected type, or the town's upgrades of owned items, on a fixed page of rows, and
// buys, sells or upgrades the selected row for gold or barter goods. Its own receiver of events
// and requests; the town forwards it every event whose first parameter starts with "shop".
//
// Made with make<UI_Shop>(data, town, superIndex, tongue) while the town's layout loads.
class UI_Shop : public kite::addons::ui::KtUI {
  VELLUM_CLASS(UI_Shop)
 public:
  using Button = vellum::core::Ref<kite::addons::ui::KtUIButton>;
  using Text = vellum::core::Ref<kite::addons::ui::KtUIText>;
  using Pairs = std::shared_ptr<std::vector<vellum::core::Ref<StructStringStringPair>>>;
  using Listing = std::vector<vellum::core::Ref<ShopListing>>;

  static constexpr const char* LAYOUT_ID = "ui/ui_shop";
  static constexpr int BUY = 0;
  static constexpr int SELL = 1;
  static constexpr int UPGRADE = 2;

  // Without `now` only the layout base is made: build() makes the rest.
  void init(const XmlElement& data, ITownHost* town, const vellum::core::Ref<KtUI>& superIndex,
            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue, bool now = true);
  // The construction after the layout base, once: the town screen builds its hidden panel in
  // a frame after its opening, or at once when it is wanted first.
  void build();
  bool built() const { return _built; }
  // The rows of the layout's merchandise lines, made ahead of build() in a frame of their own
  // so that no frame makes the whole panel; build() takes them in order and makes any more.
  void buildRows();
  bool rowsBuilt() const { return _rowsBuilt; }
  const std::vector<vellum::core::Ref<UI_Merchandise>>& rowsAhead() const { return _rowsAhead; }

  enums::ItemClass itemClass = enums::ItemClass::Weapon;
  std::string itemType;
  int32_t selected_item_tab = 0;
  int32_t shopMode = BUY;
  std::vector<vellum::core::Ref<UI_Merchandise>> merchs;
  std::vector<Button> tabbtns;
  Pairs arrayListItems;
  Pairs arrayListUpgrades;
  std::shared_ptr<std::vector<vellum::core::Ref<DontShowRule>>> arrayListDontShows;
  Button tabBuy;
  Button tabSell;
  Button btnScrollUp;
  Button btnScrollDown;
  Text txtScrollUp;
  Text txtScrollDown;
  Text txtColumn2, txtColumn3, txtColumn4, txtColumn5;
  Text txtUpgradeColumn;
  vellum::core::Ref<kite::addons::ui::KtUICheckBox> chkEquipAfter;
  vellum::core::Ref<kite::addons::ui::KtUICheckBox> chkShowEquipped;
  Text txtScrap;
  vellum::core::Ref<kite::addons::ui::KtUISprite> iconScrap;
  vellum::core::Ref<kite::addons::ui::KtUI9SliceSprite> selecter;
  int32_t currentScroll = 0;
  vellum::core::Ref<UI_Merchandise> selectedMerch;
  Button tabUpgrade;
  ITownHost* town = nullptr;

  virtual void showScrapIcon();
  virtual void showBarterIcons(const std::vector<vellum::core::Ref<Item>>& goods);
  virtual void updateBarterMoney(const std::vector<vellum::core::Ref<Item>>& goods);
  virtual void setup(enums::ItemClass itemClass);
  virtual bool isSellMode() { return shopMode == SELL; }
  virtual bool isBuyMode() { return shopMode == BUY; }
  virtual bool isUpgradeMode() { return shopMode == UPGRADE; }
  virtual void setupItemTabs();
  virtual void selectItemTabByType(const std::string& type);
  virtual void selectItemTab(int32_t index);
  virtual void setShopMode(int32_t mode);
  virtual void toggleUpgradeUI(bool on);
  virtual std::string getScrapTxt();
  virtual void refreshMerchandises(int32_t scroll = 0);
  virtual std::vector<vellum::core::Ref<Item>> getBarterItems(const Listing& listing);
  virtual void refreshScrollLabels(int32_t total = 0);
  virtual void selectMerchandise(const vellum::core::Ref<UI_Merchandise>& row);
  virtual std::string getTabCategory(int32_t index);
  virtual void onBuy();
  virtual void clearBarterIcons();
  virtual void onSell();
  // Whether the party can pay the item's price, counting without `givenUp` (an entry about
  // to be sold or traded in; a barter price in its own kind cannot be paid with it).
  virtual bool canAfford(const vellum::core::Ref<Item>& item,
                         const vellum::core::Ref<InventoryEntry>& givenUp = nullptr);
  virtual void payForItem(const vellum::core::Ref<Item>& item);
  virtual void onUpgrade();
  // Null, with nothing paid, when the inventory would refuse the item (a unique one held, or
  // no room left once the price is paid).
  virtual vellum::core::Ref<InventoryEntry> buyItem(const vellum::core::Ref<Item>& item);
  virtual bool sellItem(const vellum::core::Ref<InventoryEntry>& entry);
  virtual bool shopHasUpgrades();
  virtual int32_t getSelectedMerchIndex();

  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  void destroy() override;

  // The listing the rows were last filled from.
  Listing listing;

  // "Weapon", "Armor", "Accessory", "NonEquip": the class as its enumeration prints.
  static std::string className(enums::ItemClass itemClass);
  // The id of a barter good's widgets: printed class, "_", type, "_", level.
  static std::string barterId(const vellum::core::Ref<Item>& good);
  // The parts of a text between commas, as written (an empty text is one empty part).
  static std::vector<std::string> split(const std::string& text);
  // Whether a cost type is a price in gold: empty or exactly "gold".
  static bool isGoldPrice(const std::string& costType);
  // How many inventory items paying the item's price takes: its barter count, else none.
  static size_t goodsPaid(const vellum::core::Ref<Item>& item);

 private:
  bool _built = false;
  bool _rowsBuilt = false;
  ITownHost* _buildFor = nullptr;
  // Made by buildRows, not yet taken by the layout.
  std::vector<vellum::core::Ref<UI_Merchandise>> _rowsAhead;
  // The town's stock entry of the selected tab; none without one.
  vellum::core::Ref<StructStringStringPair> stockEntry();
  // The shop's refresh after a change: the current mode again, the list at the same scroll.
  void refreshAfterChange();
};

}  // namespace com::corvanta::vexil
