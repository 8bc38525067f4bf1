#include "vellum/render/Path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "vellum/render/Canvas.h"
#include "vellum/render/RenderTestUtil.h"

using namespace vellum::render;
using namespace rendertest;
using vellum::geom::Matrix;

namespace {

double filledArea(const Path& p, int size = 64) {
  auto b = bitmap(size, size);
  Canvas canvas(b.get());
  canvas.fillPath(p, Paint::solid(0xFFFFFF, 1));
  return coveredArea(*b);
}

TEST(Path, ShapesFillTheirArea) {
  struct Case {
    const char* name;
    void (*build)(Path&);
    double area;
  } cases[] = {
      {"ellipse", [](Path& p) { p.addEllipse(4, 10, 50, 30); }, std::numbers::pi * 25 * 15},
      {"round rect", [](Path& p) { p.addRoundRect(4, 4, 50, 40, 20, 10); },
       50 * 40 - (4 - std::numbers::pi) * 10 * 5},
      {"round rect, one radius", [](Path& p) { p.addRoundRect(4, 4, 50, 40, 12, NAN); },
       50 * 40 - (4 - std::numbers::pi) * 6 * 6},
      {"round rect, corners capped", [](Path& p) { p.addRoundRect(4, 4, 40, 20, 100, 100); },
       40 * 20 - (4 - std::numbers::pi) * 20 * 10},
      // The region between a quadratic and its chord is 2/3 of its control triangle.
      {"quadratic", [](Path& p) { p.moveTo(4, 60), p.curveTo(30, 8, 56, 60); },
       2.0 / 3 * 0.5 * 52 * 52},
      {"cubic", [](Path& p) { p.moveTo(4, 60), p.cubicCurveTo(4, 4, 60, 4, 60, 60); },
       0.6 * 56 * 56},
  };
  for (const auto& c : cases) {
    Path p;
    c.build(p);
    EXPECT_NEAR(filledArea(p), c.area, 0.005 * c.area) << c.name;
  }
}

TEST(Path, PenRulesFollowThePlatform) {
  // Lines start at (0, 0) when nothing moved the pen; close returns it to the start.
  Path p;
  p.lineTo(10, 0);
  p.lineTo(10, 10);
  p.close();
  p.lineTo(0, 10);  // a new subpath from the start of the closed one
  p.lineTo(0, 0);
  FlatPath flat;
  p.flatten(Matrix(), 0.1, flat);
  ASSERT_EQ(flat.contours().size(), 2u);
  EXPECT_TRUE(flat.contours()[0].closed);
  EXPECT_FALSE(flat.contours()[1].closed);
  EXPECT_EQ(flat.points()[0], vellum::geom::Point(0, 0));
  EXPECT_EQ(flat.points()[3], vellum::geom::Point(0, 0));
  EXPECT_NEAR(filledArea(p), 50, 0.05);  // the second subpath encloses nothing
}

TEST(Path, FlatteningDetailFollowsTheTransform) {
  Path c;
  c.addCircle(0, 0, 10);
  FlatPath small, large;
  c.flatten(Matrix(), 0.1, small);
  c.flatten(Matrix(20, 0, 0, 20, 0, 0), 0.1, large);
  EXPECT_GT(large.points().size(), 3 * small.points().size());
  // Every flattened point stays on the scaled circle.
  for (const auto& q : large.points()) EXPECT_NEAR(std::hypot(q.x, q.y), 200, 0.1);
}

}  // namespace
