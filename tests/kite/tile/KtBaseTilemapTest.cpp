/*
 * Tests a tilemap's cell data, tile properties, overlap checks and path search. Nearly all tests
 * run on a concrete KtTilemap, because the base class throws from the operations it leaves to
 * subclasses. A load parses or copies the cells, shapes them by auto-tiling if asked, remaps them
 * and then randomises them, and several expected values depend on that order. With 1 x 1 tiles at
 * the origin, cell (x, y) covers x to x + 1 and y to y + 1, so its centre is at (x + 0.5, y +
 * 0.5). Flat cell indices are row * width + column.
 */
#include "kite/tile/KtBaseTilemap.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/KtSprite.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"
#include "kite/tile/KtTilemap.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"

namespace kite::tile {
namespace {

using kite::math::KtPoint;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using Auto = KtTilemapAutoTiling;

// Returns a value even when nothing is thrown, so a missing error shows up as a text mismatch.
// Exceptions of other types pass through.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.message();
  }
  return "(no error)";
}

// Maps of 1 × 1 tiles at (0, 0) cut from a 16-frame sheet: kind 0 is empty, every other kind
// collides on all sides.
class TilemapModelTest : public kite::test::CacheTest {
 protected:
  // The base fixture has to be set up before the sheet is made. A 16 x 1 image gives sixteen 1 x 1
  // frames.
  void SetUp() override {
    CacheTest::SetUp();
    sheet = graphic(16, 1, "model-sheet");
    map = make<KtTilemap>();
  }
  // Undoes SetUp in reverse: the map goes first, then the reference to the sheet it was loaded
  // with, then the base fixture.
  void TearDown() override {
    map->destroy();
    sheet = nullptr;
    CacheTest::TearDown();
  }
  // Can be called repeatedly in one test, since a successful load replaces the cells and size of
  // the previous one. Without a mode the cells are not auto-tiled.
  KtBaseTilemap& csv(const std::string& text, std::optional<Auto> mode = std::nullopt) {
    return map->loadMapFromCSV(text, sheet, 1, 1, mode);
  }
  KtBaseTilemap& array(const std::vector<int32_t>& data, int32_t w, int32_t h,
                       std::optional<Auto> mode = std::nullopt) {
    return map->loadMapFromArray(data, w, h, sheet, 1, 1, mode);
  }
  Ref<kite::graphics::KtGraphic> sheet;
  Ref<KtTilemap> map;
};

// The expected cells are listed row by row, and their number must also equal totalTiles.
struct CsvCase {
  const char* text;
  int32_t width, height;
  std::vector<int32_t> data;
};

