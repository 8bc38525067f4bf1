/*
 * Loads maps from asset files and from inline XML and checks the resulting object graph:
 * attributes, properties, tile sets, layers and the set that owns each gid. Lookups by name and by
 * gid follow different rules when sets collide, and several tests pin that difference. Other tests
 * feed bad, oversized or escaping input and compare the error text, which has to say which map,
 * layer or tile set it concerns.
 */
#include "kite/addons/editors/tiled/TiledMap.h"

#include <gtest/gtest.h>

#include "kite/addons/editors/tiled/TiledImageLayer.h"
#include "kite/addons/editors/tiled/TiledObjectLayer.h"
#include "kite/addons/editors/tiled/TiledTestUtil.h"
#include "kite/addons/editors/tiled/TiledTileLayer.h"

namespace {

using kite::addons::editors::tiled::TiledImageLayer;
using kite::addons::editors::tiled::TiledLayerType;
using kite::addons::editors::tiled::TiledTileLayer;
using kite::addons::editors::tiled::TiledTileSet;
using vellum::core::Error;
using vellum::core::Ref;

class TiledMapTest : public kite::test::TiledTest {
 protected:
  // Keeps the order of the map's list, so one comparison covers which layers were loaded, their
  // sequence and any duplicates.
  static std::vector<std::string> layerNames(const Ref<TiledMap>& map) {
    std::vector<std::string> out;
    for (const auto& layer : map->layers) out.push_back(layer->name);
    return out;
  }
};

TEST_F(TiledMapTest, ReadsAttributesPropertiesTileSetsAndLayersInOrder) {
  auto map = load("csv.tmx");
  EXPECT_EQ(map->version, "unknown");
  EXPECT_EQ(map->orientation, "orthogonal");
  EXPECT_EQ(static_cast<uint32_t>(map->backgroundColor), 0x80FF8000u);
  EXPECT_EQ(map->width, 3);
  EXPECT_EQ(map->tileWidth, 16);
  // The full size is in pixels: 3 cells of 16 make 48.
  EXPECT_EQ(map->fullWidth, 48);
  EXPECT_EQ(map->fullHeight, 24);
  EXPECT_EQ(map->properties->get("title"), "Meadow");
  EXPECT_EQ(map->properties->get("count"), "42");

  // "TileSet" is not "tileset"; layer names are compared in lower case; a group and what
  // it holds are passed over.
  ASSERT_EQ(map->tilesetArray.size(), 1u);
  EXPECT_EQ(map->getTileSet("grass"), map->tilesetArray[0]);
  EXPECT_EQ(map->getTileSet("ignored"), nullptr);
  EXPECT_EQ(layerNames(map),
            (std::vector<std::string>{"Ground", "Shouting", "Twin", "Sky", "Twin"}));
  // Two layers share this name and both stay in the list; the lookup gives the later one.
  EXPECT_EQ(map->getLayer("Twin"), map->layers[4]);
  EXPECT_EQ(map->getLayer("Nested"), nullptr);
  EXPECT_EQ(map->getLayer("Folder"), nullptr);
  EXPECT_EQ(map->layers[1]->type, TiledLayerType::TILE);
  EXPECT_EQ(map->layers[3]->type, TiledLayerType::IMAGE);
  // A layer refers back to its map weakly, so it must be locked first, and the map has to be held
  // by someone else for as long as its layers use it.
  for (const auto& layer : map->layers) EXPECT_EQ(layer->map.lock(), map);

  auto ground = std::dynamic_pointer_cast<TiledTileLayer>(map->layers[0]);
  EXPECT_DOUBLE_EQ(ground->opacity, 0.5);
  EXPECT_TRUE(ground->visible);
  // The value is empty, so asking for it alone would not show that the property exists.
  EXPECT_TRUE(ground->properties->contains("solid"));
  EXPECT_EQ(ground->properties->get("solid"), "");
  // "false" is not "0".
  EXPECT_TRUE(map->layers[1]->visible);
  EXPECT_FALSE(map->layers[2]->visible);
  EXPECT_DOUBLE_EQ(map->layers[2]->opacity, 1);
  auto sky = std::dynamic_pointer_cast<TiledImageLayer>(map->layers[3]);
  EXPECT_EQ(sky->imagePath, "../images/sky.png");
  EXPECT_EQ(sky->x, 0);
  EXPECT_EQ(sky->y, 0);
}

TEST_F(TiledMapTest, AttributeRules) {
  struct Case {
    std::string attributes;
    uint32_t color;
    int32_t width, fullWidth;
  };
  // A six-digit colour gets full alpha, while eight digits carry their own. Unreadable text gives
  // 0 for colours and sizes alike, and a hexadecimal width is accepted: 0x10 is 16 cells, 16 x 8 =
  // 128 pixels. In the last row 65536 x 65537 is 2^32 + 65536, of which 65536 remains.
  const std::vector<Case> cases{
      {"backgroundcolor='#ff8000' width='100' height='80' tilewidth='32' tileheight='32'",
       0xFFFF8000u, 100, 3200},
      {"backgroundcolor='nonsense' width='abc' height='1' tilewidth='8' tileheight='8'", 0, 0, 0},
      {"backgroundcolor='0x40102030' width='0x10' height='1' tilewidth='8' tileheight='8'",
       0x40102030u, 16, 128},
      // 32-bit products wrap.
      {"width='65536' height='1' tilewidth='65537' tileheight='1'", 0, 65536, 65536},
  };
  for (const Case& c : cases) {
    auto map = fromText("<map " + c.attributes + "/>");
    EXPECT_EQ(static_cast<uint32_t>(map->backgroundColor), c.color) << c.attributes;
    EXPECT_EQ(map->width, c.width) << c.attributes;
    EXPECT_EQ(map->fullWidth, c.fullWidth) << c.attributes;
  }
  auto map = fromText("<map width='100' height='80' tilewidth='32' tileheight='32'/>");
  EXPECT_EQ(map->fullHeight, 2560);
  // This map has no tile sets, so no gid has an owner.
  EXPECT_EQ(map->getGidOwner(0), nullptr);
}

TEST_F(TiledMapTest, NoloadSkipsTileSetsAndLayersByName) {
  auto map = load("noload.tmx");
  for (const char* name : {"Clouds", "Debug", "Extras", ""})
    EXPECT_TRUE(map->noLoadHash.count(name)) << name;
  // The count rules out further entries, and the empty name is one of the four.
  EXPECT_EQ(map->noLoadHash.size(), 4u);
  // The trailing comma's empty name skips every tile set without a name: the external one.
  ASSERT_EQ(map->tilesetArray.size(), 1u);
  EXPECT_EQ(map->tilesetArray[0]->name, "Kept");
  // "Clouds2" survives although "Clouds" is listed: names are compared whole, not as prefixes.
  EXPECT_EQ(layerNames(map), (std::vector<std::string>{"Ground", "Clouds2"}));
}

TEST_F(TiledMapTest, GidOwnersFollowDocumentOrder) {
  // The two ranges overlap at 5 to 8: the earlier set in the file wins, whatever the names.
  auto map = fromText(
      "<map width='1' height='1' tilewidth='8' tileheight='8'>"
      "<tileset firstgid='5' name='zeta' tilewidth='8' tileheight='8'>"
      "<image source='z.png' width='32' height='8'/></tileset>"
      "<tileset firstgid='1' name='alpha' tilewidth='8' tileheight='8'>"
      "<image source='a.png' width='64' height='8'/></tileset>"
      "<tileset firstgid='20' name='zeta' tilewidth='8' tileheight='8'>"
      "<image source='z2.png' width='8' height='8'/></tileset></map>");
  // Image width over tile width gives the tile count. The first set has 32 / 8 = 4 tiles and owns
  // 5 to 8, the second has 8 and covers 1 to 8, the third owns just 20.
  ASSERT_EQ(map->tilesetArray.size(), 3u);
  EXPECT_EQ(map->getTileSet("zeta"), map->tilesetArray[2]);  // the later of a name
  // By gid the earlier set wins, by name the later one, so the two lookups can return different
  // sets called "zeta".
  EXPECT_EQ(map->getGidOwner(5)->name, "zeta");
  EXPECT_EQ(map->getGidOwner(4)->name, "alpha");
  EXPECT_EQ(map->getGidOwner(20), map->tilesetArray[2]);
  EXPECT_EQ(map->getGidOwner(21), nullptr);
  EXPECT_EQ(map->getGidOwner(0), nullptr);
}

TEST_F(TiledMapTest, GidOwnersAgreeWithTheFirstSetInDocumentOrderForAnyOverlap) {
  // Nested, shared-start, touching, empty and negative ranges, in a scrambled order.
  struct Set {
    int32_t first;
    int32_t tiles;
  };
  const std::vector<Set> sets = {{10, 20}, {15, 3},  {5, 30}, {10, 5},  {40, 0}, {-4, 6},
                                 {30, 1},  {31, 2},  {100, 8}, {1, 2},  {12, 40}, {100, 2}};
  std::string text = "<map width='1' height='1' tilewidth='8' tileheight='8'>";
  // The image is made as many tiles wide as the row asks for, in one row of 8-pixel tiles. A count
  // of 0 gives a zero-width image and an empty range.
  for (size_t i = 0; i < sets.size(); ++i)
    text += "<tileset firstgid='" + std::to_string(sets[i].first) + "' name='s" +
            std::to_string(i) + "' tilewidth='8' tileheight='8'><image source='s.png' width='" +
            std::to_string(sets[i].tiles * 8) + "' height='8'/></tileset>";
  auto map = fromText(text + "</map>");
  ASSERT_EQ(map->tilesetArray.size(), sets.size());
  // Starts below the lowest range and ends above the highest, so gaps and both outer sides are
  // checked too. Gid 0 gets no special treatment here: {-4, 6} covers -4 to 1 and owns it.
  for (int32_t gid = -10; gid < 120; ++gid) {
    // A plain scan in document order serves as the reference. Gid 12 lies in four ranges, {10,
    // 20}, {5, 30}, {10, 5} and {12, 40}, and the first row wins. The reference stays null where
    // no range holds the gid.
    Ref<TiledTileSet> expected;
    for (size_t i = 0; i < sets.size() && !expected; ++i)
      if (sets[i].first <= gid && gid < sets[i].first + sets[i].tiles)
        expected = map->tilesetArray[i];
    EXPECT_EQ(map->getGidOwner(gid), expected) << gid;
  }
  // A set added afterwards is found too.
  auto extra = map->tilesetArray[0];
  // Puts the set for 100 to 107 at the front a second time and shifts the rest by one. The lookup
  // has to follow the changed array: 101 resolves to the new front entry, and 12, which that entry
  // does not cover, still goes to the former first set.
  map->tilesetArray.insert(map->tilesetArray.begin(), map->tilesetArray[8]);
  EXPECT_EQ(map->getGidOwner(101), map->tilesetArray[0]);
  EXPECT_EQ(map->getGidOwner(12), extra);
}

TEST_F(TiledMapTest, AnEmptyCellIsNoTileEvenWhenASetsRangeHoldsGidZero) {
  // Cells 0, 1 and a flipped 0 (the flip bits alone), four bytes each, little-endian.
  auto map = fromText(
      "<map width='3' height='1' tilewidth='8' tileheight='8'>"
      "<tileset firstgid='0' name='low' tilewidth='8' tileheight='8'>"
      "<image source='a.png' width='32' height='8'/></tileset>"
      "<layer name='ground' width='3' height='1'><data encoding='base64'>AAAAAAEAAAAAAACA</data>"
      "</layer></map>");
  auto layer = std::dynamic_pointer_cast<TiledTileLayer>(map->layers.at(0));
  // Stops the test here if the layer has another type, before the null reference is used.
  ASSERT_TRUE(layer);
  // The flip bits are stripped from the stored gid, which turns the third cell into 0. It must
  // count as empty just like the first, although the set's range, 0 to 3, includes 0.
  EXPECT_EQ(layer->get_tileArray(), (std::vector<int32_t>{0, 1, 0}));
  ASSERT_EQ(layer->tiles.size(), 3u);
  EXPECT_FALSE(layer->tiles[0].has_value());
  EXPECT_TRUE(layer->tiles[1].has_value());
  EXPECT_FALSE(layer->tiles[2].has_value());
}

TEST_F(TiledMapTest, BadMapsFailWithTheReadersTexts) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Each text breaks one requirement, so the message can be matched in full. The map's four sizes
  // are required, as are names, layer sizes and object positions.
  const std::vector<Case> cases{
      {"<notamap/>", "Document is missing element map"},
      {"<map height='1' tilewidth='8' tileheight='8'/>", "map is missing attribute width"},
      {"<map width='1' tilewidth='8' tileheight='8'/>", "map is missing attribute height"},
      {"<map width='1' height='1' tileheight='8'/>", "map is missing attribute tilewidth"},
      {"<map width='1' height='1' tilewidth='8'/>", "map is missing attribute tileheight"},
      {mapText("<layer width='1' height='1'><data encoding='csv'>1</data></layer>"),
       "layer is missing attribute name"},
      {mapText("<layer name='L' height='1'><data encoding='csv'>1</data></layer>"),
       "layer is missing attribute width"},
      {mapText("<layer name='L' width='1' height='1'/>"), "Error loading TiledLayer level data"},
      {mapText("<objectgroup name='O'><object y='1'/></objectgroup>"),
       "object is missing attribute x"},
      {mapText("<objectgroup name='O'><object x='1' y='1'><polygon/></object></objectgroup>"),
       "polygon is missing attribute points"},
      {mapText("<imagelayer name='I'/>"), "imagelayer is missing element image"},
      {mapText("<imagelayer name='I'><image/></imagelayer>"), "image is missing attribute source"},
      {mapText("<tileset tilewidth='8' tileheight='8'><image source='x.png'/></tileset>"),
       "tileset is missing attribute name"},
      {mapText("<tileset name='t'><image width='8'/></tileset>"),
       "image is missing attribute source"},
      {mapText("<properties><property value='1'/></properties>"),
       "property is missing attribute name"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf([&] { fromText(c.text); }), c.error) << c.text;
  // A multi-line property is written as the element's text, which is no value.
  EXPECT_EQ(errorOf([&] { load("multiline.tmx"); }), "property is missing attribute value");
}

// Four layers of 4096 x 4096 cells in a few hundred bytes: each layer alone is within the
// inflate cap, together they are refused from their headers before any data is read.
TEST_F(TiledMapTest, TheCellsOfAllTileLayersAreCappedTogetherFromTheHeaders) {
  // One such layer has 16,777,216 cells and fits under the cap; the second brings the sum to
  // 33,554,432, which does not. That is why the error names "b".
  const std::string big = std::to_string(4096);
  // Data no inflate could read: reaching it would fail otherwise.
  auto layer = [&](const std::string& name, const std::string& size) {
    // One size serves as both width and height. With 2147483647 the product would wrap to 1 in 32
    // bits and pass for a tiny layer.
    return "<layer name='" + name + "' width='" + size + "' height='" + size +
           "'><data encoding='base64' compression='zlib'>AAAA</data></layer>";
  };
  const std::string four = layer("a", big) + layer("b", big) + layer("c", big) + layer("d", big);
  const std::string error = errorOf([&] { fromText(mapText(four)); });
  EXPECT_NE(error.find("more than " + std::to_string(TiledMap::MAX_CELLS) + " cells"),
            std::string::npos)
      << error;
  EXPECT_NE(error.find("layer \"b\""), std::string::npos) << "the first layer past the cap";
  // One such layer is a map; layers the map skips and other layers do not count.
  EXPECT_EQ(fromText(mapText(layer("a", big)))->layers.size(), 1u);
  const std::string skipped =
      "<properties><property name='noload' value='b,c,d'/></properties>" + four;
  // With b, c and d on the noload list, a single layer's cells are counted and the same text loads
  // without an error.
  EXPECT_EQ(errorOf([&] { fromText(mapText(skipped)); }), "");
  // Sizes that would overflow a product of 32-bit numbers are refused as well.
  EXPECT_NE(errorOf([&] { fromText(mapText(layer("a", "2147483647"))); }).find("cells"),
            std::string::npos);
}

TEST_F(TiledMapTest, ErrorsSayWhichMapTheyCameFrom) {
  try {
    load("multiline.tmx");
    // Reached when nothing was thrown; without it the test would pass silently.
    ADD_FAILURE();
  } catch (const Error& e) {
    // Taking the last entry of an empty list is undefined, so the test must stop here if there is
    // none.
    ASSERT_FALSE(e.stack().empty());
    // The last entry is the outermost one and names the map being read when the error arose.
    EXPECT_EQ(e.stack().back(), "TiledMap \"tmx:assets/maps/multiline.tmx\"");
  }
  EXPECT_NE(errorOf([&] { load("absent.tmx"); }).find("tmx:assets/maps/absent.tmx"),
            std::string::npos);
  // Searching backwards from position 0 tests for a prefix: XML errors begin with the file's name.
  EXPECT_EQ(errorOf([&] { fromText("<map><broken></map>"); }).rfind("inline.tmx: ", 0), 0u);
}

TEST_F(TiledMapTest, ExternalTileSetPathsStayInsideTheAssets) {
  struct Case {
    const char* rootPath;
    const char* source;
  };
  // The first row climbs three folders from a root two deep, the last climbs two from a root one
  // deep. With an empty root there is nothing to climb, and an absolute path or a drive letter is
  // refused instead.
  for (const Case& c : std::vector<Case>{{"tmx:assets/maps/", "../../../outside.tsx"},
                                         {"tmx:assets/maps/", "../../../../tmx/x.tsx"},
                                         {"", "/etc/passwd"},
                                         {"", "C:/x.tsx"},
                                         {"assets/", "../../x.tsx"}}) {
    const std::string source = c.source;
    const std::string error = errorOf(
        [&] { fromText(mapText("<tileset firstgid='9' source='" + source + "'/>"), c.rootPath); });
    // The message starts with the map and quotes the source exactly as written, before any joining
    // with the root, so that it can be found in the map file.
    EXPECT_EQ(error.rfind("TiledMap \"inline.tmx\": Tile set \"" + source + "\": ", 0), 0u)
        << error;
    EXPECT_NE(error.find("is refused"), std::string::npos) << error;
  }
  // Relative to a root, a leading slash stays inside it.
  auto map = fromText(mapText("<tileset firstgid='9' source='/../tilesets/terrain.tsx'/>"));
  // The ".." cancels one folder of the root and no more. The set is at index 1 because the
  // surrounding map text already brings one of its own.
  EXPECT_EQ(map->tilesetArray.at(1)->name, "terrain");
}

}  // namespace
