// tools/display-demo's menu scene, run headless in both render modes: what its scripted clicks
// report, and its last frame against the reference picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

// The part of the window the scene draws in.
constexpr int32_t WIDTH = 360, HEIGHT = 600;

TEST(MenusSceneTest, EachClickReportsOnceAndTheLastFrameIsTheReferencePicture) {
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run = demoScene::run("menus", 100, mode, WIDTH, HEIGHT);
    ASSERT_TRUE(run.ok) << mode;
    // The lines about its input and the UI events that matter here. The tab reports its own
    // click after the menu's; the headers report nothing.
    const std::vector<std::string> lines = demoScene::linesStartingWith(
        run.output, {"input ", "event click_", "event tab_menu_click"});
    const std::vector<std::string> expected = {
        "input tab",  "event tab_menu_click 1",   "event click_button null", "input open",
        "input entry", "event click_dropdown hard", "input open",
    };
    EXPECT_EQ(lines, expected) << mode;
    ASSERT_TRUE(run.picture) << mode;
    EXPECT_TRUE(matchesGolden(*run.picture, "tests/kite/addons/ui/golden/menus.png")) << mode;
  }
}

}  // namespace
