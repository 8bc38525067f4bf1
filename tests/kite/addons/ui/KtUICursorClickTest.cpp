// The cursor's step: the pad poll, following the real mouse, and clicks sent as stage mouse
// events, driven by stage key events and scripted pads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ButtonTestUtil.h"
#include "CursorFixture.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIMouse.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "vellum/events/EventDispatcher.h"
#include "vellum/events/MouseEvent.h"

namespace kite::addons::ui::testing {
namespace {

using kite::input::gamepad::id::XInputID;
using kite::input::keyboard::KtKey;
using vellum::core::make;
using vellum::core::Ref;
using vellum::events::MouseEvent;
using Strings = std::vector<std::string>;

// A cursor over one row of four boxes, the stage's mouse events recorded among the cursor's
// own as "<type> <x> <y>" (with "+shift" while Shift is held).
class KtUICursorClickTest : public CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    cursor = makeCursor(KtUICursor::KEYS_TAB | KtUICursor::KEYS_ARROWS,
                        KtUIAssets::IMG_FINGER_SMALL);
    cursor->addWidgetList({box("a", 100, 100), box("b", 200, 100), box("c", 300, 100),
                           box("d", 400, 100)});
    cursor->set_location(0);
    for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_UP,
                             MouseEvent::CLICK}) {
      listener = vellum::events::Listener([this](vellum::events::Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        EXPECT_TRUE(m.bubbles());
        EXPECT_EQ(m.get_relatedObject().get(), static_cast<vellum::display::InteractiveObject*>(stage.get()));
        events.push_back(m.type() + " " + std::to_string(int(m.localX)) + " " +
                         std::to_string(int(m.localY)) + (m.shiftKey ? " +shift" : ""));
      });
      stage->addEventListener(type, listener);
      types.push_back(type);
    }
  }
  void TearDown() override {
    for (const auto& type : types) stage->removeEventListener(type, listener);
    if (cursor) cursor->destroy();
    CursorFixture::TearDown();
  }
  // One step as the owner runs it, then the events it sent.
  Strings stepCursor() {
    events.clear();
    step();
    cursor->update(1.0 / 60);
    return events;
  }

  Ref<KtUICursor> cursor;
  vellum::events::Listener listener;
  std::vector<std::string> types;
};

// The centre of "a" is (120, 110).
TEST_F(KtUICursorClickTest, EnterHeldThreeStepsPressesHoldsAndClicks) {
  down(KtKey::ENTER);
  EXPECT_EQ(stepCursor(), (Strings{"mouseDown 120 110", "cursor_down a", "mouseMove 120 110"}));
  EXPECT_EQ(KtG::mouse->_globalScreenX, 120);
  EXPECT_EQ(KtG::mouse->_globalScreenY, 110);
  EXPECT_FALSE(cursor->_newMouse->updateGlobalScreenPosition) << "held against the real mouse";
  EXPECT_EQ(stepCursor(), (Strings{"mouseMove 120 110"}));
  EXPECT_EQ(stepCursor(), (Strings{"mouseMove 120 110"}));
  up(KtKey::ENTER);
  EXPECT_EQ(stepCursor(), (Strings{"mouseUp 120 110", "click 120 110", "cursor_click a"}));
  EXPECT_TRUE(cursor->_newMouse->updateGlobalScreenPosition) << "handed back";
  EXPECT_FALSE(cursor->_clickPressed);
  EXPECT_EQ(stepCursor(), Strings{});
}

TEST_F(KtUICursorClickTest, APadsAPressesAloneInItsFirstStep) {
  auto [device, pad] = plug();
  cursor->setDefaultKeys(KtUICursor::GAMEPAD_DPAD);
  ASSERT_EQ(cursor->get_gamepad(), pad);
  device->setControlValue(XInputID::A, 1);
  EXPECT_EQ(stepCursor(), (Strings{"mouseDown 120 110", "cursor_down a"}));
  // The engine mouse stands on the widget from the press, so the press is read there.
  EXPECT_EQ(KtG::mouse->_globalScreenX, 120);
  EXPECT_EQ(KtG::mouse->_globalScreenY, 110);
  EXPECT_FALSE(cursor->_newMouse->updateGlobalScreenPosition);
  EXPECT_EQ(stepCursor(), (Strings{"mouseMove 120 110"}));
  EXPECT_EQ(stepCursor(), (Strings{"mouseMove 120 110"}));
  device->setControlValue(XInputID::A, 0);
  EXPECT_EQ(stepCursor(), (Strings{"mouseUp 120 110", "click 120 110", "cursor_click a"}));
}

TEST_F(KtUICursorClickTest, IgnoreNextInputSwallowsThePressButNotTheClick) {
  cursor->ignoreNextInput = true;
  down(KtKey::ENTER);
  EXPECT_EQ(stepCursor(), (Strings{"mouseMove 120 110"}));
  EXPECT_EQ(stepCursor(), (Strings{"mouseMove 120 110"}));
  up(KtKey::ENTER);
  EXPECT_EQ(stepCursor(), (Strings{"mouseUp 120 110", "click 120 110", "cursor_click a"}));
  EXPECT_FALSE(cursor->ignoreNextInput);
}

