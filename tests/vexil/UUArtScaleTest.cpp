// Square sizes, art scales and the screen's shape, over the worked numbers of a tile of 16,
// a square of 32 and 2 tiles a square (one square of art is 32 pixels).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "kite/KtG.h"
#include "vellum/core/Error.h"
#include "vexil/MapFixture.h"
#include "vexil/OptionsTestUtil.h"
#include "vexil/app/GameInput.h"
#include "vexil/data/SquareScale.h"
#include "vexil/util/ScreenRatio.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using enums::ScreenRatio;

class UUArtScaleTest : public test::MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    hub->GRAPHICS->heights["tile"] = 16;
    hub->GRAPHICS->heights["square"] = 32;
    hub->GRAPHICS->heights["portrait"] = 24;
    hub->GRAPHICS->heights["portrait_hd"] = 48;
    width = kite::KtG::width;
    height = kite::KtG::height;
  }
  void TearDown() override {
    kite::KtG::width = width;
    kite::KtG::height = height;
    MapFixture::TearDown();
  }
  void hd() { hub->options = testing::optionsOf({{"video.graphics.sprites", "hd"}}); }
  int32_t width = 0, height = 0;
};

TEST_F(UUArtScaleTest, ProcessSquareSizeSnapsToWholeOrOnePixelShortSquares) {
  const std::pair<double, int32_t> cases[] = {{96, 96}, {80, 64}, {89, 64},
                                              {95, 90}, {90, 90}, {58, 32},
                                              // Under a whole square: kept, not 0.
                                              {21, 20}, {25.5, 24}, {29, 28}, {30, 30}};
  for (auto [size, snapped] : cases)
    EXPECT_EQ(SquareScale::processSquareSize(size), snapped) << size;
  hd();
  EXPECT_EQ(SquareScale::processSquareSize(95), 94) << "only a multiple of the tiles per square";
}

TEST_F(UUArtScaleTest, SquareScalesAndTheBattleSquareScale) {
  EXPECT_DOUBLE_EQ(SquareScale::getScaleOfBattleSquare(40), 1.25);
  hd();
  hub->GRAPHICS->heights["square_hd"] = 64;
  EXPECT_DOUBLE_EQ(SquareScale::getScaleOfBattleSquare(40), 0.625);
  EXPECT_DOUBLE_EQ(SquareScale::getSquareScale(50), 50.0 / 64) << "HD scales stay fractional";
}

// The table's battle square sets the original style's whole steps apart from the art's own
// square: with one of 28 (the sample's), squares up to 55 pixels draw the art at 1 and the
// 56 of 1,080 rows at 2, while the plain ratio and the HD style keep to "square". Without one
// the steps are taken against "square".
TEST_F(UUArtScaleTest, TheWholeStepsAreTakenAgainstTheBattleSquare) {
  hub->GRAPHICS->heights["tile"] = 32;
  hub->GRAPHICS->heights[SquareScale::WHOLE_STEP] = 28;
  const std::pair<double, double> steps[] = {{32, 1}, {38, 1}, {40, 1}, {55, 1}, {56, 2}, {84, 3}};
  for (auto [size, step] : steps) {
    EXPECT_DOUBLE_EQ(SquareScale::getSquareScale(size), step) << size;
    EXPECT_DOUBLE_EQ(SquareScale::originalSquareScale(size), step) << size;
  }
  EXPECT_DOUBLE_EQ(SquareScale::getSquareScale(56, false), 56.0 / 32) << "the plain ratio";
  EXPECT_DOUBLE_EQ(SquareScale::getScaleOfBattleSquare(56), 56.0 / 32);
  hub->GRAPHICS->heights.erase(SquareScale::WHOLE_STEP);
  EXPECT_DOUBLE_EQ(SquareScale::getSquareScale(56), 1) << "against the art's own square";
  hd();
  hub->GRAPHICS->heights["square_hd"] = 128;
  hub->GRAPHICS->heights[SquareScale::WHOLE_STEP] = 28;
  EXPECT_DOUBLE_EQ(SquareScale::getSquareScale(56), 56.0 / 128) << "HD follows the field";
  for (auto [size, step] : steps)
    EXPECT_DOUBLE_EQ(SquareScale::originalSquareScale(size), step)
        << size << ": the figures' whole step in either style";
  EXPECT_DOUBLE_EQ(SquareScale::figureScale(2, 4), 0.5) << "finer art drawn at the same size";
  hub->options = testing::optionsOf({{"video.graphics.sprites", "original"}});
  EXPECT_DOUBLE_EQ(SquareScale::figureScale(2, 4), 2) << "the original draws its own art";
}

TEST_F(UUArtScaleTest, AMissingArtHeightIsAnErrorNamingTheEntry) {
  hub->GRAPHICS->heights.erase("square");
  try {
    SquareScale::getScaleOfBattleSquare(40);
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "the graphics table gives no height for \"square\"");
  }
  EXPECT_THROW(SquareScale::calcScale(true, true, 48, -1, "nosuch", 16), vellum::core::Error);
}

