// tools/display-demo's UI buttons scene, run headless in both render modes: its scripted input
// hovers, presses and toggles buttons, it prints the UI events it gets, and its last frame is
// compared with the reference picture.
#include <gtest/gtest.h>

#include <string>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

TEST(UIButtonsSceneTest, ScriptedInputTogglesAButtonAndEveryEventIsPrinted) {
  // Over, down, click on the default button; then on the toggle button; the disabled button
  // sends nothing; the pointer comes to rest over the styled one.
  const std::string expected =
      "event over_button null\nevent down_button null\nevent click_button null\n"
      "event over_button null\nevent out_button null\n"
      "event over_button null\nevent down_button null\nevent click_button null\n"
      "event over_button null\nevent out_button null\n"
      "event over_button null\n";
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run = demoScene::run("ui-buttons", 80, mode, 320, 200);
    ASSERT_TRUE(run.ok) << mode;
    EXPECT_EQ(run.output, expected) << mode;
    ASSERT_TRUE(run.picture) << mode;
    // The toggle button shows its toggled frame with its toggled label style.
    EXPECT_TRUE(matchesGolden(*run.picture, "tests/kite/addons/ui/golden/ui-buttons.png")) << mode;
  }
}

}  // namespace
