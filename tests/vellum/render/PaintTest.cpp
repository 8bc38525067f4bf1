/*
 * Draws linear gradient and bitmap fills onto small transparent bitmaps and compares the resulting
 * pixels with colours worked out by hand. Pixels are sampled at their centres, so pixel i stands
 * for position i + 0.5, and that half pixel runs through the expected values. Stop order and
 * colour mixing are checked on the paint's ramp instead, which is indexed by ratio from 0 to 255
 * and needs no drawing. The bitmap tests share a 2 × 2 texture that is built anew for each test,
 * so one test may change or dispose it without touching the next.
 */
#include "vellum/render/Paint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "vellum/render/Canvas.h"
#include "vellum/render/Path.h"
#include "vellum/render/RenderTestUtil.h"

using namespace vellum::render;
using namespace rendertest;
using vellum::geom::Matrix;

namespace {

// Pixels carry alpha in the top byte, whereas the gradient lists take plain RGB with the alphas in
// a separate list.
constexpr uint32_t RED = 0xFFFF0000u, BLUE = 0xFF0000FFu;

Matrix gradientBox(double w, double h, double rotation, double tx = 0, double ty = 0) {
  Matrix m;
  m.createGradientBox(w, h, rotation, tx, ty);
  return m;
}

// Fills the rectangle (0, 0, w, h) of a new bitmap with the paint.
Ref<BitmapData> paintRect(const Paint& paint, int w, int h, int bw = 0, int bh = 0) {
  // A zero bw or bh means the bitmap is as large as the fill; in a larger one the pixels outside
  // the rectangle stay 0.
  auto b = bitmap(bw ? bw : w, bh ? bh : h);
  Canvas canvas(b.get());
  Path p;
  p.addRect(0, 0, w, h);
  canvas.fillPath(p, paint);
  return b;
}

// The colour a red-to-blue RGB gradient has at position t (0..1).
uint32_t redBlue(double t) {
  // Both channels are rounded separately: t = 0.55 gives red 114.75 → 115 and blue 140.25 → 140,
  // so 0xFF73008C.
  auto r = uint32_t(std::lround(255 * (1 - t))), b = uint32_t(std::lround(255 * t));
  return 0xFF000000u | (r << 16) | b;
}

TEST(GradientPaint, MatchesItsStopsAndMidpointAlongTheBox) {
  // Rotation 0 runs left to right, 90° top to bottom.
  for (bool vertical : {false, true}) {
    // The strip is one pixel thick across the gradient and 256 long, so pixel i lies at t = (i +
    // 0.5) / 256 in both directions.
    int w = vertical ? 1 : 256, h = vertical ? 256 : 1;
    auto paint = Paint::linearGradient({0xFF0000, 0x0000FF}, {1, 1}, {0, 255},
                                       gradientBox(w, h, vertical ? std::numbers::pi / 2 : 0));
    auto b = paintRect(paint, w, h);
    auto at = [&](int i) { return vertical ? b->getPixel32(0, i) : b->getPixel32(i, 0); };
    EXPECT_TRUE(near(at(0), RED, 1)) << std::hex << at(0);
    EXPECT_TRUE(near(at(255), BLUE, 1)) << std::hex << at(255);
    for (int i : {64, 127, 128, 200})
      EXPECT_TRUE(near(at(i), redBlue((i + 0.5) / 256), 1)) << i << " " << std::hex << at(i);
  }
}

TEST(GradientPaint, RatiosPlaceTheStops) {
  // Green at ratio 51: a fifth of the way along a 255-pixel box.
  auto paint = Paint::linearGradient({0xFF0000, 0x00FF00, 0x0000FF}, {1, 1, 1}, {0, 51, 255},
                                     gradientBox(255, 1, 0));
  auto b = paintRect(paint, 255, 1);
  // Pixel 51 has its centre at 51.5, just past the green stop, hence the tolerance. Pixel 25 is at
  // 25.5, halfway from red to green, and pixel 153 at 153.5, about halfway from 51 to 255.
  EXPECT_TRUE(near(b->getPixel32(51, 0), 0xFF00FF00u, 3)) << std::hex << b->getPixel32(51, 0);
  EXPECT_TRUE(near(b->getPixel32(25, 0), 0xFF808000u, 4)) << std::hex << b->getPixel32(25, 0);
  EXPECT_TRUE(near(b->getPixel32(153, 0), 0xFF008080u, 2)) << std::hex << b->getPixel32(153, 0);
}

TEST(GradientPaint, LinearRgbMixesInLinearLight) {
  auto rgb = Paint::linearGradient({0x000000, 0xFFFFFF}, {1, 1}, {0, 255}, gradientBox(2, 1, 0),
                                   SpreadMethod::PAD, ColorInterpolation::RGB);
  auto lin = Paint::linearGradient({0x000000, 0xFFFFFF}, {1, 1}, {0, 255}, gradientBox(2, 1, 0),
                                   SpreadMethod::PAD, ColorInterpolation::LINEAR_RGB);
  // Only the ramp is read here, so the size of the box plays no part. Entry 128 is at 128 / 255,
  // just over the middle.
  EXPECT_NEAR(redOf(rgb.ramp()[128]), 128, 1);
  EXPECT_NEAR(redOf(lin.ramp()[128]), 188, 1);  // linear 0.5 shown in sRGB
  EXPECT_EQ(lin.ramp()[0], 0xFF000000u);
  EXPECT_EQ(lin.ramp()[255], 0xFFFFFFFFu);
}

TEST(GradientPaint, AlphasInterpolateAndComposite) {
  auto paint =
      Paint::linearGradient({0xFF0000, 0xFF0000}, {0, 1}, {0, 255}, gradientBox(256, 1, 0));
  auto b = paintRect(paint, 256, 1);
  // The end pixels can be compared exactly: 255 × 0.5 / 256 is 0.498, which rounds to 0, and 255 ×
  // 255.5 / 256 is 254.502, which rounds to 255.
  EXPECT_EQ(alphaOf(b->getPixel32(0, 0)), 0);
  EXPECT_NEAR(alphaOf(b->getPixel32(128, 0)), 128, 1);
  EXPECT_EQ(b->getPixel32(255, 0), RED);
}

TEST(GradientPaint, SpreadMethodsContinuePastTheBox) {
  // A 10-pixel box at x 10..20 inside a 40-pixel fill.
  struct Case {
    SpreadMethod spread;
    // Expected colours at pixels 5 and 25, whose centres give t = (5.5 - 10) / 10 = -0.45 and t =
    // 1.55. REPEAT keeps the fraction, 0.55 for both; REFLECT mirrors at each end, 0.45 for both;
    // PAD holds the nearer end colour.
    uint32_t at5, at25;
  } cases[] = {{SpreadMethod::PAD, RED, BLUE},
               {SpreadMethod::REPEAT, redBlue(0.55), redBlue(0.55)},
               {SpreadMethod::REFLECT, redBlue(0.45), redBlue(0.45)}};
  for (const auto& c : cases) {
    auto paint = Paint::linearGradient({0xFF0000, 0x0000FF}, {1, 1}, {0, 255},
                                       gradientBox(10, 1, 0, 10, 0), c.spread);
    auto b = paintRect(paint, 40, 1);
    EXPECT_TRUE(near(b->getPixel32(5, 0), c.at5, 1))
        << int(c.spread) << std::hex << " " << b->getPixel32(5, 0);
    EXPECT_TRUE(near(b->getPixel32(25, 0), c.at25, 1))
        << int(c.spread) << std::hex << " " << b->getPixel32(25, 0);
  }
}

TEST(GradientPaint, DegenerateInputsStaySafe) {
  // A box of height 0 still has a direction; no stops paint nothing.
  auto flat = Paint::linearGradient({0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, gradientBox(256, 0, 0));
  auto b = paintRect(flat, 256, 2);
  EXPECT_TRUE(near(b->getPixel32(0, 1), RED, 1));
  EXPECT_TRUE(near(b->getPixel32(255, 1), BLUE, 1));
  auto none = Paint::linearGradient({}, {}, {}, gradientBox(10, 10, 0));
  EXPECT_EQ(coveredArea(*paintRect(none, 10, 10)), 0);
  // Ratios out of order are made non-decreasing; lists of unequal length pair up.
  auto odd = Paint::linearGradient({0xFF0000, 0x0000FF, 0x00FF00}, {1, 1}, {200, 100, 0},
                                   gradientBox(10, 10, 0));
  // Two alphas leave two stops, so green is dropped. Blue's ratio 100 is raised to red's 200, and
  // two stops at one ratio make a hard step: red up to entry 199, blue from 200.
  EXPECT_EQ(odd.ramp()[199], RED);
  EXPECT_EQ(odd.ramp()[200], BLUE);
}

TEST(GradientPaint, MovesWithTheDrawing) {
  // The box lives in drawing space: shifting and doubling the drawing carries it along.
  auto b = bitmap(600, 1);
  Canvas canvas(b.get());
  canvas.set_matrix(Matrix(2, 0, 0, 1, 40, 0));
  Path p;
  p.addRect(0, 0, 256, 1);
  canvas.fillPath(
      p, Paint::linearGradient({0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, gradientBox(256, 1, 0)));
  EXPECT_TRUE(near(b->getPixel32(40, 0), RED, 1));
  // Drawing x lands at 2x + 40, so the 256 units cover pixels 40 to 551. Pixel 295 has its centre
  // 255.5 pixels into those 512, and 552 is the first pixel outside.
  EXPECT_TRUE(near(b->getPixel32(295, 0), redBlue(255.5 / 512), 1));
  EXPECT_TRUE(near(b->getPixel32(551, 0), BLUE, 1));
  EXPECT_EQ(b->getPixel32(552, 0), 0u);
}

struct BitmapPaintFixture : ::testing::Test {
  // Indexed [y][x], row first, while the pixel calls take x first.
  static constexpr uint32_t C[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFFFFu}};
  Ref<BitmapData> checker = bitmap(2, 2);
  void SetUp() override {
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) checker->setPixel32(x, y, C[y][x]);
  }
};

TEST_F(BitmapPaintFixture, NearestRepeatsExactly) {
  auto b = paintRect(Paint::bitmap(checker, Matrix(), true, false), 7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(b->getPixel32(x, y), C[y % 2][x % 2]) << x << "," << y;
  // Scaled by 3 and shifted by one texel: each texel covers 3 × 3 pixels.
  b = paintRect(Paint::bitmap(checker, Matrix(3, 0, 0, 3, 3, 0), true, false), 12, 6);
  // The shift moves the texture right by one texel, so pixel 0 falls on texel -1, which wraps to
  // 1. With a period of 2, adding 1 equals subtracting 1 and keeps the index from going negative.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 12; ++x)
      ASSERT_EQ(b->getPixel32(x, y), C[(y / 3) % 2][(x / 3 + 1) % 2]) << x << "," << y;
}

TEST_F(BitmapPaintFixture, WithoutRepeatTheEdgesExtend) {
  // The texture covers only pixels 1 and 2 each way. Pixel (4, 0) maps to texel (3, -1), which
  // clamps to (1, 0), while pixel (2, 2) reads its own texel (1, 1).
  auto b = paintRect(Paint::bitmap(checker, Matrix(1, 0, 0, 1, 1, 1), false, false), 5, 5);
  EXPECT_EQ(b->getPixel32(0, 0), C[0][0]);
  EXPECT_EQ(b->getPixel32(4, 0), C[0][1]);
  EXPECT_EQ(b->getPixel32(4, 4), C[1][1]);
  EXPECT_EQ(b->getPixel32(2, 2), C[1][1]);
}

TEST_F(BitmapPaintFixture, ReadsTheBitmapLiveAtEachDraw) {
  // One Paint serves all three draws; building a new one after the edit would no longer show that
  // it follows the bitmap.
  Paint paint = Paint::bitmap(checker, Matrix(), true, false);
  auto b = paintRect(paint, 2, 2);
  EXPECT_EQ(b->getPixel32(0, 0), C[0][0]);
  checker->setPixel32(0, 0, 0xFF123456u);
  b = paintRect(paint, 2, 2);
  EXPECT_EQ(b->getPixel32(0, 0), 0xFF123456u);
  checker->dispose();  // a disposed bitmap paints nothing
  EXPECT_EQ(coveredArea(*paintRect(paint, 2, 2)), 0);
}

TEST_F(BitmapPaintFixture, SmoothingBlendsNeighbours) {
  auto ramp = bitmap(2, 1);
  ramp->setPixel32(0, 0, 0xFF000000u);
  ramp->setPixel32(1, 0, 0xFFFFFFFFu);
  // Scaled by 4, the texel centres lie at x = 2 and x = 6. Pixels 0 and 7, centred at 0.5 and 7.5,
  // are outside that span and take the end texels unmixed.
  auto b = paintRect(Paint::bitmap(ramp, Matrix(4, 0, 0, 4, 0, 0), false, true), 8, 1);
  EXPECT_EQ(b->getPixel32(0, 0), 0xFF000000u);  // clamped at the ends
  EXPECT_EQ(b->getPixel32(7, 0), 0xFFFFFFFFu);
  // Pixel 3's centre is 0.375 of the way from texel 0's centre to texel 1's.
  EXPECT_NEAR(redOf(b->getPixel32(3, 0)), 0.375 * 255, 2);
  EXPECT_NEAR(redOf(b->getPixel32(4, 0)), 0.625 * 255, 2);
  // Transparent texels lend no colour: red fading out keeps its red.
  auto fade = bitmap(2, 1);
  fade->setPixel32(0, 0, 0xFFFF0000u);
  fade->setPixel32(1, 0, 0x0000FF00u);
  auto f = paintRect(Paint::bitmap(fade, Matrix(4, 0, 0, 4, 0, 0), false, true), 8, 1);
  // The second texel is green with alpha 0, so any green here would mean that colours were mixed
  // without weighting by alpha. Only the alpha drops, to red's share of 0.375.
  EXPECT_EQ(f->getPixel32(4, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_NEAR(alphaOf(f->getPixel32(4, 0)), 0.375 * 255, 2);
}

}  // namespace
