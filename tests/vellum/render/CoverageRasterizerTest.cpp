#include "vellum/render/CoverageRasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "vellum/render/Canvas.h"
#include "vellum/render/Path.h"
#include "vellum/render/RenderTestUtil.h"

using namespace vellum::render;
using namespace rendertest;

namespace {

constexpr uint32_t RED = 0xFFFF0000u;

// Draws with the canvas, as the rasteriser's callers do, and reads the pixels back.
struct FillFixture : ::testing::Test {
  Ref<BitmapData> target = bitmap(40, 40);
  Canvas canvas{target.get()};
  void fill(const Path& p, FillRule rule = FillRule::NON_ZERO) {
    canvas.fillPath(p, Paint::solid(0xFF0000, 1), rule);
  }
};

TEST_F(FillFixture, IntegerRectangleCoversExactlyItsPixels) {
  for (FillRule rule : {FillRule::NON_ZERO, FillRule::EVEN_ODD}) {
    target = bitmap(12, 12);
    canvas.set_target(target.get());
    Path p;
    p.addRect(2, 3, 4, 5);
    fill(p, rule);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        bool inside = x >= 2 && x <= 5 && y >= 3 && y <= 7;
        EXPECT_EQ(target->getPixel32(x, y), inside ? RED : 0u) << x << "," << y;
      }
  }
}

TEST_F(FillFixture, IntegerRectangleStaysExactUnderWholeTranslationAndFlip) {
  // A mirror through a whole coordinate maps pixel edges onto pixel edges.
  canvas.set_matrix(vellum::geom::Matrix(-1, 0, 0, 1, 20, 1));
  Path p;
  p.addRect(2, 3, 4, 5);  // lands on x 14..18, y 4..9
  fill(p);
  EXPECT_DOUBLE_EQ(coveredArea(*target), 20);
  EXPECT_EQ(target->getPixel32(14, 4), RED);
  EXPECT_EQ(target->getPixel32(17, 8), RED);
  EXPECT_EQ(target->getPixel32(18, 4), 0u);
  EXPECT_EQ(target->getPixel32(13, 4), 0u);
}

TEST_F(FillFixture, HalfPixelEdgesGiveHalfCoverage) {
  struct Case {
    double x, y, w, h;
    int edgeX, edgeY;  // a pixel on the half-covered edge
    int innerX, innerY;
  } cases[] = {
      {2.5, 3, 4, 5, 2, 5, 4, 5},  // left edge
      {2, 3, 4.5, 5, 6, 5, 4, 5},  // right edge
      {2, 3.5, 4, 5, 3, 3, 3, 5},  // top edge
      {2, 3, 4, 5.5, 3, 8, 3, 5},  // bottom edge
  };
  for (const auto& c : cases) {
    target = bitmap(12, 12);
    canvas.set_target(target.get());
    Path p;
    p.addRect(c.x, c.y, c.w, c.h);
    fill(p);
    EXPECT_NEAR(alphaOf(target->getPixel32(c.edgeX, c.edgeY)), 127.5, 1) << c.x << "," << c.y;
    EXPECT_EQ(target->getPixel32(c.innerX, c.innerY), RED);
    EXPECT_NEAR(coveredArea(*target), c.w * c.h, 0.05);
  }
}

TEST_F(FillFixture, CircleCoverageSumsToItsArea) {
  struct Case {
    double cx, cy, r, scale;
  } cases[] = {{20, 20, 10, 1}, {19.3, 20.7, 17.25, 1}, {2.9, 2.8, 2.5, 7}, {10, 10, 6.6, 0.5}};
  for (const auto& c : cases) {
    target = bitmap(40, 40);
    canvas.set_target(target.get());
    canvas.set_matrix(vellum::geom::Matrix(c.scale, 0, 0, c.scale, 0, 0));
    Path p;
    p.addCircle(c.cx, c.cy, c.r);
    fill(p);
    double r = c.r * c.scale;
    EXPECT_NEAR(coveredArea(*target), std::numbers::pi * r * r, 0.01 * std::numbers::pi * r * r)
        << c.r << " x" << c.scale;
  }
}

