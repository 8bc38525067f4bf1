#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/ui/CustomUIGroup.h"
#include "vexil/util/EggTimer.h"

namespace com::corvanta::vexil {

class Character;
class InventoryEntry;
class IEquipHost;
class Item;

// The party screen's equipment panel: the inventory entries that fit one item slot of one
// character, in the layout's fixed rows scrolled one entry at a time, with a selection frame,
// equip and take-off buttons, a show-worn check box, a notice for a slot with nothing to offer
// and the slot kind's plural name. The first row's widgets are the templates of the others.
class UI_EquipMenu : public CustomUIGroup {
 public:
  using Text = vellum::core::Ref<kite::addons::ui::KtUIText>;
  using Sprite = vellum::core::Ref<kite::addons::ui::KtUISprite>;
  using Button = vellum::core::Ref<kite::addons::ui::KtUIButton>;
  using Entry = vellum::core::Ref<InventoryEntry>;
  using Entries = std::shared_ptr<std::vector<Entry>>;

  static constexpr double DOUBLE_CLICK_TIME = 0.25;
  static constexpr int32_t MIN_HEAD_SIZE = 24;

  // One row of the list.
  struct Row {
    Button row;
    int32_t index = 0;
    Sprite itemIcon;
    vellum::core::Ref<kite::addons::ui::KtUIRegion> itemIconRegion;
    Text itemTxt;
    Text attackTxt;
    Sprite attackUpSpr;
    Sprite attackDnSpr;
    Sprite attackEqSpr;
    Sprite ownerSpr;
    Text ownerTxt;
    Text nobodyTxt;
    vellum::geom::Rectangle rect;
    Entry itemEntry;
  };
  using RowRef = std::shared_ptr<Row>;

  // The ids of the row widgets, in the order the rows take them.
  static const std::vector<std::string>& rowWidgetIds();

  void init() override;

  vellum::core::Ref<kite::KtSprite> col1, col2, col3;
  Button btnEquip;
  Button btnUnequip;
  Button btnScrollUp;
  Button btnScrollDown;
  Text btnScrollUpLabel;
  Text btnScrollDownLabel;
  vellum::core::Ref<kite::addons::ui::KtUI9SliceSprite> _selecter;
  vellum::core::Ref<EggTimer> doubleClick;
  std::vector<RowRef> rows;
  IEquipHost* _stateParty = nullptr;
  vellum::core::Ref<kite::addons::ui::KtUICheckBox> chkEquipped;
  vellum::core::Ref<Item> curItem;
  vellum::core::Ref<Character> curChar;
  int32_t curSlot = 0;
  Entry selectedItem;
  Entries availableItems = std::make_shared<std::vector<Entry>>();
  int32_t scrollIndex = 0;
  Text txtCantEquip;
  Text txtName, txtAttack, txtOwner;
  Text txtEquipClass;

  void update(double elapsed) override;
  void destroy() override;

  virtual void start(IEquipHost* stateParty);
  virtual void prepareRows();
  virtual void refreshItemsFromChar(const vellum::core::Ref<Character>& c, int32_t slot);
  virtual Entry set_selectedItem(const Entry& entry);
  virtual void equipSelectedItem();
  virtual void scrollUp();
  virtual void scrollDown();
  virtual void selectRowFromItem(const Entry& entry);
  virtual void updateRows();
  virtual void updateScrollButtons();
  virtual void fillRow(const RowRef& row, const Entry& entry);
  virtual void setRowVisibility(const RowRef& row, bool visible);
  virtual void setColumnTextsVisible(bool visible);
  virtual vellum::core::Ref<Character> getCurrentItemOwner();
  // A click on the row, unless `click` is false (a selection the panel makes itself, which
  // leaves the double-click window alone).
  virtual void selectRow(const RowRef& row, bool click = true);
  virtual Sprite cloneUISprite(const Sprite& s);
  virtual vellum::core::Ref<kite::addons::ui::KtUIRegion> cloneUIRegion(
      const vellum::core::Ref<kite::addons::ui::KtUIRegion>& r);
  virtual Text cloneUITxt(const Text& t);

 private:
  template <typename T>
  vellum::core::Ref<T> widget(const std::string& name);
  vellum::core::Ref<Character> ownerOf(const Entry& entry);
};

}  // namespace com::corvanta::vexil
