/*
 * Drives a completion list on a headless stage with simulated key strokes and checks rows,
 * highlight, scroll bar and callbacks. The usual path is made, then show, which stores the
 * candidates and brings the filter to the empty string, then set_filter, which ranks the
 * candidates and refills the rows, then keys that move, accept or close. The callbacks append to
 * one shared log, so a test can check their order as well as their number. The last two tests
 * leave the list out and work on a single row and a bare scroll bar.
 */
#include "kite/system/debug/completion/CompletionList.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/system/debug/DebugDisplayFixture.h"
#include "kite/system/debug/completion/CompletionListEntry.h"
#include "kite/system/debug/completion/CompletionListScrollBar.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Sprite.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFieldAutoSize.h"

namespace {

using kite::system::debug::completion::CompletionList;
using kite::system::debug::completion::CompletionListEntry;
using kite::system::debug::completion::CompletionListScrollBar;
using vellum::core::make;
using vellum::core::Ref;
using Items = std::vector<std::string>;

// Counts from 1, so the text runs one ahead of the index: index 29 holds "item30". A count of 0
// gives an empty list.
Items numbered(int count) {
  Items out;
  for (int i = 1; i <= count; ++i) out.push_back("item" + std::to_string(i));
  return out;
}

// A list on a headless stage; keys go through the application's own key entry, as SDL
// reports them, and every callback is written down in order.
class CompletionListTest : public kite::testing::DebugDisplayFixture {
 protected:
  // The capacity is the number of rows. The callbacks are attached last, so nothing reported while
  // the list is built reaches the log. They capture the fixture, which therefore has to outlive
  // every call the list makes.
  Ref<CompletionList> made(int32_t capacity) {
    auto list = make<CompletionList>(capacity);
    stage->addChild(list);
    list->completed = [this](const std::string& item) { calls.push_back("completed " + item); };
    list->selectionChanged = [this](const std::string& item) {
      calls.push_back("selection " + item);
    };
    list->closed = [this] { calls.push_back("closed"); };
    return list;
  }
  // Each press is followed by its release, so calling this in a loop gives separate strokes.
  void key(SDL_Keycode code) {
    app->onKeyDown(*app->get_window(), code, 0, 0, false);
    app->onKeyUp(*app->get_window(), code, 0, 0);
  }
  // Reads the labels and not the item list, so the result has one text per row, with an empty
  // string where a row has no item.
  static Items shown(const CompletionList& list) {
    Items out;
    for (const auto& row : list.get_entries()) out.push_back(row->get_label()->get_text());
    return out;
  }
  // Returns a row number, not an item index: with item 19 selected and 19 as the lowest visible
  // index, the answer is 0. It returns -1 when no row is selected. On the way it checks that
  // bitmap and selected flag agree in each row and that at most one row is lit.
  static int highlightedRow(const CompletionList& list) {
    int found = -1;
    for (size_t i = 0; i < list.get_entries().size(); ++i) {
      const auto& row = list.get_entries()[i];
      const bool drawn =
          row->get_background()->get_bitmapData() == CompletionListEntry::highlightBitmapData;
      EXPECT_EQ(drawn, row->get_selected()) << "row " << i;
      if (row->get_selected()) {
        EXPECT_EQ(found, -1) << "two highlighted rows";
        found = static_cast<int>(i);
      }
    }
    return found;
  }
  // Tests clear this just before the step they check, since show and earlier keys report too.
  std::vector<std::string> calls;
};

TEST_F(CompletionListTest, FiltersAndRanksCandidates) {
  struct Case {
    const char* filter;
    Items candidates;
    Items expected;
  };
  // Within a rank the shorter text comes first. For "ab", "abc" precedes "abcde", then comes
  // "_abd"; "Ab" passes the filter but is no exact prefix, so it lands in the last rank, where its
  // two letters put it ahead of "xab".
  const std::vector<Case> cases = {
      // No sorting for the empty filter: the order given.
      {"", {"zeta", "_b", "Alpha", "a"}, {"zeta", "_b", "Alpha", "a"}},
      // Exact prefix, then after underscores, then the rest; case counts for the rank only.
      {"ab", {"xab", "_abd", "abcde", "Ab", "abc"}, {"abc", "abcde", "_abd", "Ab", "xab"}},
      {"in", {"begin", "__init", "inside", "x"}, {"inside", "__init", "begin"}},
      // The filter test ignores ASCII case both ways.
      {"AB", {"xAb", "ab", "q"}, {"ab", "xAb"}},
      // Equal rank and length keep their order.
      {"b", {"cb", "ab", "b2", "b1"}, {"b2", "b1", "cb", "ab"}},
      {"nothing", {"a", "b"}, {}},
  };
  auto list = made(5);
  for (const Case& c : cases) {
    // show already moves the filter to the empty string, so set_filter below is a real change for
    // every non-empty filter and refills from the new candidates. In the empty case the refill has
    // happened inside show.
    list->show(0, c.candidates);
    list->set_filter(std::string(c.filter));
    EXPECT_EQ(list->filterItems(std::string(c.filter)), c.expected) << c.filter;
    // A filter without matches also closes the list, so here only the result of filterItems is
    // compared for it.
    if (!c.expected.empty()) {
      EXPECT_EQ(list->get_items(), c.expected) << c.filter;
    }
  }
  // The result is a rank, not a count of underscores: 2 for a prefix at the very start, 1 for one
  // after leading underscores, 0 for neither. "__init" gives 1 although two underscores are
  // skipped, and "___" starts with "_" directly, so it gives 2.
  EXPECT_EQ(list->startsWithExt("__init", "in"), 1);
  EXPECT_EQ(list->startsWithExt("___", "_"), 2);
  EXPECT_EQ(list->startsWithExt("___", "x"), 0);
  EXPECT_EQ(list->startsWithExt("Ab", "ab"), 0);
  EXPECT_EQ(list->filterItems(std::nullopt), list->filterItems(std::string()));
}

TEST_F(CompletionListTest, BuildsHiddenRowsAndBarAndPlacesItsBottomEdge) {
  auto list = made(10);
  EXPECT_FALSE(list->get_visible());
  ASSERT_EQ(list->get_entries().size(), 10u);
  // Ten rows of 20 pixels make 200, which is also the track's height; row 3 therefore starts at
  // 60. The bar follows the ten rows as child 10.
  EXPECT_EQ(list->get_actualHeight(), 200);
  EXPECT_EQ(list->get_upperVisibleIndex(), 9);
  EXPECT_EQ(list->getChildIndex(list->get_scrollBar()), 10);
  EXPECT_EQ(list->get_scrollBar()->get_x(), 150);
  EXPECT_EQ(list->get_scrollBar()->get_track()->get_height(), 200);
  EXPECT_EQ(list->get_entries()[3]->get_y(), 60);
  EXPECT_EQ(highlightedRow(*list), 0);
  EXPECT_FALSE(list->get_filter());
  // setY takes the bottom edge: 300 less the height of 200 leaves the top at 100.
  list->setY(300);
  EXPECT_EQ(list->get_y(), 100);
  // Every row of every list shows one of the two shared bitmaps.
  auto other = make<CompletionList>(2);
  // Both rows are unselected, so they must hold the very same normal bitmap; row 0 starts out
  // highlighted and would not do for this.
  EXPECT_EQ(other->get_entries()[1]->get_background()->get_bitmapData(),
            list->get_entries()[5]->get_background()->get_bitmapData());
  EXPECT_EQ(CompletionListEntry::normalBitmapData->getPixel32(3, 3),
            CompletionListEntry::COLOR_NORMAL);
  // Pixel (149, 19) is the far corner of a 150 by 20 row, so the colour has to reach the edges.
  EXPECT_EQ(CompletionListEntry::highlightBitmapData->getPixel32(149, 19),
            CompletionListEntry::COLOR_HIGHLIGHT);
  other->destroy();
  // Made by its class name, as every class can be.
  auto named = vellum::core::Reflect::createInstance("kite.system.debug.completion.CompletionList",
                                                     {vellum::core::Dynamic(4)});
  auto byName = std::dynamic_pointer_cast<CompletionList>(named);
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->get_entries().size(), 4u);
  byName->destroy();
}