TEST_F(UUArtScaleTest, ScreenRatioIsStrictlyWithinTheTolerance) {
  struct Case {
    int32_t w, h;
    double tolerance;
    ScreenRatio ratio;
  };
  const Case cases[] = {{800, 600, 0.1, ScreenRatio::FourByThree},
                        {1280, 720, 0.1, ScreenRatio::SixteenByNine},
                        {1280, 1024, 0.1, ScreenRatio::FourByThree},
                        {1280, 1024, 0.05, ScreenRatio::Unknown},
                        {1000, 1000, 0.1, ScreenRatio::Unknown}};
  for (const Case& c : cases) {
    kite::KtG::width = c.w;
    kite::KtG::height = c.h;
    EXPECT_EQ(UU::testScreenRatio(c.tolerance), c.ratio) << c.w << "x" << c.h;
  }
  // The conditions of cutscene scripts are exact texts.
  kite::KtG::width = 1280;
  kite::KtG::height = 720;
  EXPECT_TRUE(GameInput::testScreenCondition("16x9"));
  EXPECT_FALSE(GameInput::testScreenCondition("16X9"));
  EXPECT_FALSE(GameInput::testScreenCondition("4x3"));
  EXPECT_TRUE(GameInput::testScreenCondition("orig"));
  EXPECT_FALSE(GameInput::testScreenCondition("hd"));
  hd();
  EXPECT_TRUE(GameInput::testScreenCondition("hd"));
  EXPECT_FALSE(GameInput::testScreenCondition("HD"));
}

TEST_F(UUArtScaleTest, CalcScale) {
  struct Case {
    bool hd, assetIsHD;
    double target, scale;
    const char* style;
    double base, result;
  };
  const Case cases[] = {
      {false, false, 40, -1, "", 16, 2},       // 2.5 floored
      {true, false, 40, -1, "", 16, 2.5},      // fractional in HD
      {false, false, -1, -1, "", 16, 1},       // neither target nor scale
      {false, false, 0, 0, "", 16, 1},         // not above 0: absent
      {false, false, 4, -1, "", 16, 1},        // a quarter raised to 1
      {false, false, -1, 3, "", 16, 3},        // a scale alone
      {true, false, 48, -1, "portrait", 7, 2},  // 48/48 × 48/24, whatever the base
      {true, true, 48, -1, "portrait", 7, 1},
      {false, false, -1, -1, "portrait", 12, 2},  // the style's height as the target
      {true, true, -1, -1, "portrait", 16, 3},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(SquareScale::calcScale(c.hd, c.assetIsHD, c.target, c.scale, c.style, c.base),
                     c.result)
        << c.hd << c.assetIsHD << " " << c.target << " " << c.scale << " " << c.style;
}

// A factor asked in the layout's unit follows the window's height at the design's whole steps;
// one asked outside it (a field's, in whole pixels of its own) is never drawn smaller.
TEST_F(UUArtScaleTest, WholeFactorsOfTheDesignTimesTheScreensUnit) {
  struct Case {
    int32_t height;
    double factor, drawn;
  };
  const Case cases[] = {
      {600, 1, 1},     {600, 1.9, 1},   {600, 2.5, 2},  {600, 0.3, 1},
      {720, 1.2, 1.2}, {720, 2.4, 2.4}, {720, 2, 2},    {720, 1, 1.2},
      {1080, 1.8, 1.8}, {1080, 3.6, 3.6}, {1080, 2.7, 2}, {1080, 2, 2},
      {1200, 2, 2},    {480, 1.5, 1},
  };
  for (const Case& c : cases) {
    kite::KtG::height = c.height;
    EXPECT_DOUBLE_EQ(SquareScale::wholeFactor(c.factor), c.drawn) << c.height << " " << c.factor;
  }
  kite::KtG::height = 1080;
  EXPECT_DOUBLE_EQ(SquareScale::calcScale(false, false, 86.4, -1, "", 48), 1.8)
      << "a target in the unit";
  hd();
  EXPECT_DOUBLE_EQ(SquareScale::calcScale(true, false, 86.4, -1, "", 48), 1.8) << "HD unrounded";
}

TEST(UUPow2, LargestPowerOfTwoNotAboveInSixtyFourBits) {
  const std::pair<int64_t, int64_t> cases[] = {
      {-5, 1}, {0, 1}, {1, 1}, {5, 4}, {8, 8}, {1023, 512}, {int64_t(1) << 30, int64_t(1) << 30},
      {std::numeric_limits<int64_t>::max(), int64_t(1) << 62}};
  for (auto [n, p] : cases) EXPECT_EQ(UU::pow2upTo(n), p) << n;
}

TEST(UUQuantize, RoundsToTheNearestStepHalvesUp) {
  const std::pair<double, int32_t> cases[] = {{14, 10}, {15, 20}, {-15, -10}, {-16, -20}, {0, 0}};
  for (auto [v, q] : cases) EXPECT_EQ(GameInput::quantize(v, 10), q) << v;
}

}  // namespace
}  // namespace com::corvanta::vexil