TEST_F(KtUICursorClickTest, WithoutDispatchingOnlyTheCallbacksRunAndTheMouseStays) {
  cursor->dispatchEvents = false;
  const int32_t x = KtG::mouse->_globalScreenX, y = KtG::mouse->_globalScreenY;
  down(KtKey::ENTER);
  EXPECT_EQ(stepCursor(), (Strings{"cursor_down a"}));
  EXPECT_EQ(KtG::mouse->_globalScreenX, x);
  EXPECT_EQ(KtG::mouse->_globalScreenY, y);
  up(KtKey::ENTER);
  EXPECT_EQ(stepCursor(), (Strings{"cursor_click a"}));
  EXPECT_TRUE(cursor->_newMouse->updateGlobalScreenPosition);
}

TEST_F(KtUICursorClickTest, PressAndReleaseScaleByTheZoomAndCarryTheModifiers) {
  KtG::camera->zoom = 2;
  down(KtKey::SHIFT);
  cursor->_doPress();
  cursor->_doMouseMove();
  cursor->_doRelease();
  EXPECT_EQ(events, (Strings{"mouseDown 240 220 +shift", "cursor_down a", "mouseMove 120 110 +shift",
                             "mouseUp 240 220 +shift", "cursor_click a"}))
      << "no click outside a registered press";
  KtG::camera->zoom = 1;
}

TEST_F(KtUICursorClickTest, NoWidgetMeansNoPressNoReleaseAndAGivenPointStillMoves) {
  cursor->set_location(-1);
  cursor->_doPress();
  cursor->_doRelease();
  cursor->_doMouseMove();
  EXPECT_EQ(events, Strings{});
  auto p = kite::math::KtPoint::get(30, 40);
  cursor->_doMouseMove(p);
  EXPECT_EQ(events, Strings{"mouseMove 30 40"});
  EXPECT_EQ(p->x, 30) << "the caller's point stays the caller's";
  p->put();
}

TEST_F(KtUICursorClickTest, AScaleModeWithAZeroScaleLeavesTheMouseWhereItIs) {
  auto& mode = KtG::scaleMode;
  ASSERT_TRUE(mode && mode->scale);
  const double sx = mode->scale->x;
  const int32_t x = KtG::mouse->_globalScreenX;
  mode->scale->x = 0;
  cursor->_doMouseMove();
  EXPECT_EQ(KtG::mouse->_globalScreenX, x);
  EXPECT_EQ(events, Strings{"mouseMove 120 110"}) << "the event still goes out";
  mode->scale->x = sx;
}

TEST_F(KtUICursorClickTest, TheRealMouseMovesThePlaceButNotTheVisibility) {
  cursor->set_visible(false);
  stage->setPointerPosition(310, 105);  // over "c"
  stepCursor();
  EXPECT_EQ(cursor->location, 2);
  EXPECT_FALSE(cursor->visible);
  EXPECT_EQ(cursor->lastMouseX, KtG::mouse->x);
  EXPECT_EQ(cursor->lastMouseY, KtG::mouse->y);
  cursor->set_visible(true);
  stage->setPointerPosition(205, 115);  // over "b"
  stepCursor();
  EXPECT_EQ(cursor->location, 1);
  EXPECT_TRUE(cursor->visible);
}

TEST_F(KtUICursorClickTest, ThePollTakesAPadOnlyWhenThePreferenceYieldsIt) {
  cursor->gamepadAutoConnect = GamepadAutoConnectPreference::Never();
  auto [device, pad] = plug();
  device->setControlValue(XInputID::B, 1);  // a pad with input counts as active
  stepCursor();
  stepCursor();
  EXPECT_EQ(cursor->get_gamepad(), nullptr) << "never";
  cursor->gamepadAutoConnect = GamepadAutoConnectPreference::FirstActive();
  stepCursor();
  EXPECT_EQ(cursor->get_gamepad(), pad);
}

// A button the cursor clicks gets a real click and reports it over the bus.
class KtUICursorButtonTest : public ButtonFixture {};

// So wherever the camera that draws it stands in the window: a view centred in a wider window
// (the battle's, 160 pixels in at 1280x720), lower down, or both.
// The press went to the button's place inside the view, as if the view began at the window's
// corner, and missed.
TEST_F(KtUICursorButtonTest, AButtonClickedByTheCursorSendsItsOwnClick) {
  struct View {
    double x, y;
  };
  for (const View view : {View{0, 0}, View{160, 0}, View{0, 60}, View{160, 60}}) {
    SCOPED_TRACE(std::to_string(view.x) + "," + std::to_string(view.y));
    ui->seen.clear();
    KtG::camera->setPosition(view.x, view.y);
    auto button = make<KtUIButton>(300.0, 250.0, std::string("Go"));
    button->params = std::make_shared<vellum::core::DynamicArray>(
        std::vector<vellum::core::Dynamic>{vellum::core::Dynamic("go")});
    ui->add(button);
    auto cursor = make<KtUICursor>(KtUICursor::Callback());
    cursor->addWidgetList({button});
    cursor->set_location(0);
    ui->add(cursor);
    step();
    key("keyDown", KtKey::ENTER);
    step();
    step();
    key("keyUp", KtKey::ENTER);
    step();
    step();
    Strings names = ui->names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "click_button");
    EXPECT_EQ(ui->seen.back().params, button->params);
    ui->remove(cursor);
    ui->remove(button);
    cursor->destroy();
    button->destroy();
  }
  KtG::camera->setPosition(0, 0);
}

}  // namespace
}  // namespace kite::addons::ui::testing
