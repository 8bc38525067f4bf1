/*
 * Checks a button driven by mouse events: its alpha, toggled flag, click handler and icon. The
 * button remembers a press, and a release over it while it is enabled becomes a click, which flips
 * toggled and calls the handler if there is one. Hovering moves the alpha by a step; in toggle
 * mode a click sets it outright. Events are dispatched straight to the button where no stage is
 * needed, and the last test sends them through the fixture's pointer instead.
 */
#include "kite/system/ui/KtSystemButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/system/debug/DebugDisplayFixture.h"
#include "kite/system/debug/GraphicCloseButton.h"
#include "kite/system/debug/GraphicKite.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/MouseEvent.h"

namespace {

using kite::system::debug::GraphicCloseButton;
using kite::system::debug::GraphicKite;
using kite::system::ui::KtSystemButton;
using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Ref;
using vellum::events::MouseEvent;

// No hit test takes place, so the event arrives wherever the pointer is.
void send(KtSystemButton& button, const char* type) {
  button.dispatchEvent(make<MouseEvent>(type, false, false));
}

// Steps of a table: an event on the button, then the alpha and toggled state it leaves.
struct Step {
  const char* event;
  double alpha;
  bool toggled;
};

void play(KtSystemButton& button, const std::vector<Step>& steps, const std::string& name) {
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    // "click" stands for a press and a release, with the state checked after both. The std::string
    // makes this compare text, not pointers.
    if (std::string(s.event) == "click") {
      send(button, MouseEvent::MOUSE_DOWN);
      send(button, MouseEvent::MOUSE_UP);
    } else {
      send(button, s.event);
    }
    EXPECT_NEAR(button.get_alpha(), s.alpha, 1e-9) << name << " step " << i << " " << s.event;
    EXPECT_EQ(button.toggled, s.toggled) << name << " step " << i << " " << s.event;
  }
}

TEST(KtSystemButtonTest, AlphaFollowsHoverAndTheToggledStateOnlyInToggleMode) {
  const char* over = MouseEvent::MOUSE_OVER;
  const char* out = MouseEvent::MOUSE_OUT;
  // From alpha 1, over takes 0.2 off, the click sets 0.3, out adds 0.2 for 0.5 and over takes it
  // off again. The second click sets 1, and the last out would reach 1.2.
  auto toggle = make<KtSystemButton>(make<GraphicCloseButton>(0, 0), nullptr, true);
  // The hover steps are relative, the toggle's absolute, and the platform caps 1.2 at 1.
  play(*toggle,
       {{over, 0.8, false},
        {"click", 0.3, true},
        {out, 0.5, true},
        {over, 0.3, true},
        {"click", 1.0, false},
        {out, 1.0, false}},
       "toggle mode");
  // Without toggle mode a click still flips toggled, but the alpha stays at the 0.8 that hovering
  // gave it.
  auto plain = make<KtSystemButton>(make<GraphicCloseButton>(0, 0));
  play(*plain, {{over, 0.8, false}, {"click", 0.8, true}, {"click", 0.8, false}, {out, 1.0, false}},
       "plain");
}

TEST(KtSystemButtonTest, OnlyAReleaseAfterARecordedPressWhileEnabledIsAClick) {
  int clicks = 0;
  auto button =
      make<KtSystemButton>(make<GraphicCloseButton>(0, 0), Callable<void()>([&] { ++clicks; }));
  send(*button, MouseEvent::MOUSE_UP);
  EXPECT_EQ(clicks, 0) << "a release without a press";
  // A press whose release falls outside the button: the next release over it counts.
  send(*button, MouseEvent::MOUSE_DOWN);
  send(*button, MouseEvent::MOUSE_UP);
  // The release before this one used up the press, so this one finds none and the count stays at
  // 1.
  send(*button, MouseEvent::MOUSE_UP);
  EXPECT_EQ(clicks, 1);

  // Being disabled holds back the click alone: a press is still recorded, and a release does not
  // use it up.
  button->enabled = false;
  send(*button, MouseEvent::MOUSE_DOWN);
  send(*button, MouseEvent::MOUSE_UP);
  EXPECT_EQ(clicks, 1) << "disabled";
  // Still true from the single click so far; the release while disabled did not flip it.
  EXPECT_TRUE(button->toggled);
  send(*button, MouseEvent::MOUSE_OVER);
  EXPECT_NEAR(button->get_alpha(), 0.8, 1e-9) << "a disabled button still dims";
  button->enabled = true;
  send(*button, MouseEvent::MOUSE_UP);
  EXPECT_EQ(clicks, 2) << "the press made while disabled was kept";
  EXPECT_FALSE(button->toggled);

  // No handler: a click only flips the state.
  button->upHandler = nullptr;
  send(*button, MouseEvent::MOUSE_DOWN);
  send(*button, MouseEvent::MOUSE_UP);
  EXPECT_TRUE(button->toggled);
}

