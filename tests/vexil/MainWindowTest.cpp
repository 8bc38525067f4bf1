// The main class's window size, full screen and cursor over a headless game: the game size and
// scale mode of each window size, the stored size that does not fit the screen, the events and
// the drawn cursor's scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "MagnifiedWindows.h"
#include "kite/GameFixture.h"
#include "kite/KtG.h"
#include "kite/addons/plugin/screengrab/KtScreenGrab.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/scaleModes/RatioScaleMode.h"
#include "kite/system/scaleModes/ShaderScaleMode.h"
#include "kite/addons/ui/SceneLibrary.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Stage.h"
#include "vellum/events/FullScreenEvent.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/render/Compositor.h"
#include "loom/ui/Mouse.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using kite::system::scaleModes::RatioScaleMode;
using kite::system::scaleModes::ShaderScaleMode;
using vellum::core::make;

class MainWindowTest : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    oldOmni = OmniData::OMNI;
    kite::testing::SceneLibrary::use(library.open());
    OmniData::OMNI = make<OmniData>();
    OmniData::OMNI->options = make<OptionsData>();
    Main::setScreenSource([] { return vellum::geom::Point{2560, 1440}; });
  }
  void TearDown() override {
    Main::setScreenSource(nullptr);
    Main::fancyMouse.clear();
    OmniData::OMNI = oldOmni;
    library.close();
    GameFixture::TearDown();
  }
  vellum::core::Ref<OmniData> oldOmni;
  kite::testing::SceneLibrary library;
};

