/*
 * Exercises the mouse object that the game installs, mostly through events sent to the stage.
 * Button events change button states at once, while the pointer position and the wheel are read
 * after a frame has run, and a step that sees a release adds a swipe to KtG::swipes. Two cursors
 * are in play, the one drawn in the game's input container and the system's own, and the cursor
 * tests watch both. The rest covers recording and playback, the cancelling of a replay, focus
 * changes, replacing the mouse and use after destroy().
 */
#include "kite/input/mouse/KtMouse.h"

#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "kite/input/KtSwipe.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/GraphicCursor.h"
#include "kite/input/mouse/KtMouseButton.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "loom/ui/Mouse.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/MouseEvent.h"

namespace kite::testing {
namespace {

using kite::input::KtInputState;
using kite::input::mouse::GraphicCursor;
using kite::input::mouse::KtMouse;
using kite::input::mouse::KtMouseButton;
using kite::system::replay::MouseRecord;
using vellum::core::make;
using vellum::core::Ref;
using vellum::events::MouseEvent;
using S = KtInputState;

class KtMouseTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start(&LoggingState::staticClass());
    frame(0);
    // This reference stays on the first mouse even when a test installs another one with
    // set_mouse(), which destroys the first.
    mouse = KtG::mouse;
  }

  // Only the wheel tests pass a delta. The event carries no useful position; tests set that
  // through moveTo().
  void mouseEvent(const char* type, int32_t delta = 0) {
    stage->dispatchEvent(
        make<MouseEvent>(type, true, false, 0.0, 0.0, nullptr, false, false, false, false, delta));
  }
  // This moves the stage's pointer only. The mouse takes the new position over when a frame runs.
  void moveTo(double x, double y) { stage->setPointerPosition(x, y); }
  vellum::display::DisplayObjectContainer& container() { return *game->_inputContainer; }

  Ref<KtMouse> mouse;
};

TEST(KtMouseBeforeStartTest, HidesTheSystemCursorAndLoadsNoCursorYet) {
  vellum::Lib::reset();
  // Showing the system cursor first makes sure that the hidden cursor checked below is the
  // constructor's doing and not left over from another test.
  loom::ui::Mouse::show();
  auto holder = make<vellum::display::Sprite>();
  auto mouse = make<KtMouse>(holder.get());
  EXPECT_TRUE(mouse->visible);
  // No game has started here, so no default cursor has been loaded, although visible is already
  // true.
  EXPECT_EQ(mouse->_cursor, nullptr);
  EXPECT_EQ(holder->get_numChildren(), 0);
  EXPECT_FALSE(loom::ui::Mouse::get_visible());
  // The holder's content travels under the pointer, so it must not take mouse events meant for
  // what lies below it.
  EXPECT_FALSE(holder->get_mouseEnabled());
  EXPECT_FALSE(holder->get_mouseChildren());
  mouse->destroy();
  vellum::Lib::reset();
}

TEST_F(KtMouseTest, GameStartShowsTheDefaultCursorInTheContainer) {
  ASSERT_NE(mouse->_cursor, nullptr) << "gameStarted loaded the default cursor";
  EXPECT_TRUE(container().contains(mouse->_cursor));
  EXPECT_TRUE(container().get_visible());
  auto data = mouse->_cursor->get_bitmapData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->width(), GraphicCursor::WIDTH);
  EXPECT_EQ(data->height(), GraphicCursor::HEIGHT);
  EXPECT_FALSE(loom::ui::Mouse::get_visible());
}

// The mouse reports whole numbers, 120 for 120.7, while the container keeps the full 120.7, so the
// drawn cursor is not snapped to whole positions.
TEST_F(KtMouseTest, PositionFollowsThePointerAndTheCursorFollowsIt) {
  moveTo(120.7, 45.2);
  frame(17);
  EXPECT_EQ(mouse->_globalScreenX, 120);
  EXPECT_EQ(mouse->_globalScreenY, 45);
  EXPECT_EQ(mouse->screenX, 120);
  EXPECT_EQ(mouse->x, 120);
  EXPECT_DOUBLE_EQ(container().get_x(), 120.7);
  mouse->set_visible(false);
  moveTo(10, 10);
  frame(17);
  EXPECT_EQ(mouse->x, 10) << "positions follow while the cursor is hidden";
  EXPECT_DOUBLE_EQ(container().get_x(), 120.7) << "a hidden cursor stays where it was";
}

