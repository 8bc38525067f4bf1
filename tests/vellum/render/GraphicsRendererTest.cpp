#include "vellum/render/GraphicsRenderer.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

#include "vellum/display/Blend.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Tilesheet.h"
#include "vellum/render/RenderTestUtil.h"

using namespace vellum::render;
using namespace rendertest;
using vellum::core::make;
using vellum::display::Blend;
using vellum::display::BlendMode;
using vellum::display::GradientType;
using vellum::display::Graphics;
using vellum::display::Tilesheet;
using vellum::geom::ColorTransform;
using vellum::geom::Matrix;

namespace {

constexpr uint32_t BACK = 0xFF000000u;

struct GraphicsRendererTest : ::testing::Test {
  Ref<Graphics> g = make<Graphics>();
  Ref<BitmapData> target = bitmap(32, 32, BACK, false);
  GraphicsRenderer renderer;

  void render(const Matrix& m = {}, const ColorTransform* ct = nullptr,
              BlendMode mode = BlendMode::Normal) {
    renderer.render(*g, *target, target->bounds(), m, ct, mode);
  }
  uint32_t at(int x, int y) const { return target->getPixel32(x, y); }
};

TEST_F(GraphicsRendererTest, FillsAreEvenOddAndCloseThemselves) {
  g->beginFill(0xFF0000);
  g->drawRect(2, 2, 12, 12);
  g->drawRect(5, 5, 6, 6);  // inside the first: a hole
  g->endFill();
  // An open outline: closed by a straight line back to its start.
  g->beginFill(0x00FF00);
  g->moveTo(18, 2);
  g->lineTo(30, 2);
  g->lineTo(30, 14);
  g->endFill();
  render();
  EXPECT_EQ(at(3, 3), 0xFFFF0000u);
  EXPECT_EQ(at(7, 7), BACK);
  EXPECT_EQ(at(13, 13), 0xFFFF0000u);
  EXPECT_EQ(at(14, 14), BACK);
  EXPECT_EQ(at(28, 4), 0xFF00FF00u);  // inside the triangle
  EXPECT_EQ(at(20, 12), BACK);        // beyond its closing edge
}

// The lines drawn while a fill is open lie over it; each line style makes its own stroke,
// continuing from where the pen is.
TEST_F(GraphicsRendererTest, StrokesLieOverTheirFillAndSplitAtStyleChanges) {
  g->beginFill(0x00FF00);
  g->lineStyle(2, 0xFF0000);
  g->moveTo(4, 4);
  g->lineTo(24, 4);
  g->lineStyle(2, 0x0000FF);
  g->lineTo(24, 24);
  g->lineTo(4, 4);
  g->endFill();
  g->lineStyle();  // off: the next outline draws no line
  g->beginFill(0xFFFFFF);
  g->drawRect(26, 26, 4, 4);
  g->endFill();
  render();
  EXPECT_EQ(at(12, 4), 0xFFFF0000u);  // first stroke, over the fill's top edge
  EXPECT_EQ(at(12, 3), 0xFFFF0000u);
  EXPECT_EQ(at(24, 14), 0xFF0000FFu);  // the second stroke
  EXPECT_EQ(at(20, 10), 0xFF00FF00u);  // the fill inside
  EXPECT_EQ(at(26, 26), 0xFFFFFFFFu);
  EXPECT_EQ(at(25, 28), BACK);
}

// Commands appear in the order they were given: a fill, then tiles over it, then a fill over
// the tiles; triangles likewise.
TEST_F(GraphicsRendererTest, TilesAndTrianglesKeepCommandOrder) {
  auto tileBits = bitmap(4, 4, 0xFF0000FFu);
  auto sheet = make<Tilesheet>(tileBits);
  g->beginFill(0xFF0000);
  g->drawRect(0, 0, 16, 16);
  sheet->drawTiles(*g, std::vector<double>{4, 4, 0, 0, 4, 4, 1, 0, 0, 1, 1}, false, 0x38);
  g->beginFill(0x00FF00);
  g->drawRect(6, 6, 2, 2);
  g->endFill();
  g->beginBitmapFill(tileBits);
  g->drawTriangles(std::vector<double>{20, 20, 28, 20, 20, 28}, std::vector<int32_t>{},
                   std::vector<double>{0, 0, 1, 0, 0, 1});
  g->beginFill(0xFFFFFF);
  g->drawRect(21, 21, 2, 2);
  g->endFill();
  render();
  EXPECT_EQ(at(1, 1), 0xFFFF0000u);
  EXPECT_EQ(at(4, 4), 0xFF0000FFu);    // the tile over the first fill
  EXPECT_EQ(at(6, 6), 0xFF00FF00u);    // the second fill over the tile
  EXPECT_EQ(at(22, 22), 0xFFFFFFFFu);  // over the triangle
  EXPECT_EQ(at(24, 21), 0xFF0000FFu);  // the triangle
}

// A backdrop filled just before a picture that paints every one of its pixels opaque is not
// filled (it would never be seen), and only then: each case's frame is the frame of the fill
// and the tiles drawn as two drawings, where nothing can be left out. A translucent speck
// drawn over the fill before the picture, in the picture's batch or in a batch of its own,
// ends under the picture either way.
TEST_F(GraphicsRendererTest, AFillUnderAnOpaquePictureOverItAllShowsAsTheTwoDrawnApart) {
  enum Before { NOTHING, A_RECORD, A_BATCH };
  struct Case {
    const char* what;
    double x, y, scale;
    double alpha;       // the record's alpha
    int32_t blend;      // the record's blend bits
    bool smooth;
    uint32_t corner;    // the picture's top-left pixel
    bool flip;
    Before before;
  };
  const Case cases[] = {
      {"opaque, whole pixels, over all of it", 0, 0, 2, 1, 0, false, 0xFF3366CCu, false, NOTHING},
      {"opaque, smoothed, scaled past the edges", -1.25, -0.5, 2.3, 1, 0, true, 0xFF3366CCu, false,
       NOTHING},
      {"a pixel short of the right edge", -1, 0, 2, 1, 0, false, 0xFF3366CCu, false, NOTHING},
      {"the last column's centre outside", 0, 0, 1.953125, 1, 0, true, 0xFF3366CCu, false,
       NOTHING},
      {"one translucent pixel", 0, 0, 2, 1, 0, true, 0x80FF0000u, false, NOTHING},
      {"the record a shade translucent", 0, 0, 2, 0.99, 0, true, 0xFF3366CCu, false, NOTHING},
      {"multiplied over it", 0, 0, 2, 1, Tilesheet::TILE_BLEND_MULTIPLY, true, 0xFF3366CCu, false,
       NOTHING},
      {"flipped across", 32, 0, 2, 1, 0, true, 0xFF3366CCu, true, NOTHING},
      {"a speck first in its batch", 0, 0, 2, 1, 0, false, 0xFF3366CCu, false, A_RECORD},
      {"a speck first in a batch before", 0, 0, 2, 1, 0, true, 0xFF3366CCu, false, A_BATCH},
      {"a speck before one translucent pixel", 0, 0, 2, 1, 0, false, 0x80FF0000u, false, A_BATCH},
      {"a speck before a picture short of the edge", -1, 0, 2, 1, 0, false, 0xFF3366CCu, false,
       A_RECORD},
  };
  auto speckSheet = make<Tilesheet>(bitmap(4, 4, 0x8000FF00u));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto picture = bitmap(16, 16, 0xFF3366CCu);
    picture->setPixel32(0, 0, c.corner);
    picture->setPixel32(15, 15, 0xFF00FF00u);
    auto sheet = make<Tilesheet>(picture);
    const double sx = c.flip ? -c.scale : c.scale;
    std::vector<double> records;
    // The speck: a corner of the picture where the picture leaves the fill, half see-through.
    if (c.before == A_RECORD) records = {30, 0, 0, 0, 2, 2, 1, 0, 0, 1, 0.5};
    records.insert(records.end(), {c.x, c.y, 0, 0, 16, 16, sx, 0, 0, c.scale, c.alpha});
    const std::vector<double> speck{30, 0, 0, 0, 2, 2, 1, 0, 0, 1, 1};
    const int32_t flags = 0x38 | c.blend;
    auto frame = [&](bool apart) {
      auto out = bitmap(32, 32, BACK, false);
      GraphicsRenderer r;
      auto backdrop = make<Graphics>();
      backdrop->beginFill(0xFF0000);
      backdrop->drawRect(-1, -1, 34, 34);
      backdrop->endFill();
      auto tiles = apart ? make<Graphics>() : backdrop;
      if (c.before == A_BATCH) speckSheet->drawTiles(*tiles, speck, false, 0x38);
      sheet->drawTiles(*tiles, records, c.smooth, flags);
      r.render(*backdrop, *out, out->bounds(), Matrix(), nullptr, BlendMode::Normal);
      if (apart) r.render(*tiles, *out, out->bounds(), Matrix(), nullptr, BlendMode::Normal);
      return out;
    };
    const auto together = frame(false), apart = frame(true);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(together->getPixel32(x, y), apart->getPixel32(x, y)) << x << "," << y;
  }
}