TEST_F(CompletionListTest, FewItemsFillTheBarAndNeverScroll) {
  auto list = made(10);
  list->show(20, {"a", "b", "c"});
  EXPECT_TRUE(list->get_visible());
  EXPECT_EQ(list->get_x(), 20);
  EXPECT_EQ(shown(*list), (Items{"a", "b", "c", "", "", "", "", "", "", ""}));
  const auto& handle = list->get_scrollBar()->handle;
  // The scale serves as the handle's length in pixels. Three items in ten rows would give more
  // than the track, so the length stops at 200.
  EXPECT_EQ(handle->get_scaleY(), 200);
  EXPECT_EQ(handle->get_y(), 0);
  // Two presses reach the last item; the other two must change nothing, and the highlight must not
  // run on into the blank rows.
  for (SDL_Keycode k : {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN}) key(k);
  EXPECT_EQ(list->get_selectedIndex(), 2);
  EXPECT_EQ(highlightedRow(*list), 2);
  EXPECT_EQ(list->get_lowerVisibleIndex(), 0);
  for (int i = 0; i < 5; ++i) key(SDLK_UP);
  EXPECT_EQ(list->get_selectedIndex(), 0);
  EXPECT_EQ(highlightedRow(*list), 0);
  EXPECT_EQ(shown(*list)[0], "a");
}

