#include "vellum/render/TileRasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <numbers>
#include <vector>

#include "CountingAllocatorCount.h"
#include "vellum/display/Blend.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Sampling.h"
#include "vellum/display/Tilesheet.h"
#include "vellum/render/RenderTestUtil.h"

using namespace vellum::render;
using namespace rendertest;
using vellum::core::make;
using vellum::display::Blend;
using vellum::display::BlendMode;
using vellum::display::PixelRect;
using vellum::display::Tilesheet;
using vellum::geom::ColorTransform;
using vellum::geom::Matrix;

namespace {

constexpr uint32_t BACK = 0xFF203040u;
constexpr int32_t PLAIN = Tilesheet::TILE_RECT | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_ALPHA;

// A sheet whose every pixel is different: x in red, y in green, a fixed blue, a given alpha.
Ref<BitmapData> sheetBitmap(int w, int h, uint32_t alpha = 255) {
  auto b = bitmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b->setPixel32(x, y, alpha << 24 | (x * 16 + 8) << 16 | (y * 16 + 8) << 8 | 0x55);
  return b;
}

struct TileRasterizerTest : ::testing::Test {
  Ref<BitmapData> source = sheetBitmap(8, 8);
  Ref<Tilesheet> sheet = make<Tilesheet>(source);
  Ref<BitmapData> target = bitmap(24, 24, BACK, false);
  TileRasterizer tiles;

  void draw(const std::vector<double>& data, int32_t flags = PLAIN, bool smooth = false,
            const Matrix& m = {}, const ColorTransform* ct = nullptr,
            BlendMode mode = BlendMode::Normal) {
    tiles.draw(*target, target->bounds(), *sheet, data, flags, smooth, m, ct, mode);
  }
  // Every pixel outside [x0, x1) × [y0, y1) still shows the background.
  void expectUntouchedOutside(int x0, int y0, int x1, int y1) {
    for (int y = 0; y < target->height(); ++y)
      for (int x = 0; x < target->width(); ++x)
        if (x < x0 || x >= x1 || y < y0 || y >= y1) {
          ASSERT_EQ(target->getPixel32(x, y), BACK) << x << "," << y;
        }
  }
};

// The record layouts the engine's batches use: 11 values plain, 14 with colour multipliers,
// 15 with offsets, 18 with both; each tile's colour then passes its own multipliers and
// offsets before it is blended.
TEST_F(TileRasterizerTest, RecordLayoutsCarryTheirColours) {
  struct Case {
    int32_t flags;
    std::vector<double> colour;  // the values after the matrix
    ColorTransform ct;
  } cases[] = {
      {0x38, {1.0}, {}},
      {0x38, {0.5}, {1, 1, 1, 0.5}},
      {0x3C, {0.5, 1, 0.25, 0.8}, {0.5, 1, 0.25, 0.8}},
      {0xB8, {1.0, 10, -20, 30, 0}, {1, 1, 1, 1, 10, -20, 30, 0}},
      {0xBC, {0.5, 1, 1, 0.8, 10, 0, 0, 0}, {0.5, 1, 1, 0.8, 10, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    target = bitmap(24, 24, BACK, false);
    // Region (2, 1, 3, 2) placed with its corner at (5, 6).
    std::vector<double> record = {5, 6, 2, 1, 3, 2, 1, 0, 0, 1};
    record.insert(record.end(), c.colour.begin(), c.colour.end());
    EXPECT_EQ(int(record.size()), Tilesheet::recordLayout(c.flags).length);
    // A second record shows that records follow each other at the layout's length.
    std::vector<double> data = record;
    data.insert(data.end(), record.begin(), record.end());
    data[record.size()] = 15;
    draw(data, c.flags);
    for (int ox : {5, 15})
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
          const uint32_t src = c.ct.apply(source->getPixel32(2 + x, 1 + y));
          const uint32_t expect = Blend::pixel(BlendMode::Normal, BACK, src, true);
          ASSERT_TRUE(near(target->getPixel32(ox + x, 6 + y), expect, 1))
              << std::hex << c.flags << " at " << x << "," << y << ": "
              << target->getPixel32(ox + x, 6 + y) << " vs " << expect;
        }
  }
}

// Each blend bit picks its mode; no bits leave the caller's mode (the object's).
TEST_F(TileRasterizerTest, BlendBitsChooseTheMode) {
  const struct {
    int32_t bit;
    BlendMode mode;
  } bits[] = {
      {Tilesheet::TILE_BLEND_ADD, BlendMode::Add},
      {Tilesheet::TILE_BLEND_MULTIPLY, BlendMode::Multiply},
      {Tilesheet::TILE_BLEND_SCREEN, BlendMode::Screen},
      {Tilesheet::TILE_BLEND_SUBTRACT, BlendMode::Subtract},
      {Tilesheet::TILE_BLEND_DARKEN, BlendMode::Darken},
      {Tilesheet::TILE_BLEND_LIGHTEN, BlendMode::Lighten},
      {Tilesheet::TILE_BLEND_OVERLAY, BlendMode::Overlay},
      {Tilesheet::TILE_BLEND_HARDLIGHT, BlendMode::Hardlight},
      {Tilesheet::TILE_BLEND_DIFFERENCE, BlendMode::Difference},
      {Tilesheet::TILE_BLEND_INVERT, BlendMode::Invert},
  };
  const uint32_t under = 0xFF6090C0u;
  for (const auto& b : bits) {
    target = bitmap(24, 24, under, false);
    draw({3, 3, 0, 0, 4, 4, 1, 0, 0, 1, 0.75}, PLAIN | b.bit, false, {}, nullptr, BlendMode::Erase);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const uint32_t s = source->getPixel32(x, y);
        const uint32_t src = (s & 0xFFFFFF) | uint32_t(191) << 24;
        ASSERT_EQ(target->getPixel32(3 + x, 3 + y), Blend::pixel(b.mode, under, src, true))
            << std::hex << b.bit;
      }
  }
  // Without bits the given mode applies.
  target = bitmap(24, 24, under, false);
  draw({3, 3, 0, 0, 4, 4, 1, 0, 0, 1, 1}, PLAIN, false, {}, nullptr, BlendMode::Multiply);
  EXPECT_EQ(target->getPixel32(4, 5),
            Blend::pixel(BlendMode::Multiply, under, source->getPixel32(1, 2), true));
}

// A target pixel belongs to a tile when its centre maps inside the region, so whole-pixel
// placements are exact and half a pixel decides which way a fraction goes.
TEST_F(TileRasterizerTest, PixelCentresDecidePlacement) {
  const struct {
    double x, y;
    int px, py;  // where the region's corner lands
  } cases[] = {
      {4, 5, 4, 5}, {4.4, 5.4, 4, 5}, {4.5, 5.5, 4, 5}, {4.6, 4.51, 5, 5}, {-0.5, 2, -1, 2}};
  for (const auto& c : cases) {
    target = bitmap(24, 24, BACK, false);
    draw({c.x, c.y, 1, 2, 3, 4, 1, 0, 0, 1, 1});
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 3; ++x) {
        // A corner pushed off the target loses its first column.
        if (c.px + x < 0) continue;
        ASSERT_EQ(target->getPixel32(c.px + x, c.py + y), source->getPixel32(1 + x, 2 + y))
            << c.x << "," << c.y;
      }
    expectUntouchedOutside(std::max(c.px, 0), c.py, c.px + 3, c.py + 4);
  }
}

// Quarter turns, mirrors and integer scales land on whole pixels exactly.
TEST_F(TileRasterizerTest, QuarterTurnsAndMirrorsAreExact) {
  // Turned a quarter clockwise about its corner at (10, 4): source (x, y) goes to (10 − y, 4 + x).
  draw({10, 4, 0, 0, 3, 2, 0, 1, -1, 0, 1});
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      ASSERT_EQ(target->getPixel32(9 - y, 4 + x), source->getPixel32(x, y)) << x << "," << y;
  expectUntouchedOutside(8, 4, 10, 7);

  // Mirrored at half a pixel: the centres fall exactly on the region's edges.
  target = bitmap(24, 24, BACK, false);
  draw({12.5, 2, 0, 0, 4, 1, -1, 0, 0, 1, 1});
  // Target column c has its centre c + ½ at source 12.5 − (c + ½) = 12 − c: columns 9 … 12.
  for (int c = 9; c <= 12; ++c)
    ASSERT_EQ(target->getPixel32(c, 2), source->getPixel32(12 - c, 0)) << c;
  expectUntouchedOutside(9, 2, 13, 3);

  // Scaled three times: every source pixel becomes a 3 × 3 block.
  target = bitmap(24, 24, BACK, false);
  draw({1, 1, 0, 0, 2, 2, 3, 0, 0, 3, 1});
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      ASSERT_EQ(target->getPixel32(1 + x, 1 + y), source->getPixel32(x / 3, y / 3));
  expectUntouchedOutside(1, 1, 7, 7);
}

