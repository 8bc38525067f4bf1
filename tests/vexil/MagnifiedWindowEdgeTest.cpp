// Windows taller than 1,080 rows whose picture is no whole number of pixels wide, in each art
// style, through the game's own start-up and its window: the title and the world map reach the
// window's last rows and columns, each as bright as the one beside it within a tenth, where the
// last column was black and the next at half.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MagnifiedWindows.h"
#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "vexil/WindowSizes.h"
#include "vexil/WindowStartUpFixture.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Title.h"

namespace com::corvanta::vexil {
namespace {

// Windows whose picture is 1,279.8, 1,727.5, 1,919.4 and 1,670.8 columns wide, which a picture
// cut down to whole columns left one or two columns short; the whole table of magnified windows
// is walked below the game's start-up, in MainWindowTest.
constexpr testing::WindowSize ODD_WINDOWS[] = {
    {1281, 1081}, {1921, 1201}, {2561, 1441}, {3456, 2234}};

class MagnifiedWindowEdgeTest : public testing::WindowStartUpFixture,
                                public ::testing::WithParamInterface<bool> {
 protected:
  // The game started afresh in the style at that window, at its title.
  void startAt(const testing::WindowSize& size) {
    stop();
    std::filesystem::remove_all(appData());
    write(saves() + "options.xml",
          std::string("<options><video><graphics><sprites value=\"") +
              (GetParam() ? "hd" : "original") +
              "\"/></graphics></video><achievements><popup value=\"false\"/></achievements>"
              "</options>");
    haveLocale();
    Main::setScreenSource([] { return vellum::geom::Point{3840, 2400}; });
    run({"-window", size.name()});
    ASSERT_GE(stepUntilSettled<State_Title>(), 0);
    ASSERT_EQ(OmniData::OMNI->isSpriteModeHD(), GetParam()) << "the art style is not in force";
    ASSERT_EQ(window().get_width(), size.width);
    ASSERT_EQ(window().get_height(), size.height);
  }

  // The window's last two rows and columns within a tenth of the light of the one beside each,
  // and none of the last four black.
  void wholeToTheEdge(const std::string& screen, const testing::WindowSize& size) {
    kite::KtG::mouse->set_visible(false);
    loopSteps(5);
    const auto& frame = window().frameBuffer();
    ASSERT_EQ(frame->width(), size.width);
    ASSERT_EQ(frame->height(), size.height);
    EXPECT_EQ(testfiles::darkEdges(*frame), "") << screen << " at " << size.name();
  }
};

TEST_P(MagnifiedWindowEdgeTest, TheTitleAndTheMapReachTheWindowsLastRowAndColumn) {
  for (const auto& size : ODD_WINDOWS) {
    ASSERT_NO_FATAL_FAILURE(startAt(size));
    wholeToTheEdge("the title", size);
    State_LoadGame::loadGame(1);
    ASSERT_GE(acceptNaming(), 0);
    ASSERT_GE(stepUntilSettled<State_Overworld>(), 0);
    wholeToTheEdge("the map", size);
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, MagnifiedWindowEdgeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "HD" : "Original");
                         });

}  // namespace
}  // namespace com::corvanta::vexil