TEST_F(CompletionListTest, ManyItemsScrollOneAtATimeAndStopAtTheEnds) {
  auto list = made(10);
  list->show(0, numbered(30));
  const auto& handle = list->get_scrollBar()->handle;
  // 10 of 30 items are visible, so the handle takes a third of the 200 pixel track.
  EXPECT_NEAR(handle->get_scaleY(), 200.0 / 3, 1e-9);
  for (int i = 0; i < 9; ++i) key(SDLK_DOWN);
  EXPECT_EQ(highlightedRow(*list), 9);
  EXPECT_EQ(list->get_lowerVisibleIndex(), 0);
  // The tenth press moves the view instead of the highlight: the lowest visible index becomes 1,
  // and the handle moves down by one item's share, 200 / 30.
  key(SDLK_DOWN);
  EXPECT_EQ(shown(*list).front(), "item2");
  EXPECT_EQ(shown(*list).back(), "item11");
  EXPECT_EQ(highlightedRow(*list), 9);
  EXPECT_NEAR(handle->get_y(), 200.0 / 30, 1e-9);
  // Only 19 presses are needed from index 10 to 29; the rest run against the end. The handle then
  // starts at 20 * 200 / 30 and its lower end meets the track's end at 200.
  for (int i = 0; i < 40; ++i) key(SDLK_DOWN);
  EXPECT_EQ(list->get_selectedIndex(), 29);
  EXPECT_EQ(list->get_lowerVisibleIndex(), 20);
  EXPECT_EQ(list->get_upperVisibleIndex(), 29);
  EXPECT_EQ(shown(*list).front(), "item21");
  EXPECT_EQ(shown(*list).back(), "item30");
  EXPECT_NEAR(handle->get_y() + handle->get_scaleY(), 200, 1e-9);
  // Back up: the highlight climbs the rows, then the view follows one item at a time.
  for (int i = 0; i < 10; ++i) key(SDLK_UP);
  // Nine of the ten presses take the highlight from row 9 to row 0, at index 20; the tenth shifts
  // the view to 19.
  EXPECT_EQ(list->get_selectedIndex(), 19);
  EXPECT_EQ(list->get_lowerVisibleIndex(), 19);
  EXPECT_EQ(highlightedRow(*list), 0);
  for (int i = 0; i < 40; ++i) key(SDLK_UP);
  EXPECT_EQ(list->get_selectedIndex(), 0);
  EXPECT_EQ(list->get_lowerVisibleIndex(), 0);
  EXPECT_EQ(list->get_upperVisibleIndex(), 9);
  EXPECT_EQ(shown(*list).front(), "item1");
}