// Any turn: every drawn pixel shows the texel its centre maps to, and the drawn pixels are
// those whose centres map inside the region (pixels within a hair of an edge excepted).
TEST_F(TileRasterizerTest, TurnedTilesSampleWhereTheirCentresMap) {
  source = sheetBitmap(8, 8);
  sheet = make<Tilesheet>(source);
  const struct {
    double turn, scale, x, y;
  } cases[] = {{0.3, 1, 12, 3},
               {2.0, 1.7, 14, 15},
               {-1.1, 0.6, 6, 10},
               {0.7, 2.3, 3, 2},
               // All but a quarter turn: edges all but upright, walked row by row the slow way.
               {std::numbers::pi / 2 + 1e-13, 1.3, 14, 4},
               {1e-13, 1.3, 4, 4}};
  for (const auto& c : cases) {
    target = bitmap(24, 24, BACK, false);
    const double a = c.scale * std::cos(c.turn), b = c.scale * std::sin(c.turn);
    // The whole sheet, region (1, 1, 6, 5), with its corner at (x, y); drawn through a
    // matrix moving it by (0.25, −0.5) on top.
    draw({c.x, c.y, 1, 1, 6, 5, a, b, -b, a, 1}, PLAIN, false, Matrix(1, 0, 0, 1, 0.25, -0.5));
    Matrix toTarget(a, b, -b, a, c.x + 0.25, c.y - 0.5);
    Matrix inv = toTarget;
    inv.invert();
    int drawn = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        const auto p = inv.transformPoint({x + 0.5, y + 0.5});
        const double u = p.x + 1, v = p.y + 1;  // in sheet pixels
        const double edge = std::min({std::fabs(u - std::round(u)), std::fabs(v - std::round(v))});
        if (edge < 1e-6) continue;
        const bool in = u >= 1 && u < 7 && v >= 1 && v < 6;
        const uint32_t got = target->getPixel32(x, y);
        if (!in) {
          ASSERT_EQ(got, BACK) << x << "," << y << " turn " << c.turn;
          continue;
        }
        ++drawn;
        ASSERT_EQ(got, source->getPixel32(int(std::floor(u)), int(std::floor(v))))
            << x << "," << y << " turn " << c.turn;
      }
    EXPECT_GT(drawn, 0);
  }
}

// Unturned nearest tiles stretched or squeezed down their rows, or mirrored, each in a batch
// of its own or two to a batch, over a target wide enough that the samples of many rows fill
// the rasterizer's buffer (and too large to be sampled whole): every drawn pixel shows the texel its centre maps to, rows that
// sample one source row as much as rows that each sample their own.
TEST_F(TileRasterizerTest, UnturnedNearestTilesShowTheTexelEachCentreMapsTo) {
  const struct {
    const char* what;
    int w, h;          // the source
    double sx, sy;     // the scales
    double x, y;       // the region's corner on the target
    bool two;          // a second tile beside the first in the batch
  } cases[] = {
      {"one row down the whole target", 16, 1, 40, 120, -3.5, 0, false},
      {"rows two and a half deep", 48, 48, 12.3, 2.5, 0.2, 0.3, false},
      {"rows about twice as deep", 20, 64, 30, 1.8, -1, -2.6, true},
      {"squeezed", 16, 240, 40, 0.45, 0, 1, false},
      {"mirrored down", 16, 36, 37.5, -3.3, 0.5, 119.7, false},
      {"one row, fractions everywhere", 13, 1, 47.1, 119.9, -0.37, 0.41, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    source = sheetBitmap(c.w, c.h);
    sheet = make<Tilesheet>(source);
    target = bitmap(620, 120, BACK, false);
    std::vector<double> data{c.x, c.y, 0, 0, double(c.w), double(c.h), c.sx, 0, 0, c.sy, 1};
    // The second tile starts right of the first, so the two never overlap.
    const double x2 = c.x + c.w * c.sx + 3;
    if (c.two) data.insert(data.end(), {x2, c.y, 0, 0, 4, double(c.h), 1.5, 0, 0, c.sy, 1});
    draw(data);
    for (int y = 0; y < target->height(); ++y)
      for (int x = 0; x < target->width(); ++x) {
        const double cx = x + 0.5, cy = y + 0.5;
        const bool second = c.two && cx >= x2;
        const double u = (cx - (second ? x2 : c.x)) / (second ? 1.5 : c.sx);
        const double v = (cy - c.y) / c.sy;
        const int uw = second ? 4 : c.w;
        const double edge = std::min({std::fabs(u - std::round(u)), std::fabs(v - std::round(v))});
        if (edge < 1e-6) continue;
        const bool in = u >= 0 && u < uw && v >= 0 && v < c.h;
        const uint32_t got = target->getPixel32(x, y);
        if (!in) {
          ASSERT_EQ(got, BACK) << x << "," << y;
          continue;
        }
        ASSERT_EQ(got, source->getPixel32(int(std::floor(u)), int(std::floor(v)))) << x << "," << y;
      }
  }
}

// A batch of turned and scaled tiles, some in a row of one shape and region at whole-pixel
// and fractional distances, each shows the pixels its centres map to, inside the clip only.
TEST_F(TileRasterizerTest, TilesOfOneShapeInABatchEachSampleTheirOwnPlace) {
  source = sheetBitmap(8, 8);
  sheet = make<Tilesheet>(source);
  struct Placed {
    double x, y, turn, scale;
  };
  const std::vector<Placed> placed = {
      {8, 8, 0.3, 1},        {24, 8, 0.3, 1},      {40.25, 8.5, 0.3, 1}, {56, 8, 0.3, 1},
      {8.75, 24.125, 2.0, 1.2}, {24, 24, 0.3, 1},   {40, 24, 2.0, 1.2},   {56.5, 24, 2.0, 1.2},
      {8, 40, 0, 1.5},       {24, 40, 0, 1.5},     {40.3, 40.6, 0, 1.5}, {56, 40, -1.1, 0.9},
      {8, 56, -1.1, 0.9},    {24.999999, 56, -1.1, 0.9}, {40, 56.0000001, 0.3, 1}, {57, 57, 0.3, 1}};
  const PixelRect clip(3, 2, 61, 60);
  for (bool wholeBatch : {true, false}) {
    target = bitmap(64, 64, BACK, false);
    std::vector<double> all;
    for (const Placed& p : placed) {
      const double a = p.scale * std::cos(p.turn), b = p.scale * std::sin(p.turn);
      // Region (1, 1, 6, 5), its centre (3, 2.5) on (x, y).
      const double ox = 3 * a - 2.5 * b, oy = 3 * b + 2.5 * a;
      const std::vector<double> record = {p.x - ox, p.y - oy, 1, 1, 6, 5, a, b, -b, a, 1};
      if (wholeBatch) {
        all.insert(all.end(), record.begin(), record.end());
      } else {
        tiles.draw(*target, clip, *sheet, record, PLAIN, false, {}, nullptr);
      }
    }
    if (wholeBatch) tiles.draw(*target, clip, *sheet, all, PLAIN, false, {}, nullptr);
    int drawn = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        uint32_t want = BACK;
        bool nearEdge = false;
        for (const Placed& p : placed) {
          const double a = p.scale * std::cos(p.turn), b = p.scale * std::sin(p.turn);
          const double ox = 3 * a - 2.5 * b, oy = 3 * b + 2.5 * a;
          Matrix inv(a, b, -b, a, p.x - ox, p.y - oy);
          inv.invert();
          const auto q = inv.transformPoint({x + 0.5, y + 0.5});
          const double u = q.x + 1, v = q.y + 1;
          const double edge =
              std::min({std::fabs(u - std::round(u)), std::fabs(v - std::round(v))});
          if (u > 0.5 && u < 7.5 && v > 0.5 && v < 6.5 && edge < 1e-5) nearEdge = true;
          if (u >= 1 && u < 7 && v >= 1 && v < 6)
            want = source->getPixel32(int(std::floor(u)), int(std::floor(v)));
        }
        if (nearEdge) continue;
        if (!clip.contains(x, y)) want = BACK;
        ASSERT_EQ(target->getPixel32(x, y), want) << x << "," << y << (wholeBatch ? " batch" : "");
        drawn += want != BACK;
      }
    EXPECT_GT(drawn, 16 * 20);
  }
}

