/*
 * Exercises the drop-down menu from construction to destruction, mostly by reading the positions,
 * entries and selection that a call leaves behind. Small helpers build item lists and flatten a
 * menu's entries back to ids and label texts for comparison. Tests that need focus or mouse input
 * put the menu into a MenuEventState that is opened first, then read what that state recorded. A
 * mouse click is a press followed by a release, and the release lands wherever the pointer was
 * left. The game is sized to 800 x 600 before each test because the automatic drop direction is
 * measured against its height.
 */
#include "kite/addons/ui/KtUIDropDownMenu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MenuTestUtil.h"
#include "UITestUtil.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "vellum/geom/Rectangle.h"
#include "vellum/core/Reflect.h"
#include "vellum/events/MouseEvent.h"

namespace kite::addons::ui {
namespace {

using testing::MenuEventState;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::core::Reflect;
using Direction = KtUIDropDownMenuDropDirection;
using Items = KtUIDropDownMenu::Items;

// Keeps the order of the pairs, which matters because the menu selects the first item and setters
// take the first match.
Items items(const std::vector<std::pair<std::string, std::string>>& pairs) {
  Items out;
  for (const auto& [name, label] : pairs) out.push_back(make<StrNameLabel>(name, label));
  return out;
}

Items twoItems() { return items({{"a", "A"}, {"b", "B"}}); }

// An entry without a name reads as "null", so a missing id shows up in a comparison instead of
// failing on the empty optional.
std::vector<std::string> names(const Ref<KtUIDropDownMenu>& menu) {
  std::vector<std::string> out;
  for (const auto& entry : menu->list) out.push_back(entry->name.value_or("null"));
  return out;
}

// Reads the text the entry displays, not the item it was built from, so relabelling is visible
// here.
std::vector<std::string> labels(const Ref<KtUIDropDownMenu>& menu) {
  std::vector<std::string> out;
  for (const auto& entry : menu->list) out.push_back(entry->label->text);
  return out;
}

class KtUIDropDownMenuTest : public testing::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    // The height of 600 is what the 560 and 561 cases of the direction test are measured against.
    KtG::resizeGame(800, 600);
  }
  // A menu in an open UI state that records the events it gets.
  Ref<KtUIDropDownMenu> inState(double x, double y, const std::optional<Items>& data,
                                KtUIDropDownMenu::Callback callback = nullptr) {
    // Each call makes a fresh state, so a test that loops starts every round with an empty event
    // record.
    state = make<MenuEventState>();
    // The state is open before the menu is made, which lets a test check that construction itself
    // does not take the focus.
    open(state);
    auto menu = make<KtUIDropDownMenu>(x, y, data, callback);
    state->add(menu);
    return menu;
  }
  // The pointer moves first and a step runs before the button goes down, so the widgets have seen
  // the new position by the time the press arrives. The second step lets them act on the press.
  void press(double x, double y) {
    stage->setPointerPosition(x, y);
    step();
    stage->dispatchEvent(
        make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
    step();
  }
  // Takes no position: the button goes up wherever the pointer was last set. Move the pointer
  // between press and release to avoid completing a click.
  void release() {
    stage->dispatchEvent(
        make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
    step();
  }
  // Holds the state made by the latest inState call; it stays null in tests that build a menu on
  // its own.
  Ref<MenuEventState> state;
};

// The header is 120 x 20 at (10, 30), so the panel starts at 30 + 20 = 50 and is 2 * 20 = 40 high.
// Entries sit one pixel inside it: x is 10 + 1 = 11, the width 120 - 2 = 118 and the height 20 - 1
// = 19, while the row step stays 20.
TEST_F(KtUIDropDownMenuTest, ABuiltMenuShowsItsFirstItemWithTheListClosedBelowTheHeader) {
  auto menu = make<KtUIDropDownMenu>(10, 30, twoItems());
  const auto& back = menu->header->background;
  EXPECT_EQ(back->x, 10);
  EXPECT_EQ(back->y, 30);
  EXPECT_EQ(back->get_width(), 120);
  EXPECT_EQ(back->get_height(), 20);
  EXPECT_EQ(menu->dropPanel->x, 10);
  EXPECT_EQ(menu->dropPanel->y, 50);
  EXPECT_EQ(menu->dropPanel->get_width(), 120);
  EXPECT_EQ(menu->dropPanel->get_height(), 40);
  EXPECT_FALSE(menu->dropPanel->visible);
  ASSERT_EQ(menu->list.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(menu->list[k]->x, 11) << k;
    EXPECT_EQ(menu->list[k]->get_width(), 118) << k;
    EXPECT_EQ(menu->list[k]->get_height(), 19) << k;
    EXPECT_EQ(menu->list[k]->y, 50 + 20.0 * k) << k;
    EXPECT_FALSE(menu->list[k]->visible) << k;
    // Entries do not report their own clicks to the UI; the menu reports the choice as one event
    // of its own.
    EXPECT_FALSE(menu->list[k]->broadcastToKtUI) << k;
  }
  EXPECT_EQ(names(menu), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(menu->get_selectedId(), "a");
  EXPECT_EQ(menu->get_selectedLabel(), "A");
  EXPECT_EQ(menu->header->text->text, "A");
  // Panel, entries, then the header over them.
  auto members = menu->get_members();
  // Four members are the panel, two entries and the header. Members added later draw over earlier
  // ones, so this order is part of the look.
  ASSERT_EQ(members->size(), 4u);
  EXPECT_EQ((*members)[0], menu->dropPanel);
  EXPECT_EQ((*members)[1], menu->list[0]);
  EXPECT_EQ((*members)[2], menu->list[1]);
  EXPECT_EQ((*members)[3], menu->header);
}

// Automatic opens downwards while the menu's y plus the panel height stays within the game height.
// At 561 the sum is 601, so the list goes above the header, at 561 - 40 = 521. A fixed direction
// is obeyed even off screen: Up at 30 gives 30 - 40 = -10.
TEST_F(KtUIDropDownMenuTest, TheListOpensWhereTheDirectionSays) {
  struct Case {
    Direction direction;
    double y;
    double panelY;
  };
  const Case cases[] = {
      {Direction::Automatic, 560, 580},  // 560 + 40 = 600 does not pass a 600-high game
      {Direction::Automatic, 561, 521},
      {Direction::Automatic, 30, 50},
      {Direction::Up, 30, -10},
      {Direction::Down, 561, 581},
  };
  for (const Case& c : cases) {
    auto menu = make<KtUIDropDownMenu>(0, c.y, twoItems());
    menu->set_dropDirection(c.direction);
    EXPECT_EQ(menu->dropsUp(), c.panelY < c.y) << c.y;
    EXPECT_EQ(menu->dropPanel->y, c.panelY) << c.y;
    EXPECT_EQ(menu->list[0]->y, c.panelY) << c.y;
    // The first item is at the top of the panel in both directions; opening upwards does not
    // reverse the rows.
    EXPECT_EQ(menu->list[1]->y, c.panelY + 20) << c.y;
  }
}

// The automatic choice is not made again on a move. At y = 100 there is room below, yet the panel
// goes to 100 - 40 = 60 and the second entry to 80. Setting a direction does place the list again:
// 100 + 20 = 120.
TEST_F(KtUIDropDownMenuTest, MovingTheMenuKeepsTheDirectionItWasPlacedIn) {
  auto menu = make<KtUIDropDownMenu>(0, 561, twoItems());
  EXPECT_EQ(menu->dropPanel->y, 521);
  menu->set_y(100);  // the list still opens upwards
  EXPECT_EQ(menu->dropPanel->y, 60);
  EXPECT_EQ(menu->list[1]->y, 80);
  menu->set_dropDirection(Direction::Down);
  EXPECT_EQ(menu->dropPanel->y, 120);
  EXPECT_EQ(menu->list[1]->y, 140);
}

// The steps run in order on one menu, and each expects the selection the step before it left.
// Adding or moving a step changes what the later rows must expect.
TEST_F(KtUIDropDownMenuTest, SelectionSettersPickTheFirstMatchAndIgnoreUnknownValues) {
  auto menu = make<KtUIDropDownMenu>(0, 0, items({{"a", "A"}, {"b", "Same"}, {"c", "Same"}}));
  struct Step {
    const char* what;
    std::function<void()> write;
    std::string id, label, header;
  };
  // Setters return the value they were given even when nothing matches and the selection stays. A
  // shared label picks "b", the first match, but when "c" is already selected its own label keeps
  // "c". selectSomething with an unknown pair changes the header text alone, so header and
  // selected label can differ.
  const Step steps[] = {
      {"unknown id", [&] { EXPECT_EQ(menu->set_selectedId("zz"), "zz"); }, "a", "A", "A"},
      {"unknown label", [&] { EXPECT_EQ(menu->set_selectedLabel("ZZ"), "ZZ"); }, "a", "A", "A"},
      {"shared label", [&] { menu->set_selectedLabel("Same"); }, "b", "Same", "Same"},
      {"id", [&] { menu->set_selectedId("c"); }, "c", "Same", "Same"},
      {"label of the selected", [&] { menu->set_selectedLabel("Same"); }, "c", "Same", "Same"},
      {"unknown pair", [&] { menu->selectSomething("x", "Shown"); }, "c", "Same", "Shown"},
      {"known pair", [&] { menu->selectSomething("a", "A"); }, "a", "A", "A"},
  };
  for (const Step& s : steps) {
    s.write();
    EXPECT_EQ(menu->get_selectedId(), s.id) << s.what;
    EXPECT_EQ(menu->get_selectedLabel(), s.label) << s.what;
    EXPECT_EQ(menu->header->text->text, s.header) << s.what;
  }
}

// Covers both directions of a size change: five items down to three, then five up to seven with
// the list open. Surviving entries are the same objects with new names and labels, so references
// to them held elsewhere stay valid.
TEST_F(KtUIDropDownMenuTest, SetDataReusesHidesAndDestroysEntries) {
  const Items five = items({{"1", "one"}, {"2", "two"}, {"3", "three"}, {"4", "four"}, {"5", "five"}});
  {
    auto menu = make<KtUIDropDownMenu>(0, 0, five);
    // A copy of the list, not a reference: it keeps the two dropped entries alive so that their
    // destroyed flag can still be read.
    const auto before = menu->list;
    menu->setData(items({{"x", "X"}, {"y", "Y"}, {"z", "Z"}}));
    ASSERT_EQ(menu->list.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(menu->list[i], before[i]) << i;
    EXPECT_EQ(names(menu), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(labels(menu), (std::vector<std::string>{"X", "Y", "Z"}));
    for (size_t i = 3; i < 5; ++i) {
      EXPECT_TRUE(before[i]->get_destroyed()) << i;
      EXPECT_FALSE(menu->hasThis(before[i])) << i;
    }
    // Panel, three entries and header make five; a removal that left empty slots would give seven.
    EXPECT_EQ(menu->get_members()->size(), 5u) << "the removed slots are closed";
    // The old selection does not survive new data; the first of the new items takes over.
    EXPECT_EQ(menu->get_selectedId(), "x");
    EXPECT_EQ(menu->header->text->text, "X");
    EXPECT_EQ(menu->dropPanel->get_height(), 60);
  }
  {
    auto menu = make<KtUIDropDownMenu>(0, 0, five);
    // Opened before the data changes, to show that reused entries stay visible while added ones do
    // not follow the open state.
    menu->showList(true);
    const auto before = menu->list;
    menu->setData(items({{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}, {"e", "E"}, {"f", "F"},
                         {"g", "G"}}));
    ASSERT_EQ(menu->list.size(), 7u);
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(menu->list[i], before[i]) << i;
      EXPECT_TRUE(menu->list[i]->visible) << i;
    }
    auto members = menu->get_members();
    // Panel, five old entries, header and two new entries make nine. The header keeps index 6, so
    // entry 5 lands at 5 + 2 = 7 and entry 6 at 8.
    ASSERT_EQ(members->size(), 9u);
    EXPECT_EQ((*members)[6], menu->header);
    for (size_t i = 5; i < 7; ++i) {
      EXPECT_FALSE(menu->list[i]->visible) << "a new entry starts hidden, list open or not";
      EXPECT_EQ((*members)[i + 2], menu->list[i]) << "new entries follow the header";
      // Rows continue below the old ones: entry 5 is at 20 + 5 * 20 = 120.
      EXPECT_EQ(menu->list[i]->y, 20 + 20.0 * i);
    }
    EXPECT_EQ(menu->dropPanel->get_height(), 140);
  }
}

// A missing list differs from an empty one: nullopt keeps entries, labels and selection and only
// restores positions, while an empty list removes the entries. The entry pushed to 300 comes back
// to 20 + 20 = 40.
TEST_F(KtUIDropDownMenuTest, SetDataWithoutAListOnlyPlacesTheEntriesAgain) {
  auto menu = make<KtUIDropDownMenu>(0, 0, twoItems());
  menu->set_selectedId("b");
  menu->list[1]->set_y(300);
  menu->setData(std::nullopt);
  EXPECT_EQ(menu->list[1]->y, 40);
  EXPECT_EQ(menu->get_selectedId(), "b");
  EXPECT_EQ(labels(menu), (std::vector<std::string>{"A", "B"}));
}

// Reaches the empty state in three ways: an empty list at construction, an empty list set later,
// and no list at all. In the two built that way the selected id is nullopt rather than an empty
// string, though the header text is empty.
TEST_F(KtUIDropDownMenuTest, AnEmptyListMakesNoEntryAndNoSelection) {
  auto empty = make<KtUIDropDownMenu>(0, 0, Items());
  EXPECT_TRUE(empty->list.empty());
  EXPECT_EQ(empty->get_selectedId(), std::nullopt);
  EXPECT_EQ(empty->header->text->text, "");

  auto menu = make<KtUIDropDownMenu>(0, 0, twoItems());
  menu->setData(Items());
  EXPECT_TRUE(menu->list.empty());
  // Just the panel and the header are left.
  EXPECT_EQ(menu->get_members()->size(), 2u);

  auto none = make<KtUIDropDownMenu>(0, 0, std::nullopt);
  EXPECT_TRUE(none->list.empty());
  EXPECT_EQ(none->getPanelHeight(), 0);
  EXPECT_EQ(none->get_selectedId(), std::nullopt);
  EXPECT_EQ(none->header->text->text, "");
}

// Buttons passed in are used as they are, not copied. They are moved to x = 100 + 1 = 101 and to
// rows from y = 120, and sized to the full 120 x 20, unlike built entries, which are 118 x 19. The
// menu does not attach its click handling, so a click neither selects, closes nor calls back.
TEST_F(KtUIDropDownMenuTest, GivenButtonsBecomeEntriesWithoutTheMenusCallbacks) {
  std::vector<std::string> chosen;
  KtUIDropDownMenu::Buttons buttons = {make<KtUIButton>(0, 0, std::string("one")),
                                       make<KtUIButton>(0, 0, std::string("two"))};
  // Gives the button an id of its own, so a callback wrongly wired to it would have something to
  // add to chosen.
  buttons[1]->name = "second";
  state = make<MenuEventState>();
  open(state);
  auto menu = make<KtUIDropDownMenu>(
      100, 100, std::nullopt, [&](const std::string& id) { chosen.push_back(id); }, nullptr,
      nullptr, buttons);
  state->add(menu);
  ASSERT_EQ(menu->list.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(menu->list[k], buttons[k]);
    EXPECT_EQ(buttons[k]->x, 101);
    EXPECT_EQ(buttons[k]->y, 120 + 20.0 * k);
    EXPECT_EQ(buttons[k]->get_width(), 120);
    EXPECT_EQ(buttons[k]->get_height(), 20);
  }
  EXPECT_EQ(menu->get_selectedId(), std::nullopt) << "no selection";
  EXPECT_EQ(menu->dropPanel->get_height(), 40);
  menu->showList(true);
  // Fires the button's click directly, without pointer or frames.
  buttons[1]->forceStateHandler("click_button");
  EXPECT_TRUE(menu->dropPanel->visible) << "choosing a given button does not close the list";
  EXPECT_TRUE(chosen.empty());
}

// Showing the menu again must bring back the list as it was. The closed round guards against a
// set_visible that shows every part, the open round against one that forgets the list.
TEST_F(KtUIDropDownMenuTest, HidingTheMenuKeepsTheListOpenOrClosed) {
  for (bool open : {true, false}) {
    auto menu = make<KtUIDropDownMenu>(0, 0, twoItems());
    if (open) menu->showList(true);
    EXPECT_FALSE(menu->set_visible(false));
    EXPECT_FALSE(menu->header->visible);
    EXPECT_TRUE(menu->set_visible(true));
    EXPECT_TRUE(menu->header->visible);
    EXPECT_EQ(menu->dropPanel->visible, open);
    for (const auto& entry : menu->list) EXPECT_EQ(entry->visible, open);
  }
}

// The header and the selected label hold the text from the time of selection, so they still read
// "A" after entry 0 becomes "Alpha". Unknown ids and an index past the end are ignored.
TEST_F(KtUIDropDownMenuTest, RelabellingAnEntryLeavesTheHeaderAndTheSelection) {
  auto menu = make<KtUIDropDownMenu>(0, 0, twoItems());
  menu->changeLabelByIndex(0, "Alpha");
  menu->changeLabelById("b", "Beta");
  menu->changeLabelById("zz", "none");
  menu->changeLabelByIndex(2, "none");
  EXPECT_EQ(labels(menu), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(menu->header->text->text, "A");
  EXPECT_EQ(menu->get_selectedLabel(), "A");
  // Lookups answer null for a negative index, an index equal to the count and an unknown id, so
  // callers must check the result.
  EXPECT_EQ(menu->getBtnByIndex(-1), nullptr);
  EXPECT_EQ(menu->getBtnByIndex(2), nullptr);
  EXPECT_EQ(menu->getBtnById("zz"), nullptr);
  EXPECT_EQ(menu->getBtnById("b"), menu->list[1]);
}

// Without index ids the text serves as both id and label; with them the id is the position written
// as text, "0" and "1", and the label is unchanged. Index ids keep items with equal texts apart.
TEST_F(KtUIDropDownMenuTest, PlainTextsBecomeItems) {
  struct Case {
    bool indexIds;
    std::vector<std::string> names;
  };
  for (const Case& c : {Case{false, {"x", "y"}}, Case{true, {"0", "1"}}}) {
    const Items out = KtUIDropDownMenu::makeStrIdLabelArray({"x", "y"}, c.indexIds);
    ASSERT_EQ(out.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(out[i]->name, c.names[i]);
      EXPECT_EQ(out[i]->label, i == 0 ? "x" : "y");
    }
  }
}

// onDropdown toggles: the first call opens the list and takes the focus, the second closes it and
// gives the focus up.
TEST_F(KtUIDropDownMenuTest, AnOpenListHoldsTheLayoutFocus) {
  auto menu = inState(0, 0, twoItems());
  EXPECT_EQ(state->_ui->get_focus(), nullptr) << "construction leaves the focus alone";
  menu->onDropdown();
  EXPECT_TRUE(menu->dropPanel->visible);
  // The focus is held as an IKtUIWidget, so the menu is converted to that base before the
  // addresses are compared.
  EXPECT_EQ(state->_ui->get_focus().get(), static_cast<IKtUIWidget*>(menu.get()));
  // Entries are switched in both flags, since an entry that was hidden but still active could go
  // on reacting to the mouse.
  for (const auto& entry : menu->list) EXPECT_TRUE(entry->visible && entry->active);
  menu->onDropdown();
  EXPECT_FALSE(menu->dropPanel->visible);
  EXPECT_EQ(state->_ui->get_focus(), nullptr);
  for (const auto& entry : menu->list) EXPECT_FALSE(entry->visible || entry->active);
}

// Fixes the order on a choice: select and update the header, close the list, run the callback,
// then send the event. A callback may therefore read the new selection and reopen or change the
// menu.
TEST_F(KtUIDropDownMenuTest, ChoosingAnEntrySelectsClosesCallsBackThenReports) {
  for (bool broadcast : {true, false}) {
    std::vector<std::string> order;
    // Declared before the menu is made because the callback captures it by reference and reads it
    // later, once it has been assigned.
    Ref<KtUIDropDownMenu> menu;
    menu = inState(0, 0, twoItems(), [&](const std::string& id) {
      order.push_back("callback " + id + (menu->dropPanel->visible ? " open" : " closed") + " " +
                      menu->header->text->text);
      EXPECT_TRUE(state->got.empty()) << "the callback comes before the event";
    });
    menu->broadcastToKtUI = broadcast;
    auto params = make<vellum::core::DynamicArray>();
    params->push_back(Dynamic(7));
    menu->set_params(params);
    menu->showList(true);
    menu->onClickItem(1);
    EXPECT_EQ(order, (std::vector<std::string>{"callback b closed B"}));
    EXPECT_EQ(menu->get_selectedId(), "b");
    EXPECT_EQ(state->_ui->get_focus(), nullptr);
    // Turning broadcasting off silences the event but not the callback, which has already been
    // checked above.
    if (broadcast) {
      EXPECT_EQ(state->got, (std::vector<std::string>{"click_dropdown b"}));
      EXPECT_EQ(state->lastSender.get(), static_cast<IKtUIWidget*>(menu.get()));
      // The event carries the very array that was set, not an equal copy.
      EXPECT_EQ(state->lastParams, params);
    } else {
      EXPECT_TRUE(state->got.empty());
    }
  }
}

// The header covers y 100 to 120 and the first entry starts at 120, so presses at 105 and 125 fall
// on the menu's own parts and must leave the list open.
TEST_F(KtUIDropDownMenuTest, ALeftPressOutsideClosesTheList) {
  auto menu = inState(100, 100, twoItems());
  struct Point {
    const char* what;
    double x, y;
  };
  for (const Point& p : {Point{"header", 150, 105}, Point{"entry", 150, 125}}) {
    menu->showList(true);
    press(p.x, p.y);
    EXPECT_TRUE(menu->dropPanel->visible) << p.what;
    // A release over the same button would complete a click, which toggles or chooses and so
    // closes the list for another reason.
    stage->setPointerPosition(700, 10);  // let go away from every button
    step();
    release();
  }
  menu->showList(true);
  press(400, 400);
  EXPECT_FALSE(menu->dropPanel->visible) << "closed on the press, before any release";
  EXPECT_EQ(state->_ui->get_focus(), nullptr);
  // Dismissing the list is not a choice, so no event is sent.
  EXPECT_TRUE(state->got.empty());
}

// Runs the whole path with the mouse: a click on the header opens, and a click at y = 145 hits the
// second entry, which starts at 120 + 20 = 140.
TEST_F(KtUIDropDownMenuTest, ClicksOpenOnTheHeaderAndChooseOnAnEntry) {
  std::vector<std::string> chosen;
  auto menu = inState(100, 100, twoItems(), [&](const std::string& id) { chosen.push_back(id); });
  press(110, 110);  // the hit area spans the header from its left edge
  release();
  EXPECT_TRUE(menu->dropPanel->visible);
  press(150, 145);  // the second entry
  release();
  EXPECT_FALSE(menu->dropPanel->visible);
  EXPECT_EQ(chosen, (std::vector<std::string>{"b"}));
  EXPECT_EQ(menu->header->text->text, "B");
  EXPECT_EQ(state->got, (std::vector<std::string>{"click_dropdown b"}))
      << "the header's button reports nothing of its own";
  menu->set_skipButtonUpdate(true);
  press(110, 110);
  release();
  EXPECT_FALSE(menu->dropPanel->visible) << "a muted header ignores clicks";
}

// The button is as wide as the header so that all of it can be clicked, but its picture is a 20
// pixel frame moved right by a negative offset: 120 - 20 = 100. The text width follows the
// background instead, so in the 120 and 200 case the button is 120 wide and the text 200.
TEST_F(KtUIDropDownMenuTest, TheHeaderButtonSpansTheHeaderAndDrawsItsArrowAtTheRightEnd) {
  struct Case {
    int32_t width;
    double backWidth;
  };
  for (const Case& c : {Case{120, 120}, Case{120, 200}, Case{160, 160}}) {
    Ref<KtSprite> back;
    // Left null when the widths agree, so those rows check the background the header makes for
    // itself.
    if (c.backWidth != c.width)
      back = make<KtUI9SliceSprite>(0, 0, KtUIAssets::IMG_BOX,
                                    vellum::geom::Rectangle(0, 0, c.backWidth, 20),
                                    std::vector<int32_t>{1, 1, 14, 14});
    auto header = make<KtUIDropDownHeader>(c.width, back);
    const auto& button = header->button;
    EXPECT_EQ(button->x, 0) << c.width;
    EXPECT_EQ(button->get_width(), c.width) << c.width;
    EXPECT_EQ(button->frameWidth, 20) << c.width;
    EXPECT_EQ(-button->offset->x, c.width - 20) << "the picture's left edge, " << c.width;
    EXPECT_EQ(header->text->get_fieldWidth(), c.backWidth) << c.width;
    EXPECT_EQ(header->text->x, 2);
    EXPECT_EQ(header->text->y, 4);
    auto members = header->get_members();
    ASSERT_EQ(members->size(), 3u);
    EXPECT_EQ((*members)[0], header->background);
    EXPECT_EQ((*members)[1], header->button);
    EXPECT_EQ((*members)[2], header->text);
  }
}

// Names used by reflection must reach the setters, not plain fields: selecting by name has to
// change the header text as well.
TEST_F(KtUIDropDownMenuTest, WritesByNameRunTheSetters) {
  auto object = Reflect::createInstance("kite.addons.ui.KtUIDropDownMenu");
  ASSERT_TRUE(Reflect::is<KtUIDropDownMenu>(object.get()));
  auto menu = vellum::core::cast<KtUIDropDownMenu>(object);
  // An instance created by name has no items, and unknown ids are ignored, so the data must come
  // before the selection.
  menu->setData(twoItems());
  Reflect::setProperty(*menu, "selectedId", Dynamic("b"));
  EXPECT_EQ(menu->header->text->text, "B");
  Reflect::setProperty(*menu, "selectedLabel", Dynamic("A"));
  EXPECT_EQ(menu->get_selectedId(), "a");
  EXPECT_EQ(Reflect::getProperty(*menu, "selectedId").as<std::string>(), "a");
  Reflect::setProperty(*menu, "dropDirection", Dynamic(static_cast<int32_t>(Direction::Up)));
  // The menu is at y = 0 with two rows, so opening upwards puts the panel at 0 - 2 * 20 = -40.
  EXPECT_EQ(menu->dropPanel->y, -40);
  auto params = make<vellum::core::DynamicArray>();
  Reflect::setProperty(*menu, "params", Dynamic(params));
  EXPECT_EQ(menu->params, params);
  Reflect::setProperty(*menu, "skipButtonUpdate", Dynamic(true));
  EXPECT_TRUE(menu->skipButtonUpdate());
  EXPECT_EQ(Reflect::createInstance("kite.addons.ui.KtUIDropDownHeader")->getClass().name(),
            "kite.addons.ui.KtUIDropDownHeader");
  EXPECT_EQ(vellum::core::Enum<Direction>::fromString("Automatic"), Direction::Automatic);
  EXPECT_EQ(vellum::core::EnumInfo<Direction>::typeName,
            "kite.addons.ui.KtUIDropDownMenuDropDirection");
}

// The parts are held here first because destroy clears the menu's own references to them. The
// header object stays, with its button gone, so the second destroy has to cope with a null panel,
// an empty list and an already emptied header.
TEST_F(KtUIDropDownMenuTest, DestroyingReachesThePartsTwiceHarmlessly) {
  auto menu = make<KtUIDropDownMenu>(0, 0, twoItems());
  auto panel = menu->dropPanel;
  auto entry = menu->list[0];
  menu->destroy();
  EXPECT_EQ(menu->dropPanel, nullptr);
  EXPECT_TRUE(menu->list.empty());
  EXPECT_TRUE(panel->get_destroyed());
  EXPECT_TRUE(entry->get_destroyed());
  EXPECT_NE(menu->header, nullptr);
  EXPECT_EQ(menu->header->button, nullptr);
  menu->destroy();
}

}  // namespace
}  // namespace kite::addons::ui
