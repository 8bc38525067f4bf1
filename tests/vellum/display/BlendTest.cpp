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

// Under the address sanitizer the widest kernels' own accesses go unchecked and their spans are
// checked whole before they run: a span one pixel past its buffer, at either end and at every
// kernel's length, is still reported, reading or writing, by a single span, by a list of runs
// (the list itself one short too) and by rows, untinted and faded.
TEST(Blend, ASpanPastItsBufferIsReportedUnderTheAddressSanitizer) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only the address sanitizer's build checks the spans";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  vellum::geom::ColorTransform faded;
  faded.alphaMultiplier = 0.5;
  const struct {
    const char* name;
    Blend::Tint tint;
  } tints[] = {{"untinted", Blend::Tint{}}, {"faded", Blend::prepare(faded)}};
  // Lengths a group's multiple (the pixel past the buffer in the widest kernel's last group)
  // and between (in a narrower kernel's tail, or a short run's masked group).
  for (int32_t n : {4, 9, 16, 33, 64}) {
    SCOPED_TRACE(n);
    // Half transparent: every kernel blends it, none takes the copy's way.
    const std::vector<uint32_t> src(static_cast<size_t>(n), 0x80FF4020u);
    std::vector<uint32_t> dst(static_cast<size_t>(n), 0xFF102030u);
    const std::vector<uint32_t> shortSrc(src.begin(), src.end() - 1);
    std::vector<uint32_t> shortDst(dst.begin(), dst.end() - 1);
    Blend::span(BlendMode::Normal, dst.data(), src.data(), n, true);
    EXPECT_DEATH(Blend::span(BlendMode::Normal, dst.data(), shortSrc.data(), n, true),
                 "heap-buffer-overflow");
    EXPECT_DEATH(Blend::span(BlendMode::Normal, shortDst.data(), src.data(), n, true),
                 "heap-buffer-overflow");
    for (const auto& t : tints) {
      SCOPED_TRACE(t.name);
      const Blend::TintedSpan k = Blend::tintedSpanFor(BlendMode::Normal, t.tint, true);
      // Two rows: the second is the short one.
      std::vector<Blend::Run> runs = {{dst.data(), src.data(), n}, {dst.data(), src.data(), n}};
      k.runs(runs.data(), 2);
      runs[1].src = shortSrc.data();
      EXPECT_DEATH(k.runs(runs.data(), 2), "heap-buffer-overflow");
      runs[1] = {shortDst.data(), src.data(), n};
      EXPECT_DEATH(k.runs(runs.data(), 2), "heap-buffer-overflow");
      const std::vector<Blend::Run> oneRun = {{dst.data(), src.data(), n}};
      EXPECT_DEATH(k.runs(oneRun.data(), 2), "heap-buffer-overflow");
      // The rows of a rectangle n wide and two high, its second row one short.
      const std::vector<uint32_t> src2(2 * static_cast<size_t>(n), 0x80FF4020u);
      std::vector<uint32_t> dst2(2 * static_cast<size_t>(n), 0xFF102030u);
      Blend::tintedRows(BlendMode::Normal, t.tint, dst2.data(), n, src2.data(), n, n, 2, true);
      const std::vector<uint32_t> shortSrc2(src2.begin(), src2.end() - 1);
      std::vector<uint32_t> shortDst2(dst2.begin(), dst2.end() - 1);
      EXPECT_DEATH(Blend::tintedRows(BlendMode::Normal, t.tint, dst2.data(), n, shortSrc2.data(), n,
                                     n, 2, true),
                   "heap-buffer-overflow");
      EXPECT_DEATH(Blend::tintedRows(BlendMode::Normal, t.tint, shortDst2.data(), n, src2.data(), n,
                                     n, 2, true),
                   "heap-buffer-overflow");
    }
  }
#endif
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

// A tint is clear exactly when it leaves no alpha on any pixel, at the edge of rounding too.
TEST(Blend, ClearTintsLeaveNoAlpha) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double mul, off;
    bool clear;
  } cases[] = {
      {0, 0, true},       {0, 1, false},   {0.001, 0, true},  // 255 · 0.001 rounds to 0
      {0.002, 0, false},  {1, -300, true}, {1, -254, false}, {-1, 0, true},
      {-1, 255.5, false}, {nan, 0, true},  {0, 0.4, true},   {0, 0.5, false},
  };
  for (const Case& c : cases) {
    const Blend::Tint t = Blend::prepare(ColorTransform(1, 1, 1, c.mul, 0, 0, 0, c.off));
    EXPECT_EQ(t.clear, c.clear) << c.mul << " " << c.off;
    const bool none =
        Blend::tintPixel(t, 0x00808080u) >> 24 == 0 && Blend::tintPixel(t, 0xFF808080u) >> 24 == 0;
    EXPECT_EQ(t.clear, none) << c.mul << " " << c.off;
  }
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

