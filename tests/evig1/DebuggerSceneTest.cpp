// tools/display-demo's debugger scene, run headless: a window of system buttons, a watch
// and a tracker, the watch dragged by its header and the tracker resized by its handle through
// scripted SDL mouse input, the last frame compared with its reference picture; later Tab opens
// the completion list, typed keys narrow it and Down moves its highlight.
#include <gtest/gtest.h>

#include <string>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

TEST(DebuggerSceneTest, TheScriptDragsTheWatchResizesTheTrackerAndDrawsTheReferencePicture) {
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run = demoScene::run("debugger", 70, mode, 800, 600);
    ASSERT_TRUE(run.ok) << mode << "\n" << run.output << run.errors;
    // The watch's header was grabbed 40 right of its left edge and let go at (540, 266); the
    // tracker's corner followed the pointer 100 right and 60 down.
    EXPECT_EQ(run.output,
              "window Watch 500,260 220x120\n"
              "window Tracker 120,300 240x140\n"
              "window Watch 500,260 220x120\n"
              "window Tracker 120,300 340x200\n")
        << mode;
    ASSERT_TRUE(run.picture) << mode;
    EXPECT_TRUE(matchesGolden(*run.picture, "tests/data/debugger_windows.png")) << mode;
  }
}

TEST(DebuggerSceneTest, TabOpensTheCompletionListTypingNarrowsItAndDownMovesTheHighlight) {
  for (const char* mode : {"blit", "tile"}) {
    const demoScene::Run run = demoScene::run("debugger", 95, mode, 800, 600);
    ASSERT_TRUE(run.ok) << mode << "\n" << run.output << run.errors;
    const std::string windows = "window Tracker 120,300 340x200\n";
    const size_t after = run.output.rfind(windows);
    ASSERT_NE(after, std::string::npos) << run.output;
    // Prefixes first, then after underscores, then the rest, shorter before longer.
    EXPECT_EQ(run.output.substr(after + windows.size()),
              "filter w: watch watchMouse unwatch awardAll drawDebug _swapWatch\n"
              "filter wa: watch watchMouse unwatch awardAll _swapWatch\n")
        << mode;
    ASSERT_TRUE(run.picture) << mode;
    EXPECT_TRUE(matchesGolden(*run.picture, "tests/data/debugger_completion.png")) << mode;
  }
}

}  // namespace
