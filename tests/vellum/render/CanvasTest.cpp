#include "vellum/render/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "vellum/render/RenderTestUtil.h"

using namespace vellum::render;
using namespace rendertest;
using vellum::geom::Matrix;

namespace {

constexpr uint32_t RED = 0xFFFF0000u;

struct CanvasFixture : ::testing::Test {
  Ref<BitmapData> target = bitmap(32, 32);
  Canvas canvas{target.get()};
  std::vector<double> squareVerts = {2, 2, 12, 2, 12, 12, 2, 12};
  std::vector<int32_t> squareIdx = {0, 1, 2, 2, 3, 0};
  void fresh(uint32_t fill = 0) {
    target = bitmap(32, 32, fill);
    canvas.set_target(target.get());
  }
};

TEST_F(CanvasFixture, SourceOverOnStraightAlpha) {
  struct Case {
    uint32_t dst, src;  // src as straight ARGB
    uint32_t expected;
  } cases[] = {
      {0xFF0000FFu, 0xFFFF0000u, 0xFFFF0000u},  // opaque replaces
      {0xFF0000FFu, 0x80FF0000u, 0xFF80007Fu},  // half over opaque
      {0x00000000u, 0x80FF0000u, 0x80FF0000u},  // over nothing keeps the colour
      {0x800000FFu, 0x80FF0000u, 0xC0AA0055u},  // both half: alpha 0.75, red 2/3
      {0x12345678u, 0x00FF0000u, 0x12345678u},  // transparent source leaves it
  };
  for (const auto& c : cases) {
    auto b = bitmap(1, 1, c.dst);
    Canvas cv(b.get());
    Path p;
    p.addRect(0, 0, 1, 1);
    cv.fillPath(p, Paint::solid(c.src & 0xFFFFFF, (c.src >> 24) / 255.0));
    EXPECT_TRUE(near(b->getPixel32(0, 0), c.expected, 1))
        << std::hex << c.dst << " " << c.src << " -> " << b->getPixel32(0, 0);
  }
  // An opaque target stays opaque.
  auto opaque = bitmap(1, 1, 0xFF000000u, false);
  Canvas cv(opaque.get());
  Path p;
  p.addRect(0, 0, 1, 1);
  cv.fillPath(p, Paint::solid(0xFFFFFF, 0.5));
  EXPECT_EQ(alphaOf(opaque->getPixel32(0, 0)), 255);
}

TEST_F(CanvasFixture, AlphaMultiplierAndClipApplyToEveryDraw) {
  fresh(0xFF00FF00u);
  canvas.set_clip({4.4, 4.6, 10, 10});  // rounds to [4, 14) × [5, 15)
  canvas.set_alpha(0.5);
  Path p;
  p.addRect(0, 0, 32, 32);
  canvas.fillPath(p, Paint::solid(0xFF0000, 1));
  canvas.drawTriangles({0, 0, 20, 0, 0, 20}, {}, {}, TriangleCulling::NONE,
                       Paint::solid(0xFF0000, 1));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      bool in = x >= 4 && x < 14 && y >= 5 && y < 15;
      if (!in) {
        ASSERT_EQ(target->getPixel32(x, y), 0xFF00FF00u) << x << "," << y;
      }
    }
  EXPECT_TRUE(near(target->getPixel32(13, 14), 0xFF807F00u, 1))
      << std::hex << target->getPixel32(13, 14);
  EXPECT_TRUE(near(target->getPixel32(5, 5), 0xFFBF4000u, 1))
      << std::hex << target->getPixel32(5, 5);
  // A clip wholly outside the target draws nothing anywhere.
  canvas.set_clip({-20, -20, 10, 10});
  EXPECT_TRUE(canvas.clip().empty());
}

