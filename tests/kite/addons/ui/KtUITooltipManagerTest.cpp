// The tooltip manager: hover delays, leaving and stickiness, enabling, removing and clearing,
// showing at once, the flips and the fixed position, the arrow rule, moving boxes and the
// group test, with the pointer moved through the stage.
#include "kite/addons/ui/KtUITooltipManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "CursorFixture.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipFixedPosition.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/math/KtPoint.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// A UI state that counts the tooltips it was told about.
class TooltipState : public KtUIState {
 public:
  std::vector<std::string> shown;
  vellum::core::Callable<void()> onShow;
  void onShowTooltip(const Ref<vellum::core::Object>& tooltip) override {
    shown.push_back(std::dynamic_pointer_cast<KtUITooltip>(tooltip) ? "box" : "?");
    if (onShow) onShow();
  }
};

// An open UI state with a manager of the test's own, updated by hand after every step with
// the elapsed time the test gives, and two buttons: "A" at (100, 100) and "B" at (300, 100).
class KtUITooltipManagerTest : public CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    addImage(KtUITooltip::DEFAULT_ARROW, 48, 12);
    state = make<TooltipState>();
    open(state);
    manager = make<KtUITooltipManager>(state, nullptr);
    a = button(100, 100);
    b = button(300, 100);
  }
  void TearDown() override {
    manager->destroy();
    CursorFixture::TearDown();
  }
  Ref<KtUIButton> button(double x, double y) {
    auto made = make<KtUIButton>(x, y, std::string("btn"));
    state->add(made);
    return made;
  }
  static Ref<TooltipData> record(const std::string& title, std::optional<double> delay = {}) {
    auto data = make<TooltipData>();
    data->title = title;
    data->delay = delay;
    return data;
  }
  void pointAt(double x, double y) { stage->setPointerPosition(x, y); }
  void over(const Ref<KtObject>& thing) { pointAt(thing->x + 5, thing->y + 5); }
  // One step of the state, then the manager's pass with the given time.
  void pass(double elapsed) {
    step();
    manager->update(elapsed);
  }
  std::string showing() {
    if (manager->current == -1) return "none";
    return manager->list[static_cast<size_t>(manager->current)].data->title.value_or("?");
  }
  bool inState() { return state->members->end() != std::find(state->members->begin(), state->members->end(), manager->tooltip); }

  Ref<TooltipState> state;
  Ref<KtUITooltipManager> manager;
  Ref<KtUIButton> a, b;
};

TEST_F(KtUITooltipManagerTest, DelaysAreStrictAndARecordsDelayOnlyShortens) {
  struct Case {
    std::optional<double> own;
    std::vector<double> steps;
    std::string after;
  };
  const Case cases[] = {
      {{}, {0.05, 0.05}, "none"},           // exactly 0.1
      {{}, {0.05, 0.05, 0.01}, "A"},        // past it
      {0.0, {0.01}, "A"},                   // the first step over the object
      {2.0, {0.05, 0.05}, "none"},          // a longer delay does not lengthen
      {2.0, {0.05, 0.05, 0.01}, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps.size());
    manager->clear();
    manager->add(a, record("A", c.own));
    over(a);
    for (double t : c.steps) pass(t);
    EXPECT_EQ(showing(), c.after);
    pointAt(0, 0);
    pass(0.01);
  }
  EXPECT_EQ(manager->list.size(), 1u);
  EXPECT_EQ(manager->list[0].data->moving, false) << "defaulted at registration";
}

TEST_F(KtUITooltipManagerTest, ShowingAddsTheBoxToTheOwnerAndTellsIt) {
  manager->add(a, record("A", 0.0));
  over(a);
  pass(0.01);
  EXPECT_EQ(manager->current, 0) << "index 0 is a showing tooltip";
  EXPECT_TRUE(manager->isVisible());
  EXPECT_TRUE(inState());
  EXPECT_EQ(state->shown, std::vector<std::string>{"box"});
  EXPECT_TRUE(manager->list[0].data->init_.value_or(false));
  EXPECT_TRUE(manager->list[0].data->style) << "completed at the first showing";
  manager->hideCurrent();
  EXPECT_FALSE(manager->isVisible());
  EXPECT_FALSE(inState());
}

