#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "vellum/core/Enum.h"
#include "vellum/display/Blend.h"
#include "vellum/display/BlendMode.h"

using vellum::core::Enum;
using vellum::display::Blend;
using vellum::display::BlendMode;
using vellum::geom::ColorTransform;

namespace {

const BlendMode ALL_MODES[] = {
    BlendMode::Add,     BlendMode::Alpha,     BlendMode::Darken,   BlendMode::Difference,
    BlendMode::Erase,   BlendMode::Hardlight, BlendMode::Invert,   BlendMode::Layer,
    BlendMode::Lighten, BlendMode::Multiply,  BlendMode::Normal,   BlendMode::Overlay,
    BlendMode::Screen,  BlendMode::Shader,    BlendMode::Subtract,
};

// The separable blend function of a mode on 0..1 channels.
double blendFn(BlendMode mode, double s, double d) {
  switch (mode) {
    case BlendMode::Multiply:
      return s * d;
    case BlendMode::Screen:
      return s + d - s * d;
    case BlendMode::Lighten:
      return std::max(s, d);
    case BlendMode::Darken:
      return std::min(s, d);
    case BlendMode::Difference:
      return std::fabs(s - d);
    case BlendMode::Add:
      return std::min(1.0, s + d);
    case BlendMode::Subtract:
      return std::max(0.0, d - s);
    case BlendMode::Invert:
      return 1 - d;
    case BlendMode::Hardlight:
      return s <= 0.5 ? 2 * s * d : 1 - 2 * (1 - s) * (1 - d);
    case BlendMode::Overlay:
      return d <= 0.5 ? 2 * s * d : 1 - 2 * (1 - s) * (1 - d);
    default:
      return s;
  }
}

struct Ideal {
  double a;
  double c[3];  // blue, green, red
};

// The straight-alpha source-over of the documented formulas, in floating point.
Ideal ideal(BlendMode mode, uint32_t dst, uint32_t src, bool dstOpaque) {
  const double sa = (src >> 24) / 255.0, da = dstOpaque ? 1.0 : (dst >> 24) / 255.0;
  Ideal r{};
  auto ch = [](uint32_t p, int i) { return ((p >> (8 * i)) & 0xFF) / 255.0; };
  if (mode == BlendMode::Alpha || mode == BlendMode::Erase) {
    r.a = dstOpaque ? 1.0 : (mode == BlendMode::Alpha ? da * sa : da * (1 - sa));
    for (int i = 0; i < 3; ++i) r.c[i] = ch(dst, i) * 255;
    r.a *= 255;
    return r;
  }
  r.a = sa + da - sa * da;
  for (int i = 0; i < 3; ++i) {
    const double s = ch(src, i), d = ch(dst, i);
    r.c[i] = r.a > 0 ? (sa * (1 - da) * s + sa * da * blendFn(mode, s, d) + (1 - sa) * da * d) /
                           r.a * 255
                     : d * 255;
  }
  r.a *= 255;
  return r;
}

// Small fixtures covering empty, faint, half, strong and solid alpha on both sides, and
// dark, middle and light channels (each pixel mixes them).
std::vector<uint32_t> fixtures() {
  return {0x00000000, 0x00FF8040, 0x01FFFFFF, 0x40FF0000, 0x7F00FF80, 0x80808080, 0xC01020F0,
          0xFE7F8081, 0xFF000000, 0xFFFFFFFF, 0xFF80FF00, 0xFF102030, 0xFFF0E0D0, 0x8040C0FF};
}

void expectNear(BlendMode mode, uint32_t dst, uint32_t src, bool dstOpaque, uint32_t got) {
  const Ideal e = ideal(mode, dst, src, dstOpaque);
  const std::string what = Enum<BlendMode>::toString(mode) + " src " + std::to_string(src) +
                           " dst " + std::to_string(dst) + (dstOpaque ? " opaque" : "");
  EXPECT_LE(std::fabs(double(got >> 24) - e.a), 1.0) << what;
  if (e.a < 0.5) return;  // nothing visible: the colour is immaterial
  for (int i = 0; i < 3; ++i)
    EXPECT_LE(std::fabs(double((got >> (8 * i)) & 0xFF) - e.c[i]), 1.0) << what << " ch " << i;
}

}  // namespace