// Windows taller than 1,080 rows are shown magnified from a frame 1,080 rows high and as many
// whole columns as the width over that scale holds, stretched across to the window's last
// column; a frame narrower than 4:3 holds the game as a 4:3 box as wide as it, centred down.
TEST_F(MainWindowTest, TallWindowsRenderAt1080AndAreMagnified) {
  start();
  struct Case {
    int32_t w, h, gameW, gameH;
    bool magnified;
  } cases[] = {{1920, 1080, 1920, 1080, false}, {2560, 1440, 1920, 1080, true},
               {3840, 2160, 1920, 1080, true},  {1920, 1200, 1728, 1080, true},
               {1281, 1081, 1279, 960, true},  {3456, 2234, 1670, 1080, true},
               {3884, 2185, 1919, 1080, true},  {2047, 1151, 1920, 1080, true},
               {800, 600, 800, 600, false},     {1280, 1024, 1280, 960, false},
               {1024, 1024, 1024, 768, false},  {810, 1080, 810, 608, false},
               {1080, 1920, 607, 456, true},    {1200, 1920, 675, 507, true},
               {1600, 1600, 1080, 810, true},   {1440, 1080, 1440, 1080, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    stage->setStageSize(c.w, c.h);
    Main::setWindowSize(c.w, c.h, false, false);
    EXPECT_EQ(KtG::initialWidth, c.gameW);
    EXPECT_EQ(KtG::initialHeight, c.gameH);
    EXPECT_EQ(KtG::width, c.gameW);
    EXPECT_EQ(KtG::height, c.gameH);
    auto shader = vellum::core::cast<ShaderScaleMode>(KtG::scaleMode);
    const double down = c.magnified ? c.h / 1080.0 : 1;
    if (!c.magnified) {
      ASSERT_TRUE(vellum::core::cast<RatioScaleMode>(KtG::scaleMode));
      EXPECT_EQ(KtG::scaleMode->scale->x, 1);
      EXPECT_EQ(KtG::scaleMode->scale->y, 1);
      EXPECT_EQ(KtG::scaleMode->offset->x, 0);
    } else {
      ASSERT_TRUE(shader);
      EXPECT_DOUBLE_EQ(shader->scaleX, double(c.w) / c.gameW);
      // A box takes whole rows of the window.
      const double rows = c.gameH < 1080 ? std::round(c.gameH * down) : c.h;
      EXPECT_DOUBLE_EQ(shader->scaleY, rows / c.gameH);
    }
    // Centred down the window, with bands above and below where the game is a box.
    EXPECT_NEAR(KtG::scaleMode->offset->y, (c.h - c.gameH * down) / 2, 1);
    auto region = kite::addons::plugin::screengrab::KtScreenGrab::captureRegion;
    ASSERT_TRUE(region);
    EXPECT_EQ(region->width, KtG::width);
  }
}

// The window's frame as the stage is composed into it, the game's picture one colour over all of
// the game's size: the magnified picture reaches the window's last row and column at every
// magnified window, where a picture a column short of the window left its last column in the
// stage's colour.
TEST_F(MainWindowTest, AMagnifiedWindowShowsTheGameToItsLastRowAndColumn) {
  constexpr uint32_t TOWN = 0xFFE3B23Cu;
  start();
  // The game's stage is black, as the bands a window narrower than 4:3 shows.
  struct Colour {
    vellum::display::Stage* stage;
    uint32_t was;
    ~Colour() { stage->set_color(was); }
  } colour{&*stage, stage->get_color()};
  stage->set_color(0);
  for (const auto win : testfiles::magnifiedWindows()) {
    SCOPED_TRACE(::testing::Message() << win.w << "x" << win.h);
    stage->setStageSize(win.w, win.h);
    Main::setWindowSize(win.w, win.h, false, false);
    ASSERT_TRUE(vellum::core::cast<ShaderScaleMode>(KtG::scaleMode));
    auto picture = make<vellum::display::Bitmap>(
        make<vellum::display::BitmapData>(KtG::width, KtG::height, false, TOWN));
    game->addChild(picture);
    frame(17);
    auto shown = make<vellum::display::BitmapData>(win.w, win.h, false, 0);
    vellum::render::Compositor().renderStage(*stage, *shown);
    game->removeChild(picture);
    // A window narrower than 4:3 shows the game between bands: its last row is the box's.
    const auto [top, bottom] = testfiles::litRows(*shown);
    if (int64_t(win.w) * 3 >= int64_t(win.h) * 4) {
      EXPECT_EQ(top, 0);
      EXPECT_EQ(bottom, win.h);
    }
    int32_t off = 0;
    for (int32_t x = 0; x < win.w; ++x) off += shown->getPixel32(x, bottom - 1) != TOWN;
    for (int32_t y = top; y < bottom; ++y) off += shown->getPixel32(win.w - 1, y) != TOWN;
    EXPECT_EQ(off, 0) << "pixels of the last row and column not in the picture's colour";
    EXPECT_EQ(shown->getPixel32(win.w - 2, win.h / 2), TOWN);
    EXPECT_EQ(testfiles::darkEdges(*shown), "");
  }
}

TEST_F(MainWindowTest, AStoredSizeLargerThanTheScreenFallsBackTo800By600) {
  start();
  OmniData::OMNI->options->set("video.screen.size", "4000,3000");
  Main::refreshWindow();
  EXPECT_EQ(OmniData::OMNI->options->getString("video.screen.size"), "800,600");
  EXPECT_EQ(KtG::initialWidth, 800);
  EXPECT_EQ(KtG::initialHeight, 600);

  OmniData::OMNI->options->set("video.screen.size", "1920,1080");
  Main::refreshWindow();
  EXPECT_EQ(KtG::initialWidth, 1920);

  OmniData::OMNI->options->set("video.fullscreen", true);
  Main::refreshWindow();
  EXPECT_EQ(KtG::initialWidth, 1920) << "full screen takes the screen: 2560 shown at 1080 high";
  EXPECT_TRUE(vellum::core::cast<ShaderScaleMode>(KtG::scaleMode));
  EXPECT_EQ(OmniData::OMNI->options->getString("video.screen.size"), "1920,1080");
}

TEST_F(MainWindowTest, TheDrawnCursorIsScaledByTheGameHeightOnce) {
  struct Case {
    int32_t height;
    int32_t cursorWidth;  // of the 48-pixel picture
  } cases[] = {{600, 24}, {1080, 43}};
  for (const auto& c : cases) {
    stage->setStageSize(c.height * 4 / 3, c.height);
    start();
    Main::fancyMouse.clear();
    OmniData::OMNI->options->set("video.mouse", "system");
    Main::refreshMouse();
    EXPECT_TRUE(KtG::mouse->useSystemCursor);
    EXPECT_TRUE(Main::fancyMouse.empty());
    Main::refreshMouse(true);
    EXPECT_FALSE(KtG::mouse->useSystemCursor);
    ASSERT_FALSE(Main::fancyMouse.empty());
    auto graphic = KtG::bitmap->get(Main::fancyMouse);
    ASSERT_TRUE(graphic);
    EXPECT_TRUE(graphic->persist);
    EXPECT_NEAR(graphic->bitmap->width(), c.cursorWidth, 1) << c.height;
    const std::string key = Main::fancyMouse;
    Main::refreshMouse(true);
    EXPECT_EQ(Main::fancyMouse, key) << "made once a run";
    if (game && game->get_parent()) game->get_parent()->removeChild(game);
    game = nullptr;
  }
}

TEST_F(MainWindowTest, AltEnterThatEntersFullScreenIsPressedAgainWithinASecond) {
  // The bare object: its construction would start a game, and these need none.
  auto main = std::make_shared<Main>();
  int presses = 0;
  vellum::core::Callable<void(vellum::events::Event&)> count = [&](vellum::events::Event& e) {
    auto* key = dynamic_cast<vellum::events::KeyboardEvent*>(&e);
    if (key && key->keyCode == 13 && key->altKey) ++presses;
  };
  stage->addEventListener("keyDown", count);
  auto key = [](bool alt) {
    return make<vellum::events::KeyboardEvent>("keyDown", true, false, 13, 13,
                                               vellum::events::KeyLocation::STANDARD, false, alt);
  };
  auto full = [](bool on) {
    return make<vellum::events::FullScreenEvent>("fullScreen", false, false, on);
  };
  main->detectKeyDown(*key(false));
  EXPECT_FALSE(main->altEnter);
  main->detectKeyDown(*key(true));
  EXPECT_TRUE(main->altEnter);
  main->detectFullscreen(*full(false));
  EXPECT_TRUE(main->altEnter) << "leaving full screen changes nothing";
  now += 999;
  main->detectFullscreen(*full(true));
  EXPECT_FALSE(main->altEnter);
  EXPECT_EQ(presses, 1);
  main->detectKeyDown(*key(true));
  now += 1000;
  main->detectFullscreen(*full(true));
  EXPECT_EQ(presses, 1) << "too late";
  stage->removeEventListener("keyDown", count);
}

TEST_F(MainWindowTest, SetResolutionChangesNothing) {
  start();
  Main::setWindowSize(1024, 768, false, false);
  Main::setResolution(300, 200);
  EXPECT_EQ(KtG::initialWidth, 1024);
  EXPECT_EQ(KtG::initialHeight, 768);
}

// A window narrower than 4:3 and magnified cuts the game to its box between bands, and the drawn
// cursor with it: over a band the system's cursor shows instead (the drawn one hides it), and
// back over the game it hides again; where the game fills the window it never shows.
TEST_F(MainWindowTest, OverABandTheSystemCursorStandsInForTheDrawnOne) {
  start();
  struct Case {
    int32_t w, h;
    bool bands;
  } cases[] = {{1200, 1920, true}, {1200, 1600, true}, {1080, 1920, true}, {2560, 1440, false},
               {1920, 1200, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    stage->setStageSize(c.w, c.h);
    Main::setWindowSize(c.w, c.h, false, false);
    ASSERT_TRUE(vellum::core::cast<ShaderScaleMode>(KtG::scaleMode));
    KtG::mouse->set_useSystemCursor(false);
    KtG::mouse->set_visible(true);
    const double band = KtG::scaleMode->offset->y;
    EXPECT_EQ(band > 1, c.bands);
    const double x = c.w / 2.0;
    for (const auto& [y, shown] : {std::pair{band / 2, c.bands}, std::pair{c.h / 2.0, false},
                                   std::pair{c.h - band / 2, c.bands}, std::pair{2.0, c.bands},
                                   std::pair{c.h / 3.0, false}}) {
      SCOPED_TRACE(::testing::Message() << "pointer at " << x << "," << y);
      stage->setPointerPosition(x, y);
      frame(17);
      EXPECT_EQ(loom::ui::Mouse::get_visible(), shown);
    }
  }
  // The system cursor chosen: shown over the game and the bands alike.
  KtG::mouse->set_useSystemCursor(true);
  stage->setPointerPosition(600, 20);
  frame(17);
  EXPECT_TRUE(loom::ui::Mouse::get_visible());
}

}  // namespace
}  // namespace com::corvanta::vexil
