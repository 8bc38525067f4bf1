// The town shop panel: its listing in the three modes, paging, barter goods, purchases, sales
// and upgrades, and the town screen forwarding its events.
#include "vexil/ui/UI_Shop.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/KtGame.h"
#include "loom/Assets.h"
#include "loom/app/Config.h"
#include "vellum/Lib.h"
#include "vellum/display/Application.h"
#include "vexil/ShopFixture.h"
#include "../../tools/display-demo/ScriptedMouse.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// Adds nothing to the fixture; it gives the tests their suite name and the upgrade tests below a
// base whose SetUp they extend.
class UI_ShopTest : public testing::ShopFixture {};

// The later tests lean on the state checked here: swords 1, 2 and 3 in the first tab, buy mode,
// and the equip box ticked. A test that wants a purchase without the equip dialog has to clear
// that box itself.
TEST_F(UI_ShopTest, TheTownBuildsThePanelWithFiveRowsAndOpensItOnTheFirstTabInBuyMode) {
  ASSERT_TRUE(open());
  EXPECT_EQ(shop->merchs.size(), 5u);
  EXPECT_EQ(shop->town, screen.get());
  EXPECT_EQ(screen->_ui->get_currMode(), "shop");
  EXPECT_EQ(shop->itemClass, ItemClass::Weapon);
  EXPECT_EQ(shop->itemType, "sword");
  EXPECT_EQ(shop->shopMode, UI_Shop::BUY);
  EXPECT_TRUE(shop->chkEquipAfter->checked);
  EXPECT_EQ(shownLevels(), (std::vector<int>{1, 2, 3}));
  // The town stocks two weapon types, sword and dagger, so two tab buttons carry a label and the
  // third is hidden.
  EXPECT_TRUE(shop->tabbtns[0]->visible && shop->tabbtns[1]->visible);
  EXPECT_FALSE(shop->tabbtns[2]->visible);
  EXPECT_EQ(shop->tabbtns[1]->getLabel()->text, "$ITM_W_DAGGER_PLURAL_NAME");
  // Without upgrades for the class the upgrade tab stays hidden.
  EXPECT_FALSE(shop->tabUpgrade->visible);
  EXPECT_EQ(text("shop_col2"), "Attack");
  EXPECT_EQ(text("scrap_text"), ": 0");
}

// The stock string is shown as written, not sorted. The rule on sword 2 names sword 3, and with
// neither owned at first all four records are listed.
TEST_F(UI_ShopTest, BuyModeListsLevelsInWrittenOrderAndHidesOwnedUniquesAndDontShows) {
  (*town->list_items)["weapon"]->front()->b = "3,1,5,2";
  town->list_dont_shows->push_back(make<DontShowRule>("weapon", "sword", 2, 3));
  ASSERT_TRUE(open());
  EXPECT_EQ(shownLevels(), (std::vector<int>{3, 1, 5, 2}));
  EXPECT_EQ(shop->merchs[2]->itemText->text, "$sword (unique)");
  // Sword 5 drops out because it is unique and now owned, and sword 2 drops out through the rule
  // once 3 is owned. Sword 3 is owned too but not unique, so it stays with an "x1" count, which
  // leaves 3 and 1 in their written order.
  own(ItemClass::Weapon, "sword", 5);
  own(ItemClass::Weapon, "sword", 3);
  shop->refreshMerchandises(0);
  EXPECT_EQ(shownLevels(), (std::vector<int>{3, 1}));
  EXPECT_EQ(shop->merchs[0]->ownedAmountText->text, "x1");
}

// The screen is built by hand here, so that the error raised while onItem(0) fills the panel lands
// in the test's own try block.
TEST_F(UI_ShopTest, AStockLevelWithoutAnItemRaisesTheLoadError) {
  (*town->list_items)["weapon"]->front()->b = "1,9";
  screen = make<State_Town>("mill");
  kite::KtG::switchState(screen);
  pointer.step();
  pointer.step();
  // The panel is fetched after the two steps that follow the state switch and before the failing
  // call, so the last check can still use it.
  shop = screen->shop;
  try {
    screen->onItem(0);
    FAIL() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "failed to load item: type: Weaponcategory: sword level: 9");
  }
  // 7 is none of the three modes, and the panel throws for it rather than keeping the mode it had.
  EXPECT_THROW(shop->setShopMode(7), vellum::core::Error);
}