// A wheel value is there after one frame and back to 0 after the next. Two events within one step
// do not add up: 3 and then -1 give -1, not 2. A disabled mouse drops the event altogether.
TEST_F(KtMouseTest, WheelLastsOneStepAndTheLastDeltaWins) {
  mouseEvent(MouseEvent::MOUSE_WHEEL, 3);
  frame(17);
  EXPECT_EQ(mouse->wheel, 3);
  frame(17);
  EXPECT_EQ(mouse->wheel, 0);
  mouseEvent(MouseEvent::MOUSE_WHEEL, 3);
  mouseEvent(MouseEvent::MOUSE_WHEEL, -1);
  frame(17);
  EXPECT_EQ(mouse->wheel, -1);
  mouse->enabled = false;
  mouseEvent(MouseEvent::MOUSE_WHEEL, 5);
  frame(17);
  EXPECT_EQ(mouse->wheel, 0);
}

TEST_F(KtMouseTest, ButtonsFollowTheStageOnlyWhileEnabled) {
  mouseEvent(MouseEvent::MOUSE_DOWN);
  mouseEvent(MouseEvent::RIGHT_MOUSE_DOWN);
  mouseEvent(MouseEvent::MIDDLE_MOUSE_DOWN);
  frame(17);
  EXPECT_TRUE(mouse->get_justPressed());
  EXPECT_TRUE(mouse->get_justPressedRight());
  EXPECT_TRUE(mouse->get_justPressedMiddle());
  frame(17);
  EXPECT_TRUE(mouse->get_pressed());
  EXPECT_FALSE(mouse->get_justPressed());
  mouseEvent(MouseEvent::MIDDLE_MOUSE_UP);
  frame(17);
  EXPECT_TRUE(mouse->get_justReleasedMiddle());

  // Disabling freezes the buttons instead of clearing them, so a held button goes on reading as
  // pressed even though its release was sent.
  mouse->enabled = false;
  mouseEvent(MouseEvent::MOUSE_UP);
  frame(17);
  EXPECT_TRUE(mouse->get_pressed()) << "a disabled mouse ignores the release";
}

TEST_F(KtMouseTest, LeavingTheWindowReleasesRightAndMiddleButNotLeft) {
  mouseEvent(MouseEvent::MOUSE_DOWN);
  mouseEvent(MouseEvent::RIGHT_MOUSE_DOWN);
  frame(17);
  size_t swipes = 0;
  // The swipes are counted in postUpdate because the list is already empty again when frame()
  // returns.
  KtG::signals->postUpdate->add(
      vellum::core::Callable<void()>([&] { swipes = KtG::swipes.size(); }));
  mouseEvent(vellum::events::Event::MOUSE_LEAVE);
  frame(17);
  EXPECT_TRUE(mouse->get_justReleasedRight());
  EXPECT_TRUE(mouse->get_pressed());
  // The one swipe belongs to the right button. The left button is still held, and the middle one
  // was never down, so leaving adds nothing for it.
  EXPECT_EQ(swipes, 1u);
}

TEST_F(KtMouseTest, ReleasesMakeSwipesThatLiveOneStep) {
  // Holding references keeps the swipes alive after the game has emptied its list.
  std::vector<Ref<kite::input::KtSwipe>> seen;
  KtG::signals->postUpdate->add(vellum::core::Callable<void()>([&] {
    for (const auto& s : KtG::swipes) seen.push_back(s);
  }));
  moveTo(10, 20);
  // A frame at exactly 1000 gives the clock a known value and takes over the pointer position
  // before the press.
  now = 1000;
  stage->broadcastEnterFrame();
  mouseEvent(MouseEvent::MOUSE_DOWN);
  frame(17);  // press seen at tick 1017
  // A press is timed by the step that first sees it, not by the event: 1000 + 17 = 1017. The
  // release is seen at 1034, so the duration is 17 ms, or 0.017 s. The pointer moves from (10, 20)
  // to (13, 24), and sides of 3 and 4 give the distance 5.
  EXPECT_DOUBLE_EQ(mouse->_leftButton->justPressedTimeInTicks, 1017);
  moveTo(13, 24);
  mouseEvent(MouseEvent::MOUSE_UP);
  // The right button goes down and up before any step runs. The release still makes a swipe, but
  // with the start values the button had before: time -1 and position (0, 0).
  mouseEvent(MouseEvent::RIGHT_MOUSE_DOWN);
  mouseEvent(MouseEvent::RIGHT_MOUSE_UP);
  frame(17);
  ASSERT_EQ(seen.size(), 2u) << "left first, then right";
  EXPECT_EQ(seen[0]->ID, KtMouseButton::LEFT);
  EXPECT_EQ(seen[0]->startPosition, mouse->_leftButton->justPressedPosition) << "not a copy";
  EXPECT_DOUBLE_EQ(seen[0]->get_distance(), 5);
  EXPECT_DOUBLE_EQ(seen[0]->get_duration(), 0.017);
  EXPECT_EQ(seen[1]->ID, KtMouseButton::RIGHT);
  EXPECT_DOUBLE_EQ(seen[1]->_startTimeInTicks, -1) << "a press never seen keeps the old time";
  EXPECT_DOUBLE_EQ(seen[1]->startPosition->x, 0);
  EXPECT_TRUE(KtG::swipes.empty()) << "emptied at the end of the step";
}

