// tools/display-demo's stepper and swatch scene, run headless in both render modes: the events
// its scripted clicks bring (plus of the percent stepper twice, then a swatch), and its last
// frame against the reference picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

// The part of the window the scene draws in.
constexpr int32_t WIDTH = 140, HEIGHT = 150;

TEST(StepperSwatchesSceneTest, ScriptedClicksStepTheShareAndPickASwatch) {
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run = demoScene::run("stepper_swatches", 50, mode, WIDTH, HEIGHT);
    ASSERT_TRUE(run.ok) << mode;
    const std::vector<std::string> expected = {
        "event click_numeric_stepper 0.3",  "event change_numeric_stepper 0.3",
        "event click_numeric_stepper 0.35", "event change_numeric_stepper 0.35",
        "event click_color_swatch_selecter (#A0E0F0,#4090C0,#285880,#142C40,name=tide)",
    };
    EXPECT_EQ(demoScene::linesStartingWith(run.output, {"event "}), expected) << mode;
    ASSERT_TRUE(run.picture) << mode;
    EXPECT_TRUE(matchesGolden(*run.picture, "tests/kite/addons/ui/golden/stepper-swatches.png"))
        << mode;
  }
}

}  // namespace
