// tools/display-demo's tooltip scene, run headless in both render modes and compared with its
// reference picture.
#include <gtest/gtest.h>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

// The part of the window the scene draws in.
constexpr int32_t WIDTH = 480, HEIGHT = 360;

TEST(TooltipsSceneTest, BothRenderModesDrawTheReferencePicture) {
  for (const char* mode : {"blit", "tile"}) {
    auto picture = demoScene::shoot("tooltips", mode, 5, WIDTH, HEIGHT);
    ASSERT_TRUE(picture) << mode;
    EXPECT_TRUE(matchesGolden(*picture, "tests/kite/addons/ui/golden/tooltip-box.png")) << mode;
  }
}

}  // namespace
