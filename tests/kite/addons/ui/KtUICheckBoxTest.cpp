// The check box: construction and its widths, the click rule and its events, the deferred
// re-layout, the check style and destroy.
#include "kite/addons/ui/KtUICheckBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/addons/ui/ButtonTestUtil.h"
#include "kite/addons/ui/CheckStyle.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/math/KtPoint.h"
#include "vellum/text/TextField.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::make;
using vellum::core::Ref;

// Counts the map entries named "checked". The kind is tested first because the list may also hold
// plain values, such as the 7 in the first test. The list itself must not be null.
size_t checkedEntries(const KtUICheckBox::Params& params) {
  size_t n = 0;
  for (const Dynamic& d : *params)
    if (d.kind() == Dynamic::Kind::Map && d.asMap()->get("name").asString() == "checked") ++n;
  return n;
}

class KtUICheckBoxTest : public ButtonFixture {
 protected:
  // A box at (100, 100) with a label width of 100, added to ui so that pointer input reaches it
  // and its events are recorded. The callback counts into calls, which gtest starts at 0 for each
  // test by making a new fixture.
  Ref<KtUICheckBox> check(const KtUICheckBox::Params& params = nullptr) {
    auto c = make<KtUICheckBox>(100.0, 100.0, KtUICheckBox::Graphic(), KtUICheckBox::Graphic(),
                                std::string("Sound"), 100, params,
                                vellum::core::Callable<void()>([this] { ++calls; }));
    ui->add(c);
    return c;
  }
  int calls = 0;
};

TEST_F(KtUICheckBoxTest, ANewBoxIsUncheckedAndItsParamsEndInTheCheckedEntry) {
  auto mine = std::make_shared<DynamicArray>(std::vector<Dynamic>{Dynamic(7)});
  auto c = check(mine);
  EXPECT_FALSE(c->checked);
  EXPECT_FALSE(c->mark->visible);
  EXPECT_EQ(c->params, mine) << "the caller's list, extended";
  ASSERT_EQ(mine->size(), 2u);
  EXPECT_EQ((*mine)[0].as<int32_t>(), 7);
  EXPECT_EQ((*mine)[1].asMap()->get("value").as<bool>(), false);
  // Passing back the list that already ends in a "checked" entry adds a second one, as the old
  // entry is not looked for or replaced.
  c->set_params(mine);
  EXPECT_EQ(checkedEntries(mine), 2u) << "every call appends one";
  // With no list given, the box makes its own, so params is not null even then.
  EXPECT_EQ(checkedEntries(check()->params), 1u);
}

TEST_F(KtUICheckBoxTest, WidthsFollowTheBoxTheGapAndTheLabel) {
  auto c = check();
  EXPECT_EQ(c->box->get_width(), 16);
  EXPECT_EQ(c->box->get_height(), 16) << "the stock strip cut into frames";
  // The sum of the box, the gap and the label: 16 + 2 + 100 = 118. The button spans all of it from
  // the box's own position, so clicks on the box land on the button too.
  EXPECT_EQ(c->max_width, 118);
  EXPECT_EQ(c->button->get_width(), 118);
  EXPECT_EQ(c->button->label->offset->x, -18);
  c->set_textX(5);
  // The label's offset is minus the box width, the gap and textX: -(16 + 2 + 5) = -23. An offset
  // moves the drawing the other way, so the text shifts right.
  EXPECT_EQ(c->button->label->offset->x, -23);
  EXPECT_EQ(c->button->x, 100);
  EXPECT_EQ(c->button->y, 100);
  // A ready box is taken as it is: 16.5 + 2 + 100 truncated.
  auto ready = make<KtSprite>();
  ready->makeGraphic(16, 16, 0xFF808080u);
  ready->set_width(16.5);
  auto r = make<KtUICheckBox>(0.0, 0.0, ready, KtUICheckBox::Graphic(), std::string("x"));
  EXPECT_EQ(r->box, ready);
  EXPECT_EQ(r->max_width, 118);
}

