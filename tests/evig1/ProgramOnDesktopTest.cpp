// The game on a real X server, driven by real pointer events: the window's place and size
// against the screen, full screen with and without a window manager, what the options keep,
// and where a click lands; on a 1024 x 768 screen, where the default window does not fit, and
// on a 1920 x 1080 one, where it does; and a full screen above 1,080 rows whole to its edges.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "GameDriveRun.h"
#include "MagnifiedWindows.h"
#include "TempFolder.h"
#include "XDesktop.h"

namespace {

using xdesktop::Box;
using xdesktop::Desktop;
using xdesktop::DesktopGame;
using xdesktop::Geometry;

namespace fs = std::filesystem;

constexpr int SCREEN_W = 1024, SCREEN_H = 768;
constexpr const char* REFUSED = "The desktop did not give the game the full screen";

// game-drive run with these steps on the desktop, over a user folder of its own at `home`, its
// output in home/out and home/err.
bool startDrive(xdesktop::Process& game, const Desktop& desk, const fs::path& home,
                const std::string& steps) {
  std::vector<std::string> argv = {EV_GAME_DRIVE};
  std::istringstream words(steps);
  for (std::string step; words >> step;) argv.push_back(step);
  return game.start(argv,
                    {{"DISPLAY", desk.display()},
                     {"SDL_VIDEODRIVER", "x11"},
                     {"SDL_AUDIODRIVER", "dummy"},
                     {"ASAN_OPTIONS", "detect_leaks=0"},
                     {"HOME", home.string()},
                     {"XDG_DATA_HOME", (home / "data").string()},
                     {"XDG_CONFIG_HOME", (home / "config").string()},
                     {"XDG_DOCUMENTS_DIR", (home / "docs").string()}},
                    home / "out", home / "err", -1, EV_SOURCE_DIR);
}

std::vector<std::string> windowOf(int width, int height) {
  return {"-window", std::to_string(width) + "x" + std::to_string(height)};
}

bool sized(const Geometry& g, int width, int height) {
  return g.viewable && g.width == width && g.height == height;
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Game-drive's road from the title to the video page in full screen on that desktop, the title,
// the options and the page each shown and taken.
xdesktop::Shown videoPageInFullScreen(const Desktop& desk) {
  return xdesktop::drive({"--frames", "90", "--texts", "--shot", "title", "--click", "btn_options",
                          "--frames", "90", "--texts", "--shot", "options", "--click", "btn_video",
                          "--frames", "90", "--texts", "--shot", "video"},
                         {"-fullscreen"}, &desk);
}

// A desktop: its screen, whether a window manager runs, the window the game opens on it by
// default (1280 x 720, or 800 x 600 where that does not fit) and a larger one the video page
// offers, with its label there.
struct Row {
  const char* name;
  bool windowManager;
  int screenW, screenH;
  int windowW, windowH;
  int largerW, largerH;
  const char* largerLabel;
  std::string screen() const { return std::to_string(screenW) + "x" + std::to_string(screenH); }
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class ProgramOnDesktop : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    std::string why;
    desk = Desktop::start(row().screenW, row().screenH, row().windowManager, why);
    if (!desk) GTEST_SKIP() << why;
  }
  const Row& row() const { return GetParam(); }
  bool windowManager() const { return row().windowManager; }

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

// The default size, 1280 x 720, does not fit on a 1024 x 768 screen: 800 x 600 opens there.
TEST_P(ProgramOnDesktop, TheStoredSizeOpensOnTheScreenOr800x600WhereItDoesNotFitAndItsQuitQuits) {
  const Row& r = row();
  DesktopGame game(*desk, {"-nosplash"});
  ASSERT_TRUE(game.waitForWindow()) << "the window never showed";
  ASSERT_TRUE(game.waitForGeometry([&](const Geometry& g) { return sized(g, r.windowW, r.windowH); }))
      << "waited for a window of " << r.windowW << "x" << r.windowH << "; it is "
      << game.geometry();
  EXPECT_TRUE(game.geometry().onScreen(r.screenW, r.screenH)) << game.geometry();
  quitByClick(game, r.windowW, r.windowH);
}

// Without a window manager nobody gives the window the screen: the game stays in its window,
// laid out for it, says so once, and keeps no full screen for the next start.
TEST_P(ProgramOnDesktop, FullScreenIsTheScreenOrAWindowSaidInALineAndTheNextStartIsTheSame) {
  const Row& r = row();
  fs::path home;
  {
    DesktopGame game(*desk, {"-nosplash", "-fullscreen"});
    ASSERT_TRUE(game.waitForWindow()) << "the window never showed";
    if (windowManager()) {
      ASSERT_TRUE(game.waitForGeometry([&](const Geometry& g) {
        return sized(g, r.screenW, r.screenH) && g.x == 0 && g.y == 0;
      })) << "waited for the whole screen; the window is " << game.geometry();
      EXPECT_TRUE(game.waitForUserFile("options.xml", "<fullscreen value=\"true\"/>"))
          << game.userFile("options.xml");
      EXPECT_EQ(count(game.err(), REFUSED), 0u) << game.err();
      home = game.keepHome();
      quitByClick(game, r.screenW, r.screenH);
    } else {
      ASSERT_TRUE(game.waitForGeometry([](const Geometry& g) { return sized(g, 800, 600); }))
          << "waited for the 800x600 window; it is " << game.geometry();
      EXPECT_TRUE(game.geometry().onScreen(r.screenW, r.screenH)) << game.geometry();
      EXPECT_TRUE(game.waitForUserFile("options.xml", "<fullscreen value=\"false\"/>"))
          << game.userFile("options.xml");
      ASSERT_TRUE(xdesktop::waitUntil([&] { return count(game.err(), REFUSED) > 0; }, 10))
          << "waited for the line about the refused full screen";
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
  ASSERT_TRUE(again.waitForWindow()) << "the second start's window never showed";
  const int w = windowManager() ? r.screenW : 800, h = windowManager() ? r.screenH : 600;
  ASSERT_TRUE(again.waitForGeometry([&](const Geometry& g) { return sized(g, w, h); }))
      << "waited for " << w << "x" << h << " on the second start; the window is "
      << again.geometry();
  EXPECT_EQ(count(again.err(), REFUSED), 0u) << again.err();
  quitByClick(again, w, h);
  std::error_code ec;
  fs::remove_all(home, ec);
}

// A window the game sizes stays on the screen: moved by the player, then made larger on the
// video page (pushed aside as far as it must), then taken to full screen (granted or refused)
// and back by the page's Cancel, where it stood before.
TEST_P(ProgramOnDesktop, TheVideoPageKeepsAMovedWindowOnTheScreen) {
  if (!desk->takesPictures()) GTEST_SKIP() << "ImageMagick's import is not installed";
  const Row& r = row();
  // The sizes the page offers hang on the screen's.
  const std::vector<std::string> toVideo = {
      "--screen", r.screen(),    "--frames", "90", "--texts", "--shot", "title",
      "--click",  "btn_options", "--frames", "90", "--texts", "--shot", "options",
      "--click",  "btn_video",   "--frames", "90", "--texts", "--shot", "video"};
  const auto small = xdesktop::drive(toVideo, windowOf(r.windowW, r.windowH));
  const auto wide = xdesktop::drive(toVideo, windowOf(r.largerW, r.largerH));
  const auto video = "Popup_Options_SubMenu_Video";
  const Box size = small.withText(video, r.largerLabel);
  const Box full = wide.withText(video, "Full screen");
  ASSERT_TRUE(small.has("btn_options/label") && small.has("btn_video/label") && size.width &&
              full.width)
      << small.out << wide.out;
  const auto atStart = [&](const Geometry& g) { return sized(g, r.windowW, r.windowH); };
  const auto larger = [&](const Geometry& g) { return sized(g, r.largerW, r.largerH); };

  DesktopGame game(*desk, {"-nosplash"});
  ASSERT_TRUE(game.waitForWindow()) << "the window never showed";
  ASSERT_TRUE(game.waitForGeometry(atStart)) << "the window is " << game.geometry();
  // Moved once the game has started: its start sizes the window again, and centres one that
  // has not been moved yet as far as it has heard. Where the larger size does not fit.
  ASSERT_TRUE(game.waitForPicture(*small.shots.at("title"), small.texts.at("btn_options/label")))
      << "the title never showed";
  const int mx = r.screenW / 5, my = r.screenH / 5;
  ASSERT_TRUE(game.moveWindow(mx, my));
  ASSERT_TRUE(game.waitForGeometry([&](const Geometry& g) {
    return g.viewable && g.x >= mx - 50 && g.y >= my - 50;
  })) << "waited for the window moved to " << mx << "," << my << "; it is " << game.geometry();
  const Geometry moved = game.geometry();
  ASSERT_TRUE(game.clickRoad(small, {{"title", small.texts.at("btn_options/label"), "Options"},
                                     {"options", small.texts.at("btn_video/label"), "Video"},
                                     {"video", size, r.largerLabel}}));
  ASSERT_TRUE(game.waitForGeometry(larger)) << "the window is " << game.geometry();
  EXPECT_TRUE(game.geometry().onScreen(r.screenW, r.screenH)) << game.geometry();
  const auto whereItStood = [&](const Geometry& g) {
    return atStart(g) && g.x == moved.x && g.y == moved.y;
  };

  ASSERT_TRUE(game.clickWhenShown(wide, "video", full)) << game.err();
  if (!windowManager()) {
    ASSERT_TRUE(xdesktop::waitUntil([&] { return count(game.err(), REFUSED) == 1; }, 10))
        << "waited for the line about the refused full screen";
    EXPECT_TRUE(larger(game.geometry())) << game.geometry();
    EXPECT_TRUE(game.geometry().onScreen(r.screenW, r.screenH)) << game.geometry();
    // The notice stands centred in the window, as the page behind it does: its widgets as a
    // whole (its body's lines are set at the left of their box, so their letters are not).
    const auto at = [](const Box& b) { return std::to_string(b.centreX()) + "," +
                                              std::to_string(b.centreY()); };
    const auto refused = xdesktop::drive({"--click", "btn_options", "--frames", "90", "--click",
                                          "btn_video", "--frames", "90", "--point", at(size),
                                          "--frames", "240", "--point", at(full), "--frames",
                                          "90", "--texts", "--fit"},
                                         windowOf(r.windowW, r.windowH), desk.get());
    ASSERT_TRUE(refused.has("Popup_Confirmation:text_body")) << refused.out;
    const auto fitAt = refused.out.find("fit Popup_Confirmation ");
    ASSERT_NE(fitAt, std::string::npos) << refused.out;
    int cx = 0, cy = 0, cw = 0, ch = 0;
    ASSERT_EQ(std::sscanf(refused.out.c_str() + refused.out.find("content=", fitAt),
                          "content=%d,%d %dx%d", &cx, &cy, &cw, &ch), 4)
        << refused.out;
    EXPECT_NEAR(cx + cw / 2, r.largerW / 2, 2) << refused.out;
    // Backspace leaves the notice, then cancels the page: the window is back at the size
    // before, where it stood, and the file keeps its own size (the defaults' 1280 x 720, which
    // this screen does not fit: 800 x 600 served this start alone).
    ASSERT_TRUE(game.keyUntilChanged("BackSpace")) << "the notice took no key";
    ASSERT_TRUE(game.key("BackSpace"));
    EXPECT_TRUE(game.waitForGeometry(whereItStood))
        << "waited for " << r.windowW << "x" << r.windowH << "+" << moved.x << "+" << moved.y
        << "; the window is " << game.geometry();
    EXPECT_TRUE(game.waitForUserFile("options.xml", "<size value=\"1280,720\"/>"))
        << game.userFile("options.xml");
    return;
  }
  ASSERT_TRUE(game.waitForGeometry([&](const Geometry& g) {
    return sized(g, r.screenW, r.screenH) && g.x == 0 && g.y == 0;
  })) << "waited for the whole screen; the window is " << game.geometry();
  // The page in full screen, as it shows on this desktop.
  const auto there = xdesktop::drive({"--click", "btn_options", "--frames", "90", "--click",
                                      "btn_video", "--frames", "90", "--texts", "--shot", "video"},
                                     {"-fullscreen"}, desk.get());
  ASSERT_TRUE(there.has("btn_cancel/label")) << there.out;
  ASSERT_TRUE(game.clickRoad(there, {{"video", there.texts.at("btn_cancel/label"), "Cancel"}}));
  // Out of full screen the window manager places the frame again, which may move the window
  // by a few rows of its title bar.
  EXPECT_TRUE(game.waitForGeometry([&](const Geometry& g) {
    return atStart(g) && g.x == moved.x && std::abs(g.y - moved.y) <= 8;
  }))
      << "waited for " << r.windowW << "x" << r.windowH << "+" << moved.x << "+" << moved.y
      << " after the cancel; the window is " << game.geometry();
  EXPECT_TRUE(game.geometry().onScreen(r.screenW, r.screenH)) << game.geometry();
  // The file keeps the size it had before the page: the defaults' 1280 x 720, the window's where
  // the screen fits it, and kept for a screen that does where it gave way to 800 x 600.
  EXPECT_TRUE(game.waitForUserFile("options.xml", "<size value=\"1280,720\"/>"))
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
  const auto there = videoPageInFullScreen(*desk);
  const Box window = there.withText("Popup_Options_SubMenu_Video", "Window");
  // The page as it comes back in the window.
  const auto windowed = xdesktop::drive({"--click", "btn_options", "--frames", "90", "--click",
                                         "btn_video", "--frames", "90", "--texts", "--shot",
                                         "video"},
                                        windowOf(800, 600));
  ASSERT_TRUE(there.has("btn_options/label") && there.has("btn_video/label") &&
              there.has("btn_close/label") && window.width &&
              windowed.has("btn_cancel/label") && windowed.shots.count("video"))
      << there.out << windowed.out;
  fs::path home;
  {
    DesktopGame game(*desk, {"-nosplash", "-fullscreen"});
    ASSERT_TRUE(game.waitForWindow()) << game.err();
    ASSERT_TRUE(game.waitForGeometry(full)) << game.geometry();
    ASSERT_TRUE(game.waitForUserFile("options.xml", "<fullscreen value=\"true\"/>"));
    ASSERT_TRUE(game.clickRoad(there, {{"title", there.texts.at("btn_options/label"), "Options"},
                                       {"options", there.texts.at("btn_video/label"), "Video"},
                                       {"video", window, "Window"}}));
    ASSERT_TRUE(game.waitForGeometry([&](const Geometry& g) { return g.viewable && !full(g); }))
        << "waited for a window; it is " << game.geometry();
    // The stored size, the default 1280 x 720, does not fit on the screen: the window that
    // does, as at a start.
    EXPECT_TRUE(game.waitForGeometry([&](const Geometry& g) { return sized(g, 800, 600); }))
        << "waited for the 800x600 window; it is " << game.geometry();
    EXPECT_TRUE(game.geometry().onScreen(SCREEN_W, SCREEN_H)) << game.geometry();
    // The page comes back over the title built again for the window. Backspace, its cancel,
    // goes once it shows there, and again only while it still shows (a key that comes while
    // the page is being built is lost; one that came before the page would close the options).
    ASSERT_TRUE(game.movePointer(2, 2));
    const Box cancel = windowed.texts.at("btn_cancel/label");
    ASSERT_TRUE(game.waitForPicture(*windowed.shots.at("video"), cancel))
        << "the video page did not come back in the window; " << game.err();
    EXPECT_TRUE(game.keyUntilChangedIn("BackSpace", cancel)) << "the page took no Backspace";
    EXPECT_TRUE(game.waitForGeometry(full)) << game.geometry() << game.err();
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

// The click that gives the window the focus is the player's click too: with a window manager
// that focuses the window clicked into, the first click into the window after a click outside
// it presses the button under it, each time (SDL's X11 driver drops a press that comes within
// a few milliseconds of the focus unless asked to let it through).
TEST(ProgramOnDesktopWithWindowManager, TheFirstClickIntoTheWindowAfterOneOutsidePresses) {
  std::string why;
  auto desk = Desktop::start(SCREEN_W, SCREEN_H, true, why);
  if (!desk) GTEST_SKIP() << why;
  if (!desk->takesPictures()) GTEST_SKIP() << "ImageMagick's import is not installed";
  const auto there = xdesktop::drive({"--frames", "90", "--texts", "--shot", "title", "--click",
                                      "btn_options", "--frames", "90", "--texts", "--shot",
                                      "options"},
                                     windowOf(800, 600));
  ASSERT_TRUE(there.has("btn_options/label") && there.has("btn_video/label") &&
              there.shots.count("title") && there.shots.count("options"))
      << there.out;
  const Box options = there.texts.at("btn_options/label");
  const Box video = there.texts.at("btn_video/label");
  const Box close = there.texts.at("btn_close/label");
  DesktopGame game(*desk, {"-nosplash", "-window", "800x600"});
  ASSERT_TRUE(game.waitForWindow()) << game.err();
  const auto focused = [&] {
    std::string on = desk->x("xdotool", {"getwindowfocus"}).out;
    while (!on.empty() && std::isspace(static_cast<unsigned char>(on.back()))) on.pop_back();
    return on == game.window();
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("click " + std::to_string(i + 1));
    ASSERT_TRUE(game.waitForPicture(*there.shots.at("title"), options)) << game.saw();
    ASSERT_EQ(desk->x("xdotool", {"mousemove", "2", "2", "click", "1"}).status, 0);
    ASSERT_TRUE(xdesktop::waitUntil([&] { return !focused(); }, 10))
        << "the click outside took the focus from the game";
    ASSERT_TRUE(game.click(options.centreX(), options.centreY()));
    EXPECT_TRUE(game.waitForPicture(*there.shots.at("options"), video))
        << "the first click opened no options; " << game.saw();
    // Closed by a click in the focused window, which leaves the pointer off the title's buttons.
    ASSERT_TRUE(game.click(close.centreX(), close.centreY()));
  }
}

// With a window manager every window size the video page offers opens centred on the screen,
// the frame it puts around the window no move of the player's: the size given at the start
// (the window opens at 800 x 600 and takes it at once), the stored one the start sizes the
// window to later, and the size a window takes coming back from full screen.
TEST(ProgramOnDesktopWithWindowManager, EveryWindowSizeOpensCentred) {
  struct Size {
    int screenW, screenH, width, height;
  };
  // 1920 x 1080 with its frame fits only on a larger screen.
  const std::vector<Size> sizes = {{1920, 1080, 800, 600},   {1920, 1080, 1024, 576},
                                   {1920, 1080, 1024, 768},  {1920, 1080, 1280, 720},
                                   {1920, 1080, 1280, 960},  {1920, 1080, 1600, 900},
                                   {2560, 1440, 1920, 1080}};
  const auto centred = [](const Geometry& g, const Size& s) {
    return sized(g, s.width, s.height) && g.x == (s.screenW - s.width) / 2 &&
           g.y == (s.screenH - s.height) / 2;
  };
  std::unique_ptr<Desktop> desk;
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " on " +
                 std::to_string(s.screenW) + "x" + std::to_string(s.screenH));
    if (!desk || desk->width() != s.screenW) {
      desk = nullptr;
      std::string why;
      desk = Desktop::start(s.screenW, s.screenH, true, why);
      if (!desk) GTEST_SKIP() << why;
    }
    DesktopGame game(*desk, {"-nosplash", "-window",
                             std::to_string(s.width) + "x" + std::to_string(s.height)});
    ASSERT_TRUE(game.waitForWindow()) << game.err();
    EXPECT_TRUE(game.waitForGeometry([&](const Geometry& g) { return centred(g, s); }))
        << "the window is " << game.geometry();
  }
  // The stored size, the defaults' 1280 x 720, taken once the options are read; and from full
  // screen back to it by the video page's Window.
  desk = nullptr;
  std::string why;
  desk = Desktop::start(1920, 1080, true, why);
  if (!desk) GTEST_SKIP() << why;
  const Size stored{1920, 1080, 1280, 720};
  {
    DesktopGame game(*desk, {"-nosplash"});
    ASSERT_TRUE(game.waitForWindow()) << game.err();
    EXPECT_TRUE(game.waitForGeometry([&](const Geometry& g) { return centred(g, stored); }))
        << "the stored size's window is " << game.geometry();
  }
  if (!desk->takesPictures()) GTEST_SKIP() << "ImageMagick's import is not installed";
  const auto there = videoPageInFullScreen(*desk);
  const Box window = there.withText("Popup_Options_SubMenu_Video", "Window");
  ASSERT_TRUE(there.has("btn_options/label") && there.has("btn_video/label") && window.width)
      << there.out;
  DesktopGame game(*desk, {"-nosplash", "-fullscreen"});
  ASSERT_TRUE(game.waitForWindow()) << game.err();
  ASSERT_TRUE(game.waitForGeometry([](const Geometry& g) {
    return g.viewable && g.width == 1920 && g.height == 1080;
  })) << game.geometry();
  ASSERT_TRUE(game.clickRoad(there, {{"title", there.texts.at("btn_options/label"), "Options"},
                                     {"options", there.texts.at("btn_video/label"), "Video"},
                                     {"video", window, "Window"}}));
  EXPECT_TRUE(game.waitForGeometry([&](const Geometry& g) { return centred(g, stored); }))
      << "out of full screen the window is " << game.geometry();
}

// The game's window taken from it on the map after a walk to the market, with and without a
// window manager: destroyed by another program (`xdotool windowclose`, X's BadWindow for every
// later request on it), where the X server still takes the game's requests, or the display lost
// with the X server ending. Either way the game ends as at the window's close, saving the walk,
// with exit 0 and one line saying why, where Xlib's handlers ended it with exit 1 and their
// error's text, the walk lost.
TEST(ProgramOnDesktopWindowTaken, TheGameEndsAsAtItsCloseSavingFirst) {
  struct Way {
    const char* name;
    bool windowManager;
    // The window destroyed by game-drive's step; else the X server is ended once the walk shows.
    bool destroyed;
    // The one line on standard error.
    const std::regex& line;
  };
  // The first request the server refuses may be a drawing's (BadDrawable) or another's.
  const std::regex destroyedLine(
      "the game's window was destroyed by another program \\(X's Bad(Window|Drawable)\\): it ends"
      " as at the window's close, saving first\n");
  const std::regex lostLine(
      "the game's display was lost \\(the X server ended or its connection broke\\): it ends as"
      " at the window's close, saving first\n");
  const Way ways[] = {
      {"destroyed, no window manager", false, true, destroyedLine},
      {"destroyed under a window manager", true, true, destroyedLine},
      {"the display lost", false, false, lostLine},
  };
  const std::string walked = "pearl 2 ford_market visible=1 here=1";
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    std::string why;
    auto desk = Desktop::start(1280, 800, way.windowManager, why);
    if (!desk) GTEST_SKIP() << why;
    const testfiles::TempFolder homeTemp("evig-window-taken");
    const fs::path home = homeTemp.path();
    xdesktop::Process game;
    ASSERT_TRUE(startDrive(game, *desk, home,
                           std::string(gameDriveRun::TO_THE_MAP) + " --pearl 2 --frames 30 --map" +
                               (way.destroyed ? " --destroy-window" : " --frames 1000000") +
                               " -- -nosplash"));
    if (!way.destroyed) {
      ASSERT_TRUE(xdesktop::waitUntil(
          [&] { return gameDriveRun::slurp(home / "out").find(walked) != std::string::npos; }, 120))
          << gameDriveRun::slurp(home / "out") << gameDriveRun::slurp(home / "err");
      desk = nullptr;
    }
    ASSERT_TRUE(game.waitForExit(120)) << gameDriveRun::slurp(home / "err");
    const std::string out = gameDriveRun::slurp(home / "out");
    const std::string err = gameDriveRun::slurp(home / "err");
    ASSERT_TRUE(game.status() && WIFEXITED(*game.status())) << out << err;
    EXPECT_EQ(WEXITSTATUS(*game.status()), 0) << out << err;
    EXPECT_NE(out.find(walked), std::string::npos) << out;
    EXPECT_TRUE(std::regex_match(err, way.line)) << err;

    const auto next = gameDriveRun::drive(
        "--until State_Title --frames 60 --click btn_saves --until State_SaveMenu --frames 30"
        " --click slot_1/btn_play --until State_Overworld --frames 60 --map -- -nosplash",
        home);
    ASSERT_TRUE(WIFEXITED(next.status));
    ASSERT_EQ(WEXITSTATUS(next.status), 0) << next.out << next.err;
    EXPECT_NE(next.out.find(walked), std::string::npos) << "the walk is kept: " << next.out;
  }
}

// A screen the window is destroyed on, and what the next start finds of it.
struct DestroyedOn {
  const char* name;
  // From the start to the screen, the language chosen where the title follows.
  std::string road;
  // The next start, headless, and the lines it shows of what was kept.
  std::string next;
  std::vector<std::string> kept;
};

const std::vector<DestroyedOn>& destroyedOn() {
  using gameDriveRun::TO_THE_MAP;
  static const std::vector<DestroyedOn> table = {
      // The close keeps the language in force, as the chooser's Okay: the next start goes to
      // the title, no chooser in its way.
      {"Chooser", "--until State_LoadGame --frames 30", "--until State_Title --frames 30",
       {"state State_Title"}},
      {"Title",
       "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 30",
       "--until State_Title --frames 30", {"state State_Title"}},
      {"Map", std::string(TO_THE_MAP) + " --pearl 2 --frames 30 --map",
       "--until State_Title --frames 60 --click btn_saves --until State_SaveMenu --frames 30"
       " --click slot_1/btn_play --until State_Overworld --frames 60 --map",
       {"pearl 2 ford_market visible=1 here=1"}},
      // The ford's 60 scrap, shown again and given once.
      {"Reward", gameDriveRun::TO_THE_REWARD + " --party",
       "--until State_Title --frames 60 --click btn_saves --until State_SaveMenu --frames 30"
       " --click slot_1/btn_play --until State_YouGot --frames 30 --click btn_continue --until"
       " State_Overworld --frames 60 --party",
       {"party gold=77 inventory=1"}},
  };
  return table;
}

// A screen, full screen asked or a window, and a window manager or none.
using DestroyedRow = std::tuple<size_t, bool, bool>;

std::string destroyedName(const ::testing::TestParamInfo<DestroyedRow>& info) {
  const auto [screen, full, manager] = info.param;
  return std::string(destroyedOn()[screen].name) + (full ? "_FullScreen" : "_Window") +
         (manager ? "_WindowManager" : "_NoWindowManager");
}

class ProgramOnDesktopWindowDestroyed : public ::testing::TestWithParam<DestroyedRow> {};

// The game's window destroyed by another program (`xdotool windowclose`) again and again, beside
// two spinning processes (each stops itself in five minutes; the rows run beside the rest of the
// suite, which loads the machine enough by itself, and a spinner a core made every row's
// neighbours wait): every
// time the game ends with exit 0 and the one line saying why, and the next start finds what the
// window's close keeps. In full screen SDL's own XTranslateCoordinates met the missing window
// first and Xlib's handler ended the game with exit 1, nothing saved; in a window, GLX's swap
// met it so too, or the close waited for ever on the window's unmapping, which came as it went.
TEST_P(ProgramOnDesktopWindowDestroyed, TheGameEndsAsAtItsCloseEveryTime) {
  constexpr int TRIES = 2;
  const auto [screen, full, manager] = GetParam();
  const DestroyedOn& on = destroyedOn()[screen];
  std::string why;
  auto desk = Desktop::start(1920, 1080, manager, why);
  if (!desk) GTEST_SKIP() << why;
  std::vector<std::unique_ptr<xdesktop::Process>> spinners;
  for (int i = 0; i < 2; ++i) {
    spinners.push_back(std::make_unique<xdesktop::Process>());
    spinners.back()->start({xdesktop::findTool("timeout"), "300", xdesktop::findTool("sh"), "-c",
                            "while :; do :; done"},
                           {});
  }
  // Refused without a window manager, full screen leaves the game in a window and says so in a
  // notice over the title.
  std::string road = on.road;
  if (const size_t title = road.find("--until State_Title"); full && title != std::string::npos)
    road.insert(title + std::strlen("--until State_Title"),
                " --dismiss Popup_Confirmation btn_affirm");
  const std::regex line(
      "(The desktop did not give the game the full screen, so it stays in a window.\n)?"
      "the game's window was destroyed by another program \\(X's Bad(Window|Drawable)\\): it"
      " ends as at the window's close, saving first\n");
  for (int i = 0; i < TRIES; ++i) {
    SCOPED_TRACE("try " + std::to_string(i + 1));
    const testfiles::TempFolder homeTemp("evig-window-destroyed");
    const fs::path home = homeTemp.path();
    xdesktop::Process game;
    ASSERT_TRUE(startDrive(game, *desk, home,
                           road + " --destroy-window -- -nosplash" +
                               (full ? " -fullscreen" : " -window 1280x720")));
    ASSERT_TRUE(game.waitForExit(180)) << "still running: " << gameDriveRun::slurp(home / "out")
                                       << gameDriveRun::slurp(home / "err");
    const std::string out = gameDriveRun::slurp(home / "out");
    const std::string err = gameDriveRun::slurp(home / "err");
    ASSERT_TRUE(game.status() && WIFEXITED(*game.status())) << out << err;
    EXPECT_EQ(WEXITSTATUS(*game.status()), 0) << out << err;
    EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
    EXPECT_TRUE(std::regex_match(err, line)) << err;
    const auto next = gameDriveRun::drive(on.next + " -- -nosplash", home);
    ASSERT_TRUE(WIFEXITED(next.status));
    ASSERT_EQ(WEXITSTATUS(next.status), 0) << next.out << next.err;
    for (const std::string& kept : on.kept)
      EXPECT_NE(next.out.find(kept), std::string::npos) << "kept: " << next.out;
  }
}

INSTANTIATE_TEST_SUITE_P(, ProgramOnDesktopWindowDestroyed,
                         ::testing::Combine(::testing::Range<size_t>(0, destroyedOn().size()), ::testing::Bool(),
                                            ::testing::Bool()),
                         destroyedName);

INSTANTIATE_TEST_SUITE_P(
    , ProgramOnDesktop,
    ::testing::Values(Row{"WithoutWindowManager", false, 1024, 768, 800, 600, 1024, 576, "1O24 x 576"},
                      Row{"WithWindowManager", true, 1024, 768, 800, 600, 1024, 576, "1O24 x 576"},
                      Row{"At1280x720On1920x1080", true, 1920, 1080, 1280, 720, 1600, 900,
                          "16OO x 9OO"}),
    [](const auto& info) { return std::string(info.param.name); });

// In full screen on a screen taller than 1,080 rows whose 1,080-row picture is no whole number
// of pixels wide, in each art style, the title reaches the screen's last rows and columns, each
// within a tenth of the light of the one beside it, where the last column was black and the
// next at half (two black at 3456 x 2234).
TEST(ProgramOnDesktopWithWindowManager, AMagnifiedFullScreenIsWholeToItsLastRowAndColumn) {
  for (const auto& [w, h] : {std::pair{1281, 1081}, std::pair{3456, 2234}}) {
    std::string why;
    auto desk = Desktop::start(w, h, true, why);
    if (!desk) GTEST_SKIP() << why;
    if (!desk->takesPictures()) GTEST_SKIP() << "ImageMagick's import is not installed";
    for (const bool hd : {false, true}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (hd ? " HD" : " original"));
      const testfiles::TempFolder home("evig-odd-screen");
      const fs::path saves = home.path() / "data" / "Corvanta" / "EmberVigil" / "saves";
      fs::create_directories(saves);
      std::ofstream(saves / "locale.xml")
          << "<data><default value=\"en-US\"/><locale value=\"en-US\"/></data>";
      std::ofstream(saves / "options.xml")
          << "<options><video><graphics><sprites value=\"" << (hd ? "hd" : "original")
          << "\"/></graphics></video></options>";
      DesktopGame game(*desk, home.path(), {"-nosplash", "-fullscreen"});
      ASSERT_TRUE(game.waitForWindow()) << game.err();
      ASSERT_TRUE(game.waitForGeometry([&](const Geometry& g) { return sized(g, w, h); }))
          << "waited for the whole screen; the window is " << game.geometry();
      game.movePointer(2, 2);
      // The title, still: two pictures alike, the screen's size.
      vellum::core::Ref<vellum::display::BitmapData> shot;
      ASSERT_TRUE(xdesktop::waitUntil(
          [&] {
            auto a = game.picture();
            if (!a || a->width() != w || a->height() != h ||
                testfiles::lineLight(*a, h / 2, false) == 0)
              return false;
            auto b = game.picture();
            if (!b || b->width() != w || b->height() != h ||
                std::memcmp(a->data(), b->data(), size_t(w) * h * 4) != 0)
              return false;
            shot = b;
            return true;
          },
          60))
          << "the title never stood still; " << game.err();
      EXPECT_EQ(testfiles::darkEdges(*shot), "");
    }
  }
}

}  // namespace