// Seven records on five rows leave 7 - 5 = 2 scroll steps. At offset 1, for example, one record is
// hidden above and one below, so both buttons show "1 more".
TEST_F(UI_ShopTest, SevenRecordsOnFiveRowsPageOneAtATime) {
  (*town->list_items)["weapon"]->front()->b = "1,2,3,1,2,3,1";
  ASSERT_TRUE(open());
  struct Step {
    int scroll;
    bool up;
    std::string upText;
    bool down;
    std::string downText;
  };
  // Each Step describes the panel before the click that ends its turn, so the offset expected in
  // one entry is the result of the previous entry's click.
  for (const Step& s : {Step{0, false, "", true, "2 more"}, Step{1, true, "1 more", true, "1 more"},
                        Step{2, true, "2 more", false, ""}}) {
    SCOPED_TRACE(s.scroll);
    EXPECT_EQ(shop->currentScroll, s.scroll);
    EXPECT_EQ(shop->btnScrollUp->visible, s.up);
    EXPECT_EQ(shop->btnScrollDown->visible, s.down);
    // A label is compared only while its button shows; the empty strings in the table stand for
    // texts that are not checked.
    if (s.up) {
      EXPECT_EQ(text("scroll_up_label"), s.upText);
    }
    if (s.down) {
      EXPECT_EQ(text("scroll_down_label"), s.downText);
    }
    click("shop_scroll_down");
  }
  // Offset 2 skips the first two of 1,2,3,1,2,3,1. It is set directly, so this check doesn't
  // depend on what the third click did.
  shop->refreshMerchandises(2);
  EXPECT_EQ(shownLevels(), (std::vector<int>{3, 1, 2, 3, 1}));
}

TEST_F(UI_ShopTest, ARowsTooltipTakesTheSmallerBackingBelowWidth135) {
  ASSERT_TRUE(open());
  auto tips = screen->tooltips;
  // Looks the target up as either the object or the button of a tooltip entry and returns its
  // title width. A target without a tooltip gives -1, which matches neither expected width, so a
  // missing tooltip fails the test.
  auto widthOf = [&](const Ref<kite::KtSprite>& target) -> double {
    for (const auto& e : tips->list)
      if (e.obj.lock() == target || e.btn.lock() == target) return *e.data->style->titleWidth;
    return -1;
  };
  auto row = shop->merchs[0];
  // The x of the large backing steers the choice: at 100 the tooltip hangs on the smaller backing
  // with width 135, at 300 on the large one with width 275. The refresh after each move makes the
  // row choose again.
  row->getAsset("backing")->set_x(100);
  shop->refreshMerchandises(0);
  EXPECT_EQ(widthOf(row->getAsset("backing_smaller")), 135);
  row->getAsset("backing")->set_x(300);
  shop->refreshMerchandises(0);
  EXPECT_EQ(widthOf(row->getAsset("backing")), 275);
}

// The screen stands still under the equip dialog: the tooltip of the row the pointer rests on
// goes as the dialog opens, rather than staying drawn beside it.
TEST_F(UI_ShopTest, ARowsTooltipIsNotLeftBesideTheEquipDialog) {
  member("knight", "k");  // who wears the sword the dialog asks about
  hub->party_data->gold = 100;
  ASSERT_TRUE(open());
  ASSERT_TRUE(shop->chkEquipAfter->checked);
  auto row = shop->merchs[0];
  pointer.moveTo(row->min_x + 20, row->min_y + 20);
  // The tooltip needs the pointer to rest for a while, hence the run of steps. The assert after it
  // matters: had no tooltip been drawn, the final check would pass without proving anything.
  for (int i = 0; i < 20; ++i) pointer.step();
  ASSERT_TRUE(screen->tooltips->isVisible()) << "the pointer rests on the row";
  // The row is selected by a direct call, so the only button clicked is the buy button, whose
  // click opens the dialog because the equip box is ticked.
  shop->selectMerchandise(row);
  click("shop_btn_buy");
  for (int i = 0; i < 20; ++i) pointer.step();
  ASSERT_TRUE(vellum::core::cast<Popup_QuickEquip>(screen->subState));
  EXPECT_FALSE(screen->tooltips->isVisible());
}