TEST_F(CompletionListTest, EnterHandsOverTheHighlightedItemThenRefillsThenReportsTheClose) {
  auto list = made(4);
  list->show(0, {"zz", "abc", "_ab", "ab"});
  list->set_filter(std::string("ab"));
  EXPECT_EQ(list->get_items(), (Items{"ab", "abc", "_ab"}));
  // Moves from "ab" to "abc", the second item of the filtered order, not of the order given.
  key(SDLK_DOWN);
  calls.clear();
  key(SDLK_RETURN);
  // The item is handed over while the filtered list still stands. Closing then drops the filter
  // and refills from all candidates, which selects "zz" at index 0, and only then is the close
  // reported.
  EXPECT_EQ(calls, (Items{"completed abc", "selection zz", "closed"}));
  EXPECT_FALSE(list->get_visible());
  EXPECT_FALSE(list->get_filter());
  EXPECT_EQ(list->get_items(), (Items{"zz", "abc", "_ab", "ab"}));
  // Keys while hidden do nothing.
  calls.clear();
  for (SDL_Keycode k : {SDLK_DOWN, SDLK_RETURN, SDLK_ESCAPE}) key(k);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(list->get_selectedIndex(), 0);
}

TEST_F(CompletionListTest, EscapeClosesWithoutHandingOver) {
  auto list = made(4);
  list->show(0, {"one", "two"});
  key(SDLK_DOWN);
  calls.clear();
  key(SDLK_ESCAPE);
  // The highlight was on "two"; the refill during the close sets it back to the first item, hence
  // "selection one".
  EXPECT_EQ(calls, (Items{"selection one", "closed"}));
  EXPECT_FALSE(list->get_visible());
  // Other keys only redraw.
  list->show(0, {"one", "two"});
  calls.clear();
  key(SDLK_a);
  // selectionChanged reports a redraw, so a call does not mean that the selection moved.
  EXPECT_EQ(calls, (Items{"selection one"}));
  EXPECT_TRUE(list->get_visible());
}

TEST_F(CompletionListTest, FilterChangesRefillOnlyWhenTheFilterDiffers) {
  auto list = made(3);
  // A null filter before show: the empty filter's refill and show's redraw both report.
  list->show(0, {"b", "a"});
  EXPECT_EQ(calls, (Items{"selection b", "selection b"}));
  EXPECT_EQ(list->get_filter(), std::string());
  // The same filter again: nothing refiltered or redrawn.
  calls.clear();
  list->set_filter(std::string());
  EXPECT_TRUE(calls.empty());
  // Show while the filter already is empty keeps the rows of the last filtering.
  list->show(0, {"c", "d"});
  EXPECT_EQ(list->get_originalItems(), (Items{"c", "d"}));
  EXPECT_EQ(shown(*list), (Items{"b", "a", ""}));
  // This differs from the stored empty filter, so the rows are at last refilled from "c" and "d".
  list->set_filter(std::string("d"));
  EXPECT_EQ(shown(*list), (Items{"d", "", ""}));
  // A filter matching nothing closes the list and stays stored.
  calls.clear();
  list->set_filter(std::string("q"));
  // With no item left to select, no selection is reported. The filter stays "q" here, so the items
  // stay empty, unlike after Enter, where dropping the filter brings all candidates back.
  EXPECT_EQ(calls, (Items{"closed"}));
  EXPECT_FALSE(list->get_visible());
  EXPECT_EQ(list->get_filter(), std::string("q"));
  EXPECT_TRUE(list->get_items().empty());
  EXPECT_EQ(shown(*list), (Items{"", "", ""}));
  // Null is ignored by setItems.
  list->setItems(std::nullopt);
  EXPECT_TRUE(list->get_items().empty());
}

