// tools/display-demo's battle shapes scene, run headless in both render modes and compared with
// its reference picture: rings, a labelled double circle, square areas, splash highlights and
// four bolts at the game speeds 1, 4, 8 and 16 mid-zap.
#include <gtest/gtest.h>

#include <string>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

TEST(BattleShapesSceneTest, BothRenderModesDrawTheReferencePicture) {
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run = demoScene::run("battle-shapes", 12, mode, 800, 600);
    ASSERT_TRUE(run.ok) << mode << "\n" << run.output;
    ASSERT_TRUE(run.picture) << mode;
    EXPECT_TRUE(matchesGolden(*run.picture, std::string("tests/data/battle_shapes_") + mode + ".png"))
        << mode;
  }
}

}  // namespace
