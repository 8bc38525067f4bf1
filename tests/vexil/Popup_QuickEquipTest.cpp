// The quick-equip popup: a row per character who can use the bought item, the old item's sale
// box, and okay buying the item onto the chosen character.
#include "vexil/data/HandState.h"
#include "vexil/data/OmniData.h"
#include "vexil/ui/Popup_QuickEquip.h"

#include <gtest/gtest.h>

#include <functional>

#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIState.h"
#include "vexil/ShopFixture.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VirtualMouse.h"
#include "kite/addons/ui/KtUICursor.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

// Sets up a party of two heroes and a shop, and gives the tests two helpers: buy opens the popup
// from a shop row, press chooses a hero's row in it. What a hero wears is set up with wear before
// buy, so the popup finds it when it is built.
class Popup_QuickEquipTest : public testing::ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    // The order matters: the knight becomes equipButtons[0] and the berserker equipButtons[1], and
    // the tests address the rows by those indices.
    k = member("knight", "k");
    b = member("berserker", "b");
  }
  // Buys the row's item with the box ticked: the popup over the town, once it is built.
  Ref<Popup_QuickEquip> buy(int row) {
    // Only an empty purse is topped up, so a test that sets its own gold keeps it. A test of a
    // party with no gold at all cannot go through this helper.
    if (hub->party_data->gold == 0) hub->party_data->gold = 100;
    shop->selectMerchandise(shop->merchs[row]);
    click("shop_btn_buy");
    pointer.step();
    pointer.step();
    // Null when the sub-state is missing or is another kind of popup, so callers assert the result
    // before they use it.
    return cast<Popup_QuickEquip>(screen->subState);
  }
  // dx and dy count from the row's top left corner. The default of 10, 10 lands inside the row;
  // the edge test passes its own offsets.
  void press(const Ref<QuickEquipButton>& row, double dx = 10, double dy = 10) {
    pressAt(row->x + dx, row->y + dy);
  }
  Ref<Character> k, b;
};

TEST_F(Popup_QuickEquipTest, OpensWithARowPerCharacterAndChangesNothingUntilOkay) {
  hub->party_data->gold = 100;
  ASSERT_TRUE(open());
  wear(k, ItemClass::Weapon, "sword", 3, 0);
  auto popup = buy(1);  // sword 2
  ASSERT_TRUE(popup);
  // Opening the popup takes no gold. At the price of 20 that sword 2 has in the tests below, a
  // purchase made too early would leave 80.
  EXPECT_EQ(hub->party_data->gold, 100);
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 2), 0);
  // Two heroes still give four buttons; those without a hero are hidden, so a row's visibility has
  // to be checked before it is taken for a character.
  ASSERT_EQ(popup->equipButtons.size(), 4u);
  EXPECT_EQ(popup->equipButtons[0]->character, k);
  // The mode compares the new item with the worn one: +2 against the knight's +3 is "bad", while
  // the berserker's empty hand makes the same sword "good".
  EXPECT_EQ(popup->equipButtons[0]->get_currMode(), "bad");
  EXPECT_EQ(popup->equipButtons[0]->textItemEff->text, "+3");
  EXPECT_EQ(popup->equipButtons[1]->character, b);
  EXPECT_EQ(popup->equipButtons[1]->get_currMode(), "good");
  EXPECT_TRUE(popup->equipButtons[1]->textEmpty->visible);
  EXPECT_FALSE(popup->equipButtons[2]->visible);
  EXPECT_EQ(popup->txtItemEff->text, "+2");
  EXPECT_FALSE(popup->btnOkay->visible);
  EXPECT_TRUE(popup->btnOkayDisabled);
  // Called directly, past the hidden button: the handler itself must refuse while no row is
  // chosen.
  popup->onOkay();
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 2), 0);
  // "close" buys nothing.
  popup->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                  vellum::core::Dynamic::array({vellum::core::Dynamic(std::string("close"))}));
  pointer.step();
  EXPECT_FALSE(screen->subState);
  EXPECT_EQ(hub->party_data->gold, 100);
}

