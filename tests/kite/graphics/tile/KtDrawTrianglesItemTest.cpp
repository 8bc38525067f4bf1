/*
 * Follows a batch of triangles from filling to drawing. addTriangles and addQuad append to common
 * vertex, index, texture and colour arrays, renumbering the indices so that several shapes fit
 * into one draw. addTriangles first tests the moved mesh against a view rectangle and takes it
 * whole or not at all. render then puts a bitmap fill, one DrawTriangles and an end of fill on the
 * camera's canvas, or nothing for an empty batch.
 */
#include "kite/graphics/tile/KtDrawTrianglesItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>
#include <vector>

#include "../GraphicsTestUtil.h"
#include "kite/KtCamera.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/tile/KtTilesheet.h"
#include "kite/math/KtPoint.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Sprite.h"
#include "vellum/geom/ColorTransform.h"

namespace {

using kite::KtCamera;
using kite::KtG;
using kite::graphics::frames::KtFrame;
using kite::graphics::tile::KtDrawTrianglesItem;
using kite::graphics::tile::KtTilesheet;
using kite::math::KtMatrix;
using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::Graphics;
using vellum::geom::ColorTransform;

using Doubles = std::vector<double>;
using Ints = std::vector<int32_t>;

// Spans 0 to 10 both ways; the edge cases of the view test below are worked out from that width.
const Doubles TRIANGLE{0, 0, 10, 0, 0, 10};
const Ints TRIANGLE_INDICES{0, 1, 2};
const Doubles TRIANGLE_UV{0, 0, 1, 0, 0, 1};

class TrianglesItemTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    KtG::renderTile = true;
    KtG::renderBlit = false;
    // The size is global, so it is saved here and put back in TearDown. It gives the view that
    // addTriangles tests against when the caller passes none.
    savedW = KtG::width, savedH = KtG::height;
    KtG::width = 100, KtG::height = 80;
    item = make<KtDrawTrianglesItem>();
    KtTilesheet::_DRAWCALLS = 0;
  }
  void TearDown() override {
    KtG::width = savedW, KtG::height = savedH;
    CacheTest::TearDown();
  }
  // Holds just for a batch that was empty before the call. A dropped mesh must leave no vertices
  // or counts behind, since the next mesh's indices are numbered from them.
  void expectUnchanged() const {
    EXPECT_TRUE(item->vertices.empty());
    EXPECT_TRUE(item->indices.empty());
    EXPECT_TRUE(item->uvtData.empty());
    EXPECT_TRUE(item->colors.empty());
    EXPECT_EQ(item->verticesPosition + item->indicesPosition + item->colorsPosition, 0);
  }

  int32_t savedW = 0, savedH = 0;
  Ref<KtDrawTrianglesItem> item;
};

TEST_F(TrianglesItemTest, InflateBoundsTakesThePointIn) {
  auto r = KtRect::get(0, 0, 10, 10);
  // The left edge moves from 0 to -5 while the right edge stays at 10, so the width becomes 15.
  // The bottom moves down to 20.
  KtDrawTrianglesItem::inflateBounds(*r, -5, 20);
  kite::test::expectRect(r, -5, 0, 15, 20);
  // A point already inside leaves the rectangle as it is.
  KtDrawTrianglesItem::inflateBounds(*r, 3, 4);
  kite::test::expectRect(r, -5, 0, 15, 20);
  r->put();
}

