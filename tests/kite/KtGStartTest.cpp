/*
 * Checks the hub's static members with no game, after a KtGame is constructed, and while one runs
 * on the fixture's stage. Frame rate and full-screen setters on the hub pass their values on, and
 * the tests read the effect on the game or the stage. A state request is stored on the game until
 * frame() carries it out. Since the hub is static, the first test holds only if others leave it as
 * they found it.
 */
#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "kite/util/KtSave.h"
#include "vellum/Lib.h"
#include "vellum/display/StageDisplayState.h"
#include "vellum/net/URLRequest.h"

namespace kite::testing {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class KtGStartTest : public GameFixture {};

TEST_F(KtGStartTest, BeforeInitTheServicesOfTheGameAreAbsent) {
  EXPECT_EQ(KtG::game, nullptr);
  EXPECT_EQ(KtG::keys, nullptr);
  EXPECT_EQ(KtG::mouse, nullptr);
  EXPECT_EQ(KtG::touches, nullptr);
  EXPECT_EQ(KtG::gamepads, nullptr);
  EXPECT_EQ(KtG::plugins, nullptr);
  EXPECT_EQ(KtG::vcr, nullptr);
  EXPECT_EQ(KtG::sound, nullptr);
  EXPECT_FALSE(KtG::renderMethod.has_value());
  EXPECT_EQ(KtG::updateFramerate, 0);
  EXPECT_EQ(KtG::drawFramerate, 0);
  EXPECT_EQ(KtG::maxElapsed, 0.1);
  EXPECT_TRUE(KtG::autoPause);
  EXPECT_TRUE(KtG::fixedTimestep);
  EXPECT_EQ(KtG::worldDivisions, 6);
  ASSERT_NE(KtG::scaleMode, nullptr);
  ASSERT_NE(KtG::save, nullptr);
  EXPECT_FALSE(KtG::save->get_isBound());
  EXPECT_THROW(KtG::resetGame(), vellum::core::Error) << "the requests need the game object";
}

TEST_F(KtGStartTest, InitSetsTheHubUp) {
  // The game is constructed but not added to the stage here, so what follows is the constructor's
  // own work.
  game = make<KtGame>(-800, 600, &LoggingState::staticClass());
  EXPECT_EQ(KtG::width, 800) << "a negative width counts by its size";
  EXPECT_EQ(KtG::initialWidth, 800);
  EXPECT_EQ(KtG::initialZoom, 1);
  // Software rendering: the window asks for none, or the renderer is not OpenGL.
  EXPECT_EQ(KtG::renderMethod, KtRenderMethod::BLITTING);
  EXPECT_TRUE(KtG::renderBlit);
  EXPECT_FALSE(KtG::renderTile);
  EXPECT_TRUE(KtObject::defaultPixelPerfectPosition);
  EXPECT_TRUE(KtG::save->get_isBound());
  EXPECT_EQ(KtG::save->name, "kite");
  ASSERT_NE(KtG::plugins, nullptr);
  EXPECT_EQ(KtG::plugins->list.size(), 2u);
  EXPECT_NE(KtG::vcr, nullptr);
  EXPECT_NE(KtG::sound, nullptr);
}

// The cap is two draw periods less 1 ms, but at least one update step. At 30 draws a second it is
// 66.67 - 1 = 65.67 ms; 15 updates a second make the step 66.67 ms, so the cap rises to that.
TEST_F(KtGStartTest, FrameRateSettersShapeTheStepAndTheCap) {
  start(&LoggingState::staticClass());
  EXPECT_NEAR(game->_maxAccumulation, 2000.0 / 60 - 1, 1e-9);
  KtG::set_drawFramerate(30);
  EXPECT_NEAR(game->_maxAccumulation, 2000.0 / 30 - 1, 1e-9);
  EXPECT_EQ(stage->get_frameRate(), 30);
  KtG::set_updateFramerate(15);
  EXPECT_NEAR(game->_stepMS, 1000.0 / 15, 1e-9);
  EXPECT_NEAR(game->_maxAccumulation, 1000.0 / 15, 1e-9) << "the cap is at least one step";
  // Both setters return the value they were given. The draw rate is stored by its size, as 30,
  // while the update rate keeps its sign and the step uses the size: 1000 / 30 = 33.33 ms.
  EXPECT_EQ(KtG::set_drawFramerate(-30), -30);
  EXPECT_EQ(KtG::drawFramerate, 30);
  EXPECT_EQ(KtG::set_updateFramerate(-30), -30);
  EXPECT_EQ(KtG::updateFramerate, -30);
  EXPECT_NEAR(game->_stepMS, 1000.0 / 30, 1e-9);
}

TEST_F(KtGStartTest, ResetStateMakesAFreshInstanceOfTheCurrentClass) {
  start(&LoggingState::staticClass());
  auto first = game->_state;
  KtG::resetState();
  // The new instance is already made when the request is stored; the frame that follows puts it in
  // place, even with no time elapsed.
  ASSERT_NE(game->_requestedState, first);
  EXPECT_NE(vellum::core::cast<LoggingState>(game->_requestedState), nullptr);
  frame(0);
  EXPECT_NE(game->_state, first);
}

TEST_F(KtGStartTest, FullscreenReadsBothFullScreenStates) {
  using vellum::display::StageDisplayState;
  stage->set_displayState(StageDisplayState::FULL_SCREEN_INTERACTIVE);
  EXPECT_TRUE(KtG::get_fullscreen());
  KtG::set_fullscreen(false);
  EXPECT_EQ(stage->get_displayState(), StageDisplayState::NORMAL);
  EXPECT_FALSE(KtG::get_fullscreen());
  KtG::set_fullscreen(true);
  EXPECT_EQ(stage->get_displayState(), StageDisplayState::FULL_SCREEN);
}

TEST_F(KtGStartTest, OpenURLPrefixesAndOpensOnlyWebAddresses) {
  std::vector<std::string> opened;
  vellum::Lib::setURLOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // The request log is static and may hold entries of earlier tests, so indexes count from here.
  size_t before = vellum::Lib::urlRequests().size();
  KtG::openURL("example.com/page");
  KtG::openURL("https://secure.example.com");
  KtG::openURL("HTTPS://caps.example.com", "_self");
  // These two go straight to the library, past the hub's prefixing. They are logged like the
  // others but not handed to the opener: five entries, three opened.
  vellum::Lib::getURL(make<vellum::net::URLRequest>("file:///etc/passwd"));
  vellum::Lib::getURL(make<vellum::net::URLRequest>("http://a.example.com/x y; rm -rf ~"));
  // The opener refers to the local vector, so it must be taken out before the test ends.
  vellum::Lib::setURLOpener(nullptr);
  EXPECT_EQ(opened,
            (std::vector<std::string>{"http://example.com/page", "https://secure.example.com",
                                      "http://HTTPS://caps.example.com"}));
  const auto& requests = vellum::Lib::urlRequests();
  ASSERT_EQ(requests.size(), before + 5);
  EXPECT_EQ(requests[before].target, "_blank");
  EXPECT_EQ(requests[before + 2].target, "_self");
  EXPECT_FALSE(requests[before + 3].opened) << "only web addresses leave the program";
  EXPECT_FALSE(requests[before + 4].opened) << "an address with blanks is not one";
}

}  // namespace
}  // namespace kite::testing
