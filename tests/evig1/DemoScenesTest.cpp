// tools/display-demo's still scenes, run headless in both render modes and compared with their
// reference pictures.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

// The part of the window the scenes draw in.
constexpr int32_t WIDTH = 480, HEIGHT = 360;

struct Scene {
  const char* name;
  int frames;
  const char* golden;
};
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class DemoScenesTest : public ::testing::TestWithParam<Scene> {};

TEST_P(DemoScenesTest, BothRenderModesDrawTheReferencePicture) {
  const Scene& scene = GetParam();
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run = demoScene::run(scene.name, scene.frames, mode, WIDTH, HEIGHT);
    ASSERT_TRUE(run.ok) << mode;
    ASSERT_TRUE(run.picture) << mode;
    EXPECT_TRUE(matchesGolden(*run.picture, scene.golden)) << mode;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, DemoScenesTest,
    ::testing::Values(Scene{"panels", 30, "tests/kite/addons/ui/golden/panels.png"},
                      Scene{"tooltips", 5, "tests/kite/addons/ui/golden/tooltip-box.png"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
