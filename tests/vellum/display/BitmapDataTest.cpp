#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "vellum/core/HugePages.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/BitmapDataChannel.h"
#include "vellum/display/Blend.h"
#include "vellum/display/Tilesheet.h"
#include "vellum/render/TileRasterizer.h"

using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::display::BitmapDataChannel;
using vellum::display::Blend;
using vellum::display::BlendMode;
using vellum::display::PixelRect;
using vellum::geom::ColorTransform;
using vellum::geom::Matrix;
using vellum::geom::Point;
using vellum::geom::Rectangle;

namespace {

// Every pixel different: x in the green byte, y in the blue byte, alpha varying when
// transparent.
Ref<BitmapData> pattern(int32_t w, int32_t h, bool transparent = false) {
  auto b = make<BitmapData>(w, h, transparent, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint32_t a = transparent ? uint32_t(40 + 23 * (x + 3 * y)) % 256 : 255;
      b->setPixel32(x, y, a << 24 | 0x00800000u | uint32_t(x) << 8 | uint32_t(y));
    }
  return b;
}

std::vector<uint32_t> pixels(const BitmapData& b) {
  return std::vector<uint32_t>(b.data(), b.data() + size_t(b.width()) * b.height());
}

int32_t trunc(double v) {
  return static_cast<int32_t>(v);
}

// The copy as the platform states it, one pixel at a time.
std::vector<uint32_t> referenceCopy(const BitmapData& src, const BitmapData& dst, Rectangle r,
                                    Point p, bool merge) {
  std::vector<uint32_t> out = pixels(dst);
  int32_t rx = trunc(r.x), ry = trunc(r.y), rw = trunc(r.width), rh = trunc(r.height);
  int32_t px = trunc(p.x), py = trunc(p.y);
  for (int32_t j = 0; j < rh; ++j)
    for (int32_t i = 0; i < rw; ++i) {
      int32_t sx = rx + i, sy = ry + j, dx = px + i, dy = py + j;
      if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) continue;
      if (dx < 0 || dy < 0 || dx >= dst.width() || dy >= dst.height()) continue;
      uint32_t& d = out[size_t(dy) * dst.width() + dx];
      uint32_t s = src.getPixel32(sx, sy);
      d = merge ? Blend::pixel(BlendMode::Normal, d, s, !dst.transparent())
                : (dst.transparent() ? s : s | 0xFF000000u);
    }
  return out;
}

// Nearest-neighbour draw as defined: a target pixel takes the source pixel under the
// inverse-mapped centre, when that lies inside the source.
std::vector<uint32_t> referenceDraw(const BitmapData& src, const BitmapData& dst, Matrix m,
                                    std::vector<bool>* nearEdge = nullptr) {
  std::vector<uint32_t> out = pixels(dst);
  Matrix inv = m;
  inv.invert();
  if (nearEdge) nearEdge->assign(out.size(), false);
  for (int32_t y = 0; y < dst.height(); ++y)
    for (int32_t x = 0; x < dst.width(); ++x) {
      Point q = inv.transformPoint({x + 0.5, y + 0.5});
      // Within a hair of a pixel border the fixed-point stepping may pick the neighbour.
      auto close = [](double v) {
        return v != std::round(v) && std::fabs(v - std::round(v)) < 1e-6;
      };
      if (nearEdge && (close(q.x) || close(q.y))) (*nearEdge)[size_t(y) * dst.width() + x] = true;
      if (q.x < 0 || q.y < 0 || q.x >= src.width() || q.y >= src.height()) continue;
      uint32_t& d = out[size_t(y) * dst.width() + x];
      d = Blend::pixel(BlendMode::Normal, d,
                       src.getPixel32(int32_t(std::floor(q.x)), int32_t(std::floor(q.y))),
                       !dst.transparent());
    }
  return out;
}

int32_t channelDiff(uint32_t a, uint32_t b) {
  int32_t worst = 0;
  for (int s = 0; s < 32; s += 8)
    worst = std::max(worst, std::abs(int32_t((a >> s) & 0xFF) - int32_t((b >> s) & 0xFF)));
  return worst;
}

// Bilinear at a source point (pixel centres at half-integers), taps clamped to the region,
// colours weighted by alpha: the result premultiplied, as doubles (alpha, then colours).
std::array<double, 4> idealBilinear(const BitmapData& src, const PixelRect& reg, double u,
                                    double v) {
  const double us = u - 0.5, vs = v - 0.5;
  const int32_t x0 = int32_t(std::floor(us)), y0 = int32_t(std::floor(vs));
  const double fx = us - x0, fy = vs - y0;
  std::array<double, 4> r{};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const uint32_t p = src.getPixel32(std::clamp(x0 + i, reg.x0, reg.x1 - 1),
                                        std::clamp(y0 + j, reg.y0, reg.y1 - 1));
      const double w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy), a = p >> 24;
      r[0] += w * a;
      for (int c = 0; c < 3; ++c) r[1 + c] += w * a * ((p >> (16 - 8 * c)) & 0xFF) / 255;
    }
  return r;
}

// Premultiplied difference, so that the colour of nearly clear pixels does not count.
double premultipliedDiff(uint32_t got, const std::array<double, 4>& e) {
  double worst = std::fabs(double(got >> 24) - e[0]);
  for (int c = 0; c < 3; ++c)
    worst = std::max(
        worst, std::fabs(double(got >> 24) * ((got >> (16 - 8 * c)) & 0xFF) / 255 - e[1 + c]));
  return worst;
}

}  // namespace

TEST(BitmapData, ConstructionDefaultsAndLimits) {
  auto white = make<BitmapData>(3, 2);
  EXPECT_EQ(white->width(), 3);
  EXPECT_EQ(white->height(), 2);
  EXPECT_TRUE(white->transparent());
  EXPECT_EQ(white->getPixel32(2, 1), 0xFFFFFFFFu);
  EXPECT_EQ(white->rect(), Rectangle(0, 0, 3, 2));
  // An opaque bitmap forces alpha on its fill.
  EXPECT_EQ(make<BitmapData>(1, 1, false, 0x00123456)->getPixel32(0, 0), 0xFF123456u);
  EXPECT_EQ(make<BitmapData>(0, 0)->width(), 0);  // legal, no pixels
  EXPECT_NO_THROW(make<BitmapData>(BitmapData::MAX_DIMENSION, 1));
  EXPECT_THROW(make<BitmapData>(-1, 4), Error);
  EXPECT_THROW(make<BitmapData>(BitmapData::MAX_DIMENSION + 1, 1), Error);
  EXPECT_THROW(make<BitmapData>(BitmapData::MAX_DIMENSION, BitmapData::MAX_DIMENSION), Error);

  auto byName = vellum::core::Reflect::createInstance("vellum.display.BitmapData", {2, 3});
  auto made = vellum::core::cast<BitmapData>(byName);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->height(), 3);
  EXPECT_EQ(made->getPixel32(1, 1), 0xFFFFFFFFu);
}