TEST_F(KtUITooltipManagerTest, LeavingHidesAndRestartsUnlessSticky) {
  for (bool sticky : {false, true}) {
    SCOPED_TRACE(sticky);
    manager->clear();
    manager->add(a, record("A"));
    manager->stickyTooltipFor(a, sticky);
    over(a);
    pass(0.2);
    ASSERT_EQ(showing(), "A");
    pointAt(0, 0);
    pass(0.01);
    EXPECT_EQ(showing(), sticky ? "A" : "none");
    if (sticky) {
      a->set_visible(false);
      pass(0.01);
      EXPECT_EQ(showing(), "A") << "also when its object goes invisible";
      a->set_visible(true);
      continue;
    }
    over(a);
    pass(0.05);
    EXPECT_EQ(showing(), "none") << "the full delay again";
    pass(0.06);
    EXPECT_EQ(showing(), "A");
  }
}

TEST_F(KtUITooltipManagerTest, APlainObjectGetsAHoverButtonThatFollowsIt) {
  auto thing = make<KtObject>(500, 300, 40, 20);
  manager->add(thing, record("T", 0.0));
  ASSERT_EQ(manager->list.size(), 1u);
  auto hover = manager->list[0].btn.lock();
  ASSERT_TRUE(hover);
  EXPECT_EQ(manager->findThing(hover), 0) << "its button finds its entry";
  EXPECT_EQ(hover->get_width(), 40);
  EXPECT_EQ(hover->get_height(), 20);
  auto sprite = std::dynamic_pointer_cast<kite::KtSprite>(hover);
  ASSERT_TRUE(sprite);
  sprite->calcFrame(true);
  ASSERT_TRUE(sprite->framePixels);
  EXPECT_EQ(sprite->framePixels->width(), 40);
  EXPECT_EQ(sprite->framePixels->getColorBoundsRect(0xFF000000u, 0u, false).width, 0)
      << "blank: it only catches the pointer";
  over(thing);
  pass(0.01);
  EXPECT_EQ(showing(), "T");
  thing->set_visible(false);
  pass(0.01);
  EXPECT_EQ(showing(), "none");
  EXPECT_FALSE(hover->visible);
  manager->remove(thing);
  EXPECT_TRUE(manager->list.empty());
  EXPECT_TRUE(hover->get_destroyed()) << "taken away with the entry";
  EXPECT_EQ(state->members->end(), std::find(state->members->begin(), state->members->end(), hover));
}

TEST_F(KtUITooltipManagerTest, DisablingHidesAndHoldsTheCount) {
  manager->add(a, record("A", 0.0));
  EXPECT_FALSE(manager->enableTooltipFor(b, false)) << "not registered";
  over(a);
  pass(0.01);
  ASSERT_EQ(showing(), "A");
  EXPECT_TRUE(manager->enableTooltipFor(a, false));
  pass(0.5);
  EXPECT_EQ(showing(), "none");
  EXPECT_EQ(manager->list[0].count, 0);
}

TEST_F(KtUITooltipManagerTest, RemovingAnEarlierEntryKeepsTheShowingOneTracked) {
  manager->add(a, record("A"));
  manager->add(b, record("B", 0.0));
  over(b);
  pass(0.01);
  ASSERT_EQ(manager->current, 1);
  manager->remove(a);
  EXPECT_EQ(manager->current, 0);
  pointAt(0, 0);
  pass(0.01);
  EXPECT_EQ(showing(), "none");
}

TEST_F(KtUITooltipManagerTest, ClearHidesAndASharedRecordIsNulledByRemove) {
  auto shared = record("S", 0.0);
  manager->add(a, shared);
  manager->add(b, shared);
  over(a);
  pass(0.01);
  ASSERT_TRUE(shared->style);
  manager->remove(b);
  EXPECT_FALSE(shared->style);
  EXPECT_FALSE(shared->anchor);
  EXPECT_EQ(manager->current, 0) << "a's tooltip still shows";
  manager->add(b, record("B", 0.0));
  manager->clear();
  EXPECT_TRUE(manager->list.empty());
  EXPECT_FALSE(inState());
  manager->add(a, record("A2", 0.0));
  EXPECT_FALSE(manager->isVisible()) << "registering shows nothing";
}

TEST_F(KtUITooltipManagerTest, ShowTooltipForShowsAtOnceOrHidesOnlyItsOwn) {
  manager->add(a, record("A"));
  manager->add(b, record("B"));
  manager->showTooltipFor(a);
  EXPECT_EQ(showing(), "A");
  manager->showTooltipFor(b, false);
  EXPECT_EQ(showing(), "A") << "another's tooltip stays";
  manager->showTooltipFor(a, false);
  EXPECT_EQ(showing(), "none");
  manager->showTooltipFor(a);
  pass(0.01);
  EXPECT_EQ(showing(), "none") << "the pointer is elsewhere";
  manager->stickyTooltipFor(a);
  manager->showTooltipFor(a);
  pass(0.01);
  EXPECT_EQ(showing(), "A");
}