TEST_F(FillFixture, StarCentreIsFilledByNonZeroOnly) {
  // A pentagram drawn as one self-crossing line: its centre winds twice.
  Path star;
  for (int i = 0; i < 5; ++i) {
    double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
    double x = 20 + 18 * std::cos(a), y = 20 + 18 * std::sin(a);
    if (i == 0)
      star.moveTo(x, y);
    else
      star.lineTo(x, y);
  }
  fill(star, FillRule::NON_ZERO);
  EXPECT_EQ(target->getPixel32(20, 20), RED);
  EXPECT_EQ(target->getPixel32(20, 5), RED);  // a point: winding one
  double nonZero = coveredArea(*target);

  target = bitmap(40, 40);
  canvas.set_target(target.get());
  fill(star, FillRule::EVEN_ODD);
  EXPECT_EQ(target->getPixel32(20, 20), 0u);
  EXPECT_EQ(target->getPixel32(20, 5), RED);
  EXPECT_LT(coveredArea(*target), nonZero - 100);
}

TEST_F(FillFixture, OverlappingSubpathsFollowTheRule) {
  Path p;
  p.addRect(5, 5, 20, 20);
  p.addRect(10, 10, 10, 10);  // same direction: winding two inside
  fill(p, FillRule::EVEN_ODD);
  EXPECT_EQ(target->getPixel32(15, 15), 0u);
  EXPECT_EQ(target->getPixel32(7, 7), RED);
  fill(p, FillRule::NON_ZERO);
  EXPECT_EQ(target->getPixel32(15, 15), RED);
}

TEST_F(FillFixture, UnclosedSubpathsCloseForTheFill) {
  Path p;
  p.moveTo(2, 2);
  p.lineTo(12, 2);
  p.lineTo(12, 12);
  p.moveTo(20, 20);  // a second subpath, also closed on its own
  p.lineTo(30, 20);
  p.lineTo(30, 30);
  fill(p);
  EXPECT_NEAR(coveredArea(*target), 2 * 50, 0.05);
  EXPECT_EQ(target->getPixel32(11, 3), RED);
  EXPECT_EQ(target->getPixel32(3, 11), 0u);
}

TEST(CoverageRasterizer, ShapesCutByTheClipKeepTheirWinding) {
  // Edges left of the clip still count; edges right of it never reach it.
  CoverageRasterizer r;
  struct Sink : CoverageRasterizer::SpanSink {
    int total = 0;
    int minX = 1 << 30, maxX = -1;
    void row(int32_t, const CoverageRasterizer::Span* s, int32_t n) override {
      for (int i = 0; i < n; ++i) {
        for (int k = 0; k < s[i].len; ++k) total += s[i].covers ? s[i].covers[k] : s[i].cover;
        minX = std::min(minX, s[i].x);
        maxX = std::max(maxX, s[i].x + s[i].len);
      }
    }
  } sink;
  r.reset(PixelBox{10, 10, 20, 20});
  // A triangle reaching far left, right, above and below the clip.
  r.addLine(-100, 15, 100, -50);
  r.addLine(100, -50, 100, 100);
  r.addLine(100, 100, -100, 15);
  r.sweep(FillRule::NON_ZERO, 1, sink);
  EXPECT_GE(sink.minX, 10);
  EXPECT_LE(sink.maxX, 20);
  EXPECT_EQ(sink.total, 100 * 255);  // the whole clip lies inside the triangle
}

TEST_F(FillFixture, FarAndBrokenCoordinatesNeverWriteOutside) {
  target = bitmap(10, 10, 0xFF00FF00u);
  canvas.set_target(target.get());
  canvas.set_clip({2, 2, 4, 4});
  double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  Path p;
  p.addCircle(3, 3, 50);
  p.addRect(-1e15, -1e15, 2e15, 3e15);
  p.moveTo(nan, 1);
  p.lineTo(inf, 5);
  p.lineTo(3, -inf);
  fill(p, FillRule::EVEN_ODD);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      if (x < 2 || x >= 6 || y < 2 || y >= 6) {
        EXPECT_EQ(target->getPixel32(x, y), 0xFF00FF00u);
      }
  // Shapes crossing the bitmap's own edges are cut there.
  canvas.resetClip();
  Path q;
  q.addRect(-5, 2, 8, 3);  // x -5..3
  target->init(10, 10, true, 0);
  canvas.set_target(target.get());
  fill(q);
  EXPECT_DOUBLE_EQ(coveredArea(*target), 9);
  EXPECT_EQ(target->getPixel32(0, 2), RED);
  EXPECT_EQ(target->getPixel32(2, 4), RED);
}

}  // namespace
