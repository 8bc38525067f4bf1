#include "vellum/render/StrokeExpander.h"

#include <gtest/gtest.h>

#include <numbers>

#include "vellum/render/Canvas.h"
#include "vellum/render/Path.h"
#include "vellum/render/RenderTestUtil.h"

using namespace vellum::render;
using namespace rendertest;
using vellum::geom::Matrix;

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFFu;

struct StrokeFixture : ::testing::Test {
  Ref<BitmapData> target = bitmap(48, 48);
  Canvas canvas{target.get()};

  void stroke(const Path& p, double thickness, LineCap caps = LineCap::NONE,
              LineJoin joints = LineJoin::MITER, double miterLimit = 3,
              LineScale scale = LineScale::NORMAL) {
    StrokeStyle s;
    s.thickness = thickness, s.caps = caps, s.joints = joints, s.miterLimit = miterLimit;
    s.scaleMode = scale;
    canvas.strokePath(p, s, Paint::solid(0xFFFFFF, 1));
  }
  void fresh() {
    target = bitmap(48, 48);
    canvas.set_target(target.get());
  }
  static Path line(double x0, double y0, double x1, double y1) {
    Path p;
    p.moveTo(x0, y0);
    p.lineTo(x1, y1);
    return p;
  }
  // Columns [x0, x1) of row y are fully covered and nothing else in the bitmap is.
  void expectOnlyRow(int y, int x0, int x1) {
    for (int j = 0; j < target->height(); ++j)
      for (int i = 0; i < target->width(); ++i) {
        bool in = j == y && i >= x0 && i < x1;
        ASSERT_EQ(target->getPixel32(i, j), in ? WHITE : 0u) << i << "," << j;
      }
  }
};

TEST_F(StrokeFixture, OnePixelLineOnAHalfRowCoversExactlyThatRow) {
  stroke(line(2, 10.5, 20, 10.5), 1);
  expectOnlyRow(10, 2, 20);
}

TEST_F(StrokeFixture, HairlineStaysOnePixelUnderScale) {
  canvas.set_matrix(Matrix(5, 0, 0, 5, 0, 0));
  stroke(line(0.4, 2.1, 4, 2.1), 0);  // (2, 10.5) to (20, 10.5) on the target
  expectOnlyRow(10, 2, 20);
}

TEST_F(StrokeFixture, ThicknessFollowsTheScaleMode) {
  struct Case {
    LineScale mode;
    double rows;
  } cases[] = {{LineScale::NORMAL, 6},
               {LineScale::NONE, 2},
               {LineScale::VERTICAL, 6},
               {LineScale::HORIZONTAL, 2}};
  for (const auto& c : cases) {
    fresh();
    canvas.set_matrix(Matrix(1, 0, 0, 3, 0, 0));
    stroke(line(5, 5, 25, 5), 2, LineCap::NONE, LineJoin::MITER, 3, c.mode);
    EXPECT_NEAR(coveredArea(*target), 20 * c.rows, 0.05) << int(c.mode);
  }
}

TEST_F(StrokeFixture, CapsExtendTheLineEnds) {
  struct Case {
    LineCap cap;
    double area;
    int firstX, lastX;  // leftmost and rightmost touched columns
  } cases[] = {{LineCap::NONE, 10 * 4, 10, 19},
               {LineCap::SQUARE, 14 * 4, 8, 21},
               {LineCap::ROUND, 10 * 4 + std::numbers::pi * 4, 8, 21}};
  for (const auto& c : cases) {
    fresh();
    stroke(line(10, 12, 20, 12), 4, c.cap);
    EXPECT_NEAR(coveredArea(*target), c.area, 0.01 * c.area) << int(c.cap);
    EXPECT_GT(alphaOf(target->getPixel32(c.firstX, 12)), 0);
    EXPECT_EQ(alphaOf(target->getPixel32(c.firstX - 1, 12)), 0);
    EXPECT_GT(alphaOf(target->getPixel32(c.lastX, 12)), 0);
    EXPECT_EQ(alphaOf(target->getPixel32(c.lastX + 1, 12)), 0);
  }
  // A zero-length line is a dot for round and square caps and nothing without caps.
  fresh();
  stroke(line(20, 20, 20, 20), 6, LineCap::ROUND);
  EXPECT_NEAR(coveredArea(*target), std::numbers::pi * 9, 0.3);
  fresh();
  stroke(line(20, 20, 20, 20), 6, LineCap::SQUARE);
  EXPECT_NEAR(coveredArea(*target), 36, 0.01);
  fresh();
  stroke(line(20, 20, 20, 20), 6, LineCap::NONE);
  EXPECT_EQ(coveredArea(*target), 0);
}

