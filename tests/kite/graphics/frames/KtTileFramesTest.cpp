/*
 * Tests cutting graphics and atlas frames into grids of equal tiles, and building grids out of
 * existing frames or several sources. Tiles are stored row by row, so the index of a tile is row *
 * numCols + column, and most expected rectangles follow from that and the step between tiles. A
 * grid is looked up by its parts before it is cut, which is why repeated requests compare object
 * identity. Ownership is tested too: destroying a grid must leave regions and frames that belong
 * to an atlas intact.
 */
#include "kite/graphics/frames/KtTileFrames.h"

#include <gtest/gtest.h>

#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/frames/KtAtlasFrames.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"

using kite::KtG;
using kite::graphics::KtGraphic;
using kite::graphics::frames::KtAtlasFrames;
using kite::graphics::frames::KtFrame;
using kite::graphics::frames::KtFrameKind;
using kite::graphics::frames::KtTileFrames;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::test::coordinate;
using kite::test::expectRect;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Runs on the cache fixture shared with the other frame tests and adds a helper for atlases with
// chosen frame names.
class KtTileFramesTest : public kite::test::CacheTest {
 protected:
  // An atlas of the graphic with frames of the given names, each 8 x 8 at its own place.
  Ref<KtAtlasFrames> atlasOf(const Ref<KtGraphic>& g, const std::vector<std::string>& names) {
    auto atlas = make<KtAtlasFrames>(g);
    double x = 0;
    for (const auto& name : names) {
      atlas->addAtlasFrame(KtRect::get(x, 0, 8, 8), KtPoint::get(8, 8), KtPoint::get(0, 0), name);
      // Frames lie side by side in the order of the names, so four names cover x 0 to 32.
      x += 8;
    }
    return atlas;
  }
};

}  // namespace

TEST_F(KtTileFramesTest, OnlyWholeTilesAreCut) {
  auto g = graphic(100, 64, "g");
  auto c = KtTileFrames::fromGraphic(g, KtPoint::get(32, 32));
  // 100 / 32 leaves 4 pixels over, which make no tile: 3 columns by 2 rows, 6 frames.
  EXPECT_EQ(c->numCols, 3);
  EXPECT_EQ(c->numRows, 2);
  ASSERT_EQ(c->get_numFrames(), 6);
  expectRect(c->frames[2]->frame, 64, 0, 32, 32);
  expectRect(c->frames[3]->frame, 0, 32, 32, 32);
  EXPECT_EQ(c->frames[4]->sourceSize->x, 32);

  auto spaced = KtTileFrames::fromGraphic(g, KtPoint::get(32, 32), nullptr, KtPoint::get(2, 0));
  // Spacing counts between tiles but not after the last one: 3 * 32 + 2 * 2 = 100 just fits.
  EXPECT_EQ(spaced->numCols, 3);
  expectRect(spaced->frames[1]->frame, 34, 0, 32, 32);
  expectRect(spaced->frames[2]->frame, 68, 0, 32, 32);
}

TEST_F(KtTileFramesTest, SizesAreFlooredInPlace) {
  auto g = graphic(64, 64, "g");
  auto region = KtRect::get(0.5, 0.5, 10.7, 10.2);
  auto size = KtPoint::get(8.9, 8.9);
  auto c = KtTileFrames::fromGraphic(g, size, region);
  // Flooring writes into the caller's objects: 10.7 x 10.2 becomes 10 x 10 and the tile 8 x 8, so
  // a single tile fits.
  expectRect(region, 0, 0, 10, 10);
  EXPECT_EQ(size->x, 8);
  EXPECT_EQ(c->tileSize, size);  // the very objects are kept
  EXPECT_EQ(c->region, region);
  EXPECT_EQ(c->get_numFrames(), 1);
}

TEST_F(KtTileFramesTest, DegenerateTileSizes) {
  auto g = graphic(64, 32, "g");
  auto thin = KtTileFrames::fromGraphic(g, KtPoint::get(0, 16));
  // A zero width gives one column of zero-width frames rather than a division by zero; the rows
  // are cut as usual, 32 / 16 = 2.
  EXPECT_EQ(thin->numCols, 1);
  EXPECT_EQ(thin->numRows, 2);
  EXPECT_EQ(thin->frames[0]->frame->width, 0);
  auto large = KtTileFrames::fromGraphic(g, KtPoint::get(65, 8));
  // A tile one pixel wider than the image does not fit once, and the result is an empty grid, not
  // null.
  EXPECT_EQ(large->get_numFrames(), 0);
  // A spacing that makes the step zero or negative cuts nothing instead of dividing by zero.
  auto folded = KtTileFrames::fromGraphic(g, KtPoint::get(8, 8), nullptr, KtPoint::get(-8, 0));
  EXPECT_EQ(folded->get_numFrames(), 0);
  EXPECT_EQ(folded->numCols, 0);
  // A region from data cannot make the engine cut without end.
  EXPECT_THROW(KtTileFrames::fromGraphic(g, KtPoint::get(1, 1), KtRect::get(0, 0, 1e6, 1e6)),
               vellum::core::Error);
  EXPECT_THROW(KtTileFrames::fromGraphic(g, nullptr), vellum::core::NullReferenceError);
}

