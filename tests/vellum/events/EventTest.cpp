/*
 * Verifies that events are duplicated through clone alone, and that a clone carries the event's
 * data but none of its dispatch state. Compile-time checks rule out copying; the test then
 * dispatches a mouse event to a listener that stops and cancels it, clones it, and compares both
 * kinds of field. Keyboard and touch events are cloned without a dispatch, to check their own
 * fields.
 */
#include "vellum/events/Event.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "vellum/events/EventDispatcher.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/events/TouchEvent.h"
#include "vellum/text/TextFormat.h"

namespace {

using namespace vellum;
using events::Event;
using events::EventPhase;
using events::KeyboardEvent;
using events::MouseEvent;
using events::TouchEvent;

// A copy would share what the original owns (listeners, pooled points, weak back-references):
// duplicates come from clone() only.
static_assert(!std::is_copy_constructible_v<core::Object>);
static_assert(!std::is_copy_assignable_v<core::Object>);
static_assert(!std::is_copy_constructible_v<MouseEvent>);
static_assert(!std::is_copy_assignable_v<MouseEvent>);
static_assert(!std::is_copy_constructible_v<text::TextFormat>);
// A copy constructor would also satisfy this trait, so it rules out both ways of constructing from
// a temporary.
static_assert(!std::is_move_constructible_v<text::TextFormat>);

TEST(Event, CloneTakesEveryFieldButNoneOfTheDispatch) {
  auto target = core::make<events::EventDispatcher>();
  auto mouse = core::make<MouseEvent>("mouseDown", true, true, 3.5, -2.0, nullptr, true, false,
                                      true, true, -3, true, 2);
  // These two are set after construction, so a clone that only repeated the constructor's
  // arguments would lose them.
  mouse->stageX = 40, mouse->stageY = 50;
  target->addEventListener("mouseDown", [](Event& e) {
    e.preventDefault();
    e.stopImmediatePropagation();
  });
  target->dispatchEvent(mouse);
  // Proves that the dispatch left its mark on the original. Otherwise the cleared flags expected
  // of the copy below would show nothing.
  ASSERT_TRUE(mouse->isDefaultPrevented());

  auto copy = core::cast<MouseEvent>(mouse->clone());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, mouse);
  EXPECT_EQ(copy->type(), "mouseDown");
  EXPECT_TRUE(copy->bubbles());
  EXPECT_TRUE(copy->cancelable());
  EXPECT_EQ(copy->localX, 3.5);
  EXPECT_EQ(copy->localY, -2.0);
  EXPECT_EQ(copy->stageX, 40);
  EXPECT_EQ(copy->stageY, 50);
  EXPECT_TRUE(copy->ctrlKey);
  EXPECT_FALSE(copy->altKey);
  EXPECT_TRUE(copy->shiftKey);
  EXPECT_TRUE(copy->buttonDown);
  EXPECT_EQ(copy->delta, -3);
  EXPECT_TRUE(copy->commandKey);
  EXPECT_EQ(copy->clickCount, 2);
  EXPECT_EQ(copy->eventPhase(), EventPhase::NONE);
  EXPECT_EQ(copy->target(), nullptr);
  EXPECT_FALSE(copy->isDefaultPrevented());
  EXPECT_FALSE(copy->isPropagationStopped());
  EXPECT_FALSE(copy->isImmediatePropagationStopped());

  // The two codes differ, 65 and 66, so a clone that swapped them would be caught.
  auto key = core::make<KeyboardEvent>("keyUp", false, true, 65, 66, events::KeyLocation::NUM_PAD,
                                       false, true, false, true);
  auto keyCopy = core::cast<KeyboardEvent>(key->clone());
  EXPECT_EQ(keyCopy->charCode, 65);
  EXPECT_EQ(keyCopy->keyCode, 66);
  EXPECT_EQ(keyCopy->keyLocation, events::KeyLocation::NUM_PAD);
  EXPECT_TRUE(keyCopy->altKey && keyCopy->commandKey && !keyCopy->ctrlKey && !keyCopy->shiftKey);

  // Position, size and pressure all have different values for the same reason.
  auto touch = core::make<TouchEvent>("touchMove", true, false, 7, true, 1.0, 2.0, 3.0, 4.0, 0.5);
  auto touchCopy = core::cast<TouchEvent>(touch->clone());
  EXPECT_EQ(touchCopy->touchPointID, 7);
  EXPECT_TRUE(touchCopy->isPrimaryTouchPoint);
  EXPECT_EQ(touchCopy->sizeX, 3.0);
  EXPECT_EQ(touchCopy->sizeY, 4.0);
  EXPECT_EQ(touchCopy->pressure, 0.5);
}

}  // namespace
