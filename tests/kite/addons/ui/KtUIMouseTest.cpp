// The UI mouse: the engine mouse until the switch is off, then the position the cursor set
// survives the step while the buttons go on.
#include "kite/addons/ui/KtUIMouse.h"

#include <gtest/gtest.h>

#include "CursorFixture.h"
#include "kite/math/KtPoint.h"
#include "vellum/events/MouseEvent.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class KtUIMouseTest : public CursorFixture {
 protected:
  // The base set-up must run first: the new mouse takes over the cursor container of the mouse
  // that KtG holds at that moment, and only then replaces it.
  void SetUp() override {
    CursorFixture::SetUp();
    mouse = make<KtUIMouse>(KtG::mouse->cursorContainer());
    KtG::set_mouse(mouse);
  }
  void moveTo(double x, double y) {
    stage->setPointerPosition(x, y);
    step();
  }
  Ref<KtUIMouse> mouse;
};

TEST_F(KtUIMouseTest, WithTheSwitchOnItIsTheEngineMouse) {
  EXPECT_TRUE(mouse->updateGlobalScreenPosition);
  moveTo(120.7, 45.2);
  // The fraction is dropped, not rounded: 120.7 becomes 120, where rounding would give 121.
  EXPECT_EQ(mouse->_globalScreenX, 120);
  EXPECT_EQ(mouse->_globalScreenY, 45);
  EXPECT_EQ(mouse->x, 120);
  EXPECT_EQ(mouse->screenY, 45);
}

TEST_F(KtUIMouseTest, WithTheSwitchOffTheSetPositionStaysWhileButtonsUpdate) {
  moveTo(10, 10);
  mouse->_globalScreenX = 300;
  mouse->_globalScreenY = 200;
  // No step runs between setting 300, 200 and turning the switch off, so the pointer at 10, 10
  // cannot overwrite the position set by hand.
  mouse->updatePositions();
  mouse->updateGlobalScreenPosition = false;
  stage->setPointerPosition(50, 60);
  stage->dispatchEvent(
      make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  step();
  auto p = mouse->getScreenPosition();
  EXPECT_EQ(p->x, 300);
  EXPECT_EQ(p->y, 200);
  p->put();
  EXPECT_EQ(mouse->x, 50) << "the cached positions follow the hardware mouse";
  EXPECT_EQ(mouse->y, 60);
  EXPECT_TRUE(mouse->get_pressed()) << "buttons still update";

  // Once the switch is on again, the next step drops the held 300 and takes the pointer's 70.
  mouse->updateGlobalScreenPosition = true;
  moveTo(70, 80);
  EXPECT_EQ(mouse->_globalScreenX, 70);
}

TEST_F(KtUIMouseTest, WithTheSwitchOffAndNothingSetThePositionStaysWhereItWas) {
  moveTo(33, 44);
  mouse->updateGlobalScreenPosition = false;
  // Two moves show that the freeze lasts beyond one step: 33, 44 stays from the last step that ran
  // with the switch on.
  moveTo(500, 400);
  moveTo(600, 100);
  EXPECT_EQ(mouse->_globalScreenX, 33);
  EXPECT_EQ(mouse->_globalScreenY, 44);
}

}  // namespace
}  // namespace kite::addons::ui::testing