// Button ids are negative: -1 left, -2 middle, -3 right. The lookup asks whichever mouse KtG holds
// at that moment, so a button kept from before set_mouse() is not the one a later lookup returns.
TEST_F(KtMouseTest, GetByIdAnswersForTheInstalledMouse) {
  EXPECT_EQ(KtMouseButton::getByID(-1), mouse->_leftButton);
  EXPECT_EQ(KtMouseButton::getByID(-2), mouse->_middleButton);
  EXPECT_EQ(KtMouseButton::getByID(-3), mouse->_rightButton);
  EXPECT_EQ(KtMouseButton::getByID(0), nullptr);
  EXPECT_EQ(KtMouseButton::getByID(-4), nullptr);
  auto other = make<KtMouse>(game->_inputContainer.get());
  KtG::set_mouse(other);
  EXPECT_EQ(KtMouseButton::getByID(-1), other->_leftButton);
  EXPECT_EQ(mouse->_leftButton, nullptr) << "the old mouse was destroyed";
  mouseEvent(MouseEvent::MOUSE_DOWN);  // reaches the new mouse only
  frame(17);
  EXPECT_TRUE(other->get_justPressed());
}

TEST_F(KtMouseTest, RecordSkipsQuietStepsAndPlaybackRestoresTheLeftButton) {
  frame(17);
  // The result of this first call is ignored, because it may still report a position. The next
  // call then finds nothing new to report.
  mouse->record();
  EXPECT_EQ(mouse->record(), nullptr) << "no movement, no wheel, left button up";
  mouseEvent(MouseEvent::MOUSE_DOWN);
  frame(17);
  auto r = mouse->record();
  ASSERT_NE(r, nullptr);
  // 2 is the value of JUST_PRESSED, the same code the keyboard records use.
  EXPECT_EQ(r->button, 2);
  frame(17);
  EXPECT_NE(mouse->record(), nullptr) << "a held button records every step";
  mouseEvent(MouseEvent::MOUSE_UP);
  frame(17);
  EXPECT_EQ(mouse->record(), nullptr) << "just released counts as up";

  mouse->reset();
  // The record holds x 30, y 40, left button state 2 and wheel 1. playback() applies them
  // directly, so they can be read without running a frame.
  mouse->playback(*make<MouseRecord>(30, 40, 2, 1));
  EXPECT_TRUE(mouse->get_justPressed());
  EXPECT_EQ(mouse->wheel, 1);
  EXPECT_EQ(mouse->x, 30);
  EXPECT_EQ(mouse->screenY, 40);
}

// A click cancels only when ANY is listed; neither the list as the game set it nor one with only
// ESCAPE is enough. Unlike the key-down that cancels a replay, which leaves its key RELEASED, the
// cancelling click also counts as a press.
TEST_F(KtMouseTest, ClicksCancelAReplayOnlyThroughAny) {
  game->replaying = true;
  mouse->enabled = false;
  mouseEvent(MouseEvent::MOUSE_DOWN);
  EXPECT_TRUE(game->replaying);
  EXPECT_EQ(mouse->_leftButton->current, S::RELEASED);
  KtG::vcr->cancelKeys = {kite::input::keyboard::KtKey::ESCAPE};
  mouseEvent(MouseEvent::MOUSE_DOWN);
  EXPECT_TRUE(game->replaying);
  KtG::vcr->cancelKeys = {kite::input::keyboard::KtKey::ANY};
  mouseEvent(MouseEvent::MOUSE_DOWN);
  EXPECT_FALSE(game->replaying);
  EXPECT_EQ(mouse->_leftButton->current, S::JUST_PRESSED) << "the cancelling click presses";
}

// useSystemCursor chooses which cursor is used, and visible whether it shows. Setting visible
// while the system cursor is chosen must therefore leave the container hidden, or two cursors
// would appear.
TEST_F(KtMouseTest, SystemCursorAndDrawnCursorChoices) {
  mouse->set_useSystemCursor(true);
  EXPECT_FALSE(container().get_visible());
  EXPECT_TRUE(loom::ui::Mouse::get_visible());
  mouse->set_visible(false);
  EXPECT_FALSE(loom::ui::Mouse::get_visible());
  mouse->set_visible(true);
  EXPECT_TRUE(loom::ui::Mouse::get_visible());
  EXPECT_FALSE(container().get_visible()) << "only the system cursor shows";
  mouse->set_useSystemCursor(false);
  EXPECT_TRUE(container().get_visible());
  EXPECT_FALSE(loom::ui::Mouse::get_visible());
}