// "Equip right after buying" opens the equip dialog only where a hero of the party can wear
// the item; one no hero wears (a helm for a party of berserkers, who wear swords alone) is
// bought as with the box clear, where the dialog opened with no hero to choose and its okay
// bought nothing.
TEST_F(UI_ShopTest, EquipAfterBuyingAsksOnlyWhereAHeroCanWearTheItem) {
  // The party holds this one hero, so what a berserker can wear decides both cases.
  member("berserker", "b");
  struct Case {
    const char* what;
    ItemClass itemClass;
    const char* type;
    bool asks;
  };
  for (const Case& c : {Case{"a sword the berserker wears", ItemClass::Weapon, "sword", true},
                        Case{"a helm none wears", ItemClass::Armor, "helm", false}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(open());
    ASSERT_TRUE(shop->chkEquipAfter->checked);
    hub->party_data->gold = 100;
    // Each case starts from an empty inventory, so the count checked at the end comes from this
    // purchase alone.
    hub->party_data->_inventory = make<Inventory>();
    // An item made for the case replaces the row's own, which lets a helm be bought from a panel
    // opened on swords. It costs 30, so a purchase made at once leaves 70 of the 100 gold.
    auto it = make<Item>("$x", "", c.itemClass, c.type, 1.0, 30, 1, std::string(), "");
    auto row = shop->merchs[0];
    row->item = it;
    shop->selectMerchandise(row);
    click("shop_btn_buy");
    for (int i = 0; i < 5; ++i) pointer.step();
    EXPECT_EQ(vellum::core::cast<Popup_QuickEquip>(screen->subState) != nullptr, c.asks);
    EXPECT_EQ(hub->party_data->gold, c.asks ? 100 : 70) << "paid at the dialog's okay alone";
    EXPECT_EQ(count(c.itemClass, c.type, 1), c.asks ? 0 : 1);
    // The sword case leaves its dialog open, and it has to be gone before the next case opens the
    // shop again.
    if (screen->subState) screen->closeSubState();
  }
}

// An empty price type or the exact word "gold" means coins. Any other type is read as barter in
// the form class,type,level, with the cost as the number of goods needed.
TEST_F(UI_ShopTest, ThePriceRuleTakesGoldOrThreePartBarter) {
  ASSERT_TRUE(open());
  struct Case {
    std::string what;
    int cost;
    std::string type;
    int gold, herbs;
    bool affordable;
  };
  // Both kinds of price accept an exact match: 30 gold pays 30 and 3 herbs pay 3. "Gold" and
  // "nonequip,herb" lack the three barter parts, so they can't be paid even with 30 gold or 3
  // herbs at hand.
  for (const Case& c : {Case{"gold equal", 30, "", 30, 0, true}, {"gold one short", 30, "", 29, 0, false},
                        {"exact gold word", 30, "gold", 30, 0, true},
                        {"capital Gold is barter", 30, "Gold", 30, 0, false},
                        {"barter 3 of 3", 3, "nonequip,herb,1", 0, 3, true},
                        {"barter 2 of 3", 3, "nonequip,herb,1", 0, 2, false},
                        {"two parts", 1, "nonequip,herb", 0, 3, false}}) {
    SCOPED_TRACE(c.what);
    hub->party_data->gold = c.gold;
    hub->party_data->_inventory = make<Inventory>();
    // Herbs are added one by one because each is an inventory entry of its own; the barter price
    // is met by the number of entries.
    for (int i = 0; i < c.herbs; ++i) own(ItemClass::NonEquip, "herb", 1);
    auto it = make<Item>("$x", "", ItemClass::Weapon, "sword", 1.0, c.cost, 1, std::string(), c.type);
    EXPECT_EQ(shop->canAfford(it), c.affordable);
    // The row decides by the panel's own rule.
    auto row = shop->merchs[0];
    // Selecting the row makes it work out its mode for the item just put in, so this compares the
    // row's verdict with canAfford on the same item.
    row->item = it;
    row->select();
    EXPECT_EQ(row->get_currMode(), c.affordable ? "can_afford" : "cant_afford");
  }
}

TEST_F(UI_ShopTest, BuyingPaysGoldOrConsumesBarterGoodsAndRefusesWhatThePartyCannotPay) {
  ASSERT_TRUE(open());
  shop->chkEquipAfter->set_checked(false);
  // Exactly the price of sword 2, so the first click succeeds at the boundary and the second, with
  // 0 gold left, must be refused.
  hub->party_data->gold = 20;
  shop->refreshMerchandises(0);
  shop->selectMerchandise(shop->merchs[1]);  // sword 2 at 20
  click("shop_btn_buy");
  EXPECT_EQ(hub->party_data->gold, 0);
  EXPECT_EQ(hub->party_data->gold_spent, 20);
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 2), 1);
  // The row is still selected after the purchase, so the second click reaches the buying code and
  // is stopped by the price alone.
  click("shop_btn_buy");
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 2), 1);

  (*town->list_items)["weapon"]->front()->b = "4";
  // Two herbs against a price of three: the row shows the price and the party's stock, and the
  // click below must take neither herb.
  for (int i = 0; i < 2; ++i) own(ItemClass::NonEquip, "herb", 1);
  shop->refreshMerchandises(0);
  shop->selectMerchandise(shop->merchs[0]);
  EXPECT_EQ(shop->merchs[0]->priceText->text, "x3");
  EXPECT_TRUE(shop->merchs[0]->skullHolder->visible);
  // The barter good replaces the money display.
  EXPECT_FALSE(shop->txtScrap->visible);
  EXPECT_TRUE(shown("barter_text_NonEquip_herb_1"));
  EXPECT_EQ(text("barter_text_NonEquip_herb_1"), "x2");
  click("shop_btn_buy");
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 4), 0);
  EXPECT_EQ(count(ItemClass::NonEquip, "herb", 1), 2);
  // A worn good counts and comes off before it is consumed.
  auto worn = own(ItemClass::NonEquip, "herb", 1);
  // An owner name makes this third herb a worn one. With it the party holds exactly three, so the
  // purchase succeeds only if worn goods count towards the price.
  worn->owner = "knight_k";
  shop->selectMerchandise(shop->merchs[0]);
  click("shop_btn_buy");
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 4), 1);
  EXPECT_EQ(count(ItemClass::NonEquip, "herb", 1), 0);
  EXPECT_EQ(text("barter_text_NonEquip_herb_1"), "x0");
  // A mode switch removes the barter widgets.
  click("shop_sell_tab");
  EXPECT_FALSE(shop->hasAsset("barter_text_NonEquip_herb_1"));
}