// The pad's cancel (and so the keyboard's Back) closes the prompt as its close does, buying
// nothing.
TEST_F(Popup_QuickEquipTest, ThePadsCancelClosesThePromptBuyingNothing) {
  hub->party_data->gold = 100;
  ASSERT_TRUE(open());
  auto popup = buy(1);
  ASSERT_TRUE(popup);
  // What the pad's cancel sends the dialog (this fixture loads no action sets).
  popup->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                  vellum::core::Dynamic::array({vellum::core::Dynamic(std::string("cancel"))}));
  pointer.step();
  EXPECT_FALSE(screen->subState);
  EXPECT_EQ(hub->party_data->gold, 100);
}

TEST_F(Popup_QuickEquipTest, ACurrentPowerOfMinusOneShowsNoPowerAndCountsAsNoItem) {
  // The power is -1 and the level 6. The item has to be in the index before wear asks for a sword
  // of level 6.
  auto weak = make<Item>("$weak", "", ItemClass::Weapon, "sword", -1.0, 10, 6);
  hub->itemIndex->addItem(weak);
  wear(k, ItemClass::Weapon, "sword", 6, 0);
  ASSERT_TRUE(open());
  auto popup = buy(0);
  ASSERT_TRUE(popup);
  // The text stays empty instead of showing the -1, and the row rates the new sword as it would
  // for a hero with nothing in hand.
  EXPECT_EQ(popup->equipButtons[0]->textItemEff->text, "");
  EXPECT_EQ(popup->equipButtons[0]->get_currMode(), "good");
}

TEST_F(Popup_QuickEquipTest, AUniqueOldItemCannotBeSoldAndTheBoxIsGreyedAndUnticked) {
  wear(k, ItemClass::Weapon, "sword", 5, 0);
  ASSERT_TRUE(open());
  auto popup = buy(0);
  ASSERT_TRUE(popup);
  // Ticked before any row is chosen, so the press on the knight's row has to clear the tick as
  // well as grey the box.
  popup->chkSellOld->set_checked(true);
  press(popup->equipButtons[0]);
  EXPECT_EQ(popup->selectedBtn, popup->equipButtons[0]);
  EXPECT_TRUE(popup->chkSellOld->visible);
  EXPECT_FALSE(popup->chkSellOld->active);
  EXPECT_FALSE(popup->chkSellOld->checked);
  EXPECT_EQ(popup->chkSellOld->get_text().value_or(""), "A unique item can't be sold.");
  EXPECT_EQ(popup->chkSellOld->colorTransform.redMultiplier, 0.75);
  EXPECT_TRUE(popup->btnOkay->visible);
  // A row without a current item hides the box.
  press(popup->equipButtons[1]);
  EXPECT_FALSE(popup->chkSellOld->visible);
}

TEST_F(Popup_QuickEquipTest, OkayWithTheBoxSellsTheOldItemFirstThenBuysAndEquips) {
  (*hub->itemIndex->getItemList(ItemClass::Weapon, "sword"))[0]->cost = 9;
  // With the cost set to 9 the sale is expected to pay 5, which is half of it, 4.5, taken up;
  // whole-number halving would give 4.
  auto old = wear(k, ItemClass::Weapon, "sword", 1, 0);
  hub->party_data->gold = 20;
  ASSERT_TRUE(open());
  auto popup = buy(1);  // sword 2 for 20
  ASSERT_TRUE(popup);
  press(popup->equipButtons[0]);
  EXPECT_EQ(popup->chkSellOld->get_text().value_or(""), "Sell the old weapon for 5 scrap");
  EXPECT_EQ(popup->chkSellOld->colorTransform.blueMultiplier, 1.0);
  popup->chkSellOld->set_checked(true);
  // Goes in as the button's own click event, so the route from "btn_okay" to the purchase is
  // covered too; other tests call onOkay directly.
  popup->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                  vellum::core::Dynamic::array({vellum::core::Dynamic(std::string("btn_okay"))}));
  // 20 held + 5 from the sale - 20 for sword 2 = 5.
  EXPECT_EQ(hub->party_data->gold, 5);
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 1), 0);
  auto worn = hub->party_data->getEquippedItem(k, std::nullopt, ItemClass::Weapon);
  ASSERT_TRUE(worn);
  EXPECT_EQ(worn->level, 2);
  EXPECT_EQ(shop->merchs[1]->ownedAmountText->text, "x1");
}