TEST_F(TrianglesItemTest, MeshesAreMovedAndRenumbered) {
  auto at = KtPoint::get(10, 20);
  // The point is added to each vertex, so (1, 2) becomes (11, 22). The bounds are taken after the
  // move: 11 to 15 across and 22 to 26 down.
  item->addTriangles(Doubles{1, 2, 5, 2, 1, 6}, TRIANGLE_INDICES, TRIANGLE_UV, {}, at);
  EXPECT_EQ(item->vertices, (Doubles{11, 22, 15, 22, 11, 26}));
  kite::test::expectRect(item->bounds, 11, 22, 4, 4);
  item->addTriangles(TRIANGLE, TRIANGLE_INDICES, TRIANGLE_UV);
  // Three vertices were already stored, so the second mesh's 0, 1, 2 become 3, 4, 5.
  EXPECT_EQ(item->indices, (Ints{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(item->uvtData.size(), 12u);
  // Counts single coordinates, two for each of the six vertices.
  EXPECT_EQ(item->verticesPosition, 12);
  EXPECT_EQ(item->indicesPosition, 6);
  EXPECT_EQ(item->get_numVertices(), 6);
  EXPECT_EQ(item->get_numTriangles(), 2);
  EXPECT_FALSE(at->_inPool) << "a point that is not weak stays with its owner";
  at->put();
}

TEST_F(TrianglesItemTest, MeshesOutsideTheViewAreDroppedWhole) {
  // Touching an edge counts as outside: moved by -10 the mesh spans -10 to 0 and is dropped, while
  // at -9.999 a sliver of 0.001 keeps it. On the right, 99.99 is still inside the 100 wide view
  // and 100 is not.
  struct Case {
    double dx;
    bool kept;
  };
  // The mesh is 10 wide; the view's left edge is at 0.
  for (const Case& c : {Case{-10, false}, Case{-9.999, true}, Case{-200, false}, Case{99.99, true},
                        Case{100, false}}) {
    item->reset();
    item->addTriangles(TRIANGLE, TRIANGLE_INDICES, TRIANGLE_UV, {}, KtPoint::weak(c.dx, 0));
    EXPECT_EQ(item->get_numTriangles(), c.kept ? 1 : 0) << c.dx;
    if (!c.kept) expectUnchanged();
  }
  item->reset();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One NaN coordinate is enough to keep the whole mesh out of the batch.
  item->addTriangles(Doubles{nan, 0, 1, 1, 0, 1}, TRIANGLE_INDICES, TRIANGLE_UV);
  expectUnchanged();
  // A view rectangle of the caller's; a weak one goes back to its pool.
  auto view = KtRect::weak(500, 500, 10, 10);
  // This mesh lies far outside the 100 × 80 default, so keeping it shows that the caller's
  // rectangle is used instead.
  item->addTriangles(Doubles{505, 505, 506, 505, 505, 506}, TRIANGLE_INDICES, TRIANGLE_UV, {},
                     nullptr, view);
  EXPECT_EQ(item->get_numTriangles(), 1);
  EXPECT_TRUE(view->_inPool);
}

TEST_F(TrianglesItemTest, ColouredBatchesTakeOneColourAVertex) {
  const Doubles quad{0, 0, 10, 0, 10, 10, 0, 10};
  const Ints two{1, 2};
  item->addTriangles(quad, Ints{0, 1, 2, 2, 3, 0}, Doubles(8, 0.5), two);
  EXPECT_TRUE(item->colors.empty()) << "not coloured: colours are ignored";
  EXPECT_EQ(item->colorsPosition, 0);
  item->reset();
  item->colored = true;
  item->addTriangles(quad, Ints{0, 1, 2, 2, 3, 0}, Doubles(8, 0.5), two);
  // Two colours were given for four vertices; the missing ones are filled with 0, so the colours
  // stay in step with the vertices.
  EXPECT_EQ(item->colors, (Ints{1, 2, 0, 0}));
  EXPECT_EQ(item->colorsPosition, 4);
}

TEST_F(TrianglesItemTest, QuadsBecomeTwoTrianglesWithTheirTextureCorners) {
  auto graphic = this->graphic(32, 16, "tri");
  auto frame = make<KtFrame>(graphic);
  frame->set_frame(KtRect::get(8, 4, 16, 8));
  item->addQuad(*frame, KtMatrix(1, 0, 0, 1, 100, 50));
  EXPECT_EQ(item->vertices, (Doubles{100, 50, 116, 50, 116, 58, 100, 58}));
  EXPECT_EQ(item->indices, (Ints{0, 1, 2, 2, 3, 0}));
  // Texture corners are fractions of the whole graphic: 8 / 32 = 0.25 to 24 / 32 = 0.75 across,
  // and 4 / 16 = 0.25 to 12 / 16 = 0.75 down.
  EXPECT_EQ(item->uvtData, (Doubles{0.25, 0.25, 0.75, 0.25, 0.75, 0.75, 0.25, 0.75}));
  // The turn sends (x, y) to (-y, x), so the corner (16, 8) lands on (-8, 16). The quad spans -8
  // to 0 across and is still added, though addTriangles drops a mesh that merely touches the
  // view's edge.
  item->addQuad(*frame, KtMatrix(0, 1, -1, 0, 0, 0));  // a quarter turn
  EXPECT_EQ(std::vector<int32_t>(item->indices.begin() + 6, item->indices.end()),
            (Ints{4, 5, 6, 6, 7, 4}));
  EXPECT_EQ(Doubles(item->vertices.begin() + 8, item->vertices.end()),
            (Doubles{0, 0, 0, 16, -8, 16, -8, 0}));

  struct Case {
    ColorTransform ct;
    bool given;
    int32_t argb;
  };
  // Multipliers are clamped to 0 … 1 and packed with alpha on top: in the second case 2 gives FF,
  // -1 gives 00, 1 gives FF and the alpha of 0.5 gives 80.
  const Case cases[] = {
      {ColorTransform(1, 0.5, 0, 1), true, static_cast<int32_t>(0xFFFF8000u)},
      {ColorTransform(2, -1, 1, 0.5), true, static_cast<int32_t>(0x80FF00FFu)},
      {ColorTransform(), false, static_cast<int32_t>(0xFFFFFFFFu)},
      // NaN has no channel value (it used to reach an unsigned cast); infinities clamp.
      {ColorTransform(std::nan(""), std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity(), std::nan("")),
       true, static_cast<int32_t>(0x0000FF00u)},
  };
  for (const auto& c : cases) {
    item->reset();
    item->colored = true;
    item->addQuad(*frame, KtMatrix(), c.given ? &c.ct : nullptr);
    // A quad has one colour, repeated for its four vertices; without a transform it is opaque
    // white.
    EXPECT_EQ(item->colors, Ints(4, c.argb)) << std::hex << c.argb;
    EXPECT_EQ(item->colorsPosition, 4);
  }
}

TEST_F(TrianglesItemTest, RenderFillsWithTheBitmapAndDrawsOnce) {
  auto graphic = this->graphic(8, 8, "render");
  item->graphics = graphic;
  auto camera = make<KtCamera>(0.0, 0.0, 100, 80, 1.0);
  item->render(*camera);
  EXPECT_EQ(KtTilesheet::_DRAWCALLS, 0) << "no triangles";
  item->addTriangles(TRIANGLE, TRIANGLE_INDICES, TRIANGLE_UV);
  item->render(*camera);
  EXPECT_EQ(KtTilesheet::_DRAWCALLS, 1);
  const auto& g = *camera->canvas->get_graphics();
  // The fill has to be opened before the triangles and closed after them, so one counted draw call
  // records three commands.
  ASSERT_EQ(g.commands().size(), 3u);
  const auto& fill = std::get<Graphics::BeginBitmapFill>(g.commands()[0]);
  EXPECT_EQ(fill.bitmap, graphic->bitmap);
  EXPECT_TRUE(fill.repeat);
  EXPECT_FALSE(fill.smooth);
  EXPECT_FALSE(fill.matrix.has_value());
  const auto& tri = std::get<Graphics::DrawTriangles>(g.commands()[1]);
  EXPECT_EQ(tri.culling, vellum::display::TriangleCulling::NONE);
  EXPECT_EQ(g.ints(tri.indices).size(), 3u);
  EXPECT_TRUE(std::holds_alternative<Graphics::EndFill>(g.commands()[2]));
  item->reset();
  EXPECT_EQ(item->get_numVertices(), 0);
  // reset dropped the graphic. Setting it again leaves the lack of triangles as the reason why
  // nothing is drawn.
  item->graphics = graphic;
  item->render(*camera);
  EXPECT_EQ(KtTilesheet::_DRAWCALLS, 1);
  camera->destroy();
}

}  // namespace