// At the inventory's cap a purchase is refused before anything is paid, and a notice names the
// cap; a barter price paid in items makes its own room.
TEST_F(UI_ShopTest, AtTheInventorysCapABuyIsRefusedBeforePayingAndTold) {
  // Gold is ample throughout, so the full inventory is the only thing that can stop the first
  // purchase.
  ASSERT_TRUE(open());
  shop->chkEquipAfter->set_checked(false);
  hub->party_data->gold = 100;
  // The herbs go in before the inventory is filled, so they are part of the full count and free
  // three places when they are spent.
  for (int i = 0; i < 3; ++i) own(ItemClass::NonEquip, "herb", 1);
  fill(hub->party_data->_inventory);
  (*town->list_items)["weapon"]->front()->b = "1,2,4";
  shop->refreshMerchandises(0);

  shop->selectMerchandise(shop->merchs[1]);  // sword 2 at 20 gold
  click("shop_btn_buy");
  pointer.step();
  EXPECT_EQ(hub->party_data->gold, 100);
  EXPECT_EQ(hub->party_data->gold_spent, 0);
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 2), 0);
  EXPECT_EQ(shop->merchs[1]->ownedAmountText->text, "x0");
  EXPECT_NE(notice(*screen).find("4096 items"), std::string::npos) << notice(*screen);
  // The shop's own call refuses alike, whoever makes it.
  EXPECT_FALSE(shop->buyItem(shop->merchs[1]->item));
  EXPECT_EQ(hub->party_data->gold, 100);
  screen->closeSubState();
  pointer.step();

  shop->selectMerchandise(shop->merchs[2]);  // sword 4 for 3 herbs
  click("shop_btn_buy");
  pointer.step();
  EXPECT_EQ(notice(*screen), "<none>");
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 4), 1);
  EXPECT_EQ(count(ItemClass::NonEquip, "herb", 1), 0);
  // Three herbs leave and one sword arrives: the cap - 3 + 1 = the cap - 2.
  EXPECT_EQ(hub->party_data->_inventory->size(), Inventory::MAX_SAVED_ITEMS - 2);
  EXPECT_EQ(hub->party_data->gold, 100);
}

