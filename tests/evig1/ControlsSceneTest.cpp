// tools/display-demo's controls scene, run headless in both render modes: the events its
// scripted clicks bring (a button, the check box, a radio, a tab, then a drop-down entry), and
// its last frame against the reference picture; the check box's tooltip shown by resting on it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

// The part of the window the sample layout fills.
constexpr int32_t WIDTH = 660, HEIGHT = 280;

// The printed event lines, in order.
std::vector<std::string> eventLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("event ", 0) == 0) lines.push_back(line);
  return lines;
}

TEST(ControlsSceneTest, ScriptedClicksReachEachControlOfTheSampleLayout) {
  // The controls' own buttons report hovering and pressing too, before each control's click.
  const std::vector<std::string> expected = {
      "event out_button ",
      "event out_button ",
      "event out_button ",
      "event out_button ",
      "event out_button ",
      "event out_button ",
      "event over_button ",
      "event down_button ",
      "event click_button ",
      "event over_button ",
      "event out_button ",
      "event over_button ",
      "event down_button ",
      "event click_check_box false",
      "event click_button ",
      "event over_button ",
      "event out_button ",
      "event click_radio_group normal",
      "event over_button ",
      "event down_button ",
      "event out_button ",
      "event out_button ",
      "event tab_menu_click two",
      "event click_button ",
      "event over_button ",
      "event out_button ",
      "event click_dropdown hard",
  };
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run = demoScene::run("controls", 80, mode, WIDTH, HEIGHT);
    ASSERT_TRUE(run.ok) << mode;
    EXPECT_EQ(eventLines(run.output), expected) << mode;
    ASSERT_TRUE(run.picture) << mode;
    EXPECT_TRUE(matchesGolden(*run.picture, "tests/kite/addons/ui/golden/layout-controls.png"))
        << mode;
  }
}

// The pointer resting on the check box shows its tooltip beside it, in both render modes.
TEST(ControlsSceneTest, RestingOnTheCheckBoxShowsItsTooltip) {
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run =
        demoScene::run("layout", 120, mode, 240, 110,
                       {"--layout", "ui/demo/controls", "--script",
                        "tools/display-demo/scripts/controls-tooltip.txt"});
    ASSERT_TRUE(run.ok) << mode << ": " << run.errors;
    ASSERT_TRUE(run.picture) << mode;
    EXPECT_TRUE(
        matchesGolden(*run.picture, "tests/kite/addons/ui/golden/layout-controls-tooltip.png"))
        << mode;
  }
}

}  // namespace