TEST_F(CompletionListTest, AnEmptyCandidateListEndsHiddenAndEveryLaterChangeEnds) {
  auto list = made(3);
  list->show(0, {});
  EXPECT_FALSE(list->get_visible());
  EXPECT_EQ(list->get_filter(), std::string());
  EXPECT_EQ(calls, (Items{"closed"}));
  // Each of these refills from no candidates and closes from inside the change.
  calls.clear();
  list->set_filter(std::string("x"));
  EXPECT_EQ(list->get_filter(), std::string("x"));
  EXPECT_EQ(calls, (Items{"closed"}));
  calls.clear();
  // Closing a hidden list still clears the filter and reports exactly one close.
  list->close();
  EXPECT_EQ(calls, (Items{"closed"}));
  EXPECT_FALSE(list->get_filter());
  EXPECT_FALSE(list->get_visible());
  EXPECT_TRUE(list->get_items().empty());
  const auto& handle = list->get_scrollBar()->handle;
  EXPECT_EQ(handle->get_y(), 0);
  // Without items the handle covers the whole track: three rows of 20 pixels.
  EXPECT_EQ(handle->get_scaleY(), 60);
}

TEST_F(CompletionListTest, LongTextIsCutAndTheRowKeepsItsWidth) {
  auto row = make<CompletionListEntry>();
  row->setItem("short");
  const double narrow = row->get_label()->get_width();
  EXPECT_LT(narrow, CompletionListEntry::WIDTH);
  EXPECT_EQ(row->get_label()->get_x(), CompletionListEntry::GUTTER);
  row->setItem(std::string(60, 'W'));
  EXPECT_EQ(row->get_label()->get_width(), CompletionListEntry::WIDTH);
  EXPECT_EQ(row->get_label()->get_autoSize(), vellum::text::TextFieldAutoSize::NONE);
  // Once a long text has switched automatic sizing off, it stays off, so a later short text no
  // longer narrows the label.
  row->setItem("a");
  EXPECT_EQ(row->get_label()->get_width(), CompletionListEntry::WIDTH);
  EXPECT_EQ(row->get_label()->get_text(), "a");
  EXPECT_TRUE(row->set_selected(true));
  EXPECT_EQ(row->get_background()->get_bitmapData(), CompletionListEntry::highlightBitmapData);
  row->set_selected(false);
  EXPECT_EQ(row->get_background()->get_bitmapData(), CompletionListEntry::normalBitmapData);
}

TEST_F(CompletionListTest, DestroyStopsTheKeys) {
  auto list = made(3);
  list->show(0, {"a", "b"});
  list->destroy();
  calls.clear();
  key(SDLK_DOWN);
  key(SDLK_RETURN);
  EXPECT_TRUE(calls.empty());
  // A hidden list ignores keys anyway, so it must still be visible for the silence to show that
  // destroy cut it off from them.
  EXPECT_TRUE(list->get_visible());
  EXPECT_EQ(list->get_selectedIndex(), 0);
}

// The bar's height is read anew: a handle grown low sticks out below the track.
TEST(CompletionListScrollBarTest, AGrownLowHandleMakesTheNextStepReadMore) {
  auto bar = make<CompletionListScrollBar>(0, 0, 5, 100);
  bar->handle->set_y(90);
  // The handle's length is 100 * 5 / 10 = 50. The starting y matters, because the bar's height is
  // taken from the handle's lower end once that passes the track.
  bar->updateHandle(9, 10, 5);
  // Scale 50 over a handle at 90: the bar reads 140, so y = 140 / 10 * 9 = 126; the clamp
  // then reads 176 and lets it stand.
  EXPECT_EQ(bar->handle->get_scaleY(), 50);
  EXPECT_EQ(bar->handle->get_y(), 126);
}

}  // namespace