TEST_F(KtTileFramesTest, AGridIsFoundAgain) {
  auto g = graphic(64, 64, "g");
  auto a = KtTileFrames::fromGraphic(g, KtPoint::get(16, 16));
  EXPECT_EQ(KtTileFrames::fromGraphic(g, KtPoint::get(16, 16)), a);
  EXPECT_NE(KtTileFrames::fromGraphic(g, KtPoint::get(16, 16), nullptr, KtPoint::get(1, 1)), a);
  // Both entry points share one lookup, so the grid cut by fromGraphic is found here as well.
  EXPECT_EQ(KtTileFrames::fromRectangle(g, KtPoint::get(16, 16)), a);
  EXPECT_EQ(KtTileFrames::fromRectangle("assets/none/such.png", KtPoint::get(16, 16)), nullptr);
}

TEST_F(KtTileFramesTest, TilePositions) {
  auto c = KtTileFrames::fromGraphic(graphic(64, 64, "g"), KtPoint::get(16, 16));
  ASSERT_EQ(c->numCols, 4);
  // Column 1, row 2 of a grid 4 wide is index 2 * 4 + 1 = 9.
  EXPECT_EQ(c->getByTilePosition(1, 2), c->frames[9]);
  EXPECT_EQ(c->getByTilePosition(-1, 0), nullptr);
  EXPECT_EQ(c->getByTilePosition(-1, 2), nullptr);  // not the last tile of row 1
  // Column 4 would compute index 4, a real tile of the next row, so the column has to be checked
  // before the index is formed.
  EXPECT_EQ(c->getByTilePosition(4, 0), nullptr);
  EXPECT_EQ(c->getByTilePosition(0, 4), nullptr);
  EXPECT_EQ(c->getByTilePosition(3, 3), c->frames[15]);
}

TEST_F(KtTileFramesTest, AnAtlasFrameIsCutInItsUntrimmedPicture) {
  auto g = graphic(64, 64, "g");
  auto atlas = make<KtAtlasFrames>(g);
  // A 16 x 8 picture trimmed to 12 x 8 at offset (4, 0), stored at (20, 30).
  auto frame = atlas->addAtlasFrame(KtRect::get(20, 30, 12, 8), KtPoint::get(16, 8),
                                    KtPoint::get(4, 0), std::string("f"));
  // A grid of the same tile size over the whole graphic is made first, to show that the lookup for
  // a frame's grid does not pick it up.
  auto whole = KtTileFrames::fromGraphic(g, KtPoint::get(8, 8));
  auto c = KtTileFrames::fromFrame(frame, KtPoint::get(8, 8));
  EXPECT_NE(c, whole);
  EXPECT_EQ(KtTileFrames::fromFrame(frame, KtPoint::get(8, 8)), c);
  EXPECT_EQ(c->region, frame->frame);
  // The untrimmed 16 x 8 picture is cut, giving two tiles; the stored 12 x 8 region would hold
  // just one.
  ASSERT_EQ(c->get_numFrames(), 2);
  EXPECT_EQ(c->numCols, 2);
  // The left tile holds the trim: 4 pixels of picture, then the stored pixels.
  EXPECT_EQ(c->frames[0]->offset->x, 4);
  expectRect(c->frames[0]->frame, 20, 30, 4, 8);
  // The right tile covers picture x 8 to 16. Taking off the trim of 4 gives stored x 20 + 8 - 4 =
  // 24, and it is full width.
  expectRect(c->frames[1]->frame, 24, 30, 8, 8);
  auto painted = c->frames[0]->paint();
  // The trimmed part has no stored pixels and paints as transparent.
  EXPECT_EQ(painted->getPixel32(0, 0), 0u);
  EXPECT_EQ(painted->getPixel32(4, 0), coordinate(20, 30));
  c->destroy();
  EXPECT_TRUE(frame->frame);  // the atlas frame's own region is not given back
  EXPECT_FALSE(frame->frame->_inPool);
}