// Rectangles on whole pixels are filled row by row; a point in the middle of an edge sends
// the same shape through the rasterizer, which must give the same pixels: clipped, turned
// the other way round, in every mode, on clear and opaque targets, translucent or not.
TEST_F(CanvasFixture, WholePixelRectanglesFillAsTheRasterizerDoes) {
  using vellum::display::BlendMode;
  struct Rect {
    double x0, y0, x1, y1;
  };
  const Rect rects[] = {
      {3, 4, 20, 9}, {-5, -2, 40, 3}, {20, 30, 6, 17}, {31, 0, 32, 32}, {8, 8, 8, 20}};
  const uint32_t backs[] = {0xFF204060u, 0x80336699u, 0};
  const uint32_t colours[] = {0xFFFF8000u, 0x80FF8000u};
  for (BlendMode mode : {BlendMode::Normal, BlendMode::Multiply, BlendMode::Alpha})
    for (uint32_t back : backs)
      for (bool transparent : {true, false})
        for (uint32_t colour : colours)
          for (const Rect& r : rects) {
            auto fill = [&](bool splitEdge) {
              auto b = bitmap(32, 32, back, transparent);
              Canvas cv(b.get());
              cv.set_blendMode(mode);
              cv.set_clip({0, 0, 32, 30});
              Path p;
              p.moveTo(r.x0, r.y0);
              if (splitEdge) p.lineTo((r.x0 + r.x1) / 2 + 0.25, r.y0);
              p.lineTo(r.x1, r.y0);
              p.lineTo(r.x1, r.y1);
              p.lineTo(r.x0, r.y1);
              p.close();
              cv.fillPath(p, Paint::solid(colour & 0xFFFFFF, (colour >> 24) / 255.0));
              return b;
            };
            const auto rows = fill(false), swept = fill(true);
            for (int y = 0; y < 32; ++y)
              for (int x = 0; x < 32; ++x)
                ASSERT_EQ(rows->getPixel32(x, y), swept->getPixel32(x, y))
                    << "rect " << r.x0 << "," << r.y0 << " back " << std::hex << back << " colour "
                    << colour << std::dec << " mode " << int(mode) << " at " << x << "," << y;
          }
}

TEST_F(CanvasFixture, TrianglesSharingAnEdgeCoverEachPixelOnce) {
  // Half-transparent, so a pixel drawn twice would show.
  canvas.drawTriangles(squareVerts, squareIdx, {}, TriangleCulling::NONE,
                       Paint::solid(0xFF0000, 0.5));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      bool in = x >= 2 && x < 12 && y >= 2 && y < 12;
      ASSERT_EQ(alphaOf(target->getPixel32(x, y)), in ? 128 : 0) << x << "," << y;
    }
  fresh();
  canvas.drawTriangles(squareVerts, squareIdx, {}, TriangleCulling::NONE,
                       Paint::solid(0xFF0000, 1));
  EXPECT_DOUBLE_EQ(coveredArea(*target), 100);
  EXPECT_EQ(target->getPixel32(7, 7), RED);
}

TEST_F(CanvasFixture, RotatedFanLeavesNoSeamAndNoOverlap) {
  // Twelve thin triangles around an off-grid centre, rotated: inside, every pixel is hit
  // exactly once; only the rim is anti-aliased.
  std::vector<double> v = {16.3, 15.7};
  std::vector<int32_t> idx;
  for (int i = 0; i < 12; ++i) {
    double a = i * std::numbers::pi / 6 + 0.1;
    v.push_back(16.3 + 13 * std::cos(a));
    v.push_back(15.7 + 13 * std::sin(a));
    idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % 12});
  }
  Matrix m(0.9, 0.2, -0.2, 0.9, 1.3, 0.4);
  canvas.set_matrix(m);
  canvas.drawTriangles(v, idx, {}, TriangleCulling::NONE, Paint::solid(0xFF0000, 0.5));
  auto centre = m.transformPoint({16.3, 15.7});
  double scale = std::sqrt(0.81 + 0.04);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      int a = alphaOf(target->getPixel32(x, y));
      ASSERT_LE(a, 128) << x << "," << y;
      if (std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y) < 11 * scale) {
        ASSERT_EQ(a, 128) << x << "," << y;
      }
    }
  double area = 0.5 * 12 * 13 * 13 * std::sin(std::numbers::pi / 6) * scale * scale;
  EXPECT_NEAR(coveredArea(*target) / 0.5, area, 0.01 * area);
}