// With smoothing, unturned tiles keep hard edges (tile maps stay seamless) and sample as the
// bitmap draw does; turned ones get soft edges whose coverage adds up to the tile's area.
TEST_F(TileRasterizerTest, SmoothingSamplesAsTheBitmapDrawAndSoftensTurnedEdges) {
  const Matrix scaled(1.5, 0, 0, 2.25, 3.3, 2.7);
  draw({0, 0, 1, 1, 5, 4, 1, 0, 0, 1, 1}, PLAIN, true, scaled);
  auto reference = bitmap(24, 24, BACK, false);
  Matrix m(1, 0, 0, 1, -1, -1);
  m.concat(scaled);
  reference->drawBitmapRegion(*source, PixelRect(1, 1, 6, 5), m, nullptr, BlendMode::Normal,
                              reference->bounds(), true);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_TRUE(near(target->getPixel32(x, y), reference->getPixel32(x, y), 1)) << x << "," << y;

  // An opaque 6 × 6 tile turned 30° onto a clear target: partial alpha only at its rim,
  // total alpha its area.
  auto solid = bitmap(6, 6, 0xFFFFFFFFu);
  sheet = make<Tilesheet>(solid);
  target = bitmap(24, 24, 0);
  const double a = std::cos(std::numbers::pi / 6), b = std::sin(std::numbers::pi / 6);
  draw({10, 6, 0, 0, 6, 6, a, b, -b, a, 1}, PLAIN, true);
  EXPECT_NEAR(coveredArea(*target), 36, 1);
  int partial = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const int al = alphaOf(target->getPixel32(x, y));
      partial += al > 0 && al < 255;
    }
  EXPECT_GT(partial, 12);
  EXPECT_EQ(alphaOf(target->getPixel32(10, 10)), 255);  // well inside
  // Without smoothing the same tile has hard edges.
  target = bitmap(24, 24, 0);
  draw({10, 6, 0, 0, 6, 6, a, b, -b, a, 1}, PLAIN, false);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const int al = alphaOf(target->getPixel32(x, y));
      ASSERT_TRUE(al == 0 || al == 255);
    }
  EXPECT_NEAR(coveredArea(*target), 36, 3);
}

// An unturned smoothed tile, enlarged, shrunk, mirrored or near 1:1, over rows that are
// opaque, partly clear and clear: each pixel is the four-tap sample at its centre, the taps
// stepped in 32.32 fixed point from the row's first pixel and folded inside the region, as
// for a turned tile; two tiles of one batch each sample their own columns.
TEST_F(TileRasterizerTest, UnturnedSmoothTilesTakeTheFourTapSampleOnEveryRow) {
  constexpr int W = 12, H = 10;
  source = bitmap(W, H);
  uint32_t seed = 5;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint32_t alpha = y < 4 ? 255 : y < 6 ? (x % 3 ? 255 : 0) : y < 8 ? 0 : next() >> 24;
      source->setPixel32(x, y, alpha << 24 | (next() >> 8));
    }
  sheet = make<Tilesheet>(source);
  using vellum::display::Sampling;
  struct Case {
    const char* name;
    double a, d, tx, ty;
  } cases[] = {{"enlarged", 2.3, 1.7, 1.4, 0.6},   {"shrunk", 0.6, 0.55, 3.2, 2.9},
               {"mirrored", -1.9, 2.1, 23.7, 0.2}, {"near 1:1", 1.03, 0.98, 0.45, 1.35},
               {"flipped", 1.4, -2.05, 0.3, 22.8}};
  for (const Case& c : cases) {
    // Two tiles of the batch: the region's upper part and its whole width further down.
    const std::vector<double> data = {c.tx, c.ty, 1, 0, 10, 7, c.a, 0, 0, c.d, 1,
                                      c.tx, c.ty + 3 * c.d, 0, 3, W, 7, c.a * 0.8, 0, 0, c.d, 1};
    target = bitmap(24, 24, BACK, false);
    draw(data, PLAIN, true);
    auto want = bitmap(24, 24, BACK, false);
    for (size_t at = 0; at < data.size(); at += 11) {
      const double* rec = data.data() + at;
      const auto at0 = [&](int k) { return static_cast<int32_t>(rec[k]); };
      const PixelRect R{at0(2), at0(3), at0(2) + at0(4), at0(3) + at0(5)};
      // Region pixel (u, v) lands on (tx + a·(u − x0), ty + d·(v − y0)).
      Matrix inv(rec[6], 0, 0, rec[9], rec[0] - rec[6] * R.x0, rec[1] - rec[9] * R.y0);
      inv.invert();
      const double ia = inv.a, id = inv.d, itx = inv.tx, ity = inv.ty;
      for (int y = 0; y < 24; ++y) {
        const double v = id * (y + 0.5) + ity;
        if (!(v >= R.y0 && v < R.y1)) continue;
        int first = -1;
        for (int x = 0; x < 24 && first < 0; ++x) {
          const double u = ia * (x + 0.5) + itx;
          if (u >= R.x0 && u < R.x1) first = x;
        }
        if (first < 0) continue;
        int64_t U = Sampling::toFixed(ia * (first + 0.5) + itx - 0.5);
        const int64_t V = Sampling::toFixed(v - 0.5);
        for (int x = first; x < 24; ++x, U += Sampling::toFixed(ia)) {
          const double u = ia * (x + 0.5) + itx;
          if (!(u >= R.x0 && u < R.x1)) break;
          int32_t ix = int32_t(U >> 32), iy = int32_t(V >> 32);
          uint32_t fx = Sampling::fixedWeight(U), fy = Sampling::fixedWeight(V);
          Sampling::foldTaps(ix, fx, R.x0, R.x1);
          Sampling::foldTaps(iy, fy, R.y0, R.y1);
          const uint32_t sample = Sampling::bilinear(
              source->getPixel32(ix, iy), source->getPixel32(ix + 1, iy),
              source->getPixel32(ix, iy + 1), source->getPixel32(ix + 1, iy + 1), fx, fy);
          want->setPixel32(x, y, Blend::pixel(BlendMode::Normal, want->getPixel32(x, y), sample,
                                              true));
        }
      }
    }
    int drawn = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        ASSERT_EQ(target->getPixel32(x, y), want->getPixel32(x, y)) << c.name << " " << x << ","
                                                                    << y;
        drawn += want->getPixel32(x, y) != BACK;
      }
    EXPECT_GT(drawn, 20) << c.name;
  }
}

// An unturned smoothed tile drawn again unchanged keeps its samples and blends them again:
// every draw of a rasterizer that has met the tile before gives the pixels of a fresh one's,
// through a new alpha and blend, and a bitmap changed or made anew, a placement moved by a
// fraction or a narrower clip are sampled afresh.
TEST_F(TileRasterizerTest, UnturnedSmoothTilesDrawnAgainShowWhatAFreshDrawShows) {
  source = sheetBitmap(8, 8, 200);
  sheet = make<Tilesheet>(source);
  const int32_t COLOURED = PLAIN;
  auto record = [](double x, double alpha) {
    return std::vector<double>{x, 1.5, 0, 0, 8, 8, 2.6, 0, 0, 2.3, alpha};
  };
  struct Step {
    const char* name;
    std::vector<double> data;
    PixelRect clip;
    BlendMode mode;
    void (*change)(TileRasterizerTest&);
  };
  const PixelRect whole(0, 0, 24, 24), narrow(2, 3, 20, 17);
  auto none = [](TileRasterizerTest&) {};
  const Step steps[] = {
      {"first", record(1.25, 1), whole, BlendMode::Normal, none},
      {"second", record(1.25, 1), whole, BlendMode::Normal, none},
      {"third", record(1.25, 1), whole, BlendMode::Normal, none},
      {"half alpha", record(1.25, 0.5), whole, BlendMode::Normal, none},
      {"added", record(1.25, 1), whole, BlendMode::Add, none},
      {"a pixel changed", record(1.25, 1), whole, BlendMode::Normal,
       [](TileRasterizerTest& f) { f.source->setPixel32(3, 3, 0xFF00FF00u); }},
      {"changed, again", record(1.25, 1), whole, BlendMode::Normal, none},
      {"changed, a third time", record(1.25, 1), whole, BlendMode::Normal, none},
      {"moved", record(1.5, 1), whole, BlendMode::Normal, none},
      {"narrower", record(1.5, 1), narrow, BlendMode::Normal, none},
      {"narrower, again", record(1.5, 1), narrow, BlendMode::Normal, none},
      {"a new bitmap", record(1.5, 1), narrow, BlendMode::Normal,
       [](TileRasterizerTest& f) {
         f.source = sheetBitmap(8, 8, 90);
         f.sheet = make<Tilesheet>(f.source);
       }},
      {"the new bitmap, again", record(1.5, 1), narrow, BlendMode::Normal, none},
  };
  for (const Step& step : steps) {
    step.change(*this);
    target = bitmap(24, 24, BACK, false);
    tiles.draw(*target, step.clip, *sheet, step.data, COLOURED, true, Matrix(), nullptr, step.mode);
    auto fresh = bitmap(24, 24, BACK, false);
    TileRasterizer once;
    once.draw(*fresh, step.clip, *sheet, step.data, COLOURED, true, Matrix(), nullptr, step.mode);
    int drawn = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        ASSERT_EQ(target->getPixel32(x, y), fresh->getPixel32(x, y))
            << step.name << " " << x << "," << y;
        drawn += fresh->getPixel32(x, y) != BACK;
      }
    EXPECT_GT(drawn, 200) << step.name;
  }
}