TEST(BitmapData, PixelAccess) {
  auto b = make<BitmapData>(4, 3, true, 0);
  b->setPixel32(1, 1, 0x80112233);
  EXPECT_EQ(b->getPixel32(1, 1), 0x80112233u);
  EXPECT_EQ(b->getPixel(1, 1), 0x112233u);
  b->setPixel(1, 1, 0xFFAABBCC);  // the colour only; alpha kept
  EXPECT_EQ(b->getPixel32(1, 1), 0x80AABBCCu);
  // Outside: reads 0, writes nothing (x = width is relied on).
  EXPECT_EQ(b->getPixel32(4, 0), 0u);
  EXPECT_EQ(b->getPixel32(-1, 0), 0u);
  b->setPixel32(4, 0, 0xFFFFFFFF);
  b->setPixel32(0, -1, 0xFFFFFFFF);
  EXPECT_EQ(pixels(*b), std::vector<uint32_t>({0, 0, 0, 0, 0, 0x80AABBCC, 0, 0, 0, 0, 0, 0}));
  auto opaque = make<BitmapData>(2, 2, false, 0);
  opaque->setPixel32(0, 0, 0x00123456);
  EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF123456u);
  uint64_t v = opaque->version();
  opaque->setPixel32(1, 0, 1);
  EXPECT_GT(opaque->version(), v);
}

TEST(BitmapData, FillRectClipsAndReplacesAlpha) {
  auto b = make<BitmapData>(4, 3, true, 0xFF0000FF);
  b->fillRect(Rectangle(2.9, -5, 10, 6.5), 0x00000000);  // truncated to (2, -5, 10, 6)
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x)
      EXPECT_EQ(b->getPixel32(x, y), x >= 2 && y < 1 ? 0u : 0xFF0000FFu) << x << "," << y;
  auto opaque = make<BitmapData>(2, 2, false);
  opaque->fillRect(opaque->rect(), 0x00ABCDEF);
  EXPECT_EQ(opaque->getPixel32(1, 1), 0xFFABCDEFu);
}

// Clipping against both bitmaps, including rectangles that start outside the source and
// points outside the destination.
TEST(BitmapData, CopyPixelsClipsToBothBitmaps) {
  struct Case {
    Rectangle r;
    Point p;
  };
  const Case cases[] = {
      {{0, 0, 8, 6}, {0, 0}},   {{-3, -2, 6, 5}, {1, 1}}, {{5, 4, 10, 10}, {7, 5}},
      {{2, 1, 4, 3}, {-2, -1}}, {{0, 0, 8, 6}, {10, 0}},  {{1.9, 1.9, 3.9, 2.9}, {0.5, 0.7}},
      {{0, 0, 0, 5}, {0, 0}},   {{8, 0, 3, 3}, {0, 0}},   {{-20, -20, 100, 100}, {-1, 2}},
      {{0, 0, 8, 6}, {9, 6}},
  };
  auto src = pattern(8, 6, true);
  for (bool transparent : {true, false})
    for (bool merge : {false, true})
      for (const Case& c : cases) {
        auto dst = make<BitmapData>(10, 7, transparent, 0xC0405060);
        auto expect = referenceCopy(*src, *dst, c.r, c.p, merge);
        dst->copyPixels(*src, c.r, c.p, merge);
        EXPECT_EQ(pixels(*dst), expect) << c.r.toString() << " " << c.p.toString() << " merge "
                                        << merge << " transparent " << transparent;
      }
}

TEST(BitmapData, CopyPixelsWithoutMergeReplacesAlpha) {
  auto dst = make<BitmapData>(2, 1, true, 0xFF00FF00);
  auto src = make<BitmapData>(1, 1, true, 0x00000000);
  dst->copyPixels(*src, src->rect(), Point(1, 0));
  EXPECT_EQ(dst->getPixel32(0, 0), 0xFF00FF00u);
  EXPECT_EQ(dst->getPixel32(1, 0), 0u);
  // Merged, half red over opaque green.
  src->setPixel32(0, 0, 0x80FF0000);
  dst->copyPixels(*src, src->rect(), Point(0, 0), true);
  EXPECT_LE(channelDiff(dst->getPixel32(0, 0), 0xFF807F00), 1);
}

TEST(BitmapData, CopyPixelsOntoItselfOverlapping) {
  for (Point shift : {Point(1, 0), Point(-1, 0), Point(0, 2), Point(-2, -1), Point(3, 1)})
    for (bool merge : {false, true}) {
      auto b = pattern(6, 5, true);
      auto before = b->clone();
      auto expect = referenceCopy(*before, *b, b->rect(), shift, merge);
      b->copyPixels(*b, b->rect(), shift, merge);
      EXPECT_EQ(pixels(*b), expect) << shift.toString() << " merge " << merge;
    }
}

TEST(BitmapData, CopyPixelsThroughAnAlphaBitmap) {
  auto src = make<BitmapData>(3, 1, true, 0xFF102030);
  auto mask = make<BitmapData>(2, 1, true, 0);
  mask->setPixel32(0, 0, 0x80000000);
  mask->setPixel32(1, 0, 0xFF000000);
  auto dst = make<BitmapData>(3, 1, true, 0);
  // Source column 1 meets mask column 0; column 2 meets column 1; column 0 lies off the
  // mask, so its alpha becomes 0.
  Point alphaAt(-1, 0);
  dst->copyPixels(*src, src->rect(), Point(0, 0), mask.get(), &alphaAt, false);
  EXPECT_EQ(dst->getPixel32(0, 0), 0x00102030u);
  EXPECT_EQ(dst->getPixel32(1, 0), 0x80102030u);
  EXPECT_EQ(dst->getPixel32(2, 0), 0xFF102030u);
}

TEST(BitmapData, DrawWithIdentityAndWholeTranslationsIsACopy) {
  auto src = pattern(7, 5, true);
  for (Point at : {Point(0, 0), Point(3, -2), Point(-4, 1), Point(6, 3)})
    for (bool smoothing : {false, true}) {
      auto a = make<BitmapData>(9, 6, true, 0x80FFFFFF);
      auto b = a->clone();
      Matrix m(1, 0, 0, 1, at.x, at.y);
      a->draw(*src, &m, nullptr, BlendMode::Normal, nullptr, smoothing);
      b->copyPixels(*src, src->rect(), at, true);
      EXPECT_EQ(pixels(*a), pixels(*b)) << at.toString() << " smoothing " << smoothing;
    }
  // No matrix at all is the identity.
  auto a = make<BitmapData>(7, 5, false, 0);
  a->draw(*src);
  auto b = make<BitmapData>(7, 5, false, 0);
  b->copyPixels(*src, src->rect(), Point(), true);
  EXPECT_EQ(pixels(*a), pixels(*b));
}

