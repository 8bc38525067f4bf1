// The game on a real X server, driven by real pointer events: the window's place and size
// against the screen, full screen with and without a window manager, and where a click lands.
#include <gtest/gtest.h>

#include <string>

#include "XDesktop.h"

namespace {

using xdesktop::Desktop;
using xdesktop::DesktopGame;
using xdesktop::Geometry;

constexpr int SCREEN_W = 1024, SCREEN_H = 768;

// The title's Quit in a window of that size, where the game draws it.
xdesktop::Box titleQuit(int width, int height) {
  auto texts = xdesktop::shownTexts(width, height, {"--until", "State_Title", "--frames", "30"});
  return texts["btn_quit/label"];
}

class ProgramOnDesktop : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    std::string why;
    desk = Desktop::start(SCREEN_W, SCREEN_H, GetParam(), why);
    if (!desk) GTEST_SKIP() << why;
  }
  // Clicks the drawn Quit of a window of that size until the game ends; its exit code.
  void quitByClick(DesktopGame& game, int width, int height) {
    const auto quit = titleQuit(width, height);
    ASSERT_GT(quit.width, 0) << "game-drive shows no Quit at " << width << "x" << height;
    EXPECT_TRUE(game.clickUntil(quit.centreX(), quit.centreY(), [&] { return !game.running(); }))
        << "a click on the drawn Quit at " << quit.centreX() << "," << quit.centreY()
        << " did not quit; " << game.err();
    EXPECT_EQ(game.exitCode(), 0) << game.err();
  }
  std::unique_ptr<Desktop> desk;
};

TEST_P(ProgramOnDesktop, AStoredSizeTooLargeForTheScreenOpensThe800x600WindowOnItWhoseQuitQuits) {
  // The default size, 1280 x 720, does not fit on the screen.
  DesktopGame game(*desk, {"-nosplash"});
  ASSERT_TRUE(game.waitForWindow()) << game.err();
  ASSERT_TRUE(game.waitForGeometry([](const Geometry& g) {
    return g.viewable && g.width == 800 && g.height == 600;
  })) << game.geometry();
  EXPECT_TRUE(game.geometry().onScreen(SCREEN_W, SCREEN_H)) << game.geometry();
  quitByClick(game, 800, 600);
}

INSTANTIATE_TEST_SUITE_P(, ProgramOnDesktop, ::testing::Values(false, true),
                         [](const auto& info) {
                           return info.param ? "WithWindowManager" : "WithoutWindowManager";
                         });

}  // namespace