// The draw that starts keeping a tile's samples stores them in one block made for all its
// rows, sampled straight into it: grown row by row, the store was copied at each doubling,
// faulting in fresh pages, in the frame after the cutscene's opening at 1920x1080.
TEST_F(TileRasterizerTest, AKeptTilesRowsTakeOneBlock) {
  source = sheetBitmap(64, 64);
  sheet = make<Tilesheet>(source);
  target = bitmap(256, 256, BACK, false);
  const std::vector<double> data = {0, 0, 0, 0, 64, 64, 3.5, 0, 0, 3.5, 1};
  auto drawOnce = [&] {
    tiles.draw(*target, target->bounds(), *sheet, data, PLAIN, true, Matrix(), nullptr);
  };
  drawOnce();  // met once: nothing kept yet
  // 224 rows of 224 pixels are kept; only blocks of at least a quarter of them count.
  const size_t keptBytes = size_t{224} * 224 * sizeof(uint32_t);
  countingAllocator::minSize = keptBytes / 4;
  const uint64_t keeping = countingAllocator::countOver(1, drawOnce);
  // The third draw blends what the second kept. A fresh target's rows are made at its first
  // write: here, not in the draw counted.
  target = bitmap(256, 256, BACK, false);
  target->data();
  const uint64_t replaying = countingAllocator::countOver(1, drawOnce);
  countingAllocator::minSize = 0;
  EXPECT_EQ(keeping, 1u) << "the kept rows' blocks of a quarter of their bytes or more";
  EXPECT_EQ(replaying, 0u) << "a replay stores nothing";
  auto fresh = bitmap(256, 256, BACK, false);
  TileRasterizer once;
  once.draw(*fresh, fresh->bounds(), *sheet, data, PLAIN, true, Matrix(), nullptr);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      ASSERT_EQ(target->getPixel32(x, y), fresh->getPixel32(x, y)) << x << "," << y;
}

// Frame by frame (a pass each), a large picture that slides keeps its rows where it stands
// in the one block it had, so the frame it stops in is the last that samples it; two copies
// of one picture drawn in each frame keep a block each rather than taking one from the other.
// Without passes, a tile drawn elsewhere is a new draw and keeps nothing.
TEST_F(TileRasterizerTest, ASlidingLargeTileKeepsItsRowsWhereItStandsInItsOneBlock) {
  source = sheetBitmap(64, 64);
  sheet = make<Tilesheet>(source);
  const size_t keptBytes = size_t{224} * 224 * sizeof(uint32_t);
  auto record = [](double x) {
    return std::vector<double>{x, 0, 0, 0, 64, 64, 3.5, 0, 0, 3.5, 1};
  };
  auto frame = [&](std::initializer_list<double> places) {
    return [&, places] {
      tiles.beginPass();
      for (double x : places)
        tiles.draw(*target, target->bounds(), *sheet, record(x), PLAIN, true, Matrix(), nullptr);
    };
  };
  target = bitmap(512, 256, BACK, false);
  target->data();  // its rows made before the frames counted
  countingAllocator::minSize = keptBytes / 4;
  uint64_t sliding = 0;
  for (double x : {0.0, 8.0, 16.0, 24.0, 24.0})
    sliding += countingAllocator::countOver(1, frame({x}));
  uint64_t copies = 0;
  for (int k = 0; k < 4; ++k) copies += countingAllocator::countOver(1, frame({0, 256}));
  const uint64_t steady = countingAllocator::countOver(1, frame({0, 256}));
  countingAllocator::minSize = 0;
  EXPECT_EQ(sliding, 1u) << "one block for the slide";
  EXPECT_EQ(copies, 1u) << "the second copy's own block";
  EXPECT_EQ(steady, 0u);
  // What the copies replay is what a fresh draw gives.
  target = bitmap(512, 256, BACK, false);
  frame({0, 256})();
  auto fresh = bitmap(512, 256, BACK, false);
  TileRasterizer once;
  for (double x : {0.0, 256.0})
    once.draw(*fresh, fresh->bounds(), *sheet, record(x), PLAIN, true, Matrix(), nullptr);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 512; ++x)
      ASSERT_EQ(target->getPixel32(x, y), fresh->getPixel32(x, y)) << x << "," << y;
}

// A map of thirty ground pieces, each a picture of its own drawn smoothed frame after frame
// (the HD world map under a transition's cover): from the third frame on every piece blends
// what it kept, where sixteen kept places let each piece push out another every frame and
// every piece was sampled anew. The pieces are written behind their versions' backs after the
// second frame, so a piece sampled anew would show the new pixels.
TEST_F(TileRasterizerTest, EveryPieceOfALargeMapKeepsItsRowsFrameAfterFrame) {
  constexpr int PIECES = 30, COLUMNS = 6;
  std::vector<Ref<Tilesheet>> pieces, originals;
  for (int k = 0; k < PIECES; ++k) {
    pieces.push_back(make<Tilesheet>(sheetBitmap(64, 64)));
    originals.push_back(make<Tilesheet>(sheetBitmap(64, 64)));
  }
  auto frame = [&](BitmapData& into, TileRasterizer& r, const std::vector<Ref<Tilesheet>>& map) {
    r.beginPass();
    for (int k = 0; k < PIECES; ++k) {
      const std::vector<double> data = {
          double(k % COLUMNS) * 96, double(k / COLUMNS) * 96, 0, 0, 64, 64, 1.5, 0, 0, 1.5, 1};
      r.draw(into, into.bounds(), *map[k], data, PLAIN, true, Matrix(), nullptr);
    }
  };
  target = bitmap(576, 480, BACK, false);
  frame(*target, tiles, pieces);
  frame(*target, tiles, pieces);
  for (const auto& piece : pieces) {
    uint32_t* p = piece->get_bitmapData()->data();
    std::fill(p, p + 64 * 64, 0xFF102030u);
  }
  target = bitmap(576, 480, BACK, false);
  frame(*target, tiles, pieces);
  auto fresh = bitmap(576, 480, BACK, false);
  TileRasterizer once;
  frame(*fresh, once, originals);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 576; ++x)
      ASSERT_EQ(target->getPixel32(x, y), fresh->getPixel32(x, y)) << x << "," << y;
}

// A picture of clear, solid and half-clear pixels (solid alone with `opaque`), each different.
Ref<BitmapData> mixedBitmap(int w, int h, uint32_t seed, bool opaque = false) {
  auto b = bitmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const uint32_t alpha = opaque                ? 255
                             : (x + y) % 7 == 0     ? 0
                             : (x * 3 + y) % 5 == 0 ? seed >> 24
                                                    : 255;
      b->setPixel32(x, y, alpha << 24 | (seed >> 8 & 0xFFFFFFu));
    }
  return b;
}

