// tools/display-demo's battle screen scene, run headless and compared with its reference
// picture after 120 frames: the sample map in the layout's battlefield area, the chrome
// panels, the protected hero's bars full, the wave bar and the speed buttons at 1x, two
// heroes placed beside the keeper.
#include <gtest/gtest.h>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

TEST(BattleScreenSceneTest, TheSampleBattleAfter120FramesIsTheReferencePicture) {
  const demoScene::Run run = demoScene::run("battle-screen", 120, "blit", 800, 600);
  ASSERT_TRUE(run.ok) << run.output << run.errors;
  ASSERT_TRUE(run.picture);
  EXPECT_TRUE(matchesGolden(*run.picture, "tests/data/ui_state_battle.png"));
}

}  // namespace