// Nearest sampling through scales, mirrors, quarter turns, rotations and shears, against the
// definition evaluated per pixel.
TEST(BitmapData, DrawNearestThroughAffineMatrices) {
  auto src = pattern(9, 7, true);
  std::vector<Matrix> ms = {
      Matrix(2, 0, 0, 2, 1, 0),  Matrix(0.5, 0, 0, 0.5, 0, 0), Matrix(1, 0, 0, 1, 0.6, 2.5),
      Matrix(-1, 0, 0, 1, 9, 0), Matrix(1, 0, 0, -2, 0, 14),   Matrix(0, 1, -1, 0, 7, 0),
      Matrix(0, -1, 1, 0, 0, 9), Matrix(1, 0, 0.5, 1, 0, 0),   Matrix(3, 0, 0, 0.25, -2, 1),
  };
  Matrix rot;
  rot.rotate(std::numbers::pi / 6);
  rot.translate(6, 1);
  ms.push_back(rot);
  Matrix big;
  big.createBox(2.7, 1.9, 2.0, 12, 8);
  ms.push_back(big);
  for (const Matrix& m : ms) {
    auto dst = make<BitmapData>(20, 16, true, 0x40000000);
    std::vector<bool> edge;
    auto expect = referenceDraw(*src, *dst, m, &edge);
    dst->draw(*src, &m);
    auto got = pixels(*dst);
    size_t checked = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      if (edge[i]) continue;
      ++checked;
      EXPECT_EQ(got[i], expect[i]) << m.toString() << " pixel " << i;
    }
    EXPECT_GT(checked, got.size() * 9 / 10);
  }
}

TEST(BitmapData, DrawBilinearSmoothing) {
  // 2 × 2 of four colours, enlarged four times: inner pixels blend, edges clamp.
  auto src = make<BitmapData>(2, 2, false, 0);
  const uint32_t c[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  for (int i = 0; i < 4; ++i) src->setPixel32(i % 2, i / 2, c[i]);
  Matrix m(4, 0, 0, 4, 0, 0);
  auto nearest = make<BitmapData>(8, 8, false, 0);
  nearest->draw(*src, &m);
  EXPECT_EQ(nearest->getPixel32(3, 3), c[0]);
  EXPECT_EQ(nearest->getPixel32(4, 3), c[1]);

  auto smooth = make<BitmapData>(8, 8, false, 0);
  smooth->draw(*src, &m, nullptr, BlendMode::Normal, nullptr, true);
  auto ideal = [&](int32_t x, int32_t y) {
    double u = std::clamp((x + 0.5) / 4 - 0.5, 0.0, 1.0),
           v = std::clamp((y + 0.5) / 4 - 0.5, 0.0, 1.0);
    uint32_t out = 0xFF000000;
    for (int s = 0; s < 24; s += 8) {
      auto ch = [&](int i) { return double((c[i] >> s) & 0xFF); };
      double val =
          (1 - u) * (1 - v) * ch(0) + u * (1 - v) * ch(1) + (1 - u) * v * ch(2) + u * v * ch(3);
      out |= uint32_t(std::lround(val)) << s;
    }
    return out;
  };
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x)
      EXPECT_LE(channelDiff(smooth->getPixel32(x, y), ideal(x, y)), 1) << x << "," << y;
  EXPECT_EQ(smooth->getPixel32(0, 0), c[0]);  // clamped corner
  EXPECT_NE(smooth->getPixel32(3, 3), c[0]);

  // Next to a transparent pixel the colour does not darken: alpha falls, colour stays.
  auto edge = make<BitmapData>(2, 1, true, 0);
  edge->setPixel32(0, 0, 0xFFFF0000);
  auto out = make<BitmapData>(8, 1, true, 0);
  Matrix wide(4, 0, 0, 1, 0, 0);
  out->draw(*edge, &wide, nullptr, BlendMode::Normal, nullptr, true);
  uint32_t mid = out->getPixel32(4, 0);  // u = 0.625 between the two
  EXPECT_NEAR(double(mid >> 24), 255 * 0.375, 1.0);
  EXPECT_EQ(mid & 0x00FFFFFFu, 0x00FF0000u);
}

// Smoothing through turns and scales, on opaque and on translucent pictures, against the
// definition; the drawn pixels are those whose centres map inside the picture.
TEST(BitmapData, DrawBilinearThroughAffineMatrices) {
  for (bool transparent : {false, true}) {
    // Neighbours differ in colour and alpha, so weighting colours by alpha shows.
    auto src = make<BitmapData>(9, 7, transparent, 0);
    const uint32_t colours[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int32_t y = 0; y < 7; ++y)
      for (int32_t x = 0; x < 9; ++x)
        src->setPixel32(x, y, uint32_t(30 + (x * 70 + y * 50) % 226) << 24 | colours[(x + y) % 3]);
    Matrix rot;
    rot.rotate(0.7);
    rot.translate(8, 1);
    Matrix box;
    box.createBox(2.5, 1.7, -2.2, 14, 12);
    for (const Matrix& m : {rot, box, Matrix(3, 0, 0, 2.5, -1, 0.5)}) {
      auto dst = make<BitmapData>(20, 16, true, 0);
      dst->draw(*src, &m, nullptr, BlendMode::Normal, nullptr, true);
      Matrix inv = m;
      inv.invert();
      // A turned draw softens its edges as a tile does: the rim half a pixel either side of
      // an edge is covered partly, so only pixels inside it sample plainly.
      const bool turned = m.b != 0 || m.c != 0;
      const double pu = turned ? 0.5 * std::hypot(inv.a, inv.c) : 0;
      const double pv = turned ? 0.5 * std::hypot(inv.b, inv.d) : 0;
      int drawn = 0;
      for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 20; ++x) {
          Point q = inv.transformPoint({x + 0.5, y + 0.5});
          if (q.x < pu || q.y < pv || q.x >= 9 - pu || q.y >= 7 - pv) continue;
          ++drawn;
          EXPECT_LE(premultipliedDiff(dst->getPixel32(x, y),
                                      idealBilinear(*src, src->bounds(), q.x, q.y)),
                    1.5)
              << m.toString() << " at " << x << "," << y << " transparent " << transparent;
        }
      EXPECT_GT(drawn, 40);
    }
  }
}