TEST_F(KtUITooltipManagerTest, RegisteringAgainKeepsOneEntryAndTheOldTextUntilShownAgain) {
  manager->add(a, record("old", 0.0));
  over(a);
  pass(0.01);
  manager->add(a, record("new", 0.0));
  EXPECT_EQ(manager->list.size(), 1u);
  EXPECT_EQ(manager->list[0].count, 0);
  EXPECT_EQ(manager->tooltip->_titleText->text, "old");
  manager->hideCurrent();
  pass(0.01);
  EXPECT_EQ(manager->tooltip->_titleText->text, "new");
}

TEST_F(KtUITooltipManagerTest, TheRightEdgeFlipsTheAnchorAndTheFixedPositionKeepsItsOwn) {
  auto edge = button(KtG::width - 20, 100);
  // Right of the object, tops level: sticks out at the right edge.
  auto right = make<Anchor>(0, 0, "right", "top", "left", "top");
  auto data = record("E");
  data->anchor = right;
  manager->add(edge, data);
  manager->showTooltipFor(edge);
  const Ref<KtUITooltip>& box = manager->tooltip;
  EXPECT_LE(box->x + box->get_width(), KtG::width);
  EXPECT_LT(box->x, edge->x) << "placed on the left instead";
  EXPECT_EQ(data->anchor->x->side, "right") << "the record's anchor is not flipped";
  EXPECT_FALSE(box->_arrow->visible) << "the second showing has the arrow flag, false";

  auto holder = make<KtObject>(KtG::width - 10, 200, 10, 10);
  auto fixedAnchor = make<Anchor>(0, 0, "right", "top", "left", "top");
  manager->set_fixedPosition(make<TooltipFixedPosition>(holder, fixedAnchor));
  EXPECT_LE(box->x + box->get_width(), KtG::width);
  EXPECT_EQ(fixedAnchor->x->side, "right") << "the fixed position's own anchor stays";
}

// A record pinned to a place shows there whatever raised it, the pointer's rest or a show,
// with no arrow (it points at nothing); the manager's fixed position, while set, goes first.
TEST_F(KtUITooltipManagerTest, APinnedRecordShowsAtItsPinWithNoArrowUnderTheFixedPosition) {
  auto pin = make<KtObject>(400, 300, 4, 4);
  auto data = record("P", 0.0);
  data->pinned = make<TooltipFixedPosition>(pin, make<Anchor>(0, 0, "right", "center", "left",
                                                              "center"));
  manager->add(a, data);
  over(a);
  pass(0.01);
  pass(0.01);
  ASSERT_TRUE(manager->isVisible()) << "the pointer's rest raised it";
  const Ref<KtUITooltip>& box = manager->tooltip;
  EXPECT_EQ(box->x, pin->x + pin->width) << "its left edge on the pin's right";
  EXPECT_NEAR(box->y + box->get_height() / 2, pin->y + pin->height / 2, 1);
  EXPECT_FALSE(box->_arrow->visible);
  auto other = make<KtObject>(100, 400, 4, 4);
  manager->set_fixedPosition(make<TooltipFixedPosition>(other, make<Anchor>(0, 0, "right", "top",
                                                                            "left", "top")));
  EXPECT_EQ(box->x, other->x + other->width) << "the manager's place goes first";
  EXPECT_EQ(box->y, other->y);
}

TEST_F(KtUITooltipManagerTest, TheFirstShowingHasTheArrowAndTheSetterAppliesToAVisibleBox) {
  manager->add(b, record("B"));
  manager->showTooltipFor(b);
  EXPECT_TRUE(manager->tooltip->_arrow->visible) << "showTooltipArrow is false, yet it shows";
  manager->set_showTooltipArrow(false);
  EXPECT_FALSE(manager->tooltip->_arrow->visible);
  EXPECT_FALSE(manager->tooltip->_arrowBkg->visible);
}

