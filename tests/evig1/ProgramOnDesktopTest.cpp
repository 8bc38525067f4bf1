// The game on a real X server, driven by real pointer events: the window's place and size
// against the screen, full screen with and without a window manager, what the options keep,
// and where a click lands.
#include <gtest/gtest.h>

#include <string>

#include "XDesktop.h"

namespace {

using xdesktop::Box;
using xdesktop::Desktop;
using xdesktop::DesktopGame;
using xdesktop::Geometry;

namespace fs = std::filesystem;

constexpr int SCREEN_W = 1024, SCREEN_H = 768;
constexpr const char* REFUSED = "The desktop did not give the game the full screen";

std::vector<std::string> windowOf(int width, int height) {
  return {"-window", std::to_string(width) + "x" + std::to_string(height)};
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Parameter: with a window manager.
class ProgramOnDesktop : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    std::string why;
    desk = Desktop::start(SCREEN_W, SCREEN_H, GetParam(), why);
    if (!desk) GTEST_SKIP() << why;
  }
  bool windowManager() const { return GetParam(); }

  static bool sized(const Geometry& g, int width, int height) {
    return g.viewable && g.width == width && g.height == height;
  }
  // Clicks a text game-drive found until `done` holds.
  static void clickOn(DesktopGame& game, const std::map<std::string, Box>& texts,
                      const std::string& id, const std::function<bool()>& done) {
    auto at = texts.find(id);
    ASSERT_NE(at, texts.end()) << "game-drive shows no " << id;
    EXPECT_TRUE(game.clickUntil(at->second.centreX(), at->second.centreY(), done))
        << "a click on the drawn " << id << " at " << at->second.centreX() << ","
        << at->second.centreY() << " did nothing; geometry " << game.geometry() << "; "
        << game.err();
  }
  // The drawn Quit of the title in a window of that size quits the game.
  static void quitByClick(DesktopGame& game, int width, int height) {
    const auto texts =
        xdesktop::drive({"--frames", "90", "--texts"}, windowOf(width, height)).texts;
    clickOn(game, texts, "btn_quit/label", [&] { return !game.running(); });
    EXPECT_EQ(game.exitCode(), 0) << game.err();
  }
  std::unique_ptr<Desktop> desk;
};

TEST_P(ProgramOnDesktop, AStoredSizeTooLargeForTheScreenOpensThe800x600WindowOnItWhoseQuitQuits) {
  // The default size, 1280 x 720, does not fit on the screen.
  DesktopGame game(*desk, {"-nosplash"});
  ASSERT_TRUE(game.waitForWindow()) << game.err();
  ASSERT_TRUE(game.waitForGeometry([](const Geometry& g) { return sized(g, 800, 600); }))
      << game.geometry();
  EXPECT_TRUE(game.geometry().onScreen(SCREEN_W, SCREEN_H)) << game.geometry();
  quitByClick(game, 800, 600);
}

// Without a window manager nobody gives the window the screen: the game stays in its window,
// laid out for it, says so once, and keeps no full screen for the next start.
TEST_P(ProgramOnDesktop, FullScreenIsTheScreenOrAWindowSaidInALineAndTheNextStartIsTheSame) {
  fs::path home;
  {
    DesktopGame game(*desk, {"-nosplash", "-fullscreen"});
    ASSERT_TRUE(game.waitForWindow()) << game.err();
    if (windowManager()) {
      ASSERT_TRUE(game.waitForGeometry([](const Geometry& g) {
        return sized(g, SCREEN_W, SCREEN_H) && g.x == 0 && g.y == 0;
      })) << game.geometry();
      EXPECT_TRUE(game.waitForUserFile("options.xml", "<fullscreen value=\"true\"/>"))
          << game.userFile("options.xml");
      EXPECT_EQ(count(game.err(), REFUSED), 0u) << game.err();
      home = game.keepHome();
      quitByClick(game, SCREEN_W, SCREEN_H);
    } else {
      ASSERT_TRUE(game.waitForGeometry([](const Geometry& g) { return sized(g, 800, 600); }))
          << game.geometry();
      EXPECT_TRUE(game.geometry().onScreen(SCREEN_W, SCREEN_H)) << game.geometry();
      EXPECT_TRUE(game.waitForUserFile("options.xml", "<fullscreen value=\"false\"/>"))
          << game.userFile("options.xml");
      ASSERT_TRUE(xdesktop::waitUntil([&] { return count(game.err(), REFUSED) > 0; }, 10));
      EXPECT_EQ(count(game.err(), REFUSED), 1u) << game.err();
      home = game.keepHome();
    }
  }
  if (!windowManager()) {
    // The same line on screen, over a title laid out for the window: game-drive on this
    // desktop shows the title's Quit where a window of 800 x 600 has it.
    const auto there =
        xdesktop::drive({"--frames", "90", "--texts"}, {"-fullscreen"}, desk.get()).texts;
    EXPECT_NE(there.count("Popup_Confirmation:text_body"), 0u) << "no line on screen";
    const auto plain = xdesktop::drive({"--frames", "90", "--texts"}, windowOf(800, 600)).texts;
    ASSERT_TRUE(there.count("State_Title:btn_quit/label") && plain.count("btn_quit/label"));
    const Box a = there.at("State_Title:btn_quit/label"), b = plain.at("btn_quit/label");
    EXPECT_TRUE(a.x == b.x && a.y == b.y)
        << "Quit at " << a.x << "," << a.y << ", not at " << b.x << "," << b.y;
  }
  // A plain start in the folders the first left.
  DesktopGame again(*desk, home, {"-nosplash"});
  ASSERT_TRUE(again.waitForWindow()) << again.err();
  const int w = windowManager() ? SCREEN_W : 800, h = windowManager() ? SCREEN_H : 600;
  ASSERT_TRUE(again.waitForGeometry([&](const Geometry& g) { return sized(g, w, h); }))
      << again.geometry();
  EXPECT_EQ(count(again.err(), REFUSED), 0u) << again.err();
  quitByClick(again, w, h);
  std::error_code ec;
  fs::remove_all(home, ec);
}

