#include "vexil/battle/qtree/FlatQuadTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "vellum/display/BitmapData.h"
#include "vexil/battle/qtree/QuadTree.h"

namespace com::corvanta::vexil::qtree {
namespace {

using vellum::core::make;
using vellum::core::Ref;

struct Box {
  double cx, cy, hx, hy;
};

// A point set and the root it goes into, in insertion order.
struct Fill {
  Box root;
  std::vector<XY> points;
};

using Rng = std::mt19937;

double uniform(Rng& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}

int32_t pick(Rng& rng, std::initializer_list<int32_t> kinds) {
  std::uniform_int_distribution<size_t> at(0, kinds.size() - 1);
  return *(kinds.begin() + at(rng));
}

// The model's root: a 20 x 12 field with half a square around it.
constexpr Box FIELD{10, 6, 10.5, 6.5};

// Creatures and shots anywhere on the field, every kind the model inserts.
Fill scattered(Rng& rng) {
  Fill f{FIELD, {}};
  for (int i = 0; i < 300; ++i)
    f.points.emplace_back(uniform(rng, -0.5, 20.5), uniform(rng, -0.5, 12.5),
                          pick(rng, {1, 2, 2, 2, 3, 4, -1}), i);
  return f;
}

// Every point on a dividing line of the first six levels (or on a crossing of two).
Fill onDividingLines(Rng& rng) {
  const Box root{4, 4, 4, 4};
  Fill f{root, {}};
  for (int i = 0; i < 400; ++i) {
    const int level = std::uniform_int_distribution<int>(1, 6)(rng);
    const int cells = 1 << level;
    const double step = 2 * root.hx / cells;
    const double x = root.cx - root.hx + step * std::uniform_int_distribution<int>(0, cells)(rng);
    const double y =
        i % 3 == 0 ? uniform(rng, 0, 8)
                   : root.cy - root.hy + step * std::uniform_int_distribution<int>(0, cells)(rng);
    f.points.emplace_back(i % 2 ? x : y, i % 2 ? y : x, pick(rng, {1, 2, 3}), i);
  }
  return f;
}

// Two spots deep past the depth limit, interleaved with each other, with a scatter and with
// near neighbours, and points equal in place but of other kinds.
Fill coincident(Rng& rng) {
  Fill f{FIELD, {}};
  const int deep = 4 * (QuadTree::MAX_DEPTH + 1) + 60;
  for (int i = 0; i < deep; ++i) {
    f.points.emplace_back(7.25, 3.5, pick(rng, {1, 2, 3}), i);
    if (i % 3 == 0) f.points.emplace_back(10, 6, 2, 1000 + i);  // the root's centre
    if (i % 7 == 0) f.points.emplace_back(uniform(rng, 0, 20), uniform(rng, 0, 12), 2, 2000 + i);
    // Near neighbours that part from the spot only a few levels above or below the limit.
    if (i % 5 == 0)
      f.points.emplace_back(7.25 + std::ldexp(21.0, -(24 + i % 17)), i % 10 ? 3.5 : 3.5 - 1e-9, 2,
                            3000 + i);
  }
  return f;
}

// The root's edges and corners (inside, both ends belong to it) and points just outside.
Fill onTheEdges(Rng& rng) {
  Fill f{FIELD, {}};
  const double left = FIELD.cx - FIELD.hx, right = FIELD.cx + FIELD.hx;
  const double top = FIELD.cy - FIELD.hy, bottom = FIELD.cy + FIELD.hy;
  for (int i = 0; i < 200; ++i) {
    const double along = uniform(rng, 0, 1);
    const double x = left + along * (right - left), y = top + along * (bottom - top);
    switch (i % 6) {
      case 0:
        f.points.emplace_back(left, y, 2, i);
        break;
      case 1:
        f.points.emplace_back(right, y, 1, i);
        break;
      case 2:
        f.points.emplace_back(x, top, 2, i);
        break;
      case 3:
        f.points.emplace_back(x, bottom, 3, i);
        break;
      case 4:
        f.points.emplace_back(i % 4 < 2 ? left : right, i % 3 ? top : bottom, 2, i);
        break;
      default:
        f.points.emplace_back(std::nextafter(right, 100.0), y, 2, i);
        break;
    }
  }
  return f;
}

// The bench's crowd: enemies walking one row, defenders on squares beside it, shots between.
Fill crowdOnARow(Rng& rng, int enemies) {
  Fill f{FIELD, {}};
  for (int i = 0; i < enemies; ++i)
    f.points.emplace_back(uniform(rng, -0.5, 20.5), 6.5 + uniform(rng, -0.02, 0.02), 2, i);
  for (int i = 0; i < 20; ++i) f.points.emplace_back(0.5 + i, i % 2 ? 5.5 : 7.5, 1, i);
  for (int i = 0; i < 30; ++i)
    f.points.emplace_back(uniform(rng, 0, 20), uniform(rng, 5, 8), i % 2 ? 3 : 4, i);
  return f;
}

// A root whose centre is no short binary fraction, so the halved boxes round.
Fill roundingRoot(Rng& rng) {
  Fill f{{0.1, -0.3, 0.7, 0.9}, {}};
  for (int i = 0; i < 300; ++i)
    f.points.emplace_back(uniform(rng, -0.6, 0.8), uniform(rng, -1.2, 0.6), pick(rng, {1, 2}), i);
  for (int i = 0; i < 40; ++i) f.points.emplace_back(0.1, -0.3, 2, 500 + i);
  return f;
}

// Ranges of every size: around points (touching them exactly), small and large boxes, lines,
// the whole root and more, and a NaN box.
std::vector<Ref<AABB>> rangesFor(const Fill& f, Rng& rng) {
  std::vector<Ref<AABB>> out;
  auto add = [&](double cx, double cy, double hx, double hy) {
    out.push_back(make<AABB>(cx, cy, hx, hy));
  };
  const Box& r = f.root;
  add(r.cx, r.cy, r.hx, r.hy);
  add(r.cx, r.cy, 3 * r.hx, 3 * r.hy);
  add(r.cx - r.hx, r.cy, 0, r.hy);
  add(r.cx, r.cy, 0, 0);
  add(std::nan(""), r.cy, 1, 1);
  for (int i = 0; i < 120; ++i) {
    const XY& p = f.points[std::uniform_int_distribution<size_t>(0, f.points.size() - 1)(rng)];
    const double h = i % 4 == 0 ? 0.0 : uniform(rng, 0, r.hx * 0.6);
    if (i % 5 == 1)
      add(p.x + h, p.y, h, h);  // p on the left edge
    else
      add(p.x, p.y, h, i % 3 ? h : h * 0.25);
  }
  for (int i = 0; i < 60; ++i)
    add(uniform(rng, r.cx - r.hx, r.cx + r.hx), uniform(rng, r.cy - r.hy, r.cy + r.hy),
        uniform(rng, 0, r.hx), uniform(rng, 0, r.hy));
  return out;
}

std::string show(const std::vector<XY>& list) {
  std::string s;
  for (const auto& p : list) s += std::to_string(p._int) + ":" + std::to_string(p.id) + " ";
  return s;
}

void expectSameLists(const std::vector<XY>& want, const std::vector<XY>& got) {
  ASSERT_EQ(want.size(), got.size()) << "want " << show(want) << "\ngot  " << show(got);
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].id, got[i].id) << i;
    EXPECT_EQ(want[i]._int, got[i]._int) << i;
    EXPECT_EQ(want[i].x, got[i].x) << i;
    EXPECT_EQ(want[i].y, got[i].y) << i;
  }
}

