// tools/display-demo's battlefield scene, run headless in both render modes: the sample map
// loads through the battlefield and its tiles and placement grid draw.
#include <gtest/gtest.h>

#include <cstdint>

#include "DemoScene.h"

namespace {

// The whole window.
constexpr int32_t WIDTH = 800, HEIGHT = 600;

TEST(BattlefieldSceneTest, BothRenderModesDrawTheSampleMapWithItsGrid) {
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run = demoScene::run("battlefield", 10, mode, WIDTH, HEIGHT);
    ASSERT_TRUE(run.ok) << mode;
    ASSERT_TRUE(run.picture) << mode;
    const auto& frame = run.picture;
    // Mostly meadow green; the grid's white frames run along the square edges.
    int32_t green = 0, white = 0;
    for (int32_t y = 0; y < frame->height(); ++y)
      for (int32_t x = 0; x < frame->width(); ++x) {
        const uint32_t c = frame->getPixel32(x, y);
        const uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
        green += g > r + 30 && g > b + 30;
        white += r > 150 && g > 150 && b > 150 && r - b < 40;
      }
    EXPECT_GT(green, frame->width() * frame->height() / 3) << mode;
    EXPECT_GT(white, frame->width() * 10) << mode;
  }
}

}  // namespace
