/*
 * Follows a touch from its begin event through its steps to a swipe and on into a pool for reuse.
 * A begin puts a touch object in the manager's list at once, later events find it by id, and each
 * step ages its state as it does for keys and buttons. Reset, focus loss and destroy() cut that
 * path short. A last test sends SDL fingers through a headless application, with a mouse listening
 * next to the touch manager.
 */
#include "kite/input/touch/KtTouchManager.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "kite/GameFixture.h"
#include "kite/input/KtSwipe.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "vellum/display/Application.h"
#include "vellum/events/TouchEvent.h"

namespace kite::testing {
namespace {

using kite::input::KtInputState;
using kite::input::KtSwipe;
using kite::input::touch::KtTouch;
using kite::input::touch::KtTouchManager;
using vellum::core::make;
using vellum::core::Ref;
using vellum::events::TouchEvent;
using S = KtInputState;

class KtTouchManagerTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start(&LoggingState::staticClass());
    frame(0);
    touches = KtG::touches;
    KtG::signals->postUpdate->add(vellum::core::Callable<void()>([this] {
      // Swipes live for one step only, so they are collected in every postUpdate; the references
      // keep them usable after that.
      for (const auto& s : KtG::swipes) swipes.push_back(s);
    }));
  }
  // Calls that leave out x and y send (0, 0), which matters for end events: see the end position
  // checked below.
  void touch(const char* type, int32_t id, double x = 0, double y = 0) {
    auto e = make<TouchEvent>(type, true, false, id);
    e->stageX = x;
    e->stageY = y;
    stage->dispatchEvent(*e);
  }
  void step() { frame(17); }

  Ref<KtTouchManager> touches;
  std::vector<Ref<KtSwipe>> swipes;
};

TEST_F(KtTouchManagerTest, ATouchLivesThroughItsStepsAndEndsInThePool) {
  EXPECT_EQ(KtTouchManager::maxTouchPoints, 2);
  touch(TouchEvent::TOUCH_BEGIN, 0, 10.9, -0.5);
  auto t = touches->getFirst();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->x, 10) << "stage positions truncate toward zero";
  // Truncation and flooring differ here: flooring -0.5 would give -1.
  EXPECT_EQ(t->y, 0);
  EXPECT_EQ(touches->getByID(0), t);
  step();
  EXPECT_TRUE(t->get_justPressed());
  EXPECT_EQ(touches->justStarted().size(), 1u);
  EXPECT_DOUBLE_EQ(t->justPressedPosition->x, 10);
  touch(TouchEvent::TOUCH_MOVE, 0, 40, 20);
  touch(TouchEvent::TOUCH_MOVE, 9, 99, 99);  // no such touch: ignored
  step();
  EXPECT_TRUE(t->get_pressed());
  touch(TouchEvent::TOUCH_END, 0);
  step();
  EXPECT_TRUE(t->get_justReleased());
  ASSERT_EQ(swipes.size(), 1u);
  EXPECT_EQ(swipes[0]->ID, 0);
  // The end event carried (0, 0), yet the swipe ends at 40, so the last move decides where a touch
  // ends and not the end event.
  EXPECT_DOUBLE_EQ(swipes[0]->endPosition->x, 40);
  // The press is seen in the first step and the release in the third, two steps of 17 ms apart.
  EXPECT_DOUBLE_EQ(swipes[0]->get_duration(), 0.034);
  // Leaving the list takes two more steps: this one turns the touch to released, and the next
  // moves it to the pool.
  step();
  EXPECT_EQ(touches->getFirst(), t) << "released, still listed";
  step();
  EXPECT_EQ(touches->getFirst(), nullptr);
  ASSERT_EQ(touches->_inactiveTouches.size(), 1u);

  // The same object now stands for another finger, so code that keeps a touch after its release
  // may find it with a new id and position.
  touch(TouchEvent::TOUCH_BEGIN, 5, 1, 1);
  EXPECT_EQ(touches->getFirst(), t) << "the pooled touch serves the next id";
  EXPECT_EQ(t->get_touchPointID(), 5);
  EXPECT_TRUE(touches->_inactiveTouches.empty());
}