// Every range and kind asked of both: the same points, in the same order, appended after what
// the list held.
void expectSameAnswers(const QuadTree& oracle, const FlatQuadTree& flat,
                       const std::vector<Ref<AABB>>& ranges) {
  for (size_t r = 0; r < ranges.size(); ++r)
    for (int32_t kind : {-1, 0, 1, 2, 3, 4}) {
      SCOPED_TRACE("range " + std::to_string(r) + " kind " + std::to_string(kind));
      std::vector<XY> want{XY(0, 0, 9, -7)}, got{XY(0, 0, 9, -7)};
      oracle.queryInto(*ranges[r], kind, want);
      flat.queryInto(*ranges[r], kind, got);
      expectSameLists(want, got);
    }
}

TEST(FlatQuadTreeTest, AnswersEveryQueryAsTheQuadTreeFilledInTheSameOrder) {
  struct Case {
    const char* name;
    std::function<Fill(Rng&)> make;
  };
  const Case cases[] = {
      {"scattered", scattered},
      {"on the dividing lines", onDividingLines},
      {"coincident past the depth limit", coincident},
      {"on the root's edges", onTheEdges},
      {"a crowd of 100 on a row", [](Rng& rng) { return crowdOnARow(rng, 100); }},
      {"a crowd of 400 on a row", [](Rng& rng) { return crowdOnARow(rng, 400); }},
      {"a rounding root", roundingRoot},
  };
  // One index for every case, refilled as the model's is from step to step.
  auto flat = make<FlatQuadTree>();
  for (const auto& c : cases)
    for (uint32_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      Rng rng(seed);
      const Fill fill = c.make(rng);
      const Box& b = fill.root;
      auto oracle = make<QuadTree>(make<AABB>(b.cx, b.cy, b.hx, b.hy));
      flat->reset(b.cx, b.cy, b.hx, b.hy);
      size_t taken = 0;
      for (const auto& p : fill.points) {
        const bool inOracle = oracle->insert(p);
        const bool inFlat = flat->insert(p);
        // Taken when inside the root's box; only a point the halved boxes miss is taken here
        // and refused by the tree.
        const bool inside =
            b.cx - b.hx <= p.x && p.x <= b.cx + b.hx && b.cy - b.hy <= p.y && p.y <= b.cy + b.hy;
        EXPECT_EQ(inFlat, inside) << p.x << "," << p.y;
        EXPECT_TRUE(inFlat || !inOracle) << p.x << "," << p.y;
        taken += inFlat;
      }
      EXPECT_EQ(flat->size(), taken);
      const auto ranges = rangesFor(fill, rng);
      expectSameAnswers(*oracle, *flat, ranges);
      // Points added after the first query come into the answers as the tree would take them.
      for (int i = 0; i < 40; ++i) {
        const XY& p = fill.points[static_cast<size_t>(i * 7) % fill.points.size()];
        const XY late(p.x, p.y, p._int, 9000 + i);
        EXPECT_EQ(flat->insert(late), oracle->insert(late));
      }
      expectSameAnswers(*oracle, *flat, ranges);
    }
}

