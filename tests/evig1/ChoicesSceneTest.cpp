// tools/display-demo's choices scene, run headless in both render modes: its scripted clicks
// check a box, pick two radios and page a list; each radio click reaches the screen as exactly
// one event of the group, and the last frame is compared with the reference picture.
#include <gtest/gtest.h>

#include <string>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

TEST(ChoicesSceneTest, ScriptedClicksCheckPickAndPage) {
  // A check box reports its state, then its label button its click; a radio click is the
  // group's event alone; the list's arrow is a plain button.
  const std::string expected =
      "event over_button null\ninput check\nevent down_button null\n"
      "event click_check_box true\nevent click_button null\n"
      "event over_button null\nevent out_button null\n"
      "input radio\nevent click_radio_group normal\n"
      "input radio\nevent click_radio_group hard\n"
      "event over_button null\ninput page\nevent down_button null\nevent click_button null\n"
      "event over_button null\nevent out_button null\n";
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run = demoScene::run("choices", 100, mode, 320, 220);
    ASSERT_TRUE(run.ok) << mode;
    EXPECT_EQ(run.output, expected) << mode;
    ASSERT_TRUE(run.picture) << mode;
    EXPECT_TRUE(matchesGolden(*run.picture, "tests/kite/addons/ui/golden/choices.png")) << mode;
  }
}

}  // namespace
