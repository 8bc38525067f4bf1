#include "kite/addons/plugin/KtMouseControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/addons/MouseControlFixture.h"
#include "kite/addons/display/KtMouseSpring.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"

namespace kite::testing {
namespace {

using kite::addons::display::KtMouseSpring;
using kite::math::KtRect;
using vellum::core::make;
using vellum::core::Ref;

class MouseControlTest : public MouseControlFixture {
 protected:
  void SetUp() override {
    MouseControlFixture::SetUp();
    activate();
  }
};

TEST_F(MouseControlTest, TheSortPicksTheClickTarget) {
  struct Case {
    const char* name;
    double firstY, secondY;
    const char* sortIndex;
    int32_t sortOrder;
    int32_t firstPriority, secondPriority;
    bool secondWins;
  };
  const std::vector<Case> cases = {
      {"100.7 and 100.2 tie at 100: the one added last", 100.7, 100.2, "y", -1, 0, 0, true},
      {"y 80 beats 50", 80, 50, "y", -1, 0, 0, false},
      {"y 80 beats 50 added second too", 50, 80, "y", -1, 0, 0, true},
      {"descending: 50 beats 80", 80, 50, "y", KtMouseControl::DESCENDING, 0, 0, true},
      {"an unknown property is 0 for all: the last", 80, 50, "noSuchThing", -1, 0, 0, true},
      {"by priorityID", 90, 95, "priorityID", -1, 5, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KtMouseControl::sortIndex = c.sortIndex;
    KtMouseControl::sortOrder = c.sortOrder;
    // 60 high: every one covers the mouse at y 105.
    auto first = sprite(100, c.firstY, 40, 60);
    auto second = sprite(100, c.secondY, 40, 60);
    first->priorityID = c.firstPriority;
    second->priorityID = c.secondPriority;
    pressAndAssign(110, 105);
    EXPECT_EQ(KtMouseControl::clickTarget, c.secondWins ? second : first);
    EXPECT_TRUE(KtMouseControl::_hasClickTarget);
    EXPECT_EQ(KtMouseControl::_clickCoords->x, 110);
    EXPECT_EQ(KtMouseControl::_clickCoords->y, 105);
    EXPECT_TRUE(KtMouseControl::_clickStack.empty());
    release();
    step();
    EXPECT_FALSE(KtMouseControl::clickTarget);
    for (const auto& s : {first, second}) {
      KtG::get_state()->remove(s, true);
      s->destroy();
    }
  }
}

TEST_F(MouseControlTest, TheZoneFiltersPressesAndReleasesOnceOnLeaving) {
  auto s = sprite(100, 100, 100, 100);
  s->enableMouseClicks(false);
  int released = 0;
  s->mouseReleasedCallback = [&](const Ref<KtExtendedSprite>&, int32_t, int32_t) { ++released; };
  KtMouseControl::mouseZone = KtRect::get(150, 150, 20, 20);
  pressAndAssign(110, 110);  // over the sprite, outside the zone
  EXPECT_TRUE(KtMouseControl::_clickStack.empty());
  EXPECT_FALSE(KtMouseControl::clickTarget);
  release();
  step();

  pressAndAssign(160, 160);
  EXPECT_EQ(KtMouseControl::clickTarget, s);
  moveTo(190, 190);  // still held, out of the zone
  step();
  EXPECT_FALSE(KtMouseControl::clickTarget);
  EXPECT_FALSE(s->isPressed);
  step();
  release();
  step();
  EXPECT_EQ(released, 1);
}

TEST_F(MouseControlTest, AReleaseBeforeTheNextUpdateLeavesTheStackForTheNextPress) {
  auto early = sprite(100, 100);
  auto elsewhere = sprite(400, 400);
  moveTo(110, 110);
  step();
  press();
  step();
  release();
  step();
  EXPECT_EQ(KtMouseControl::_clickStack, (std::vector<Ref<KtExtendedSprite>>{early}));
  EXPECT_FALSE(KtMouseControl::clickTarget);
  // The next press, over another sprite: the plugin runs before the sprites stack themselves,
  // so the entry left over is assigned in the very step of that press.
  moveTo(410, 410);
  step();
  press();
  step();
  EXPECT_EQ(KtMouseControl::clickTarget, early);
  EXPECT_TRUE(early->isPressed);
  EXPECT_FALSE(elsewhere->isPressed);
  // The sprite under the mouse stacked itself in that step and waits for a later press.
  EXPECT_EQ(KtMouseControl::_clickStack, (std::vector<Ref<KtExtendedSprite>>{elsewhere}));
  release();
  step();
  EXPECT_FALSE(early->isPressed);
}

TEST_F(MouseControlTest, ClearDuringADragStopsTwiceAndReleasesOnce) {
  auto s = sprite(100, 100);
  s->enableMouseDrag();
  std::vector<std::string> calls;
  auto note = [&calls](const char* what) {
    return [&calls, what](const Ref<KtExtendedSprite>&, int32_t, int32_t) {
      calls.push_back(what);
    };
  };
  s->mouseStartDragCallback = note("start");
  s->mouseStopDragCallback = note("stop");
  s->mouseReleasedCallback = note("release");
  KtMouseControl::mouseZone = KtRect::get(0, 0, 800, 600);
  KtMouseControl::linkToDeadZone = true;
  pressAndAssign(110, 110);
  moveTo(130, 120);
  step();
  ASSERT_TRUE(KtMouseControl::isDragging);
  EXPECT_EQ(KtMouseControl::dragTarget, s);
  KtMouseControl::clear();
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "stop", "release", "stop"}));
  EXPECT_FALSE(KtMouseControl::_hasClickTarget || KtMouseControl::isDragging ||
               KtMouseControl::linkToDeadZone);
  EXPECT_FALSE(KtMouseControl::clickTarget || KtMouseControl::dragTarget ||
               KtMouseControl::mouseZone);
  EXPECT_EQ(KtMouseControl::speedX, 0);
  EXPECT_FALSE(s->isPressed || s->isDragged);
}

