// tools/display-demo's battle effects scene, run headless in both render modes and compared
// with its reference picture: numbers of every kind in both art styles mid-bounce, the psi
// ball in flight and the bomb counting down.
#include <gtest/gtest.h>

#include <string>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

TEST(BattleEffectsSceneTest, BothRenderModesDrawTheReferencePicture) {
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run = demoScene::run("battle-effects", 40, mode, 800, 600);
    ASSERT_TRUE(run.ok) << mode << "\n" << run.output;
    ASSERT_TRUE(run.picture) << mode;
    // The smoothed high-definition glyphs differ by a few levels between the two paths.
    EXPECT_TRUE(matchesGolden(*run.picture, std::string("tests/data/battle_effects_") + mode + ".png"))
        << mode;
  }
}

}  // namespace
