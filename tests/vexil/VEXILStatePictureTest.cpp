// A game screen over the sample layout of three buttons, headless: the finger cursor on the
// second button under a flash at half strength, against its reference picture.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vexil/ScreenFixture.h"
#include "vexil/app/VEXILState.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class VEXILStatePictureTest : public testing::SampleScreenFixture {};

TEST_F(VEXILStatePictureTest, TheFingerOnTheSecondButtonUnderAHalfFlash) {
  auto s = openSample();
  ASSERT_TRUE(s->_ui);
  ASSERT_TRUE(s->cursor);
  s->cursor->set_visible(true);
  s->cursor->findVisibleLocation(1);
  auto* second = dynamic_cast<kite::addons::ui::KtUIButton*>(s->cursor->getCurrentWidget().get());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->name, "options");
  kite::KtG::mouse->set_visible(false);
  for (int i = 0; i < 3; ++i) frame(17);
  // Half strength once the next step has faded it by its own sixtieth of a second.
  VEXILState::VEXILFlash(0xFFE0A0, 1);
  s->updateFX(0.5 - 1.0 / 60);
  frame(17);
  EXPECT_NEAR(VEXILState::_flashAlpha, 0.5, 1e-9);
  auto shot = make<vellum::display::BitmapData>(400, 300, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/screen_cursor_flash.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