TEST_F(KtTileFramesTest, FromAtlasByPrefixOrdersByNumber) {
  auto g = graphic(64, 16, "g");
  // The names are out of order and include 9 and 10, because plain text order would put walk_10
  // before walk_9.
  auto atlas = atlasOf(g, {"walk_10.png", "idle_0.png", "walk_9.png", "walk_1.png"});
  auto c = KtTileFrames::fromAtlasByPrefix(atlas, "walk_");
  ASSERT_TRUE(c);
  ASSERT_EQ(c->get_numFrames(), 3);
  EXPECT_EQ(*c->frames[0]->name, "walk_1.png");
  EXPECT_EQ(*c->frames[1]->name, "walk_9.png");
  EXPECT_EQ(*c->frames[2]->name, "walk_10.png");
  // Frames picked by name have no layout of their own and count as a single row.
  EXPECT_EQ(c->numCols, 3);
  EXPECT_EQ(c->numRows, 1);
  EXPECT_EQ(c->getByName("walk_9.png"), c->frames[1]);
  EXPECT_EQ(c->frames[0], atlas->getByName("walk_1.png"));  // shared, not copied
  // A prefix that matches nothing gives null, not an empty grid.
  EXPECT_EQ(KtTileFrames::fromAtlasByPrefix(atlas, "run_"), nullptr);
  // The shared frames belong to the atlas: destroying the list leaves them whole.
  c->destroy();
  EXPECT_TRUE(atlas->getByName("walk_1.png")->frame);
  EXPECT_FALSE(atlas->getByName("walk_1.png")->frame->_inPool);

  // One frame now measures 9 x 8 while the others are 8 x 8; a grid needs one common size, so the
  // same request fails.
  atlas->getByName("walk_9.png")->sourceSize->set(9, 8);
  EXPECT_EQ(KtTileFrames::fromAtlasByPrefix(atlas, "walk_"), nullptr);
  EXPECT_THROW(KtTileFrames::fromFrames({}), vellum::core::NullReferenceError);
}

TEST_F(KtTileFramesTest, FramesOfDifferentGraphicsDoNotMakeAGrid) {
  auto a = atlasOf(graphic(16, 8, "a"), {"x0"});
  auto b = atlasOf(graphic(16, 8, "b"), {"x1"});
  // The two frames have equal sizes, so the different parent graphics are the sole reason for
  // null.
  EXPECT_EQ(KtTileFrames::fromFrames({a->frames[0], b->frames[0]}), nullptr);
}

TEST_F(KtTileFramesTest, PaddedSheetsKeepTheTilesInsideTheirBorders) {
  auto g = graphic(64, 32, "sheet");
  auto plain = KtTileFrames::fromGraphic(g, KtPoint::get(16, 16));
  auto c = KtTileFrames::fromBitmapAddSpacesAndBorders(g, KtPoint::get(16, 16), nullptr,
                                                       KtPoint::get(1, 1));
  // Stops the test here on a null result, since the lines below dereference it.
  ASSERT_TRUE(c);
  auto padded = c->get_parent();
  EXPECT_EQ(padded->key.value_or(""), "sheet_FrameSize:16_16_Border:1_1");
  // Each of the 4 x 2 tiles grows by a pixel on every side: 4 * 18 = 72 and 2 * 18 = 36.
  EXPECT_EQ(padded->width, 72);
  EXPECT_EQ(padded->height, 36);
  // The tile size reported is the one without border, so users of the grid see the same 16 x 16
  // tiles as before padding.
  EXPECT_EQ(c->tileSize->x, 16);
  EXPECT_EQ(c->border->x, 1);
  EXPECT_EQ(c->numCols, plain->numCols);
  EXPECT_EQ(c->numRows, plain->numRows);
  // The second cell starts at x 18 and its tile one pixel further in, at 19. Frame 4 opens the
  // second row in the same way, at y 19.
  expectRect(c->frames[1]->frame, 19, 1, 16, 16);
  expectRect(c->frames[4]->frame, 1, 19, 16, 16);
  EXPECT_EQ(c->frames[1]->paint()->getPixel32(0, 0), coordinate(16, 0));
  EXPECT_EQ(padded->bitmap->getPixel32(18, 0), coordinate(16, 0));  // extruded corner
  // The same request finds the same padded bitmap and the same bordered grid.
  EXPECT_EQ(KtTileFrames::fromBitmapAddSpacesAndBorders(g, KtPoint::get(16, 16), nullptr,
                                                        KtPoint::get(1, 1)),
            c);
}

TEST_F(KtTileFramesTest, AddBorderIsFoundTheSecondTime) {
  auto g = graphic(36, 18, "g");
  auto c = KtTileFrames::fromGraphic(g, KtPoint::get(18, 18));
  auto bordered = vellum::core::cast<KtTileFrames>(c->addBorder(KtPoint::get(1, 1)));
  ASSERT_TRUE(bordered);
  // The border is taken out of the tile, 18 - 2 * 1 = 16, while the step stays 18; hence the
  // second tile at x 18 + 1 = 19.
  EXPECT_EQ(bordered->tileSize->x, 16);
  expectRect(bordered->frames[1]->frame, 19, 1, 16, 16);
  // Unlike the single-image frame, a grid with this border is found again instead of being
  // rebuilt.
  EXPECT_EQ(c->addBorder(KtPoint::get(1, 1)), bordered);
}

