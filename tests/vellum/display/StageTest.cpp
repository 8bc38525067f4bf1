/*
 * Exercises a stage's size, frame rate and display state setters, the text and number forms of its
 * enums, and the lifetime of its focus reference.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vellum/core/Enum.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"

using namespace vellum;
using display::Stage;
using display::StageDisplayState;

TEST(Stage, SettingsAndWindowHooks) {
  auto stage = core::make<Stage>(800, 600);
  EXPECT_EQ(stage->get_stageWidth(), 800);
  // Each dimension is clamped on its own: -1 becomes 0 while 1200 is kept.
  stage->setStageSize(-1, 1200);
  EXPECT_EQ(stage->get_stageWidth(), 0);
  EXPECT_EQ(stage->get_stageHeight(), 1200);
  EXPECT_EQ(stage->get_stage(), stage.get());

  // The setter returns the rate actually stored, and 0 is raised to 0.01.
  EXPECT_EQ(stage->set_frameRate(0), 0.01);
  EXPECT_EQ(stage->set_frameRate(60), 60);

  std::vector<StageDisplayState> changes;
  stage->displayStateChanged = [&](StageDisplayState s) { changes.push_back(s); };
  stage->set_displayState(StageDisplayState::FULL_SCREEN);
  // Setting the state it already has must not call the hook, hence two changes from three calls.
  stage->set_displayState(StageDisplayState::FULL_SCREEN);
  stage->set_displayState(StageDisplayState::NORMAL);
  EXPECT_EQ(changes, (std::vector<StageDisplayState>{StageDisplayState::FULL_SCREEN,
                                                     StageDisplayState::NORMAL}));
  EXPECT_EQ(core::Enum<StageDisplayState>::toInt(StageDisplayState::FULL_SCREEN_INTERACTIVE), 1);
  EXPECT_EQ(core::Enum<display::StageScaleMode>::toString(display::StageScaleMode::NO_SCALE),
            "noScale");
  EXPECT_EQ(core::Enum<display::StageAlign>::toString(display::StageAlign::TOP_LEFT), "TL");

  // Focus is held weakly.
  auto s = stage->addChild(core::make<display::Sprite>());
  stage->set_focus(s);
  EXPECT_EQ(stage->get_focus(), s);
  stage->removeChild(s);
  // With the stage's child reference gone, this drops the last strong one.
  s = nullptr;
  EXPECT_EQ(stage->get_focus(), nullptr);
}
