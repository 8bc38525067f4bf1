/*
 * Checks what a Graphics records from drawing calls and the bounds it derives from them, along
 * with the tile record format that Tilesheet defines. Calls append typed commands in order, while
 * arrays of numbers go into storage owned by the Graphics and are read back through the handles in
 * each command. Tests therefore look at both sides: the command list with its stored values, and
 * the box around the drawn content. The tile tests matter most for batching, where a caller passes
 * a reused buffer, possibly with stale values at its end, and refills it after the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <variant>
#include <vector>

#include "vellum/display/BitmapData.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Tilesheet.h"

using namespace vellum;
using display::Graphics;
using display::Tilesheet;
using geom::Rectangle;

namespace {

// Tolerance for the table of shapes; the random tile test further down compares exactly.
constexpr double EPS = 1e-9;

// Tile 0 has no origin given and tile 1 has its origin at its centre, so a draw by number shows
// whether the origin is used. Each call makes a new sheet.
core::Ref<Tilesheet> sheet() {
  auto t = core::make<Tilesheet>(core::make<display::BitmapData>(64, 64));
  t->addTileRect(Rectangle(0, 0, 8, 4));
  t->addTileRect(Rectangle(8, 0, 10, 10), geom::Point(5, 5));
  return t;
}

}  // namespace

// Runs each drawing on a fresh Graphics, so no line style or pen position carries over between
// cases. To add a case, give its label, the drawing and the expected box as x, y, width, height.
TEST(Graphics, BoundsOfRecordedShapes) {
  struct Case {
    const char* what;
    std::function<void(Graphics&)> draw;
    Rectangle expected;
  };
  const Case cases[] = {
      {"rect", [](Graphics& g) { g.drawRect(2, 3, 10, 20); }, {2, 3, 10, 20}},
      {"negative size rect", [](Graphics& g) { g.drawRect(10, 10, -4, -2); }, {6, 8, 4, 2}},
      {"circle", [](Graphics& g) { g.drawCircle(10, 10, 5); }, {5, 5, 10, 10}},
      {"ellipse by its box", [](Graphics& g) { g.drawEllipse(1, 2, 30, 10); }, {1, 2, 30, 10}},
      {"round rect", [](Graphics& g) { g.drawRoundRect(0, 0, 8, 6, 2); }, {0, 0, 8, 6}},
      {"stroke adds half its thickness",
       [](Graphics& g) {
         // Half of 4 is added on every side, also past the ends of the line: x runs from −2 to 12
         // and y from −2 to 2.
         g.lineStyle(4);
         g.moveTo(0, 0);
         g.lineTo(10, 0);
       },
       {-2, -2, 14, 4}},
      {"line switched off again",
       [](Graphics& g) {
         g.lineStyle(4);
         // Without arguments the call turns the stroke off, so the rectangle gains no margin.
         g.lineStyle();
         g.drawRect(0, 0, 1, 1);
       },
       {0, 0, 1, 1}},
      {"a lone moveTo covers nothing",
       [](Graphics& g) {
         g.moveTo(-50, -50);
         g.drawRect(0, 0, 1, 1);
       },
       {0, 0, 1, 1}},
      {"quadratic curve reaches its turning point",
       [](Graphics& g) {
         g.moveTo(0, 0);
         // Halfway along, y is 2 · 0.5 · 0.5 · 100 = 50. A box around the control point would
         // wrongly reach 100.
         g.curveTo(50, 100, 100, 0);
       },
       {0, 0, 100, 50}},
      {"cubic curve reaches its turning point",
       [](Graphics& g) {
         g.moveTo(0, 0);
         // Both control points lie at y 100, and halfway each adds 3 · 0.125 · 100 = 37.5,
         // together 75.
         g.cubicCurveTo(0, 100, 100, 100, 100, 0);
       },
       {0, 0, 100, 75}},
      {"triangles by their vertices",
       [](Graphics& g) {
         const double v[] = {0, 0, 10, -5, 3, 8};
         const int32_t i[] = {0, 1, 2};
         g.drawTriangles(v, i);
       },
       {0, -5, 10, 13}},
      {"plain tile record with a 2x2 matrix",
       [](Graphics& g) {
         // The values are x, y, the region's x, y, width, height, then a, b, c, d and alpha. The 8
         // × 4 region is doubled only along x, giving 16 × 4.
         const double d[] = {10, 20, 0, 0, 8, 4, 2, 0, 0, 1, 1};
         sheet()->drawTiles(g, d, false, 56);
       },
       {10, 20, 16, 4}},
      {"quarter-turned tile",
       [](Graphics& g) {
         // This matrix takes (x, y) to (−y, x), so the 8 × 4 region covers x −4 to 0 and y 0 to 8.
         const double d[] = {0, 0, 0, 0, 8, 4, 0, 1, -1, 0, 1};
         sheet()->drawTiles(g, d, false, 56);
       },
       {-4, 0, 4, 8}},
      {"tile by number is placed by its centre",
       [](Graphics& g) {
         // A record without flags is x, y and the tile number. The origin (5, 5) of tile 1 is
         // taken off: 100 − 5 = 95.
         const double d[] = {100, 100, 1};
         sheet()->drawTiles(g, d);
       },
       {95, 95, 10, 10}},
  };
  for (const auto& c : cases) {
    auto g = core::make<Graphics>();
    c.draw(*g);
    auto b = g->bounds();
    // The bounds are optional, so an empty result has to stop the test before it is dereferenced.
    ASSERT_TRUE(b) << c.what;
    EXPECT_NEAR(b->x, c.expected.x, EPS) << c.what;
    EXPECT_NEAR(b->y, c.expected.y, EPS) << c.what;
    EXPECT_NEAR(b->width, c.expected.width, EPS) << c.what;
    EXPECT_NEAR(b->height, c.expected.height, EPS) << c.what;
  }
}

TEST(Graphics, SpriteSizeComesFromItsGraphicsAndChildren) {
  auto s = core::make<display::Sprite>();
  EXPECT_EQ(s->get_width(), 0);
  s->get_graphics()->drawRect(0, 0, 10, 10);
  auto child = s->addChild(core::make<display::Sprite>());
  child->get_graphics()->drawCircle(0, 0, 5);
  child->set_x(20);
  // The circle around x 20 covers 15 to 25 and y −5 to 5. With the square from 0 to 10 that makes
  // 25 × 15.
  EXPECT_DOUBLE_EQ(s->get_width(), 25);
  EXPECT_DOUBLE_EQ(s->get_height(), 15);
  s->get_graphics()->clear();  // cached bounds follow the change
  // Only the child is left: the circle's 10, although it starts at x 15.
  EXPECT_DOUBLE_EQ(s->get_width(), 10);
}

TEST(Graphics, ClearDropsEverything) {
  auto g = core::make<Graphics>();
  g->beginFill(0xFF00FF, 0.5);
  g->drawRect(0, 0, 1, 1);
  // The version must grow on a clear as well, so that whoever compares versions notices that the
  // content has gone.
  uint64_t v = g->version();
  g->clear();
  EXPECT_GT(g->version(), v);
  EXPECT_TRUE(g->commands().empty());
  // No content means no box at all, not one of size zero.
  EXPECT_FALSE(g->bounds());
}

TEST(Graphics, CommandsKeepCallOrderAndCopyTheArrays) {
  auto g = core::make<Graphics>();
  auto bmp = core::make<display::BitmapData>(4, 4);
  std::vector<double> vertices = {0, 0, 1, 0, 0, 1};
  std::vector<int32_t> indices = {0, 1, 2};
  std::vector<double> uvt = {0, 0, 1, 0, 0, 1};
  g->beginFill(0x123456FF);  // alpha bits of the colour are dropped
  g->beginBitmapFill(bmp, std::nullopt, true, true);
  g->drawTriangles(vertices, indices, uvt, display::TriangleCulling::NEGATIVE);
  g->endFill();
  vertices[0] = 99;  // the caller reuses its array at once

  const auto& cmds = g->commands();
  ASSERT_EQ(cmds.size(), 4u);
  // std::get throws if the command is of another type, so these lines also check the order of the
  // calls.
  EXPECT_EQ(std::get<Graphics::BeginFill>(cmds[0]).color, 0x3456FFu);
  EXPECT_TRUE(std::get<Graphics::BeginBitmapFill>(cmds[1]).smooth);
  const auto& tri = std::get<Graphics::DrawTriangles>(cmds[2]);
  // Still the 0 passed in, not the 99 written afterwards.
  EXPECT_EQ(g->reals(tri.vertices)[0], 0);
  EXPECT_EQ(g->ints(tri.indices).size(), 3u);
  EXPECT_EQ(g->reals(tri.uvtData)[2], 1);
  EXPECT_EQ(tri.culling, display::TriangleCulling::NEGATIVE);
  EXPECT_TRUE(std::holds_alternative<Graphics::EndFill>(cmds[3]));

  // A missing bitmap is refused when the call is made, not later when drawing.
  EXPECT_THROW(g->beginBitmapFill(nullptr), core::Error);
}

TEST(Graphics, GradientArraysPairUpByIndex) {
  auto g = core::make<Graphics>();
  const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
  const double alphas[] = {1, 0.5};
  const double ratios[] = {0, 128, 255};
  geom::Matrix box;
  box.createGradientBox(100, 10, M_PI / 2);
  g->beginGradientFill(display::GradientType::LINEAR, colours, alphas, ratios, box,
                       display::SpreadMethod::PAD, display::InterpolationMethod::LINEAR_RGB);
  const auto& fill = std::get<Graphics::BeginGradientFill>(g->commands()[0]).gradient;
  // The shortest array decides: the third colour has no alpha to pair with, so two stops remain
  // and its ratio of 255 goes unused.
  EXPECT_EQ(g->colours(fill.colors).size(), 2u);
  EXPECT_EQ(g->reals(fill.alphas)[1], 0.5);
  EXPECT_EQ(g->reals(fill.ratios)[1], 128);
  EXPECT_EQ(fill.interpolationMethod, display::InterpolationMethod::LINEAR_RGB);
  EXPECT_EQ(*fill.matrix, box);
}

TEST(Graphics, DrawTilesStoresTheFirstCountValues) {
  auto g = core::make<Graphics>();
  auto t = sheet();
  // Two plain records, of which the batch hands over one; the stale tail is never stored.
  std::vector<double> data = {0, 0, 0, 0, 8, 4, 1, 0, 0, 1, 1, 500, 500, 0, 0, 8, 4, 1, 0, 0, 1, 1};
  // The last argument counts values, not records: 11 is exactly one record of this layout.
  t->drawTiles(*g, data, true, 56 | Tilesheet::TILE_BLEND_ADD, 11);
  const auto& cmd = std::get<Graphics::DrawTiles>(g->commands()[0]);
  EXPECT_EQ(cmd.sheet, t);
  EXPECT_TRUE(cmd.smooth);
  EXPECT_EQ(g->reals(cmd.data).size(), 11u);
  EXPECT_EQ(Tilesheet::blendModeOf(cmd.flags), display::BlendMode::Add);
  // The stale record would have put the right edge at 508.
  EXPECT_DOUBLE_EQ(g->bounds()->right(), 8);

  // A count beyond the data takes what is there; a partial record is ignored.
  auto g2 = core::make<Graphics>();
  // Fifteen values are one whole record and four values of the next. All are stored, but the
  // bounds use only the whole one.
  t->drawTiles(*g2, std::span<const double>(data).first(15), false, 56, 1000);
  EXPECT_EQ(g2->reals(std::get<Graphics::DrawTiles>(g2->commands()[0]).data).size(), 15u);
  EXPECT_DOUBLE_EQ(g2->bounds()->right(), 8);
}

// Tile bounds against the four corners of each record, taken as the rasteriser places them:
// x + a·px + c·py for px in {-ox, w - ox}, py in {-oy, h - oy}; to the last bit.
TEST(Graphics, TileBoundsMatchTheCornersExactly) {
  const int32_t plain = Tilesheet::TILE_RECT | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_ALPHA;
  // A fixed seed draws the same records on every run with the same standard library, so the index
  // printed on failure leads back to its record.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> place(-1000, 1000), size(0, 64), origin(-20, 80),
      entry(-3, 3);
  auto t = sheet();
  for (int i = 0; i < 400; ++i) {
    // Every other record with an origin, laid out as x, y, region x, y, w, h, origin x, y,
    // a, b, c, d; the others as the engine's batches are, without one.
    const bool withOrigin = i % 2 == 1;
    double x = place(rng), y = place(rng), w = size(rng), h = size(rng);
    double ox = withOrigin ? origin(rng) : 0, oy = withOrigin ? origin(rng) : 0;
    double a = entry(rng), b = entry(rng), c = entry(rng), d = entry(rng);
    // Every third record has no turn or skew, while a and d may still be negative. As origins
    // alternate by twos, both kinds occur with and without one.
    if (i % 3 == 0) b = c = 0;  // unturned, perhaps mirrored
    std::vector<double> record = {x, y, 0, 0, w, h};
    if (withOrigin) record.insert(record.end(), {ox, oy});
    record.insert(record.end(), {a, b, c, d, 1});
    // Starting from opposite infinities lets the first corner set all four limits.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (double u : {0.0, w})
      for (double v : {0.0, h}) {
        const double px = u - ox, py = v - oy;
        // Keep the order of these sums. Floating-point addition depends on grouping, and the
        // comparisons below allow no difference, not even in the last bit.
        const double cx = x + a * px + c * py, cy = y + b * px + d * py;
        x0 = std::min(x0, cx), y0 = std::min(y0, cy), x1 = std::max(x1, cx), y1 = std::max(y1, cy);
      }
    auto g = core::make<Graphics>();
    // The origin flag makes the record two values longer, 13 instead of 11, matching the insertion
    // above.
    t->drawTiles(*g, record, false, withOrigin ? plain | Tilesheet::TILE_ORIGIN : plain);
    const auto box = g->bounds();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->x, x0) << i;
    EXPECT_EQ(box->y, y0) << i;
    EXPECT_EQ(box->width, x1 - x0) << i;
    EXPECT_EQ(box->height, y1 - y0) << i;
  }
}

TEST(Graphics, TileBoundsPassOverNonFiniteSizes) {
  // A record of NaN width counts by its finite corners only; an infinite one spreads the box
  // to infinity. Records around them still count.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double d[] = {0, 0, 0, 0, 8, 4, 1, 0, 0, 1, 1, 50, 60, 0, 0, nan, 4, 1, 0, 0, 1, 1,
                      -5, 2, 0, 0, 1, 1, 1, 0, 0, 1, 1};
  auto g = core::make<Graphics>();
  sheet()->drawTiles(*g, d, false, 56);
  auto b = g->bounds();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->x, -5);
  EXPECT_EQ(b->y, 0);
  // The record at (50, 60) still adds its left edge, x 50 with y 60 to 64, since only the corners
  // using the NaN width drop out.
  EXPECT_EQ(b->right(), 50);
  EXPECT_EQ(b->bottom(), 64);

  const double e[] = {0, 0, 0, 0, INFINITY, 4, 1, 0, 0, 1, 1, -5, 2, 0, 0, 1, 1, 1, 0, 0, 1, 1};
  auto g2 = core::make<Graphics>();
  sheet()->drawTiles(*g2, e, false, 56);
  b = g2->bounds();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->x, -5);
  EXPECT_EQ(b->right(), INFINITY);
}

TEST(Graphics, DrawTilesTakingHandsTheValuesOverOrCopiesThem) {
  auto t = sheet();
  const std::vector<double> record = {0, 0, 0, 0, 8, 4, 1, 0, 0, 1, 1};
  std::vector<double> batch = record;
  batch.insert(batch.end(), {500, 500, 0, 0, 8, 4, 1, 0, 0, 1, 1});  // a stale tail
  auto g = core::make<Graphics>();
  g->beginFill(0x102030);
  g->drawRect(0, 0, 4, 4);
  // The rectangle and fill before it store no reals, so the buffer can be handed over whole, here
  // cut to its first 11 values.
  g->drawTilesTaking(t, batch, true, 56, 11);
  // The buffer comes back empty whether its values were taken over or copied, so a caller must
  // refill it before the next use.
  EXPECT_TRUE(batch.empty());
  const auto& cmd = std::get<Graphics::DrawTiles>(g->commands()[2]);
  EXPECT_EQ(cmd.sheet, t);
  EXPECT_TRUE(cmd.smooth);
  auto values = g->reals(cmd.data);
  EXPECT_EQ(std::vector<double>(values.begin(), values.end()), record);
  EXPECT_DOUBLE_EQ(g->bounds()->right(), 8);

  // Refilling the buffer (the next frame's batch) leaves the recorded values alone.
  batch.assign(11, 7.0);
  // The handle is read again after the refill; if the Graphics still shared the caller's buffer,
  // the sevens would show here.
  values = g->reals(cmd.data);
  EXPECT_EQ(std::vector<double>(values.begin(), values.end()), record);

  // With reals of another command recorded, the values are copied after them.
  const double vertices[] = {0, 0, 1, 0, 0, 1};
  auto g2 = core::make<Graphics>();
  g2->drawTriangles(vertices);
  batch = record;
  g2->drawTilesTaking(t, batch, false, 56);
  EXPECT_TRUE(batch.empty());
  const auto& tri = std::get<Graphics::DrawTriangles>(g2->commands()[0]);
  // The triangle's vertices must keep their place when the tile values are added behind them.
  EXPECT_EQ(g2->reals(tri.vertices)[1], 0);
  values = g2->reals(std::get<Graphics::DrawTiles>(g2->commands()[1]).data);
  EXPECT_EQ(std::vector<double>(values.begin(), values.end()), record);
  EXPECT_THROW(g2->drawTilesTaking(nullptr, batch), core::Error);
}

TEST(Tilesheet, RecordLengthsFollowTheFlags) {
  struct Case {
    int32_t flags;
    int32_t length;
    // Index of alpha within the record, or −1 if the flags ask for none.
    int32_t alphaAt;
  };
  // The colour values follow alpha, so they lengthen the record by 4, from 11 to 15, and leave
  // alpha at 10. Scale and rotation add one value each to the basic three.
  const Case cases[] = {{0x38, 11, 10},
                        {0x3C, 14, 13},
                        {0x38 | Tilesheet::TILE_TRANS_COLOR, 15, 10},
                        {0x3C | Tilesheet::TILE_TRANS_COLOR, 18, 13},
                        {0, 3, -1},
                        {Tilesheet::TILE_SCALE | Tilesheet::TILE_ROTATION, 5, -1}};
  for (const auto& c : cases) {
    auto l = Tilesheet::recordLayout(c.flags);
    EXPECT_EQ(l.length, c.length) << c.flags;
    EXPECT_EQ(l.alpha, c.alphaAt) << c.flags;
  }
  // The colour values start right after alpha, which sits at 13 in this layout.
  EXPECT_EQ(Tilesheet::recordLayout(0x3C | 0x80).colorOffset, 14);
  // Without a blend flag the mode falls back to Normal.
  EXPECT_EQ(Tilesheet::blendModeOf(0x38), display::BlendMode::Normal);
  EXPECT_EQ(Tilesheet::blendModeOf(Tilesheet::TILE_BLEND_INVERT), display::BlendMode::Invert);
  // The sheet has tiles 0 and 1 only; a number past the end gives an empty result rather than an
  // exception.
  EXPECT_FALSE(sheet()->getTileRect(2));
}