TEST_F(KtTouchManagerTest, RepeatedBeginsAndShortTaps) {
  touch(TouchEvent::TOUCH_BEGIN, 1, 5, 5);
  step();
  // The second begin comes while the touch is already down. It must not start a new press, so the
  // next step shows pressed and not just pressed.
  touch(TouchEvent::TOUCH_BEGIN, 1, 6, 6);
  EXPECT_EQ(touches->list.size(), 1u) << "a second begin reuses the touch";
  step();
  EXPECT_TRUE(touches->getByID(1)->get_pressed());
  EXPECT_FALSE(touches->getByID(1)->get_justPressed());

  // A new object tapped within one step: the swipe carries (0, 0) and -1.
  touch(TouchEvent::TOUCH_BEGIN, 2, 30, 30);
  touch(TouchEvent::TOUCH_END, 2);
  step();
  ASSERT_EQ(swipes.size(), 1u);
  EXPECT_DOUBLE_EQ(swipes[0]->startPosition->x, 0);
  EXPECT_DOUBLE_EQ(swipes[0]->_startTimeInTicks, -1);

  // The array starts with a wrong entry, touch 1, which is still held. Finding only touch 2
  // afterwards shows that justReleased() clears the caller's array before filling it.
  std::vector<Ref<KtTouch>> out{touches->getByID(1)};
  EXPECT_EQ(&touches->justReleased(out), &out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->get_touchPointID(), 2);
}

// Focus loss sends all three touches straight to the pool. None passes through just released, so
// no swipe appears in the step that follows. The touch listed last, id 2, is the first to be taken
// again, whatever id the new finger has.
TEST_F(KtTouchManagerTest, ResetEndsEveryTouchSilentlyAndTheLastIsReusedFirst) {
  for (int32_t id : {0, 1, 2}) touch(TouchEvent::TOUCH_BEGIN, id, id * 10.0, 0);
  step();
  auto last = touches->list.back();
  touches->onFocusLost();
  EXPECT_TRUE(touches->list.empty());
  EXPECT_EQ(touches->_inactiveTouches.size(), 3u);
  step();
  EXPECT_TRUE(swipes.empty());
  touch(TouchEvent::TOUCH_BEGIN, 7);
  EXPECT_EQ(touches->getFirst(), last);
}

TEST_F(KtTouchManagerTest, DestroyUnregistersAndIgnoresLaterEvents) {
  touch(TouchEvent::TOUCH_BEGIN, 0, 1, 1);
  // This reference keeps the touch alive, so the checks can show that destroying the manager
  // clears its touches too.
  auto t = touches->getFirst();
  touches->destroy();
  touches->destroy();
  EXPECT_EQ(t->input, nullptr);
  EXPECT_EQ(t->justPressedPosition, nullptr);
  EXPECT_FALSE(stage->hasEventListener(TouchEvent::TOUCH_BEGIN));
  touch(TouchEvent::TOUCH_BEGIN, 3, 1, 1);
  touch(TouchEvent::TOUCH_END, 0);
  EXPECT_TRUE(touches->list.empty());
  touches->update();
  touches->reset();
}

// Fingers from SDL, through the application's loop, headless.
TEST(KtTouchSdlTest, FingersBecomeSmallIdsAndNeverClicks) {
  vellum::Lib::reset();
  vellum::Lib::setTimerSource([] { return 0; });
  loom::app::Config config;
  loom::app::WindowConfig w;
  w.width = 800;
  w.height = 600;
  config.windows.push_back(w);
  auto app = make<vellum::display::Application>();
  app->create(config);
  auto touches = make<KtTouchManager>();
  // The mouse listens on the same application, so a finger that was also delivered as a click
  // would show on its left button.
  auto mouse = make<kite::input::mouse::KtMouse>();
  auto finger = [&](uint32_t type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    // One update delivers the event. Neither the manager nor the mouse is stepped, so the checks
    // read states as the event left them.
    app->update();
  };
  finger(SDL_FINGERDOWN, 0x7FFF0001, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 99, 0.25f, 0.25f);
  ASSERT_EQ(touches->list.size(), 2u);
  // SDL's finger ids can be any large number; the touches get small ids in order of arrival,
  // 0x7FFF0001 as 0 and 99 as 1.
  EXPECT_EQ(touches->list[0]->get_touchPointID(), 0);
  EXPECT_EQ(touches->list[1]->get_touchPointID(), 1);
  // SDL gives finger positions as fractions of the window: 0.5 of 800 is 400, and 0.25 of 600 is
  // 150.
  EXPECT_EQ(touches->list[0]->_globalScreenX, 400);
  EXPECT_EQ(touches->list[1]->_globalScreenY, 150);
  finger(SDL_FINGERUP, 0x7FFF0001, 0.5f, 0.5f);
  EXPECT_TRUE(touches->getByID(0)->get_justReleased());
  EXPECT_EQ(mouse->_leftButton->current, S::RELEASED) << "touches are not mouse clicks";
  touches->destroy();
  mouse->destroy();
  app = nullptr;
  vellum::Lib::reset();
  vellum::Lib::setTimerSource(nullptr);
}

}  // namespace
}  // namespace kite::testing