// A window the game sizes stays on the screen: moved by the player, then made larger on the
// video page, then taken to full screen (granted or refused) and back by the page's Cancel.
TEST_P(ProgramOnDesktop, TheVideoPageKeepsAMovedWindowOnTheScreen) {
  if (!desk->takesPictures()) GTEST_SKIP() << "ImageMagick's import is not installed";
  // The sizes the page offers hang on the screen's.
  const std::vector<std::string> toVideo = {
      "--screen", "1024x768",    "--frames", "90", "--texts", "--shot", "title",
      "--click",  "btn_options", "--frames", "90", "--texts", "--shot", "options",
      "--click",  "btn_video",   "--frames", "90", "--texts", "--shot", "video"};
  const auto small = xdesktop::drive(toVideo, windowOf(800, 600));
  const auto wide = xdesktop::drive(toVideo, windowOf(1024, 576));
  const auto video = "Popup_Options_SubMenu_Video";
  const Box size = small.withText(video, "1O24 x 576");
  const Box full = wide.withText(video, "Full screen");
  ASSERT_TRUE(small.has("btn_options/label") && small.has("btn_video/label") && size.width &&
              full.width)
      << small.out << wide.out;

  DesktopGame game(*desk, {"-nosplash"});
  ASSERT_TRUE(game.waitForWindow()) << game.err();
  ASSERT_TRUE(game.waitForGeometry([](const Geometry& g) { return sized(g, 800, 600); }));
  // Moved once the game has started: its start sizes the window again, and centres one that
  // has not been moved yet as far as it has heard.
  ASSERT_TRUE(game.waitForPicture(*small.shots.at("title"), small.texts.at("btn_options/label")))
      << game.err();
  ASSERT_TRUE(game.moveWindow(200, 150));
  ASSERT_TRUE(game.waitForGeometry([](const Geometry& g) { return g.x >= 150 && g.y >= 100; }))
      << game.geometry();
  ASSERT_TRUE(game.clickWhenShown(small, "title", small.texts.at("btn_options/label")));
  ASSERT_TRUE(game.clickWhenShown(small, "options", small.texts.at("btn_video/label")));
  ASSERT_TRUE(game.clickWhenShown(small, "video", size));
  ASSERT_TRUE(game.waitForGeometry([](const Geometry& g) { return sized(g, 1024, 576); }))
      << game.geometry();
  EXPECT_TRUE(game.geometry().onScreen(SCREEN_W, SCREEN_H)) << game.geometry();

  ASSERT_TRUE(game.clickWhenShown(wide, "video", full)) << game.err();
  if (!windowManager()) {
    ASSERT_TRUE(xdesktop::waitUntil([&] { return count(game.err(), REFUSED) == 1; }, 10))
        << game.err();
    EXPECT_TRUE(sized(game.geometry(), 1024, 576)) << game.geometry();
    EXPECT_TRUE(game.geometry().onScreen(SCREEN_W, SCREEN_H)) << game.geometry();
    // The notice stands centred in the window, as the page behind it does (its body's lines,
    // set at the left of their centred box, stand a few pixels either way of its middle).
    const auto at = [](const Box& b) { return std::to_string(b.centreX()) + "," +
                                              std::to_string(b.centreY()); };
    const auto refused = xdesktop::drive({"--click", "btn_options", "--frames", "90", "--click",
                                          "btn_video", "--frames", "90", "--point", at(size),
                                          "--frames", "240", "--point", at(full), "--frames",
                                          "90", "--texts"},
                                         windowOf(800, 600), desk.get());
    ASSERT_TRUE(refused.has("Popup_Confirmation:text_body")) << refused.out;
    EXPECT_NEAR(refused.texts.at("Popup_Confirmation:text_body").centreX(), 1024 / 2, 4)
        << refused.out;
    // Backspace leaves the notice, then cancels the page: the window and the file are back
    // at the size before.
    ASSERT_TRUE(game.keyUntilChanged("BackSpace")) << "the notice took no key";
    ASSERT_TRUE(game.key("BackSpace"));
    EXPECT_TRUE(game.waitForGeometry([](const Geometry& g) { return sized(g, 800, 600); }))
        << game.geometry();
    EXPECT_TRUE(game.waitForUserFile("options.xml", "<size value=\"800,600\"/>"))
        << game.userFile("options.xml");
    return;
  }
  ASSERT_TRUE(game.waitForGeometry([](const Geometry& g) {
    return sized(g, SCREEN_W, SCREEN_H) && g.x == 0 && g.y == 0;
  })) << game.geometry();
  // The page in full screen, as it shows on this desktop.
  const auto there = xdesktop::drive({"--click", "btn_options", "--frames", "90", "--click",
                                      "btn_video", "--frames", "90", "--texts", "--shot", "video"},
                                     {"-fullscreen"}, desk.get());
  ASSERT_TRUE(there.has("btn_cancel/label")) << there.out;
  ASSERT_TRUE(game.clickWhenShown(there, "video", there.texts.at("btn_cancel/label")));
  ASSERT_TRUE(game.waitForGeometry([](const Geometry& g) {
    return g.viewable && g.width < SCREEN_W;
  })) << game.geometry();
  EXPECT_TRUE(game.geometry().onScreen(SCREEN_W, SCREEN_H)) << game.geometry();
  // The file says the window the cancel put back.
  EXPECT_TRUE(game.waitForUserFile("options.xml", "<size value=\"800,600\"/>"))
      << game.userFile("options.xml");
  EXPECT_NE(game.userFile("options.xml").find("<fullscreen value=\"false\"/>"),
            std::string::npos);
}

