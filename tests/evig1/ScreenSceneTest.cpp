// tools/display-demo's screen scene, run headless: the cursor clicks by Enter and by the
// virtual pad's A, the resting mouse shows a tooltip, and the last frame is the reference.
#include <gtest/gtest.h>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

TEST(ScreenSceneTest, TheCursorClicksByKeyAndPadAndATooltipShows) {
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run = demoScene::run("screen", 80, mode, 480, 360);
    ASSERT_TRUE(run.ok) << mode;
    EXPECT_EQ(run.output,
              "tooltip Options\n"             // Tab: the finger on "Options" shows its tooltip
              "event click_button Options\n"  // then Enter
              "tooltip Quit\n"                // the mouse resting on "Quit"
              "event click_button Quit\n")    // the pad's A where the mouse moved the cursor
        << mode;
    ASSERT_TRUE(run.picture) << mode;
    EXPECT_TRUE(matchesGolden(*run.picture, "tests/kite/addons/ui/golden/screen.png")) << mode;
  }
}

}  // namespace
