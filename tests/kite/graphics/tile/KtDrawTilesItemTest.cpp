/*
 * Follows a batch of textured quads from filling to drawing. addQuad writes one fixed-length
 * record per quad into drawData and advances position, flags tells which fields the records hold,
 * and render hands the filled part to the camera's canvas as one DrawTiles command. reset rewinds
 * the batch but keeps the buffer's size; it also drops the graphic, so the tests set graphics
 * again before they render.
 */
#include "kite/graphics/tile/KtDrawTilesItem.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "../GraphicsTestUtil.h"
#include "kite/KtCamera.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/tile/KtTilesheet.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Sprite.h"
#include "vellum/geom/ColorTransform.h"

namespace {

using kite::KtCamera;
using kite::KtG;
using kite::graphics::frames::KtFrame;
using kite::graphics::tile::KtDrawTilesItem;
using kite::graphics::tile::KtTilesheet;
using kite::math::KtMatrix;
using kite::math::KtRect;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::Graphics;
using vellum::geom::ColorTransform;

// A tile-mode camera and a 16 × 8 frame at (2, 3) of a 32 × 32 graphic.
class TilesItemTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    // render issues nothing in blit mode, so both switches are set before each test.
    KtG::renderTile = true;
    KtG::renderBlit = false;
    camera = make<KtCamera>(0.0, 0.0, 64, 64, 1.0);
    graphic = CacheTest::graphic(32, 32, "tiles");
    frame = make<KtFrame>(graphic);
    frame->set_frame(KtRect::get(2, 3, 16, 8));
    item = make<KtDrawTilesItem>();
    item->graphics = graphic;
    // The counter is static and would otherwise carry calls over from an earlier test.
    KtTilesheet::_DRAWCALLS = 0;
  }
  void TearDown() override {
    camera->destroy();
    CacheTest::TearDown();
  }
  const Graphics& canvas() const { return *camera->canvas->get_graphics(); }

  Ref<KtCamera> camera;
  Ref<kite::graphics::KtGraphic> graphic;
  Ref<KtFrame> frame;
  Ref<KtDrawTilesItem> item;
};

TEST_F(TilesItemTest, PlainQuadIsElevenValuesEndingInAlphaOne) {
  // The record holds the matrix's translation (100, 50), the frame's rectangle (2, 3, 16, 8), the
  // matrix's other four terms in constructor order, then alpha: 2 + 4 + 4 + 1 = 11 values.
  item->addQuad(*frame, KtMatrix(2, 0.5, -0.5, 3, 100, 50));
  EXPECT_EQ(item->position, 11);
  EXPECT_EQ(std::vector<double>(item->drawData.begin(), item->drawData.begin() + 11),
            (std::vector<double>{100, 50, 2, 3, 16, 8, 2, 0.5, -0.5, 3, 1.0}));
  EXPECT_EQ(item->flags(), 56);
  item->blending = KtDrawTilesItem::blendToInt(vellum::display::BlendMode::Add);
  EXPECT_EQ(item->flags(), 56 | 0x10000);
}

TEST_F(TilesItemTest, ColoredQuadWithOffsetsCarriesEighteenValues) {
  item->colored = item->hasColorOffsets = true;
  ColorTransform ct(0.5, 1, 1, 0.8, 10, 0, 0, 0);
  for (int i = 0; i < 3; ++i) item->addQuad(*frame, KtMatrix(1, 0, 0, 1, 7, 9), &ct);
  // The four colour multipliers take the place of the lone alpha and the four offsets follow: 2 +
  // 4 + 4 + 4 + 4 = 18.
  EXPECT_EQ(std::vector<double>(item->drawData.begin(), item->drawData.begin() + 18),
            (std::vector<double>{7, 9, 2, 3, 16, 8, 1, 0, 0, 1, 0.5, 1, 1, 0.8, 10, 0, 0, 0}));
  // Colour adds 4 to the plain 56, giving 60, and offsets add another 128, giving 188, which is
  // 0xBC.
  EXPECT_EQ(item->flags(), 0xBC);
  // Three records of 18 values make 54. Each tile counts as four vertices and two triangles.
  EXPECT_EQ(item->position, 54);
  EXPECT_EQ(item->get_numTiles(), 3);
  EXPECT_EQ(item->get_numVertices(), 12);
  EXPECT_EQ(item->get_numTriangles(), 6);
  // Colour without offsets: 14 values a record.
  item->reset();
  // colored is still true after reset, so the offsets are the one thing to switch off.
  item->hasColorOffsets = false;
  item->addQuad(*frame, KtMatrix(), &ct);
  EXPECT_EQ(item->position, 14);
  EXPECT_EQ(item->flags(), 60);
}