// A wipe's cover sliding across a frame (its solid half first, its soft half after) leaves
// out what the drawings before it would paint under the solid half, the backdrop's fill
// included, and draws the rest over a copy of the picture under it while that stays still;
// every frame shows what the same drawings show when the cover is drawn apart, where nothing
// is left out or kept: frame after frame of one renderer into one window, while the picture
// under it changes a pixel, a speck moves and the cover stops, and for covers that hide nothing.
TEST_F(GraphicsRendererTest, AFrameUnderASlidingCoverShowsAsTheCoverDrawnApart) {
  struct Case {
    const char* what;
    bool smooth;
    double alpha;
    bool flip;
  };
  const Case cases[] = {
      {"nearest", false, 1, false},
      {"smoothed", true, 1, false},
      {"a shade translucent", false, 0.99, false},
      {"flipped", false, 1, true},
  };
  auto cover = bitmap(16, 1);
  for (int x = 0; x < 16; ++x)
    cover->setPixel32(x, 0, (x < 8 ? 0xFF : 0xF0 - x * 12) << 24 | 0x101010u);
  auto coverSheet = make<Tilesheet>(cover);
  auto speckSheet = make<Tilesheet>(bitmap(4, 4, 0xC000FF00u));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto picture = bitmap(16, 16, 0xFF3366CCu);
    picture->setPixel32(4, 4, 0x80FF0000u);
    picture->setPixel32(15, 0, 0x00000000u);
    auto pictureSheet = make<Tilesheet>(picture);
    GraphicsRenderer together;
    auto one = bitmap(32, 32, BACK, false), two = bitmap(32, 32, BACK, false);
    auto scene = make<Graphics>(), under = make<Graphics>(), coverOnly = make<Graphics>();
    const double stops[] = {-40, -34.5, -29, -23.5, -18, -12.5, -7, -1.5, -1.5, -1.5, 4,
                            9.5, 15, 20.5, 26, 31.5, 37, 40, 40};
    for (size_t frame = 0; frame < std::size(stops); ++frame) {
      const double at = stops[frame];
      if (frame == 5) picture->setPixel32(8, 9, 0xFFFFFFFFu);
      const double speckX = frame >= 12 ? 11 : 20;
      auto draw = [&](Graphics& g) {
        g.clear();
        g.beginFill(0xFF0000);
        g.drawRect(-1, -1, 34, 34);
        g.endFill();
        pictureSheet->drawTiles(g, std::vector<double>{1.25, 0.5, 0, 0, 16, 16, 1.7, 0, 0, 1.9, 1},
                                true, 0x38);
        speckSheet->drawTiles(g, std::vector<double>{3, 3, 0, 0, 4, 4, 1, 0, 0, 1, 1, speckX, 9, 0,
                                                     0, 4, 4, 1.5, 0, 0, 1.5, 1},
                              false, 0x38);
      };
      auto drawCover = [&](Graphics& g) {
        coverSheet->drawTiles(g, std::vector<double>{c.flip ? at + 64 : at, 0, 0, 0, 16, 1,
                                                     c.flip ? -4.0 : 4.0, 0, 0, 32, c.alpha},
                              c.smooth, 0x38);
      };
      draw(*scene);
      drawCover(*scene);
      together.render(*scene, *one, one->bounds(), Matrix(), nullptr, BlendMode::Normal);
      // A fresh renderer keeps nothing from the frames before.
      GraphicsRenderer apart;
      draw(*under);
      apart.render(*under, *two, two->bounds(), Matrix(), nullptr, BlendMode::Normal);
      coverOnly->clear();
      drawCover(*coverOnly);
      apart.render(*coverOnly, *two, two->bounds(), Matrix(), nullptr, BlendMode::Normal);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          ASSERT_EQ(one->getPixel32(x, y), two->getPixel32(x, y))
              << "frame " << frame << ": " << x << "," << y;
    }
  }
}

