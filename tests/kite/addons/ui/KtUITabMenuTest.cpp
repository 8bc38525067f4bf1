/*
 * Builds tab menus from small hand-made tabs, background panels and content groups, and checks how
 * the menu places, sorts, selects, reports, resizes and destroys them. A tab and its content group
 * belong together by sharing a name, so the helpers for both set one. Constructing a menu already
 * sorts the tabs and lays them out, so the expected positions follow from the sizes handed to the
 * constructor. Several checks go through reflected properties, which makes the property names part
 * of what is tested.
 */
#include "kite/addons/ui/KtUITabMenu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MenuTestUtil.h"
#include "UITestUtil.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Reflect.h"
#include "vellum/geom/Rectangle.h"

namespace kite::addons::ui {
namespace {

using testing::MenuEventState;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::core::Reflect;
using Tabs = KtUITabMenu::Tabs;

// A label button that records the sizes it is asked to take.
class RecordingTab : public KtUIButton {
 public:
  // One width and height pair per resize call, in call order. The call still goes on to the
  // button, so the recording tab behaves like a real one.
  std::vector<std::pair<double, double>> sizes;
  void resize(double width, double height) override {
    sizes.emplace_back(width, height);
    KtUIButton::resize(width, height);
  }
};

Ref<RecordingTab> tab(const std::string& name, double width = 50, double height = 20) {
  auto t = make<RecordingTab>();
  t->init(0, 0, name);
  t->name = name;
  t->resize(width, height);
  // Drops the sizes recorded while the tab was being set up, so whatever a test finds here was
  // asked for by the menu.
  t->sizes.clear();
  return t;
}

// A background at the origin that can be resized. The default height of 200 is what the 218 in the
// height test builds on.
Ref<KtUI9SliceSprite> panel(double width, double height = 200) {
  return make<KtUI9SliceSprite>(0, 0, KtUIAssets::IMG_CHROME_FLAT,
                                vellum::geom::Rectangle(0, 0, width, height));
}

Ref<KtUIGroup> content(const std::string& name) {
  auto g = make<KtUIGroup>();
  g->name = name;
  return g;
}

// Names in the menu's own order after sorting, not in the order the tabs were given. A missing
// name is written as "null"; the cast result is not checked, so each tab must be a widget.
std::vector<std::string> tabNames(const Ref<KtUITabMenu>& menu) {
  std::vector<std::string> out;
  for (const auto& t : menu->_tabs)
    out.push_back(dynamic_cast<IKtUIWidget*>(t.get())->get_name().value_or("null"));
  return out;
}

bool toggled(const KtUITabMenu::Tab& t) { return t->get_toggled(); }

using KtUITabMenuTest = testing::UIFixture;

// Whole shares of 33 leave 1 pixel of 100, so one tab is a pixel wider; shares of 66 leave 2 of
// 200, so two are. Each x is cut to a whole pixel before the next width is added: 67.67 becomes
// 67, then 67 + 67.67 becomes 134, where adding the uncut widths would give 135.
TEST_F(KtUITabMenuTest, StretchedTabsShareTheWidthTheFirstOnesAPixelWider) {
  struct Case {
    int32_t tabs;
    double width;
    std::vector<double> xs, widths;
  };
  const Case cases[] = {
      {3, 100, {0, 34, 67}, {100.0 / 3 + 1, 100.0 / 3, 100.0 / 3}},
      {3, 200, {0, 67, 134}, {200.0 / 3 + 1, 200.0 / 3 + 1, 200.0 / 3}},
      {4, 200, {0, 50, 100, 150}, {50, 50, 50, 50}},
  };
  for (const Case& c : cases) {
    std::vector<Ref<RecordingTab>> made;
    Tabs tabs;
    for (int32_t i = 0; i < c.tabs; ++i) {
      // The names rise from "a", so sorting keeps the order of creation and made[i] is the menu's
      // tab i. The heights differ, 20, 21, 22 and so on, so that a common height of 20 can only
      // have come from the first tab.
      made.push_back(tab(std::string(1, char('a' + i)), 30, 20 + i));
      tabs.push_back(made.back());
    }
    auto menu = make<KtUITabMenu>(panel(c.width), tabs, std::nullopt, nullptr, true);
    for (int32_t i = 0; i < c.tabs; ++i) {
      // Exactly one resize per tab; this also guards the reads of sizes[0] below.
      ASSERT_EQ(made[i]->sizes.size(), 1u) << c.width;
      EXPECT_EQ(made[i]->x, c.xs[i]) << c.tabs << " over " << c.width << ", tab " << i;
      EXPECT_DOUBLE_EQ(made[i]->sizes[0].first, c.widths[i]) << c.width << ", tab " << i;
      EXPECT_EQ(made[i]->sizes[0].second, 20) << "every tab takes the first one's height";
      if (i > 0) {
        EXPECT_EQ(made[i]->resize_ratio, -1);
      }
    }
  }
}

TEST_F(KtUITabMenuTest, UnstretchedTabsStandSideBySideWithTheSpacing) {
  // With a spacing of 4 the second tab starts at 50 + 4 = 54; without one it starts right at the
  // first tab's right edge.
  for (std::optional<double> spacing : {std::optional<double>(4), std::optional<double>()}) {
    auto a = tab("a", 50), b = tab("b", 60);
    auto menu = make<KtUITabMenu>(panel(200), Tabs{a, b}, std::nullopt, nullptr, false, spacing);
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(b->x, spacing ? 54 : 50);
    EXPECT_TRUE(a->sizes.empty() && b->sizes.empty()) << "no resizing without stretching";
  }
}

// A first tab 20 high puts the background at 20 - 2 = 18. An offset of (5, 3) moves the tabs but
// not the background, so the menu then reaches from 3 to 218 and its height is 215.
TEST_F(KtUITabMenuTest, TheBackgroundTopLiesTwoPixelsAboveTheFirstTabsBottom) {
  struct Case {
    Ref<kite::math::KtPoint> offset;
    double tabX, tabY;
  };
  for (const Case& c : {Case{nullptr, 0, 0}, Case{make<kite::math::KtPoint>(5, 3), 5, 3}}) {
    auto a = tab("a", 50, 20), b = tab("b", 50, 20);
    auto back = panel(200);
    auto menu = make<KtUITabMenu>(back, Tabs{a, b}, std::nullopt, c.offset);
    EXPECT_EQ(a->x, c.tabX);
    EXPECT_EQ(a->y, c.tabY);
    EXPECT_EQ(b->x, c.tabX + 50);
    EXPECT_EQ(back->y, 18) << "whatever the offset's y";
    EXPECT_EQ(menu->get_width(), 200);
    EXPECT_EQ(menu->get_height(), 218 - c.tabY);
  }
  // Without tabs there is no bottom edge to hang from, and the background stays at 0.
  auto bare = make<KtUITabMenu>(panel(200));
  EXPECT_EQ(bare->get_height(), 200);
  EXPECT_EQ(bare->getBack()->y, 0);
}

// Names compare by character code, not as numbers or by alphabet: "10" comes before "9" because
// '1' is below '9', and "B" before "a" because capitals have the lower codes. The x positions
// follow the sorted order.
TEST_F(KtUITabMenuTest, TabsStandInOrdinalNameOrder) {
  Tabs tabs;
  for (const char* name : {"9", "10", "a", "B"}) tabs.push_back(tab(name, 40));
  auto menu = make<KtUITabMenu>(panel(200), tabs);
  EXPECT_EQ(tabNames(menu), (std::vector<std::string>{"10", "9", "B", "a"}));
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(std::dynamic_pointer_cast<KtSprite>(menu->_tabs[i])->x, 40.0 * i);
  // A missing name selects by index. An index outside 0 to 3 gives null rather than the nearest
  // tab.
  EXPECT_EQ(menu->getTab(std::nullopt, 0), menu->_tabs[0]);
  EXPECT_EQ(menu->getTab("a"), menu->_tabs[3]);
  EXPECT_EQ(menu->getTab("zz", 1), menu->_tabs[1]) << "an unknown name falls back on the index";
  EXPECT_EQ(menu->getTab("zz"), nullptr);
  EXPECT_EQ(menu->getTab(std::nullopt, 4), nullptr);
  EXPECT_EQ(menu->getTab(std::nullopt, -1), nullptr);
}

TEST_F(KtUITabMenuTest, SortTabsIsAnOrdinalOrderWithMissingNamesFirst) {
  auto nameless = tab("x");
  // Clears the name the helper set, to get a tab whose name is missing. Such a tab sorts ahead of
  // a named one, and two of them count as equal.
  nameless->name = std::nullopt;
  struct Case {
    KtUITabMenu::Tab a, b;
    int32_t expect;
  };
  auto menu = make<KtUITabMenu>();
  const Case cases[] = {
      {tab("a"), tab("b"), -1}, {tab("b"), tab("a"), 1}, {tab("a"), tab("a"), 0},
      {nameless, tab(""), -1},  {tab(""), nameless, 1},  {nameless, nameless, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(menu->sortTabs(c.a, c.b), c.expect);

  // Equal names keep their given order.
  auto first = tab("same"), second = tab("same");
  // The third tab sorts to the front, which moves the twins to places 1 and 2. They must arrive
  // there in their given order, so the sort has to be stable.
  auto twins = make<KtUITabMenu>(panel(200), Tabs{first, second, tab("a")});
  EXPECT_EQ(twins->_tabs[1], first);
  EXPECT_EQ(twins->_tabs[2], second);
}

TEST_F(KtUITabMenuTest, SelectingATabTogglesItAloneAndShowsOnlyItsGroup) {
  auto a = tab("a"), b = tab("b"), c = tab("c");
  auto back = panel(200);
  auto menu = make<KtUITabMenu>(back, Tabs{a, b, c});
  // Compares the menu's members one by one with the expected sprites. The size assertion leaves
  // just this lambda when it fails, which keeps the indexing in range while the test itself goes
  // on.
  auto order = [&](const std::vector<Ref<KtSprite>>& expected) {
    auto members = menu->get_members();
    ASSERT_EQ(members->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ((*members)[i], expected[i]) << i;
  };
  order({back, a, b, c});
  EXPECT_EQ(menu->set_selected_tab(1), 1);
  EXPECT_EQ(menu->get_selected_tab_id(), "b");
  EXPECT_FALSE(toggled(a));
  EXPECT_TRUE(toggled(b));
  EXPECT_FALSE(toggled(c));
  // The other members, the background, the selected tab.
  order({a, c, back, b});

  auto ga = content("a"), gb = content("b"), unnamed = content("");
  // Tab 1 was selected before this call, so the check below shows that adding the first group
  // overrides an earlier choice.
  menu->addGroup(ga);
  EXPECT_EQ(menu->get_selected_tab(), 0) << "the first group selects the first tab";
  EXPECT_TRUE(ga->visible && ga->active);
  menu->addGroup(gb);
  menu->addGroup(unnamed);
  EXPECT_FALSE(gb->visible || gb->active) << "a later group arrives hidden";
  EXPECT_FALSE(unnamed->visible);
  // Content starts at the top of the background, not at the top of the menu, where the tabs stand.
  EXPECT_EQ(ga->y, back->y);
  // The order of the unselected tabs depends on earlier selections. From a, c, back, b, choosing a
  // gives c, b, back, a; choosing b then gives c, a, back, b.
  menu->set_selected_tab(1);
  EXPECT_TRUE(gb->visible && gb->active);
  EXPECT_FALSE(ga->visible || ga->active);
  // The content groups follow, in the order they were added.
  order({c, a, back, b, ga, gb, unnamed});

  // An index past the last tab clears the selection instead of keeping the old one: the setter
  // returns -1 and no tab stays toggled.
  EXPECT_EQ(menu->set_selected_tab(5), -1);
  EXPECT_EQ(menu->get_selected_tab_id(), "");
  EXPECT_FALSE(toggled(a) || toggled(b) || toggled(c));
  EXPECT_FALSE(ga->visible || gb->visible);
  EXPECT_TRUE(unnamed->visible) << "the empty name still shows its group";

  EXPECT_EQ(menu->set_selected_tab_id("zz"), "");
  EXPECT_EQ(menu->get_selected_tab(), -1);
  menu->set_selected_tab_id("c");
  EXPECT_EQ(menu->get_selected_tab(), 2);
  // Index and name are two views of one selection. Each is set here through reflection and read
  // back through the other, so a setter that updated just one of them would show.
  Reflect::setProperty(*menu, "selected_tab", Dynamic(0));
  EXPECT_EQ(Reflect::getProperty(*menu, "selected_tab_id").as<std::string>(), "a");
  Reflect::setProperty(*menu, "selected_tab_id", Dynamic("b"));
  EXPECT_EQ(Reflect::getProperty(*menu, "selected_tab").as<int32_t>(), 1);
  EXPECT_EQ(menu->getTabGroup(std::nullopt, 1), gb);
  EXPECT_EQ(menu->getTabGroup("a"), ga);
  EXPECT_EQ(menu->getTabGroup("zz"), nullptr);
}

TEST_F(KtUITabMenuTest, AReleaseOnATabReportsAfterTheSelectionChanged) {
  // The flag governs the report alone. The selection has to change in both runs, which is why
  // those checks stand outside the branch.
  for (bool broadcast : {true, false}) {
    auto state = make<MenuEventState>();
    open(state);
    auto a = tab("a"), b = tab("b");
    auto params = make<vellum::core::DynamicArray>();
    params->push_back(Dynamic("p"));
    b->set_params(params);
    // The tabs' own reports are their own business.
    a->broadcastToKtUI = false;
    b->broadcastToKtUI = false;
    auto menu = make<KtUITabMenu>(panel(200), Tabs{a, b});
    menu->broadcastToKtUI = broadcast;
    state->add(menu);
    // Runs the tab's release handling directly, with no mouse input.
    b->forceStateHandler("click_button");
    EXPECT_TRUE(toggled(b));
    EXPECT_EQ(menu->get_selected_tab(), 1);
    if (broadcast) {
      EXPECT_EQ(state->got, (std::vector<std::string>{"tab_menu_click b"}));
      // The sender is the menu, not the tab that was released, while the params are the tab's own.
      // The cast yields the widget interface pointer that the stored sender is compared with.
      EXPECT_EQ(state->lastSender.get(), static_cast<IKtUIWidget*>(menu.get()));
      EXPECT_EQ(state->lastParams, params);
    } else {
      EXPECT_TRUE(state->got.empty());
    }
    // A release passes the name the tab had when the menu was made.
    a->name = "renamed";
    // The handler still passes "a", which no tab is called any more, so the lookup fails and the
    // selection drops to -1. The report goes out all the same, with the old name.
    a->forceStateHandler("click_button");
    EXPECT_EQ(menu->get_selected_tab(), -1);
    if (broadcast) {
      EXPECT_EQ(state->got.back(), "tab_menu_click a");
    }
  }
}

TEST_F(KtUITabMenuTest, ResizeLaysOutOverTheNewWidthAndLeavesRoomForTheTabs) {
  auto a = tab("a", 50, 20), b = tab("b", 50, 20);
  auto back = panel(200);
  auto menu = make<KtUITabMenu>(back, Tabs{a, b}, std::nullopt, nullptr, true);
  // The height given covers the whole menu: 250 less the 20 of the tabs leaves 230 for the
  // background. The two stretched tabs share the 300 as 150 each.
  menu->resize(300, 250);
  EXPECT_EQ(back->get_width(), 300);
  EXPECT_EQ(back->get_height(), 230);
  EXPECT_EQ(b->x, 150);
  // The last entry is the one to read, since construction already stretched the tab once.
  EXPECT_EQ(a->sizes.back().first, 150);

  auto plain = make<KtSprite>();
  plain->makeGraphic(120, 90, 0xFF000000u);
  auto fixed = make<KtUITabMenu>(plain, Tabs{tab("a", 50, 20)});
  fixed->resize(300, 250);
  EXPECT_EQ(plain->get_width(), 120) << "a background that cannot resize keeps its size";
}

TEST_F(KtUITabMenuTest, ANewBackgroundTakesTheOldOnesSlotPlaceAndSize) {
  auto old = panel(200);
  auto menu = make<KtUITabMenu>(old, Tabs{tab("a"), tab("b")});
  // Its size differs from the old panel's 200 by 200, so the checks below can tell that the old
  // size was applied to it. The old background is destroyed by the swap and cannot be used again.
  auto fresh = panel(50, 50);
  menu->replaceBack(fresh);
  EXPECT_EQ(menu->getBack(), fresh);
  EXPECT_TRUE(old->get_destroyed());
  EXPECT_EQ((*menu->get_members())[0], fresh);
  EXPECT_EQ(fresh->y, 18);
  EXPECT_EQ(menu->get_width(), 200);
  EXPECT_EQ(fresh->get_height(), 200);
  auto stray = panel(10, 10);
  // Takes the background out of the members while the menu still refers to it, so there is no slot
  // for a replacement to take over.
  menu->remove(fresh, true);
  menu->replaceBack(stray);  // the background is no member: nothing happens
  EXPECT_EQ(menu->getBack(), fresh);
}

TEST_F(KtUITabMenuTest, MutingReachesTheTabsAndTheGroupsClickableMembers) {
  auto a = tab("a");
  auto menu = make<KtUITabMenu>(panel(200), Tabs{a});
  auto g = content("a");
  // This button sits inside a content group and is no tab, so muting has to go through the group's
  // members to reach it.
  auto inner = make<KtUIButton>(0, 0, std::string("x"));
  g->add(inner);
  menu->addGroup(g);
  Reflect::setProperty(*menu, "skipButtonUpdate", Dynamic(true));
  EXPECT_TRUE(menu->skipButtonUpdate());
  EXPECT_TRUE(a->skipButtonUpdate());
  EXPECT_TRUE(inner->skipButtonUpdate());
  menu->set_skipButtonUpdate(false);
  EXPECT_FALSE(a->skipButtonUpdate() || inner->skipButtonUpdate());
}

TEST_F(KtUITabMenuTest, DefaultTabsComeFromNamesAndLabels) {
  // The names are given in reverse, so finding "Zero" first shows that tabs the menu builds itself
  // are sorted too.
  KtUITabMenu::Names names = {make<StrNameLabel>("1", "One"), make<StrNameLabel>("0", "Zero")};
  auto menu = make<KtUITabMenu>(nullptr, std::nullopt, names);
  ASSERT_EQ(menu->get_numTabs(), 2);
  EXPECT_EQ(tabNames(menu), (std::vector<std::string>{"0", "1"}));
  auto first = std::dynamic_pointer_cast<KtUIButton>(menu->getFirstTab());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->label->text, "Zero");
  EXPECT_TRUE(first->has_toggle);
  EXPECT_EQ(first->up_toggle_color, 0xFFFFFFu);
  EXPECT_EQ(first->label->borderStyle, kite::text::KtTextBorderStyle::OUTLINE);
  EXPECT_EQ(menu->getBack()->get_width(), 200);
  EXPECT_EQ(menu->_tab_stacking, (std::vector<std::string>{"front", "back"}));
  // Reading through reflection turns the list of strings into a dynamic array, whose elements have
  // to be converted back one at a time.
  auto stacking = Reflect::getProperty(*menu, "_tab_stacking").as<Ref<vellum::core::DynamicArray>>();
  ASSERT_EQ(stacking->size(), 2u);
  EXPECT_EQ((*stacking)[1].as<std::string>(), "back");
}

TEST_F(KtUITabMenuTest, AMenuWithoutTabsHasNothingToSelect) {
  auto menu = make<KtUITabMenu>();
  EXPECT_EQ(menu->get_numTabs(), 0);
  EXPECT_EQ(menu->getFirstTab(), nullptr);
  auto g = content("");
  menu->addGroup(g);
  EXPECT_EQ(menu->get_selected_tab(), -1);
  EXPECT_TRUE(g->visible);
  // Layout and stacking normally start from the first tab, which is null here, so both calls must
  // get through without one.
  menu->resize(100, 100);
  menu->stackTabs();
  EXPECT_EQ(Reflect::getProperty(*menu, "numTabs").as<int32_t>(), 0);
}

TEST_F(KtUITabMenuTest, DestroyingReachesTheTabsAndGroupsTwiceHarmlessly) {
  auto a = tab("a");
  auto menu = make<KtUITabMenu>(panel(200), Tabs{a});
  auto g = content("a");
  menu->addGroup(g);
  menu->destroy();
  EXPECT_TRUE(a->get_destroyed());
  EXPECT_TRUE(g->get_destroyed());
  EXPECT_EQ(menu->getBack(), nullptr);
  EXPECT_EQ(menu->get_numTabs(), 0);
  // The first call has already dropped the background and the tabs, so this one runs on an emptied
  // menu and must not touch them again.
  menu->destroy();
}

}  // namespace
}  // namespace kite::addons::ui