// A turned, smoothed bitmap draw is the tile draw of the same region: a camera's blit buffer
// and its tile batches must give one picture.
TEST(BitmapData, TurnedSmoothedDrawsAreTheTileDraw) {
  auto src = make<BitmapData>(9, 7, true, 0);
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 9; ++x)
      src->setPixel32(x, y,
                      uint32_t(60 + (x * 37 + y * 23) % 190) << 24 | uint32_t(x * 28) << 16 |
                          uint32_t(y * 36) << 8 | 0x40);
  auto sheet = make<vellum::display::Tilesheet>(src);
  for (double turn : {0.3, -1.2, 2.0}) {
    Matrix m(1.3 * std::cos(turn), 1.3 * std::sin(turn), -std::sin(turn), std::cos(turn), 10.25,
             8.5);
    auto drawn = make<BitmapData>(24, 20, true, 0xFF102030);
    auto tiled = drawn->clone();
    drawn->draw(*src, &m, nullptr, BlendMode::Normal, nullptr, true);
    vellum::render::TileRasterizer tiles;
    const std::vector<double> record{m.tx, m.ty, 0, 0, 9, 7, m.a, m.b, m.c, m.d, 1};
    tiles.draw(*tiled, tiled->bounds(), *sheet, record, 0x38, true, Matrix(), nullptr);
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 24; ++x)
        ASSERT_EQ(drawn->getPixel32(x, y), tiled->getPixel32(x, y)) << turn << " " << x << "," << y;
  }
}

// The region drawn is all smoothing reads: a tile's neighbours in its sheet do not bleed in,
// and a region one pixel wide still smooths along its length.
TEST(BitmapData, DrawRegionSmoothsOnlyInsideTheRegion) {
  auto sheet = make<BitmapData>(6, 3, false, 0xFFFF0000);
  sheet->fillRect(Rectangle(2, 0, 2, 3), 0xFF00FF00);
  auto dst = make<BitmapData>(8, 12, false, 0);
  Matrix m(4, 0, 0, 4, -8, 0);  // the green tile, columns 2 and 3, four times larger
  dst->drawBitmapRegion(*sheet, PixelRect(2, 0, 4, 3), m, nullptr, BlendMode::Normal, dst->bounds(),
                        true);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 8; ++x) ASSERT_EQ(dst->getPixel32(x, y), 0xFF00FF00u) << x << "," << y;

  auto column = make<BitmapData>(1, 3, false, 0xFF000000);
  column->setPixel32(0, 2, 0xFFFFFFFF);
  auto tall = make<BitmapData>(2, 12, false, 0);
  Matrix up(2, 0, 0, 4, 0, 0);
  tall->draw(*column, &up, nullptr, BlendMode::Normal, nullptr, true);
  for (int32_t y = 0; y < 12; ++y)
    EXPECT_LE(premultipliedDiff(tall->getPixel32(1, y),
                                idealBilinear(*column, column->bounds(), 0.75, (y + 0.5) / 4)),
              1.0)
        << y;
  EXPECT_EQ(tall->getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(tall->getPixel32(0, 11), 0xFFFFFFFFu);
}

TEST(BitmapData, DrawWithColourTransformBlendModeAndClip) {
  auto src = pattern(6, 4, true);
  ColorTransform ct(0.5, 1, 2, 0.75, 10, -20, 0, 5);
  for (BlendMode mode :
       {BlendMode::Normal, BlendMode::Multiply, BlendMode::Add, BlendMode::Erase}) {
    auto dst = make<BitmapData>(6, 4, true, 0xC0808080);
    auto expect = pixels(*dst);
    const Blend::Tint t = Blend::prepare(ct);
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 6; ++x) {
        uint32_t& d = expect[size_t(y) * 6 + x];
        d = Blend::pixel(mode, d, Blend::tintPixel(t, src->getPixel32(x, y)), false);
      }
    dst->draw(*src, nullptr, &ct, mode);
    EXPECT_EQ(pixels(*dst), expect) << int(mode);
  }
  // A pixel is inside the clip when its centre is: columns 1 and 2 of (1.5, 0, 2, 10).
  auto dst = make<BitmapData>(5, 2, true, 0);
  auto solid = make<BitmapData>(5, 2, true, 0xFF00FF00);
  Rectangle clip(1.5, 0, 2, 10);
  dst->draw(*solid, nullptr, nullptr, BlendMode::Normal, &clip);
  for (int32_t x = 0; x < 5; ++x)
    EXPECT_EQ(dst->getPixel32(x, 1), x == 1 || x == 2 ? 0xFF00FF00u : 0u) << x;
}

TEST(BitmapData, DrawEdgeCases) {
  auto b = pattern(5, 4, false);
  auto before = pixels(*b);
  // Into itself: the copy it reads is the picture before the draw.
  Matrix shift(1, 0, 0, 1, 1, 0);
  b->draw(*b, &shift);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 1; x < 5; ++x) EXPECT_EQ(b->getPixel32(x, y), before[size_t(y) * 5 + x - 1]);
  Matrix twice(2, 0, 0, 2, 0, 0);
  auto c = pattern(5, 4, false);
  auto copy = c->clone();
  c->draw(*c, &twice);
  auto expect = referenceDraw(*copy, *copy, twice);
  EXPECT_EQ(pixels(*c), expect);

  // Singular and non-finite matrices, empty clips and disposed bitmaps draw nothing.
  auto dst = make<BitmapData>(4, 4, true, 0x11223344);
  auto ref = pixels(*dst);
  Matrix flat(0, 0, 0, 0, 1, 1), bad(std::numeric_limits<double>::quiet_NaN(), 0, 0, 1, 0, 0);
  dst->draw(*b, &flat);
  dst->draw(*b, &bad);
  Rectangle none(0, 0, 0, 4);
  dst->draw(*b, nullptr, nullptr, BlendMode::Normal, &none);
  auto gone = pattern(3, 3, false);
  gone->dispose();
  dst->draw(*gone);
  EXPECT_EQ(pixels(*dst), ref);
  gone->draw(*b);
  EXPECT_EQ(gone->width(), 0);
}

TEST(BitmapData, ColorTransformOverARectangle) {
  auto b = make<BitmapData>(3, 2, true, 0x80102030);
  b->colorTransform(Rectangle(1, 0, 5, 1), ColorTransform(-1, -1, -1, 1, 255, 255, 255, 0));
  EXPECT_EQ(b->getPixel32(0, 0), 0x80102030u);
  EXPECT_EQ(b->getPixel32(1, 0), 0x80EFDFCFu);
  EXPECT_EQ(b->getPixel32(2, 0), 0x80EFDFCFu);
  EXPECT_EQ(b->getPixel32(2, 1), 0x80102030u);
  b->colorTransform(b->rect(), ColorTransform(1, 1, 1, 0.5));
  EXPECT_EQ(b->getPixel32(0, 1), 0x40102030u);
  auto opaque = make<BitmapData>(2, 1, false, 0xFF808080);
  opaque->colorTransform(opaque->rect(), ColorTransform(0.5, 1, 1, 0));
  EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF408080u);
}