TEST(KtSystemButtonTest, ChangeIconShowsOnlyTheLastIconAndSizesTheButton) {
  auto button = make<KtSystemButton>();
  EXPECT_EQ(button->get_numChildren(), 0);
  EXPECT_EQ(button->get_width(), 0);
  button->changeIcon(make<GraphicCloseButton>(0, 0));
  auto kite = make<GraphicKite>(0, 0);
  button->changeIcon(kite);
  // Two icons were given but one child remains, so an icon is replaced, not stacked. The button's
  // size is that of the picture, 12 x 12.
  ASSERT_EQ(button->get_numChildren(), 1);
  EXPECT_EQ(button->icon()->get_bitmapData(), kite);
  EXPECT_EQ(button->get_width(), 12);
  EXPECT_EQ(button->get_height(), 12);
}

TEST(KtSystemButtonTest, DestroyDetachesTheEventsAndDropsIconAndHandler) {
  int clicks = 0;
  auto button = make<KtSystemButton>(make<GraphicCloseButton>(0, 0),
                                     Callable<void()>([&] { ++clicks; }), true);
  button->destroy();
  for (const char* type : {MouseEvent::MOUSE_UP, MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_OVER,
                           MouseEvent::MOUSE_OUT})
    EXPECT_FALSE(button->hasEventListener(type)) << type;
  // The test's own reference keeps the button alive after destroy(), so events can still be sent;
  // they just find no listener.
  send(*button, MouseEvent::MOUSE_DOWN);
  send(*button, MouseEvent::MOUSE_UP);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->icon(), nullptr);
  EXPECT_FALSE(button->upHandler);
  EXPECT_EQ(button->get_numChildren(), 1) << "the bitmap stays a child";
}

TEST(KtSystemButtonTest, MadeByNameWithItsIconAndToggleMode) {
  // The arguments follow the constructor's order: icon, handler (none here), toggle mode.
  auto made = vellum::core::Reflect::createInstance(
      "kite.system.ui.KtSystemButton",
      {vellum::core::Dynamic(make<GraphicCloseButton>(0, 0)), nullptr, true});
  // The value is first turned into a plain object pointer, then cast down with a check that gives
  // null for another class.
  auto button = std::dynamic_pointer_cast<KtSystemButton>(
      static_cast<std::shared_ptr<vellum::core::Object>>(made));
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->toggleMode);
  // The width comes from the icon, so 8 shows that the first argument arrived.
  EXPECT_EQ(button->get_width(), 8);
}

// The real pointer path: the application hit-tests the button, sends over and out as the
// pointer crosses it, and the press and release land on it.
class KtSystemButtonPointerTest : public kite::testing::DebugDisplayFixture {};

TEST_F(KtSystemButtonPointerTest, ThePointerDimsAndClicksTheButtonUnderIt) {
  int clicks = 0;
  auto button = make<KtSystemButton>(make<GraphicKite>(0, 0), Callable<void()>([&] { ++clicks; }));
  // With its 12 x 12 icon the button covers x 100 to 111 and y 50 to 61: (105, 55) and (106, 56)
  // hit it, (300, 200) does not.
  button->set_x(100);
  button->set_y(50);
  stage->addChild(button);
  moveTo(105, 55);
  EXPECT_NEAR(button->get_alpha(), 0.8, 1e-9);
  press();
  // Moving off brings the alpha back to 1. The release then goes elsewhere, so the button's
  // recorded press stays open.
  moveTo(300, 200);
  release();
  EXPECT_NEAR(button->get_alpha(), 1.0, 1e-9);
  EXPECT_EQ(clicks, 0) << "released outside";
  moveTo(106, 56);
  release();
  EXPECT_EQ(clicks, 1) << "the earlier press still counts";
  press();
  release();
  EXPECT_EQ(clicks, 2);
}

}  // namespace
