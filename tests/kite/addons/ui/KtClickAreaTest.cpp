/*
 * Drives a click area with scripted mouse and touch events and checks how often it clicks and
 * which status it ends in. The fixture adds the area to the current state, so each step updates it
 * from the pointer, while releases reach it through listeners on the stage. A click needs a press
 * that began on the area in an earlier step, followed by a release while it is still pressed. The
 * second test covers which cameras are searched and when the listeners are added and removed.
 */
#include "kite/addons/ui/KtClickArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/PointerFixture.h"
#include "kite/KtCamera.h"
#include "kite/math/KtPoint.h"
#include "kite/ui/KtButton.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/events/TouchEvent.h"

namespace kite::testing {
namespace {

using kite::addons::ui::KtClickArea;
using kite::ui::KtButton;
using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Ref;
using vellum::events::MouseEvent;
using vellum::events::TouchEvent;

// An area at (100, 100), 80 by 20, updated by the state; clicks counted.
class ClickAreaTest : public PointerFixture {
 protected:
  // Adding the area to the state is what gets it updated; until its first update it has no stage
  // listeners and cannot react to a release.
  Ref<KtClickArea> area() {
    auto a = make<KtClickArea>(100, 100, 80, 20, Callable<void()>([this] { ++clicks; }));
    KtG::get_state()->add(a);
    return a;
  }
  int clicks = 0;
};

TEST_F(ClickAreaTest, PressesThatBeginOnTheAreaClick) {
  struct Case {
    const char* name;
    std::vector<std::string> script;  // "m x y", "d", "u", "s", "t x y", "e", "hide"
    int clicks;
    int32_t status;
  };
  // A click puts the status back to NORMAL at once, so a second release finds nothing pressed and
  // the count stays at 1. The invisible area does not click, so it keeps PRESSED. In the touch row
  // the end is sent at (0, 0), off the area, and still clicks.
  const std::vector<Case> cases = {
      {"press and release over it", {"m 110 110", "s", "d", "s", "u"}, 1, KtButton::NORMAL},
      {"pressed, moved off, a step, released", {"m 110 110", "s", "d", "s", "m 300 300", "s", "u"},
       0, KtButton::NORMAL},
      {"pressed elsewhere, moved over, released", {"m 300 300", "d", "s", "m 110 110", "s", "u"},
       0, KtButton::HIGHLIGHT},
      {"a touch ending anywhere clicks it", {"m 0 0", "t 110 110", "s", "e"}, 1, KtButton::NORMAL},
      {"an invisible area follows but never clicks",
       {"hide", "m 110 110", "s", "d", "s", "u"}, 0, KtButton::PRESSED},
      {"a second release before a press does nothing", {"m 110 110", "s", "d", "s", "u", "u"}, 1,
       KtButton::NORMAL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears any press the last script left and lets the pointer settle before a new area is made,
    // so that it starts from a released mouse.
    mouse(MouseEvent::MOUSE_UP);
    moveTo(0, 0);
    step();
    step();
    clicks = 0;
    auto a = area();
    for (const auto& action : c.script) {
      double x = 0, y = 0;
      // Skips the letter and the space, so "m 110 110" gives x = 110 and y = 110.
      if (action[0] == 'm' || action[0] == 't') std::sscanf(action.c_str() + 2, "%lf %lf", &x, &y);
      if (action[0] == 'm') moveTo(x, y);
      if (action[0] == 't') touch(TouchEvent::TOUCH_BEGIN, x, y);
      if (action == "e") touch(TouchEvent::TOUCH_END, 0, 0);
      if (action == "d") mouse(MouseEvent::MOUSE_DOWN);
      if (action == "u") mouse(MouseEvent::MOUSE_UP);
      if (action == "s") step();
      if (action == "hide") a->visible = false;
    }
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(a->status, c.status);
    // destroy drops the stage listeners and remove takes the area out of the state, so it cannot
    // count clicks for the next script.
    a->destroy();
    KtG::get_state()->remove(a, true);
  }
}

TEST_F(ClickAreaTest, CamerasAndListeners) {
  // No cameras: always normal, never clicks.
  auto a = area();
  // An empty list, not a null one: with no camera to look through, the pointer is not found and
  // the status stays NORMAL even during a press.
  a->set_cameras(std::make_shared<KtCameraList>());
  moveTo(110, 110);
  step();
  mouse(MouseEvent::MOUSE_DOWN);
  step();
  EXPECT_EQ(a->status, KtButton::NORMAL);
  mouse(MouseEvent::MOUSE_UP);
  EXPECT_EQ(clicks, 0);

  // The first camera that finds the pointer ends the search: a second camera that would see
  // it elsewhere is not asked.
  auto second = make<KtCamera>(0, 0, 800, 600);
  // Scrolled by 1000, this camera would place the pointer far from the area. HIGHLIGHT below shows
  // that the first camera's find was enough.
  second->scroll->set(1000, 1000);
  a->set_cameras(std::make_shared<KtCameraList>(KtCameraList{KtG::camera, second}));
  step();
  EXPECT_EQ(a->status, KtButton::HIGHLIGHT);

  // Listeners only once updated; destroy removes them, also when there were none.
  auto fresh = make<KtClickArea>(0, 0, 10, 10, Callable<void()>([] {}));
  const size_t before = stage->listeners(MouseEvent::MOUSE_UP).size();
  // This area was not added to the state, so it has no listeners. Destroying it must leave the
  // stage's count as it was.
  fresh->destroy();
  EXPECT_EQ(stage->listeners(MouseEvent::MOUSE_UP).size(), before);
  EXPECT_FALSE(fresh->onUp);
  EXPECT_TRUE(a->_initialized);
  const size_t ends = stage->listeners(TouchEvent::TOUCH_END).size();
  // The updated area held one mouse-up and one touch-end listener, so both counts fall by exactly
  // one.
  a->destroy();
  EXPECT_EQ(stage->listeners(MouseEvent::MOUSE_UP).size(), before - 1);
  EXPECT_EQ(stage->listeners(TouchEvent::TOUCH_END).size(), ends - 1);
}

}  // namespace
}  // namespace kite::testing