TEST_F(StrokeFixture, JointsShapeTheOuterCorner) {
  // An L turning at (30, 10), 4 wide: the outer corner square is [30, 32] × [8, 10].
  Path l;
  l.moveTo(10, 10);
  l.lineTo(30, 10);
  l.lineTo(30, 30);
  stroke(l, 4, LineCap::NONE, LineJoin::MITER);
  EXPECT_EQ(target->getPixel32(31, 8), WHITE);
  double miter = coveredArea(*target);
  EXPECT_NEAR(miter, 20 * 4 + 20 * 4 - 4 + 4, 0.05);  // two arms, overlap, corner square

  fresh();
  stroke(l, 4, LineCap::NONE, LineJoin::BEVEL);
  EXPECT_EQ(alphaOf(target->getPixel32(31, 8)), 0);
  EXPECT_NEAR(coveredArea(*target), miter - 2, 0.05);  // the bevel cuts half the square

  fresh();
  stroke(l, 4, LineCap::NONE, LineJoin::ROUND);
  int a = alphaOf(target->getPixel32(31, 8));
  EXPECT_GT(a, 20);
  EXPECT_LT(a, 235);
  EXPECT_NEAR(coveredArea(*target), miter - 4 + std::numbers::pi, 0.1);
  // Inside the turn every joint fills the same.
  EXPECT_EQ(target->getPixel32(28, 11), WHITE);
}

TEST_F(StrokeFixture, MiterLimitCutsSharpTips) {
  // A narrow V pointing right; its miter tip would reach far past the corner at x = 40.
  Path v;
  v.moveTo(5, 20);
  v.lineTo(40, 23);
  v.lineTo(5, 26);
  auto rightmost = [&] {
    int m = -1;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        if (alphaOf(target->getPixel32(x, y)) > 0) m = std::max(m, x);
    return m;
  };
  stroke(v, 2, LineCap::NONE, LineJoin::MITER, 255);
  EXPECT_EQ(rightmost(), 47);  // reaches the bitmap's edge
  fresh();
  stroke(v, 2, LineCap::NONE, LineJoin::MITER, 1.5);  // at most 3 pixels past the corner
  int cut = rightmost();
  EXPECT_GE(cut, 41);
  EXPECT_LE(cut, 43);
}

TEST_F(StrokeFixture, ClosedSubpathsJoinAllRoundAndKeepTheirHole) {
  Path rect;
  rect.addRect(10, 10, 20, 20);
  stroke(rect, 2, LineCap::NONE, LineJoin::MITER);
  EXPECT_EQ(target->getPixel32(9, 9), WHITE);  // the start corner is mitred too
  EXPECT_EQ(target->getPixel32(20, 20), 0u);   // the hole stays empty
  EXPECT_NEAR(coveredArea(*target), 22 * 22 - 18 * 18, 0.05);

  // The same outline left open has bare ends at the start corner.
  fresh();
  Path open;
  open.moveTo(10, 10);
  open.lineTo(30, 10);
  open.lineTo(30, 30);
  open.lineTo(10, 30);
  open.lineTo(10, 12);
  stroke(open, 2, LineCap::NONE, LineJoin::MITER);
  EXPECT_EQ(alphaOf(target->getPixel32(9, 9)), 0);
}

TEST_F(StrokeFixture, StrokesWiderThanTheirShapeStayFilled) {
  // Outlining a radius-3 circle 20 wide must cover its centre, not cancel it out.
  Path c;
  c.addCircle(24, 24, 3);
  stroke(c, 20, LineCap::ROUND, LineJoin::ROUND);
  EXPECT_EQ(target->getPixel32(24, 24), WHITE);
  EXPECT_NEAR(coveredArea(*target), std::numbers::pi * 13 * 13, 0.01 * std::numbers::pi * 169);
  // Sharp back-and-forth turns too.
  fresh();
  Path z;
  z.moveTo(10, 10);
  z.lineTo(38, 12);
  z.lineTo(10, 14);
  z.lineTo(38, 16);
  stroke(z, 6, LineCap::NONE, LineJoin::BEVEL);
  EXPECT_EQ(target->getPixel32(20, 12), WHITE);
  EXPECT_EQ(target->getPixel32(20, 14), WHITE);
}

}  // namespace