TEST_F(CanvasFixture, OuterEdgesOfAMeshAreAntiAliased) {
  // The square of the edge test, half a pixel off the grid, as two triangles.
  canvas.drawTriangles({2.5, 2, 12.5, 2, 12.5, 12, 2.5, 12}, squareIdx, {}, TriangleCulling::NONE,
                       Paint::solid(0xFF0000, 1));
  for (int y = 2; y < 12; ++y) {
    EXPECT_NEAR(alphaOf(target->getPixel32(2, y)), 127.5, 1) << y;
    EXPECT_NEAR(alphaOf(target->getPixel32(12, y)), 127.5, 1) << y;
    for (int x = 3; x < 12; ++x) ASSERT_EQ(target->getPixel32(x, y), RED) << x << "," << y;
  }
  EXPECT_NEAR(coveredArea(*target), 100, 0.1);
}

TEST_F(CanvasFixture, CullingDropsTrianglesByWinding) {
  // The first triangle runs clockwise on screen (positive), the second counter-clockwise.
  std::vector<double> v = {1, 1, 9, 1, 1, 9, 20, 20, 20, 28, 28, 20};
  struct Case {
    TriangleCulling culling;
    bool first, second;
  } cases[] = {{TriangleCulling::NONE, true, true},
               {TriangleCulling::POSITIVE, false, true},
               {TriangleCulling::NEGATIVE, true, false}};
  for (const auto& c : cases) {
    fresh();
    canvas.drawTriangles(v, {}, {}, c.culling, Paint::solid(0xFF0000, 1));
    EXPECT_EQ(target->getPixel32(3, 3) == RED, c.first) << int(c.culling);
    EXPECT_EQ(target->getPixel32(22, 22) == RED, c.second) << int(c.culling);
  }
}

TEST_F(CanvasFixture, TexturedTrianglesMapTheirUvs) {
  auto checker = bitmap(2, 2);
  const uint32_t C[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFFFFu}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) checker->setPixel32(x, y, C[y][x]);
  Paint paint = Paint::bitmap(checker, Matrix(5, 0, 0, 5, 0, 0), true, false);  // matrix unused
  std::vector<double> verts = {0, 0, 8, 0, 8, 8, 0, 8};
  std::vector<double> uv = {0, 0, 1, 0, 1, 1, 0, 1};
  canvas.drawTriangles(verts, squareIdx, uv, TriangleCulling::NONE, paint);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(target->getPixel32(x, y), C[y / 4][x / 4]) << x << "," << y;
  // u, v, t triples; uv beyond 1 repeats the bitmap.
  fresh();
  std::vector<double> uvt = {0, 0, 1, 2, 0, 1, 2, 2, 1, 0, 2, 1};
  canvas.drawTriangles(verts, squareIdx, uvt, TriangleCulling::NONE, paint);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(target->getPixel32(x, y), C[(y / 2) % 2][(x / 2) % 2]) << x << "," << y;
}

TEST_F(CanvasFixture, TrianglesWithBadInputAreSkipped) {
  fresh(0xFF00FF00u);
  double nan = std::nan("");
  std::vector<double> v = {0, 0, 40, 0, 0, 40, nan, 3, 5, 5};
  // Out-of-range and negative indices, a NaN vertex, a degenerate triangle, a short tail.
  canvas.drawTriangles(v, {0, 1, 7, -1, 1, 2, 3, 1, 2, 0, 0, 1, 0, 1}, {}, TriangleCulling::NONE,
                       Paint::solid(0xFF0000, 1));
  EXPECT_EQ(target->getPixel32(3, 3), 0xFF00FF00u);
  // A triangle running off every side of the target is cut at its edges.
  canvas.drawTriangles({-100, -100, 300, -100, -100, 300}, {}, {}, TriangleCulling::NONE,
                       Paint::solid(0xFF0000, 1));
  EXPECT_EQ(target->getPixel32(0, 0), RED);
  EXPECT_EQ(target->getPixel32(31, 31), RED);
}

TEST_F(CanvasFixture, TargetsResizedOrDisposedAfterSetupStaySafe) {
  Path p;
  p.addRect(0, 0, 32, 32);
  target->init(4, 4, true, 0);  // smaller than the clip the canvas took
  canvas.fillPath(p, Paint::solid(0xFF0000, 1));
  EXPECT_DOUBLE_EQ(coveredArea(*target), 16);
  target->dispose();
  canvas.fillPath(p, Paint::solid(0xFF0000, 1));
  canvas.drawTriangles(squareVerts, squareIdx, {}, TriangleCulling::NONE,
                       Paint::solid(0xFF0000, 1));
  EXPECT_EQ(target->width(), 0);
}

}  // namespace
