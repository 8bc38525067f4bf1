// The UI typed button's states: toggling, label styling per state, the UI events, the
// mouse-over record, label rounding, resizing and copying (through the label button, the
// UI typed button with a text label).
#include "kite/addons/ui/KtUITypedButton.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/addons/ui/ButtonTestUtil.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/input/KtInput.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Dynamic.h"
#include "vellum/events/MouseEvent.h"

namespace kite::addons::ui::testing {
namespace {

using kite::math::KtPoint;
using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::make;
using vellum::core::Ref;

// The callback reads the toggle state through last rather than through a captured button, so a
// button does not hold a reference to itself. A test that makes several buttons therefore records
// the state of the newest one, whichever is clicked.
class KtUITypedButtonTest : public ButtonFixture {
 protected:
  // A label button "A" at (100, 100), 80 by 20, in the state.
  Ref<KtUIButton> button(bool toggle = false) {
    auto b = make<KtUIButton>(100.0, 100.0, std::string("A"),
                              vellum::core::Callable<void()>([this] { clicked.push_back(last->toggled); }));
    b->has_toggle = toggle;
    ui->add(b);
    last = b;
    return b;
  }
  std::string playing(const Ref<KtUIButton>& b) {
    return b->animation->get_name().value_or("none");
  }
  Ref<KtUIButton> last;
  std::vector<bool> clicked;
};

// A click with has_toggle set flips toggled to true first, so the label takes the up_toggle set
// (hidden, red) and the animation becomes normal_toggled. Without has_toggle the state stays false
// and the plain up set applies (visible, green).
TEST_F(KtUITypedButtonTest, AClickFlipsTheToggleBeforeTheCallbackTheStylingAndTheEvent) {
  struct Case {
    bool toggle;
    bool toggledAfter;
    bool visible;
    uint32_t colour;
    const char* animation;
  };
  for (const Case& c : {Case{true, true, false, 0xFF0000u, "normal_toggled"},
                        Case{false, false, true, 0x00FF00u, "normal"}}) {
    SCOPED_TRACE(c.toggle);
    // Both cases share one fixture, so the event log and the callback log are emptied or the
    // second case would see the entries of the first.
    ui->seen.clear();
    clicked.clear();
    auto b = button(c.toggle);
    b->params = std::make_shared<DynamicArray>(std::vector<Dynamic>{Dynamic("p")});
    b->up_color = 0x00FF00u;
    b->up_visible = true;
    b->up_toggle_color = 0xFF0000u;
    b->up_toggle_visible = false;
    click(110, 110);
    EXPECT_EQ(b->toggled, c.toggledAfter);
    // A list of one value checks two things: the callback ran once, and toggled had already
    // flipped by then.
    EXPECT_EQ(clicked, std::vector<bool>{c.toggledAfter}) << "the callback sees the new state";
    EXPECT_EQ(b->label->visible, c.visible);
    // The mask drops the top byte, so just the 24 colour bits are compared.
    EXPECT_EQ(b->label->color & 0xFFFFFFu, c.colour);
    EXPECT_EQ(ui->names(), (std::vector<std::string>{"over_button", "down_button", "click_button"}));
    ASSERT_EQ(ui->seen.size(), 3u);
    EXPECT_EQ(ui->seen[2].sender, static_cast<IKtUIWidget*>(b.get()));
    EXPECT_EQ(ui->seen[2].params, b->params);
    // The pointer is still over the button after the click. Moving it outside the 80 by 20 area
    // and stepping brings the button to its normal state, so the animation name depends on the
    // toggle alone.
    moveTo(0, 0);
    step();
    EXPECT_EQ(playing(b), c.animation);
    // The next case puts its button at the same place, so this one has to go before the pointer
    // comes back.
    b->destroy();
  }
}

// broadcastToKtUI gates the sending of events and nothing else: the over colour and the down
// visibility still reach the label, whether or not the UI hears of it.
TEST_F(KtUITypedButtonTest, WithoutBroadcastingNoEventLeavesButStylingHappens) {
  auto b = button();
  b->broadcastToKtUI = false;
  b->over_color = 0x123456u;
  b->down_visible = false;
  moveTo(110, 110);
  step();
  EXPECT_EQ(b->label->color & 0xFFFFFFu, 0x123456u);
  mouse(vellum::events::MouseEvent::MOUSE_DOWN);
  step();
  EXPECT_FALSE(b->label->visible);
  mouse(vellum::events::MouseEvent::MOUSE_UP);
  // Forcing the handlers by name must respect the flag too, not just the path that starts at the
  // mouse.
  for (const char* e : {"out_button", "over_button", "down_button", "click_button"})
    b->forceStateHandler(std::string(e));
  EXPECT_TRUE(ui->seen.empty());
}

// A name must match exactly: "clickbutton" and a null name run no handler, send nothing and leave
// the state alone. Forcing the click flips toggled because the button is made with a toggle, and
// forcing the over handler sets the mouse-over record without any pointer.
TEST_F(KtUITypedButtonTest, ForcedStatesRunTheirHandlersByName) {
  struct Case {
    std::optional<std::string> name;
    std::vector<std::string> events;
    bool over;
    bool toggled;
  };
  const std::vector<Case> cases = {
      {"over_button", {"over_button"}, true, false},
      {"down_button", {"down_button"}, false, false},
      {"out_button", {"out_button"}, false, false},
      {"click_button", {"click_button"}, false, true},
      {"clickbutton", {}, false, false},
      {std::nullopt, {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.value_or("null"));
    ui->seen.clear();
    // A new button for each case starts untoggled and not moused over, so one case cannot leak its
    // state into the next.
    auto b = button(true);
    b->forceStateHandler(c.name);
    EXPECT_EQ(ui->names(), c.events);
    EXPECT_EQ(b->get_mouseIsOver(), c.over);
    EXPECT_EQ(b->toggled, c.toggled);
    b->destroy();
  }
}

// The colours are optional, so "no colour" and black are different values: nullopt keeps the tint
// the label has, while 0 paints it black. Code that tested the colour for being nonzero would lose
// the second case.
TEST_F(KtUITypedButtonTest, AnAbsentColourLeavesTheTintAndZeroIsApplied) {
  auto b = button();
  b->label->set_color(0xABCDEFu);
  b->over_color = std::nullopt;
  b->forceStateHandler(std::string("over_button"));
  EXPECT_EQ(b->label->color & 0xFFFFFFu, 0xABCDEFu);
  b->over_color = 0u;
  b->forceStateHandler(std::string("over_button"));
  EXPECT_EQ(b->label->color & 0xFFFFFFu, 0u);
  // The out handler styles with the up set.
  b->up_color = 0x111111u;
  b->up_visible = false;
  b->forceStateHandler(std::string("out_button"));
  EXPECT_EQ(b->label->color & 0xFFFFFFu, 0x111111u);
  EXPECT_FALSE(b->label->visible);
}

TEST_F(KtUITypedButtonTest, JustMousedStatesLastOneStepAfterTheyAreSeen) {
  auto b = button();
  moveTo(110, 110);
  step();  // over, and recorded by the same update
  EXPECT_TRUE(b->get_justMousedOver());
  step();
  // The "just" state has ended after one more step, while the lasting mouse-over state goes on
  // until the pointer leaves.
  EXPECT_FALSE(b->get_justMousedOver());
  EXPECT_TRUE(b->get_mouseIsOver());
  moveTo(0, 0);
  step();
  EXPECT_TRUE(b->get_justMousedOut());
  step();
  EXPECT_FALSE(b->get_justMousedOut());
  EXPECT_TRUE(b->get_mouseIsOut());
  // A status back at NORMAL some other way than a click ends the mouse-over.
  b->forceStateHandler(std::string("over_button"));
  // The status is set by hand, so no out handler runs. The next update has to notice the NORMAL
  // status and turn the record to "just out" by itself.
  b->status = KtUIButton::NORMAL;
  b->update(0);
  EXPECT_TRUE(b->get_justMousedOut());
  b->forceStateHandler(std::string("over_button"));
  b->set_visible(false);
  EXPECT_TRUE(b->get_mouseIsOut()) << "hiding a visible button releases the record";
}

TEST_F(KtUITypedButtonTest, LabelPositionsRoundByTruncatingHalfAbove) {
  struct Case {
    double x;
    double expected;
  };
  auto b = button();
  // With the centre offset and the offsets of the states at zero, the label's x is the button's x
  // after rounding and nothing else.
  b->setCenterLabelOffset(0, 0);
  b->setAllLabelOffsets(0, 0);
  for (const Case& c : {Case{10.5, 11}, Case{10.49, 10}, Case{-0.7, 0}, Case{-1.6, -1}}) {
    b->set_x(c.x);
    EXPECT_EQ(b->label->x, c.expected) << c.x;
    // An update places the label again and must land on the same pixel as the setter, or the label
    // would jitter.
    b->update(0);
    EXPECT_EQ(b->label->x, c.expected) << c.x;
  }
  b->round_labels = false;
  b->set_x(10.49);
  EXPECT_EQ(b->label->x, 10.49);
}

// The getter hands out a new point on each call, so changing the result to (9, 9) leaves the
// stored offset at 3.
TEST_F(KtUITypedButtonTest, TheCentreOffsetIsCopiedOut) {
  auto b = button();
  b->setCenterLabelOffset(3, 4);
  Ref<KtPoint> p = b->getCenterLabelOffset();
  p->set(9, 9);
  EXPECT_EQ(b->_centerLabelOffset->x, 3);
  EXPECT_NE(b->getCenterLabelOffset(), b->getCenterLabelOffset());
  // A text label is centred by its field width.
  b->autoCenterLabel();
  EXPECT_EQ(b->_centerLabelOffset->x, (80 - b->label->get_fieldWidth()) * 0.5);
  EXPECT_EQ(b->_centerLabelOffset->y, (20 - b->label->get_height()) * 0.5);
}

// The button moves by the old size minus the new one, times the resize point. From 80 by 20 to 100
// by 30 that is (-20, -10) for the corner (1, 1), half of it for the middle and nothing for (0,
// 0). A size of zero keeps the old size, so nothing moves.
TEST_F(KtUITypedButtonTest, ResizingKeepsTheResizePointInPlace) {
  struct Case {
    double px, py;
    double w, h;
    double dx, dy;
  };
  for (const Case& c : {Case{1, 1, 100, 30, -20, -10}, Case{0.5, 0.5, 100, 30, -10, -5},
                        Case{0, 0, 100, 30, 0, 0}, Case{1, 1, 0, 0, 0, 0}}) {
    auto b = button();
    b->resize_point = KtPoint::get(c.px, c.py);
    b->resize(c.w, c.h);
    EXPECT_EQ(b->get_width(), c.w > 0 ? c.w : 80);
    EXPECT_EQ(b->get_height(), c.h > 0 ? c.h : 20);
    EXPECT_EQ(b->x, 100 + c.dx);
    EXPECT_EQ(b->y, 100 + c.dy);
    b->destroy();
  }
}

TEST_F(KtUITypedButtonTest, AResizedInactiveButtonPlacesItsLabelAtOnce) {
  auto b = button();
  b->active = false;
  b->resize(120, 40);
  step();
  // The label is centred in the new height of 40 and then rounded like the other positions, by
  // adding 0.5 and truncating.
  EXPECT_EQ(b->label->y, 100 + static_cast<int32_t>((40 - b->label->get_height()) * 0.5 + 0.5));
}

// The style is copied by value into the second button, absent colours included. Its list of label
// alphas must grow to the source's four entries.
TEST_F(KtUITypedButtonTest, CopiedStyleTakesColoursVisibilitiesOffsetsAndAlphas) {
  auto a = button(), b = button();
  a->up_color = 1u;
  a->down_toggle_color = 2u;
  a->over_visible = false;
  a->setCenterLabelOffset(5, 6);
  a->labelOffsets[2]->set(7, 8);
  a->labelAlphas = {0.1, 0.2, 0.3, 0.4};
  b->copyStyle(a);
  EXPECT_EQ(b->up_color, 1u);
  EXPECT_EQ(b->down_toggle_color, 2u);
  EXPECT_EQ(b->over_color, std::nullopt);
  EXPECT_FALSE(b->over_visible);
  EXPECT_EQ(b->_centerLabelOffset->x, 5);
  EXPECT_EQ(b->labelOffsets[2]->y, 8);
  EXPECT_EQ(b->labelAlphas, (std::vector<double>{0.1, 0.2, 0.3, 0.4})) << "the longer list extends";
}

// With three frames there are no separate toggled pictures, so each toggled status shows frame 2.
// The animation names still differ: the toggled ones sit three places after the plain ones in
// statusAnimations.
TEST_F(KtUITypedButtonTest, AThreeFrameGraphicToggledShowsItsLastFrame) {
  auto b = button();
  ASSERT_EQ(b->numFrames, 3);
  b->has_toggle = true;
  for (int32_t status : {KtUIButton::NORMAL, KtUIButton::HIGHLIGHT, KtUIButton::PRESSED}) {
    b->status = status;
    b->set_toggled(true);  // replays at once
    EXPECT_EQ(b->animation->frameIndex, 2) << status;
    EXPECT_EQ(playing(b), b->statusAnimations[status + 3]);
  }
  b->set_toggled(false);
  // The status is still PRESSED from the loop, and the plain pressed state shows frame 2 as well.
  // Frame 0 comes back once the status is NORMAL and the animation is replayed.
  EXPECT_EQ(b->animation->frameIndex, 2);
  b->status = KtUIButton::NORMAL;
  b->set_toggled(false);
  EXPECT_EQ(b->animation->frameIndex, 0);
}

// A toggle label needs a normal label to stand in for, so a button without one refuses it and
// returns null. Otherwise both labels are moved together and each click swaps which of them is
// visible.
TEST_F(KtUITypedButtonTest, AToggleLabelReplacesTheLabelWhileToggled) {
  auto plain = make<KtUISpriteButton>();
  EXPECT_EQ(plain->set_toggle_label(make<KtSprite>()), nullptr) << "no label, nothing stored";
  EXPECT_EQ(plain->toggle_label, nullptr);
  auto b = button(true);
  auto second = make<KtUIText>(0.0, 0.0, 80.0, std::string("B"));
  b->set_toggle_label(second);
  b->set_x(50);
  EXPECT_EQ(second->x, b->label->x);
  b->forceStateHandler(std::string("click_button"));
  EXPECT_TRUE(second->visible);
  EXPECT_FALSE(b->label->visible);
  b->forceStateHandler(std::string("click_button"));
  EXPECT_FALSE(second->visible);
  EXPECT_TRUE(b->label->visible);
  b->destroy();
  EXPECT_NE(second->scrollFactor, nullptr) << "the toggle label keeps a scroll factor of its own";
}

TEST_F(KtUITypedButtonTest, MutedButtonsSkipTheHitTest) {
  auto b = button();
  IKtUIClickable& clickable = *b;
  // The flag is set through the clickable interface, as a container that mutes its widgets without
  // knowing their type would do.
  clickable.set_skipButtonUpdate(true);
  EXPECT_TRUE(clickable.skipButtonUpdate());
  click(110, 110);
  EXPECT_TRUE(ui->seen.empty());
  EXPECT_TRUE(clicked.empty());
}

// The list is absent rather than empty when there is nothing to drop. A repeated key is stored
// once, so "k1" twice and "gone" make two entries. The cleanup accepts a key that has no bitmap,
// and a second cleanup finds no list and does nothing.
TEST_F(KtUITypedButtonTest, TheCleanupListDropsItsKeysOnce) {
  auto b = button();
  EXPECT_FALSE(b->_assetsToCleanup) << "emptied by the last graphic load";
  kite::KtG::bitmap->create(2, 2, 0xFF000000u, false, std::string("k1"));
  b->addToCleanup("k1");
  b->addToCleanup("k1");
  b->addToCleanup("gone");
  ASSERT_TRUE(b->_assetsToCleanup);
  EXPECT_EQ(b->_assetsToCleanup->size(), 2u);
  b->cleanup();
  EXPECT_FALSE(b->_assetsToCleanup);
  EXPECT_EQ(kite::KtG::bitmap->get("k1"), nullptr);
  b->cleanup();
}

}  // namespace
}  // namespace kite::addons::ui::testing