TEST_F(Popup_QuickEquipTest, ABarterPriceInTheSoldItemsKindIsCheckedAgainWithoutIt) {
  // Sword 2 costs two swords 1, and the sale takes the worn one.
  struct Case {
    int spare;  // swords 1 owned besides the worn one
    bool bought;
  };
  // The worn sword counts towards the price of two, so both cases open the popup. With one spare
  // the party owns 2, the sale would leave 1, and the okay must refuse. With two spares it owns 3,
  // the sale leaves 2, and those pay the price.
  for (const Case& c : {Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.spare);
    auto sword2 = (*hub->itemIndex->getItemList(ItemClass::Weapon, "sword"))[1];
    ASSERT_EQ(sword2->level, 2);
    sword2->cost = 2;
    // The price's kind is written as class, type and level; cost then says how many of that item
    // are asked for, not an amount of gold.
    sword2->cost_type = "weapon,sword,1";
    wear(k, ItemClass::Weapon, "sword", 1, 0);
    for (int i = 0; i < c.spare; ++i) own(ItemClass::Weapon, "sword", 1);
    hub->party_data->gold = 50;
    ASSERT_TRUE(open());
    auto popup = buy(1);
    ASSERT_TRUE(popup) << "affordable before the sale";
    press(popup->equipButtons[0]);
    popup->chkSellOld->set_checked(true);
    ASSERT_TRUE(popup->chkSellOld->active);
    popup->onOkay();
    auto worn = hub->party_data->getEquippedItem(k, std::nullopt, ItemClass::Weapon);
    ASSERT_TRUE(worn);
    if (c.bought) {
      EXPECT_EQ(worn->level, 2);
      EXPECT_EQ(count(ItemClass::Weapon, "sword", 1), 0) << "one sold, two paid";
      EXPECT_GT(hub->party_data->gold, 50) << "the sale paid";
    } else {
      EXPECT_EQ(worn->level, 1) << "nothing bought";
      // The count includes the worn sword: 1 worn + 1 spare. The refusal must come before the
      // sale, or this would read 1 and the gold would be above 50.
      EXPECT_EQ(count(ItemClass::Weapon, "sword", 1), 2) << "nothing sold";
      EXPECT_EQ(count(ItemClass::Weapon, "sword", 2), 0);
      EXPECT_EQ(hub->party_data->gold, 50);
    }
    // The next case starts from an empty armoury.
    popup->close();
    pointer.step();
    for (int level : {1, 2})
      while (auto e = hub->party_data->_inventory->getItem(ItemClass::Weapon, "sword", level, "*")) {
        // Taken off before it is removed, so that no hero is left wearing an entry the inventory
        // no longer has. The removal is also what ends the loop, as getItem would otherwise find
        // the same sword again.
        if (e->isEquipped()) hub->party_data->unequipItemEntry(e);
        hub->party_data->_inventory->removeItem(e);
      }
  }
}

TEST_F(Popup_QuickEquipTest, OkayWithoutTheBoxKeepsTheOldItemUnworn) {
  auto old = wear(k, ItemClass::Weapon, "sword", 1, 0);
  // A second sword of the same level in another slot. The new one must replace the sword in slot
  // 0, so both old swords stay owned and only the first loses its owner.
  wear(k, ItemClass::Weapon, "sword", 1, 2);
  hub->party_data->gold = 20;
  ASSERT_TRUE(open());
  auto popup = buy(1);
  ASSERT_TRUE(popup);
  press(popup->equipButtons[0]);
  popup->onOkay();
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 1), 2);
  EXPECT_TRUE(old->owner.empty());
  EXPECT_EQ(hub->party_data->getEquippedItem(k, 0, std::nullopt)->level, 2);
  EXPECT_EQ(hub->party_data->gold, 0);
}

