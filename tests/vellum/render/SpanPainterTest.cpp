#include "vellum/render/SpanPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "vellum/render/RenderTestUtil.h"

using namespace vellum::render;
using namespace rendertest;
using vellum::geom::Matrix;

namespace {

// The smoothed texel mix written out plainly, with true divisions: texels premultiplied and
// rounded, weighted, then the colour divided back by the alpha.
uint32_t plainMix(const uint32_t c[4], uint32_t wx, uint32_t wy) {
  const uint32_t w[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
  uint32_t acc[4] = {0, 0, 0, 0};  // alpha, red, green, blue
  for (int i = 0; i < 4; ++i) {
    const uint32_t a = c[i] >> 24;
    acc[0] += a * w[i];
    for (int k = 1; k < 4; ++k) acc[k] += ((c[i] >> (24 - 8 * k) & 0xFF) * a + 127) / 255 * w[i];
  }
  const uint32_t a = (acc[0] + 32768) >> 16;
  if (a == 0) return 0;
  uint32_t out = a << 24;
  for (int k = 1; k < 4; ++k)
    out |= std::min(255u, (((acc[k] + 32768) >> 16) * 255 + a / 2) / a) << (24 - 8 * k);
  return out;
}

// Every alpha of a texel against opaque, clear and translucent neighbours, at weights that
// leave each tap a share: the smoothed bitmap paint gives the plain mix.
TEST(SpanPainter, SmoothedTexelsMixAsThePlainFormulaForEveryAlpha) {
  auto texture = bitmap(2, 2, 0);
  Paint paint = Paint::bitmap(texture, Matrix(), false, true);
  // Pixel (0, 0) lands a quarter across and three quarters down the texels.
  const Matrix toTexel(1, 0, 0, 1, 0.25, 0.75);
  const uint32_t neighbours[] = {0xFF10E0C0u, 0x00000000u, 0x80FF8040u, 0x01FFFFFFu, 0xFE0000FFu};
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t other : neighbours) {
      const uint32_t c[4] = {a << 24 | 0xFF7F01u, other, a << 24 | 0x3366CCu,
                             (a ^ 0x55u) << 24 | 0xC0FFEEu};
      texture->setPixel32(0, 0, c[0]);
      texture->setPixel32(1, 0, c[1]);
      texture->setPixel32(0, 1, c[2]);
      texture->setPixel32(1, 1, c[3]);
      SpanPainter painter;
      ASSERT_TRUE(painter.prepareTexels(paint, toTexel));
      uint32_t out = 0;
      painter.paint(0, 0, 1, &out);
      ASSERT_EQ(out, plainMix(c, 64, 192)) << "alpha " << a << ", neighbour " << std::hex << other;
    }
}

}  // namespace
