// Full screen asked of a display that takes the mode but keeps the window's size (the dummy
// driver's headless window): the game lays out for the window it really has, the pointer lands
// where the player points, a size the desktop gives later is laid out anew, and the saved
// option starts the next run the same way. A desktop that refuses the mode (X without a window
// manager) leaves the game in its window, told and not saved.
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/scaleModes/RatioScaleMode.h"
#include "loom/app/Config.h"
#include "loom/ui/Window.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/display/Application.h"
#include "vellum/display/Stage.h"
#include "vexil/WindowStartUpFixture.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::make;
using vellum::core::Ref;

class FullScreenWindowTest : public testing::WindowStartUpFixture {
 protected:
  // The layout fills the window: the game's size is the window's, drawn unscaled at its corner.
  void expectLaidOutForTheWindow(const char* when) {
    EXPECT_EQ(KtG::width, window().get_width()) << when;
    EXPECT_EQ(KtG::height, window().get_height()) << when;
    ASSERT_TRUE(KtG::game) << when;
    EXPECT_EQ(KtG::game->get_scaleX(), 1) << when;
    EXPECT_EQ(KtG::game->get_x(), 0) << when;
    EXPECT_EQ(KtG::game->get_y(), 0) << when;
  }
};

TEST_F(FullScreenWindowTest, FullScreenThatKeepsTheWindowLaysOutAndPointsForTheWindow) {
  startAtTitleWith({"-fullscreen"});
  EXPECT_TRUE(window().get_fullscreen());
  EXPECT_EQ(window().get_width(), 800) << "the display kept the window's size";
  EXPECT_EQ(window().get_height(), 600);
  expectLaidOutForTheWindow("after asking for full screen");

  // The window's corner pixels are the game's: nothing is cut and the pointer is not shifted.
  for (auto [x, y] : {std::pair{5.0, 5.0}, std::pair{795.0, 595.0}}) {
    app->onMouseMove(window(), x, y);
    step();
    EXPECT_EQ(KtG::mouse->x, x);
    EXPECT_EQ(KtG::mouse->y, y);
  }
  auto title = vellum::core::cast<State_Title>(KtG::get_state());
  ASSERT_TRUE(title && title->_ui);
  auto play = vellum::core::cast<kite::KtObject>(title->_ui->getAsset("btn_saves", true));
  ASSERT_TRUE(play);
  const double cx = play->x + play->get_width() / 2, cy = play->y + play->get_height() / 2;
  app->onMouseMove(window(), cx, cy);
  step();
  app->onMouseDown(window(), cx, cy, 0);
  step();
  app->onMouseUp(window(), cx, cy, 0);
  EXPECT_GE(stepUntil<State_SaveMenu>(), 0) << "the window's click reaches the title's Play";

  ASSERT_TRUE(OmniData::OMNI && OmniData::OMNI->options);
  EXPECT_TRUE(OmniData::OMNI->options->getBool("video.fullscreen"))
      << "the player's choice is kept";
}

// The desktop may give the window its full-screen size later, or the player drag it: the game
// lays out for that size as for a window of it.
TEST_F(FullScreenWindowTest, ASizeTheDesktopGivesLaterIsLaidOutFor) {
  startAtTitleWith({"-fullscreen"});
  ASSERT_TRUE(window().noteSize(1024, 768));
  app->onWindowResize(window(), 1024, 768);
  expectLaidOutForTheWindow("after the desktop's resize");
  EXPECT_TRUE(vellum::core::cast<kite::system::scaleModes::RatioScaleMode>(KtG::scaleMode));
  for (int i = 0; i < 10; ++i) step();
  app->onMouseMove(window(), 1000, 750);
  step();
  EXPECT_EQ(KtG::mouse->x, 1000);
  EXPECT_EQ(KtG::mouse->y, 750);
}

// A full-screen start leaves the option set: the next start, in a new window, is laid out for
// that window again and takes its clicks.
TEST_F(FullScreenWindowTest, TheSavedFullScreenOptionStartsTheNextRunLaidOut) {
  startAtTitleWith({"-fullscreen"});
  Main::saveOptions();
  stop();
  app = nullptr;
  openWindow();
  startAtTitleWith({});
  EXPECT_TRUE(OmniData::OMNI->options->getBool("video.fullscreen"));
  EXPECT_TRUE(window().get_fullscreen());
  expectLaidOutForTheWindow("at the second start");
  // Leaving full screen gives a window that is laid out again.
  Main::setWindow(false, true, true, false);
  EXPECT_FALSE(window().get_fullscreen());
  expectLaidOutForTheWindow("back in a window");
}

// The desktop keeps the window as it was: the game stays windowed at the stored size, the
// options and their file keep no full screen, the title says why, and the next start is a
// plain window again.
TEST_F(FullScreenWindowTest, FullScreenTheDesktopRefusesIsAWindowToldAndNotSaved) {
  auto* stage = KtG::get_stage();
  stage->displayStateChanged = [stage](vellum::display::StageDisplayState state) {
    if (state != vellum::display::StageDisplayState::NORMAL)
      stage->set_displayState(vellum::display::StageDisplayState::NORMAL);
  };
  startAtTitleWith({"-fullscreen"});
  EXPECT_FALSE(window().get_fullscreen());
  EXPECT_FALSE(KtG::get_fullscreen());
  EXPECT_EQ(window().get_width(), 800) << "the stored 1280 x 720 does not fit the screen";
  EXPECT_EQ(window().get_height(), 600);
  expectLaidOutForTheWindow("after the refusal");
  ASSERT_TRUE(OmniData::OMNI && OmniData::OMNI->options);
  EXPECT_FALSE(OmniData::OMNI->options->getBool("video.fullscreen"));
  vellum::core::BackgroundWriter::flush();
  const std::string saved = testfiles::readAll(Main::saveFolder() + "options.xml");
  EXPECT_NE(saved.find("<fullscreen value=\"false\"/>"), std::string::npos) << saved;
  auto title = vellum::core::cast<State_Title>(KtG::get_state());
  ASSERT_TRUE(title);
  EXPECT_TRUE(vellum::core::cast<Popup_Confirmation>(title->subState)) << "no line on screen";

  stop();
  app = nullptr;
  openWindow();
  startAtTitleWith({});
  EXPECT_FALSE(window().get_fullscreen());
  EXPECT_FALSE(vellum::core::cast<Popup_Confirmation>(KtG::get_state()->subState))
      << "said once, when it happened";
  expectLaidOutForTheWindow("at the second start");
}

}  // namespace
}  // namespace com::corvanta::vexil