// Frame by frame, a large smoothed picture moved by whole pixels takes what it kept where it
// stood and samples the columns it shows anew (and any whose taps a rounding changed): each
// frame shows what a fresh draw of it shows, sliding in past an edge and out past another,
// up and down, mirrored, shrunk, at a fraction of a pixel, under a clip that changes, and
// after its bitmap changed.
TEST_F(TileRasterizerTest, APictureMovedByWholePixelsShowsWhatAFreshDrawShows) {
  struct Place {
    double x, y;
    PixelRect clip;
  };
  const PixelRect whole(0, 0, 200, 120), inner(12, 6, 170, 110);
  auto row = [&](std::initializer_list<double> xs, double y, PixelRect clip = {0, 0, 200, 120}) {
    std::vector<Place> places;
    for (double x : xs) places.push_back({x, y, clip});
    return places;
  };
  struct Case {
    const char* name;
    double a, d;
    std::vector<Place> places;
    int changeAt = -1;  // the frame before which a pixel of the bitmap changes
    bool opaque = false;
  };
  std::vector<Case> cases = {
      {"slides in from the left", 1.8, 1.8, row({-72, -64, -56, -48, -40, -32, -6, 0, 0}, 30)},
      // The draw at -32 steps to the column the one at -40 found first, and weighs it 127
      // where that one weighed it 128.
      {"slides in, solid", 2.25, 2.25, row({-60, -48, -40, -32, -20, 0}, 30), -1, true},
      {"slides out to the right", 1.8, 1.8, row({120, 127, 134, 150, 190, 199}, 30)},
      {"slides in by odd steps", 2.6, 2.3, row({-90, -83, -71, -60, -13, -1, 4}, 10)},
      {"moves down and up", 1.8, 1.8,
       {{20, -40, whole}, {20, -21, whole}, {20, 0, whole}, {20, 33, whole}, {20, 7, whole}}},
      // Rows the draw at 0 kept are weighed otherwise in the ones at 1 and 3.
      {"moves up and down, solid", 2.25, 2.25,
       {{20, 10, whole}, {20, 0, whole}, {20, 3, whole}, {20, 1, whole}, {20, 4, whole}}, -1,
       true},
      {"mirrored", -1.8, 1.8, row({260, 250, 236, 222, 199}, 30)},
      {"shrunk", 0.6, 0.55, row({-12, -8, -4, 0, 150, 190}, 20)},
      {"at a fraction", 1.8, 1.8, row({-40.5, -32.5, -24.5, -24.25, -16.25}, 30.5)},
      {"under a changing clip", 1.8, 1.8,
       {{-50, 30, inner}, {-40, 30, inner}, {-30, 30, whole}, {-20, 30, inner}, {0, 30, inner}}},
      {"its bitmap changed", 1.8, 1.8, row({-60, -50, -40, -30, -20}, 30), 3},
  };
  for (const Case& c : cases) {
    source = mixedBitmap(40, 30, 17, c.opaque);
    sheet = make<Tilesheet>(source);
    TileRasterizer moving;
    int frame = 0;
    for (const Place& p : c.places) {
      if (frame++ == c.changeAt) source->setPixel32(5, 5, 0xFF00FF00u);
      const std::vector<double> data = {p.x, p.y, 0, 0, 40, 30, c.a, 0, 0, c.d, 1};
      target = bitmap(200, 120, BACK, false);
      moving.beginPass();
      moving.draw(*target, p.clip, *sheet, data, PLAIN, true, Matrix(), nullptr);
      auto fresh = bitmap(200, 120, BACK, false);
      TileRasterizer once;
      once.draw(*fresh, p.clip, *sheet, data, PLAIN, true, Matrix(), nullptr);
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
          ASSERT_EQ(target->getPixel32(x, y), fresh->getPixel32(x, y))
              << c.name << " at " << p.x << "," << p.y << ": " << x << "," << y;
    }
  }
}

// A picture sliding in by whole pixels samples only the columns it shows anew: pixels changed
// behind the bitmap's back (its version kept) show in those columns alone.
TEST_F(TileRasterizerTest, ASlidingPictureSamplesOnlyTheColumnsItShowsAnew) {
  source = mixedBitmap(40, 30, 5);
  sheet = make<Tilesheet>(source);
  target = bitmap(200, 120, BACK, false);
  auto record = [](double x) { return std::vector<double>{x, 10, 0, 0, 40, 30, 4, 0, 0, 3, 1}; };
  auto frame = [&](TileRasterizer& r, BitmapData& into, double x) {
    r.beginPass();
    r.draw(into, into.bounds(), *sheet, record(x), PLAIN, true, Matrix(), nullptr);
  };
  frame(tiles, *target, -120);
  frame(tiles, *target, -100);  // kept from here on
  auto before = mixedBitmap(40, 30, 5);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) source->data()[y * 40 + x] ^= 0x00FFFFFFu;
  target = bitmap(200, 120, BACK, false);
  frame(tiles, *target, -80);
  // Kept columns come from the picture as it was, the 20 new ones from the picture as it is.
  auto old = bitmap(200, 120, BACK, false), now = bitmap(200, 120, BACK, false);
  TileRasterizer a, b;
  auto swapped = make<Tilesheet>(before);
  a.draw(*old, old->bounds(), *swapped, record(-80), PLAIN, true, Matrix(), nullptr);
  b.draw(*now, now->bounds(), *sheet, record(-80), PLAIN, true, Matrix(), nullptr);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) {
      const bool anew = x < 20;
      ASSERT_EQ(target->getPixel32(x, y), (anew ? now : old)->getPixel32(x, y)) << x << "," << y;
    }
}

// Tiles read the sheet's bitmap as it is at each draw.
TEST_F(TileRasterizerTest, TilesShowTheLiveBitmap) {
  const std::vector<double> data = {2, 2, 0, 0, 2, 2, 1,   0,   0,    1,   1,
                                    9, 9, 0, 0, 2, 2, 0.8, 0.6, -0.6, 0.8, 1};
  draw(data);
  EXPECT_EQ(target->getPixel32(3, 3), source->getPixel32(1, 1));
  source->setPixel32(1, 1, 0xFF00FF00u);
  source->setPixel32(0, 0, 0xFFFF00FFu);
  target = bitmap(24, 24, BACK, false);
  draw(data);
  EXPECT_EQ(target->getPixel32(3, 3), 0xFF00FF00u);
  int magenta = 0;
  for (int y = 8; y < 13; ++y)
    for (int x = 7; x < 12; ++x) magenta += target->getPixel32(x, y) == 0xFFFF00FFu;
  EXPECT_GT(magenta, 0);
}