TEST_F(UI_ShopTest, WithoutASelectedRowTheButtonDoesNothing) {
  ASSERT_TRUE(open());
  hub->party_data->gold = 100;
  // With the box clear a click would buy at once, so unchanged gold shows that the missing
  // selection stopped it and not a waiting dialog.
  shop->chkEquipAfter->set_checked(false);
  click("shop_btn_buy");
  EXPECT_EQ(hub->party_data->gold, 100);
  EXPECT_EQ(shop->getSelectedMerchIndex(), -1);
}

// Half of 5 is 2.5 and pays 3, and a cost of 1 still pays 1. Only an item that costs nothing sells
// for nothing.
TEST_F(UI_ShopTest, SellingPaysHalfTheCostRoundedUp) {
  ASSERT_TRUE(open());
  click("shop_tab2");
  click("shop_sell_tab");
  ASSERT_EQ(shop->itemType, "dagger");
  struct Case {
    int level, cost, pays;
  };
  for (const Case& c : {Case{1, 5, 3}, {2, 4, 2}, {3, 1, 1}, {4, 0, 0}, {5, 7, 4}}) {
    SCOPED_TRACE(c.cost);
    // One dagger of the level is owned at a time and sold within its case, so it is the sole entry
    // and stands in the first row.
    auto e = own(ItemClass::Weapon, "dagger", c.level);
    shop->refreshMerchandises(0);
    ASSERT_TRUE(shop->merchs[0]->visible);
    EXPECT_EQ(shop->merchs[0]->priceText->text, std::to_string(c.pays));
    const int before = hub->party_data->gold;
    shop->selectMerchandise(shop->merchs[0]);
    click("shop_btn_buy");
    EXPECT_EQ(hub->party_data->gold - before, c.pays);
    EXPECT_EQ(count(ItemClass::Weapon, "dagger", c.level), 0);
  }
  // Sales add to the gold but leave the running total of gold spent alone.
  EXPECT_EQ(hub->party_data->gold_spent, 0);
}

TEST_F(UI_ShopTest, AWornItemIsListedOnlyWithTheBoxAndSoldOffItsWearer) {
  auto k = member("knight", "k");
  // A level 3 sword in slot 2. It costs 30, so the sale below brings 15.
  auto e = wear(k, ItemClass::Weapon, "sword", 3, 2);
  ASSERT_TRUE(open());
  click("shop_sell_tab");
  EXPECT_TRUE(shownLevels().empty());
  EXPECT_FALSE(shop->txtColumn2->visible);
  // The refresh after the box is set applies the new filter to the list, which now includes worn
  // items.
  shop->chkShowEquipped->set_checked(true);
  shop->refreshMerchandises(0);
  ASSERT_EQ(shownLevels(), (std::vector<int>{3}));
  EXPECT_EQ(shop->merchs[0]->ownerText->text, "sir k");
  shop->selectMerchandise(shop->merchs[0]);
  click("shop_btn_buy");
  EXPECT_EQ(hub->party_data->gold, 15);
  EXPECT_FALSE(hub->party_data->getEquippedItem(k, 2, std::nullopt));
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 3), 0);
  // Unique items are never offered for sale.
  own(ItemClass::Weapon, "sword", 5);
  shop->refreshMerchandises(0);
  EXPECT_TRUE(shownLevels().empty());
}