// At the cap the old item comes off only when its sale makes room for the new one: unsold, the
// okay is refused and told, and the hero keeps what he wore.
TEST_F(Popup_QuickEquipTest, AtTheCapOnlyASaleMakesRoomForTheNewItem) {
  for (bool sell : {false, true}) {
    SCOPED_TRACE(sell ? "sold" : "kept");
    auto old = wear(k, ItemClass::Weapon, "sword", 1, 0);
    // Fills up to the cap with the worn sword counted in. The filler is neither sword 1 nor sword
    // 2, as the counts of 0 below show, so the cleanup leaves it in place; in the second round the
    // newly worn sword alone brings the inventory back to the cap.
    fill(hub->party_data->_inventory);
    hub->party_data->gold = 20;
    ASSERT_TRUE(open());
    auto popup = buy(1);  // sword 2 for 20
    ASSERT_TRUE(popup) << "the popup opens: a sale may make room";
    press(popup->equipButtons[0]);
    popup->chkSellOld->set_checked(sell);
    popup->onOkay();
    pointer.step();
    auto worn = hub->party_data->getEquippedItem(k, std::nullopt, ItemClass::Weapon);
    ASSERT_TRUE(worn);
    // Holds in both rounds: a refusal changes nothing, and a sale takes one item out before the
    // purchase puts one in.
    EXPECT_EQ(hub->party_data->_inventory->size(), Inventory::MAX_SAVED_ITEMS);
    if (sell) {
      EXPECT_EQ(notice(*popup), "<none>");
      EXPECT_EQ(worn->level, 2);
      EXPECT_EQ(count(ItemClass::Weapon, "sword", 1), 0);
      EXPECT_EQ(hub->party_data->gold, 5) << "20 + the sale's 5 - 20";
    } else {
      EXPECT_NE(notice(*popup).find("4096"), std::string::npos) << notice(*popup);
      EXPECT_EQ(worn, old) << "the old item stays on";
      EXPECT_EQ(count(ItemClass::Weapon, "sword", 2), 0);
      EXPECT_EQ(hub->party_data->gold, 20);
      EXPECT_EQ(screen->subState, popup) << "the popup stays for the sale";
    }
    popup->close();
    pointer.step();
    while (auto e = hub->party_data->_inventory->getItem(ItemClass::Weapon, "sword", 2, "*")) {
      hub->party_data->unequipItemEntry(e);
      hub->party_data->_inventory->removeItem(e);
    }
    while (auto e = hub->party_data->_inventory->getItem(ItemClass::Weapon, "sword", 1, "*")) {
      hub->party_data->unequipItemEntry(e);
      hub->party_data->_inventory->removeItem(e);
    }
  }
}

// Opened after a key, the hand stands on the first hero the item helps: past one who wears it
// already (it stood on the first row whatever he wore).
TEST_F(Popup_QuickEquipTest, TheKeysHandOpensOnTheFirstHeroTheItemHelps) {
  // One round of the test: wear prepares the heroes before the shop opens, and hand is the name of
  // the widget the cursor should start on. Those names count from 1, so "hero_1" is
  // equipButtons[0].
  struct Step {
    const char* what;
    std::function<void()> wear;
    const char* hand;
  };
  const Step steps[] = {
      {"neither wears a sword", [] {}, "hero_1"},
      {"the knight wears the very sword", [this] { wear(k, ItemClass::Weapon, "sword", 2, 0); },
       "hero_2"},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.wear();
    ASSERT_TRUE(open());
    // Set before buy, because the popup is built during that call and has to find the keyboard as
    // the last input used.
    OmniData::OMNI->hand->lastInputMoved = GameInput::LAST_INPUT_KEYBOARD;
    auto popup = buy(1);  // sword 2
    ASSERT_TRUE(popup);
    // Waits up to 10 steps for the cursor and stops as soon as it shows; the assertion after the
    // loop reports one that never came.
    for (int i = 0; i < 10 && !(popup->cursor && popup->cursor->visible); ++i) pointer.step();
    ASSERT_TRUE(popup->cursor && popup->cursor->visible) << "the keys' hand shows";
    ASSERT_TRUE(popup->cursor->getCurrentWidget());
    EXPECT_EQ(popup->cursor->getCurrentWidget()->get_name().value_or("?"), st.hand);
    popup->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                    vellum::core::Dynamic::array({vellum::core::Dynamic(std::string("close"))}));
    pointer.step();
    ASSERT_FALSE(screen->subState);
  }
  OmniData::OMNI->hand->lastInputMoved = GameInput::LAST_INPUT_MOUSE;
}

