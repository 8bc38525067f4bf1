/*
 * Checks how a tile set gets its gid range, tile properties and tile images, whether it comes from
 * an element, an external file named by a map, or raw bytes. The range starts at firstGID and
 * spans numTiles, which follows from the sheet and tile sizes; map lookups by gid depend on it.
 * Sets without a usable range, such as image collections and files that weren't found, stay in the
 * map's list but own no gid. Lookups that find nothing give null instead of an error.
 */
#include "kite/addons/editors/tiled/TiledTileSet.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kite/addons/editors/tiled/TiledTestUtil.h"
#include "kite/addons/editors/tiled/TiledTileLayer.h"

namespace {

using kite::addons::editors::tiled::TiledTileSet;
using vellum::core::make;
using vellum::core::Ref;
using vellum::utils::ByteArray;
using vellum::xml::XmlElement;

class TiledTileSetTest : public kite::test::TiledTest {
 protected:
  // parse returns the document, so the tileset element is taken from it. Without a firstgid
  // attribute the set starts at gid 1.
  static Ref<TiledTileSet> inline_(const std::string& text) {
    return make<TiledTileSet>(XmlElement::parse(text, "set.xml").element("tileset"),
                              std::string("tmx:assets/maps/"));
  }
};

TEST_F(TiledTileSetTest, SheetSizesGiveTheGidRange) {
  struct Case {
    std::string attributes;
    int32_t cols, rows, tiles;
  };
  // Columns and rows are whole tiles, rounded down: 256 / 32 = 8 by 128 / 32 = 4 gives 32 tiles,
  // and 100 / 32 gives 3 each way. A tile width of 0 can't be divided by, so rows and columns both
  // become 1 and the range is unbounded. A sheet narrower than one tile has 0 columns and so no
  // tiles.
  const std::vector<Case> cases{
      {"tilewidth='32' tileheight='32'><image source='s.png' width='256' height='128'/>", 8, 4, 32},
      // Spacing and margin change nothing.
      {"tilewidth='32' tileheight='32' spacing='2' margin='3'>"
       "<image source='s.png' width='100' height='100'/>",
       3, 3, 9},
      {"tilewidth='0' tileheight='32'><image source='s.png' width='100' height='100'/>", 1, 1,
       TiledTileSet::UNBOUNDED_TILES},
      {"tilewidth='64' tileheight='64'><image source='s.png' width='32' height='128'/>", 0, 2, 0},
  };
  for (const Case& c : cases) {
    auto set = inline_("<tileset name='t' " + c.attributes + "</tileset>");
    EXPECT_EQ(set->numCols, c.cols) << c.attributes;
    EXPECT_EQ(set->numRows, c.rows) << c.attributes;
    EXPECT_EQ(set->numTiles, c.tiles) << c.attributes;
    EXPECT_EQ(set->firstGID, 1);
    EXPECT_EQ(set->imageSource, "s.png");
  }
  auto spaced = inline_(
      "<tileset name='t' tilewidth='32' tileheight='32' spacing='2' margin='3'>"
      "<image source='s.png' width='100' height='100'/></tileset>");
  EXPECT_EQ(spaced->spacing, 2);
  EXPECT_EQ(spaced->margin, 3);
  // No column: no place in the sheet.
  auto narrow = inline_(
      "<tileset name='t' tilewidth='64' tileheight='64'><image source='s.png' width='32' "
      "height='128'/></tileset>");
  const auto r = narrow->getRect(5);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.width, 0);
  EXPECT_EQ(r.height, 0);
}