// The other layouts: a tile number placed by its centre point, scale and rotation fields, an
// origin; an unknown tile number, regions reaching outside the sheet and a cut-short last
// record are skipped or clipped, never read beyond.
TEST_F(TileRasterizerTest, OtherLayoutsAndBadRecords) {
  const int32_t id = sheet->addTileRect({2, 2, 3, 3}, vellum::geom::Point(1, 1));
  draw({6, 6, double(id), 99, 1, 1}, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      ASSERT_EQ(target->getPixel32(5 + x, 5 + y), source->getPixel32(2 + x, 2 + y));
  expectUntouchedOutside(5, 5, 8, 8);

  target = bitmap(24, 24, BACK, false);
  // Scale 2, no turn, origin (1, 0): the region's pixel (1, 0) lands at (8, 8).
  draw({8, 8, 0, 0, 2, 1, 1, 0, 2, 0}, Tilesheet::TILE_RECT | Tilesheet::TILE_ORIGIN |
                                           Tilesheet::TILE_SCALE | Tilesheet::TILE_ROTATION);
  EXPECT_EQ(target->getPixel32(6, 8), source->getPixel32(0, 0));
  EXPECT_EQ(target->getPixel32(9, 9), source->getPixel32(1, 0));
  expectUntouchedOutside(6, 8, 10, 10);

  target = bitmap(24, 24, BACK, false);
  // Half the region lies beyond the sheet; the record after it is cut short.
  draw({0, 0, 6, 6, 4, 4, 1, 0, 0, 1, 1, 10, 10, 0, 0, 4}, PLAIN);
  EXPECT_EQ(target->getPixel32(1, 1), source->getPixel32(7, 7));
  expectUntouchedOutside(0, 0, 2, 2);

  // A tile squeezed to nothing draws nothing; one blown up a million times covers the target
  // with its texels.
  target = bitmap(24, 24, BACK, false);
  draw({5, 5, 0, 0, 4, 4, 1e-9, 0, 0, 1e-9, 1, 5, 5, 0, 0, 4, 4, 1, 0, 0, 1e-9, 1});
  expectUntouchedOutside(24, 24, 24, 24);
  for (bool smooth : {false, true}) {
    target = bitmap(24, 24, BACK, false);
    draw({-5e5, -5e5, 2, 3, 1, 1, 1e6, 0.5, -0.5, 1e6, 1}, PLAIN, smooth);
    EXPECT_EQ(target->getPixel32(0, 0), source->getPixel32(2, 3));
    EXPECT_EQ(target->getPixel32(23, 23), source->getPixel32(2, 3));
  }

  // Non-finite values draw nothing.
  target = bitmap(24, 24, BACK, false);
  const double nan = std::nan("");
  draw({nan, 0, 0, 0, 4, 4, 1, 0, 0, 1, 1, 0, 0, 0, 0, 4, 4, 1e300, 1e300, 1e300, 1e300, 1});
  expectUntouchedOutside(24, 24, 24, 24);
}

// A picture with clear corners around a translucent round middle, its colours all
// different, inside a sheet whose pixels around the region are opaque.
Ref<BitmapData> roundPicture(const PixelRect& R) {
  auto b = bitmap(R.x1 + 3, R.y1 + 2, 0xFF808080u);
  const double cx = (R.x0 + R.x1) / 2.0, cy = (R.y0 + R.y1) / 2.0, r = R.width() / 2.0 - 0.5;
  for (int y = R.y0; y < R.y1; ++y)
    for (int x = R.x0; x < R.x1; ++x) {
      const bool in = std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r;
      b->setPixel32(x, y, in ? uint32_t(90 + 7 * x) << 24 | (x * 11) << 16 | (y * 9) << 8 | 0x40
                             : (x * 5) << 16 | 0x33);  // clear, with colour
    }
  return b;
}

// A copy no one owns: its draws cannot keep what they learn of it, so every pixel of the
// tile is walked and sampled.
struct LooseCopy {
  BitmapData b;
  explicit LooseCopy(const BitmapData& of) {
    b.init(of.width(), of.height(), true, 0);
    std::memcpy(b.data(), of.data(), sizeof(uint32_t) * of.width() * of.height());
    b.touch();
  }
};

// A turned tile leaves out the pixels over the clear corners of its picture where the blend
// would leave them as they are; every pixel comes out as the whole walk over a copy no one
// owns draws it: at many turns, scales and placements, clipped or not, in every mode, and
// with tints that keep clear pixels clear and one that does not.
TEST_F(TileRasterizerTest, ClearCornersLeftOutDrawAsTheWholeWalk) {
  const PixelRect R(3, 2, 23, 22);
  auto picture = roundPicture(R);
  // A line across the region: the hull's diagonals cut most of it.
  auto line = bitmap(26, 24, 0xFF808080u);
  for (int y = R.y0; y < R.y1; ++y)
    for (int x = R.x0; x < R.x1; ++x)
      line->setPixel32(x, y, std::abs((x - R.x0) - (y - R.y0)) <= 1 ? 0xC0A05020u : 0x00FFFFFFu);
  auto clear = bitmap(26, 24, 0xFF808080u);
  clear->fillRect(R.toRectangle(), 0x00123456u);
  const struct {
    double turn, scale, x, y;
  } places[] = {{0.3, 1, 20.25, 18.5}, {std::numbers::pi / 4, 1, 21, 20},
                {1.0, 1.6, 30.4, 14.7}, {2.5, 0.7, 33.1, 25.9},
                {-0.7, 1.3, 9.5, 30.2},  {std::numbers::pi / 2 + 0.01, 1, 18, 3},
                {3.0, 2.2, 40.6, 41.3}, {-2.2, 0.45, 60.2, 2.1}};
  const PixelRect clips[] = {PixelRect(0, 0, 64, 64), PixelRect(17, 9, 41, 33)};
  ColorTransform faded(1, 1, 1, 0.6), lit(0.5, 1, 1, 1, 30, 0, 0, 0), shown(1, 1, 1, 1, 0, 0, 0, 70);
  const ColorTransform* tints[] = {nullptr, &faded, &lit, &shown};
  const BlendMode modes[] = {BlendMode::Normal, BlendMode::Multiply, BlendMode::Add,
                             BlendMode::Alpha, BlendMode::Erase};
  for (const auto& pic : {picture, line, clear}) {
    LooseCopy loose(*pic);
    for (const auto& p : places)
      for (const PixelRect& clip : clips)
        for (const ColorTransform* ct : tints)
          for (BlendMode mode : modes)
            for (bool opaque : {true, false}) {
              const double a = p.scale * std::cos(p.turn), b = p.scale * std::sin(p.turn);
              const Matrix m(a, b, -b, a, p.x, p.y);
              auto got = bitmap(64, 64, opaque ? BACK : 0x80203040u, !opaque);
              auto want = bitmap(64, 64, opaque ? BACK : 0x80203040u, !opaque);
              tiles.drawRegion(*got, clip, *pic, R, m, ct, mode, false);
              tiles.drawRegion(*want, clip, loose.b, R, m, ct, mode, false);
              for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                  ASSERT_EQ(got->getPixel32(x, y), want->getPixel32(x, y))
                      << x << "," << y << " turn " << p.turn << " scale " << p.scale << " mode "
                      << int(mode) << (ct ? " tinted" : "") << (opaque ? "" : " on clear");
            }
  }
}

// What is learnt of a picture's clear pixels follows the picture: a pixel set in a corner
// after a draw shows in the next, and in one draw a tile whose tint shows clear pixels is
// not drawn from the samples of one before it that left them out.
TEST_F(TileRasterizerTest, ClearCornersFollowThePicture) {
  const PixelRect R(3, 2, 23, 22);
  auto picture = roundPicture(R);
  const Matrix m(0.8, 0.6, -0.6, 0.8, 24.3, 6.6);
  auto drawBoth = [&](const char* when) {
    LooseCopy loose(*picture);
    auto got = bitmap(48, 48, BACK, false), want = bitmap(48, 48, BACK, false);
    tiles.drawRegion(*got, got->bounds(), *picture, R, m, nullptr, BlendMode::Normal, false);
    tiles.drawRegion(*want, want->bounds(), loose.b, R, m, nullptr, BlendMode::Normal, false);
    int differ = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) differ += got->getPixel32(x, y) != want->getPixel32(x, y);
    EXPECT_EQ(differ, 0) << when;
    return got;
  };
  drawBoth("first");
  // The corners' pixels turned solid, by a call and by a write through the rows.
  picture->setPixel32(R.x0, R.y0, 0xFFFF0000u);
  for (int y = R.y1 - 3; y < R.y1; ++y)
    for (int x = R.x1 - 3; x < R.x1; ++x) picture->row(y)[x] = 0xFF00FF00u;
  picture->touch();
  auto after = drawBoth("after");
  int red = 0, green = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      red += after->getPixel32(x, y) == 0xFFFF0000u;
      green += after->getPixel32(x, y) == 0xFF00FF00u;
    }
  EXPECT_GT(red, 0);
  EXPECT_GT(green, 4);

  // Two records of one shape a whole pixel apart, the second with an alpha offset that shows
  // the clear corners: colour offsets follow the alpha multiplier (layout 0xB8).
  picture = roundPicture(R);
  sheet = make<Tilesheet>(picture);
  LooseCopy loose(*picture);
  const int32_t flags = 0xB8;
  const std::vector<double> data = {20, 4,  3, 2, 20, 20, 0.8, 0.6, -0.6, 0.8, 1, 0, 0, 0, 0,
                                    33, 19, 3, 2, 20, 20, 0.8, 0.6, -0.6, 0.8, 1, 0, 0, 0, 90};
  auto got = bitmap(64, 64, BACK, false), want = bitmap(64, 64, BACK, false);
  tiles.draw(*got, got->bounds(), *sheet, data, flags, false, {}, nullptr);
  const ColorTransform shown(1, 1, 1, 1, 0, 0, 0, 90);
  for (const auto& [x, y, ct] : {std::tuple{20.0, 4.0, (const ColorTransform*)nullptr},
                                 std::tuple{33.0, 19.0, &shown}})
    tiles.drawRegion(*want, want->bounds(), loose.b, R,
                     Matrix(0.8, 0.6, -0.6, 0.8, x - (0.8 * 3 + -0.6 * 2), y - (0.6 * 3 + 0.8 * 2)),
                     ct, BlendMode::Normal, false);
  int differ = 0, shownCorners = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      differ += got->getPixel32(x, y) != want->getPixel32(x, y);
      shownCorners += got->getPixel32(x, y) != BACK;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(shownCorners, 20 * 20);
}

