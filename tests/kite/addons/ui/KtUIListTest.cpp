// The widget list: its page walk, the more string, the previous and next buttons as members
// only while their counts are positive, and creation by name.
#include "kite/addons/ui/KtUIList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/addons/ui/ButtonTestUtil.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/math/KtPoint.h"
#include "kite/ui/KtButtonEvent.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// A UI sprite 20 wide and h high.
Ref<KtUISprite> widget(int32_t h) {
  auto w = make<KtUISprite>();
  w->makeGraphic(20, h, 0xFF808080u);
  return w;
}

class KtUIListTest : public ButtonFixture {
 protected:
  // Builds a vertical list with one 20-wide widget per height and also appends those widgets to
  // the fixture's own vector, in list order. page() reads that vector, so a test that builds
  // several lists this way has to clear it in between.
  Ref<KtUIList> list(const std::vector<int32_t>& heights, double height, double spacing = 0,
                     double x = 50, double y = 30) {
    std::vector<std::shared_ptr<IKtUIWidget>> ws;
    for (int32_t h : heights) {
      widgets.push_back(widget(h));
      ws.push_back(widgets.back());
    }
    return make<KtUIList>(x, y, ws, 100.0, height, std::nullopt, KtUIList::STACK_VERTICAL,
                          spacing);
  }
  // Compares by pointer, after casting the button to its sprite side because the group's members
  // are sprites. True means the button is in the list's group at this moment, not merely that the
  // list holds one.
  static bool member(const Ref<KtUIList>& l, const KtUIList::Button& b) {
    auto s = std::dynamic_pointer_cast<KtSprite>(b);
    for (const auto& m : *l->group->members)
      if (m == s) return true;
    return false;
  }
  static std::string label(const KtUIList::Button& b) {
    return std::dynamic_pointer_cast<KtUIButton>(b)->label->text;
  }
  // y offsets of the shown widgets from the list's top, "-" for a hidden one.
  std::vector<std::string> page(const Ref<KtUIList>& l) {
    std::vector<std::string> out;
    for (const auto& w : widgets)
      out.push_back(w->visible ? std::to_string(static_cast<int32_t>(w->y - l->y)) : "-");
    return out;
  }
  std::vector<Ref<KtUISprite>> widgets;
};