TEST_F(Popup_QuickEquipTest, APressOnARowsEdgeChoosesNothing) {
  ASSERT_TRUE(open());
  auto popup = buy(0);
  ASSERT_TRUE(popup);
  auto row = popup->equipButtons[0];
  // The bounds are strict: an x offset of 0 lies on the left edge and a y offset equal to the
  // height on the bottom edge, and neither chooses the row. One pixel in from the corner does.
  press(row, 0, 10);
  EXPECT_FALSE(popup->selectedBtn);
  press(row, 10, row->get_height());
  EXPECT_FALSE(popup->selectedBtn);
  press(row, 1, 1);
  EXPECT_EQ(popup->selectedBtn, row);
  EXPECT_TRUE(popup->selecter->visible);
}

// A UI state the engine can create by name, the game's first screen before the town.
class QuickEquipSdlScreen : public kite::addons::ui::KtUIState {
  VELLUM_CLASS(QuickEquipSdlScreen)
};

}  // namespace
}  // namespace com::corvanta::vexil

// Stands at global scope with the full class name, which is why the namespaces are closed above
// and opened again below.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::QuickEquipSdlScreen, "test.vexil.QuickEquipSdlScreen",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}

namespace com::corvanta::vexil {
namespace {

// The gamepad's cursor-driven mouse: the software pointer presses a row, then okay.
TEST_F(Popup_QuickEquipTest, TheSoftwareMouseChoosesARowAndPressesOkay) {
  hub->party_data->gold = 20;
  appBegin(QuickEquipSdlScreen::staticClass());
  ASSERT_TRUE(shop);
  screen->onItem(0);
  shop->selectMerchandise(shop->merchs[1]);
  click("shop_btn_buy");
  // Repeats the steps of buy with pump, since here the running app's frames build the popup and
  // not the fixture's pointer.
  pump(3);
  auto popup = cast<Popup_QuickEquip>(screen->subState);
  ASSERT_TRUE(popup);
  auto mouse = VEXILState::virtualMouse;
  ASSERT_TRUE(mouse);
  auto row = popup->equipButtons[1];  // the berserker
  // The move gets a frame of its own before the press, and three more frames follow so that the
  // click is handled before the test looks at the result.
  auto clickAt = [&](double x, double y) {
    mouse->setWindowPosition(x, y);
    pump(1);
    mouse->click();
    pump(3);
  };
  clickAt(row->x + 20, row->y + 20);
  EXPECT_EQ(popup->selectedBtn, row);
  EXPECT_TRUE(popup->btnOkay->visible);
  // Works only after the row was clicked, as okay stays hidden until a hero is chosen.
  clickAt(popup->btnOkay->x + 10, popup->btnOkay->y + 10);
  auto worn = hub->party_data->getEquippedItem(b, 0, std::nullopt);
  ASSERT_TRUE(worn);
  EXPECT_EQ(worn->level, 2);
  EXPECT_EQ(hub->party_data->gold, 0);
  // Dropped before appEnd, so that these two references do not keep the popup and its row alive
  // past the end of the app.
  popup = nullptr;
  row = nullptr;
  appEnd();
}

}  // namespace
}  // namespace com::corvanta::vexil
