// tools/display-demo's entities scene, run headless in both render modes: it loads every sample
// definition and draws its sprites.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "DemoScene.h"

namespace {

// The whole window.
constexpr int32_t WIDTH = 800, HEIGHT = 600;

TEST(EntitiesSceneTest, BothRenderModesDrawTheSampleCreatures) {
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run = demoScene::run("entities", 20, mode, WIDTH, HEIGHT);
    ASSERT_TRUE(run.ok) << mode;
    ASSERT_TRUE(run.picture) << mode;
    const auto& frame = run.picture;
    // The recoloured furs and cloths show: the brown rat's light fur and the keeper's robe.
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < frame->height(); ++y)
      for (int32_t x = 0; x < frame->width(); ++x) colours.insert(frame->getPixel32(x, y));
    EXPECT_TRUE(colours.count(0xFFB07840u)) << mode;
    EXPECT_TRUE(colours.count(0xFF3C9A3Au)) << mode;
  }
}

}  // namespace
