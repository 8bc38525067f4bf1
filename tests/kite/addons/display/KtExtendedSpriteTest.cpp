/*
 * Checks the extended sprite's clicking, dragging, throwing, spring and gravity features together
 * with its position helpers. The ExtendedSpriteTest cases that use the mouse follow the full path:
 * the pointer moves, a press arrives, one step puts the sprites under the mouse on
 * KtMouseControl's static _clickStack, and the next step picks clickTarget from it. The
 * DragStepTest cases bypass that path by setting isDragged or calling startDrag() themselves, then
 * calling updateDrag() on sprites that are not in the state. Since the stack and the targets are
 * static, the number of steps between mouse events decides what a test sees.
 */
#include "kite/addons/display/KtExtendedSprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kite/KtCamera.h"
#include "kite/addons/MouseControlFixture.h"
#include "kite/addons/display/KtMouseSpring.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Error.h"

namespace kite::testing {
namespace {

using kite::addons::display::KtMouseSpring;
using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::make;
using vellum::core::Ref;

class ExtendedSpriteTest : public MouseControlFixture {};

TEST_F(ExtendedSpriteTest, TheMouseFeaturesThrowWithoutThePluginAndChangeNothing) {
  struct Case {
    const char* message;
    std::function<void(KtExtendedSprite&)> call;
  };
  const std::vector<Case> cases = {
      {"KtExtendedSprite.enableMouseClicks called but KtMouseControl plugin not activated",
       [](KtExtendedSprite& s) { s.enableMouseClicks(true); }},
      {"KtExtendedSprite.enableMouseDrag called but KtMouseControl plugin not activated",
       [](KtExtendedSprite& s) { s.enableMouseDrag(true, false, 255, KtRect::get(0, 0, 5, 5)); }},
      {"KtExtendedSprite.enableMouseThrow called but KtMouseControl plugin not activated",
       [](KtExtendedSprite& s) { s.enableMouseThrow(50, 50); }},
      {"KtExtendedSprite.enableMouseSpring called but KtMouseControl plugin not activated",
       [](KtExtendedSprite& s) { s.enableMouseSpring(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Each case gets a fresh sprite, so a flag set by one call cannot be mistaken for the work of
    // another.
    auto s = make<KtExtendedSprite>(0.0, 0.0);
    try {
      c.call(*s);
      ADD_FAILURE() << "no error";
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // Read after the throw, these catch a method that sets its flag or stores its bounds before it
    // checks for the plugin.
    EXPECT_FALSE(s->clickable || s->draggable || s->throwable || s->hasMouseSpring ||
                 s->_dragFromPoint || s->_clickOnRelease);
    EXPECT_FALSE(s->mouseSpring);
    EXPECT_FALSE(s->boundsRect);
  }
  // Snapping, gravity and the locks need no plugin.
  auto s = make<KtExtendedSprite>(0.0, 0.0);
  s->enableMouseSnap(8, 4);
  s->setGravity(0, 300);
  // The arguments say which axes may move, not which are locked: false for the first forbids
  // horizontal dragging.
  s->setDragLock(false, true);
  EXPECT_TRUE(s->_snapOnDrag);
  EXPECT_EQ(s->_snapX, 8);
  EXPECT_TRUE(s->hasGravity);
  EXPECT_EQ(s->acceleration->y, 300);
  EXPECT_FALSE(s->_allowHorizontalDrag);
}

TEST_F(ExtendedSpriteTest, ADefaultSpriteStacksOncePerPressOnlyWhileThePluginIsRegistered) {
  auto s = sprite(100, 100);
  // No plugin (as in the game): presses over it stack nothing.
  for (int i = 0; i < 3; ++i) {
    pressAndAssign(110, 110);
    release();
    step();
  }
  EXPECT_TRUE(KtMouseControl::_clickStack.empty());

  activate();
  // These steps are written out instead of using pressAndAssign, so that the stack can be looked
  // at between the step that fills it and the step that empties it.
  moveTo(110, 110);
  step();
  press();
  step();
  ASSERT_EQ(KtMouseControl::_clickStack.size(), 1u);
  EXPECT_EQ(KtMouseControl::_clickStack[0], s);
  step();  // assigned
  EXPECT_TRUE(KtMouseControl::_clickStack.empty());
  EXPECT_EQ(KtMouseControl::clickTarget, s);
  // The button stays down while the mouse moves away. The sprite was the click target, but neither
  // clicking nor dragging was enabled, so it counts no click and keeps its place until the release
  // clears the target.
  moveTo(150, 150);
  step();
  step();
  release();
  step();
  EXPECT_EQ(s->get_clicks(), 0);
  EXPECT_EQ(s->x, 100);
  EXPECT_EQ(s->y, 100);
  EXPECT_FALSE(KtMouseControl::clickTarget);
}

TEST_F(ExtendedSpriteTest, ADestroyedSpriteLeavesTheStackAndIsNeverTheTarget) {
  activate();
  auto kept = sprite(100, 100);
  // It shares the place and size of kept, so a single press stacks both.
  auto gone = sprite(100, 100);
  moveTo(110, 110);
  step();
  press();
  step();
  release();  // up before the plugin saw the press: both entries stay
  step();
  ASSERT_EQ(KtMouseControl::_clickStack.size(), 2u);
  KtG::get_state()->remove(gone, true);
  gone->destroy();
  EXPECT_EQ(KtMouseControl::_clickStack, (std::vector<Ref<KtExtendedSprite>>{kept}));
  // A destroyed sprite pushed by hand is skipped all the same.
  KtMouseControl::addToStack(gone);
  press();
  step();
  step();
  // The destroyed sprite was pushed after kept and lies at the same spot, yet it must not win.
  EXPECT_EQ(KtMouseControl::clickTarget, kept);
}

TEST_F(ExtendedSpriteTest, ASpriteDestroyedWhileHeldIsDroppedWithoutItsHandlers) {
  activate();
  auto s = sprite(100, 100);
  s->enableMouseDrag();
  s->enableMouseThrow(10, 10);
  int calls = 0;
  // Counts stop-drag callbacks. The count has to stay 0, since a destroyed sprite is let go
  // without a regular end to its drag.
  s->mouseStopDragCallback = [&](const Ref<KtExtendedSprite>&, int32_t, int32_t) { ++calls; };
  pressAndAssign(110, 110);
  moveTo(130, 130);
  step();
  // Makes sure a drag is really under way; otherwise the checks after destroy() would pass without
  // proving anything.
  ASSERT_EQ(KtMouseControl::dragTarget, s);
  KtG::get_state()->remove(s, true);
  s->destroy();
  // Checked before any further step, so destroy() itself has to clear the static target and flags.
  EXPECT_FALSE(KtMouseControl::clickTarget || KtMouseControl::dragTarget ||
               KtMouseControl::_hasClickTarget || KtMouseControl::isDragging);
  // The button comes up only after the sprite is gone. Neither the next step nor clear() may fail
  // or call its callback.
  release();
  EXPECT_NO_THROW(step());
  KtMouseControl::clear();
  EXPECT_EQ(calls, 0);
}

TEST_F(ExtendedSpriteTest, ClicksCountOnPressOrOnRelease) {
  activate();
  struct Case {
    bool onRelease;
    int32_t afterPress;
    int32_t afterRelease;
  };
  // With onRelease false the press counts at once and the release adds nothing, giving 1 and 1.
  // With true the count stays 0 until the release, which counts even though the mouse has left the
  // sprite by then.
  for (const Case c : {Case{false, 1, 1}, Case{true, 0, 1}}) {
    SCOPED_TRACE(c.onRelease);
    auto s = sprite(100, 100);
    s->enableMouseClicks(c.onRelease);
    std::vector<std::string> calls;
    s->mousePressedCallback = [&](const Ref<KtExtendedSprite>& who, int32_t mx, int32_t my) {
      EXPECT_EQ(who, s);
      calls.push_back("press " + std::to_string(mx) + "," + std::to_string(my));
    };
    s->mouseReleasedCallback = [&](const Ref<KtExtendedSprite>&, int32_t mx, int32_t my) {
      calls.push_back("release " + std::to_string(mx) + "," + std::to_string(my));
    };
    // The callbacks receive the mouse relative to the sprite at (100, 100), so this press reports
    // 5,12.
    pressAndAssign(105, 112);
    EXPECT_TRUE(s->isPressed);
    EXPECT_EQ(s->get_clicks(), c.afterPress);
    moveTo(300, 300);  // off the sprite: the callback gets -1, -1
    release();
    step();
    EXPECT_FALSE(s->isPressed);
    EXPECT_EQ(s->get_clicks(), c.afterRelease);
    EXPECT_EQ(calls, (std::vector<std::string>{"press 5,12", "release -1,-1"}));
    EXPECT_EQ(s->set_clicks(7), 7);
    EXPECT_EQ(s->get_clicks(), 7);
    // The next case puts its sprite in the same place, so this one must leave the state or it
    // would share the press. Its callbacks also capture s and calls by reference, and both end
    // with this scope.
    KtG::get_state()->remove(s, true);
    s->destroy();
  }
}

TEST_F(ExtendedSpriteTest, ThrowAndSpringMakeASpriteClickableOnlyWhenItIsNeitherYet) {
  activate();
  auto dragged = make<KtExtendedSprite>(0.0, 0.0);
  // Dragging is on before throwing is enabled, so the sprite already reacts to the mouse and
  // clickable stays false. The plain sprite below has neither feature and is made clickable.
  dragged->enableMouseDrag();
  dragged->enableMouseThrow(5, 6);
  EXPECT_FALSE(dragged->clickable);
  EXPECT_TRUE(dragged->throwable);
  EXPECT_EQ(dragged->_throwYFactor, 6);

  auto plain = make<KtExtendedSprite>(0.0, 0.0);
  plain->enableMouseThrow(1, 1);
  EXPECT_TRUE(plain->clickable);
  auto sprung = make<KtExtendedSprite>(0.0, 0.0);
  sprung->enableMouseSpring();
  EXPECT_TRUE(sprung->clickable);

  // Disabling drops the feature's callbacks; re-enabling does not bring them back.
  dragged->mouseStartDragCallback = [](const Ref<KtExtendedSprite>&, int32_t, int32_t) {};
  dragged->disableMouseDrag();
  EXPECT_FALSE(dragged->draggable);
  EXPECT_FALSE(dragged->mouseStartDragCallback);
}

TEST_F(ExtendedSpriteTest, ASecondSpringIsTheSameSpringRetuned) {
  activate();
  auto s = make<KtExtendedSprite>(0.0, 0.0);
  Ref<KtMouseSpring> first = s->enableMouseSpring(true, true, 0.2, 0.9, 1);
  EXPECT_TRUE(first->_retainVelocity);
  // Only tension, friction, gravity and springOnPressed follow the second call. The false passed
  // for keeping velocity is ignored, and the spring holds on to the true from its creation.
  Ref<KtMouseSpring> second = s->enableMouseSpring(false, false, 0.3, 0.5, 2);
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->tension, 0.3);
  EXPECT_EQ(second->friction, 0.5);
  EXPECT_EQ(second->gravity, 2);
  EXPECT_TRUE(second->_retainVelocity);
  EXPECT_FALSE(s->springOnPressed);
  // The spring refers to its sprite weakly, so the two do not keep each other alive.
  EXPECT_EQ(second->sprite.lock(), s);
  s->disableMouseSpring();
  EXPECT_FALSE(s->mouseSpring);
  // first still holds the old spring, so its address cannot be reused and the inequality proves
  // that a new object was made.
  EXPECT_NE(s->enableMouseSpring(), first);
}

TEST_F(ExtendedSpriteTest, GravityOfZeroIsOffButStillWritesEveryValue) {
  auto s = make<KtExtendedSprite>(0.0, 0.0);
  // Values other than zero show that setGravity(0, 0) really writes the acceleration instead of
  // returning early. The 500 and 10 checked below are the defaults for friction and tolerance.
  s->acceleration->set(3, 4);
  s->setGravity(0, 0);
  EXPECT_FALSE(s->hasGravity);
  EXPECT_EQ(s->acceleration->x, 0);
  EXPECT_EQ(s->acceleration->y, 0);
  EXPECT_EQ(s->frictionX, 500);
  EXPECT_EQ(s->frictionY, 500);
  EXPECT_EQ(s->toleranceX, 10);
  EXPECT_EQ(s->toleranceY, 10);

  s->setGravity(0, 300);
  s->flipGravity();
  EXPECT_EQ(s->gravityY, -300);
  EXPECT_EQ(s->acceleration->y, -300);
  EXPECT_EQ(s->gravityX, 0);
  EXPECT_EQ(s->acceleration->x, 0);
}

TEST_F(ExtendedSpriteTest, TheLandingStopCutsTheFallOnTheFirstStepOfContact) {
  // The fall is cut only when the floor is touched now and was not touched the step before, and
  // only while vy is not beyond the tolerance of 10 in the upward direction: -9 becomes 0, but -50
  // is kept. dragX is 500 on each floor row, the resting one included, and 0 where there is no
  // floor.
  struct Case {
    const char* name;
    double vy;
    int32_t touching;
    int32_t wasTouching;
    double vyAfter;
    double dragX;
  };
  const std::vector<Case> cases = {
      {"slow fall lands", 5, KtObject::FLOOR, 0, 0, 500},
      {"fast fall lands", 2000, KtObject::FLOOR, 0, 0, 500},
      {"bouncing away slowly still stops", -9, KtObject::FLOOR, 0, 0, 500},
      {"leaving faster than the tolerance goes on", -50, KtObject::FLOOR, 0, -50, 500},
      {"already resting keeps its speed", 5, KtObject::FLOOR, KtObject::FLOOR, 5, 500},
      {"in the air: no friction", 5, 0, 0, 5, 0},
      {"a wall is not a floor", 5, KtObject::WALL, 0, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = make<KtExtendedSprite>(0.0, 0.0);
    s->setGravity(0, 300);
    s->velocity->set(40, c.vy);
    // The 77 must be overwritten in each case, with 0 when off the floor, while the 88 and the
    // horizontal speed of 40 must survive, because gravity here is vertical.
    s->drag->set(77, 88);
    s->touching = c.touching;
    s->wasTouching = c.wasTouching;
    s->updateGravity();
    EXPECT_EQ(s->velocity->y, c.vyAfter);
    EXPECT_EQ(s->velocity->x, 40);
    EXPECT_EQ(s->drag->x, c.dragX);
    EXPECT_EQ(s->drag->y, 88);
  }
  // Sideways gravity brakes across it too: against a wall the vertical drag is set.
  auto side = make<KtExtendedSprite>(0.0, 0.0);
  // Gravity pulls left, so LEFT plays the part of the floor. The speed of -30 along gravity is
  // stopped, and the drag across it becomes the vertical friction argument, 2.
  side->setGravity(-200, 0, 1, 2);
  side->velocity->set(-30, 9);
  side->touching = KtObject::LEFT;
  side->updateGravity();
  EXPECT_EQ(side->velocity->x, 0);
  EXPECT_EQ(side->drag->y, 2);
}

// Drags driven by hand: the mouse is placed through the stage, the drag steps called directly.
class DragStepTest : public MouseControlFixture {
 protected:
  // The step lets KtG::mouse pick up the new pointer position before a drag step reads it.
  void mouseAt(double x, double y) {
    moveTo(x, y);
    step();
  }
};

TEST_F(DragStepTest, SnapFloorsToTheGridAfterTheBounds) {
  struct Case {
    double mouseX;
    int32_t offset;
    double snapped;
  };
  // The position is the mouse minus the drag offset, taken down to a multiple of 16: 37 gives 32
  // and 48 stays 48. An offset of 1 at mouse 0 gives -1, which goes to -16, where truncation would
  // give 0. The mouse's y of 40 becomes 32 each time.
  for (const Case c : {Case{37, 0, 32}, Case{0, 1, -16}, Case{48, 0, 48}, Case{15, 0, 0}}) {
    SCOPED_TRACE(c.mouseX - c.offset);
    auto s = make<KtExtendedSprite>(0.0, 0.0);
    s->makeGraphic(10, 10);
    s->enableMouseSnap(16, 16);
    mouseAt(c.mouseX, 40);
    s->isDragged = true;
    s->_dragOffsetX = c.offset;
    s->updateDrag();
    EXPECT_EQ(s->x, c.snapped);
    EXPECT_EQ(s->y, 32);
  }
  // On release only: the drag leaves the position, the stop snaps it.
  auto s = make<KtExtendedSprite>(0.0, 0.0);
  s->enableMouseSnap(16, 16, false, true);
  mouseAt(37, 40);
  s->isDragged = true;
  s->updateDrag();
  EXPECT_EQ(s->x, 37);
  s->stopDrag();
  EXPECT_EQ(s->x, 32);
  EXPECT_FALSE(s->isDragged);
}

TEST_F(DragStepTest, LockCentrePutsTheFramesCentreOnTheMouse) {
  auto s = make<KtExtendedSprite>(0.0, 0.0);
  s->makeGraphic(30, 20);
  // enableMouseDrag() throws without a registered plugin, so this has to come first.
  KtG::plugins->add(make<KtMouseControl>());
  s->enableMouseDrag(true);
  mouseAt(200, 100);
  s->startDrag();
  // Half of the 30 by 20 frame. With the mouse at (250, 170) this puts the sprite at (235, 160).
  EXPECT_EQ(s->_dragOffsetX, 15);
  EXPECT_EQ(s->_dragOffsetY, 10);
  mouseAt(250, 170);
  s->updateDrag();
  EXPECT_EQ(s->x, 235);
  EXPECT_EQ(s->y, 160);

  // Without it the grab point stays under the mouse; a locked axis does not move.
  auto g = make<KtExtendedSprite>(190.0, 90.0);
  g->makeGraphic(30, 20);
  g->enableMouseDrag();
  g->setDragLock(true, false);
  mouseAt(200, 100);
  // The grab point is 10 to the right of the sprite's corner, so a mouse at 300 gives x 290. The
  // second argument of setDragLock was false, so y stays at 90.
  g->startDrag();
  mouseAt(300, 150);
  g->updateDrag();
  EXPECT_EQ(g->x, 290);
  EXPECT_EQ(g->y, 90);
}

TEST_F(DragStepTest, BoundsNarrowerThanTheSpriteTakeTheLeftEdgeOnlyFromTheLeft) {
  // The box runs from 100 to 110. At mouse 95 the sprite starts left of it and is set to 100. At
  // 100 the left edge is fine but the right edge, 130, sticks out, so x becomes 110 - 30 = 80.
  // Only one side is corrected per step, the left one first.
  struct Case {
    double mouseX;
    double x;
  };
  // A 30-wide sprite in a 10-wide box at x 100.
  for (const Case c : {Case{95, 100}, Case{100, 80}, Case{120, 80}, Case{50, 100}}) {
    SCOPED_TRACE(c.mouseX);
    // A rectangle and a sprite of the same size must limit the drag alike. Their height of 600
    // keeps y 300 clear of the vertical limits.
    for (bool bySprite : {false, true}) {
      auto s = make<KtExtendedSprite>(0.0, 0.0);
      s->makeGraphic(30, 20);
      if (bySprite) {
        s->boundsSprite = make<KtSprite>(100.0, 0.0);
        s->boundsSprite->makeGraphic(10, 600);
      } else {
        s->boundsRect = KtRect::get(100, 0, 10, 600);
      }
      mouseAt(c.mouseX, 300);
      s->isDragged = true;
      s->updateDrag();
      EXPECT_EQ(s->x, c.x);
      EXPECT_EQ(s->y, 300);
    }
  }
}

TEST_F(DragStepTest, TheScrollFactorPicksScreenOrWorldPosition) {
  // Set before the mouse step, so that the world position taken there includes the scroll: 200 +
  // 50 = 250, with screenX still 200.
  KtG::camera->scroll->set(50, 30);
  mouseAt(200, 100);
  ASSERT_EQ(KtG::mouse->x, 250);
  ASSERT_EQ(KtG::mouse->screenX, 200);
  struct Case {
    double factor;
    double x, y;
  };
  // The result is the screen position plus scroll times factor. At 0.5 that is 200 + 25 = 225 and
  // 100 + 15 = 115.
  for (const Case c : {Case{0, 200, 100}, Case{1, 250, 130}, Case{0.5, 225, 115}}) {
    SCOPED_TRACE(c.factor);
    auto s = make<KtExtendedSprite>(0.0, 0.0);
    s->makeGraphic(10, 10);
    s->scrollFactor->set(c.factor, c.factor);
    s->isDragged = true;
    s->updateDrag();
    EXPECT_EQ(s->x, c.x);
    EXPECT_EQ(s->y, c.y);
    // Over itself in its own scroll space.
    EXPECT_TRUE(s->get_mouseOver());
  }
}

TEST_F(DragStepTest, RectIsTheSameObjectHoldingTheMomentsBox) {
  auto s = make<KtExtendedSprite>(3.5, 4.0);
  s->makeGraphic(12, 8);
  // This is a second Ref to the sprite's own rectangle, not a snapshot. The later get_rect()
  // refills it, so first->x turns from 3.5 into 40, and a caller who needs the old box must copy
  // its values.
  const Ref<KtRect> first = s->get_rect();
  EXPECT_EQ(first->x, 3.5);
  EXPECT_EQ(first->width, 12);
  s->set_x(40);
  const Ref<KtRect>& second = s->get_rect();
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->x, 40);
  EXPECT_EQ(s->get_point(), s->get_point());
  auto p = KtPoint::get(1, 2);
  // The sprite takes over this very object, since comparing two Refs compares pointers.
  s->set_point(p);
  EXPECT_EQ(s->get_point(), p);
}

TEST_F(DragStepTest, MousePositionIsRelativeAndMinusOneOffTheSprite) {
  auto s = make<KtExtendedSprite>(100.5, 100.0);
  s->makeGraphic(20, 20);
  s->springOffsetX = 3;
  s->springOffsetY = -2;
  // The right edge is at 120.5 and the bottom edge at exactly 120. The results are whole numbers:
  // 120 - 100.5 = 19.5 is cut to 19, and the spring point 100.5 + 3 to 103.
  mouseAt(120, 120);  // the far corner: edges are inclusive
  EXPECT_TRUE(s->get_mouseOver());
  EXPECT_EQ(s->get_mouseX(), 19);
  EXPECT_EQ(s->get_mouseY(), 20);
  EXPECT_EQ(s->get_springX(), 103);
  EXPECT_EQ(s->get_springY(), 98);
  // Only x has left the sprite, past 120.5, yet both coordinates turn to -1.
  mouseAt(121, 110);
  EXPECT_FALSE(s->get_mouseOver());
  EXPECT_EQ(s->get_mouseX(), -1);
  EXPECT_EQ(s->get_mouseY(), -1);
}

}  // namespace
}  // namespace kite::testing