TEST(BlendMode, NamesAndNumbersAreThePlatforms) {
  EXPECT_EQ(Enum<BlendMode>::toInt(BlendMode::Add), 0);
  EXPECT_EQ(Enum<BlendMode>::toInt(BlendMode::Normal), 10);
  EXPECT_EQ(Enum<BlendMode>::toInt(BlendMode::Subtract), 14);
  EXPECT_EQ(Enum<BlendMode>::fromString("hardlight"), BlendMode::Hardlight);
  EXPECT_EQ(Enum<BlendMode>::fromInt(13), BlendMode::Shader);
  EXPECT_EQ(Enum<BlendMode>::toString(BlendMode::Multiply), "multiply");
  for (BlendMode m : ALL_MODES) EXPECT_EQ(static_cast<int32_t>(m), Enum<BlendMode>::toInt(m));
  EXPECT_THROW(Enum<BlendMode>::fromString("Multiply"), vellum::core::Error);
}

// Every mode against every pair of fixtures, over transparent and opaque destinations.
TEST(Blend, EveryModeFollowsTheFormulaWithinOne) {
  const auto px = fixtures();
  for (BlendMode mode : ALL_MODES)
    for (uint32_t d : px)
      for (uint32_t s : px) {
        expectNear(mode, d, s, false, Blend::pixel(mode, d, s, false));
        const uint32_t od = d | 0xFF000000u;
        const uint32_t got = Blend::pixel(mode, od, s, true);
        EXPECT_EQ(got >> 24, 255u);
        expectNear(mode, od, s, true, got);
      }
}

// Spans run the SIMD paths in groups of four and the rest one by one; both must give the
// pixels of Blend::pixel, whatever the alignment.
TEST(Blend, SpansMatchSinglePixels) {
  const auto px = fixtures();
  std::vector<uint32_t> src, dst;
  for (uint32_t d : px)
    for (uint32_t s : px) src.push_back(s), dst.push_back(d);
  for (BlendMode mode : ALL_MODES)
    for (bool opaque : {false, true})
      for (int offset = 0; offset < 3; ++offset) {
        std::vector<uint32_t> out(dst);
        if (opaque)
          for (auto& p : out) p |= 0xFF000000u;
        std::vector<uint32_t> expect(out);
        const int32_t n = static_cast<int32_t>(out.size()) - offset;
        Blend::span(mode, out.data() + offset, src.data() + offset, n, opaque);
        for (int32_t i = 0; i < n; ++i)
          expect[offset + i] = Blend::pixel(mode, expect[offset + i], src[offset + i], opaque);
        ASSERT_EQ(out, expect) << Enum<BlendMode>::toString(mode) << " offset " << offset;
      }
}

TEST(Blend, WorkedCases) {
  struct Case {
    BlendMode mode;
    uint32_t dst, src, expect;
  };
  const Case cases[] = {
      {BlendMode::Normal, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000},  // solid replaces
      {BlendMode::Normal, 0xFF0000FF, 0x00FF0000, 0xFF0000FF},  // empty leaves
      {BlendMode::Normal, 0x00123456, 0x80FF0000, 0x80FF0000},  // onto nothing: the source
      {BlendMode::Multiply, 0xFFFF0000, 0xFF808080, 0xFF800000},
      {BlendMode::Screen, 0xFF000000, 0xFF808080, 0xFF808080},
      {BlendMode::Add, 0xFFC0C0C0, 0xFF808080, 0xFFFFFFFF},  // saturates
      {BlendMode::Subtract, 0xFF404040, 0xFF808080, 0xFF000000},
      {BlendMode::Difference, 0xFF204060, 0xFF604020, 0xFF400040},
      {BlendMode::Invert, 0xFF204060, 0xFF000000, 0xFFDFBF9F},
      {BlendMode::Erase, 0xFF112233, 0xFF000000, 0x00000000},  // a hole is cleared
      {BlendMode::Alpha, 0xFF112233, 0x80000000, 0x80112233},
      {BlendMode::Lighten, 0xFF204060, 0xFF604020, 0xFF604060},
      {BlendMode::Darken, 0xFF204060, 0xFF604020, 0xFF204020},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Blend::pixel(c.mode, c.dst, c.src, false), c.expect)
        << Enum<BlendMode>::toString(c.mode);
  // Over an opaque bitmap, erase and alpha change nothing: it keeps alpha 255.
  EXPECT_EQ(Blend::pixel(BlendMode::Erase, 0xFF112233, 0xFF000000, true), 0xFF112233u);
  EXPECT_EQ(Blend::pixel(BlendMode::Alpha, 0xFF112233, 0x00000000, true), 0xFF112233u);
}