TEST_F(MouseControlTest, ADragStartsOnlyWhenTheMouseMoves) {
  auto s = sprite(100, 100);
  s->enableMouseDrag();
  pressAndAssign(110, 110);
  // A draw rewrites the sprite's scratch point; a still mouse still starts nothing.
  s->get_point()->set(3, 4);
  step();
  step();
  EXPECT_FALSE(KtMouseControl::isDragging);
  EXPECT_FALSE(s->isDragged);
  moveTo(111, 110);
  step();
  EXPECT_TRUE(KtMouseControl::isDragging);
  EXPECT_EQ(s->_dragOffsetX, 11);
}

TEST_F(MouseControlTest, AThrowTakesTheLastStepsMouseSpeed) {
  struct Case {
    double lastMoveX, lastMoveY;
    double vx, vy;
  };
  // The last step before the release moved by (10, -4), or not at all.
  for (const Case c : {Case{10, -4, 500, -120}, Case{0, 0, 0, 0}}) {
    SCOPED_TRACE(c.lastMoveX);
    auto s = sprite(100, 100);
    s->enableMouseDrag();
    s->enableMouseThrow(50, 30);
    pressAndAssign(110, 110);
    moveTo(150, 150);
    step();
    moveTo(150 + c.lastMoveX, 150 + c.lastMoveY);
    step();
    step();  // the mouse stands still for a step, then makes its last move
    moveTo(150 + 2 * c.lastMoveX, 150 + 2 * c.lastMoveY);
    release();
    step();
    EXPECT_EQ(KtMouseControl::speedX, c.lastMoveX);
    EXPECT_EQ(KtMouseControl::speedY, c.lastMoveY);
    EXPECT_EQ(s->velocity->x, c.vx);
    EXPECT_EQ(s->velocity->y, c.vy);
    KtG::get_state()->remove(s, true);
    s->destroy();
  }
}

TEST_F(MouseControlTest, AMouseDragMovesAndSnapsASprite) {
  auto s = sprite(96, 96);
  s->enableMouseDrag();
  s->enableMouseSnap(16, 16, false, true);
  std::vector<std::pair<double, double>> path;
  pressAndAssign(100, 100);
  for (auto [x, y] : std::vector<std::pair<double, double>>{{120, 130}, {150, 150}, {171, 163}}) {
    moveTo(x, y);
    step();
    path.emplace_back(s->x, s->y);
  }
  release();
  step();
  // The drag starts in the step that first sees the move, and the grab offset is taken there
  // (24, 34); the sprite follows from the next step on.
  EXPECT_EQ(path, (std::vector<std::pair<double, double>>{{96, 96}, {126, 116}, {147, 129}}));
  EXPECT_EQ(s->x, 144);
  EXPECT_EQ(s->y, 128);
  EXPECT_FALSE(s->isDragged);
  EXPECT_FALSE(KtMouseControl::isDragging);
}

TEST_F(MouseControlTest, TheSpringClosesOnTheMouseStepByStep) {
  auto s = make<KtExtendedSprite>(100.0, 200.0);
  auto spring = s->enableMouseSpring();
  moveTo(200, 200);
  step();
  spring->update(1);
  EXPECT_EQ(spring->_dx, 100);
  EXPECT_DOUBLE_EQ(spring->_ax, 10);
  EXPECT_DOUBLE_EQ(spring->_vx, 9.5);
  EXPECT_DOUBLE_EQ(s->x, 109.5);
  spring->update(1);
  EXPECT_EQ(spring->_dx, 91);  // the spring point is floored
  EXPECT_NEAR(spring->_vx, 17.67, 1e-9);
  EXPECT_NEAR(s->x, 127.17, 1e-9);
  EXPECT_EQ(s->y, 200);

  // After a reset the next step is a first step again.
  s->set_x(100);
  spring->reset();
  EXPECT_EQ(spring->_vx, 0);
  EXPECT_EQ(spring->_dx, 0);
  spring->update(1);
  EXPECT_DOUBLE_EQ(s->x, 109.5);

  // Gravity adds to the vertical speed every step.
  auto g = make<KtExtendedSprite>(200.0, 200.0);
  KtMouseSpring heavy(g, false, 0.1, 0.5, 4);
  heavy.update(1);
  EXPECT_DOUBLE_EQ(g->y, 202);
  EXPECT_DOUBLE_EQ(g->x, 200);
}

TEST_F(MouseControlTest, ASpringOnPressedRestsUntilTheSpriteIsPressed) {
  auto s = sprite(100, 100);
  auto spring = s->enableMouseSpring();
  moveTo(300, 300);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(s->x, 100);
  EXPECT_EQ(spring->_vx, 0);
  pressAndAssign(110, 110);
  moveTo(210, 110);
  step();
  EXPECT_GT(s->x, 100);
  release();
  step();
  EXPECT_EQ(spring->_vx, 0);
}

}  // namespace
}  // namespace kite::testing
