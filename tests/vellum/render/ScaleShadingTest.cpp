#include "vellum/render/ScaleShading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "MagnifiedWindows.h"
#include "vellum/display/Blend.h"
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

// The texel a far sample takes: the edge texel beyond the image, and past the texel under the
// last pixel's centre that one.
int farTexel(double c, int n, double scale) {
  return std::min(texel(c, n), texel((n - 0.5) / n / scale, n));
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
  const uint32_t s2 = src.getPixel32(farTexel(px + dx, w, sx), texel(py, h));
  const uint32_t s1 = src.getPixel32(texel(px, w), farTexel(py + dy, h, sy));
  const uint32_t s3 = src.getPixel32(farTexel(px + dx, w, sx), farTexel(py + dy, h, sy));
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

// Every pixel different, with clear, half-clear and opaque ones mixed in, as a frame with holes.
Ref<BitmapData> holed(int w, int h) {
  auto b = picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = b->getPixel32(x, y) & 0xFFFFFFu;
      if ((x * 7 + y * 3) % 11 == 0) b->setPixel32(x, y, p);
      if ((x + y * 5) % 13 == 0) b->setPixel32(x, y, 0x80000000u | p);
    }
  return b;
}

// A letterboxed frame: clear columns at both sides, a half-clear column at each edge of the
// picture between them, the last row clear (the battle's 4:3 field in the 16:9 frame).
Ref<BitmapData> boxed(int w, int h) {
  auto b = picture(w, h);
  const int left = w / 8, right = w - w / 7;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = b->getPixel32(x, y) & 0xFFFFFFu;
      if (x < left || x >= right || y == h - 1)
        b->setPixel32(x, y, 0);
      else if (x == left || x == right - 1)
        b->setPixel32(x, y, 0x7F000000u | p);
    }
  return b;
}

// Every pixel different and of every alpha, none of its neighbours': a fading frame, all of it
// taking the premultiplied mix.
Ref<BitmapData> faded(int w, int h) {
  auto b = picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b->setPixel32(x, y, uint32_t(x * 37 + y * 11) % 256 << 24 | (b->getPixel32(x, y) & 0xFFFFFFu));
  return b;
}