TEST_F(UI_ShopTest, SellingTheLastRowOfAListScrolledToTwoStepsBackAndSelectsTheRowAbove) {
  ASSERT_TRUE(open());
  click("shop_sell_tab");
  // Levels run 1,2,3,1,2,3,1, which keeps clear of the unique sword 5 that would not be listed for
  // sale.
  for (int i = 0; i < 7; ++i) own(ItemClass::Weapon, "sword", 1 + i % 3);
  shop->refreshMerchandises(2);
  ASSERT_EQ(shownLevels().size(), 5u);
  shop->selectMerchandise(shop->merchs[4]);
  click("shop_btn_buy");
  // Six records on five rows allow an offset of 1 at most, so the old offset of 2 is pulled back
  // by one.
  EXPECT_EQ(shop->currentScroll, 1);
  EXPECT_EQ(shownLevels().size(), 5u);
  // The list still fills the rows: the selection stays.
  EXPECT_EQ(shop->selectedMerch, shop->merchs[4]);
  // The first sale leaves five records, offset 0 and full rows. The second leaves four, so the
  // fifth row is empty and the selection moves up to the fourth.
  for (int i = 0; i < 2; ++i) {
    shop->selectMerchandise(shop->merchs[4]);
    click("shop_btn_buy");
  }
  EXPECT_EQ(shop->currentScroll, 0);
  EXPECT_EQ(shownLevels().size(), 4u);
  EXPECT_EQ(shop->selectedMerch, shop->merchs[3]);
  EXPECT_TRUE(shop->merchs[3]->selected);
}

class UI_ShopUpgradeTest : public UI_ShopTest {
 protected:
  // The base SetUp goes first because it creates the town whose stock and upgrade lists are
  // changed here.
  void SetUp() override {
    UI_ShopTest::SetUp();
    // Swords 1 and 2 are improved to 2 and 3.
    (*town->list_items)["weapon"]->front()->b = "1,2";
    TownEntry::addTo(town->list_upgrades, "weapon", "sword", "2,3");
  }
};

// A class with upgrades opens in upgrade mode, and a press on the buy tab doesn't leave it.
TEST_F(UI_ShopUpgradeTest, AClassWithUpgradesStaysInUpgradeModeAndListsOwnedBasesOnly) {
  ASSERT_TRUE(open());
  EXPECT_EQ(shop->shopMode, UI_Shop::UPGRADE);
  EXPECT_FALSE(shop->tabSell->visible);
  EXPECT_TRUE(shownLevels().empty());
  EXPECT_EQ(text("txt_you_have_no"), "The party owns no sword this smith can improve.");
  EXPECT_FALSE(shop->txtColumn5->visible);
  click("shop_buy_tab");
  EXPECT_EQ(shop->shopMode, UI_Shop::UPGRADE);
  // The row's level is that of the result, 3, not of the owned base, 2. The step from 1 to 2 isn't
  // listed because no sword 1 is owned.
  own(ItemClass::Weapon, "sword", 2);
  shop->refreshMerchandises(0);
  EXPECT_EQ(shownLevels(), (std::vector<int>{3}));
  EXPECT_EQ(shop->merchs[0]->upgradeBeforeTxt->text, "2");
  EXPECT_EQ(shop->merchs[0]->upgradeAfterTxt->text, "3");
  EXPECT_EQ(shop->merchs[0]->priceText->text, "x30");
  EXPECT_EQ(text("txt_you_have_no"), "");
}

