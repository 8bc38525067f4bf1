// tools/display-demo's battle spells scene, run headless: the exalt zap's three bolts over the
// sample battle a few frames after the cast, and the global spell's rubble sweep over the
// field (not carried off the view by its quake) ten frames after its cast.
#include <gtest/gtest.h>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

TEST(BattleSpellsSceneTest, TheZapAndTheRubbleSweepAreTheReferencePictures) {
  const demoScene::Run zap = demoScene::run("battle-spells", 34, "blit", 800, 600);
  ASSERT_TRUE(zap.ok) << zap.output << zap.errors;
  EXPECT_NE(zap.output.find("zap 3\n"), std::string::npos) << zap.output;
  ASSERT_TRUE(zap.picture);
  EXPECT_TRUE(matchesGolden(*zap.picture, "tests/data/battle_spells_zap.png"));
  const demoScene::Run sweep = demoScene::run("battle-spells", 100, "blit", 800, 600);
  ASSERT_TRUE(sweep.ok) << sweep.output << sweep.errors;
  EXPECT_NE(sweep.output.find("sweep 240\n"), std::string::npos) << sweep.output;
  ASSERT_TRUE(sweep.picture);
  EXPECT_TRUE(matchesGolden(*sweep.picture, "tests/data/battle_spells_sweep.png"));
}

}  // namespace