// The bilinear program's formula with premultiplied colours, on any pixels.
uint32_t expectedMix(const BitmapData& src, int i, int j, double sx, double sy, double st) {
  const int w = src.width(), h = src.height();
  const double tx = (i + 0.5) / w, ty = (j + 0.5) / h;
  const double px = tx / sx, py = ty / sy;
  const double dx = st * (1 / sx) / w, dy = st * (1 / sy) / h;
  const uint32_t s[4] = {src.getPixel32(texel(px, w), texel(py, h)),
                         src.getPixel32(farTexel(px + dx, w, sx), texel(py, h)),
                         src.getPixel32(texel(px, w), farTexel(py + dy, h, sy)),
                         src.getPixel32(farTexel(px + dx, w, sx), farTexel(py + dy, h, sy))};
  const double fu = fract(tx * w), fv = fract(ty * h);
  const double k[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
  double a = 0, c[3] = {0, 0, 0};
  for (int n = 0; n < 4; ++n) {
    const double pa = (s[n] >> 24) / 255.0;
    a += k[n] * pa;
    for (int ch = 0; ch < 3; ++ch) c[ch] += k[n] * pa * ((s[n] >> (16 - 8 * ch)) & 0xFF) / 255.0;
  }
  const uint32_t alpha = uint32_t(std::lround(a * 255));
  if (alpha == 0) return 0;
  uint32_t out = alpha << 24;
  for (int ch = 0; ch < 3; ++ch) out |= uint32_t(std::lround(c[ch] / a * 255)) << (16 - 8 * ch);
  return out;
}

// Large enough that the pass is cut into bands for the workers.
constexpr int BIG_W = 640, BIG_H = 360;

int differing(const BitmapData& a, const BitmapData& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.getPixel32(x, y) != b.getPixel32(x, y);
  return n;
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

TEST(ScaleShading, AWindowSizedPassFollowsTheFormulasInEveryBand) {
  const auto pic = picture(BIG_W, BIG_H);
  for (const double s : {4.0 / 3, 2.0}) {
    SCOPED_TRACE(s);
    auto n = bitmap(BIG_W, BIG_H), b = bitmap(BIG_W, BIG_H);
    ScaleShading::nearest(*pic, pic->bounds(), *n, 0, 0, s, s);
    ScaleShading::bilinear(*pic, pic->bounds(), *b, 0, 0, s, s, 1);
    for (int j = 0; j < BIG_H; ++j)
      for (int i = 0; i < BIG_W; ++i) {
        ASSERT_EQ(n->getPixel32(i, j), expectedNearest(*pic, i, j, s, s)) << i << "," << j;
        ASSERT_TRUE(near(b->getPixel32(i, j), expectedBilinear(*pic, i, j, s, s, 1), 1))
            << i << "," << j << ": " << std::hex << b->getPixel32(i, j);
      }
  }
}

// A letterboxed frame magnified into a bitmap: its clear sides stay clear (black in an opaque
// target), the picture between them and its half-clear edges follow the formula.
TEST(ScaleShading, ALetterboxedFrameFollowsTheFormulaAcrossItsClearSides) {
  const auto src = boxed(BIG_W, BIG_H);
  for (const double s : {4.0 / 3, 2.0})
    for (const bool opaque : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "scale " << s << " opaque " << opaque);
      auto out = bitmap(BIG_W, BIG_H, 0xFF00FF00u, !opaque);
      ScaleShading::bilinear(*src, src->bounds(), *out, 0, 0, s, s, 1);
      for (int j = 0; j < BIG_H; ++j)
        for (int i = 0; i < BIG_W; ++i) {
          const uint32_t mix = expectedMix(*src, i, j, s, s, 1);
          const uint32_t got = out->getPixel32(i, j);
          if (mix == 0) {
            ASSERT_EQ(got, opaque ? 0xFF000000u : 0u) << i << "," << j;
          } else {
            const uint32_t want = opaque ? mix | 0xFF000000u : mix;
            ASSERT_TRUE(near(got, want, (mix >> 24) == 0xFF ? 1 : 2))
                << i << "," << j << ": " << std::hex << got << " for " << want;
          }
        }
    }
}

TEST(ScaleShading, InPlaceAsIntoAnotherBitmap) {
  const auto src = holed(BIG_W, BIG_H);
  const PixelRect area(3, 2, BIG_W - 5, BIG_H - 1);
  for (const double s : {4.0 / 3, 2.0, 0.75}) {
    SCOPED_TRACE(s);
    auto apart = src->clone(), inPlace = src->clone();
    ScaleShading::bilinear(*src, area, *apart, 3, 2, s, s, 1);
    ScaleShading::bilinear(*inPlace, area, *inPlace, 3, 2, s, s, 1);
    EXPECT_EQ(differing(*apart, *inPlace), 0);
    apart = src->clone(), inPlace = src->clone();
    ScaleShading::nearest(*src, area, *apart, 3, 2, s, s);
    ScaleShading::nearest(*inPlace, area, *inPlace, 3, 2, s, s);
    EXPECT_EQ(differing(*apart, *inPlace), 0);
  }
}

// Drawn over a target inside a clip: exactly the pass into a clear layer, then that layer
// blended in normally inside the clip, whether the target is opaque or not, from a picture
// with holes, from an opaque one whose last texel column and row are clear (the game's
// frame in a layer a texel larger) and from a letterboxed one, at the window's two factors.
TEST(ScaleShading, DrawnOverInsideAClipAsThePassBlendedIn) {
  auto edged = bitmap(BIG_W, BIG_H);
  const auto inner = picture(BIG_W - 1, BIG_H - 1);
  for (int y = 0; y < BIG_H - 1; ++y)
    for (int x = 0; x < BIG_W - 1; ++x) edged->setPixel32(x, y, inner->getPixel32(x, y));
  const PixelRect area(0, 0, BIG_W, BIG_H), clip(17, 9, BIG_W - 40, BIG_H - 3);
  for (const auto& src : {holed(BIG_W, BIG_H), edged, boxed(BIG_W, BIG_H)})
    for (const double s : {4.0 / 3, 2.0})
      for (const bool opaque : {true, false})
        for (const bool smooth : {true, false}) {
          SCOPED_TRACE(::testing::Message() << "edged " << (src == edged) << " scale " << s
                                            << " opaque " << opaque << " bilinear " << smooth);
          auto back = bitmap(BIG_W, BIG_H, 0, !opaque);
          for (int y = 0; y < BIG_H; ++y)
            for (int x = 0; x < BIG_W; ++x) back->setPixel32(x, y, 0x9F000000u | (x * 131 + y * 7));
          auto layer = bitmap(BIG_W, BIG_H), expected = back->clone(), over = back->clone();
          const int dx = 5, dy = -4;
          if (smooth) {
            ScaleShading::bilinear(*src, area, *layer, 0, 0, s, s, 1);
            ScaleShading::bilinear(*src, area, *over, dx, dy, s, s, 1, &clip);
          } else {
            ScaleShading::nearest(*src, area, *layer, 0, 0, s, s);
            ScaleShading::nearest(*src, area, *over, dx, dy, s, s, &clip);
          }
          const PixelRect d = PixelRect::ofSize(dx, dy, BIG_W, BIG_H).intersect(clip);
          for (int y = d.y0; y < d.y1; ++y)
            vellum::display::Blend::span(vellum::display::BlendMode::Normal,
                                         expected->row(y) + d.x0, layer->row(y - dy) + d.x0 - dx,
                                         d.width(), opaque);
          EXPECT_EQ(differing(*expected, *over), 0);
        }
}

TEST(ScaleShading, ThePassReadsOnlyWhatItSamples) {
  const PixelRect area(0, 0, BIG_W, BIG_H);
  EXPECT_EQ(ScaleShading::sampled(area, 4.0 / 3, 4.0 / 3, 1), PixelRect(0, 0, 480, 270));
  EXPECT_EQ(ScaleShading::sampled(area, 2, 2), PixelRect(0, 0, 320, 180));
  EXPECT_EQ(ScaleShading::sampled(PixelRect(4, 2, 10, 6), 1, 1, 1), PixelRect(4, 2, 10, 6));
  EXPECT_TRUE(ScaleShading::sampled(PixelRect(), 2, 2, 1).empty());

  // A source holding only the sampled texels gives the picture of one holding the whole area,
  // whatever lies beyond them.
  const auto pic = holed(BIG_W, BIG_H);
  const PixelRect read = ScaleShading::sampled(area, 4.0 / 3, 4.0 / 3, 1);
  auto part = bitmap(read.x1, read.y1);
  for (int y = 0; y < read.y1; ++y)
    for (int x = 0; x < read.x1; ++x) part->setPixel32(x, y, pic->getPixel32(x, y));
  auto whole = pic->clone();
  for (int y = 0; y < BIG_H; ++y)
    for (int x = 0; x < BIG_W; ++x)
      if (!read.contains(x, y)) whole->setPixel32(x, y, 0xFFFF00FFu);
  auto fromPart = bitmap(BIG_W, BIG_H), fromWhole = bitmap(BIG_W, BIG_H);
  ScaleShading::bilinear(*part, area, *fromPart, 0, 0, 4.0 / 3, 4.0 / 3, 1);
  ScaleShading::bilinear(*whole, area, *fromWhole, 0, 0, 4.0 / 3, 4.0 / 3, 1);
  EXPECT_EQ(differing(*fromPart, *fromWhole), 0);
}

// The game's picture magnified over an opaque window, as a window taller than 1,080 rows shows
// it, from a layer a clear row and column larger than the picture: the last row and column of
// the window are those beside them, not darkened by the clear texels beyond the picture, for a
// uniform picture and a letterboxed one (clear sides, opaque to its last row), in both passes.
// At every window of the table.
TEST(ScaleShading, AMagnifiedPictureIsWholeToTheWindowsLastRowAndColumn) {
  constexpr uint32_t TOWN = 0xFFE3B23Cu, BLACK = 0xFF000000u;
  for (const auto win : testfiles::magnifiedWindows()) {
    const ScaleShading::Picture pic = ScaleShading::pictureFor(win.w, win.h, 1080);
    SCOPED_TRACE(::testing::Message() << win.w << "x" << win.h << " from " << pic.width << "x"
                                      << pic.height);
    ASSERT_EQ(pic.height, 1080);
    ASSERT_DOUBLE_EQ(pic.scaleY * 1080, win.h);
    // The picture's last column ends at the window's last, and the scale across is the one
    // down within a column of the width.
    EXPECT_NEAR(pic.width * pic.scaleX, win.w, 1e-6);
    EXPECT_GE(pic.scaleX, pic.scaleY);
    EXPECT_LT((pic.scaleX - pic.scaleY) * pic.width, pic.scaleX);
    const PixelRect image(0, 0, win.w, win.h), shown(0, 0, pic.width, pic.height);
    EXPECT_EQ(ScaleShading::sampled(image, pic.scaleX, pic.scaleY, 1).intersect(shown),
              ScaleShading::sampled(image, pic.scaleX, pic.scaleY, 1))
        << "the pass reads nothing beyond the picture";
    // The pass draws the window's last four columns and rows, as it draws them over the whole.
    const PixelRect strips[] = {PixelRect(win.w - 4, 0, win.w, win.h),
                                PixelRect(0, win.h - 4, win.w, win.h)};
    for (const bool letterboxed : {false, true}) {
      auto layer = bitmap(pic.width + 1, pic.height + 1);
      const int side = letterboxed ? pic.width / 8 : 0;
      layer->fillRect(vellum::geom::Rectangle(side, 0, pic.width - 2 * side, pic.height), TOWN);
      for (const bool smooth : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "letterboxed " << letterboxed << " bilinear "
                                          << smooth);
        auto frame = bitmap(win.w, win.h, BLACK, false);
        for (const PixelRect& strip : strips) {
          if (smooth)
            ScaleShading::bilinear(*layer, image, *frame, 0, 0, pic.scaleX, pic.scaleY, 1,
                                   &strip);
          else
            ScaleShading::nearest(*layer, image, *frame, 0, 0, pic.scaleX, pic.scaleY, &strip);
        }
        int darker = 0;
        for (int x = 0; x < win.w; ++x)
          darker += frame->getPixel32(x, win.h - 1) != frame->getPixel32(x, win.h - 2);
        for (int y = 0; y < win.h; ++y)
          darker += frame->getPixel32(win.w - 1, y) != frame->getPixel32(win.w - 2, y);
        EXPECT_EQ(darker, 0);
        EXPECT_EQ(frame->getPixel32(win.w / 2, win.h - 1), TOWN);
        EXPECT_EQ(frame->getPixel32(win.w - 1, win.h - 1), letterboxed ? BLACK : TOWN);
        EXPECT_EQ(frame->getPixel32(win.w - 1, win.h / 2), letterboxed ? BLACK : TOWN);
        if (!letterboxed) {
          // No column of the window is left dark: the picture reaches each.
          int black = 0;
          for (int x = 0; x < win.w; ++x) black += frame->getPixel32(x, win.h - 3) != TOWN;
          EXPECT_EQ(black, 0);
        }
      }
    }
  }
}