TEST_F(TiledTileSetTest, ExternalSetUnderAParentFolder) {
  auto map = load("external.tmx");
  ASSERT_EQ(map->tilesetArray.size(), 3u);
  auto terrain = map->tilesetArray[0];
  EXPECT_EQ(map->getTileSet("terrain"), terrain);
  EXPECT_EQ(terrain->firstGID, 5);
  EXPECT_EQ(terrain->imageSource, "terrain.png");
  EXPECT_EQ(terrain->numCols, 8);
  EXPECT_EQ(terrain->numRows, 4);
  EXPECT_EQ(terrain->numTiles, 32);
  EXPECT_EQ(terrain->spacing, 2);
  EXPECT_EQ(terrain->margin, 1);
  EXPECT_EQ(terrain->properties->get("biome"), "forest");
  EXPECT_FALSE(terrain->hasGid(4));
  EXPECT_TRUE(terrain->hasGid(5));
  // With first gid 5 and 32 tiles the last owned gid is 5 + 32 - 1 = 36.
  EXPECT_TRUE(terrain->hasGid(36));
  EXPECT_FALSE(terrain->hasGid(37));
  // The two calls aren't inverses: toGid takes an id counted from 0, while fromGid counts from 1,
  // so 0 comes back as 1.
  EXPECT_EQ(terrain->fromGid(terrain->toGid(0)), 1);
  EXPECT_EQ(terrain->fromGid(5), 1);
  // With 8 columns, index 9 is column 1 of row 1, hence 32, 32. The set's spacing of 2 and margin
  // of 1 aren't added, and the rect gives a position without a size.
  const auto rect = terrain->getRect(9);
  EXPECT_EQ(rect.x, 32);
  EXPECT_EQ(rect.y, 32);
  EXPECT_EQ(rect.width, 0);

  // Every tile element with an id gets a set holding that id; its own "id" replaces it.
  EXPECT_EQ(terrain->getPropertiesByGid(5)->get("walkable"), "true");
  // Gid 5 is the first of the set, so its tile id is 0.
  EXPECT_EQ(terrain->getPropertiesByGid(5)->get("id"), "0");
  EXPECT_EQ(terrain->getProperties(7)->keys, (std::map<std::string, std::string>{{"id", "7"}}));
  EXPECT_EQ(terrain->getProperties(9)->get("id"), "nine");
  // Gids below the range, past its end, or inside it without a tile element alike give null.
  for (int32_t gid : {4, 6, 37, -3}) EXPECT_EQ(terrain->getPropertiesByGid(gid), nullptr) << gid;
  EXPECT_EQ(terrain->getProperties(-2), nullptr);
  EXPECT_EQ(terrain->getImageSource(0), nullptr);

  auto layer = std::dynamic_pointer_cast<kite::addons::editors::tiled::TiledTileLayer>(
      map->getLayer("Ground"));
  ASSERT_TRUE(layer);
  EXPECT_EQ(map->getGidOwner(36), terrain);
  EXPECT_EQ(map->getGidOwner(37), nullptr);
}

TEST_F(TiledTileSetTest, AMissingExternalFileOwnsNoGidAndIsLoggedOnce) {
  auto map = load("external.tmx");
  auto missing = map->tilesetArray[1];
  EXPECT_EQ(missing->firstGID, 100);
  EXPECT_EQ(missing->name, std::nullopt);
  EXPECT_EQ(missing->properties, nullptr);
  EXPECT_EQ(missing->numTiles, 0);
  // The stored path is already resolved against the map's folder, from maps over to its neighbour
  // tilesets.
  EXPECT_EQ(missing->missingSource, "tmx:assets/tilesets/missing.tsx");
  EXPECT_FALSE(missing->hasGid(100));
  EXPECT_EQ(map->getGidOwner(100), nullptr);
  // A set without a name is found under the empty string.
  EXPECT_EQ(map->getTileSet(""), missing);
  // The lookups above add no further trace, and the single line names both the map and the file
  // that wasn't found.
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_NE(traced[0].find("tmx:assets/maps/external.tmx"), std::string::npos) << traced[0];
  EXPECT_NE(traced[0].find("tmx:assets/tilesets/missing.tsx"), std::string::npos) << traced[0];
}