// The fused paths (one colour, per-pixel coverage, tinted spans and rows) must give exactly
// the pixels of tint, then scale by coverage, then span, on every length (the kernels split
// rows into groups of eight and a tail) and over destinations opaque, clear and mixed.
TEST(Blend, FusedPathsMatchTheirDefinition) {
  std::vector<uint32_t> src, dst;
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < 64; ++i) {
    const uint32_t r = next();
    // Runs of clear, solid and partial alpha, as sprites have.
    const uint32_t a = (i / 8) % 3 == 0 ? 0 : (i / 8) % 3 == 1 ? 255 : (r >> 24);
    src.push_back(a << 24 | (next() & 0xFFFFFF));
    dst.push_back((i % 5 == 0 ? (r & 0xFF) << 24 : 0xFF000000u) | (next() & 0xFFFFFF));
  }
  const ColorTransform tints[] = {
      {},                               // identity
      {1, 1, 1, 0.6},                   // alpha only, no clamp needed
      {1, 1, 1, 1.7},                   // alpha only, clamped above
      {1, 1, 1, 0.5, 0, 0, 0, 40},      // a clear pixel gains alpha
      {1, 1, 1, -0.5, 0, 0, 0, 200},    // falling alpha
      {0.5, 1, 2, 0.8, 10, -20, 0, 0},  // colours too
  };
  const BlendMode modes[] = {BlendMode::Normal, BlendMode::Multiply, BlendMode::Alpha,
                             BlendMode::Erase};
  for (const auto& ct : tints) {
    const Blend::Tint t = Blend::prepare(ct);
    for (BlendMode mode : modes)
      for (bool opaque : {false, true})
        for (int32_t n = 0; n <= 40; ++n) {
          std::vector<uint32_t> base(dst.begin(), dst.begin() + 48);
          if (opaque)
            for (auto& p : base) p |= 0xFF000000u;
          std::vector<uint32_t> expect(base), got(base);
          std::vector<uint32_t> tinted(src.begin() + 3, src.begin() + 3 + 40);
          Blend::tint(t, tinted.data(), tinted.data(), 40);
          Blend::span(mode, expect.data() + 1, tinted.data(), n, opaque);
          Blend::tintedSpan(mode, t, got.data() + 1, src.data() + 3, n, opaque);
          ASSERT_EQ(got, expect) << "tinted span n " << n << " mode " << int(mode);
          // Two rows of n, 44 pixels apart in both.
          std::vector<uint32_t> twoDst(dst.begin(), dst.begin() + 44),
              twoSrc(src.begin(), src.begin() + 44);
          twoDst.insert(twoDst.end(), dst.begin() + 20, dst.begin() + 64);
          twoSrc.insert(twoSrc.end(), src.begin() + 20, src.begin() + 64);
          if (opaque)
            for (auto& p : twoDst) p |= 0xFF000000u;
          std::vector<uint32_t> expectRows(twoDst), rows(twoDst);
          for (int r = 0; r < 2; ++r) {
            std::vector<uint32_t> t2(twoSrc.begin() + 44 * r + 2, twoSrc.begin() + 44 * r + 42);
            Blend::tint(t, t2.data(), t2.data(), 40);
            Blend::span(mode, expectRows.data() + 44 * r + 1, t2.data(), n, opaque);
          }
          Blend::tintedRows(mode, t, rows.data() + 1, 44, twoSrc.data() + 2, 44, n, 2, opaque);
          ASSERT_EQ(rows, expectRows) << "tinted rows n " << n << " mode " << int(mode);
        }
  }
  // One colour, and coverage per pixel or for all.
  std::vector<uint8_t> cover;
  for (int i = 0; i < 40; ++i) cover.push_back(static_cast<uint8_t>(next()));
  // Over mixed destinations, and over opaque ones (flagged so or found so).
  for (int kind = 0; kind < 3; ++kind)
    for (BlendMode mode : modes)
      for (uint32_t colour :
           {0xFF336699u, 0x80336699u, 0x00336699u, 0x01FFFFFFu, 0xFEFF00FFu, 0x7F00FF00u})
        for (int32_t n : {0, 1, 7, 8, 9, 40}) {
          std::vector<uint32_t> a(dst.begin(), dst.begin() + 40);
          if (kind > 0)
            for (auto& p : a) p |= 0xFF000000u;
          const bool flag = kind == 2;
          std::vector<uint32_t> b(a), c(a), d(a), e(a), f(a);
          std::vector<uint32_t> same(40, colour), scaled(40), scaledColour(40);
          Blend::span(mode, a.data(), same.data(), n, flag);
          Blend::solid(mode, b.data(), colour, n, flag);
          ASSERT_EQ(b, a) << "solid " << kind;
          for (int i = 0; i < 40; ++i) {
            scaled[i] = (src[i] & 0xFFFFFF) | Blend::scaleAlpha(src[i] >> 24, cover[i]) << 24;
            scaledColour[i] = (colour & 0xFFFFFF) | Blend::scaleAlpha(colour >> 24, cover[i]) << 24;
          }
          Blend::span(mode, c.data(), scaled.data(), n, flag);
          Blend::coverage(mode, d.data(), src.data(), cover.data(), 0, n, flag);
          ASSERT_EQ(d, c) << "coverage " << kind;
          Blend::span(mode, e.data(), scaledColour.data(), n, flag);
          Blend::coverage(mode, f.data(), colour, cover.data(), n, flag);
          ASSERT_EQ(f, e) << "coverage of one colour " << kind;
        }
}

