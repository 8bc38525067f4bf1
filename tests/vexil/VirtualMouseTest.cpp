#include "vexil/app/VirtualMouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtState.h"
#include "kite/GameFixture.h"
#include "kite/addons/ui/CursorFixture.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/ui/KtButton.h"
#include "loom/app/Config.h"
#include "loom/ui/Mouse.h"
#include "vellum/Lib.h"
#include "vellum/display/Application.h"
#include "vellum/display/DisplayObjectContainer.h"
#include "vellum/display/Stage.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// A running game without any application window: the stage holds the game's pointer.
class VirtualMouseTest : public kite::addons::ui::testing::CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    loom::ui::Mouse::takeRecordedWarps();
    mouse = make<VirtualMouse>();
  }
  // The pointer's travel over `steps` updates of 1/60 s with the direction held.
  std::vector<double> travel(int32_t steps) {
    std::vector<double> out;
    for (int32_t i = 0; i < steps; ++i) {
      double before = stage->get_mouseX();
      mouse->set_moveX(1);
      mouse->update(1.0 / 60);
      out.push_back(stage->get_mouseX() - before);
    }
    return out;
  }
  Ref<VirtualMouse> mouse;
};

TEST_F(VirtualMouseTest, DirectionsAreClampedAndLastOneUpdate) {
  EXPECT_EQ(mouse->set_moveX(5), 1);
  EXPECT_EQ(mouse->set_moveY(-3), -1);
  mouse->update(1.0 / 60);
  EXPECT_EQ(mouse->moveX, 0);
  EXPECT_EQ(mouse->moveY, 0);
  mouse->update(1.0 / 60);
  EXPECT_EQ(mouse->currSpeed, 0) << "still";
}

TEST_F(VirtualMouseTest, NormalSpeedFastAccelerationGrowsToItsCeiling) {
  mouse->refreshFromOptions(Dynamic("normal"), Dynamic("fast"));
  const std::vector<double> expected = {5, 6.25, 7.8125, 9.765625, 12.20703125, 15.2587890625,
                                        16, 16};
  auto got = travel(8);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-9) << "step " << i;
  // The engine's mouse stands where the pointer does, in whole pixels.
  EXPECT_EQ(kite::KtG::mouse->x, static_cast<int32_t>(stage->get_mouseX()));
  // The game's pointer alone: the system's stays where the player left it.
  EXPECT_TRUE(loom::ui::Mouse::takeRecordedWarps().empty());

  // A step without a direction ends the move; the next one starts from the speed again, with
  // its first growth step.
  mouse->update(1.0 / 60);
  EXPECT_NEAR(travel(1)[0], 5, 1e-9);
}

TEST_F(VirtualMouseTest, OptionTextsMatchExactly) {
  struct Case {
    const char* speed;
    const char* accel;
    double speedValue, maxSpeed, acceleration;
  };
  const Case cases[] = {{"slowest", "none", 1, 4, 1.0},   {"slow", "slow", 2, 8, 1.05},
                        {"normal", "normal", 4, 16, 1.1}, {"fast", "fast", 8, 32, 1.25},
                        {"Normal", "Fast", 4, 16, 1.1},   {"", "NONE", 4, 16, 1.1}};
  for (const Case& c : cases) {
    mouse->refreshFromOptions(Dynamic(c.speed), Dynamic(c.accel));
    EXPECT_EQ(mouse->speed, c.speedValue) << c.speed;
    EXPECT_EQ(mouse->maxSpeed, c.maxSpeed) << c.speed;
    EXPECT_EQ(mouse->acceleration, c.acceleration) << c.accel;
  }
  mouse->refreshFromOptions(Dynamic(), Dynamic());
  EXPECT_EQ(mouse->speed, 4);
  // Without acceleration the pointer moves at exactly the speed.
  mouse->refreshFromOptions(Dynamic("slow"), Dynamic("none"));
  EXPECT_EQ(travel(5), (std::vector<double>{2, 2, 2, 2, 2}));
}

