#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUI.h"
#include "vellum/core/Callable.h"
#include "vexil/app/VEXILPopUp.h"

namespace kite::addons::ui {
class KtUIButton;
class KtUICheckBox;
class KtUISprite;
class KtUIText;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class Character;
class InventoryEntry;
class Item;

// One character row of the quick-equip popup: portrait, name, what the character wears of the
// bought item's class, and a better/equal/worse marker; its layout's mode says which.
class QuickEquipButton : public kite::addons::ui::KtUI {
  VELLUM_CLASS(QuickEquipButton)
 public:
  using Text = vellum::core::Ref<kite::addons::ui::KtUIText>;
  using Sprite = vellum::core::Ref<kite::addons::ui::KtUISprite>;
  static constexpr const char* LAYOUT_ID = "ui/popup_quick_equip_button";

  void init(const XmlElement& data, IEventGetter* receiver, const vellum::core::Ref<KtUI>& parent,
            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue);

  Text charName;
  Sprite itemIcon;
  Text textItemEff;
  Sprite headIcon;
  Sprite headStatus;
  Text textCharLevel;
  Text textEmpty;
  vellum::core::Ref<Character> character;
  vellum::core::Ref<Item> charItem;
  vellum::core::Ref<InventoryEntry> charItemEntry;

  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  // Its own receiver: a request its layout makes ends here.
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  // Fills the row for the character, the entry it wears of the item's class (or none) and the
  // bought item.
  virtual void init(const vellum::core::Ref<Character>& character,
                    const vellum::core::Ref<InventoryEntry>& worn,
                    const vellum::core::Ref<Item>& item);
  void destroy() override;

  // "bad" when the worn power is greater, "equal" when equal, else "good".
  static std::string modeFor(double worn, double power);
};

// Buys an item straight onto a chosen character: one row per character who can use it, an
// optional sale of the item it replaces, and okay. Closing buys nothing.
class Popup_QuickEquip : public VEXILPopUp {
  VELLUM_CLASS(Popup_QuickEquip)
 public:
  using BuyItem = vellum::core::Callable<vellum::core::Ref<InventoryEntry>(const vellum::core::Ref<Item>&)>;
  using SellItem = vellum::core::Callable<bool(const vellum::core::Ref<InventoryEntry>&)>;
  using Refresh = vellum::core::Callable<void()>;
  // Whether the item can be paid for once the entry (none: nothing) is sold.
  using CanAfford = vellum::core::Callable<bool(const vellum::core::Ref<Item>&,
                                                const vellum::core::Ref<InventoryEntry>&)>;
  static constexpr const char* LAYOUT_ID = "ui/popup_quick_equip";

  void init(const vellum::core::Ref<Item>& item, BuyItem fnBuyItem, SellItem fnSellItem,
            Refresh fnRefreshShop, CanAfford fnCanAfford = nullptr);

  BuyItem fnBuyItem;
  SellItem fnSellItem;
  Refresh fnRefreshShop;
  CanAfford fnCanAfford;
  vellum::core::Ref<Item> item;
  std::vector<vellum::core::Ref<QuickEquipButton>> equipButtons;
  vellum::core::Ref<kite::addons::ui::KtUISprite> itemIcon;
  vellum::core::Ref<kite::addons::ui::KtUIText> txtItemEff;
  vellum::core::Ref<kite::addons::ui::KtUIText> txtItemName;
  vellum::core::Ref<kite::addons::ui::KtUIButton> btnOkay;
  bool btnOkayDisabled = true;
  vellum::core::Ref<kite::addons::ui::KtUICheckBox> chkSellOld;
  vellum::core::Ref<QuickEquipButton> selectedBtn;
  vellum::core::Ref<kite::addons::ui::KtUISprite> selecter;

  void destroy() override;
  void update(double elapsed) override;
  void create() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  virtual void onClickButton(const vellum::core::Ref<QuickEquipButton>& row);
  virtual void onOkay();
  // The row of the first hero the item helps (he wears nothing of its class, or a weaker one);
  // with none, none: the dialog opens as any does.
  kite::KtBasic* fingerOpensOn() override;
};

}  // namespace com::corvanta::vexil
