// tools/display-demo's layout scene, run headless: the text sample loads by its id without an
// error and draws as its reference picture (the mouse moved off it by its script); any layout plays a script given on the command
// line and prints the events it brings, as the sample's own scene does; a bad script or layout
// id is refused before anything runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

TEST(LayoutSceneTest, TheTextSampleLoadsAndDrawsByItsId) {
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run =
        demoScene::run("layout", 20, mode, 240, 110,
                       {"--layout", "ui/demo/text", "--script",
                        "tools/display-demo/scripts/layout_text.txt"});
    ASSERT_TRUE(run.ok) << mode << ": " << run.errors;
    EXPECT_EQ(run.errors, "") << mode;
    EXPECT_EQ(run.output, "") << mode << ": the text sample sends no events unprompted";
    ASSERT_TRUE(run.picture) << mode;
    EXPECT_TRUE(matchesGolden(*run.picture, "tests/kite/addons/ui/golden/layout-scene-text.png"))
        << mode;
  }
}

TEST(LayoutSceneTest, AnyLayoutPlaysAScriptAndPrintsItsEventsAsItsOwnSceneDoes) {
  const demoScene::Run own = demoScene::run("controls", 80, "blit", 660, 280);
  ASSERT_TRUE(own.ok) << own.errors;
  const demoScene::Run any =
      demoScene::run("layout", 80, "blit", 660, 280,
                     {"--layout", "ui/demo/controls", "--script",
                      "tools/display-demo/scripts/controls.txt"});
  ASSERT_TRUE(any.ok) << any.errors;
  const auto events = demoScene::linesStartingWith(any.output, {"event "});
  EXPECT_EQ(events, demoScene::linesStartingWith(own.output, {"event "}));
  EXPECT_NE(std::find(events.begin(), events.end(), "event click_dropdown hard"), events.end());
  ASSERT_TRUE(any.picture);
  EXPECT_TRUE(matchesGolden(*any.picture, "tests/kite/addons/ui/golden/layout-controls.png"));
}

TEST(LayoutSceneTest, ABadScriptOrLayoutIdIsRefusedBeforeAnythingRuns) {
  namespace fs = std::filesystem;
  const testfiles::TempFolder temp("evig-bad-script");
  const fs::path script = temp / "script.txt";
  std::ofstream(script) << "# two bad lines\n10 mouse_move 70 32\n12 mouse_press\n14 text \x01\n";
  const demoScene::Run bad = demoScene::run("layout", 20, "blit", 8, 8,
                                            {"--layout", "ui/demo/text", "--script", script.string()});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.errors, script.string() + ":3: unknown input \"mouse_press\" (key_down, key_up, "
                                          "text, mouse_move, mouse_down, mouse_up, pad_button, "
                                          "pad_axis)\n" +
                            script.string() + ":4: holds a control character\n");
  EXPECT_FALSE(bad.picture) << "no frame ran";

  for (const char* id : {"../../etc/passwd", "/ui/demo/text", "ui//text", "ui/demo/te xt"}) {
    const demoScene::Run refused = demoScene::run("layout", 5, "blit", 8, 8, {"--layout", id});
    EXPECT_FALSE(refused.ok) << id;
    EXPECT_NE(refused.errors.find("--layout takes a layout id"), std::string::npos)
        << id << ": " << refused.errors;
  }
  const demoScene::Run alone = demoScene::run("layout", 5, "blit", 8, 8);
  EXPECT_FALSE(alone.ok) << "the layout scene needs its layout";
}

}  // namespace