TEST_F(TiledTileSetTest, ImageCollectionsListTheirTilesButOwnNoGid) {
  auto map = load("external.tmx");
  auto props = map->getTileSet("props");
  ASSERT_TRUE(props);
  EXPECT_EQ(props->imageSource, "");
  EXPECT_EQ(props->numTiles, 0);
  // The lookup by gid below doesn't depend on this range: the set disowns 203 yet still returns
  // its image.
  EXPECT_FALSE(props->hasGid(203));
  auto barrel = props->getImageSourceByGid(203);
  ASSERT_TRUE(barrel);
  EXPECT_EQ(barrel->source, "barrel.png");
  EXPECT_EQ(barrel->width, 32);
  EXPECT_EQ(barrel->height, 48);
  EXPECT_EQ(barrel->id, std::nullopt);
  // "07" is tile 7; its last image wins; a size that is no number is NaN.
  auto chest = props->getImageSource(7);
  ASSERT_TRUE(chest);
  EXPECT_EQ(chest->source, "chest.png");
  EXPECT_DOUBLE_EQ(chest->width, 24.5);
  EXPECT_TRUE(std::isnan(chest->height));
  EXPECT_EQ(props->getProperties(7)->get("id"), "7");
  EXPECT_EQ(props->getProperties(7)->get("kind"), "chest");
  EXPECT_EQ(props->tileImagesSources->size(), 2u);  // the tile without an id has none
  EXPECT_EQ(props->tileProps->size(), 2u);
  EXPECT_EQ(props->getImageSourceByGid(199), nullptr);
  EXPECT_EQ(props->getImageSource(4), nullptr);
}

TEST_F(TiledTileSetTest, ATileWithoutAnImageAndHugeIds) {
  auto set = inline_(
      "<tileset name='t' tilewidth='8' tileheight='8'><tile id='2147483647'/>"
      "<tile id='1'><image source='a.png'/></tile></tileset>");
  auto blank = set->getImageSource(2147483647);
  ASSERT_TRUE(blank);
  // A tile without an image still gets an entry, told apart by an id of "" where a tile with an
  // image has no id at all.
  EXPECT_EQ(blank->id, "");
  EXPECT_EQ(blank->source, "");
  EXPECT_EQ(blank->width, 0);
  EXPECT_EQ(set->getImageSource(1)->source, "a.png");
  EXPECT_EQ(set->getProperties(2147483647)->get("id"), "2147483647");
  // Subtracting the first gid 1 from INT32_MIN leaves the int32 range. Wrapped around, it would be
  // 2147483647, the id of a tile that exists in this set, so null shows that the subtraction
  // doesn't wrap.
  EXPECT_EQ(set->getPropertiesByGid(INT32_MIN), nullptr);
}

TEST_F(TiledTileSetTest, SetsWithoutPicturesAndOtherSources) {
  // Neither image nor tiles: first gid only, every gid after it owned.
  auto bare = inline_("<tileset name='bare' tilewidth='8' tileheight='8'/>");
  // The name is absent although the attribute is there: for a set with neither image nor tiles it
  // isn't taken over.
  EXPECT_EQ(bare->name, std::nullopt);
  EXPECT_EQ(bare->numTiles, TiledTileSet::UNBOUNDED_TILES);
  // Unbounded still has an end: counted from first gid 1, 16777215 is the last gid owned.
  EXPECT_TRUE(bare->hasGid(16777215));
  EXPECT_FALSE(bare->hasGid(16777216));

  const std::string document =
      "<?xml version='1.0'?><tileset name='bytes' tilewidth='4' tileheight='4'>"
      "<image source='b.png' width='8' height='8'/></tileset>";
  auto fromBytes = make<TiledTileSet>(make<ByteArray>(document));
  EXPECT_EQ(fromBytes->name, "bytes");
  EXPECT_EQ(fromBytes->numTiles, 4);
  // A null byte array and an empty element are both refused with the same message, before any
  // tileset element is looked for.
  EXPECT_EQ(errorOf([] { make<TiledTileSet>(Ref<ByteArray>()); }), "Unknown TMX tileset format");
  EXPECT_EQ(errorOf([] { make<TiledTileSet>(XmlElement()); }), "Unknown TMX tileset format");
  EXPECT_EQ(errorOf([] { make<TiledTileSet>(make<ByteArray>(std::string("<map/>"))); }),
            "Document is missing element tileset");
  // An image without a source stops the construction, so no half-read set is returned.
  EXPECT_EQ(errorOf([] {
              make<TiledTileSet>(make<ByteArray>(std::string("<tileset><image/></tileset>")));
            }),
            "image is missing attribute source");
}

}  // namespace