TEST(FlatQuadTreeTest, ResetEmptiesDestroyRefusesAndTheBoxIsTheRoots) {
  auto flat = make<FlatQuadTree>(make<AABB>(4.0, 4.0, 4.0, 4.0));
  AABB all;
  all.init(4, 4, 10, 10);
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(flat->insert(XY(0.25 * i, 0.2 * i, 2, i)));
  EXPECT_EQ(flat->queryRange(all)->size(), 30u);
  EXPECT_FALSE(flat->insert(XY(8.5, 1)));
  EXPECT_FALSE(flat->insert(XY(std::nan(""), 1)));

  flat->reset(10, 10, 2, 2);  // (8, 8) to (12, 12)
  EXPECT_EQ(flat->size(), 0u);
  EXPECT_TRUE(flat->queryRange(all)->empty());
  EXPECT_EQ(flat->bounds->center_x, 10);
  EXPECT_EQ(flat->bounds->halfSize_y, 2);
  EXPECT_FALSE(flat->insert(XY(1, 1)));
  ASSERT_TRUE(flat->insert(XY(12, 8, 1, 5)));
  // The box taken at the reset rules, whatever is done to `bounds` after.
  flat->bounds->halfSize_x = 100;
  EXPECT_FALSE(flat->insert(XY(30, 10)));
  AABB around;
  around.init(10, 10, 5, 5);
  ASSERT_EQ(flat->queryRange(around, 1)->size(), 1u);

  flat->destroy();
  EXPECT_FALSE(flat->bounds);
  EXPECT_FALSE(flat->insert(XY(10, 10)));
  EXPECT_TRUE(flat->queryRange(around)->empty());
  flat->destroy();  // twice is harmless
  flat->reset(4, 4, 4, 4);
  EXPECT_TRUE(flat->insert(XY(1, 1)));
  EXPECT_EQ(flat->queryRange(all)->size(), 1u);
}

TEST(FlatQuadTreeTest, DrawsTheTreeItsPointsMake) {
  Rng rng(5);
  const Fill fill = crowdOnARow(rng, 60);
  auto oracle = make<QuadTree>(make<AABB>(FIELD.cx, FIELD.cy, FIELD.hx, FIELD.hy));
  auto flat = make<FlatQuadTree>(make<AABB>(FIELD.cx, FIELD.cy, FIELD.hx, FIELD.hy));
  for (const auto& p : fill.points) {
    oracle->insert(p);
    flat->insert(p);
  }
  auto want = make<vellum::display::BitmapData>(64, 40, false, 0xFF000000);
  auto got = make<vellum::display::BitmapData>(64, 40, false, 0xFF000000);
  oracle->draw(*want, 0xFF404040, 0xFF000000, 3);
  flat->draw(*got, 0xFF404040, 0xFF000000, 3);
  int lines = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) {
      ASSERT_EQ(got->getPixel32(x, y), want->getPixel32(x, y)) << x << "," << y;
      lines += want->getPixel32(x, y) == 0xFF404040;
    }
  EXPECT_GT(lines, 100);  // the tree did split and draw
}

}  // namespace
}  // namespace com::corvanta::vexil::qtree