TEST_F(KtUICheckBoxTest, AClickTogglesCallsBackAndReportsBeforeTheLabelButton) {
  struct Case {
    const char* name;
    bool visible;
    bool broadcast;
    std::vector<std::string> events;
    int calls;
    bool checked;
  };
  const std::vector<Case> cases = {
      {"plain", true, true, {"click_check_box", "click_button"}, 1, true},
      {"hidden", false, true, {"click_button"}, 0, false},
      {"quiet", true, false, {"click_button"}, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls = 0;
    auto box = check();
    box->broadcastToKtUI = c.broadcast;
    box->set_visible(c.visible);
    // Cleared after the setup so that only what the click sends is recorded.
    ui->seen.clear();
    click(110, 108);
    std::vector<std::string> clicks;
    // A click also brings other pointer events, so only names that begin with "click" are kept, in
    // the order they came.
    for (const auto& s : ui->seen)
      if (s.name.rfind("click", 0) == 0) clicks.push_back(s.name);
    EXPECT_EQ(clicks, c.events);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(box->checked, c.checked);
    EXPECT_EQ(box->mark->visible, c.checked);
    // The pointer leaves the box and one frame runs, so that the next box on the same spot does
    // not start with the pointer over it.
    moveTo(0, 0);
    step();
    box->destroy();
  }
  // Two clicks send true, then false, with the box's params.
  auto box = check();
  std::vector<bool> states;
  for (int i = 0; i < 2; ++i) {
    ui->seen.clear();
    click(110 + i, 108);
    for (const auto& s : ui->seen)
      if (s.name == KtUICheckBox::CLICK_EVENT) {
        states.push_back(s.data.as<bool>());
        EXPECT_EQ(s.params, box->params);
        // The cast gives the address of the interface part of the object, which can differ from
        // the address of the box itself.
        EXPECT_EQ(s.sender, static_cast<IKtUIWidget*>(box.get()));
      }
    moveTo(0, 0);
    step();
  }
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST_F(KtUICheckBoxTest, StateAndVisibilityStayApart) {
  auto c = check();
  ui->seen.clear();
  // Setting the state from code moves the mark but sends no event and does not run the callback;
  // only a click does that.
  c->set_checked(true);
  EXPECT_TRUE(c->mark->visible);
  EXPECT_TRUE(ui->seen.empty());
  EXPECT_EQ(calls, 0);
  c->set_visible(false);
  // Showing the box again must bring back the mark only if it is checked, so the mark's visibility
  // follows the state and not just the box.
  c->set_visible(true);
  EXPECT_TRUE(c->mark->visible);
  c->set_checked(false);
  c->set_visible(false);
  c->set_visible(true);
  EXPECT_FALSE(c->mark->visible);
  c->set_skipButtonUpdate(true);
  EXPECT_TRUE(c->button->skipButtonUpdate());
}

TEST_F(KtUICheckBoxTest, ANewTextIsLaidOutAtTheNextUpdate) {
  auto c = check();
  c->set_text(std::string("A much longer label"));
  EXPECT_EQ(c->get_text(), "A much longer label");
  EXPECT_EQ(c->button->get_width(), 118) << "nothing until the update";
  step();
  EXPECT_FALSE(c->checkbox_dirty);
  // After the update the button is fitted to the measured text instead of the fixed label width of
  // 100 it was made with.
  EXPECT_EQ(c->button->get_width(),
            c->box->frameWidth + 2 + c->button->label->textField->get_textWidth());
}

TEST_F(KtUICheckBoxTest, CheckStylesColourTheBoxAndTheirTextColourWinsForTheText) {
  auto only = check();
  make<CheckStyle>(0xFF0000u)->applyToCheck(only);
  EXPECT_EQ(only->box->color & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(only->mark->color & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(only->button->color & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(only->button->label->color & 0xFFFFFFu, 0xFF0000u);
  auto both = check();
  // The fourth argument is the text colour. It replaces the check colour on the label only; the
  // box stays red.
  make<CheckStyle>(0xFF0000u, nullptr, std::nullopt, 0x00FF00u)->applyToCheck(both);
  EXPECT_EQ(both->box->color & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(both->button->label->color & 0xFFFFFFu, 0x00FF00u);
}

TEST_F(KtUICheckBoxTest, DestroyReachesEachPartTwiceHarmlessly) {
  auto c = check();
  // Held separately because destroy clears the member, and the button's destroyed flag has to be
  // read afterwards.
  auto button = c->button;
  c->destroy();
  EXPECT_EQ(c->box, nullptr);
  EXPECT_EQ(c->mark, nullptr);
  EXPECT_EQ(c->button, nullptr);
  EXPECT_TRUE(button->get_destroyed());
  c->destroy();
  // Without a label text the label steps are skipped.
  auto bare = make<KtUICheckBox>();
  EXPECT_EQ(bare->getLabel(), nullptr);
  EXPECT_EQ(bare->get_text(), std::nullopt);
  // Without a label there is nothing to lay out, so the new text must not mark the box dirty, and
  // the update that follows must cope with the missing label.
  bare->set_text(std::string("x"));
  EXPECT_FALSE(bare->checkbox_dirty);
  bare->update(0);
}

}  // namespace
}  // namespace kite::addons::ui::testing
