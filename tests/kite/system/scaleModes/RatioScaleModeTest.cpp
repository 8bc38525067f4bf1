/*
 * Measures scale modes against a logical game of 800 by 600 and checks the game size, scale and
 * offset they work out for a window. Most tests call onMeasure() directly on a mode, which needs
 * no running game. Those that check where the game itself ends up, or that installing a mode
 * measures the stage, start one first. The logical size and zoom are globals that a measure reads,
 * so they must be set before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kite/GameFixture.h"
#include "kite/math/KtPoint.h"
#include "kite/system/scaleModes/FillScaleMode.h"
#include "kite/system/scaleModes/FixedScaleMode.h"
#include "kite/system/scaleModes/RatioScaleMode.h"

namespace kite::testing {
namespace {

using kite::system::scaleModes::BaseScaleMode;
using kite::system::scaleModes::FillScaleMode;
using kite::system::scaleModes::FixedScaleMode;
using kite::system::scaleModes::RatioScaleMode;
using vellum::core::make;

class ScaleModeTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    KtG::initialWidth = 800;
    KtG::initialHeight = 600;
    KtG::initialZoom = 1;
  }
};

TEST_F(ScaleModeTest, RatioModeWorkedValues) {
  struct Case {
    int32_t w, h;
    bool fill;
    double gw, gh, scale, ox, oy;
  };
  // The game's ratio is 4:3. In 1920x1080 fitting takes the full height: 1080 * 4 / 3 = 1440 wide,
  // scale 1080 / 600 = 1.8, and (1920 - 1440) / 2 = 240 on each side. Filling takes the full
  // width: 1440 high, scale 2.4, and (1080 - 1440) / 2 = -180, so the top and bottom are cut off.
  // At 801 wide the half pixel left over is rounded up to 1.
  const Case cases[] = {{1920, 1080, false, 1440, 1080, 1.8, 240, 0},
                        {1920, 1080, true, 1920, 1440, 2.4, 0, -180},
                        {1280, 1024, false, 1280, 960, 1.6, 0, 32},
                        {801, 600, false, 800, 600, 1, 1, 0},
                        {800, 600, false, 800, 600, 1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.fill ? " fill" : ""));
    auto mode = make<RatioScaleMode>(c.fill);
    mode->onMeasure(c.w, c.h);
    EXPECT_EQ(mode->gameSize->x, c.gw);
    EXPECT_EQ(mode->gameSize->y, c.gh);
    EXPECT_DOUBLE_EQ(mode->scale->x, c.scale);
    EXPECT_DOUBLE_EQ(mode->scale->y, c.scale);
    EXPECT_EQ(mode->offset->x, c.ox);
    EXPECT_EQ(mode->offset->y, c.oy);
    EXPECT_EQ(mode->deviceSize->x, c.w);
    EXPECT_EQ(mode->pointerMultiplier->x, 1);
    EXPECT_EQ(mode->pointerOffset->y, 0);
  }
}

TEST_F(ScaleModeTest, BaseModeStretchesAndMovesNothingWithoutAGame) {
  // No game has been started here, so the measure must work out its values without one to move.
  auto mode = make<BaseScaleMode>();
  KtG::width = 1;  // every measure restores the logical size first
  mode->onMeasure(1000, 500);
  EXPECT_EQ(KtG::width, 800);
  EXPECT_EQ(mode->gameSize->x, 1000);
  EXPECT_DOUBLE_EQ(mode->scale->x, 1.25);
  EXPECT_DOUBLE_EQ(mode->scale->y, 500.0 / 600);
  KtG::initialZoom = 2;
  mode->onMeasure(800, 600);
  EXPECT_DOUBLE_EQ(mode->scale->x, 0.5) << "the initial zoom is divided out";
}

TEST_F(ScaleModeTest, AlignmentMovesTheGameAtOnce) {
  start(&LoggingState::staticClass());
  auto mode = make<RatioScaleMode>(false);
  // Assigned directly, which unlike set_scaleMode() measures nothing, so the explicit onMeasure()
  // below decides the size.
  KtG::scaleMode = mode;
  mode->onMeasure(1920, 1080);
  EXPECT_EQ(game->get_x(), 240);
  mode->set_horizontalAlign(kite::util::KtHorizontalAlign::LEFT);
  EXPECT_EQ(mode->offset->x, 0);
  EXPECT_EQ(game->get_x(), 0);
  // The spare width is 1920 - 1440 = 480: centred the game gets half of it, on the left none and
  // on the right all. The setter changes only the offset, not the size.
  mode->set_horizontalAlign(kite::util::KtHorizontalAlign::RIGHT);
  EXPECT_EQ(game->get_x(), 480);
  EXPECT_EQ(mode->gameSize->x, 1440);
  // In 1920x1080 the game fills the height and a vertical alignment has nothing to move. The
  // 1280x1024 window leaves 1024 - 960 = 64 spare, all of it above the game.
  mode->set_verticalAlign(kite::util::KtVerticalAlign::BOTTOM);
  mode->onMeasure(1280, 1024);
  EXPECT_EQ(game->get_y(), 64);
}

TEST_F(ScaleModeTest, InstallingAModeMeasuresTheStageAgain) {
  start(&LoggingState::staticClass());
  stage->setStageSize(1600, 1200);
  auto mode = make<RatioScaleMode>(false);
  // onMeasure() is not called here: the scale 1600 / 800 = 2 can come only from the installation.
  KtG::set_scaleMode(mode);
  EXPECT_EQ(KtG::scaleMode, mode);
  EXPECT_DOUBLE_EQ(mode->scale->x, 2);
}

TEST_F(ScaleModeTest, EveryModeIsIdentityOnAWindowOfTheGameSize) {
  vellum::core::Ref<BaseScaleMode> modes[] = {make<BaseScaleMode>(), make<RatioScaleMode>(false),
                                              make<RatioScaleMode>(true), make<FixedScaleMode>(),
                                              make<FillScaleMode>()};
  // Compared exactly, because any rounding or stray offset would show when the window already
  // matches the game.
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode->getClass().name());
    mode->onMeasure(800, 600);
    EXPECT_EQ(mode->gameSize->x, 800);
    EXPECT_EQ(mode->gameSize->y, 600);
    EXPECT_EQ(mode->scale->x, 1);
    EXPECT_EQ(mode->scale->y, 1);
    EXPECT_EQ(mode->offset->x, 0);
    EXPECT_EQ(mode->offset->y, 0);
  }
}

TEST_F(ScaleModeTest, FixedModeKeepsTheGameSizeAndCentresIt) {
  auto mode = make<FixedScaleMode>();
  mode->onMeasure(1000, 500);
  EXPECT_EQ(mode->gameSize->x, 800);
  EXPECT_EQ(mode->gameSize->y, 600);
  EXPECT_EQ(mode->scale->x, 1);
  // The offset may be negative: (1000 - 800) / 2 = 100 leaves bars at the sides, while (500 - 600)
  // / 2 = -50 lets the game run over the top and bottom equally.
  EXPECT_EQ(mode->offset->x, 100);
  EXPECT_EQ(mode->offset->y, -50);
}

TEST_F(ScaleModeTest, FillModeStretchesAndPinsTheGameToTheCorner) {
  start(&LoggingState::staticClass());
  auto mode = make<FillScaleMode>();
  mode->onMeasure(1000, 900);
  // Each axis is scaled by itself, 1000 / 800 and 900 / 600, so the ratio is not kept and no space
  // is left to align in.
  EXPECT_DOUBLE_EQ(mode->scale->x, 1.25);
  EXPECT_DOUBLE_EQ(mode->scale->y, 1.5);
  EXPECT_EQ(game->get_x(), 0);
  EXPECT_EQ(game->get_y(), 0);
}

TEST_F(ScaleModeTest, EmptyGameOrWindowSizesGiveZeroNotInfiniteScales) {
  struct Case {
    int32_t gameW, gameH;
    double zoom;
    int32_t w, h;
  };
  // Each case puts a zero where a ratio or scale would divide by it: the game's width or height,
  // the zoom, or the window's height. In floating point 800 / 0 is infinite and 0 / 0 is not a
  // number, and isfinite() rejects both.
  const Case cases[] = {{0, 600, 1, 800, 600},
                        {800, 0, 1, 800, 600},
                        {800, 600, 0, 800, 600},
                        {800, 600, 1, 0, 0},
                        {800, 600, 1, 800, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.gameW) + "x" + std::to_string(c.gameH) + " in " +
                 std::to_string(c.w) + "x" + std::to_string(c.h));
    KtG::initialWidth = c.gameW;
    KtG::initialHeight = c.gameH;
    KtG::initialZoom = c.zoom;
    for (bool fill : {false, true}) {
      auto mode = make<RatioScaleMode>(fill);
      mode->onMeasure(c.w, c.h);
      EXPECT_TRUE(std::isfinite(mode->scale->x));
      EXPECT_TRUE(std::isfinite(mode->scale->y));
      EXPECT_TRUE(std::isfinite(mode->gameSize->x));
      EXPECT_TRUE(std::isfinite(mode->gameSize->y));
    }
  }
}

}  // namespace
}  // namespace kite::testing