// A clip keeps the tiles inside it; a sheet drawn onto its own bitmap reads it as it was.
// Pixels handed to a draw as hidden keep what they held, and every other pixel comes out as a
// draw without them gives it, on each of the draw's paths (a whole-pixel copy, a small nearest
// tile, a large nearest one, an unturned smoothed one drawn again from its kept samples, a
// turned one with soft edges), with the hidden block in the middle (cutting rows in two) or
// along an edge, over three draws of one rasterizer.
TEST_F(TileRasterizerTest, HiddenPixelsKeepWhatTheyHeldAndTheRestShowAsDrawn) {
  source = sheetBitmap(8, 8, 220);
  sheet = make<Tilesheet>(source);
  const double turn = 0.4, cs = std::cos(turn), sn = std::sin(turn);
  struct Case {
    const char* what;
    std::vector<double> record;
    bool smooth;
  };
  const Case cases[] = {
      {"whole pixels", {3, 2, 0, 0, 8, 8, 1, 0, 0, 1, 1}, false},
      {"small and nearest", {1, 0.5, 0, 0, 8, 8, 2.5, 0, 0, 2.25, 1}, false},
      {"large and nearest", {-3, -2, 0, 0, 8, 8, 50, 0, 0, 40, 1}, false},
      {"smoothed, unturned", {1.25, 0.75, 0, 0, 8, 8, 2.6, 0, 0, 2.3, 0.8}, true},
      {"smoothed, turned", {9, 1, 0, 0, 8, 8, 2 * cs, 2 * sn, -2 * sn, 2 * cs, 1}, true},
      {"nearest, turned", {9, 1, 0, 0, 8, 8, 2 * cs, 2 * sn, -2 * sn, 2 * cs, 1}, false},
  };
  const PixelRect hiddenRects[] = {PixelRect(5, 4, 9, 30), PixelRect(-4, -4, 6, 40)};
  for (const Case& c : cases)
    for (const PixelRect& hidden : hiddenRects) {
      SCOPED_TRACE(c.what);
      TileRasterizer withHidden, without;
      for (int round = 0; round < 3; ++round) {
        auto cut = bitmap(24, 24, BACK, false), whole = bitmap(24, 24, BACK, false);
        withHidden.draw(*cut, cut->bounds(), *sheet, c.record, PLAIN, c.smooth, Matrix(), nullptr,
                        BlendMode::Normal, hidden);
        without.draw(*whole, whole->bounds(), *sheet, c.record, PLAIN, c.smooth, Matrix(), nullptr);
        int shown = 0;
        for (int y = 0; y < 24; ++y)
          for (int x = 0; x < 24; ++x) {
            if (hidden.contains(x, y)) {
              ASSERT_EQ(cut->getPixel32(x, y), BACK) << round << " " << x << "," << y;
            } else {
              ASSERT_EQ(cut->getPixel32(x, y), whole->getPixel32(x, y))
                  << round << " " << x << "," << y;
              shown += whole->getPixel32(x, y) != BACK;
            }
          }
        EXPECT_GT(shown, 20) << round;
      }
    }
}

// A cover is the block of pixels that one large record paints from opaque source pixels
// alone: its solid half, not its soft one; a pixel short of the block's inner edge when
// smoothed (the blend reaches the next pixel); nothing when the record, its tint or its blend
// lets what lies under it show, when it is turned or flipped, or when it is too small to be
// worth it.
TEST_F(TileRasterizerTest, AnOpaqueCoverIsTheBlockOfPixelsDrawnFromOpaqueOnesAlone) {
  // A wipe's cover: 16 x 1, its left half opaque, its right half fading out.
  source = bitmap(16, 1);
  for (int x = 0; x < 16; ++x)
    source->setPixel32(x, 0, (x < 8 ? 0xFF : 0xF0 - x * 12) << 24 | 0x102030u);
  sheet = make<Tilesheet>(source);
  target = bitmap(64, 48, BACK, false);
  auto record = [](double x, double sx, double alpha = 1) {
    return std::vector<double>{x, 0, 0, 0, 16, 1, sx, 0, 0, 48, alpha};
  };
  ColorTransform black(0, 0, 0, 1, 0, 0, 0, 0), faded(1, 1, 1, 0.9, 0, 0, 0, 0);
  ColorTransform lifted(1, 1, 1, 1, 0, 0, 0, 30);
  struct Case {
    const char* what;
    std::vector<double> record;
    bool smooth;
    const ColorTransform* tint;
    int32_t blend;
    PixelRect cover;
  };
  const double turn = 0.01;
  const Case cases[] = {
      {"nearest, whole pixels", record(0, 2), false, nullptr, 0, PixelRect(0, 0, 16, 48)},
      {"nearest, a fraction across", record(10.25, 3), false, nullptr, 0,
       PixelRect(10, 0, 34, 48)},
      {"smoothed: a pixel short inside", record(0, 2), true, nullptr, 0, PixelRect(0, 0, 14, 48)},
      {"partly off the left edge", record(-8, 4), false, nullptr, 0, PixelRect(0, 0, 24, 48)},
      {"tinted black, alpha kept", record(0, 2), false, &black, 0, PixelRect(0, 0, 16, 48)},
      {"alpha lifted", record(0, 2), false, &lifted, 0, PixelRect(0, 0, 16, 48)},
      {"the record a shade translucent", record(0, 2, 0.99), false, nullptr, 0, PixelRect()},
      {"tinted translucent", record(0, 2), false, &faded, 0, PixelRect()},
      {"multiplied", record(0, 2), false, nullptr, Tilesheet::TILE_BLEND_MULTIPLY, PixelRect()},
      {"flipped", record(32, -2), false, nullptr, 0, PixelRect()},
      {"turned a little",
       {0, 0, 0, 0, 16, 1, 2 * std::cos(turn), 2 * std::sin(turn), -48 * std::sin(turn),
        48 * std::cos(turn), 1},
       false, nullptr, 0, PixelRect()},
      {"too small to ask", {0, 0, 0, 0, 16, 1, 1, 0, 0, 8, 1}, false, nullptr, 0, PixelRect()},
      {"off the target", record(80, 2), false, nullptr, 0, PixelRect()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tiles.opaqueCover(*target, target->bounds(), *sheet, c.record, PLAIN | c.blend,
                                c.smooth, Matrix(), c.tint, BlendMode::Normal),
              c.cover);
    if (c.cover.empty()) continue;
    // Every pixel said covered shows the cover's colour over whatever lay there.
    for (uint32_t under : {0xFFFFFFFFu, 0xFF000000u}) {
      auto out = bitmap(64, 48, under, false);
      tiles.draw(*out, out->bounds(), *sheet, c.record, PLAIN | c.blend, c.smooth, Matrix(),
                 c.tint);
      auto other = bitmap(64, 48, under ^ 0x00FFFFFFu, false);
      tiles.draw(*other, other->bounds(), *sheet, c.record, PLAIN | c.blend, c.smooth, Matrix(),
                 c.tint);
      for (int y = c.cover.y0; y < c.cover.y1; ++y)
        for (int x = c.cover.x0; x < c.cover.x1; ++x)
          ASSERT_EQ(out->getPixel32(x, y), other->getPixel32(x, y)) << x << "," << y;
    }
  }
  // Along the other axis: a cover whose top rows are opaque.
  auto tall = bitmap(1, 16);
  for (int y = 0; y < 16; ++y) tall->setPixel32(0, y, (y < 6 ? 0xFF : 0x40) << 24);
  auto tallSheet = make<Tilesheet>(tall);
  EXPECT_EQ(tiles.opaqueCover(*target, target->bounds(), *tallSheet,
                              std::vector<double>{0, 0, 0, 0, 1, 16, 64, 0, 0, 3, 1}, PLAIN, false,
                              Matrix(), nullptr, BlendMode::Normal),
            PixelRect(0, 0, 64, 18));
  // A block that changes is measured again.
  source->setPixel32(3, 0, 0x80102030u);
  EXPECT_EQ(tiles.opaqueCover(*target, target->bounds(), *sheet, record(0, 2), PLAIN, false,
                              Matrix(), nullptr, BlendMode::Normal),
            PixelRect(8, 0, 16, 48));
}

