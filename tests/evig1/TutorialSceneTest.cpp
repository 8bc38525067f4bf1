// tools/display-demo's tutorial scene, run headless: its script pages through a bucket of three
// (next, the click through the pointed button's hole, which the screen's button beneath gets
// too, next on the speech page) to the close.
// The pointed plain page over the sample screen and the talk page are checked against their
// reference pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

TEST(TutorialSceneTest, TheScriptStepsTheBucketToTheClose) {
  const demoScene::Run run = demoScene::run("tutorial", 140, "blit", 800, 600);
  ASSERT_TRUE(run.ok) << run.errors;
  const auto lines = demoScene::linesStartingWith(run.output, {"page ", "close", "screen "});
  const std::vector<std::string> want = {"page 0 Welcome next", "page 1 Options hide_next",
                                         "page 2 ASH no_next", "screen options", "close"};
  EXPECT_EQ(lines, want) << run.output;
}

TEST(TutorialSceneTest, ThePointedPageAndTheTalkPage) {
  struct Case {
    int frames;
    const char* golden;
  };
  for (const Case& c : {Case{60, "tests/data/tutorial_pointed.png"},
                        Case{90, "tests/data/tutorial_talk.png"}}) {
    SCOPED_TRACE(c.golden);
    const demoScene::Run run = demoScene::run("tutorial", c.frames, "blit", 800, 600);
    ASSERT_TRUE(run.ok) << run.errors;
    ASSERT_TRUE(run.picture);
    EXPECT_TRUE(matchesGolden(*run.picture, c.golden));
  }
}

}  // namespace