TEST(BitmapData, ThresholdEqualsReplacesExactValues) {
  auto b = make<BitmapData>(4, 2, true, 0xFF00FF00);
  b->setPixel32(1, 0, 0xFFFF00FF);
  b->setPixel32(3, 1, 0xFFFF00FF);
  b->setPixel32(2, 1, 0xFEFF00FF);  // differs only in alpha: stays
  EXPECT_EQ(b->threshold(*b, b->rect(), Point(), "==", 0xFFFF00FF, 0, 0xFFFFFFFF, false), 2u);
  EXPECT_EQ(b->getPixel32(1, 0), 0u);
  EXPECT_EQ(b->getPixel32(3, 1), 0u);
  EXPECT_EQ(b->getPixel32(2, 1), 0xFEFF00FFu);
  EXPECT_EQ(b->getPixel32(0, 0), 0xFF00FF00u);

  // Masked, from another bitmap at an offset, copying the rest.
  auto src = make<BitmapData>(2, 1, true, 0x11123456);
  src->setPixel32(1, 0, 0x22AA3456);
  auto dst = make<BitmapData>(3, 1, false, 0xFF000000);
  EXPECT_EQ(dst->threshold(*src, src->rect(), Point(1, 0), "==", 0x00120000, 0x000000FF, 0x00FF0000,
                           true),
            1u);
  EXPECT_EQ(dst->getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(dst->getPixel32(1, 0), 0xFF0000FFu);  // matched; opaque keeps alpha
  EXPECT_EQ(dst->getPixel32(2, 0), 0xFFAA3456u);  // copied

  struct Op {
    const char* op;
    uint32_t expectCount;
  };
  auto row = make<BitmapData>(3, 1, true, 0);
  for (Op o : {Op{"<", 1}, Op{"<=", 2}, Op{">", 1}, Op{">=", 2}, Op{"!=", 2}}) {
    row->setPixel32(0, 0, 5);
    row->setPixel32(1, 0, 6);
    row->setPixel32(2, 0, 0x80000000);
    EXPECT_EQ(row->threshold(*row, row->rect(), Point(), o.op, 6, 1), o.expectCount) << o.op;
  }
  EXPECT_THROW(row->threshold(*row, row->rect(), Point(), "=", 6, 1), Error);
}

TEST(BitmapData, FloodFillFillsTheConnectedArea) {
  // (0, 0) touches the filled area only across a corner.
  const char* map[] = {
      ".#...",
      "#..#.",
      "##.#.",
      "...#.",
  };
  auto b = make<BitmapData>(5, 4, true, 0);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) b->setPixel32(x, y, map[y][x] == '#' ? 0xFF000000 : 0xFFFFFFFF);
  b->floodFill(2, 0, 0xFFFF0000);
  const char* expect[] = {
      ".#RRR",
      "#RR#R",
      "##R#R",
      "RRR#R",
  };
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      uint32_t e = expect[y][x] == '#' ? 0xFF000000 : expect[y][x] == 'R' ? 0xFFFF0000 : 0xFFFFFFFF;
      EXPECT_EQ(b->getPixel32(x, y), e) << x << "," << y;  // no leak through the diagonal
    }
  auto copy = pixels(*b);
  b->floodFill(0, 0, 0xFFFFFFFF);  // already that colour
  b->floodFill(9, 9, 0xFF00FF00);  // outside
  EXPECT_EQ(pixels(*b), copy);
  // A large area fills without recursion.
  auto big = make<BitmapData>(1500, 1500, true, 0);
  big->setPixel32(700, 700, 1);
  big->floodFill(0, 0, 0xFF0000FF);
  EXPECT_EQ(big->getPixel32(1499, 1499), 0xFF0000FFu);
  EXPECT_EQ(big->getPixel32(700, 700), 1u);
}

TEST(BitmapData, CopyChannel) {
  auto src = make<BitmapData>(2, 1, true, 0xFF804020);
  auto dst = make<BitmapData>(2, 1, true, 0xFF112233);
  dst->copyChannel(*src, src->rect(), Point(1, 0), BitmapDataChannel::RED,
                   BitmapDataChannel::ALPHA);
  EXPECT_EQ(dst->getPixel32(0, 0), 0xFF112233u);
  EXPECT_EQ(dst->getPixel32(1, 0), 0x80112233u);
  dst->copyChannel(*src, src->rect(), Point(), BitmapDataChannel::BLUE, BitmapDataChannel::GREEN);
  EXPECT_EQ(dst->getPixel32(0, 0), 0xFF112033u);
  auto opaque = make<BitmapData>(1, 1, false, 0xFF000000);
  opaque->copyChannel(*src, src->rect(), Point(), BitmapDataChannel::RED, BitmapDataChannel::ALPHA);
  EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF000000u);
  EXPECT_THROW(dst->copyChannel(*src, src->rect(), Point(), 3, 8), Error);
}

TEST(BitmapData, ColorBoundsRect) {
  auto b = make<BitmapData>(10, 10, true, 0);
  EXPECT_EQ(b->getColorBoundsRect(0xFF000000, 0, false), Rectangle());
  b->setPixel32(2, 3, 0xFF000000);
  b->setPixel32(5, 7, 0x01FFFFFF);
  EXPECT_EQ(b->getColorBoundsRect(0xFF000000, 0, false), Rectangle(2, 3, 4, 5));
  EXPECT_EQ(b->getColorBoundsRect(0xFF000000, 0xFF000000, true), Rectangle(2, 3, 1, 1));
  EXPECT_EQ(b->getColorBoundsRect(0xFFFFFFFF, 0, true), Rectangle(0, 0, 10, 10));
}

TEST(BitmapData, PixelsAsBytesAndVectors) {
  auto b = make<BitmapData>(3, 2, true, 0);
  b->setPixel32(1, 0, 0x11223344);
  b->setPixel32(2, 1, 0xAABBCCDD);
  auto bytes = b->getPixels(Rectangle(1, 0, 5, 5));  // clipped to 2 × 2
  EXPECT_EQ(bytes, std::vector<uint8_t>(
                       {0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD}));
  auto c = make<BitmapData>(3, 2, true, 0xFFFFFFFF);
  c->setPixels(Rectangle(1, 0, 2, 2), bytes);
  EXPECT_EQ(c->getPixel32(1, 0), 0x11223344u);
  EXPECT_EQ(c->getPixel32(2, 1), 0xAABBCCDDu);
  EXPECT_EQ(c->getPixel32(0, 0), 0xFFFFFFFFu);
  // Running out of bytes fails after writing what there was.
  auto d = make<BitmapData>(2, 2, true, 0);
  EXPECT_THROW(d->setPixels(d->rect(), std::vector<uint8_t>{1, 2, 3, 4, 5, 6}), Error);
  EXPECT_EQ(d->getPixel32(0, 0), 0x01020304u);
  EXPECT_EQ(d->getPixel32(1, 0), 0u);

  EXPECT_EQ(b->getVector(b->rect()), pixels(*b));
  auto e = make<BitmapData>(3, 2, false, 0);
  e->setVector(Rectangle(0, 1, 3, 1), {1, 2, 3});
  EXPECT_EQ(e->getVector(e->rect()), std::vector<uint32_t>({0xFF000000, 0xFF000000, 0xFF000000,
                                                            0xFF000001, 0xFF000002, 0xFF000003}));
  EXPECT_THROW(e->setVector(e->rect(), {1, 2}), Error);
}