TEST_F(KtTileFramesTest, CombineTileFramesPacksAllTiles) {
  auto a = KtTileFrames::fromGraphic(graphic(32, 32, "a"), KtPoint::get(16, 16));
  auto b = KtTileFrames::fromGraphic(graphic(64, 16, "b"), KtPoint::get(16, 16));
  auto c = KtTileFrames::combineTileFrames({a, b});
  ASSERT_TRUE(c);
  // The sources give 4 tiles each; the 8 tiles are packed into 2 columns and 4 rows of 16 x 16.
  EXPECT_EQ(c->get_parent()->width, 32);
  EXPECT_EQ(c->get_parent()->height, 64);
  EXPECT_EQ(c->numCols, 2);
  EXPECT_EQ(c->numRows, 4);
  ASSERT_EQ(c->get_numFrames(), 8);
  expectRect(c->frames[1]->frame, 16, 0, 16, 16);
  expectRect(c->frames[2]->frame, 0, 16, 16, 16);
  // b's second tile (source x 16) is the sixth, at (16, 32).
  EXPECT_EQ(c->get_parent()->bitmap->getPixel32(16, 32), coordinate(16, 0));

  auto spaced = KtTileFrames::combineTileFrames({a, b}, KtPoint::get(2, 2), KtPoint::get(1, 1));
  // A bordered cell is 16 + 2 * 1 = 18, with a gap of 2 between cells: 2 * 18 + 2 = 38 wide and 4
  // * 18 + 3 * 2 = 78 high.
  EXPECT_EQ(spaced->get_parent()->width, 38);
  EXPECT_EQ(spaced->get_parent()->height, 78);
  expectRect(spaced->frames[0]->frame, 1, 1, 16, 16);
  expectRect(spaced->frames[1]->frame, 21, 1, 16, 16);
  expectRect(spaced->frames[2]->frame, 1, 21, 16, 16);
  // The step is 18 + 2 = 20. Tile 7 is column 1, row 3, so it starts at (20 + 1, 60 + 1).
  expectRect(spaced->frames[7]->frame, 21, 61, 16, 16);
  // Borders repeat the tile's edges.
  EXPECT_EQ(spaced->get_parent()->bitmap->getPixel32(0, 0), coordinate(0, 0));
  // x 17 is the first pixel right of the tile, which spans 1 to 16, so it repeats source column
  // 15.
  EXPECT_EQ(spaced->get_parent()->bitmap->getPixel32(17, 1), coordinate(15, 0));
}

TEST_F(KtTileFramesTest, CombineTileSetsCutsEachSource) {
  auto c = KtTileFrames::combineTileSets({graphic(32, 16, "a"), graphic(16, 16, "b")},
                                         KtPoint::get(16, 16));
  ASSERT_TRUE(c);
  // The first graphic yields 2 tiles and the second 1.
  EXPECT_EQ(c->get_numFrames(), 3);
}

TEST_F(KtTileFramesTest, CombiningWideTilesStillGivesAColumn) {
  // The single tile is four times as wide as it is high, a shape for which the column count must
  // still come out as at least 1.
  auto wide = KtTileFrames::fromGraphic(graphic(64, 16, "w"), KtPoint::get(64, 16));
  auto c = KtTileFrames::combineTileFrames({wide});
  EXPECT_EQ(c->numCols, 1);
  EXPECT_EQ(c->get_parent()->width, 64);
  EXPECT_EQ(c->get_parent()->height, 16);
  EXPECT_THROW(KtTileFrames::combineTileFrames({}), vellum::core::NullReferenceError);
}

TEST_F(KtTileFramesTest, EqualsComparesEveryPart) {
  auto g = graphic(64, 64, "g");
  auto c = KtTileFrames::fromGraphic(g, KtPoint::get(16, 16));
  EXPECT_TRUE(c->equals(KtPoint::get(16, 16)));
  // A difference in one part, here the last argument, is enough to make the grids unequal.
  EXPECT_FALSE(c->equals(KtPoint::get(16, 16), nullptr, nullptr, KtPoint::get(1, 0)));
  auto weak = KtPoint::weak(16, 16);
  EXPECT_TRUE(c->equals(weak));
  // equals returns a weak point to the pool once it has compared it, so the caller must not use it
  // again.
  EXPECT_TRUE(weak->_inPool);
  auto frames = KtTileFrames::fromFrames({c->frames[0], c->frames[1]});
  // The two frames are 16 x 16 tiles of the same graphic, so a comparison by tile size alone would
  // wrongly match.
  EXPECT_FALSE(frames->equals(KtPoint::get(16, 16)));  // a frame list equals nothing
}