// The picture's opacity is asked again once its pixels change: a pixel made translucent after
// a frame in which the fill was left out lets the fill show through in the next.
TEST_F(GraphicsRendererTest, APictureMadeTranslucentAfterAFrameLetsTheFillShow) {
  auto picture = bitmap(16, 16, 0xFF3366CCu);
  auto sheet = make<Tilesheet>(picture);
  g->beginFill(0xFF0000);
  g->drawRect(0, 0, 32, 32);
  g->endFill();
  sheet->drawTiles(*g, std::vector<double>{0, 0, 0, 0, 16, 16, 2, 0, 0, 2, 1}, false, 0x38);
  render();
  EXPECT_EQ(at(0, 0), 0xFF3366CCu);
  picture->setPixel32(0, 0, 0x00000000u);
  render();
  EXPECT_EQ(at(0, 0), 0xFFFF0000u) << "the fill under the clear pixel";
  EXPECT_EQ(at(2, 2), 0xFF3366CCu);
}

// Textured triangles map their part of the fill bitmap (coordinates as fractions of it);
// culling drops triangles by their winding on the target.
TEST_F(GraphicsRendererTest, TexturedTrianglesMapAndCull) {
  auto pic = bitmap(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pic->setPixel32(x, y, 0xFF000000u | (x * 60) << 16 | (y * 60) << 8);
  g->beginBitmapFill(pic);
  // A square from (8, 8) to (16, 16) over the whole bitmap: each texel 2 × 2 pixels.
  g->drawTriangles(std::vector<double>{8, 8, 16, 8, 16, 16, 8, 16},
                   std::vector<int32_t>{0, 1, 2, 2, 3, 0},
                   std::vector<double>{0, 0, 1, 0, 1, 1, 0, 1});
  g->endFill();
  render();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(at(8 + x, 8 + y), pic->getPixel32(x / 2, y / 2)) << x << "," << y;
  EXPECT_EQ(at(7, 8), BACK);
  EXPECT_EQ(at(16, 16), BACK);
  // The fill reads its bitmap as it is at each draw.
  pic->setPixel32(0, 0, 0xFFFFFFFFu);
  render();
  EXPECT_EQ(at(8, 8), 0xFFFFFFFFu);

  // (0, 0), (8, 0), (0, 8) runs clockwise on screen: a positive triangle.
  const std::vector<double> tri = {0, 0, 8, 0, 0, 8};
  using Culling = vellum::display::TriangleCulling;
  const std::pair<Culling, bool> cases[] = {
      {Culling::NONE, true}, {Culling::POSITIVE, false}, {Culling::NEGATIVE, true}};
  for (auto [culling, drawn] : cases) {
    target = bitmap(32, 32, BACK, false);
    g->clear();
    g->beginFill(0xFFFFFF);
    g->drawTriangles(tri, {}, {}, culling);
    render();
    EXPECT_EQ(at(2, 2) != BACK, drawn) << int(culling);
  }
}

// The drawing's matrix, colour transform and blend mode apply to everything it draws.
TEST_F(GraphicsRendererTest, MatrixColourTransformAndBlendModeApply) {
  target = bitmap(32, 32, 0xFF8080FFu, false);
  g->beginFill(0xFFC040);
  g->drawRect(0, 0, 4, 4);
  g->endFill();
  const ColorTransform ct(0.5, 1, 1, 1, 0, 10, 0, 0);
  render(Matrix(2, 0, 0, 2, 10, 10), &ct, BlendMode::Multiply);
  const uint32_t src = 0xFF80CA40u;  // 255·0.5 → 128 (half up), 192 + 10
  EXPECT_EQ(at(10, 10), Blend::pixel(BlendMode::Multiply, 0xFF8080FFu, src, true));
  EXPECT_EQ(at(17, 17), at(10, 10));
  EXPECT_EQ(at(18, 18), 0xFF8080FFu);
  EXPECT_EQ(at(9, 10), 0xFF8080FFu);
}

// A gradient is prepared once for its drawing and prepared again when the drawing changes.
TEST_F(GraphicsRendererTest, GradientsFollowTheirDrawing) {
  auto fillWith = [&](uint32_t left, uint32_t right) {
    g->clear();
    Matrix box;
    box.createGradientBox(32, 32);
    const uint32_t colours[] = {left, right};
    const double alphas[] = {1, 1}, ratios[] = {0, 255};
    g->beginGradientFill(GradientType::LINEAR, colours, alphas, ratios, box);
    g->drawRect(0, 0, 32, 32);
    g->endFill();
  };
  fillWith(0xFF0000, 0x0000FF);
  render();
  const uint32_t first = at(1, 5), last = at(30, 5);
  EXPECT_GT(redOf(first), 200);
  EXPECT_GT(blueOf(last), 200);
  render();
  EXPECT_EQ(at(1, 5), first);
  fillWith(0x00FF00, 0x00FF00);
  render();
  EXPECT_EQ(at(1, 5), 0xFF00FF00u);
  EXPECT_EQ(at(30, 5), 0xFF00FF00u);
}

}  // namespace