TEST(BitmapData, ScrollKeepsTheUncoveredPixels) {
  auto b = pattern(4, 3, false);
  auto before = b->clone();
  b->scroll(1, -1);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) {
      uint32_t e = (x >= 1 && y <= 1) ? before->getPixel32(x - 1, y + 1) : before->getPixel32(x, y);
      EXPECT_EQ(b->getPixel32(x, y), e) << x << "," << y;
    }
}

TEST(BitmapData, CloneIsIndependent) {
  auto a = pattern(3, 3, true);
  auto b = a->clone();
  EXPECT_EQ(pixels(*a), pixels(*b));
  EXPECT_EQ(b->transparent(), true);
  b->setPixel32(0, 0, 0);
  EXPECT_NE(a->getPixel32(0, 0), 0u);
}

TEST(BitmapData, DisposedBitmapStaysSafe) {
  auto live = pattern(4, 4, true);
  auto b = pattern(4, 4, true);
  b->dispose();
  b->dispose();
  EXPECT_TRUE(b->disposed());
  EXPECT_EQ(b->width(), 0);
  EXPECT_EQ(b->getPixel32(0, 0), 0u);
  b->setPixel32(0, 0, 1);
  b->setPixel(0, 0, 1);
  b->fillRect(Rectangle(0, 0, 4, 4), 1);
  b->copyPixels(*live, live->rect(), Point(), true);
  b->draw(*live);
  b->colorTransform(Rectangle(0, 0, 4, 4), ColorTransform(0, 0, 0, 0));
  b->floodFill(0, 0, 1);
  b->scroll(1, 1);
  EXPECT_EQ(b->threshold(*live, live->rect(), Point(), "==", 0, 1), 0u);
  b->copyChannel(*live, live->rect(), Point(), 1, 8);
  EXPECT_TRUE(b->getPixels(Rectangle(0, 0, 4, 4)).empty());
  EXPECT_EQ(b->getColorBoundsRect(0xFFFFFFFF, 0, false), Rectangle());
  EXPECT_EQ(b->clone()->width(), 0);
  // As a source it gives nothing.
  auto before = pixels(*live);
  live->copyPixels(*b, Rectangle(0, 0, 4, 4), Point(), false);
  live->draw(*b);
  EXPECT_EQ(pixels(*live), before);
}

TEST(BitmapData, AdoptPixels) {
  auto b = make<BitmapData>(16, 16);
  b->adoptPixels(2, 1, {0x00112233, 0x80445566}, false);
  EXPECT_EQ(b->width(), 2);
  EXPECT_EQ(b->getPixel32(0, 0), 0xFF112233u);
  EXPECT_FALSE(b->transparent());
  EXPECT_THROW(b->adoptPixels(2, 2, {1, 2, 3}), Error);
  EXPECT_THROW(BitmapData::fromImageData(BitmapData::MAX_DIMENSION + 1, 0, {}), Error);
}

namespace {

// A bitmap of one colour whose rows have their own store, as a twin of a fresh one.
Ref<BitmapData> ownedPlain(int32_t w, int32_t h, uint32_t fill, bool transparent = true) {
  auto b = make<BitmapData>(w, h, transparent, fill);
  b->data();
  return b;
}

}  // namespace

