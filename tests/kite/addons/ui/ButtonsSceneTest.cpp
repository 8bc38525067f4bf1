// The display demo's buttons scene, headless: its picture against the reference PNG in both
// render modes, and its clicks.
#define BUTTONS_SCENE_DEFINE
#include "../../../../tools/display-demo/ButtonsScene.h"

#include <gtest/gtest.h>

#include <string>

#include "GoldenImage.h"
#include "kite/GameFixture.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/MouseEvent.h"

namespace kite::testing {
namespace {

using displayDemo::ButtonsState;
using vellum::core::make;
using vellum::core::Ref;

// The parameter picks the render mode: true draws with tiles, false with blitting.
class ButtonsSceneTest : public GameFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    stage->setStageSize(360, 200);
    // Both hooks are static members of the state class, so they are set before the game creates
    // the state and must be put back for whatever test runs next.
    ButtonsState::animate = false;
    ButtonsState::onClick = [this](const std::string& name) { clicks += "click " + name + " "; };
    game = make<KtGame>(360, 200, &ButtonsState::staticClass(), 1.0, 60, 60, true, false);
    // One of the two flags is on at a time, and pixel-perfect positions go with blitting. They are
    // set after the game is constructed but before it is added to the stage and gets its first
    // frame.
    KtG::renderTile = GetParam();
    KtG::renderBlit = !GetParam();
    KtObject::defaultPixelPerfectPosition = KtG::renderBlit;
    vellum::Lib::get_current()->addChild(game);
    frame(0);
  }
  void TearDown() override {
    // The callback captures this fixture, so it must not outlive it.
    ButtonsState::onClick = nullptr;
    ButtonsState::animate = true;
    GameFixture::TearDown();
  }
  void mouse(const char* type) {
    stage->dispatchEvent(make<vellum::events::MouseEvent>(type, true, false));
  }
  std::string clicks;
};

TEST_P(ButtonsSceneTest, LooksAsItShouldAndClicks) {
  stage->setPointerPosition(160, 30);  // over "Options"
  for (int i = 0; i < 3; ++i) frame(17);
  auto shot = make<vellum::display::BitmapData>(360, 200, false, 0xFF000000u);
  shot->draw(*game);
  // Both modes are held to the same reference picture, within a tolerance of 2.
  EXPECT_TRUE(matchesGolden(*shot, "tests/kite/addons/ui/golden/buttons.png", 2));

  stage->setPointerPosition(60, 30);
  frame(17);
  mouse(vellum::events::MouseEvent::MOUSE_DOWN);
  frame(17);
  mouse(vellum::events::MouseEvent::MOUSE_UP);
  // This release is followed by no further frame before the check, so the click has to be reported
  // while the mouse event is dispatched.
  stage->setPointerPosition(80, 80);
  frame(17);
  mouse(vellum::events::MouseEvent::MOUSE_DOWN);
  frame(17);
  mouse(vellum::events::MouseEvent::MOUSE_UP);
  EXPECT_EQ(clicks, "click Play click area ");
}

INSTANTIATE_TEST_SUITE_P(Modes, ButtonsSceneTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Tile" : "Blit"; });

}  // namespace
}  // namespace kite::testing