// The pass's loops built for the baseline give the pixels of those built for the core's wide
// vectors, AVX2's and AVX-512's, bilinear and nearest, from opaque, holed, letterboxed and
// fading pictures, into and over opaque and clear targets. (On a core without them the runs
// take the widest it has.)
TEST(ScaleShading, TheBaselineLoopsGiveTheWideLoopsPixels) {
  struct Restore {
    ~Restore() { ScaleShading::useWideLoops(true); }
  } restore;
  const PixelRect area(0, 0, BIG_W, BIG_H), clip(17, 9, BIG_W - 40, BIG_H - 3);
  for (const auto& src : {picture(BIG_W, BIG_H), holed(BIG_W, BIG_H), boxed(BIG_W, BIG_H),
                          faded(BIG_W, BIG_H)})
    for (const double s : {4.0 / 3, 2.0, 10.0 / 9, 0.75})
      for (const bool opaque : {true, false})
        for (const bool over : {true, false})
          for (const bool smooth : {true, false}) {
            const PixelRect* blendClip = over ? &clip : nullptr;
            auto pass = [&](BitmapData& target) {
              if (smooth)
                ScaleShading::bilinear(*src, area, target, 3, -2, s, s, 1, blendClip);
              else
                ScaleShading::nearest(*src, area, target, 3, -2, s, s, blendClip);
            };
            auto base = bitmap(BIG_W, BIG_H, 0x9F305070u, !opaque);
            ScaleShading::useWideLoops(false);
            pass(*base);
            for (const bool avx512 : {false, true}) {
              SCOPED_TRACE(::testing::Message() << "scale " << s << " opaque " << opaque
                                                << " over " << over << " bilinear " << smooth
                                                << " avx512 " << avx512);
              auto wide = bitmap(BIG_W, BIG_H, 0x9F305070u, !opaque);
              ScaleShading::useWideLoops(true, avx512);
              pass(*wide);
              EXPECT_EQ(differing(*wide, *base), 0);
            }
          }
}
