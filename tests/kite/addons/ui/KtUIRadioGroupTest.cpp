// The radio group: radios built from ids and labels and reused, the click rule and its one
// event, selection by index, id and label, active styles and paging.
#include "kite/addons/ui/KtUIRadioGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/addons/ui/ButtonTestUtil.h"
#include "kite/addons/ui/CheckStyle.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIList.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using Texts = KtUIRadioGroup::Texts;

// Gives the radio tests stock images of a known size and a group whose callback can be watched.
class KtUIRadioGroupTest : public ButtonFixture {
 protected:
  void SetUp() override {
    ButtonFixture::SetUp();
    // 20 × 20 stock check box and radio images, so a radio with a 38-pixel label is 60 × 20
    // from the start.
    for (const char* id : {KtUIAssets::IMG_CHECK_BOX, KtUIAssets::IMG_CHECK_MARK,
                           KtUIAssets::IMG_RADIO, KtUIAssets::IMG_RADIO_DOT})
      kite::graphics::KtGraphic::fromBitmapData(
          make<vellum::display::BitmapData>(20, 20, true, 0xFF406080u), false, std::string(id));
  }
  // Builds a group of 60 × 20 radios with 38-pixel labels and adds it to the fixture's UI, so that
  // simulated clicks reach it. Every group made here reports to the same picked list.
  Ref<KtUIRadioGroup> group(const Texts& ids, const Texts& labels, double x = 0, double y = 0) {
    auto g = make<KtUIRadioGroup>(x, y, ids, labels,
                                  vellum::core::Callable<void(const KtUIRadioGroup::Text&)>(
                                      [this](const KtUIRadioGroup::Text& id) {
                                        picked.push_back(id.value_or("null"));
                                      }),
                                  std::nullopt, 60, 20, 38);
    ui->add(g);
    return g;
  }
  static std::vector<std::string> texts(const Ref<KtUIRadioGroup>& g) {
    std::vector<std::string> out;
    for (const auto& r : g->getRadios()) out.push_back(r->get_text().value_or("null"));
    return out;
  }
  // Ids handed to the callback, in call order; a missing id is stored as "null".
  std::vector<std::string> picked;
};

// Three ids with two labels still give three radios, and the third shows its id in angle brackets.
// After the update there are two ids and three labels: the count stays at three, but the radio
// without an id is hidden.
TEST_F(KtUIRadioGroupTest, RadiosFollowTheIdsAndLabelsAndAreReused) {
  auto g = group({"a", "b", "c"}, {"A", "B"});
  EXPECT_EQ(texts(g), (std::vector<std::string>{"A", "B", "<c>"}));
  EXPECT_EQ(g->_list->get_width(), 65);
  EXPECT_EQ(g->_list->get_height(), 75) << "2 × 25 + 20 + 5";
  const auto first = g->getRadios()[0];
  g->updateRadios({"x", "y"}, Texts{"X", "Y", "Z"});
  EXPECT_EQ(g->get_numRadios(), 3);
  EXPECT_EQ(g->getRadios()[0], first) << "reused";
  EXPECT_FALSE(g->getIsVisible(2));
  EXPECT_TRUE(g->getIsVisible(1));
  EXPECT_EQ(g->set_selectedIndex(2), 2) << "a hidden radio's index is accepted";
  EXPECT_EQ(g->getLabel(2), "Z");
  EXPECT_EQ(g->getId(2), std::nullopt);
  // An index past the last radio is not clamped: it gives -1 and leaves nothing checked.
  EXPECT_EQ(g->set_selectedIndex(5), -1);
  for (const auto& r : g->getRadios()) EXPECT_FALSE(r->checked);
}

// The first group has one radio and gets no active style. The second stands at x = 200, clear of
// the first.
TEST_F(KtUIRadioGroupTest, TheDefaultActiveStyleComesWithTheSecondRadio) {
  auto one = group({"a"}, {"A"});
  EXPECT_EQ(one->activeStyle, nullptr);
  auto two = group({"a", "b"}, {"A", "B"}, 200, 0);
  ASSERT_TRUE(two->activeStyle);
  EXPECT_EQ(two->activeStyle->checkColor, 0xFFFFFFu);
  auto inactive = make<CheckStyle>(0x808080u);
  two->set_inactiveStyle(inactive);
  two->setRadioActive(1, false);
  EXPECT_FALSE(two->getRadios()[1]->active);
  // The mask drops the alpha byte, so just the RGB part of the box colour is compared with the
  // inactive style.
  EXPECT_EQ(two->getRadios()[1]->box->color & 0xFFFFFFu, 0x808080u);
  two->setRadioActive(9, true);  // no flag changes; styles are reapplied
  EXPECT_FALSE(two->getRadios()[1]->active);
  // Making the group clickable switches radio 1 back on, although setRadioActive had turned it
  // off.
  two->set_clickable(true);
  EXPECT_TRUE(two->getRadios()[1]->active) << "until the next updateActives";
}