// The arrow grows with the layout's unit as the plate and its letters do, each of its four
// turns a frame of its own: at 1:1 it stood a speck at the side of a 1,080-row plate. So does
// the plate's width of a record that names none (the party's worn items): 100 pixels at every
// size, its grown letters took twice the lines.
TEST_F(KtUITooltipManagerTest, TheArrowIsDrawnInTheLayoutsUnit) {
  for (const int32_t rows : {600, 768, 720, 1080}) {
    SCOPED_TRACE(rows);
    const double unit = rows / 600.0;
    state->_ui = make<KtUI>();
    state->_ui->_pointY = unit;
    auto scaled = make<KtUITooltipManager>(state, nullptr);
    scaled->init();
    scaled->add(b, record("B"));
    scaled->showTooltipFor(b);
    const auto& arrow = scaled->tooltip->_arrow;
    ASSERT_TRUE(arrow->visible && arrow->frames);
    EXPECT_NEAR(arrow->frameWidth, 12 * unit, 1) << "whole pixels";
    EXPECT_NEAR(arrow->frameHeight, 12 * unit, 1);
    EXPECT_EQ(arrow->frames->get_numFrames(), 4) << "right, down, left, up";
    EXPECT_EQ(scaled->tooltip->style->titleWidth, std::floor(100 * unit)) << "the plate's width";
    EXPECT_EQ(scaled->tooltip->style->bodyWidth, std::floor(100 * unit));
    const double border = scaled->tooltip->style->borderSize.value_or(0);
    if (border > 0) {
      EXPECT_NEAR(scaled->tooltip->_arrowBkg->get_width(), arrow->frameWidth + 2 * border, 0.5)
          << "the outline is drawn around the arrow of this size";
    }
    scaled->destroy();
  }
  state->_ui = nullptr;
}

TEST_F(KtUITooltipManagerTest, AMovingBoxFollowsItsObject) {
  for (bool moving : {true, false}) {
    SCOPED_TRACE(moving);
    manager->clear();
    auto data = record("M", 0.0);
    data->moving = moving;
    manager->add(a, data);
    manager->stickyTooltipFor(a);
    over(a);
    pass(0.01);
    ASSERT_EQ(showing(), "M");
    const double x = manager->tooltip->x;
    a->set_x(a->x + 30);
    pass(0.01);
    EXPECT_EQ(manager->tooltip->x, moving ? x + 30 : x);
    a->set_x(a->x - 30);
  }
}

TEST_F(KtUITooltipManagerTest, AGroupOwnsTheTooltipsOfItsMembersAtAnyDepth) {
  auto outer = make<KtUIGroup>();
  auto inner = make<KtUIGroup>();
  auto member = make<KtUIButton>(100.0, 300.0, std::string("m"));
  inner->add(member);
  outer->add(inner);
  manager->add(member, record("M"));
  manager->showTooltipFor(member);
  EXPECT_TRUE(manager->doesCurrentTooltipBelongTo(member));
  EXPECT_TRUE(manager->doesCurrentTooltipBelongTo(outer));
  EXPECT_FALSE(manager->doesCurrentTooltipBelongTo(outer, false));
  EXPECT_FALSE(manager->doesCurrentTooltipBelongTo(a));
  EXPECT_FALSE(manager->doesCurrentTooltipBelongTo(nullptr));
}

TEST_F(KtUITooltipManagerTest, GoneThingsAreDroppedAndTheHookMayRemoveEntries) {
  // Entries taken out from the hook do not upset the pass.
  manager->add(a, record("A", 0.0));
  manager->add(b, record("B", 0.0));
  state->onShow = [this] { manager->remove(b); };
  over(a);
  pass(0.01);
  EXPECT_EQ(manager->list.size(), 1u);
  // A button destroyed without being taken out is dropped at the next pass.
  state->onShow = nullptr;
  state->remove(a, true);
  a->destroy();
  pass(0.01);
  EXPECT_TRUE(manager->list.empty());
  EXPECT_FALSE(manager->isVisible());
  // Nothing is registered without a thing or a record.
  manager->add(nullptr, record("X"));
  manager->add(b, nullptr);
  EXPECT_TRUE(manager->list.empty());
}

