// tools/display-demo's cursor scene, run headless: its scripted keys move the cursor as printed.
#include <gtest/gtest.h>

#include <string>

#include "DemoScene.h"

namespace {

TEST(CursorSceneTest, TabDownAndShiftTabMoveTheCursor) {
  // Tile batches are the demo's own render mode; the frame is not looked at.
  const demoScene::Run run = demoScene::run("cursor", 50, "tile", 1, 1);
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(run.output,
            "cursor cursor_jump b01\n"   // Tab: the next box of the row
            "cursor cursor_jump b11\n"   // Down: the box below
            "cursor cursor_jump b10\n")  // Shift with Tab: back one
      << run.output;
}

}  // namespace