// The same radio is clicked in two rounds: the first selects it, the second finds it already
// selected and must neither uncheck it nor stay silent.
TEST_F(KtUIRadioGroupTest, AClickSelectsItAndOnlyTheGroupReports) {
  auto g = group({"a", "b", "c"}, {"A", "B", "C"}, 100, 100);
  g->params = std::make_shared<vellum::core::DynamicArray>(std::vector<Dynamic>{Dynamic("p")});
  for (int round = 0; round < 2; ++round) {
    // Events are cleared for each round, so the single click expected below belongs to this round
    // alone.
    ui->seen.clear();
    auto radio = g->getRadios()[1];
    click(radio->x + 5, radio->y + 5);
    // Takes the pointer off the radio and runs a frame, so the next round starts from a released
    // button.
    moveTo(0, 0);
    step();
    std::vector<std::string> clicks;
    for (const auto& s : ui->seen)
      if (s.name.rfind("click", 0) == 0) clicks.push_back(s.name + " " + s.data.toString());
    // The filter above keeps every event whose name starts with "click", so a click reported by
    // the radio itself would appear here as an extra entry.
    EXPECT_EQ(clicks, std::vector<std::string>{"click_radio_group b"}) << round;
    EXPECT_EQ(ui->seen.back().params, g->params);
    EXPECT_EQ(g->get_selectedIndex(), 1);
    EXPECT_TRUE(radio->checked) << "also when clicked again";
    EXPECT_FALSE(g->getRadios()[0]->checked);
  }
  EXPECT_EQ(picked, (std::vector<std::string>{"b", "b"}));
  g->set_clickable(false);
  // With the group not clickable, the handler turns down a direct call as well, and the selection
  // stays on index 1.
  EXPECT_FALSE(g->_onClick(g->getRadios()[0], true));
  EXPECT_EQ(g->get_selectedIndex(), 1);
}

// Labels need not be unique. Selecting "Same" settles on index 2, yet radios 0 and 2 both end up
// checked, so a checked radio is not proof of the selected index.
TEST_F(KtUIRadioGroupTest, SelectionByIdAndLabel) {
  auto g = group({"a", "b", "c"}, {"Same", "Other", "Same"});
  EXPECT_EQ(g->get_selectedIndex(), 0);
  EXPECT_EQ(g->get_selectedId(), "a");
  EXPECT_EQ(g->set_selectedLabel(std::string("Same")), "Same");
  EXPECT_EQ(g->get_selectedIndex(), 2) << "the later one";
  EXPECT_TRUE(g->getRadios()[0]->checked);
  EXPECT_TRUE(g->getRadios()[2]->checked);
  EXPECT_EQ(g->set_selectedId(std::string("b")), "b");
  EXPECT_EQ(g->get_selectedLabel(), "Other");
  // An unknown id clears the selection instead of keeping the former one: the index drops from 1
  // to -1.
  EXPECT_EQ(g->set_selectedId(std::string("zz")), std::nullopt);
  EXPECT_EQ(g->get_selectedIndex(), -1);
  EXPECT_EQ(g->get_selectedId(), std::nullopt);
  EXPECT_TRUE(picked.empty()) << "code never calls back";
  EXPECT_TRUE(g->updateLabel(1, std::string("New")));
  EXPECT_EQ(g->getRadios()[1]->get_text(), "New");
  // Index 3 is one past the last of three radios, so nothing is updated and the answer is false.
  EXPECT_FALSE(g->updateLabel(3, std::string("x")));
  EXPECT_TRUE(g->updateId(2, std::string("z")));
  EXPECT_EQ(g->getId(2), "z");
}

// Six radios of height 20 do not fit in a list of 101: 101 / 20 leaves room for five, so one is
// left over.
TEST_F(KtUIRadioGroupTest, AFixedSizeGroupPagesItsRadios) {
  auto g = group({"a", "b", "c", "d", "e", "f"}, {});
  g->fixedSize = true;
  auto counts = g->setLineScroll(0, 4);
  EXPECT_EQ(g->_list->get_height(), 101);
  // In the returned point, x counts the radios scrolled off before the shown ones and y those that
  // remain after them.
  EXPECT_EQ(counts->x, 0);
  EXPECT_EQ(counts->y, 1) << "five radios of 20 fit in 101";
  // The caller gives the point back once it has been read, so it must not be used after this.
  kite::util::KtDestroyUtil::put(counts);
  // Shown radios stand one under the other by their heights.
  EXPECT_EQ(g->getRadios()[1]->y - g->getRadios()[0]->y, 20);
  // Scrolling to 2 hides radios 0 and 1, which is the 2 found in x below.
  auto later = g->setLineScroll(2);
  EXPECT_FALSE(g->getIsVisible(1));
  EXPECT_TRUE(g->getIsVisible(2));
  EXPECT_EQ(later->x, 2);
  kite::util::KtDestroyUtil::put(later);
  g->destroy();
  EXPECT_TRUE(g->getRadios().empty());
}

}  // namespace
}  // namespace kite::addons::ui::testing