TEST_F(VirtualMouseTest, AHiddenCursorFollowsThePointerAndStaysHidden) {
  auto state = make<kite::addons::ui::KtUIState>();
  state->_makeCursor = true;
  open(state);
  ASSERT_TRUE(state->cursor);
  state->cursor->set_visible(false);
  mouse->setWindowPosition(100, 80);
  EXPECT_EQ(kite::KtG::mouse->x, 100);
  EXPECT_EQ(kite::KtG::mouse->y, 80);
  EXPECT_FALSE(state->cursor->visible);
  EXPECT_EQ(stage->get_mouseX(), 100);
  EXPECT_EQ(stage->get_mouseY(), 80);
  EXPECT_TRUE(loom::ui::Mouse::takeRecordedWarps().empty()) << "no system pointer moved";
}

// With the system's pointer as the pointer's picture, the pointer the keys steer shows the
// engine's own picture, which follows it, and the system's, left where the player put it, hides
// until the mouse moves.
TEST_F(VirtualMouseTest, TheSteeredPointerIsDrawnInPlaceOfTheSystemsUntilTheMouseMoves) {
  const auto& engine = kite::KtG::mouse;
  ASSERT_TRUE(engine && engine->cursorContainer());
  engine->set_useSystemCursor(true);
  ASSERT_TRUE(loom::ui::Mouse::get_visible());
  mouse->set_moveX(1);
  mouse->update(1.0 / 60);
  EXPECT_FALSE(engine->useSystemCursor) << "the engine's picture";
  EXPECT_FALSE(loom::ui::Mouse::get_visible()) << "the system's hidden";
  EXPECT_TRUE(engine->cursorContainer()->get_visible());
  EXPECT_GT(engine->cursorContainer()->get_numChildren(), 0);
  mouse->update(1.0 / 60);
  EXPECT_FALSE(engine->useSystemCursor) << "no move of the mouse's yet";
  stage->setPointerPosition(stage->get_mouseX() + 20, 10);
  mouse->update(1.0 / 60);
  EXPECT_TRUE(engine->useSystemCursor) << "the mouse moved";
  EXPECT_TRUE(loom::ui::Mouse::get_visible());
  EXPECT_FALSE(engine->cursorContainer()->get_visible());
  EXPECT_TRUE(loom::ui::Mouse::takeRecordedWarps().empty());

  // Placed by a press of the hand while the hand hides the picture: neither shows.
  mouse->set_moveX(1);
  mouse->update(1.0 / 60);
  engine->set_visible(false);
  mouse->setWindowPosition(50, 50);
  mouse->update(1.0 / 60);
  EXPECT_TRUE(engine->useSystemCursor);
  EXPECT_FALSE(loom::ui::Mouse::get_visible());
  EXPECT_FALSE(engine->cursorContainer()->get_visible());
}

// The click through an application's headless window: the same entries a real mouse's events
// reach, the release in a later step than the press.
TEST(VirtualMouseClick, AClickLandsOnAButtonByTheRealMousesRoad) {
  vellum::Lib::reset();
  int64_t now = 0;
  vellum::Lib::setTimerSource([&] { return now; });
  loom::app::Config config;
  loom::app::WindowConfig w;
  w.width = 320;
  w.height = 240;
  config.windows.push_back(w);
  auto app = make<vellum::display::Application>();
  app->create(config);
  auto game = make<kite::KtGame>(320, 240, &kite::KtState::staticClass(), 1.0, 60,
                                 60, true, false);
  vellum::Lib::get_current()->addChild(game);
  auto pump = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      now += 17;
      app->update();
    }
  };
  pump(2);
  std::string log;
  auto b = make<kite::ui::KtButton>(40, 40, "VM",
                                    vellum::core::Callable<void()>([&] { log += "click "; }));
  kite::KtG::get_state()->add(b);
  auto mouse = make<VirtualMouse>();
  mouse->setWindowPosition(60, 50);
  pump(2);
  EXPECT_EQ(b->status, kite::ui::KtButton::HIGHLIGHT);
  mouse->click();
  pump(1);
  EXPECT_EQ(b->status, kite::ui::KtButton::PRESSED) << "pressed, not yet released";
  EXPECT_EQ(log, "");
  pump(2);
  EXPECT_EQ(log, "click ");
  b->destroy();
  vellum::Lib::get_current()->removeChild(game);
  game = nullptr;
  kite::testing::GameFixture::resetHub();
  app = nullptr;
  vellum::Lib::reset();
  vellum::Lib::setTimerSource(nullptr);
}

}  // namespace
}  // namespace com::corvanta::vexil
