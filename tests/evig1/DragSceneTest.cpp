// tools/display-demo's drag scene, run headless in both render modes: three extended sprites
// dragged, thrown and sprung by scripted input under the mouse-control plugin, the last frame
// taken by the screen grab and compared with its reference picture.
#include <gtest/gtest.h>

#include <string>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

TEST(DragSceneTest, TheScriptMovesEverySpriteAndTheGrabShowsTheReferencePicture) {
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run = demoScene::run("drag", 140, mode, 800, 600);
    ASSERT_TRUE(run.ok) << mode << "\n" << run.output << run.errors;
    // Red snapped to the grid on release, green glided up and right, blue sprung towards
    // the pointer at (700, 180) from (608, 288).
    EXPECT_EQ(run.output,
              "drag red 176,368\n"
              "drag green 402,268\n"
              "drag blue 702.419383080112,177.887283207771\n")
        << mode;
    ASSERT_TRUE(run.picture) << mode;
    EXPECT_TRUE(matchesGolden(*run.picture, "tests/data/drag.png")) << mode;
  }
}

}  // namespace
