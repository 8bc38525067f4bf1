// The equipment panel on the party screen's own layout: rows from the layout and their clones,
// the list and its filter, notices, scrolling, the rows' columns, selection and the double
// click that equips.
#include "vexil/ui/UI_EquipMenu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "kite/addons/ui/KtUI.h"
#include "vexil/GemFixture.h"
#include "vexil/ui/LevelUpGem.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// Drives the equipment panel through a whole party screen and checks what its rows, labels and
// buttons show and who owns each entry afterwards. SetUp adds classes, a wand and two characters
// to the shared hub; a test then fills the inventory, calls open() for a character and slot, and
// acts on the panel it returns. Commands go in as screen events, pointer clicks or direct panel
// calls. Changes made to the inventory behind the panel's back need a refresh before the rows are
// read. Entries are told apart by reference, since several can have the same name and power.
class EquipMenuTest : public testing::GemFixture {
 protected:
  void SetUp() override {
    GemFixture::SetUp();
    // The empty stat list matters: the wand is the case where the panel has no attack header, no
    // comparison mark and no number to write.
    hub->itemIndex->addDef(def(ItemClass::Weapon, "wand", {}));
    hub->itemIndex->addItem(item(ItemClass::Weapon, "wand", 1, 5));
    // A class that has a weapon slot it cannot use, and a slot of no equipment class.
    hub->list_classes->push_back(makeClass(
        "monk", {slot(ItemClass::Weapon, "none"), slot(ItemClass::NonEquip, "herb")}, nullptr));
    hub->list_classes->push_back(makeClass("mage", {slot(ItemClass::Weapon, "wand")}, nullptr));
    // The third argument is the name the owner column shows when this character wears something.
    hero = make<Character>("mcguffin", "", "keeper", 0.0, 5, nullptr, true);
    hub->party_data->addCharacter(hero);
    // Owners are stored as handles, so an entry this knight wears has the owner "knight_k", while
    // the row shows the name "sir k".
    k = member("knight", "k");
  }
  void TearDown() override {
    // The screen is let go before the base fixture takes down what the screen was built on.
    party = nullptr;
    GemFixture::TearDown();
  }
  // The party screen in equipment mode on the knight's slot.
  Ref<UI_EquipMenu> open(int32_t slot = 0) {
    party = openParty();
    party->selectChar(k);
    party->_selected_item_slot = slot;
    party->enterEquipMode();
    return party->_equipMenu;
  }
  std::vector<Ref<InventoryEntry>> swords(int n) {
    std::vector<Ref<InventoryEntry>> out;
    // The last argument is the power, which cycles through 1, 2, 3: eight swords get 1, 2, 3, 1,
    // 2, 3, 1, 2. Entries 1 and 4 are therefore alike in everything but identity.
    for (int i = 0; i < n; ++i)
      out.push_back(hub->party_data->_inventory->addItem(entry(ItemClass::Weapon, "sword", 1 + i % 3)));
    return out;
  }
  // The entries the visible rows show, by their place in `all` (1 first), 0 for none.
  std::vector<int> shown(const Ref<UI_EquipMenu>& m, const std::vector<Ref<InventoryEntry>>& all) {
    std::vector<int> out;
    for (const auto& r : m->rows) {
      // Hidden rows are skipped rather than reported as 0, so the length of the result is also the
      // number of visible rows.
      if (!r->row->visible) continue;
      auto at = std::find(all.begin(), all.end(), r->itemEntry);
      out.push_back(at == all.end() ? 0 : static_cast<int>(at - all.begin()) + 1);
    }
    return out;
  }
  int equipCommands() {
    int n = 0;
    for (const auto& t : sentEquip) n += t;
    return n;
  }
  std::string layoutText() {
    // Reads the layout from the source tree, so the tests follow the shipped positions and widget
    // names. A file that can't be opened gives an empty string.
    std::ifstream in(std::string(EV_SOURCE_DIR) + "/assets/xml/ui/state_party.xml");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  Ref<Character> hero, k;
  Ref<State_Party> party;
  std::vector<int> sentEquip;
};

TEST_F(EquipMenuTest, RowsRunUntilTheFirstGapAndTheirClonesAreRegisteredByRow) {
  std::string text = layoutText();
  // Row 7 goes in just before the closing tag and leaves numbers missing below it, so the panel
  // must stop at the gap and still build five rows. The changed text has to be registered before
  // open(), which loads the layout.
  text.insert(text.rfind("</layout>"),
              "<button name=\"equip_row7\" x=\"300\" y=\"400\" width=\"470\" height=\"48\" "
              "label=\"\" group=\"equip\"/>\n");
  addText("assets/xml/ui/state_party.xml", text);
  auto m = open();
  ASSERT_EQ(m->rows.size(), 5u);
  auto ui = party->_ui;
  std::set<Ref<kite::KtSprite>> clones;
  for (size_t i = 1; i < 5; ++i) {
    for (size_t w = 0; w < UI_EquipMenu::rowWidgetIds().size(); ++w) {
      // The first row uses the plain ids; a clone's id is the same name with its row index added,
      // such as "equip_item_txt4" for the fifth row.
      const std::string id = UI_EquipMenu::rowWidgetIds()[w] + std::to_string(i);
      auto clone = ui->getAsset(id, false);
      ASSERT_TRUE(clone) << id;
      EXPECT_TRUE(m->hasThis(clone) || !clone->exists) << id << " is in the panel";
      clones.insert(clone);
    }
  }
  // Ten widget ids for each of the four cloned rows make 40. The set holds references, so a widget
  // registered under two ids would bring the count below that.
  EXPECT_EQ(clones.size(), 40u) << "no two clones share a widget";
  EXPECT_FALSE(ui->getAsset("equip_item_icon5", false));
  // Each row's widgets lie one row button lower than the row above's.
  auto t0 = ui->getAsset("equip_item_txt", false), t4 = ui->getAsset("equip_item_txt4", false);
  // Row 4 is four steps of 40 below row 0, so the two texts are 160 apart.
  EXPECT_DOUBLE_EQ(m->rows[4]->nobodyTxt->y - m->rows[0]->nobodyTxt->y, 4 * 40);
  EXPECT_EQ(m->rows[4]->itemIconRegion, ui->getAsset("equip_item_region4", false));
  EXPECT_DOUBLE_EQ(m->rows[3]->rect.y, 420);
  (void)t0;
  (void)t4;
  // The frame draws over every row widget, clones included.
  EXPECT_EQ(m->get_members()->back(), m->_selecter);
}

TEST_F(EquipMenuTest, EightEntriesScrollOneAtATimeOverFiveRows) {
  auto all = swords(8);
  auto m = open();
  EXPECT_EQ(shown(m, all), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(m->btnScrollUp->visible);
  EXPECT_FALSE(m->btnScrollUpLabel->visible);
  EXPECT_TRUE(m->btnScrollDown->visible);
  EXPECT_TRUE(m->btnScrollDownLabel->visible);
  EXPECT_EQ(m->btnScrollDownLabel->text, "3 more");
  EXPECT_EQ(m->txtEquipClass->text, "Swords");
  // This first step goes in as a button event on the screen, which checks that the screen passes
  // the command on to the panel. The later steps call the panel directly.
  party->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                  vellum::core::Dynamic::array({std::string("equip_scroll_down")}));
  EXPECT_EQ(shown(m, all), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(m->btnScrollUpLabel->text, "1 more");
  EXPECT_EQ(m->btnScrollDownLabel->text, "2 more");
  EXPECT_TRUE(m->btnScrollUp->visible);
  m->scrollDown();
  m->scrollDown();
  EXPECT_EQ(shown(m, all), (std::vector<int>{4, 5, 6, 7, 8}));
  EXPECT_FALSE(m->btnScrollDown->visible);
  EXPECT_FALSE(m->btnScrollDownLabel->visible);
  // Scrolling stays within the list, whatever the buttons show.
  m->scrollDown();
  // The last valid index is entries minus rows, 8 - 5 = 3, so the fourth step down changes
  // nothing. Likewise only three of the five steps up below have an effect.
  EXPECT_EQ(m->scrollIndex, 3);
  for (int i = 0; i < 5; ++i) m->scrollUp();
  EXPECT_EQ(m->scrollIndex, 0);
  EXPECT_EQ(shown(m, all), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(EquipMenuTest, ThreeEntriesHideTheLastTwoRowsAndBothScrollButtons) {
  auto all = swords(3);
  auto m = open();
  EXPECT_EQ(shown(m, all), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(m->rows[3]->row->visible);
  EXPECT_FALSE(m->rows[4]->itemTxt->visible);
  EXPECT_FALSE(m->btnScrollUp->visible);
  EXPECT_FALSE(m->btnScrollDown->visible);
  // The text is entries minus rows minus scroll index, here 3 - 5 - 0 = -2, and it is written even
  // though the button is hidden.
  EXPECT_EQ(m->btnScrollDownLabel->text, "-2 more") << "not clamped";
}

TEST_F(EquipMenuTest, NoticesNameWhatTheSlotLacks) {
  auto monk = member("monk", "m");
  auto mage = member("mage", "w");
  auto other = member("knight", "o");
  auto all = swords(2);
  auto m = open();
  struct Case {
    Ref<Character> who;
    int32_t slot;
    bool ticked;
    std::string notice, title;
    bool headers;
    size_t listed;
  };
  // Both swords worn by the other knight.
  hub->party_data->equipItem(other, all[0], 0);
  hub->party_data->equipItem(other, all[1], 2);
  const std::vector<Case> cases{
      {k, 0, false, "Every sword is worn; tick the box to see them.", "", false, 0},
      {k, 0, true, "", "Swords", true, 2},
      {k, 1, false, "The party owns no helms.", "", false, 0},
      {k, 1, true, "The party owns no helms.", "", false, 0},
      {monk, 0, false, "This class cannot wield weapons.", "", false, 0},
      {monk, 1, false, "", "", false, 0},  // no equipment class: nothing listed, no error
      {mage, 0, false, "", "$ITM_W_WAND_PLURAL_NAME", true, 0}};
  // Must come before the loop, as the mage's case expects the title and headers of a list that has
  // an entry in it.
  hub->party_data->_inventory->addItem(entry(ItemClass::Weapon, "wand", 1));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who->get_handle() + " " + std::to_string(c.slot) + (c.ticked ? " ticked" : ""));
    m->chkEquipped->set_checked(c.ticked);
    m->chkEquipped->checked = c.ticked;
    // One panel runs through the cases in order, so each refresh must also clear what the last one
    // left: the title "Swords" from the second case has to be gone in the third. The refresh reads
    // the check box itself, so the box is set first.
    m->refreshItemsFromChar(c.who, c.slot);
    EXPECT_EQ(m->txtCantEquip->text, c.notice);
    EXPECT_EQ(m->txtEquipClass->text, c.title);
    EXPECT_EQ(m->txtName->visible, c.headers);
    EXPECT_EQ(m->txtOwner->visible, c.headers);
    // The mage's count is left out here and checked after the loop, where the wand added above
    // makes it 1.
    if (c.who != mage) {
      EXPECT_EQ(m->availableItems->size(), c.listed);
    }
    EXPECT_FALSE(m->btnEquip->active);
    EXPECT_EQ(m->scrollIndex, 0);
  }
  EXPECT_EQ(m->availableItems->size(), 1u) << "the mage's wand";
  EXPECT_EQ(m->txtAttack->text, "") << "a definition without stats has no stat header";
  m->setColumnTextsVisible(false);
  // The box is still unticked from the last case and both swords are worn, so this list is empty.
  // The header text nevertheless changes from the wand's empty one to "Attack", as it follows the
  // slot's item definition and not the list or the visibility.
  m->refreshItemsFromChar(k, 0);
  m->setColumnTextsVisible(false);
  EXPECT_FALSE(m->txtAttack->visible);
  EXPECT_EQ(m->txtAttack->text, "Attack") << "rewritten while hidden";
}

TEST_F(EquipMenuTest, TheCheckBoxListsWornEntriesTooAndItsCallbackRebuildsTheList) {
  auto all = swords(3);
  hub->party_data->equipItem(k, all[1], 0);
  auto m = open();
  EXPECT_EQ(shown(m, all), (std::vector<int>{1, 3})) << "worn entries, the knight's own too, left out";
  EXPECT_TRUE(m->btnUnequip->active);
  m->selectRow(m->rows[0]);
  m->chkEquipped->set_checked(true);
  m->chkEquipped->checked = true;
  // The callback does more than refilter: the row selected above is dropped and the equip button
  // goes inactive with it.
  m->chkEquipped->callback();
  EXPECT_EQ(shown(m, all), (std::vector<int>{1, 2, 3}));
  // With the box ticked the panel shares the inventory's list, so sorting or removing through
  // availableItems would change the inventory too.
  EXPECT_EQ(m->availableItems.get(),
            hub->party_data->_inventory->getAllItems(ItemClass::Weapon, "sword").get())
      << "the inventory's own list, not a copy";
  EXPECT_FALSE(m->selectedItem) << "back at the top with no selection";
  EXPECT_FALSE(m->btnEquip->active);
}

TEST_F(EquipMenuTest, RowsCompareThePowerWithTheWornItemAndNameTheWearer) {
  auto all = swords(3);  // powers 1, 2, 3
  hub->party_data->equipItem(k, all[1], 0);
  auto m = open();
  m->chkEquipped->checked = true;
  m->refreshItemsFromChar(k, 0);
  // Joins the names of the visible marks, so two marks shown at once would give a string such as
  // "updn" and fail the comparison.
  auto marks = [&](size_t row) {
    const auto& r = m->rows[row];
    return std::string(r->attackUpSpr->visible ? "up" : "") + (r->attackDnSpr->visible ? "dn" : "") +
           (r->attackEqSpr->visible ? "eq" : "");
  };
  // The knight wears power 2, so powers 1, 2 and 3 compare as lower, equal and higher.
  EXPECT_EQ(marks(0), "dn");
  EXPECT_EQ(marks(1), "eq");
  EXPECT_EQ(marks(2), "up");
  EXPECT_EQ(m->rows[0]->attackTxt->text, "1");
  EXPECT_EQ(m->rows[0]->itemTxt->text, "$sword");
  EXPECT_TRUE(m->rows[0]->nobodyTxt->visible);
  EXPECT_FALSE(m->rows[0]->ownerTxt->visible);
  EXPECT_FALSE(m->rows[0]->ownerSpr->visible);
  EXPECT_FALSE(m->rows[1]->nobodyTxt->visible);
  EXPECT_EQ(m->rows[1]->ownerTxt->text, "sir k");
  EXPECT_TRUE(m->rows[1]->ownerSpr->visible);
  EXPECT_TRUE(m->hasThis(m->rows[1]->ownerSpr));
  // The icon is the item's, centred in its region.
  const auto& r = m->rows[0];
  EXPECT_NEAR(r->itemIcon->x + r->itemIcon->get_width() / 2,
              r->itemIconRegion->x + r->itemIconRegion->get_width() / 2, 0.5);
  // The head is never smaller than 24.
  m->rows[1]->rect.height = 20;
  // fillRow redraws a single row for the entry it is given, without touching the list or the
  // selection. A row height of 20 would make the head too small, so the minimum of 24 applies.
  m->fillRow(m->rows[1], all[1]);
  EXPECT_EQ(m->rows[1]->ownerSpr->get_height(), 24);
  // Worn by the protected hero; worn by nobody of the party.
  auto ring = hub->party_data->_inventory->addItem(entry(ItemClass::Accessory, "ring", 1));
  hub->party_data->equipItem(hero, ring, 0);
  m->fillRow(m->rows[2], ring);
  EXPECT_EQ(m->rows[2]->ownerTxt->text, "keeper");
  // The owner is written directly to get a handle that matches no party member. The row then shows
  // neither the "nobody" case's wearer nor a head, only an empty name.
  all[2]->owner = "knight_nobody";
  m->fillRow(m->rows[2], all[2]);
  EXPECT_EQ(m->rows[2]->ownerTxt->text, "");
  EXPECT_FALSE(m->rows[2]->ownerSpr->visible);
  // A definition without stats: no mark, no number.
  auto mage = member("mage", "w");
  auto wand = hub->party_data->_inventory->addItem(entry(ItemClass::Weapon, "wand", 1));
  m->refreshItemsFromChar(mage, 0);
  EXPECT_EQ(m->rows[0]->itemEntry, wand);
  EXPECT_EQ(marks(0), "");
  EXPECT_EQ(m->rows[0]->attackTxt->text, "");
}

TEST_F(EquipMenuTest, TwoClicksWithinAQuarterSecondEquipOnceAndAThirdOpensANewWindow) {
  auto all = swords(3);
  auto m = open();
  m->selectRow(m->rows[0]);
  EXPECT_TRUE(m->_selecter->visible);
  EXPECT_TRUE(m->btnEquip->active);
  EXPECT_DOUBLE_EQ(m->_selecter->y + m->_selecter->get_height() / 2,
                   m->rows[0]->row->y + m->rows[0]->row->get_height() / 2);
  EXPECT_EQ(all[0]->owner, "") << "the window starts closed: one click only selects";
  // The double click is judged by time and not by row: the second click lands on another row and
  // still equips, and it is that row's entry that is worn.
  m->selectRow(m->rows[1]);
  pointer.step();
  EXPECT_EQ(all[1]->owner, "knight_k") << "the second click's entry";
  EXPECT_EQ(all[0]->owner, "");
  // The third click opens a window; it closes after a quarter second.
  m->selectRow(m->rows[0]);
  pointer.step();
  EXPECT_EQ(all[0]->owner, "");
  // Sixteen frames of 1/60 s are about 0.267 s, just past the quarter second, so the next click
  // can't pair with the one before.
  for (int i = 0; i < 16; ++i) m->update(1.0 / 60);
  m->selectRow(m->rows[0]);
  EXPECT_EQ(all[0]->owner, "");
  // A selection the panel makes itself leaves the window alone.
  m->selectRowFromItem(m->rows[0]->itemEntry);
  EXPECT_TRUE(m->doubleClick->active);
  // No row: the frame hides and the selection stays.
  m->selectRow(nullptr);
  EXPECT_FALSE(m->_selecter->visible);
  EXPECT_TRUE(m->selectedItem);
}

TEST_F(EquipMenuTest, ASelectionScrolledOutKeepsTheEquipButtonAndComesBackWithItsRow) {
  auto all = swords(8);
  auto m = open();
  m->selectRow(m->rows[0]);
  // The selection belongs to the entry and not to a row. Scrolling by one takes entry 1 out of
  // view, which hides the frame but leaves the selected item and the equip button as they were.
  m->scrollDown();
  EXPECT_FALSE(m->_selecter->visible);
  EXPECT_EQ(m->selectedItem, all[0]);
  EXPECT_TRUE(m->btnEquip->active);
  m->scrollUp();
  EXPECT_TRUE(m->_selecter->visible);
  EXPECT_DOUBLE_EQ(m->_selecter->y + m->_selecter->get_height() / 2,
                   m->rows[0]->row->y + m->rows[0]->row->get_height() / 2);
  // The equip command equips that entry; the screen refreshes the list.
  m->scrollDown();
  // The selected entry is out of view again, so this shows that the command works from the
  // selection. With the box unticked the newly worn sword leaves the list, and 8 entries become 7.
  party->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                  vellum::core::Dynamic::array({std::string("equip_item")}));
  EXPECT_EQ(all[0]->owner, "knight_k");
  EXPECT_EQ(m->availableItems->size(), 7u);
  EXPECT_TRUE(m->btnUnequip->active);
  EXPECT_FALSE(m->btnEquip->active);
}

TEST_F(EquipMenuTest, EquippingAnEntryAnotherWearsMovesItAndRedrawsBothGems) {
  auto other = member("knight", "o");
  auto all = swords(1);
  hub->party_data->equipItem(other, all[0], 0);
  auto m = open();
  // The only sword is worn by the other knight, so it is listed only with the box ticked. The tick
  // also keeps it in row 0 after the move, where the new wearer's name can be read.
  m->chkEquipped->checked = true;
  m->refreshItemsFromChar(k, 0);
  m->selectRow(m->rows[0]);
  EXPECT_EQ(m->getCurrentItemOwner(), other);
  party->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                  vellum::core::Dynamic::array({std::string("equip_item")}));
  EXPECT_EQ(all[0]->owner, "knight_k");
  EXPECT_EQ(m->rows[0]->ownerTxt->text, "sir k");
  EXPECT_FALSE(hub->party_data->getEquippedItem(other, 0, std::nullopt));
  // The test refreshes no gem itself, so the command must have redrawn the gem of the old wearer
  // as well as that of the new one.
  for (const auto& g : party->gems) {
    if (g->char_ == k) {
      EXPECT_TRUE(g->icon_item1->visible);
    }
    if (g->char_ == other) {
      EXPECT_FALSE(g->icon_item1->visible);
    }
  }
  // Taking it off again through the screen.
  party->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                  vellum::core::Dynamic::array({std::string("unequip_item")}));
  EXPECT_EQ(all[0]->owner, "");
  EXPECT_FALSE(m->btnUnequip->active);
}

TEST_F(EquipMenuTest, APointerDoubleClickOnARowSendsTheEquipCommand) {
  auto all = swords(2);
  auto m = open();
  const auto& r = m->rows[1]->row;
  // A point inside the second row, so that selecting the first row by default could not pass for a
  // hit.
  const double x = r->x + 20, y = r->y + r->get_height() / 2;
  pointer.click(x, y);
  EXPECT_EQ(m->selectedItem, all[1]);
  EXPECT_EQ(all[1]->owner, "");
  // Both clicks go through the pointer and the row's button instead of selectRow, and the second
  // must still fall within the window the first one opened.
  pointer.click(x, y);
  EXPECT_EQ(all[1]->owner, "knight_k");
}

}  // namespace
}  // namespace com::corvanta::vexil
