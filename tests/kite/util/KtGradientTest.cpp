/*
 * Checks gradients at three stages: the computed ratios, alphas and box matrix, the pixels drawn
 * from them, and the blend onto an existing bitmap. Colours are 0xAARRGGBB, and many checks look
 * at one channel with some slack for rounding. In the create calls the colours are followed by the
 * rows per band, the rotation in degrees and a flag that selects how colours are mixed.
 */
#include "kite/util/KtGradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"

namespace {

using kite::util::KtGradient;
using vellum::core::make;
using vellum::display::BitmapData;

constexpr uint32_t RED = 0xFFFF0000u;
constexpr uint32_t GREEN = 0xFF00FF00u;
constexpr uint32_t BLUE = 0xFF0000FFu;

// Moves the wanted byte to the bottom and masks off the rest: shift 24 gives alpha, 16 red, 8
// green and 0 blue, so channel(RED, 16) is 255.
int channel(uint32_t c, int shift) {
  return static_cast<int>((c >> shift) & 0xFF);
}

TEST(KtGradientTest, RatiosSpreadTheColoursEvenly) {
  struct Case {
    size_t colours;
    std::vector<int32_t> ratios;
  };
  // From three colours up, the inner ratios are multiples of 255 / (n - 1) cut to an integer, and
  // the last is 255 whatever the cut lost. Five colours give 63, 126 and 189, then 255 where a
  // fourth multiple would be 252. Zero or one colour still gets both end ratios.
  const Case cases[] = {{0, {0, 255}},
                        {1, {0, 255}},
                        {2, {0, 255}},
                        {3, {0, 127, 255}},
                        {4, {0, 85, 170, 255}},
                        {5, {0, 63, 126, 189, 255}},
                        {6, {0, 51, 102, 153, 204, 255}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colours);
    auto d = KtGradient::createGradientMatrix(10, 10, std::vector<uint32_t>(c.colours, RED));
    EXPECT_EQ(d.ratio, c.ratios);
    EXPECT_EQ(d.alpha.size(), c.colours);
  }
}

TEST(KtGradientTest, OpacityAndBoxFromColoursChunkAndRotation) {
  auto d = KtGradient::createGradientMatrix(100, 40, {0x80112233u, 0x00FFFFFFu}, 4, 0);
  EXPECT_DOUBLE_EQ(d.alpha[0], 128.0 / 255);
  EXPECT_EQ(d.alpha[1], 0);
  vellum::geom::Matrix box;
  // 40 rows in chunks of 4 make 10 bands, so the box is 10 high rather than 40.
  box.createGradientBox(100, 10, 0, 0, 0);
  EXPECT_EQ(d.matrix, box) << "the box is one band high";
}

TEST(KtGradientTest, TopToBottomByDefault) {
  auto bmp = KtGradient::createGradientBitmapData(4, 64, {RED, BLUE});
  ASSERT_EQ(bmp->width(), 4);
  ASSERT_EQ(bmp->height(), 64);
  EXPECT_TRUE(bmp->transparent());
  const uint32_t top = bmp->getPixel32(0, 0), bottom = bmp->getPixel32(0, 63);
  EXPECT_GE(channel(top, 16), 250);
  EXPECT_LE(channel(top, 0), 5);
  EXPECT_LE(channel(bottom, 16), 5);
  EXPECT_GE(channel(bottom, 0), 250);
  for (int y = 1; y < 64; ++y) {
    EXPECT_LE(channel(bmp->getPixel32(0, y), 16), channel(bmp->getPixel32(0, y - 1), 16));
    EXPECT_EQ(bmp->getPixel32(0, y), bmp->getPixel32(3, y)) << "rows are even across";
  }
  auto rows = KtGradient::createGradientArray(4, 64, {RED, BLUE});
  ASSERT_EQ(rows.size(), 64u);
  for (int y = 0; y < 64; ++y) EXPECT_EQ(rows[y], bmp->getPixel32(0, y));
}

TEST(KtGradientTest, RotationZeroRunsLeftToRight) {
  auto bmp = KtGradient::createGradientBitmapData(64, 2, {RED, GREEN, BLUE}, 1, 0);
  EXPECT_GE(channel(bmp->getPixel32(0, 0), 16), 250);
  // Three colours put green at ratio 127, which falls close to column 32 of 64.
  EXPECT_GE(channel(bmp->getPixel32(32, 1), 8), 240) << "the middle colour in the middle";
  EXPECT_GE(channel(bmp->getPixel32(63, 0), 0), 250);
}

TEST(KtGradientTest, LinearLightMixesBrighter) {
  auto rgb = KtGradient::createGradientBitmapData(1, 64, {RED, BLUE}, 1, 90, true);
  auto linear = KtGradient::createGradientBitmapData(1, 64, {RED, BLUE}, 1, 90, false);
  // Halfway, plain RGB mixing leaves red near 128, while half of the light encodes to about 188 in
  // sRGB, so a margin of 20 tells them apart.
  EXPECT_GT(channel(linear->getPixel32(0, 32), 16), channel(rgb->getPixel32(0, 32), 16) + 20);
}

TEST(KtGradientTest, ChunksMakeBandsAndLeaveTheRestClear) {
  auto bmp = KtGradient::createGradientBitmapData(3, 10, {RED, BLUE}, 4);
  // Ten rows hold two whole bands of 4, rows 0 to 3 and 4 to 7; rows 8 and 9 are left over.
  for (int band = 0; band < 2; ++band)
    for (int y = band * 4; y < band * 4 + 4; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(bmp->getPixel32(x, y), bmp->getPixel32(0, band * 4));
  EXPECT_NE(bmp->getPixel32(0, 0), bmp->getPixel32(0, 4));
  EXPECT_EQ(channel(bmp->getPixel32(0, 0), 24), 255);
  EXPECT_EQ(bmp->getPixel32(0, 8), 0u);
  EXPECT_EQ(bmp->getPixel32(2, 9), 0u);
}

TEST(KtGradientTest, DegenerateSizes) {
  auto thin = KtGradient::createGradientBitmapData(0, 0, {RED, BLUE});
  EXPECT_EQ(thin->width(), 1);
  EXPECT_EQ(thin->height(), 1);
  // No banding rather than a division by zero.
  auto unbanded = KtGradient::createGradientBitmapData(2, 8, {RED, BLUE}, 0);
  auto plain = KtGradient::createGradientBitmapData(2, 8, {RED, BLUE}, 1);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(unbanded->getPixel32(1, y), plain->getPixel32(1, y));
  // More rows per band than rows: nothing but clear pixels.
  EXPECT_EQ(KtGradient::createGradientBitmapData(2, 3, {RED, BLUE}, 5)->getPixel32(0, 0), 0u);
  EXPECT_THROW(KtGradient::createGradientBitmapData(0xFFFFFFFFu, 2, {RED}), vellum::core::Error);
}

TEST(KtGradientTest, OverlayBlendsAndKeepsToTheDestination) {
  auto dest = make<BitmapData>(4, 4, true, 0xFF00FF00u);
  // The overlay starts at (1, 2), so of its 100 × 100 pixels just columns 1 to 3 of rows 2 and 3
  // land on the bitmap.
  auto& same =
      KtGradient::overlayGradientOnBitmapData(dest, 100, 100, {0x80FF0000u, 0x80FF0000u}, 1, 2);
  EXPECT_EQ(same, dest);
  EXPECT_EQ(dest->getPixel32(0, 0), 0xFF00FF00u) << "left of the overlay";
  EXPECT_EQ(dest->getPixel32(3, 1), 0xFF00FF00u) << "above the overlay";
  // Alpha 0x80 weighs the red by 128 / 255 and the opaque green beneath by 127 / 255.
  const uint32_t mixed = dest->getPixel32(1, 2);
  EXPECT_NEAR(channel(mixed, 16), 128, 2);
  EXPECT_NEAR(channel(mixed, 8), 127, 2) << "the green shows through";
  EXPECT_EQ(channel(mixed, 24), 255);
  EXPECT_EQ(dest->getPixel32(3, 3), mixed) << "clipped at the destination's edge";
}

}  // namespace