TEST_F(KtUIListTest, PagesShowWhatFitsAndTheButtonsCountTheRest) {
  struct Case {
    const char* name;
    std::vector<int32_t> heights;
    double height, spacing;
    int32_t scroll;
    std::vector<std::string> page;
    int32_t previous, next;
  };
  // The next counts agree with widgets minus the index of the last shown one minus 1, with index 0
  // when none is shown. "two of five": the third widget would span 80 to 110 in a box of 100, so
  // index 1 is last and 5 - 1 - 1 = 3. "a later one fits" counts 0 although its middle widget is
  // hidden, and "empty" gives 0 - 0 - 1 = -1.
  const std::vector<Case> cases = {
      {"no box", {30, 30, 30}, 0, 0, 0, {"0", "30", "60"}, 0, 0},
      {"two of five", {30, 30, 30, 30, 30}, 100, 10, 0, {"0", "40", "-", "-", "-"}, 0, 3},
      {"edges meet", {50, 50, 50}, 100, 0, 0, {"0", "50", "-"}, 0, 1},
      {"a later one fits", {30, 100, 20}, 60, 0, 0, {"0", "-", "30"}, 0, 0},
      {"none fits", {80, 90}, 60, 0, 0, {"-", "-"}, 0, 1},
      {"scrolled past the end", {30, 30}, 100, 0, 5, {"-", "-"}, 5, 1},
      {"scrolled before the start", {30, 30}, 100, 0, -1, {"0", "30"}, -1, 0},
      {"empty", {}, 100, 0, 0, {}, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Widgets of the previous case would otherwise show up in page() and shift its offsets.
    widgets.clear();
    auto l = list(c.heights, c.height, c.spacing);
    if (c.scroll != 0) l->set_scrollIndex(c.scroll);
    EXPECT_EQ(page(l), c.page);
    EXPECT_EQ(l->amountPrevious, c.previous);
    EXPECT_EQ(l->amountNext, c.next);
    // Membership follows a count above 0, so the -1 of an empty list or of a negative scroll
    // leaves the button out just as 0 does.
    EXPECT_EQ(member(l, l->prevButton), c.previous > 0);
    EXPECT_EQ(member(l, l->nextButton), c.next > 0);
    for (const auto& w : widgets)
      if (!w->visible) {
        // The list stands at x 50, so 0 shows that a hidden widget is taken out of the column and
        // does not keep its last place in it.
        EXPECT_EQ(w->x, 0);
        EXPECT_FALSE(w->active);
      }
    l->destroy();
  }
}

TEST_F(KtUIListTest, TheNextButtonScrollsByOneAndRelabelsBothButtons) {
  auto l = list({30, 30, 30, 30, 30}, 100, 10);
  EXPECT_EQ(label(l->nextButton), "3 more...");
  // Runs the click without a mouse. Scrolling to 1 puts widget 1 at offset 0 and widget 2 at 40;
  // widget 3 would end at 110, so 1 lies before and 5 - 2 - 1 = 2 after.
  std::dynamic_pointer_cast<KtUIButton>(l->nextButton)->forceStateHandler(std::string("click_button"));
  EXPECT_EQ(page(l), (std::vector<std::string>{"-", "0", "40", "-", "-"}));
  EXPECT_EQ(l->amountPrevious, 1);
  EXPECT_EQ(l->amountNext, 2);
  EXPECT_TRUE(member(l, l->prevButton));
  EXPECT_TRUE(member(l, l->nextButton));
  EXPECT_EQ(label(l->prevButton), "1 more...");
  EXPECT_EQ(label(l->nextButton), "2 more...");
  // The buttons stand above and below the box, moved with the list.
  auto next = std::dynamic_pointer_cast<KtSprite>(l->nextButton);
  EXPECT_EQ(next->y, l->y + 100 + 2);
  auto prev = std::dynamic_pointer_cast<KtSprite>(l->prevButton);
  EXPECT_EQ(prev->y, l->y - prev->get_height() - 2);
}

TEST_F(KtUIListTest, GivenButtonsAreWiredByKindAndPlacedBesideTheBox) {
  // The button comes with a handler that fails the test if it runs. The click further down
  // therefore proves that the list put its own scroll handler in its place.
  auto labelled = make<KtUIButton>(0.0, 0.0, std::string("old"),
                                   vellum::core::Callable<void()>([] { FAIL() << "replaced"; }));
  labelled->resize(20, 20);
  auto sprite = make<KtUISpriteButton>();
  sprite->resize(20, 20);
  std::vector<std::shared_ptr<IKtUIWidget>> ws;
  for (int i = 0; i < 6; ++i) ws.push_back(widget(10));
  // Widgets 20 wide with a spacing of 5 cover 0 to 20 and 25 to 45 of the 50-wide box; a third
  // would end at 70. Two of six show, which leaves 4.
  auto l = make<KtUIList>(100.0, 10.0, ws, 50.0, 20.0, std::string("<X> of <X>"),
                          KtUIList::STACK_HORIZONTAL, 5.0, kite::math::KtPoint::get(19.5, 0),
                          nullptr, labelled, sprite);
  EXPECT_EQ(l->amountNext, 4);
  EXPECT_EQ(sprite->x, 100 + 50 + 2);
  sprite->forceStateHandler(std::string("click_button"));
  EXPECT_EQ(l->scrollIndex, 1);
  // Both placeholders take the same number, here the one widget scrolled past.
  EXPECT_EQ(labelled->label->text, "1 of 1");
  // 19.5 - 20 - 2 = -2.5, truncated to -2.
  EXPECT_EQ(labelled->x, 100 - 2);
  labelled->forceStateHandler(std::string("click_button"));
  EXPECT_EQ(l->scrollIndex, 0);
  EXPECT_EQ(l->getMoreString(-3), "-3 of -3");
  // With no offset a 20-wide previous button stands 22 before the box.
  auto wide = make<KtUIButton>();
  wide->resize(20, 20);
  std::vector<std::shared_ptr<IKtUIWidget>> more;
  for (int i = 0; i < 4; ++i) more.push_back(widget(10));
  auto h = make<KtUIList>(100.0, 10.0, more, 50.0, 20.0, std::nullopt, KtUIList::STACK_HORIZONTAL,
                          5.0, nullptr, nullptr, wide);
  // Scrolling brings the previous button into use, so its place beside the box can be read.
  h->set_scrollIndex(1);
  EXPECT_EQ(wide->x - h->x, -22);
}

TEST_F(KtUIListTest, ListsAreMadeByNameWithTheirTwelveArguments) {
  // Five of the twelve arguments are given and the null third stands for the widgets. The
  // expectations below show what the rest fall back to.
  auto args = Dynamic::array({Dynamic(5), Dynamic(6), Dynamic(), Dynamic(40), Dynamic(50)});
  auto made = std::dynamic_pointer_cast<KtUIList>(
      vellum::core::Reflect::createInstance("kite.addons.ui.KtUIList", *args));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->x, 5);
  EXPECT_EQ(made->get_width(), 40);
  EXPECT_EQ(made->get_height(), 50);
  EXPECT_EQ(made->moreString, "<X> more...");
  EXPECT_EQ(made->stacking, KtUIList::STACK_VERTICAL);
  EXPECT_TRUE(made->prevButton);
  EXPECT_EQ(label(made->nextButton), "0 more...");
  made->destroy();
}

}  // namespace
}  // namespace kite::addons::ui::testing