// A fresh bitmap keeps one row for all until it is written: every write gives the rows their
// store first, so it changes what it writes and nothing else, exactly as on a twin whose rows
// were made at once; a fill of the whole bitmap makes it one row again.
TEST(BitmapData, AFreshBitmapSharesOneRowUntilWritten) {
  constexpr uint32_t FILL = 0x80112233u;
  auto fresh = make<BitmapData>(6, 5, true, FILL);
  EXPECT_TRUE(fresh->plain());
  EXPECT_EQ(fresh->readRows().step, 0u);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 6; ++x) ASSERT_EQ(fresh->getPixel32(x, y), FILL);
  EXPECT_EQ(fresh->getPixel32(6, 0), 0u);
  EXPECT_EQ(fresh->getPixel32(0, 5), 0u);
  // An opaque one reads opaque, and one row high or empty has nothing to share.
  EXPECT_EQ(make<BitmapData>(3, 3, false, 0x00445566u)->getPixel32(2, 2), 0xFF445566u);
  EXPECT_FALSE(make<BitmapData>(4, 1, true, FILL)->plain());
  EXPECT_FALSE(make<BitmapData>(0, 4, true, FILL)->plain());

  auto other = pattern(4, 4, true);
  const struct {
    const char* what;
    void (*write)(BitmapData&, const BitmapData&);
  } writes[] = {
      {"setPixel32", [](BitmapData& b, const BitmapData&) { b.setPixel32(2, 3, 0xFF00FF00u); }},
      {"setPixel", [](BitmapData& b, const BitmapData&) { b.setPixel(1, 4, 0x0000FFu); }},
      {"fillRect of a part",
       [](BitmapData& b, const BitmapData&) { b.fillRect(Rectangle(1, 1, 3, 2), 0x40FFFFFFu); }},
      {"fillRect of whole rows",
       [](BitmapData& b, const BitmapData&) { b.fillRect(Rectangle(0, 2, 6, 2), 0xFF000000u); }},
      {"data", [](BitmapData& b, const BitmapData&) { b.data()[7] = 0x12345678u; }},
      {"row", [](BitmapData& b, const BitmapData&) { b.row(4)[5] = 0x87654321u; }},
      {"copyPixels",
       [](BitmapData& b, const BitmapData& o) { b.copyPixels(o, o.rect(), Point(2, 1), true); }},
      {"copyPixels onto itself",
       [](BitmapData& b, const BitmapData&) {
         b.setPixel32(0, 0, 0xFFFF0000u);
         b.copyPixels(b, Rectangle(0, 0, 3, 3), Point(1, 1));
       }},
      {"draw",
       [](BitmapData& b, const BitmapData& o) {
         const Matrix m(1.5, 0, 0, 1.25, 0.5, 0.25);
         b.draw(o, &m, nullptr, BlendMode::Normal, nullptr, true);
       }},
      {"colorTransform",
       [](BitmapData& b, const BitmapData&) {
         b.colorTransform(Rectangle(0, 3, 6, 1), ColorTransform(0.5, 1, 2, 1, 10, 0, 0, 0));
       }},
      {"setPixels",
       [](BitmapData& b, const BitmapData&) {
         b.setPixels(Rectangle(4, 0, 2, 2), std::vector<uint8_t>(16, 0x7F));
       }},
      {"floodFill", [](BitmapData& b, const BitmapData&) { b.floodFill(0, 0, 0xFF0000FFu); }},
      {"scroll",
       [](BitmapData& b, const BitmapData&) {
         b.setPixel32(5, 4, 0xFFABCDEFu);
         b.scroll(-2, -1);
       }},
      {"copyChannel",
       [](BitmapData& b, const BitmapData& o) {
         b.copyChannel(o, o.rect(), Point(1, 0), BitmapDataChannel::GREEN,
                       BitmapDataChannel::ALPHA);
       }},
  };
  // One colour again over rows that were written, each way it becomes so: the rows' store it
  // keeps serves the next write, which must not show what was there before.
  const struct {
    const char* what;
    void (*plainAgain)(BitmapData&, uint32_t fill);
  } agains[] = {
      {"fresh", [](BitmapData&, uint32_t) {}},
      {"filled whole", [](BitmapData& b, uint32_t fill) { b.fillRect(b.rect(), fill); }},
      {"copied over by a plain one",
       [](BitmapData& b, uint32_t fill) {
         b.copyPixels(*make<BitmapData>(6, 5, true, fill), b.rect(), Point(0, 0));
       }},
  };
  for (const auto& again : agains)
    for (const auto& w : writes) {
      auto b = std::string(again.what) == "fresh" ? make<BitmapData>(6, 5, true, FILL)
                                                  : pattern(6, 5, true);
      again.plainAgain(*b, FILL);
      ASSERT_TRUE(b->plain()) << again.what;
      auto twin = ownedPlain(6, 5, FILL);
      w.write(*b, *other);
      w.write(*twin, *other);
      EXPECT_FALSE(b->plain()) << again.what << ", " << w.what;
      EXPECT_EQ(pixels(*b), pixels(*twin)) << again.what << ", " << w.what;
    }

  // Filled whole, it is one row again, and still written pixel by pixel; tinted whole or
  // cloned, it stays one colour, the clone its own.
  auto b = pattern(6, 5, true);
  b->fillRect(b->rect(), 0xFF998877u);
  EXPECT_TRUE(b->plain());
  auto copy = b->clone();
  EXPECT_TRUE(copy->plain());
  EXPECT_EQ(pixels(*b), pixels(*ownedPlain(6, 5, 0xFF998877u)));
  auto tinted = pattern(6, 5, true);
  tinted->fillRect(tinted->rect(), 0xFF998877u);
  const ColorTransform half(0.5, 0.5, 0.5, 1, 0, 0, 0, 0);
  tinted->colorTransform(tinted->rect(), half);
  auto tintedTwin = ownedPlain(6, 5, 0xFF998877u);
  tintedTwin->colorTransform(tintedTwin->rect(), half);
  EXPECT_TRUE(tinted->plain());
  EXPECT_EQ(pixels(*tinted), pixels(*tintedTwin));
  copy->setPixel32(0, 0, 0);
  EXPECT_EQ(pixels(*b), pixels(*ownedPlain(6, 5, 0xFF998877u)));
  b->setPixel32(5, 4, 0);
  EXPECT_EQ(b->getPixel32(5, 4), 0u);
  EXPECT_EQ(b->getPixel32(5, 3), 0xFF998877u);
  EXPECT_EQ(copy->getPixel32(5, 4), 0xFF998877u);
  EXPECT_EQ(copy->getPixel32(0, 0), 0u);
}

// Read whole, cloned or handed on, a fresh bitmap gives its colour everywhere and stays one
// row; its clone is as independent as any other.
TEST(BitmapData, AFreshBitmapReadsWholeWithoutItsRows) {
  constexpr uint32_t FILL = 0xC0405060u;
  auto b = make<BitmapData>(5, 4, true, FILL);
  const auto want = pixels(*ownedPlain(5, 4, FILL));
  auto copy = b->clone();
  EXPECT_TRUE(copy->plain());
  EXPECT_EQ(b->getVector(b->rect()), want);
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 4; ++i) bytes.insert(bytes.end(), {0xC0, 0x40, 0x50, 0x60});
  EXPECT_EQ(b->getPixels(Rectangle(1, 1, 2, 2)), bytes);
  EXPECT_EQ(b->getColorBoundsRect(0xFFFFFFFF, FILL, true), b->rect());
  EXPECT_EQ(b->getColorBoundsRect(0xFF000000, 0xC0000000u, false), Rectangle());
  EXPECT_FALSE(b->encode(b->rect()).empty());
  EXPECT_TRUE(b->plain());
  copy->setPixel32(0, 0, 0);
  EXPECT_EQ(copy->getPixel32(0, 0), 0u);
  EXPECT_EQ(copy->getPixel32(0, 1), FILL);
  EXPECT_EQ(pixels(*b), want);
  auto heir = make<BitmapData>(5, 4, true, FILL)->disposeInto();
  EXPECT_TRUE(heir->plain());
  EXPECT_EQ(pixels(*heir), want);
}

// Drawn or copied from, a fresh bitmap gives the pixels its twin with rows of its own gives,
// through every kind of draw, and makes no rows for it.
TEST(BitmapData, AFreshBitmapDrawsAsItsTwinWithoutMakingItsRows) {
  const double a = std::cos(0.4), s = std::sin(0.4);
  const ColorTransform tint(0.5, 1, 0.75, 0.6, 20, -10, 0, 0);
  const struct {
    const char* what;
    Matrix m;
    bool smooth;
    const ColorTransform* ct;
    BlendMode mode;
  } draws[] = {
      {"whole pixels", Matrix(1, 0, 0, 1, 3, 2), false, nullptr, BlendMode::Normal},
      {"whole pixels tinted", Matrix(1, 0, 0, 1, -2, 4), true, &tint, BlendMode::Multiply},
      {"scaled", Matrix(1.7, 0, 0, 0.6, 1.3, 2.2), false, nullptr, BlendMode::Normal},
      {"scaled smoothly", Matrix(1.7, 0, 0, 2.6, 1.3, 2.2), true, &tint, BlendMode::Normal},
      {"turned", Matrix(a, s, -s, a, 9, 1), false, nullptr, BlendMode::Add},
      {"turned smoothly", Matrix(2 * a, s, -s, 1.5 * a, 9, 1), true, nullptr, BlendMode::Normal},
  };
  for (uint32_t fill : {0xFF3366CCu, 0x803366CCu, 0x00FFFFFFu})
    for (const auto& d : draws) {
      auto plain = make<BitmapData>(9, 7, true, fill);
      auto twin = ownedPlain(9, 7, fill);
      auto onto = pattern(24, 20, true), ontoTwin = pattern(24, 20, true);
      onto->draw(*plain, &d.m, d.ct, d.mode, nullptr, d.smooth);
      ontoTwin->draw(*twin, &d.m, d.ct, d.mode, nullptr, d.smooth);
      EXPECT_EQ(pixels(*onto), pixels(*ontoTwin)) << d.what << " " << std::hex << fill;
      EXPECT_TRUE(plain->plain()) << d.what;
    }
  for (bool merge : {false, true}) {
    auto plain = make<BitmapData>(9, 7, true, 0x80FF8040u);
    auto twin = ownedPlain(9, 7, 0x80FF8040u);
    auto onto = pattern(12, 12, true), ontoTwin = pattern(12, 12, true);
    onto->copyPixels(*plain, Rectangle(1, 1, 7, 5), Point(3, 4), merge);
    ontoTwin->copyPixels(*twin, Rectangle(1, 1, 7, 5), Point(3, 4), merge);
    EXPECT_EQ(pixels(*onto), pixels(*ontoTwin)) << merge;
    EXPECT_TRUE(plain->plain());
  }
}

