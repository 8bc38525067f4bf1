#include "vellum/render/ScaleShading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "vellum/render/RenderTestUtil.h"

using namespace rendertest;
using vellum::display::PixelRect;
using vellum::render::ScaleShading;

namespace {

// Opaque, every pixel different.
Ref<BitmapData> picture(int w, int h) {
  auto b = bitmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b->setPixel32(x, y, 0xFF000000u | (x * 50 + 5) << 16 | (y * 70 + 9) << 8 | (x * y * 11));
  return b;
}

// The texel under a texture coordinate, the edge one beyond the image.
int texel(double c, int n) {
  return std::clamp(static_cast<int>(std::floor(c * n)), 0, n - 1);
}

double fract(double v) {
  return v - std::floor(v);
}

uint32_t expectedNearest(const BitmapData& src, int i, int j, double sx, double sy) {
  const int w = src.width(), h = src.height();
  return src.getPixel32(texel((i + 0.5) / w / sx, w), texel((j + 0.5) / h / sy, h));
}

// The bilinear program's formula on opaque pixels, channel by channel.
uint32_t expectedBilinear(const BitmapData& src, int i, int j, double sx, double sy, double st) {
  const int w = src.width(), h = src.height();
  const double tx = (i + 0.5) / w, ty = (j + 0.5) / h;
  const double px = tx / sx, py = ty / sy;
  const double dx = st * (1 / sx) / w, dy = st * (1 / sy) / h;
  const uint32_t s4 = src.getPixel32(texel(px, w), texel(py, h));
  const uint32_t s2 = src.getPixel32(texel(px + dx, w), texel(py, h));
  const uint32_t s1 = src.getPixel32(texel(px, w), texel(py + dy, h));
  const uint32_t s3 = src.getPixel32(texel(px + dx, w), texel(py + dy, h));
  const double fu = fract(tx * w), fv = fract(ty * h);
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    auto c = [shift](uint32_t p) { return double((p >> shift) & 0xFF); };
    const double top = c(s4) * (1 - fu) + c(s2) * fu;
    const double bottom = c(s1) * (1 - fu) + c(s3) * fu;
    out |= uint32_t(std::lround(top * (1 - fv) + bottom * fv)) << shift;
  }
  return out;
}

}  // namespace

TEST(ScaleShading, ProgramsFollowTheirFormulas) {
  const auto src = picture(5, 3);
  struct Case {
    double sx, sy, strength;
  };
  for (const Case c : {Case{2, 2, 1}, Case{4.0 / 3, 2, 1}, Case{4.0 / 3, 4.0 / 3, 2.5},
                       Case{1, 1, 1}, Case{0.8, 2, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.sx << " x " << c.sy << " strength " << c.strength);
    auto n = bitmap(5, 3), b = bitmap(5, 3);
    ScaleShading::nearest(*src, src->bounds(), *n, 0, 0, c.sx, c.sy);
    ScaleShading::bilinear(*src, src->bounds(), *b, 0, 0, c.sx, c.sy, c.strength);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(n->getPixel32(i, j), expectedNearest(*src, i, j, c.sx, c.sy)) << i << "," << j;
        EXPECT_TRUE(
            near(b->getPixel32(i, j), expectedBilinear(*src, i, j, c.sx, c.sy, c.strength), 1))
            << i << "," << j << ": " << std::hex << b->getPixel32(i, j);
      }
  }
}

TEST(ScaleShading, BilinearWithoutStrengthIsNearest) {
  const auto src = picture(6, 4);
  auto n = bitmap(6, 4), b = bitmap(6, 4);
  ScaleShading::nearest(*src, src->bounds(), *n, 0, 0, 1.5, 2.5);
  ScaleShading::bilinear(*src, src->bounds(), *b, 0, 0, 1.5, 2.5, 0);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 6; ++i) EXPECT_EQ(b->getPixel32(i, j), n->getPixel32(i, j));
}

TEST(ScaleShading, TransparentNeighboursAddNoColour) {
  // Red beside nothing: half the alpha, still red (straight mixing would give dark red).
  auto src = bitmap(2, 1);
  src->setPixel32(0, 0, 0xFFFF0000);
  auto out = bitmap(2, 1);
  ScaleShading::bilinear(*src, src->bounds(), *out, 0, 0, 1, 1, 1);
  EXPECT_EQ(out->getPixel32(0, 0), 0x80FF0000u);
  EXPECT_EQ(out->getPixel32(1, 0), 0u);
}

TEST(ScaleShading, AreaInPlaceAndClippedDestination) {
  // The area's own corner is texture coordinate 0; the pass may write over its source.
  auto src = picture(6, 5);
  const auto before = src->clone();
  const PixelRect area(2, 1, 6, 5);
  ScaleShading::nearest(*src, area, *src, 2, 1, 2, 2);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(src->getPixel32(2 + i, 1 + j), before->getPixel32(2 + i / 2, 1 + j / 2));
  EXPECT_EQ(src->getPixel32(0, 0), before->getPixel32(0, 0));

  auto small = bitmap(3, 3, 0xFF0000FF);
  ScaleShading::bilinear(*before, area, *small, 1, -1, 2, 2, 0);
  EXPECT_EQ(small->getPixel32(0, 0), 0xFF0000FFu);
  EXPECT_EQ(small->getPixel32(1, 0), before->getPixel32(2, 1));  // output row 1, column 0
  EXPECT_EQ(small->getPixel32(2, 2), before->getPixel32(2, 2));  // output row 3, column 1
}

TEST(ScaleShading, UnusualFactorsGiveEdgeTexels) {
  const auto src = picture(4, 2);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double s : {0.0, -1.0, nan}) {
    auto out = bitmap(4, 2);
    ScaleShading::bilinear(*src, src->bounds(), *out, 0, 0, s, s, 1);
    ScaleShading::nearest(*src, src->bounds(), *out, 0, 0, s, 1);
    const int edge = s < 0 || std::isnan(s) ? 0 : 3;
    EXPECT_EQ(out->getPixel32(1, 1), src->getPixel32(edge, texel(1.5 / 2, 2))) << s;
  }
}
