// tools/display-demo's battle screen scene, run headless and compared with its reference
// picture after 120 frames: the sample map in the layout's battlefield area, the chrome
// panels, the protected hero's bars full, the wave bar and the speed buttons at 1x, two
// heroes placed beside the keeper.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

TEST(BattleScreenSceneTest, TheSampleBattleAfter120FramesIsTheReferencePicture) {
  const demoScene::Run run = demoScene::run("battle-screen", 120, "blit", 800, 600);
  ASSERT_TRUE(run.ok) << run.output << run.errors;
  ASSERT_TRUE(run.picture);
  EXPECT_TRUE(matchesGolden(*run.picture, "tests/data/ui_state_battle.png"));
}

// The scene's script clicks the wave bar's next button at frames 90 and 480 (the button waits
// while the first wave spawns). Left alone, the sample waves start at frames 108 (the first
// wait is cut short by the first click) and 828.
TEST(BattleScreenSceneTest, TwoScriptedClicksSendTheNextWavesEarly) {
  const demoScene::Run run = demoScene::run("battle-screen", 540, "blit", 800, 600);
  ASSERT_TRUE(run.ok) << run.output << run.errors;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(run.output, m, std::regex("wave 1 started at frame (\\d+)")))
      << run.output;
  EXPECT_LT(std::stoi(m[1]), 120);
  ASSERT_TRUE(std::regex_search(run.output, m, std::regex("wave 2 started at frame (\\d+)")))
      << run.output;
  EXPECT_GT(std::stoi(m[1]), 480);
  EXPECT_LT(std::stoi(m[1]), 540);
}

}  // namespace