TEST_F(TilesItemTest, RenderIssuesOneCallOfTheFrameValuesOnly) {
  // A hundred records of 11 values grow the buffer to 1100. After reset the single new quad
  // overwrites the first 11, and the count of 11 checked below shows that the stale rest is not
  // drawn.
  for (int i = 0; i < 100; ++i) item->addQuad(*frame, KtMatrix());
  item->reset();
  item->graphics = graphic;
  item->addQuad(*frame, KtMatrix(1, 0, 0, 1, 5, 6));
  EXPECT_EQ(item->drawData.size(), 1100u) << "the values of earlier frames stay";
  item->antialiasing = true;
  item->render(*camera);
  EXPECT_EQ(KtTilesheet::_DRAWCALLS, 1);
  const auto& commands = canvas().commands();
  ASSERT_EQ(commands.size(), 1u);
  const auto* tiles = std::get_if<Graphics::DrawTiles>(&commands[0]);
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->data.count, 11u);
  EXPECT_EQ(tiles->flags, 56);
  EXPECT_TRUE(tiles->smooth);
  EXPECT_EQ(tiles->sheet, graphic->get_tilesheet());
  EXPECT_EQ(canvas().reals(tiles->data)[0], 5);
}

TEST_F(TilesItemTest, RenderedValuesStayTheCanvasAsTheBatchRefills) {
  // Copies the numbers out of the canvas, so that they can still be compared after it is cleared
  // and filled again.
  const auto values = [&](size_t command) {
    const auto span = canvas().reals(std::get<Graphics::DrawTiles>(canvas().commands()[command]).data);
    return std::vector<double>(span.begin(), span.end());
  };
  item->addQuad(*frame, KtMatrix(1, 0, 0, 1, 5, 6));
  item->addQuad(*frame, KtMatrix(1, 0, 0, 1, 7, 8));
  item->render(*camera);
  const auto first = values(0);
  ASSERT_EQ(first.size(), 22u);
  // Index 11 is where the second record starts, so this is the second quad's x.
  EXPECT_EQ(first[11], 7);
  // The next frame's batch fills before the canvas is cleared: what was recorded stays.
  for (int frameNumber = 0; frameNumber < 3; ++frameNumber) {
    item->reset();
    item->graphics = graphic;
    item->addQuad(*frame, KtMatrix(1, 0, 0, 1, 40 + frameNumber, 9));
    // The item already holds the new quad while the canvas still holds the old command. If both
    // shared one buffer, the recorded x of 5 would now read 40 or more.
    EXPECT_EQ(values(0), first);
    camera->canvas->get_graphics()->clear();
    item->render(*camera);
    ASSERT_EQ(canvas().commands().size(), 1u);
    const auto now = values(0);
    ASSERT_EQ(now.size(), 11u);
    EXPECT_EQ(now[0], 40 + frameNumber);
    EXPECT_EQ(now[1], 9);
    // Back to the two-quad frame for the next round: the handed-over buffer serves again.
    camera->canvas->get_graphics()->clear();
    item->reset();
    item->graphics = graphic;
    item->addQuad(*frame, KtMatrix(1, 0, 0, 1, 5, 6));
    item->addQuad(*frame, KtMatrix(1, 0, 0, 1, 7, 8));
    item->render(*camera);
    EXPECT_EQ(values(0), first);
  }
  // One render before the loop and two in each of its three rounds: 1 + 3 × 2 = 7.
  EXPECT_EQ(KtTilesheet::_DRAWCALLS, 7);
}

TEST_F(TilesItemTest, EmptyBatchesAndBlitModeIssueNothing) {
  item->render(*camera);
  EXPECT_EQ(KtTilesheet::_DRAWCALLS, 0);
  item->addQuad(*frame, KtMatrix());
  KtG::renderTile = false;
  KtG::renderBlit = true;
  item->render(*camera);
  KtG::renderTile = true;
  KtG::renderBlit = false;
  EXPECT_EQ(KtTilesheet::_DRAWCALLS, 0);
  EXPECT_TRUE(canvas().commands().empty());
  // The camera's smoothing counts too.
  camera->set_antialiasing(true);
  // The quad held back in blit mode is still in the batch, as nothing reset it. The item's own
  // antialiasing is off, so the smoothing seen here comes from the camera.
  item->render(*camera);
  ASSERT_EQ(canvas().commands().size(), 1u);
  EXPECT_TRUE(std::get<Graphics::DrawTiles>(canvas().commands()[0]).smooth);
}

}  // namespace