TEST_F(UI_ShopUpgradeTest, AnUpgradeKeepsTheWearerAndTheSlotAndCostsTheFullPrice) {
  auto k = member("knight", "k");
  wear(k, ItemClass::Weapon, "sword", 1, 2);
  // Sword 2 costs 20 and the old sword earns no discount, so 5 gold remain. The next step, to
  // sword 3 at 30, is then out of reach.
  hub->party_data->gold = 25;
  ASSERT_TRUE(open());
  ASSERT_EQ(shownLevels(), (std::vector<int>{2}));
  shop->selectMerchandise(shop->merchs[0]);
  click("shop_btn_buy");
  EXPECT_EQ(hub->party_data->gold, 5);
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 1), 0);
  // The slot is looked up again because the check is about whatever the knight now wears in it: a
  // level 2 sword with the same owner and slot number.
  auto worn = hub->party_data->getEquippedItem(k, 2, std::nullopt);
  ASSERT_TRUE(worn);
  EXPECT_EQ(worn->level, 2);
  EXPECT_EQ(worn->owner, "knight_k");
  EXPECT_EQ(worn->owner_slot, 2);
  // An unaffordable upgrade changes nothing.
  shop->refreshMerchandises(0);
  shop->selectMerchandise(shop->merchs[0]);
  click("shop_btn_buy");
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 2), 1);
}

TEST_F(UI_ShopTest, TheKeyboardCursorPressingTheSellTabSwitchesToSellMode) {
  // Owning a sword gives sell mode something to list, so the last check proves that the list was
  // rebuilt and not only the mode changed.
  own(ItemClass::Weapon, "sword", 2);
  ASSERT_TRUE(open());
  ASSERT_TRUE(screen->cursor);
  screen->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::KEYS_TAB);
  pointer.step();
  // Jumping to the tab puts the cursor on it without moving the mouse, so the press that follows
  // can only come from the key.
  ASSERT_TRUE(screen->cursor->jumpTo(shop->tabSell));
  pointer.press(kite::input::keyboard::KtKey::ENTER);
  EXPECT_EQ(shop->shopMode, UI_Shop::SELL);
  EXPECT_EQ(shownLevels(), (std::vector<int>{2}));
}

// A UI state the engine can create by name, the game's first screen before the town.
class ShopSdlScreen : public kite::addons::ui::testing::RecordingUIState {
  VELLUM_CLASS(ShopSdlScreen)
};

}  // namespace
}  // namespace com::corvanta::vexil

// The macro is used at global scope, which is why the namespaces are closed above and opened again
// below. The registered constructor lets the engine create the screen from its class.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::ShopSdlScreen, "test.vexil.ShopSdlScreen",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}

namespace com::corvanta::vexil {
namespace {

// Real SDL mouse events through a headless application's loop: a press inside a row selects
// it and a press on its buy button buys.
TEST_F(UI_ShopTest, AnSdlPressInsideARowSelectsItAndItsButtonBuys) {
  hub->party_data->gold = 100;
  appBegin(ShopSdlScreen::staticClass());
  ASSERT_TRUE(shop);
  screen->onItem(0);
  shop->chkEquipAfter->set_checked(false);
  auto row = shop->merchs[1];
  // Move, press and release are each pumped through the loop before the next is queued, so the
  // application meets them as separate events in that order.
  auto press = [&](double x, double y) {
    displayDemo::pushMouse(SDL_MOUSEMOTION, int(x), int(y));
    pump(2);
    displayDemo::pushMouse(SDL_MOUSEBUTTONDOWN, int(x), int(y));
    pump(2);
    displayDemo::pushMouse(SDL_MOUSEBUTTONUP, int(x), int(y));
    pump(2);
  };
  press(row->min_x + 20, row->min_y + 20);
  EXPECT_EQ(shop->selectedMerch, row);
  EXPECT_TRUE(row->btnBuy->visible);
  // The button's position is read after the row is selected, when it is showing. Sword 2 costs 20,
  // which leaves 80 of the 100 gold.
  press(row->btnBuy->x + 10, row->btnBuy->y + 10);
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 2), 1);
  EXPECT_EQ(hub->party_data->gold, 80);
  appEnd();
}

}  // namespace
}  // namespace com::corvanta::vexil