// One colour of every alpha over a row of opaque pixels, as a translucent full-frame fill
// draws: each pixel is the one-pixel blend, on the vector steps and the tail alike.
TEST(Blend, SolidColoursOverOpaqueRowsMatchThePixelForEveryAlpha) {
  uint32_t seed = 4242;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  std::vector<uint32_t> row(43);
  for (auto& p : row) p = 0xFF000000u | (next() >> 8);
  for (uint32_t a = 0; a < 256; ++a) {
    const uint32_t colour = a << 24 | (next() >> 8);
    for (bool flagged : {true, false}) {
      std::vector<uint32_t> got(row);
      Blend::solid(BlendMode::Normal, got.data(), colour, 43, flagged);
      for (size_t i = 0; i < row.size(); ++i)
        ASSERT_EQ(got[i], Blend::pixel(BlendMode::Normal, row[i], colour, true))
            << "alpha " << a << ", pixel " << i;
    }
  }
}

// A multiplied light over an opaque picture: every source alpha and channel over every
// destination channel, on the vector steps and the tail, is the one-pixel blend (its
// quotient by 65025 set right where single precision rounds past a whole number).
TEST(Blend, MultipliedOverOpaqueRowsMatchThePixelForEveryValue) {
  constexpr int32_t N = 259;
  std::vector<uint32_t> row(N), src(N), got(N), expect(N);
  for (int32_t i = 0; i < N; ++i) {
    const auto v = static_cast<uint32_t>(i & 0xFF);
    row[static_cast<size_t>(i)] = 0xFF000000u | v | (255 - v) << 8 | ((v * 7) & 0xFF) << 16;
  }
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t c = 0; c < 256; ++c) {
      for (int32_t i = 0; i < N; ++i)
        src[static_cast<size_t>(i)] = a << 24 | c | (c ^ 0x55) << 8 | (255 - c) << 16;
      got = row;
      Blend::span(BlendMode::Multiply, got.data(), src.data(), N, true);
      for (int32_t i = 0; i < N; ++i)
        expect[static_cast<size_t>(i)] =
            Blend::pixel(BlendMode::Multiply, row[static_cast<size_t>(i)], src[static_cast<size_t>(i)], true);
      ASSERT_EQ(got, expect) << "alpha " << a << ", channel " << c;
    }
}

// A fill sets exactly its span, on lengths around its 8- and 32-pixel steps.
TEST(Blend, FillsSetExactlyTheirSpan) {
  for (int32_t n : {0, 1, 7, 8, 31, 32, 33, 40, 63, 64, 70}) {
    std::vector<uint32_t> row(static_cast<size_t>(n) + 2, 0x01020304u);
    Blend::fill(row.data() + 1, 0xFFA0B0C0u, n);
    EXPECT_EQ(row.front(), 0x01020304u) << n;
    EXPECT_EQ(row.back(), 0x01020304u) << n;
    EXPECT_EQ(std::count(row.begin() + 1, row.end() - 1, 0xFFA0B0C0u), n) << n;
  }
}