// The keys' cursor: the tooltip of the widget it stands on (or of the thing under it) shows
// at once beside that widget, stays while the cursor does whatever the pointer does, follows
// the widget, and goes when the cursor moves on or hides; while the finger shows, the pointer
// raises none.
TEST_F(KtUITooltipManagerTest, TheCursorsTooltipStandsByItsWidgetAndGoesWithTheCursor) {
  auto beside = [](const Ref<KtObject>& box, const Ref<KtObject>& thing) {
    const double gapX = std::max({0.0, box->x - (thing->x + thing->get_width()),
                                  thing->x - (box->x + box->get_width())});
    const double gapY = std::max({0.0, box->y - (thing->y + thing->get_height()),
                                  thing->y - (box->y + box->get_height())});
    return gapX <= 16 && gapY <= 16;
  };
  auto row = make<KtObject>(400.0, 300.0, 200.0, 40.0);
  auto onRow = make<KtObject>(560.0, 310.0, 20.0, 20.0);
  auto finger = make<KtObject>(0.0, 0.0, 16.0, 12.0);
  manager->add(a, record("A"));
  manager->add(b, record("B"));
  manager->add(row, record("Row"));
  pointAt(0, 0);
  manager->followCursor(a, finger.get());
  EXPECT_EQ(showing(), "A") << "at once, with no delay";
  EXPECT_TRUE(beside(manager->tooltip, a));
  for (int i = 0; i < 3; ++i) pass(0.1);
  EXPECT_EQ(showing(), "A") << "the pointer elsewhere does not take it away";
  a->set_y(a->y + 40);
  manager->followCursor(a, finger.get());
  EXPECT_TRUE(beside(manager->tooltip, a)) << "it goes with its widget";
  a->set_y(a->y - 40);
  manager->followCursor(b, finger.get());
  EXPECT_EQ(showing(), "B");
  EXPECT_TRUE(beside(manager->tooltip, b));
  EXPECT_FALSE(manager->list[0].sticky) << "A's is let go";
  manager->followCursor(onRow, finger.get());
  EXPECT_EQ(showing(), "Row") << "a widget over a registered thing shows the thing's";
  EXPECT_TRUE(beside(manager->tooltip, row));
  // The pointer resting on A while the finger shows on a widget without a tooltip: none.
  auto plain = make<KtObject>(10.0, 500.0, 20.0, 20.0);
  over(a);
  for (int i = 0; i < 3; ++i) {
    manager->followCursor(plain, finger.get());
    pass(0.1);
  }
  EXPECT_EQ(showing(), "none");
  // The finger hidden: the pointer's tooltips again.
  for (int i = 0; i < 3; ++i) {
    manager->followCursor(nullptr, nullptr);
    pass(0.1);
  }
  EXPECT_EQ(showing(), "A");
  pointAt(0, 0);
  manager->followCursor(b, finger.get());
  pass(0.01);
  manager->followCursor(nullptr, nullptr);
  pass(0.01);
  EXPECT_EQ(showing(), "none") << "the cursor's tooltip goes with the finger";
}

// A box the record puts where the finger stands takes the widget's other side.
TEST_F(KtUITooltipManagerTest, TheCursorsTooltipLeavesTheFingerUncovered) {
  auto left = record("B");
  left->anchor = make<Anchor>(0.0, 0.0, "left", "center", "right", "center");
  manager->add(b, left);
  auto finger = make<KtObject>(b->x - 18, b->y, 16.0, 12.0);
  manager->followCursor(b, finger.get());
  ASSERT_EQ(showing(), "B");
  const auto& box = manager->tooltip;
  EXPECT_GE(box->x, b->x + b->get_width() - 2) << "right of B, off the finger at its left";
  // A finger elsewhere leaves the record's side.
  manager->followCursor(nullptr, nullptr);
  finger->set_x(b->x + b->get_width() + 2);
  manager->followCursor(b, finger.get());
  EXPECT_LE(box->x + box->get_width(), b->x + 2) << "left of B, as its record puts it";
}

// A box placed while the finger stood elsewhere steps clear when the finger comes over it
// with the same thing still followed: a shop row's box right of the row stayed there, over the
// finger moved on to the row's Buy at its right end.
TEST_F(KtUITooltipManagerTest, TheCursorsTooltipStepsClearOfTheFingerMovedOntoIt) {
  auto row = make<KtObject>(200.0, 300.0, 200.0, 40.0);
  auto buy = make<KtObject>(360.0, 310.0, 30.0, 20.0);
  auto right = record("Row");
  right->anchor = make<Anchor>(0.0, 0.0, "right", "center", "left", "center");
  manager->add(row, right);
  auto finger = make<KtObject>(row->x - 18, row->y + 14, 16.0, 12.0);
  manager->followCursor(row, finger.get());
  ASSERT_EQ(showing(), "Row");
  const auto& box = manager->tooltip;
  ASSERT_GE(box->x, row->x + row->get_width() - 2) << "right of the row, as its record puts it";
  finger->set_x(buy->x + buy->get_width() + 2);
  finger->set_y(buy->y);
  manager->followCursor(buy, finger.get());
  ASSERT_EQ(showing(), "Row") << "the button on the row shows the row's";
  const bool over = finger->x < box->x + box->get_width() && box->x < finger->x + finger->get_width() &&
                    finger->y < box->y + box->get_height() && box->y < finger->y + finger->get_height();
  EXPECT_FALSE(over) << "the box at " << box->x << "," << box->y << " lies over the finger";
  EXPECT_LE(box->x + box->get_width(), row->x + 2) << "the row's other side";
}

}  // namespace
}  // namespace kite::addons::ui::testing