TEST(Blend, TintRoundsAndClamps) {
  auto tinted = [](const ColorTransform& ct, uint32_t p) {
    const Blend::Tint t = Blend::prepare(ct);
    uint32_t one = Blend::tintPixel(t, p);
    // The span gives the same pixel on its SIMD and its one-by-one paths.
    std::vector<uint32_t> row(7, p);
    Blend::tint(t, row.data(), row.data(), 7);
    for (uint32_t q : row) EXPECT_EQ(q, one);
    return one;
  };
  EXPECT_EQ(tinted(ColorTransform(0.5, 0.5, 0.5, 1), 0xFFFF0101), 0xFF800101u);  // 127.5, 0.5 up
  // Inverting with multipliers −1 and offsets 255.
  EXPECT_EQ(tinted(ColorTransform(-1, -1, -1, 1, 255, 255, 255, 0), 0x80102030), 0x80EFDFCFu);
  EXPECT_EQ(tinted(ColorTransform(2, 1, 0, 1, 10, -300, 0, 0), 0xFFA0A0A0), 0xFFFF0000u);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(tinted(ColorTransform(nan, 1, 1, 1), 0xFFFF8040), 0xFF008040u);
  // A recolour multiplier c / 255 gives back c on white, not one less.
  for (int c = 0; c < 256; ++c)
    ASSERT_EQ(tinted(ColorTransform(c / 255.0, 1, 1, 1), 0xFFFFFFFF), 0xFF00FFFFu | (c << 16));
}

TEST(Blend, CoverageScalesTheColoursAlpha) {
  std::vector<uint32_t> dst(5, 0xFF0000FF);
  const uint8_t cover[5] = {0, 64, 128, 200, 255};
  Blend::coverage(BlendMode::Normal, dst.data(), 0xFFFF0000, cover, 5, true);
  EXPECT_EQ(dst[0], 0xFF0000FFu);
  EXPECT_EQ(dst[4], 0xFFFF0000u);
  for (int i = 0; i < 5; ++i) {
    uint32_t src = 0x00FF0000u | uint32_t((255 * cover[i] + 127) / 255) << 24;
    EXPECT_EQ(dst[i], Blend::pixel(BlendMode::Normal, 0xFF0000FF, src, true));
  }
}

TEST(Blend, CopyForcesAlphaAndAllowsOverlap) {
  std::vector<uint32_t> row = {0x00000001, 0x80000002, 0x00000003, 0x00000004, 0x00000005};
  auto right = row;
  Blend::copy(right.data() + 1, right.data(), 4, true);  // onto itself, one to the right
  EXPECT_EQ(right,
            std::vector<uint32_t>({0x00000001, 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}));
  auto left = row;
  Blend::copy(left.data(), left.data() + 1, 4, true);
  EXPECT_EQ(left,
            std::vector<uint32_t>({0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0x00000005}));
  auto plain = row;
  Blend::copy(plain.data() + 1, plain.data(), 4, false);
  EXPECT_EQ(plain,
            std::vector<uint32_t>({0x00000001, 0x00000001, 0x80000002, 0x00000003, 0x00000004}));
}
