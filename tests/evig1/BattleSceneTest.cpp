// tools/display-demo's battle scene, run headless: the sample battle runs and its rats walk in.
#include <gtest/gtest.h>

#include <cstdint>

#include "DemoScene.h"

namespace {

constexpr int32_t WIDTH = 800, HEIGHT = 600;

// Pixels of the rats' darker furs (the track, the meadow and the stone are none of these).
int32_t ratPixels(const vellum::display::BitmapData& frame) {
  int32_t n = 0;
  for (int32_t y = 0; y < frame.height(); ++y)
    for (int32_t x = 0; x < frame.width(); ++x) {
      const uint32_t c = frame.getPixel32(x, y);
      const int32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      n += r >= 60 && r <= 140 && g >= 35 && g <= 95 && b < 50 && r > g + 20;
    }
  return n;
}

TEST(BattleSceneTest, TheSampleBattlesRatsWalkOntoTheField) {
  // The first rat appears after three seconds: none at 100 frames, several walking at 700.
  const demoScene::Run before = demoScene::run("battle", 100, "blit", WIDTH, HEIGHT);
  const demoScene::Run after = demoScene::run("battle", 700, "blit", WIDTH, HEIGHT);
  ASSERT_TRUE(before.ok && before.picture);
  ASSERT_TRUE(after.ok && after.picture);
  // The placed berserker's legs share the darker fur's shades: the rats are what comes after.
  EXPECT_LT(ratPixels(*before.picture), 150);
  EXPECT_GT(ratPixels(*after.picture), ratPixels(*before.picture) + 150);
}

}  // namespace