TEST_F(TileRasterizerTest, ClipAndSelfDraw) {
  tiles.draw(*target, PixelRect(6, 6, 9, 8), *sheet,
             std::vector<double>{4, 4, 0, 0, 8, 8, 1, 0, 0, 1, 1}, PLAIN, false, {}, nullptr);
  expectUntouchedOutside(6, 6, 9, 8);
  EXPECT_EQ(target->getPixel32(6, 6), source->getPixel32(2, 2));

  auto before = source->clone();
  tiles.draw(*source, source->bounds(), *sheet,
             std::vector<double>{1, 0, 0, 0, 4, 1, 1, 0, 0, 1, 1}, PLAIN, false, {}, nullptr);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(source->getPixel32(1 + x, 0), before->getPixel32(x, 0));
}

// A sheet of one colour fresh from init keeps one row for all its rows: every kind of tile
// draws from it the pixels its twin with rows of its own gives (aligned, shifted, scaled small
// and large, turned, smoothed, tinted, blended, clipped, drawn again), and no rows are made
// for it. Opaque, it covers what lies under it as its twin does.
TEST_F(TileRasterizerTest, APlainSheetDrawsAsItsTwinWithoutMakingItsRows) {
  const double a = std::cos(0.5), b = std::sin(0.5);
  const struct {
    const char* what;
    std::vector<double> record;
    int32_t flags;
    bool smooth;
    BlendMode mode;
  } cases[] = {
      {"aligned", {3, 4, 2, 3, 30, 20, 1, 0, 0, 1, 1}, PLAIN, false, BlendMode::Normal},
      {"aligned faded", {-5, 7, 0, 0, 40, 30, 1, 0, 0, 1, 0.4}, PLAIN, true, BlendMode::Normal},
      {"shifted", {3.3, 4.6, 2, 3, 30, 20, 1, 0, 0, 1, 1}, PLAIN, false, BlendMode::Normal},
      {"shifted smoothly", {3.3, 4.6, 2, 3, 30, 20, 1, 0, 0, 1, 1}, PLAIN, true,
       BlendMode::Normal},
      {"scaled small", {1.5, 2.25, 2, 3, 30, 20, 1.8, 0, 0, 1.3, 1}, PLAIN, false,
       BlendMode::Normal},
      {"scaled large", {-20.5, -9.5, 0, 0, 40, 30, 7, 0, 0, 6.5, 1}, PLAIN, false,
       BlendMode::Normal},
      {"scaled smoothly", {1.5, 2.25, 2, 3, 30, 20, 1.8, 0, 0, 1.3, 1}, PLAIN, true,
       BlendMode::Normal},
      {"turned", {30, 2, 0, 0, 40, 30, a, b, -b, a, 1}, PLAIN, false, BlendMode::Normal},
      {"turned smoothly", {30, 2, 0, 0, 40, 30, 1.2 * a, b, -b, a, 1}, PLAIN, true,
       BlendMode::Normal},
      {"tinted", {6, 5, 1, 1, 20, 20, 1.5, 0, 0, 1.5, 0.5, 1, 0.25, 0.8}, PLAIN | Tilesheet::TILE_RGB,
       true, BlendMode::Normal},
      {"multiplied", {6, 5, 1, 1, 20, 20, 1, 0, 0, 1, 1}, PLAIN, false, BlendMode::Multiply},
      {"added turned", {30, 2, 0, 0, 40, 30, a, b, -b, a, 0.7}, PLAIN, false, BlendMode::Add},
  };
  const ColorTransform objectTint(1, 0.5, 1, 0.9, 0, 30, 0, 0);
  for (uint32_t fill : {0xFF3366CCu, 0x993366CCu, 0x00FFFFFFu})
    for (const auto& c : cases)
      for (const ColorTransform* ct : {static_cast<const ColorTransform*>(nullptr), &objectTint}) {
        auto plain = bitmap(40, 30, fill);
        auto twin = bitmap(40, 30, fill);
        twin->data();
        auto onto = sheetBitmap(15, 12, 200), ontoTwin = sheetBitmap(15, 12, 200);
        // Clipped at the right and bottom: the target is smaller than the large tiles.
        auto wide = [](Ref<BitmapData> pattern) {
          auto t = bitmap(90, 70, BACK, false);
          t->draw(*pattern, nullptr, nullptr, BlendMode::Normal);
          return t;
        };
        onto = wide(onto), ontoTwin = wide(ontoTwin);
        auto plainSheet = make<Tilesheet>(plain), twinSheet = make<Tilesheet>(twin);
        TileRasterizer other;
        for (int again = 0; again < 2; ++again) {
          tiles.draw(*onto, PixelRect(0, 0, 80, 60), *plainSheet, c.record, c.flags, c.smooth, {},
                     ct, c.mode);
          other.draw(*ontoTwin, PixelRect(0, 0, 80, 60), *twinSheet, c.record, c.flags, c.smooth,
                     {}, ct, c.mode);
          ASSERT_EQ(std::memcmp(onto->data(), ontoTwin->data(), 90 * 70 * sizeof(uint32_t)), 0)
              << c.what << " " << std::hex << fill << (ct ? " tinted" : "") << " draw " << again;
        }
        EXPECT_TRUE(plain->plain()) << c.what;
      }

  // Opaque and untinted it hides the target under it; translucent it does not.
  auto opaque = bitmap(40, 30, 0xFF3366CCu), clearer = bitmap(40, 30, 0xFE3366CCu);
  const std::vector<double> backdrop = {0, 0, 0, 0, 40, 30, 1, 0, 0, 1, 1};
  EXPECT_TRUE(tiles.coversOpaque(*target, target->bounds(), *make<Tilesheet>(opaque), backdrop, PLAIN, {},
                                 nullptr, BlendMode::Normal, PixelRect(0, 0, 24, 24)));
  EXPECT_FALSE(tiles.coversOpaque(*target, target->bounds(), *make<Tilesheet>(clearer), backdrop, PLAIN,
                                  {}, nullptr, BlendMode::Normal, PixelRect(0, 0, 24, 24)));
  EXPECT_TRUE(opaque->plain());
  EXPECT_TRUE(clearer->plain());
}

// The cover's search and the backdrop's question measure the same picture, in either order:
// each answers from the other's measure only for the same picture, region and version.
TEST_F(TileRasterizerTest, TheCoverAndTheBackdropAgreeOnOnePictureAskedInEitherOrder) {
  target = bitmap(40, 30, BACK, false);
  const std::vector<double> whole = {0, 0, 0, 0, 40, 30, 1, 0, 0, 1, 1};
  const std::vector<double> left = {0, 0, 0, 0, 20, 30, 2, 0, 0, 1, 1};
  for (bool coverFirst : {true, false}) {
    SCOPED_TRACE(coverFirst ? "cover first" : "backdrop first");
    TileRasterizer asked;
    auto picture = bitmap(40, 30, 0xFF3366CCu);
    auto pictureSheet = make<Tilesheet>(picture);
    auto cover = [&](const std::vector<double>& r) {
      return asked.opaqueCover(*target, target->bounds(), *pictureSheet, r, PLAIN, false, {},
                               nullptr, BlendMode::Normal);
    };
    auto hides = [&](const std::vector<double>& r) {
      return asked.coversOpaque(*target, target->bounds(), *pictureSheet, r, PLAIN, {}, nullptr,
                                BlendMode::Normal, target->bounds());
    };
    auto both = [&](const std::vector<double>& r, PixelRect wantCover, bool wantHides) {
      if (coverFirst) {
        EXPECT_EQ(cover(r), wantCover);
        EXPECT_EQ(hides(r), wantHides);
      } else {
        EXPECT_EQ(hides(r), wantHides);
        EXPECT_EQ(cover(r), wantCover);
      }
    };
    both(whole, PixelRect(0, 0, 40, 30), true);
    // One pixel of its right half turns translucent: the left half alone is opaque.
    picture->setPixel32(30, 10, 0x803366CCu);
    both(whole, PixelRect(0, 0, 30, 30), false);
    both(left, PixelRect(0, 0, 40, 30), true);
    both(whole, PixelRect(0, 0, 30, 30), false);
    // Mended, it is opaque all over again.
    picture->setPixel32(30, 10, 0xFF3366CCu);
    both(whole, PixelRect(0, 0, 40, 30), true);
  }
}

}  // namespace
