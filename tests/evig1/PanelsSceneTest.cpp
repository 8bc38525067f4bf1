// tools/display-demo's panel scene, run headless in both render modes and compared with its
// reference picture.
#include <gtest/gtest.h>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

TEST(PanelsSceneTest, BothRenderModesDrawTheReferencePicture) {
  for (const char* mode : {"blit", "tile"}) {
    // The part of the window the scene draws in.
    const demoScene::Run run = demoScene::run("panels", 30, mode, 480, 360);
    ASSERT_TRUE(run.ok) << mode;
    ASSERT_TRUE(run.picture) << mode;
    EXPECT_TRUE(matchesGolden(*run.picture, "tests/kite/addons/ui/golden/panels.png")) << mode;
  }
}

}  // namespace
