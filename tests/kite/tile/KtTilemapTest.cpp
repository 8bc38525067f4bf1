/*
 * Exercises a tilemap from loading cells and cutting a sheet, through overlap tests and rays, to
 * drawing through one buffer per camera. Maps register with the fixture, which destroys them
 * before the camera fixture goes down. Drawing tests pick blit or tile mode first, add a camera,
 * and usually lock it before drawing so that the picture can be compared. The sheets' pixels
 * encode their own position, so a pixel on screen tells which tile and which part of it was
 * painted.
 */
#include "kite/tile/KtTilemap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "kite/CameraDrawTest.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/graphics/tile/KtDrawTilesItem.h"
#include "kite/math/KtCallbackPoint.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/tile/KtTilemapBuffer.h"
#include "kite/util/KtSignal2.h"
#include "vellum/display/BitmapData.h"

namespace kite::tile {
namespace {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

class KtTilemapTest : public kite::test::CameraDrawTest<> {
 protected:
  // Maps go first because until destroyed they count as users of their sheet and listen for
  // resizes. One test destroys its map itself, so a second destroy must be harmless.
  void TearDown() override {
    for (auto& m : maps) m->destroy();
    maps.clear();
    CameraDrawTest::TearDown();
  }
  // A map of `tile`-pixel cells from a sheet of four tiles (kinds 1 to 3 collide).
  Ref<KtTilemap> newMap(const std::string& csv, int32_t tile = 16) {
    // The sheet's name carries the tile size, so sheets of different sizes do not share a name
    // within a test.
    auto map = make<KtTilemap>();
    maps.push_back(map);
    map->loadMapFromCSV(csv, graphic(tile * 4, tile, "sheet" + std::to_string(tile)), tile, tile);
    return onCameras(map);
  }
  // Owns each map until TearDown. A test that makes a map without newMap has to add it here
  // itself.
  std::vector<Ref<KtTilemap>> maps;
};

// With no size given, the tile takes the sheet's shorter side: 256 x 32 gives 32-pixel tiles and 8
// kinds. Asking for width 16 alone gives 16 x 16 tiles, 16 columns by 2 rows, so 32 kinds.
TEST_F(KtTilemapTest, TheSheetIsCutIntoOneTileObjectPerKind) {
  auto map = make<KtTilemap>();
  maps.push_back(map);
  auto sheet = graphic(256, 32, "wide");
  map->loadMapFromArray({0, 1, 7}, 3, 1, sheet, 0, 0);
  EXPECT_EQ(map->_tileWidth, 32);
  EXPECT_EQ(map->_tileHeight, 32);
  ASSERT_EQ(map->_tileObjects.size(), 8u);
  // Kind 0 is the empty cell: it still gets a tile object, so kinds index the list directly, but
  // that object is invisible and has no colliding sides.
  EXPECT_FALSE(map->_tileObjects[0]->visible);
  EXPECT_EQ(map->_tileObjects[0]->allowCollisions, 0);
  EXPECT_TRUE(map->_tileObjects[1]->visible);
  EXPECT_EQ(map->_tileObjects[1]->allowCollisions, KtObject::ANY);
  EXPECT_EQ(map->_tileObjects[7]->frame, map->frames->getByIndex(7));
  EXPECT_EQ(map->get_width(), 96);
  EXPECT_EQ(map->get_height(), 32);
  EXPECT_EQ(sheet->get_useCount(), 1);
  map->loadMapFromArray({0, 1, 7}, 3, 1, sheet, 16, 0);
  EXPECT_EQ(map->_tileWidth, 16);
  EXPECT_EQ(map->_tileHeight, 16);
  EXPECT_EQ(map->_tileObjects.size(), 32u);
  // Loading the same sheet again must not count the map as a second user, or the sheet would still
  // look used after the map is destroyed.
  EXPECT_EQ(sheet->get_useCount(), 1);
  // A source the cache turns into nothing changes nothing.
  map->cacheGraphics(8, 8, nullptr);
  EXPECT_EQ(map->_tileWidth, 16);
}

TEST_F(KtTilemapTest, CollisionSidesAndTheSheetFollowTheMapsLife) {
  mode(false);
  addCamera();
  auto map = newMap("0,1\n2,3", 8);
  // New sides reach the colliding kinds alone; kind 0 keeps none, otherwise empty cells would turn
  // solid.
  map->set_allowCollisions(KtObject::UP);
  EXPECT_EQ(map->_tileObjects[0]->allowCollisions, 0);
  EXPECT_EQ(map->_tileObjects[3]->allowCollisions, KtObject::UP);
  map->draw();
  // Held separately so that the use count can still be read after the map has let go of its
  // graphic.
  auto sheet = map->graphic;
  EXPECT_EQ(sheet->get_useCount(), 1);
  map->destroy();
  EXPECT_EQ(sheet->get_useCount(), 0);
  EXPECT_TRUE(map->_buffers.empty());
  EXPECT_TRUE(map->_tileObjects.empty());
  // No longer listening: a resize after the end reaches nothing.
  KtG::signals->gameResized->dispatch(640, 480);
  EXPECT_TRUE(map->_buffers.empty());
}

TEST_F(KtTilemapTest, CoordinatesTruncateTowardZero) {
  auto map = newMap("0,0,0\n0,0,0");
  map->setPosition(10, 20);
  // The point is 8 pixels left of the map: -8 / 16 truncates to column 0, and 17 / 16 gives row 1,
  // so the index is 1 * 3 + 0 = 3. Rounding down would give column -1 and index 2.
  EXPECT_EQ(map->getTileIndexByCoords(KtPoint::get(10 - 8, 20 + 17)), 3);
  EXPECT_EQ(map->getTileIndexByCoords(KtPoint::get(10 + 33, 20 + 5)), 2);
  // Index 4 of a three-column map is column 1, row 1. The default answer is the cell's midpoint,
  // hence the extra 8; passing false gives the top left corner.
  auto p = map->getTileCoordsByIndex(4);
  EXPECT_EQ(p->x, 10 + 16 + 8);
  EXPECT_EQ(p->y, 20 + 16 + 8);
  auto corner = map->getTileCoordsByIndex(5, false);
  EXPECT_EQ(corner->x, 10 + 32);
  EXPECT_EQ(corner->y, 20 + 16);
  // A kind that occurs nowhere yields null, not an empty list, so callers must test the result
  // before using it.
  EXPECT_FALSE(map->getTileCoords(2));
  auto all = map->getTileCoords(0, false);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->size(), 6u);
  p->put();
  corner->put();
}

TEST_F(KtTilemapTest, TheOverlapWalkTestsEveryCellUnderTheBox) {
  auto map = newMap("0,1,0\n0,0,2");
  // Right edge exactly on the wall's left edge: walked, yet no overlap.
  auto touching = make<KtObject>(0, 0, 16, 16);
  EXPECT_FALSE(map->overlapsWithCallback(touching));
  // Spans x from 10 to 18, which reaches 2 pixels into the wall cell that starts at 16.
  auto over = make<KtObject>(10, 4, 8, 8);
  EXPECT_TRUE(map->overlapsWithCallback(over));

  std::vector<std::pair<KtObject*, KtObject*>> calls;
  KtBaseTilemap::TileCallback decide = [&](const Ref<KtObject>& a, const Ref<KtObject>& b) {
    calls.emplace_back(a.get(), b.get());
    return true;
  };
  // The callback decides for colliding cells, even apart from the box.
  EXPECT_TRUE(map->overlapsWithCallback(touching, decide));
  ASSERT_EQ(calls.size(), 1u);  // only kind 1 of the walked 2 × 2 collides
  EXPECT_EQ(calls[0].second, touching.get());
  calls.clear();
  // The last flag swaps the callback's arguments, so the object comes first and the tile second.
  map->overlapsWithCallback(touching, decide, true);
  EXPECT_EQ(calls[0].first, touching.get());

  // Tile callbacks run for overlapped cells, limited by their filter; mapIndex names the cell.
  std::vector<int32_t> hits;
  KtTile::Callback hit = [&](const Ref<KtObject>& tile, const Ref<KtObject>&) {
    hits.push_back(std::static_pointer_cast<KtTile>(tile)->mapIndex);
  };
  // Kind 0 gets a callback but no colliding sides, which shows that a tile callback does not
  // depend on the cell being solid.
  map->setTileProperties(0, KtObject::NONE, hit);
  map->setTileProperties(2, KtObject::ANY, hit, &KtSprite::staticClass());
  auto wide = make<KtObject>(1, 1, 46, 30);
  EXPECT_TRUE(map->overlapsWithCallback(wide));
  // The box lies over all six cells. Cells 0, 2, 3 and 4 are of kind 0 and report; cell 1 has no
  // callback, and cell 5 has a filter that refuses a plain KtObject.
  EXPECT_EQ(hits, (std::vector<int32_t>{0, 2, 3, 4}));
  hits.clear();
  auto sprite = make<KtSprite>(1.0, 1.0);
  sprite->setSize(46, 30);
  // The sprite passes the filter of cell 5, but the decision callback says no there, so that
  // cell's own callback stays silent. The kind 0 cells are not put to the decision and still
  // report.
  EXPECT_FALSE(map->overlapsWithCallback(sprite, [](auto&, auto&) { return false; }));
  EXPECT_EQ(hits, (std::vector<int32_t>{0, 2, 3, 4}));  // cell 5 only with the callback's yes
  // A position moves the map for the test only.
  auto kt = KtPoint::get(100, 100);
  // With the map taken to be at (100, 100), its wall covers x 116 to 132 and y 100 to 116: far
  // from this box, but around the next one.
  EXPECT_FALSE(map->overlapsWithCallback(over, nullptr, false, kt));
  EXPECT_TRUE(map->overlapsWithCallback(make<KtObject>(120, 104, 4, 4), nullptr, false, kt));
  kt->put();
  sprite->destroy();
}

TEST_F(KtTilemapTest, KindsWithoutTileObjectsAreEmptyEverywhere) {
  // The sheet has four tiles, so kinds 99 and -3 have no tile object. Looking them up unchecked
  // would index outside the list.
  auto map = newMap("0,99,-3\n0,0,1");
  // The box covers cells 1 and 2 and merely touches the solid cell 5 along its top edge.
  EXPECT_FALSE(map->overlapsWithCallback(make<KtObject>(16, 0, 32, 16)));
  // Writes the negative kind straight into the map's own data, so the check does not depend on how
  // the load treated it.
  map->getData()[2] = -3;
  EXPECT_FALSE(map->overlapsWithCallback(make<KtObject>(32, 0, 16, 16)));
  EXPECT_TRUE(map->ray(KtPoint::get(0, 8), KtPoint::get(47, 8)));
  // Passing true gives one flag per cell instead of its kind: 1 where the kind collides and 0
  // elsewhere, including kinds without a tile object.
  EXPECT_EQ(map->getData(true), (std::vector<int32_t>{0, 0, 0, 0, 0, 1}));
  // A kind without a frame still yields a sprite, and the -1 leaves the cell as it was.
  auto sprite = map->tileToSprite(1, 0, -1);
  EXPECT_EQ(map->getTile(1, 0), 99);
  sprite->destroy();
}

TEST_F(KtTilemapTest, RaysStopAtTheFirstCollidingCell) {
  // The one wall is column 3 of row 1, covering x 48 to 64 and y 16 to 32.
  auto map = newMap("0,0,0,0,0,0,0\n0,0,0,1,0,0,0\n0,0,0,0,0,0,0");
  auto hit = KtPoint::get();
  // A ray of no length in an empty cell is clear, so the number of samples must not lead to a
  // division by zero.
  EXPECT_TRUE(map->ray(KtPoint::get(8, 8), KtPoint::get(8, 8)));
  EXPECT_TRUE(map->ray(KtPoint::get(0, 8), KtPoint::get(100, 8)));
  EXPECT_FALSE(map->ray(KtPoint::get(0, 24), KtPoint::get(100, 24), hit));
  // The reported point is where the ray enters the wall, not the sample that found it: x = 48 from
  // the left and, below, x = 64 from the right.
  EXPECT_DOUBLE_EQ(hit->x, 48);
  EXPECT_DOUBLE_EQ(hit->y, 24);
  EXPECT_FALSE(map->ray(KtPoint::get(100, 24), KtPoint::get(0, 24), hit));
  EXPECT_DOUBLE_EQ(hit->x, 64);
  // Straight down at x = 56 the ray meets the wall's top edge at y = 16 and keeps its own x.
  EXPECT_FALSE(map->ray(KtPoint::get(56, 0), KtPoint::get(56, 47), hit));
  EXPECT_DOUBLE_EQ(hit->x, 56);
  EXPECT_DOUBLE_EQ(hit->y, 16);
  // Starting inside the wall: blocked at the first sample.
  EXPECT_FALSE(map->ray(KtPoint::get(52, 20), KtPoint::get(0, 0)));
  // Cells of no size have nothing to sample.
  map->scale->set(0, 0);
  EXPECT_TRUE(map->ray(KtPoint::get(0, 24), KtPoint::get(100, 24)));
  map->scale->set(1, 1);
  hit->put();
}

TEST_F(KtTilemapTest, FollowBoundsTheCameraAndTheWorld) {
  addCamera();
  std::string row = "0,0,0,0,0,0,0,0,0,0\n";
  std::string text;
  for (int i = 0; i < 10; ++i) text += row;
  auto map = newMap(text);
  auto savedWorld = KtG::worldBounds->x;
  // A null camera stands for the default one. The border of one tile trims 16 pixels from each
  // side of the 160-pixel map, leaving 16 to 144, and the world bounds receive the same rectangle.
  map->follow(nullptr, 1);
  EXPECT_EQ(KtG::camera->minScrollX, 16);
  EXPECT_EQ(KtG::camera->maxScrollX, 16 + 128);
  kite::test::expectRect(KtG::worldBounds, 16, 16, 128, 128);
  KtG::worldBounds->set(savedWorld, 0, 0, 0);
}

TEST_F(KtTilemapTest, AppearanceSettersClampAndSkipNoChange) {
  auto map = newMap("1");
  // The setters return the value they stored, so out-of-range alpha comes back clamped to 0 or 1.
  EXPECT_EQ(map->set_alpha(1.5), 1);
  EXPECT_EQ(map->set_alpha(-0.5), 0);
  EXPECT_EQ(map->colorTransform.alphaMultiplier, 0);
  map->set_alpha(1);
  // Red and green are 0x80, so their multipliers are 128 / 255; blue is 0.
  map->set_color(0x808000);
  EXPECT_NEAR(map->colorTransform.redMultiplier, 128 / 255.0, 1e-12);
  EXPECT_EQ(map->colorTransform.blueMultiplier, 0);
  // Altered by hand as a marker: setting the same colour again must return early, or it would put
  // blue back to 0.
  map->colorTransform.blueMultiplier = 0.25;
  map->set_color(0x808000);
  EXPECT_EQ(map->colorTransform.blueMultiplier, 0.25);
  map->set_color(0xffffff);
  EXPECT_EQ(map->colorTransform.redMultiplier, 1);
}

TEST_F(KtTilemapTest, ACellBecomesASpriteAndMayBeEmptied) {
  auto map = newMap("0,2\n1,0");
  map->setPosition(5, 6);
  map->scale->set(2, 2);
  map->set_alpha(0.5);
  // At scale 2 a 16-pixel cell is 32 wide, so column 1 lies at 5 + 32. The sprite also takes the
  // map's scale and alpha, so it looks like the cell it replaces.
  auto sprite = map->tileToSprite(1, 0);
  EXPECT_EQ(sprite->x, 5 + 32);
  EXPECT_EQ(sprite->y, 6);
  EXPECT_EQ(sprite->scale->x, 2);
  EXPECT_EQ(sprite->alpha, 0.5);
  EXPECT_EQ(map->getTile(1, 0), 0);
  // The third argument is the kind left behind: 0 when omitted, the old kind for -1, otherwise the
  // given one.
  auto kept = map->tileToSprite(0, 1, -1);
  EXPECT_EQ(map->getTile(0, 1), 1);
  auto other = map->tileToSprite(0, 1, 3);
  EXPECT_EQ(map->getTile(0, 1), 3);
  for (auto& s : {sprite, kept, other}) s->destroy();
}

// --- drawing ---

TEST_F(KtTilemapTest, BufferSizesFollowTheCameraAndTheMap) {
  mode(false);
  auto camera = addCamera(0xFF000000, 800, 600);
  // The count is the view divided by the tile, rounded up, plus one for a partly scrolled cell:
  // 800 / 32 gives 25 + 1 = 26, and 600 / 32 gives 19 + 1 = 20.
  auto wide = make<KtTilemapBuffer>(32, 32, 40, 40, camera);
  EXPECT_EQ(wide->columns, 26);
  EXPECT_EQ(wide->rows, 20);
  EXPECT_EQ(wide->width, 26 * 32);
  EXPECT_EQ(wide->pixels->width(), 26 * 32);
  auto narrow = make<KtTilemapBuffer>(32, 32, 10, 10, camera);
  // A map with fewer cells than the view needs caps the count.
  EXPECT_EQ(narrow->columns, 10);
  // Scale changes how many cells fit, 800 / 64 rounding up to 13 + 1 = 14. The width is the scaled
  // size, while the bitmap stays at the sheet's own size.
  auto scaled = make<KtTilemapBuffer>(32, 32, 40, 40, camera, 2.0, 0.5);
  EXPECT_EQ(scaled->columns, 14);
  EXPECT_EQ(scaled->width, 2 * 32 * 14);
  EXPECT_EQ(scaled->rows, 39);
  EXPECT_EQ(scaled->pixels->height(), 32 * 39);
  // A tile width of 0 and a negative column count must end as zero columns, not as a division by
  // zero or a negative bitmap size.
  auto empty = make<KtTilemapBuffer>(0, 32, -3, 40, camera);
  EXPECT_EQ(empty->columns, 0);
}

// Both modes show the same picture of a scrolled map, at the sheet's size and scaled.
class KtTilemapModesTest : public KtTilemapTest,
                           public ::testing::WithParamInterface<std::tuple<bool, int>> {};

// Recomputes each sampled screen pixel from the map data, without using the map's own drawing
// arithmetic, and compares it with the picture.
TEST_P(KtTilemapModesTest, TheVisibleWindowIsDrawnAtTheMapsPlace) {
  const auto [tileMode, zoom] = GetParam();
  mode(tileMode);
  auto camera = addCamera(0xFF000000, 40, 30);
  auto map = newMap("1,2,3,1,2,3\n3,0,1,2,0,1\n2,3,0,0,3,2\n1,1,1,1,1,1", 8);
  // The scale hack stretches tiles slightly, which would spoil an exact pixel comparison in tile
  // mode.
  map->useScaleHack = false;
  map->setPosition(3, 2);
  map->scale->set(zoom, zoom);
  camera->scroll->set(10, 5);
  lock(camera);
  map->draw();
  auto pic = picture(camera);
  // Screen pixel (sx, sy) shows world (sx + 10, sy + 5), cell ((wx − 3) / cell, (wy − 2) / cell).
  const std::vector<int32_t>& data = map->getData();
  const int cell = 8 * zoom;
  for (int sy = 0; sy < 30; sy += 3)
    for (int sx = 0; sx < 40; sx += 3) {
      // At screen (0, 0) this is (7, 3) from the map's corner. Both values stay positive for every
      // sample, so plain division finds the right cell.
      const int wx = sx + 10 - 3, wy = sy + 5 - 2;
      const int column = wx / cell, row = wy / cell;
      // The camera's background shows beyond the map and in cells of kind 0.
      uint32_t expected = 0xFF000000;
      if (column < 6 && row < 4) {
        const int kind = data[row * 6 + column];
        // For that first sample at zoom 1, kind 1 gives sheet pixel (8 + 7, 3). At zoom 2 the
        // offset is halved, giving (8 + 3, 1).
        if (kind > 0) expected = kite::test::coordinate(kind * 8 + wx % cell / zoom, wy % cell / zoom);
      }
      EXPECT_EQ(pic->getPixel32(sx, sy), expected) << sx << ", " << sy;
    }
  ASSERT_EQ(map->_buffers.size(), 1u);
  EXPECT_EQ(map->_buffers[0]->x, 0);
  EXPECT_FALSE(map->_buffers[0]->dirty);
}

INSTANTIATE_TEST_SUITE_P(BothModes, KtTilemapModesTest,
                         ::testing::Combine(::testing::Values(false, true), ::testing::Values(1, 2)),
                         [](const auto& info) {
                           // Gives names such as Blitx1 and Tilex2; each instance needs its own
                           // name made of plain letters and digits.
                           return std::string(std::get<0>(info.param) ? "Tile" : "Blit") + "x" +
                                  std::to_string(std::get<1>(info.param));
                         });

TEST_F(KtTilemapTest, BlitBuffersRepaintOnlyWhenTheyNoLongerCover) {
  mode(false);
  auto camera = addCamera(0xFF000000, 40, 40);
  std::string text;
  // Twenty columns and rows of 8 pixels make a map of 160 x 160, larger than the view, so
  // scrolling can leave the buffer's cover.
  for (int r = 0; r < 20; ++r) text += "1,2,3,1,2,3,1,2,3,1,2,3,1,2,3,1,2,3,1,2\n";
  auto map = newMap(text, 8);
  camera->scroll->set(4, 4);
  map->draw();
  auto& buffer = *map->_buffers[0];
  // 40 / 8 = 5 columns fill the view, and one more allows for scrolling.
  EXPECT_EQ(buffer.columns, 6);
  EXPECT_FALSE(buffer.dirty);
  // The bitmap covers 48 pixels from x = 0: scrolling within it needs no repaint...
  camera->scroll->set(7, 4);
  lock(camera);
  map->setDirty(false);  // ...except when asked, whatever the flag
  EXPECT_TRUE(buffer.dirty);
  map->draw();
  EXPECT_FALSE(buffer.dirty);
  EXPECT_EQ(buffer.x, 0);
  // The view now ends at 8 + 40 = 48, exactly the bitmap's right edge.
  camera->scroll->set(8, 4);
  map->draw();
  EXPECT_EQ(buffer.x, 0);  // painted at the window's first column: still covering
  // The view now spans 9 to 49, one pixel past the edge at 48.
  camera->scroll->set(9, 4);
  map->draw();
  EXPECT_EQ(buffer.x, 8);  // right edge came inside: repainted from column 1
  lock(camera);
  map->draw();
  auto pic = picture(camera);
  // Screen x 0 is world x 9, which is pixel 1 of column 1. That column holds kind 2, hence sheet x
  // 2 * 8 + 1.
  EXPECT_EQ(pic->getPixel32(0, 0), kite::test::coordinate(2 * 8 + 1, 4));
}

// A map that counts its buffers' repaints.
class CountedTilemap : public KtTilemap {
 public:
  // Passes on to the base after counting, so the buffer is really painted and its pixels can be
  // compared as well.
  void drawTilemap(const Ref<KtTilemapBuffer>& buffer, const Ref<KtCamera>& camera) override {
    ++repaints;
    KtTilemap::drawTilemap(buffer, camera);
  }
  int repaints = 0;
};

// A map the view holds whole (a small battle map in a large window) never covers the view, yet
// every repaint would paint the same cells: it repaints once, and again only when asked (a cell
// changed), scrolled or not, and shows what a fresh map shows.
TEST_F(KtTilemapTest, ABlitBufferHoldingTheWholeMapRepaintsOnlyWhenAsked) {
  mode(false);
  auto camera = addCamera(0xFF000000, 40, 40);
  // Loaded by hand because newMap makes a plain KtTilemap, which has no counter.
  auto map = make<CountedTilemap>();
  maps.push_back(map);
  map->loadMapFromCSV("1,2,3\n3,0,1", graphic(32, 8, "sheet8"), 8, 8);
  onCameras(map);
  map->setPosition(5, 6);
  for (int frame = 0; frame < 3; ++frame) {
    lock(camera);
    map->draw();
  }
  EXPECT_EQ(map->repaints, 1);
  camera->scroll->set(-3, 2);
  lock(camera);
  map->draw();
  EXPECT_EQ(map->repaints, 1) << "the scroll shows the same cells";
  // Changing a cell has to mark the buffer dirty; the cover test alone would keep the old picture
  // here.
  map->setTile(1, 1, 2);
  lock(camera);
  map->draw();
  EXPECT_EQ(map->repaints, 2) << "a changed cell is painted";
  auto pic = picture(camera);
  // Loaded with the changed cell already in place, so this map's first paint is the reference for
  // the other's repaint.
  auto fresh = newMap("1,2,3\n3,2,1", 8);
  fresh->setPosition(5, 6);
  lock(camera);
  fresh->draw();
  auto expected = picture(camera);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(pic->getPixel32(x, y), expected->getPixel32(x, y)) << x << ", " << y;
}

TEST_F(KtTilemapTest, TileModeQueuesOneBatchWithTheScaleHack) {
  mode(true);
  auto camera = addCamera(0xFF000000, 32, 32);
  // The scale hack depends on the camera's total scale: the matrix grows by 1 / (16 * 2), half a
  // sheet pixel's share of a tile at scale 2.
  camera->totalScaleX = camera->totalScaleY = 2;
  auto map = newMap("1,2\n3,1", 16);
  lock(camera);
  map->draw();
  ASSERT_TRUE(camera->_headOfDrawStack);
  auto batch = std::dynamic_pointer_cast<kite::graphics::tile::KtDrawTilesItem>(
      camera->_headOfDrawStack);
  ASSERT_TRUE(batch);
  // All four cells come from one sheet, so they fit in one item and nothing follows it in the draw
  // stack.
  EXPECT_FALSE(batch->next);
  EXPECT_EQ(batch->get_numTiles(), 4);
  EXPECT_DOUBLE_EQ(map->_matrix.a, 1 + 1.0 / 32);
  map->useScaleHack = false;
  lock(camera);
  map->draw();
  EXPECT_DOUBLE_EQ(map->_matrix.a, 1);
}

TEST_F(KtTilemapTest, EachCameraIndexKeepsItsOwnBuffer) {
  mode(false);
  auto first = addCamera(0xFF000000, 40, 40);
  auto second = addCamera(0xFF000000, 20, 20);
  // The hidden camera gets no buffer while drawing, but its slot stays in the list as null, so a
  // buffer's index still matches its camera's.
  first->set_visible(false);
  auto map = newMap("1,2,3,1,2,3\n1,2,3,1,2,3", 8);
  map->draw();
  ASSERT_EQ(map->_buffers.size(), 2u);
  EXPECT_FALSE(map->_buffers[0]);
  EXPECT_TRUE(map->_buffers[1]);
  // A resize that keeps the counts keeps the buffer; the hidden camera gets one too.
  auto kept = map->_buffers[1];
  map->onGameResize(0, 0);
  EXPECT_EQ(map->_buffers[1], kept);
  EXPECT_TRUE(map->_buffers[0]);
  // An 8-pixel view needs 1 + 1 = 2 columns where 20 pixels needed 3 + 1 = 4, so this resize must
  // replace the buffer.
  second->setSize(8, 8);
  KtG::signals->gameResized->dispatch(8, 8);
  EXPECT_NE(map->_buffers[1], kept);
  EXPECT_EQ(map->_buffers[1]->columns, 2);
  // Scaling recounts the buffers in place.
  auto recounted = map->_buffers[0];
  map->scale->set_x(2);
  EXPECT_EQ(map->_scaledTileWidth, 16);
  EXPECT_EQ(map->get_width(), 96);
  // Columns are now 16 pixels wide, so 40 / 16 rounds up to 3, plus one.
  EXPECT_EQ(recounted->columns, 4);
  map->updateBuffers();
  EXPECT_TRUE(map->_buffers.empty());
}

TEST_F(KtTilemapTest, BlitBuffersAreCopiedUnlessBlendedOrScaled) {
  mode(false);
  auto camera = addCamera(0xFF101010, 16, 16);
  auto map = newMap("1,1\n1,1", 8);
  map->set_pixelPerfectRender(true);
  lock(camera);
  map->draw();
  auto& buffer = *map->_buffers[0];
  EXPECT_EQ(buffer.pixelPerfectRender, true);
  EXPECT_EQ(picture(camera)->getPixel32(3, 2), kite::test::coordinate(8 + 3, 2));
  // The matrix is still at its initial scale because a plain buffer is copied without it.
  EXPECT_EQ(buffer._matrix.a, 1);
  // A blend reaches the buffer at its repaint and takes the matrix draw.
  map->set_blend(vellum::display::BlendMode::Add);
  EXPECT_TRUE(buffer.dirty);
  lock(camera);
  map->draw();
  EXPECT_EQ(buffer.blend, vellum::display::BlendMode::Add);
  // Sheet pixel (11, 2) has red 11 and green 2, and each channel is added to the background's
  // 0x10.
  EXPECT_EQ(picture(camera)->getPixel32(3, 2), 0xFF000000u | (0x10 + 11) << 16 | (0x10 + 2) << 8 | 0x10);
  // Cleared before scaling, so the matrix draw that follows is due to the scale alone.
  map->set_blend(std::nullopt);
  map->scale->set(2, 2);
  lock(camera);
  map->draw();
  EXPECT_EQ(buffer._matrix.a, 2);
  EXPECT_EQ(picture(camera)->getPixel32(7, 5), kite::test::coordinate(8 + 3, 2));
}

TEST_F(KtTilemapTest, ATintedBlitBufferIsTransformedAfterPainting) {
  mode(false);
  auto camera = addCamera(0xFF000000, 16, 16);
  auto map = newMap("1,1\n1,1", 8);
  map->set_color(0x00ff00);
  lock(camera);
  map->draw();
  const uint32_t tinted = picture(camera)->getPixel32(3, 2);
  // The tint keeps green and drops red and blue, so sheet pixel (11, 2) keeps just its green value
  // of 2.
  EXPECT_EQ(tinted, 0xFF000000u | (uint32_t(2) << 8));
}

// A scaled map drawn again unchanged replays the rows it sampled: after each change that moves,
// repaints, tints or smooths it otherwise, it shows what a map drawn afresh shows.
TEST_F(KtTilemapTest, AScaledBlitMapDrawnAgainShowsWhatAFreshOneShows) {
  mode(false);
  std::string text;
  for (int r = 0; r < 12; ++r) text += "1,2,3,1,2,3,1,2,3,1,2,3\n";
  struct Change {
    const char* name;
    std::function<void(KtTilemap&, KtCamera&)> apply;
  };
  const Change changes[] = {
      {"nothing", [](KtTilemap&, KtCamera&) {}},
      {"a scroll within the buffer", [](KtTilemap&, KtCamera& c) { c.scroll->set(5, 3); }},
      {"a scroll that repaints it", [](KtTilemap&, KtCamera& c) { c.scroll->set(30, 21); }},
      {"a tint", [](KtTilemap& m, KtCamera&) { m.set_color(0x80ff40); }},
      {"smoothing off", [](KtTilemap& m, KtCamera&) { m.set_antialiasing(false); }},
  };
  // Both maps start from this same setup. At scale 1.5 a cell is 12 pixels, so screen pixels do
  // not match sheet pixels one to one and the drawing has to sample.
  auto made = [&](const Ref<KtCamera>& camera) {
    auto map = newMap(text, 8);
    map->useScaleHack = false;
    map->scale->set(1.5, 1.5);
    map->set_antialiasing(true);
    camera->scroll->set(4, 2);
    return map;
  };
  auto drawn = [&](KtTilemap& map, const Ref<KtCamera>& camera) {
    lock(camera);
    map.draw();
    return picture(camera);
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    auto camera = addCamera(0xFF000000, 40, 30);
    auto kept = made(camera);
    // Drawn twice before the change, so that there are sampled rows to replay and stale ones would
    // show up afterwards.
    drawn(*kept, camera);
    drawn(*kept, camera);
    change.apply(*kept, *camera);
    const auto again = drawn(*kept, camera);
    // A second draw after the change covers the replay of the new rows, not just their first
    // sampling.
    const auto replayed = drawn(*kept, camera);

    // The reference gets its own camera and map, so it shares no buffer with the map drawn before.
    auto other = addCamera(0xFF000000, 40, 30);
    auto fresh = made(other);
    change.apply(*fresh, *other);
    const auto expected = drawn(*fresh, other);
    for (const auto* shown : {again.get(), replayed.get()})
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
          ASSERT_EQ(shown->getPixel32(x, y), expected->getPixel32(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace kite::tile