// One colour copied over all of a bitmap leaves it one colour, with the pixels a copy from a
// twin with rows of its own gives, whether it replaces or blends onto one colour; over a part,
// or blended onto a picture, the rows are made as before.
TEST(BitmapData, OneColourCopiedOverAllOfABitmapLeavesItOneColour) {
  constexpr int32_t W = 7, H = 5;
  const struct {
    const char* what;
    Rectangle from;
    Point at;
    bool whole;
  } places[] = {
      {"the whole", Rectangle(0, 0, W, H), Point(), true},
      {"the whole, from within a larger one", Rectangle(2, 1, W, H), Point(), true},
      {"more than the whole, clipped", Rectangle(0, 0, W + 3, H + 3), Point(-2, -1), true},
      {"a part", Rectangle(0, 0, W - 1, H), Point(1, 0), false},
      {"all but a row", Rectangle(0, 0, W, H - 1), Point(), false},
  };
  for (uint32_t fill : {0xFF3366CCu, 0x803366CCu, 0x00FFFFFFu})
    for (bool sourceClear : {true, false})
      for (bool ontoPlain : {true, false})
        for (bool ontoClear : {true, false})
          for (bool merge : {false, true})
            for (const auto& p : places) {
              const std::string what = std::string(p.what) + (merge ? " merged" : " copied") +
                                       (ontoPlain ? " onto one colour" : " onto a picture") +
                                       (sourceClear ? "" : " from an opaque one") +
                                       (ontoClear ? "" : " into an opaque one");
              auto source = make<BitmapData>(W + 4, H + 4, sourceClear, fill);
              auto twin = ownedPlain(W + 4, H + 4, fill, sourceClear);
              auto onto = ontoPlain ? make<BitmapData>(W, H, ontoClear, 0x40A0B0C0u)
                                    : pattern(W, H, ontoClear);
              auto ontoTwin =
                  ontoPlain ? ownedPlain(W, H, 0x40A0B0C0u, ontoClear) : pattern(W, H, ontoClear);
              onto->copyPixels(*source, p.from, p.at, merge);
              ontoTwin->copyPixels(*twin, p.from, p.at, merge);
              const bool blends = merge && sourceClear;
              EXPECT_EQ(onto->plain(), p.whole && (ontoPlain || !blends))
                  << what << " " << std::hex << fill;
              EXPECT_TRUE(source->plain()) << what;
              EXPECT_EQ(pixels(*onto), pixels(*ontoTwin)) << what << " " << std::hex << fill;
            }
}

// One colour tinted all over is one colour still, with its twin's pixels; a tint of a part
// makes the rows as before.
TEST(BitmapData, OneColourTintedAllOverStaysOneColour) {
  const ColorTransform tints[] = {ColorTransform(1, 1, 1, 0.5),
                                  ColorTransform(0.5, 1, 2, 1, 10, -20, 0, 0),
                                  ColorTransform(0, 0, 0, 1, 255, 0, 0, -300)};
  const struct {
    const char* what;
    Rectangle rect;
    bool whole;
  } places[] = {{"all over", Rectangle(0, 0, 7, 5), true},
                {"more than all over", Rectangle(-3, -2, 20, 20), true},
                {"a part", Rectangle(1, 0, 6, 5), false}};
  for (bool transparent : {true, false})
    for (uint32_t fill : {0xFF3366CCu, 0x803366CCu, 0x00FFFFFFu})
      for (const auto& tint : tints)
        for (const auto& p : places) {
          auto plain = make<BitmapData>(7, 5, transparent, fill);
          auto twin = ownedPlain(7, 5, fill, transparent);
          plain->colorTransform(p.rect, tint);
          twin->colorTransform(p.rect, tint);
          EXPECT_EQ(plain->plain(), p.whole) << p.what << " " << std::hex << fill;
          EXPECT_EQ(pixels(*plain), pixels(*twin)) << p.what << " " << std::hex << fill;
        }
}

namespace {

// The kernel's flags of the mapping holding `at` ("hg": advised for huge pages), empty where
// the system does not say.
std::string mappingFlags(const void* at) {
  std::ifstream maps("/proc/self/smaps");
  const auto address = reinterpret_cast<uintptr_t>(at);
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    unsigned long from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2) {
      inside = address >= from && address < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line.substr(8) + " ";
    }
  }
  return {};
}

}  // namespace

// A window-sized bitmap's first writing faults its store in huge pages, where the system has
// them; a sprite-sized one is left to the heap.
TEST(BitmapData, AWindowSizedBitmapsRowsAreAdvisedForHugePages) {
  std::vector<uint32_t> probe(size_t{8} << 20);
  if (!vellum::core::HugePages::advise(probe.data(), probe.size() * sizeof(uint32_t)))
    GTEST_SKIP() << "no huge pages here";
  auto frame = make<BitmapData>(3840, 2160, false, 0xFF102030u);
  frame->setPixel32(5, 7, 0xFFABCDEFu);
  const uint32_t* rows = frame->data();
  // The first whole 2 MiB piece of the store.
  const auto piece = (reinterpret_cast<uintptr_t>(rows) + (uintptr_t{2} << 20) - 1) &
                     ~((uintptr_t{2} << 20) - 1);
  EXPECT_NE(mappingFlags(reinterpret_cast<const void*>(piece)).find(" hg "), std::string::npos);
  EXPECT_EQ(frame->getPixel32(5, 7), 0xFFABCDEFu);
  EXPECT_EQ(frame->getPixel32(3839, 2159), 0xFF102030u);
  EXPECT_EQ(frame->getPixel32(0, 0), 0xFF102030u);

  auto sprite = make<BitmapData>(256, 256, true, 0u);
  sprite->setPixel32(1, 1, 0x80FFFFFFu);
  EXPECT_FALSE(vellum::core::HugePages::advise(sprite->data(), 256 * 256 * sizeof(uint32_t)));
}
