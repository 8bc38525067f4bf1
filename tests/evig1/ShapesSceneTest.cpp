// tools/display-demo's shapes scene, run headless in both render modes and compared with its
// reference picture: every engine vector shape on a grid, arrows both ways, bolts with and
// without halos.
#include <gtest/gtest.h>

#include <string>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

TEST(ShapesSceneTest, BothRenderModesDrawTheReferencePicture) {
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run = demoScene::run("shapes", 3, mode, 800, 600);
    ASSERT_TRUE(run.ok) << mode << "\n" << run.output;
    ASSERT_TRUE(run.picture) << mode;
    EXPECT_TRUE(matchesGolden(*run.picture, "tests/data/shapes.png")) << mode;
  }
}

}  // namespace