// Where the destination is neither clear nor opaque, each channel is the formula rounded to
// nearest, halves up: two equal weights of 229 and 230 give 229.5, which is 230.
TEST(Blend, TranslucentDestinationsRoundHalvesUp) {
  // Source alpha 30 and destination alpha 34 weigh the colours 30 · 255 and 34 · 225: equal.
  const uint32_t out = Blend::pixel(BlendMode::Normal, 0x2200E500, 0x1E00E600, false);
  EXPECT_EQ((out >> 8) & 0xFF, 230u);
  EXPECT_EQ(out >> 24, 60u);  // 30 + 34 − 30 · 34 / 255 = 59.98
  // Exhaustively over the alphas, against the exact rational result.
  for (uint32_t sa = 1; sa < 255; sa += 3)
    for (uint32_t da = 1; da < 255; da += 5) {
      const uint32_t s = sa << 24 | 0x00FA0013, d = da << 24 | 0x00D10120;
      const uint32_t got = Blend::pixel(BlendMode::Normal, d, s, false);
      const uint64_t sw = 255ull * sa, dw = uint64_t(da) * (255 - sa), total = sw + dw;
      for (int sh = 0; sh < 24; sh += 8) {
        const uint64_t num = ((s >> sh) & 0xFF) * sw + ((d >> sh) & 0xFF) * dw;
        ASSERT_EQ((got >> sh) & 0xFF, (2 * num + total) / (2 * total)) << sa << " " << da;
      }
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

// Sprites faded by an alpha multiplier (and a small offset, or none), over an opaque target:
// every multiplier, every alpha, drawn as one row and as a list of runs of every kind of
// length (shorter than a group, whole groups, ragged ends).
TEST(Blend, FadedSpritesOverOpaqueTargetsMatchTheTint) {
  std::vector<uint32_t> src(256), under(256);
  for (uint32_t a = 0; a < 256; ++a) {
    src[a] = a << 24 | (a * 37 & 0xFF) << 16 | (a * 91 & 0xFF) << 8 | (255 - a);
    under[a] = 0xFF000000u | (a * 53 & 0xFF) << 16 | (a * 17 & 0xFF) << 8 | (a * 5 & 0xFF);
  }
  const int32_t lengths[] = {1, 5, 8, 11, 16, 23, 32, 37, 7, 9};
  for (double offset : {0.0, -0.5, 0.3, 0.5})
    for (int step = 0; step <= 1000; ++step) {
      const ColorTransform ct(1, 1, 1, step / 1000.0, 0, 0, 0, offset);
      const Blend::Tint t = Blend::prepare(ct);
      std::vector<uint32_t> expect(under), got(under), tinted(src);
      Blend::tint(t, tinted.data(), tinted.data(), 256);
      Blend::span(BlendMode::Normal, expect.data(), tinted.data(), 256, true);
      Blend::tintedRows(BlendMode::Normal, t, got.data(), 256, src.data(), 256, 256, 1, true);
      ASSERT_EQ(got, expect) << "alpha multiplier " << step / 1000.0 << " offset " << offset;
      std::vector<uint32_t> byRuns(under);
      std::vector<Blend::Run> runs;
      for (int32_t x = 0, i = step; x < 256; ++i) {
        const int32_t n = std::min(lengths[i % 10], 256 - x);
        runs.push_back({byRuns.data() + x, src.data() + x, n});
        x += n;
      }
      Blend::tintedSpanFor(BlendMode::Normal, t, true).runs(runs.data(), int32_t(runs.size()));
      ASSERT_EQ(byRuns, expect) << "runs, alpha multiplier " << step / 1000.0 << " offset "
                                << offset;
    }
}

// Untinted rows over an opaque target, as sprite batches draw them: long solid stretches are
// copied, clear ones skipped, the rest blended, on every length and offset within a row.
TEST(Blend, UntintedRowsOverOpaqueTargetsMatchTheSpan) {
  uint32_t seed = 99;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  std::vector<uint32_t> src, under;
  // Stretches of one kind (clear, solid or partly clear), of lengths on both sides of the
  // kernels' groups of 8 and 16.
  const int lengths[] = {24, 7, 29, 4, 36, 18, 3, 39};
  std::vector<int> kinds;
  for (int s = 0; kinds.size() < 160; ++s)
    for (int j = 0; j < lengths[s % 8]; ++j) kinds.push_back(s % 3 == 0 ? 1 : s % 3 == 1 ? 2 : 0);
  for (int i = 0; i < 160; ++i) {
    const int kind = kinds[i];
    const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : (next() >> 24);
    src.push_back(a << 24 | (next() & 0xFFFFFF));
    under.push_back(0xFF000000u | (next() & 0xFFFFFF));
  }
  const Blend::Tint none = Blend::prepare(ColorTransform());
  for (int32_t n = 0; n <= 72; ++n)
    for (int32_t from : {0, 3, 17, 40}) {
      std::vector<uint32_t> expect(under), got(under);
      // Two rows of n, 80 pixels apart.
      for (int r = 0; r < 2; ++r)
        Blend::span(BlendMode::Normal, expect.data() + 80 * r + 1, src.data() + 80 * r + from, n,
                    true);
      Blend::tintedRows(BlendMode::Normal, none, got.data() + 1, 80, src.data() + from, 80, n, 2,
                        true);
      ASSERT_EQ(got, expect) << "n " << n << " from " << from;
      // The same two rows as a list of runs, as turned sprites draw them.
      std::vector<uint32_t> byRuns(under);
      const Blend::Run runs[] = {{byRuns.data() + 1, src.data() + from, n},
                                 {byRuns.data() + 81, src.data() + 80 + from, n}};
      Blend::tintedSpanFor(BlendMode::Normal, none, true).runs(runs, 2);
      ASSERT_EQ(byRuns, expect) << "runs, n " << n << " from " << from;
    }
}