// With a window manager: from full screen to a window on the video page, and Backspace (the
// page's cancel) puts full screen back, in the options' file too, so the next start is full
// screen as well.
TEST(ProgramOnDesktopWithWindowManager, ACancelBackToFullScreenKeepsItInTheFile) {
  std::string why;
  auto desk = Desktop::start(SCREEN_W, SCREEN_H, true, why);
  if (!desk) GTEST_SKIP() << why;
  if (!desk->takesPictures()) GTEST_SKIP() << "ImageMagick's import is not installed";
  const auto full = [](const Geometry& g) {
    return g.viewable && g.width == SCREEN_W && g.height == SCREEN_H && g.x == 0 && g.y == 0;
  };
  const auto there = xdesktop::drive({"--frames", "90", "--texts", "--shot", "title", "--click",
                                      "btn_options", "--frames", "90", "--texts", "--shot",
                                      "options", "--click", "btn_video", "--frames", "90",
                                      "--texts", "--shot", "video"},
                                     {"-fullscreen"}, desk.get());
  const Box window = there.withText("Popup_Options_SubMenu_Video", "Window");
  ASSERT_TRUE(there.has("btn_options/label") && there.has("btn_video/label") && window.width)
      << there.out;
  fs::path home;
  {
    DesktopGame game(*desk, {"-nosplash", "-fullscreen"});
    ASSERT_TRUE(game.waitForWindow()) << game.err();
    ASSERT_TRUE(game.waitForGeometry(full)) << game.geometry();
    ASSERT_TRUE(game.waitForUserFile("options.xml", "<fullscreen value=\"true\"/>"));
    ASSERT_TRUE(game.clickWhenShown(there, "title", there.texts.at("btn_options/label")));
    ASSERT_TRUE(game.clickWhenShown(there, "options", there.texts.at("btn_video/label")));
    ASSERT_TRUE(game.clickWhenShown(there, "video", window));
    ASSERT_TRUE(game.waitForGeometry([&](const Geometry& g) { return g.viewable && !full(g); }))
        << game.geometry();
    // The page comes back over the title built again for the window; a key that comes while
    // it is being built is lost, so Backspace is pressed again until the cancel shows.
    for (int i = 0; i < 8 && !full(game.geometry()); ++i) {
      ASSERT_TRUE(game.key("BackSpace"));
      game.waitForGeometry(full, 4);
    }
    EXPECT_TRUE(full(game.geometry())) << game.geometry() << game.err();
    EXPECT_TRUE(game.waitForUserFile("options.xml", "<fullscreen value=\"true\"/>"))
        << game.userFile("options.xml");
    home = game.keepHome();
  }
  DesktopGame again(*desk, home, {"-nosplash"});
  ASSERT_TRUE(again.waitForWindow()) << again.err();
  EXPECT_TRUE(again.waitForGeometry(full)) << again.geometry();
  std::error_code ec;
  fs::remove_all(home, ec);
}

INSTANTIATE_TEST_SUITE_P(, ProgramOnDesktop, ::testing::Values(false, true), [](const auto& info) {
  return info.param ? "WithWindowManager" : "WithoutWindowManager";
});

}  // namespace