TEST_F(KtMouseTest, FocusLossShowsTheSystemCursorAndFocusRestoresTheChoice) {
  mouseEvent(MouseEvent::MOUSE_DOWN);
  frame(17);
  mouse->onFocusLost();
  // visible itself goes false on focus loss, so the earlier choice has to be remembered elsewhere
  // for onFocus() to bring it back.
  EXPECT_FALSE(mouse->visible);
  EXPECT_FALSE(container().get_visible());
  EXPECT_TRUE(loom::ui::Mouse::get_visible());
  mouse->onFocus();
  EXPECT_TRUE(mouse->visible);
  EXPECT_TRUE(container().get_visible());
  EXPECT_FALSE(loom::ui::Mouse::get_visible());
  // The left button was held, and no step runs between the two calls. It still ends at RELEASED,
  // so game code sees no JUST_RELEASED for it, whereas held keys do pass through that state.
  for (const auto& b : {mouse->_leftButton, mouse->_middleButton, mouse->_rightButton})
    EXPECT_EQ(b->current, S::RELEASED);
}

TEST_F(KtMouseTest, LoadPlacesScalesAndReplacesTheCursor) {
  auto first = mouse->_cursor;
  auto picture = make<vellum::display::BitmapData>(8, 8, true, 0xFFFF0000u);
  // The offsets are not multiplied by the scale: the 8 by 8 picture is drawn at 16 by 16, but its
  // position stays at -4, not -8.
  mouse->load(vellum::core::Dynamic(picture), 2, -4, -4);
  EXPECT_FALSE(container().contains(first));
  ASSERT_TRUE(container().contains(mouse->_cursor));
  EXPECT_EQ(mouse->_cursor->get_bitmapData(), picture);
  EXPECT_DOUBLE_EQ(mouse->_cursor->get_scaleX(), 2);
  EXPECT_DOUBLE_EQ(mouse->_cursor->get_scaleY(), 2);
  EXPECT_DOUBLE_EQ(mouse->_cursor->get_x(), -4);
  EXPECT_DOUBLE_EQ(mouse->_cursor->get_y(), -4);

  // A failed load still replaces the cursor: the object is there with no picture, and the previous
  // picture does not stay.
  mouse->load(vellum::core::Dynamic("assets/no/such/cursor.png"));
  EXPECT_EQ(mouse->_cursor->get_bitmapData(), nullptr) << "an unknown asset shows nothing";
  mouse->loadClass(GraphicCursor::staticClass());
  EXPECT_EQ(mouse->_cursor->get_bitmapData()->width(), GraphicCursor::WIDTH);

  // Shown: unload puts the default back; hidden: it leaves none until the next show.
  mouse->load(vellum::core::Dynamic(picture));
  mouse->unload();
  ASSERT_NE(mouse->_cursor, nullptr);
  EXPECT_EQ(mouse->_cursor->get_bitmapData()->width(), GraphicCursor::WIDTH);
  mouse->set_visible(false);
  mouse->unload();
  EXPECT_EQ(mouse->_cursor, nullptr);
  EXPECT_EQ(container().get_numChildren(), 0);
  mouse->set_visible(true);
  EXPECT_NE(mouse->_cursor, nullptr);
}

TEST_F(KtMouseTest, DestroyUnregistersAndLeavesTheCursorInTheContainer) {
  // The test takes its own reference before destroy(), to look for the cursor in the container
  // afterwards.
  auto cursor = mouse->_cursor;
  mouse->destroy();
  mouse->destroy();
  EXPECT_FALSE(stage->hasEventListener(MouseEvent::MOUSE_DOWN));
  EXPECT_FALSE(stage->hasEventListener(MouseEvent::MOUSE_WHEEL));
  EXPECT_TRUE(container().contains(cursor));
  EXPECT_EQ(mouse->cursorContainer(), nullptr);
  mouseEvent(MouseEvent::MOUSE_DOWN);
  mouseEvent(MouseEvent::MOUSE_WHEEL, 2);
  EXPECT_EQ(mouse->wheel, 0);
  // The buttons are null once the mouse is destroyed, so the getters have to answer false without
  // them.
  EXPECT_FALSE(mouse->get_pressed());
  mouse->update();
  mouse->reset();
}

}  // namespace
}  // namespace kite::testing