TEST_F(TilemapModelTest, CsvTextLoadsByTheLineAndCellRules) {
  // The first row fixes the width, so the 5 in "1,2\n3,4,5" is dropped. Blank lines and a trailing
  // comma add no cells, and a lone \r ends a line. Negative numbers become 0, text after leading
  // digits is ignored, and 4294967297, which is 2^32 + 1, wraps to 1.
  const CsvCase cases[] = {
      {"1,2,3,\n4,5,6,", 3, 2, {1, 2, 3, 4, 5, 6}},
      {"1, 2\r\n\r\n  3, 4", 2, 2, {1, 2, 3, 4}},
      {"1,2\n3,4,5", 2, 2, {1, 2, 3, 4}},
      {"-5,0x1F,7abc", 3, 1, {0, 31, 7}},
      {"1, 0x10", 2, 1, {1, 0}},  // hexadecimal only from the first character
      {"1 \t\n\t 2\r3\n\n", 1, 3, {1, 2, 3}},
      {"0X10,4294967297", 2, 1, {16, 1}},
      {"", 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    csv(c.text);
    EXPECT_EQ(map->widthInTiles, c.width);
    EXPECT_EQ(map->heightInTiles, c.height);
    EXPECT_EQ(map->getData(), c.data);
    EXPECT_EQ(map->totalTiles, static_cast<int32_t>(c.data.size()));
  }
}

TEST_F(TilemapModelTest, ABadCellNamesRowColumnAndTextAndKeepsTheOldMap) {
  // A row shorter than the first reports "null" for the absent cell, while an empty cell reports
  // an empty string. Blank lines are not counted: in the third case 7,8 is row 0, so the fault is
  // in row 1. The reported text is trimmed.
  const std::pair<const char*, const char*> cases[] = {
      {"1,2,3\n4,5", "String in row 1, column 2 is not a valid integer: \"null\""},
      {"1,abc", "String in row 0, column 1 is not a valid integer: \"abc\""},
      {"\n\n7,8\n1,,2", "String in row 1, column 1 is not a valid integer: \"\""},
      {"1\n\n x", "String in row 1, column 0 is not a valid integer: \"x\""},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    // Reloaded for each case, so the checks below show that this particular failure left the 2 x 2
    // map alone.
    csv("3,4\n5,6");
    EXPECT_EQ(errorOf([&] { csv(text); }), message);
    EXPECT_EQ(map->widthInTiles, 2);
    EXPECT_EQ(map->heightInTiles, 2);
    EXPECT_EQ(map->getData(), (std::vector<int32_t>{3, 4, 5, 6}));
  }
}

TEST_F(TilemapModelTest, MapSizesFromDataAreCapped) {
  array({1, 2}, 2, 1);
  // 5000 x 5000 is 25,000,000 cells, above the 16,777,216 named in the message. The size is
  // refused although the data is empty, so the check looks at the dimensions and not at the data
  // length.
  EXPECT_NE(errorOf([&] { array({}, 5000, 5000); }).find("loadMapFromArray"), std::string::npos);
  // 65536 x 65536 is 2^32, which is 0 in 32-bit arithmetic; the product has to be formed in a
  // wider type for the cap to catch it.
  EXPECT_NE(errorOf([&] { array({}, 65536, 65536); }).find("16777216"), std::string::npos);
  EXPECT_NE(errorOf([&] { array({}, -1, 3); }).find("loadMapFromArray"), std::string::npos);
  // Becomes "1,1,...,1," with 5000 cells, as the last comma adds none. 4000 such rows make
  // 20,000,000 cells, again above the cap.
  std::string wide(5000 * 2, ',');
  for (size_t i = 0; i < wide.size(); i += 2) wide[i] = '1';
  std::string text;
  for (int r = 0; r < 4000; ++r) text += wide + "\n";
  EXPECT_NE(errorOf([&] { csv(text); }).find("loadMapFromCSV"), std::string::npos);
  EXPECT_EQ(map->widthInTiles, 2);
  EXPECT_EQ(map->getData(), (std::vector<int32_t>{1, 2}));
}

TEST_F(TilemapModelTest, ArrayLoadsCopyAndKeepTheirLength) {
  // Five values for a 2 x 2 map: totalTiles follows the data length, not width times height.
  std::vector<int32_t> data{1, 0, 0, 1, 2};
  array(data, 2, 2);
  data[0] = 9;
  EXPECT_EQ(map->totalTiles, 5);
  EXPECT_EQ(map->getTile(0, 0), 1);
  // Reads beyond the data, and kinds without a tile object, count as empty.
  EXPECT_EQ(map->getTileByIndex(7), 0);
  EXPECT_EQ(map->getTileByIndex(-1), 0);
  // getData() hands out the live cells, so this write changes the map. 99 is a kind without a tile
  // object.
  map->getData()[1] = 99;
  // The simplified form holds 1 for a colliding cell and 0 otherwise: the live cells 1, 99, 0, 1,
  // 2 become 1, 0, 0, 1, 1.
  EXPECT_EQ(map->getData(true), (std::vector<int32_t>{1, 0, 0, 1, 1}));
  EXPECT_EQ(map->getTileCollisions(99), 0);
  EXPECT_EQ(map->getTileCollisions(-3), 0);
  EXPECT_EQ(map->getTileCollisions(2), KtObject::ANY);
  map->loadMapFrom2DArray({{1, 2, 3}, {4, 5, 6}}, sheet, 1, 1);
  EXPECT_EQ(map->widthInTiles, 3);
  EXPECT_EQ(map->heightInTiles, 2);
  EXPECT_EQ(map->getTileInstances(5), (std::vector<int32_t>{4}));
  // A kind that no cell uses gives no list at all, not an empty one.
  EXPECT_FALSE(map->getTileInstances(7).has_value());
}

TEST_F(TilemapModelTest, AnImageLoadsOneCellPerPixel) {
  auto image = make<vellum::display::BitmapData>(3, 2, true, 0xFFFFFFFFu);
  image->setPixel32(1, 0, 0xFF000000u);
  image->setPixel32(2, 1, 0xFF000000u);
  map->loadMapFromGraphic(image, false, 1, nullptr, sheet, 1, 1);
  EXPECT_EQ(map->widthInTiles, 3);
  EXPECT_EQ(map->heightInTiles, 2);
  // Black pixels become 1 and white ones 0. The black pixels at (1, 0) and (2, 1) are cells 1 and
  // 1 * 3 + 2 = 5. The second load passes true and swaps the two values.
  EXPECT_EQ(map->getData(), (std::vector<int32_t>{0, 1, 0, 0, 0, 1}));
  map->loadMapFromGraphic(image, true, 1, nullptr, sheet, 1, 1);
  EXPECT_EQ(map->getData(), (std::vector<int32_t>{1, 0, 1, 1, 1, 0}));
}

TEST_F(TilemapModelTest, AnAssetIdLoadsTheAssetsText) {
  auto library = make<loom::AssetLibrary>();
  library->roots.push_back(std::string(EV_SOURCE_DIR) + "/tests/kite/tile/fixtures");
  loom::Assets::registerLibrary("tilemaps", library);
  // The text is an asset id, not cells: the part before the colon selects the library registered
  // above, and the rest is the path under its root.
  csv("tilemaps:assets/walls.csv");
  // The registry is shared, so the entry is removed as soon as the load is done. The map holds its
  // own cells by then.
  loom::Assets::unregisterLibrary("tilemaps");
  EXPECT_EQ(map->widthInTiles, 4);
  EXPECT_EQ(map->heightInTiles, 2);
  EXPECT_EQ(map->getData(), (std::vector<int32_t>{1, 1, 1, 1, 1, 0, 0, 1}));
}

// The cell field is the flat index of the one cell whose shape is checked.
struct AutoCase {
  const char* what;
  Auto mode;
  std::vector<int32_t> data;
  int32_t width, height, cell, expected;
};

TEST_F(TilemapModelTest, AutoTilingGivesEachCellItsShape) {
  // A shape is 1 plus the solid sides: 1 above, 2 right, 4 below, 8 left. Cells off the map count
  // as solid, so a single cell on a 1x1 map gets 1 + 15 = 16. ALT changes only cells closed on all
  // four sides, choosing by an open diagonal; when above-left and below-right are both open,
  // below-right wins with 9.
  const AutoCase cases[] = {
      {"alone", Auto::AUTO, {0, 0, 0, 0, 1, 0, 0, 0, 0}, 3, 3, 4, 1},
      {"on a 1x1 map", Auto::AUTO, {1}, 1, 1, 0, 16},
      {"solid above only", Auto::AUTO, {0, 1, 0, 0, 1, 0, 0, 0, 0}, 3, 3, 4, 2},
      {"left border", Auto::AUTO, {1, 0, 0, 0}, 2, 2, 0, 1 + 1 + 8},
      {"interior, auto", Auto::AUTO, {1, 1, 1, 1, 1, 1, 1, 1, 0}, 3, 3, 4, 16},
      {"below-right open", Auto::ALT, {1, 1, 1, 1, 1, 1, 1, 1, 0}, 3, 3, 4, 9},
      {"above-left and below-right open", Auto::ALT, {0, 1, 1, 1, 1, 1, 1, 1, 0}, 3, 3, 4, 9},
      {"below-left open", Auto::ALT, {1, 1, 1, 1, 1, 1, 0, 1, 1}, 3, 3, 4, 2},
      {"above-right open", Auto::ALT, {1, 1, 0, 1, 1, 1, 1, 1, 1}, 3, 3, 4, 5},
      {"diagonals off the map", Auto::ALT, {1, 1, 1, 1}, 2, 2, 0, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    array(c.data, c.width, c.height, c.mode);
    EXPECT_EQ(map->getTileByIndex(c.cell), c.expected);
  }
  map->loadMapFromArray({0, 1}, 2, 1, sheet, 1, 1, Auto::AUTO, 5, 3, 7);
  // Auto-tiling forces all three indices to 1, whatever was passed: here 5, 3 and 7.
  EXPECT_EQ(map->_startingIndex, 1);
  EXPECT_EQ(map->_drawIndex, 1);
  EXPECT_EQ(map->_collideIndex, 1);
  // Cell 1 has the map's edge above, to the right and below, and an empty cell on its left, so the
  // 8 is not added.
  EXPECT_EQ(map->getData(), (std::vector<int32_t>{0, 1 + 1 + 2 + 4}));
}

TEST_F(TilemapModelTest, RemapFollowsAutoTilingAndRandomisingFollowsRemap) {
  map->setCustomTileMappings(std::vector<int32_t>{0, 5});
  array({1, 2, 0, -4, 7}, 5, 1);
  // Kinds past the end of the two-entry mapping list keep their value, and the negative cell
  // becomes 0.
  EXPECT_EQ(map->getData(), (std::vector<int32_t>{5, 2, 0, 0, 7}));
  // Auto-tiled first: a lone cell becomes 1, then 1 becomes 5.
  array({0, 0, 0, 0, 3, 0, 0, 0, 0}, 3, 3, Auto::AUTO);
  EXPECT_EQ(map->getTileByIndex(4), 5);

  std::vector<double> draws{0.0, 0.99, 0.5};
  size_t next = 0;
  map->setCustomTileMappings(std::vector<int32_t>{0, 2}, std::vector<int32_t>{2},
                             std::vector<std::vector<int32_t>>{{7, 8, 9}},
                             [&] { return draws[next++ % draws.size()]; });
  array({1, 3, 1, 1}, 4, 1);
  // Kind 1 is first remapped to 2, the only kind that is randomised. The draws choose from three
  // entries: 0.0 gives entry 0, 0.99 gives 2.97 and so entry 2, 0.5 gives 1.5 and so entry 1.
  EXPECT_EQ(map->getData(), (std::vector<int32_t>{7, 3, 9, 8}));
  // The cell of kind 3 took no draw, so the sequence advanced only for the randomised cells.
  EXPECT_EQ(next, 3u);
}

TEST_F(TilemapModelTest, RandomisingIsSafeWithShortListsAndOddDraws) {
  // Two random indices, one choice list: cells of the second stay and draw nothing.
  int calls = 0;
  map->setCustomTileMappings(std::nullopt, std::vector<int32_t>{1, 2},
                             std::vector<std::vector<int32_t>>{{4, 5}}, [&] {
                               ++calls;
                               return 7.5;
                             });
  array({1, 2, 3}, 3, 1);
  // A draw of 7.5 lies outside the usual 0 to 1 range and takes the last choice. The negative draw
  // below takes the first.
  EXPECT_EQ(map->getData(), (std::vector<int32_t>{5, 2, 3}));
  EXPECT_EQ(calls, 1);
  map->setCustomTileMappings(std::nullopt, std::vector<int32_t>{1},
                             std::vector<std::vector<int32_t>>{{4, 5}}, [] { return -3.0; });
  array({1}, 1, 1);
  EXPECT_EQ(map->getData(), (std::vector<int32_t>{4}));
}

TEST_F(TilemapModelTest, OneSeedGivesOneMapFromTheEngineGenerator) {
  // With no random function given, loads draw from this global generator. It is kept here and put
  // back afterwards so that other tests see the one they expect.
  auto saved = KtG::random;
  std::vector<int32_t> data(200, 1);
  map->setCustomTileMappings(std::nullopt, std::vector<int32_t>{1},
                             std::vector<std::vector<int32_t>>{{2, 3, 4, 5}});
  KtG::random = make<kite::math::KtRandom>(1234);
  array(data, 20, 10);
  // This has to be a copy. A reference to the live cells would change with the second load, and
  // the comparison would always hold.
  const std::vector<int32_t> first = map->getData();
  KtG::random = make<kite::math::KtRandom>(1234);
  array(data, 20, 10);
  KtG::random = saved;
  EXPECT_EQ(map->getData(), first);
  std::set<int32_t> seen(first.begin(), first.end());
  EXPECT_EQ(seen, (std::set<int32_t>{2, 3, 4, 5}));
}

TEST_F(TilemapModelTest, RandomIndicesWithoutChoicesThrowYetStay) {
  const std::string message =
      "You must provide valid 'randomChoices' if you wish to randomize tilemap indicies, please "
      "read documentation of 'setCustomTileMappings' function.";
  EXPECT_EQ(errorOf([&] {
              map->setCustomTileMappings(std::vector<int32_t>{0, 3}, std::vector<int32_t>{1},
                                         std::vector<std::vector<int32_t>>{});
            }),
            message);
  // The mapping and the random indices are stored before the choices are checked, so both remain
  // after the error. An empty choice list and an absent one fail alike.
  EXPECT_EQ(map->customTileRemap, (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(map->_randomIndices, (std::vector<int32_t>{1}));
  EXPECT_EQ(errorOf([&] { map->setCustomTileMappings(std::nullopt, std::vector<int32_t>{1}); }),
            message);
}

TEST_F(TilemapModelTest, CellChangesOutsideTheMapAreRefused) {
  array({1, 2, 3, 4, 5, 6}, 3, 2);
  EXPECT_FALSE(map->setTileByIndex(6, 1));
  EXPECT_FALSE(map->setTileByIndex(-1, 1));
  EXPECT_FALSE(map->setTile(-1, 1, 9));  // row 1 × 3 − 1 would be cell 2
  // Column 3 of row 0 would be flat cell 3, the first of row 1, so the column must be checked on
  // its own and not only the resulting index.
  EXPECT_FALSE(map->setTile(3, 0, 9));
  EXPECT_FALSE(map->setTile(0, 2, 9));
  EXPECT_EQ(map->getData(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(map->setTile(2, 1, 9));
  EXPECT_EQ(map->getTile(2, 1), 9);
}

TEST_F(TilemapModelTest, SettingACellOnAnAutoTiledMapReshapesItsNeighbours) {
  array(std::vector<int32_t>(9, 1), 3, 3, Auto::AUTO);
  // The map's edge counts as solid, so border cells are closed on all sides too.
  EXPECT_EQ(map->getData(), std::vector<int32_t>(9, 16));
  EXPECT_TRUE(map->setTile(1, 1, 0, false));
  EXPECT_EQ(map->getTile(1, 0), 16);  // no graphics update: neighbours keep their shape
  // Fills the hole and opens it again, this time with graphics updates, so that the neighbours are
  // reshaped.
  map->setTile(1, 1, 1);
  map->setTile(1, 1, 0);
  // Above the hole: solid above (border), right and left, open below: 1 + 1 + 2 + 8.
  EXPECT_EQ(map->getTile(1, 0), 12);
  EXPECT_EQ(map->getTile(0, 1), 1 + 1 + 4 + 8);
  EXPECT_EQ(map->getTile(1, 1), 0);
  // The corner cell touches the hole only diagonally, and AUTO ignores diagonals.
  EXPECT_EQ(map->getTile(0, 0), 16);
  map->setTile(1, 1, 5);
  // On an auto-tiled map a non-zero value only says that the cell is filled; the stored 5 is
  // replaced by the shape for four solid sides.
  EXPECT_EQ(map->getTile(1, 1), 16);
  EXPECT_EQ(map->getTile(1, 0), 16);
}

TEST_F(TilemapModelTest, TilePropertiesReachTheTileObjectsOrFailWhole) {
  array({0, 1, 2, 3}, 4, 1);
  // Leaves tile objects for kinds 0 to 3 only, so the range check further down has a known limit
  // of 4.
  map->_tileObjects.resize(4);
  int hits = 0;
  KtTile::Callback hit = [&](const Ref<KtObject>&, const Ref<KtObject>&) { ++hits; };
  // A range of 0 still changes the one kind named.
  map->setTileProperties(3, KtObject::UP, hit, &KtSprite::staticClass(), 0);
  EXPECT_EQ(map->_tileObjects[3]->allowCollisions, KtObject::UP);
  EXPECT_TRUE(map->_tileObjects[3]->callbackFunction == hit);
  EXPECT_EQ(map->_tileObjects[3]->filter, &KtSprite::staticClass());
  EXPECT_EQ(map->_tileObjects[2]->allowCollisions, KtObject::ANY);
  EXPECT_EQ(errorOf([&] { map->setTileProperties(3, 0, nullptr, nullptr, 2); }),
            "Index 5 exceeds the maximum tile index of 4. Please verfiy the Tile (3) and Range (2) "
            "parameters.");
  // 3 + 2 = 5 is past the limit, and the call is refused before any kind is touched: kind 3 keeps
  // the value set earlier.
  EXPECT_EQ(map->_tileObjects[3]->allowCollisions, KtObject::UP);
  // A range of 2 covers kinds 2 and 3. The null callback and filter clear what kind 3 held.
  map->setTileProperties(2, KtObject::NONE, nullptr, nullptr, 2);
  EXPECT_EQ(map->_tileObjects[2]->allowCollisions, 0);
  EXPECT_FALSE(map->_tileObjects[3]->callbackFunction);
  EXPECT_EQ(map->_tileObjects[3]->filter, nullptr);
}

TEST(KtBaseTilemapAbstract, TheTenOperationsNameThemselves) {
  auto map = make<KtBaseTilemap>();
  auto p = KtPoint::get();
  // The lambdas capture the map and the pooled point by reference, so they must run before p is
  // put back at the end.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { map->updateTile(0); }, "updateTile must be implemented"},
      {[&] { map->cacheGraphics(0, 0, nullptr); }, "cacheGraphics must be implemented"},
      {[&] { map->initTileObjects(); }, "initTileObjects must be implemented"},
      {[&] { map->updateMap(); }, "updateMap must be implemented"},
      {[&] { map->computeDimensions(); }, "computeDimensions must be implemented"},
      {[&] { map->getTileIndexByCoords(p); }, "getTileIndexByCoords must be implemented"},
      {[&] { map->getTileCoordsByIndex(0); }, "getTileCoordsByIndex must be implemented"},
      {[&] { map->ray(p, p); }, "ray must be implemented"},
      {[&] { map->overlapsWithCallback(make<KtObject>()); },
       "overlapsWithCallback must be implemented"},
      {[&] { map->setDirty(); }, "setDirty must be implemented"},
  };
  for (const auto& [call, message] : cases) EXPECT_EQ(errorOf(call), message);
  EXPECT_EQ(map->kiteType, KtBasic::KIND_TILEMAP);
  EXPECT_TRUE(map->immovable);
  EXPECT_FALSE(map->moves);
  p->put();
}

// --- overlap tests ---

TEST_F(TilemapModelTest, GroupsAreSearchedMemberByMemberThroughNestedGroups) {
  csv("0,0,0\n0,1,0\n0,0,0");
  auto group = make<kite::group::KtGroup>();
  EXPECT_FALSE(map->overlaps(group));
  auto beside = make<KtObject>(0.1, 0.1, 0.5, 0.5);
  // Covers 1.2 to 1.7 on both axes, inside the wall cell at (1, 1). It is not added to the group,
  // so the group's result depends on its members alone.
  auto onWall = make<KtObject>(1.2, 1.2, 0.5, 0.5);
  group->add(beside);
  EXPECT_FALSE(map->overlaps(group));
  auto sprites = make<kite::group::KtSpriteGroup>();
  auto sprite = make<KtSprite>(1.2, 1.2);
  sprite->setSize(0.5, 0.5);
  sprites->add(sprite);
  group->add(sprites);
  // The hit comes from the sprite two levels down, since the direct member misses the wall.
  EXPECT_TRUE(map->overlaps(group));
  // At (5, 5) the wall cell lies under (6.x, 6.x).
  EXPECT_FALSE(map->overlapsAt(5, 5, onWall));
  EXPECT_TRUE(map->overlapsAt(5, 5, make<KtObject>(6.2, 6.2, 0.3, 0.3)));
  // overlapsAt tests the map as if it stood elsewhere; its real position must be the same
  // afterwards.
  EXPECT_EQ(map->x, 0);
  // Something with no place in the world overlaps nothing.
  EXPECT_FALSE(map->overlaps(make<KtBasic>()));
  EXPECT_FALSE(map->overlapsAt(0, 0, make<KtBasic>()));
  group->destroy();
}

TEST_F(TilemapModelTest, PointsOverlapOnlyCollidingCells) {
  csv("0,1\n0,0");
  EXPECT_FALSE(map->overlapsPoint(KtPoint::get(0.5, 0.5)));
  EXPECT_TRUE(map->overlapsPoint(KtPoint::get(1.5, 0.5)));
  map->setTileProperties(1, KtObject::NONE);
  EXPECT_FALSE(map->overlapsPoint(KtPoint::get(1.5, 0.5)));
  map->setTileProperties(1);

  // Three cells of 100 x 20 put walls at x 0 to 100 and 200 to 300, with a gap between them.
  map->loadMapFromCSV("1,0,1", graphic(400, 20, "wide-sheet"), 100, 20);
  auto camera = make<KtCamera>(0.0, 0.0, 300, 100, 1.0);
  camera->scroll->set(100, 0);
  auto p = KtPoint::get(150, 10);
  EXPECT_TRUE(map->overlapsPoint(p, true, camera));
  // The camera's scroll of 100 is subtracted from the caller's own point: 150 becomes 50, inside
  // the first wall. In the same way 250 becomes 150 and lands in the gap, while without the camera
  // it hits the third cell.
  EXPECT_DOUBLE_EQ(p->x, 50);
  EXPECT_DOUBLE_EQ(p->y, 10);
  p->put();
  EXPECT_FALSE(map->overlapsPoint(KtPoint::get(250, 10), true, camera));
  EXPECT_TRUE(map->overlapsPoint(KtPoint::get(250, 10)));
  camera->destroy();
}

TEST_F(TilemapModelTest, BoundsAreTheMapsBox) {
  csv("0,1,0\n0,0,0");
  map->setPosition(4, 5);
  auto r = map->getBounds();
  kite::test::expectRect(r, 4, 5, 3, 2);
  auto mine = kite::math::KtRect::get(9, 9, 9, 9);
  // A rectangle passed in is overwritten and returned itself, so no second one has to be put back.
  EXPECT_EQ(map->getBounds(mine), mine);
  kite::test::expectRect(mine, 4, 5, 3, 2);
  r->put();
  mine->put();
}

// --- path search ---

std::vector<std::pair<double, double>> coords(const KtBaseTilemap::Points& points) {
  std::vector<std::pair<double, double>> out;
  for (const auto& p : points) out.emplace_back(p->x, p->y);
  return out;
}

using Coords = std::vector<std::pair<double, double>>;

TEST_F(TilemapModelTest, PathsOnAnOpenMapFollowTheDiagonalPolicy) {
  csv("0,0,0\n0,0,0\n0,0,0");
  auto none = map->computePathDistance(0, 8, KtPathDiagonals::NO_DIAGONALS);
  // Each number counts steps from cell 0. Without diagonals the far corner is 2 + 2 = 4 steps
  // away.
  EXPECT_EQ(none, (std::vector<int32_t>{0, 1, 2, 1, 2, 3, 2, 3, 4}));
  auto path = map->findPath(KtPoint::get(0.5, 0.5), KtPoint::get(2.5, 2.5), true, false,
                            KtPathDiagonals::NO_DIAGONALS);
  ASSERT_TRUE(path);
  EXPECT_EQ(coords(*path), (Coords{{0.5, 0.5}, {2.5, 0.5}, {2.5, 2.5}}));
  KtBaseTilemap::Points walk;
  map->walkPath(*none, 8, walk);
  // walkPath runs from the end back to the start. Cells 5 and 7 both hold 3, and it goes up to 5
  // before trying left, which is why the route turns at the top right.
  EXPECT_EQ(coords(walk), (Coords{{2.5, 2.5}, {2.5, 1.5}, {2.5, 0.5}, {1.5, 0.5}, {0.5, 0.5}}));

  auto safe = map->computePathDistance(0, 8, KtPathDiagonals::SAFE_DIAGONALS);
  EXPECT_EQ(safe, (std::vector<int32_t>{0, 1, 2, 1, 1, 2, 2, 2, 2}));
  // The list still holds the five points of the previous walk.
  walk.clear();
  map->walkPath(*safe, 8, walk);
  EXPECT_EQ(coords(walk), (Coords{{2.5, 2.5}, {1.5, 1.5}, {0.5, 0.5}}));
  path = map->findPath(KtPoint::get(0.5, 0.5), KtPoint::get(2.5, 2.5));
  ASSERT_TRUE(path);
  EXPECT_EQ(coords(*path), (Coords{{0.5, 0.5}, {2.5, 2.5}}));
  // Any other non-zero policy counts as plain diagonals.
  EXPECT_EQ(map->computePathDistance(0, 8, 7), map->computePathDistance(0, 8, 1));
}

TEST_F(TilemapModelTest, ABlockedCornerStopsOnlySafeDiagonals) {
  csv("0,1\n1,0");
  // The default policy refuses to pass diagonally between two walls that meet at a corner.
  EXPECT_FALSE(map->findPath(KtPoint::get(0.5, 0.5), KtPoint::get(1.5, 1.5)));
  auto path = map->findPath(KtPoint::get(0.2, 0.3), KtPoint::get(1.5, 1.6), true, false,
                            KtPathDiagonals::DIAGONALS);
  ASSERT_TRUE(path);
  // The first and last points are the exact positions asked for, not the centres of their cells.
  EXPECT_EQ(coords(*path), (Coords{{0.2, 0.3}, {1.5, 1.6}}));
}

TEST_F(TilemapModelTest, PathsThatCannotBeFound) {
  csv("0,0,1,0\n0,1,0,1\n0,0,1,0");
  auto from = [] { return KtPoint::get(0.5, 0.5); };
  EXPECT_FALSE(map->findPath(from(), KtPoint::get(2.5, 0.5)));  // end on a wall
  EXPECT_FALSE(map->findPath(KtPoint::get(1.5, 1.5), from()));  // start on a wall
  // Cell 6 is open, but walls 2, 5, 7 and 10 close it in on all four sides.
  EXPECT_FALSE(map->findPath(from(), KtPoint::get(2.5, 1.5)));  // enclosed
  EXPECT_FALSE(map->findPath(from(), KtPoint::get(-0.5, 0.5)));  // off the map
  EXPECT_FALSE(map->findPath(from(), KtPoint::get(4.5, 0.5)));
  EXPECT_FALSE(map->findPath(KtPoint::get(0.5, 7.5), from()));
  auto same = map->findPath(KtPoint::get(0.2, 0.2), KtPoint::get(0.7, 0.6));
  ASSERT_TRUE(same);
  // When both points lie in one cell the path is just the end point.
  EXPECT_EQ(coords(*same), (Coords{{0.7, 0.6}}));
  // Without stopping at the end every reachable cell is numbered, and still none.
  EXPECT_FALSE(map->computePathDistance(0, 6, KtPathDiagonals::NO_DIAGONALS, false));
  auto all = map->computePathDistance(0, 4, KtPathDiagonals::NO_DIAGONALS, false);
  // -2 marks a wall and -1 an open cell that was not reached. From cell 0 the numbering goes to 1
  // and 4, then 8, then 9.
  EXPECT_EQ(all, (std::vector<int32_t>{0, 1, -2, -1, 1, -2, -1, -2, 2, 3, -2, -1}));
  // Stopping at the end leaves the cells farther away unnumbered.
  auto stopped = map->computePathDistance(0, 1, KtPathDiagonals::NO_DIAGONALS, true);
  // Cell 4 is numbered in the same round as the end cell 1; cells 8 and 9 would have come in later
  // rounds.
  EXPECT_EQ(stopped, (std::vector<int32_t>{0, 1, -2, -1, 1, -2, -1, -2, -1, -1, -2, -1}));
}

TEST_F(TilemapModelTest, SimplifyingEmptiesPointsOnStraightStretches) {
  // The outer points share x = 0, which is enough to empty the middle one even though it lies at x
  // = 1. The entry becomes null and the list keeps its length.
  KtBaseTilemap::Points points{KtPoint::get(0, 0), KtPoint::get(1, 1), KtPoint::get(0, 2)};
  map->simplifyPath(points);
  EXPECT_FALSE(points[1]);
  points = {KtPoint::get(0, 0), KtPoint::get(1, 1), KtPoint::get(2, 2), KtPoint::get(3, 1)};
  map->simplifyPath(points);
  EXPECT_FALSE(points[1]);
  // The direction changes at (2, 2), so it stays, while (1, 1) lies on the diagonal leading to it
  // and goes.
  EXPECT_TRUE(points[2]);
  EXPECT_TRUE(points[3]);
}

TEST_F(TilemapModelTest, RaySimplifyingKeepsPointsWhereTheWayBends) {
  // A wall in the middle of an open 5 × 5 map: the path around it keeps its corners.
  csv("0,0,0,0,0\n0,0,0,0,0\n0,0,1,0,0\n0,0,0,0,0\n0,0,0,0,0");
  // Only ray simplifying is on, so the points left over are the work of that step alone.
  auto path = map->findPath(KtPoint::get(2.5, 0.5), KtPoint::get(2.5, 4.5), false, true,
                            KtPathDiagonals::NO_DIAGONALS);
  ASSERT_TRUE(path);
  // The wall blocks the straight line between the ends, so at least one bend has to remain.
  ASSERT_GE(path->size(), 3u);
  EXPECT_EQ(coords(*path).front(), (std::pair<double, double>{2.5, 0.5}));
  EXPECT_EQ(coords(*path).back(), (std::pair<double, double>{2.5, 4.5}));
  for (size_t i = 1; i < path->size(); ++i)
    EXPECT_TRUE(map->ray((*path)[i - 1], (*path)[i])) << "leg " << i << " is blocked";
  // The first ray already blocked: the node itself becomes the source.
  KtBaseTilemap::Points points{KtPoint::get(2.5, 1.5), KtPoint::get(2.5, 3.5),
                               KtPoint::get(2.5, 4.5), KtPoint::get(3.5, 4.5)};
  // The wall cuts the ray to (2.5, 3.5), so that point stays and the next rays start from it. The
  // way from there to (3.5, 4.5) is open, which makes (2.5, 4.5) unnecessary.
  map->raySimplifyPath(points);
  EXPECT_TRUE(points[1]);
  EXPECT_FALSE(points[2]);
  EXPECT_TRUE(points[3]);
}

}  // namespace
}  // namespace kite::tile
