// The overworld's Tiled map as display objects (tile maps, sprite groups, packed atlases) and
// the sprite that stands for a tile map in a sprite group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/CameraDrawTest.h"
#include "kite/addons/editors/tiled/TiledPropertySet.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/atlas/KtNode.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/math/KtCallbackPoint.h"
#include "loom/AssetPath.h"
#include "vellum/core/Error.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/util/KtHackTileSprite.h"
#include "vexil/util/KtNamedTilemap.h"
#include "vexil/util/OverworldTiledMap.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtUIGroup;
using kite::addons::ui::KtUISprite;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// Each map text is registered under this path, and the error tests look for the path in the
// messages.
constexpr const char* MAP = "assets/tiled/test/map.tmx";
constexpr const char* ROOT = "assets/tiled/test/";

// The using declaration gives emptyCache public access here, so that the fixture, which does not
// derive from this type, can call it.
struct Cache : kite::test::CacheTest {
  using CacheTest::emptyCache;
};

// An image-collection tile set: one tile a source, ids from 0.
std::string tileset(const std::string& name, int32_t firstGid, const std::vector<std::string>& sources) {
  // The sizes written here are fixed and need not match the real images. With 16-pixel images the
  // tests expect a strip 16 high. A tile's gid is firstGid plus its id, so three sources from 5
  // take the gids 5, 6 and 7.
  std::string out = "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + name +
                    "\" tilewidth=\"64\" tileheight=\"64\">";
  for (size_t i = 0; i < sources.size(); ++i)
    out += "<tile id=\"" + std::to_string(i) + "\"><image width=\"16\" height=\"16\" source=\"" +
           sources[i] + "\"/></tile>";
  return out + "</tileset>";
}

// The csv text goes in as given, so the caller has to supply w times h gids, row by row.
std::string tileLayer(const std::string& name, int32_t w, int32_t h, const std::string& csv) {
  return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"><data encoding=\"csv\">" + csv + "</data></layer>";
}

// Tile objects as (gid, x, y, height).
std::string objectLayer(const std::string& name, const std::vector<std::vector<int32_t>>& objects) {
  // Each inner list needs all four numbers, since o[0] to o[3] are read without a check. The width
  // is 64 for every object.
  std::string out = "<objectgroup name=\"" + name + "\">";
  // Ids start again at 1 in each layer, so two object layers in one map repeat them.
  int32_t id = 1;
  for (const auto& o : objects)
    out += "<object id=\"" + std::to_string(id++) + "\" gid=\"" + std::to_string(o[0]) +
           "\" x=\"" + std::to_string(o[1]) + "\" y=\"" + std::to_string(o[2]) +
           "\" width=\"64\" height=\"" + std::to_string(o[3]) + "\"/>";
  return out + "</objectgroup>";
}

// The comma goes before each gid but the first: csv(3, 1) gives 1,1,1 and zero cells give an empty
// text.
std::string csv(int32_t cells, int32_t gid) {
  std::string out;
  for (int32_t i = 0; i < cells; ++i) out += (i ? "," : "") + std::to_string(gid);
  return out;
}

// Maps are made through load, which keeps each one in maps so that its atlases can be disposed
// when the test ends. Pictures are added under the same relative source that the tile set text
// names.
class OverworldTiledMapTest : public kite::test::CameraDrawTest<testing::UserFoldersFixture> {
 protected:
  void SetUp() override {
    CameraDrawTest::SetUp();
    // The tests reuse paths such as t/a.png, so a graphic cached under such a path must not carry
    // over from one test to the next.
    Cache::emptyCache();
  }
  void TearDown() override {
    // Atlases go first, while the cache and the state of the base fixture they were made with are
    // still there.
    for (auto& m : maps) m->disposeAtlases();
    Cache::emptyCache();
    CameraDrawTest::TearDown();
  }
  void addImage(const std::string& id, const Ref<BitmapData>& b) {
    library->entries[id] = {"IMAGE", b->encode(b->rect()), ""};
  }
  // An image under the map's folder, of one colour.
  void image(const std::string& source, int32_t w, int32_t h, uint32_t argb = 0xFF336699u) {
    addImage(std::string(ROOT) + source, make<BitmapData>(w, h, true, argb));
  }
  // Registers the map text and builds a map from it. The outer size of 4 by 4 tiles is the same
  // for every test, because the sizes the tests expect come from the layers.
  Ref<OverworldTiledMap> load(const std::string& body) {
    addText(MAP, "<map version=\"1.0\" orientation=\"orthogonal\" width=\"4\" height=\"4\" "
                 "tilewidth=\"64\" tileheight=\"64\">" + body + "</map>");
    auto m = make<OverworldTiledMap>(std::string(MAP), std::optional<std::string>(ROOT));
    // Kept here so that TearDown disposes its atlases even when a failed ASSERT leaves the test
    // early.
    maps.push_back(m);
    return m;
  }
  // Gives an empty list when the layer is not a group or the group has no member list, so a wrong
  // layer type shows as a wrong size instead of a null access.
  static std::vector<Ref<kite::KtSprite>> members(const Ref<kite::KtBasic>& layer) {
    auto g = cast<KtUIGroup>(layer);
    return g && g->get_members() ? *g->get_members() : std::vector<Ref<kite::KtSprite>>{};
  }
  std::vector<Ref<OverworldTiledMap>> maps;
};

// --- layers ---

TEST_F(OverworldTiledMapTest, LayersBecomeTileMapsAndGroupsInFileOrderAndImageLayersNothing) {
  image("t/grass.png", 64, 64);
  image("t/sand.png", 64, 64);
  image("p/house.png", 20, 30);
  auto m = load(tileset("terrain", 1, {"t/grass.png", "t/sand.png"}) +
                tileset("props", 10, {"p/house.png"}) + tileLayer("terrain", 40, 30, csv(1200, 1)) +
                objectLayer("bridge_left", {{10, 100, 300, 64}}) +
                "<imagelayer name=\"sky\"><image source=\"sky.png\"/></imagelayer>" +
                tileLayer("roof", 2, 2, "0,2,1,0"));
  const auto layers = m->getLayers();
  // The file has four layers. The image layer sky is dropped without leaving a gap, so roof, the
  // fourth, is found at index 2.
  ASSERT_EQ(layers.size(), 3u);
  auto terrain = cast<KtNamedTilemap>(layers[0]);
  auto bridge = cast<KtUIGroup>(layers[1]);
  auto roof = cast<KtNamedTilemap>(layers[2]);
  ASSERT_TRUE(terrain && bridge && roof);
  EXPECT_EQ(terrain->name, "terrain");
  EXPECT_EQ(bridge->name, "bridge_left");
  EXPECT_EQ(roof->name, "roof");
  EXPECT_TRUE(terrain->antialiasing);
  EXPECT_TRUE(terrain->useScaleHack);
  // 40 x 30 tiles of the strip's height, 64.
  EXPECT_EQ(m->widthInPixels, 2560);
  EXPECT_EQ(m->heightInPixels, 1920);
  // The tile set's images side by side in one graphic; its key lists their paths.
  ASSERT_TRUE(roof->graphic);
  EXPECT_EQ(roof->graphic->width, 128);
  ASSERT_TRUE(roof->graphic->key);
  // With position 0, rfind can match only at the very start, so this checks a prefix: both paths
  // in tile set order, each followed by a comma. What the key holds after them is left open.
  EXPECT_EQ(roof->graphic->key->rfind("assets/tiled/test/t/grass.png,assets/tiled/test/t/sand.png,", 0), 0u);
  EXPECT_EQ(roof->widthInTiles, 2);
  EXPECT_EQ(roof->heightInTiles, 2);
  // The layer's gids, the tile set's first gid showing the strip's first tile.
  EXPECT_EQ(roof->getTile(1, 0), 2);
  // getTile takes the column first, then the row. The data 0,2,1,0 in two columns puts 2 at column
  // 1 of row 0 and 1 at column 0 of row 1.
  EXPECT_EQ(roof->getTile(0, 1), 1);
  EXPECT_EQ(roof->getTile(0, 0), 0);
  EXPECT_EQ(roof->_startingIndex, 1);
}

TEST_F(OverworldTiledMapTest, TheTerrainSizeComesFromTheLastLayerTerrainAndStaysZeroWithout) {
  image("t/a.png", 16, 16);
  {
    auto m = load(tileset("terrain", 1, {"t/a.png"}) + tileLayer("ground", 3, 2, csv(6, 1)));
    m->getLayers();
    // The layer ground is drawn with the terrain tile set, but its own name is not terrain, so it
    // sets no size.
    EXPECT_EQ(m->widthInPixels, 0);
    EXPECT_EQ(m->heightInPixels, 0);
  }
  auto m = load(tileset("terrain", 1, {"t/a.png"}) + tileLayer("terrain", 3, 2, csv(6, 1)) +
                tileLayer("terrain", 5, 1, csv(5, 1)));
  // The layers themselves are not needed here. The call is made because the two sizes are filled
  // in by it.
  m->getLayers();
  // Tiles times the strip height of 16: the last terrain layer, 5 by 1, gives 80 by 16. The first
  // one, 3 by 2, would have given 48 by 32.
  EXPECT_EQ(m->widthInPixels, 80);
  EXPECT_EQ(m->heightInPixels, 16);
}

TEST_F(OverworldTiledMapTest, ATileLayerUsesTheTileSetOfItsNameElseTheTerrainSet) {
  image("t/a.png", 16, 16);
  image("r/a.png", 16, 16);
  image("r/b.png", 16, 16);
  image("r/c.png", 16, 16);
  auto m = load(tileset("terrain", 1, {"t/a.png"}) + tileset("roof", 10, {"r/a.png", "r/b.png", "r/c.png"}) +
                tileLayer("roof", 1, 1, "10") + tileLayer("river", 1, 1, "1"));
  const auto layers = m->getLayers();
  ASSERT_EQ(layers.size(), 2u);
  auto roof = cast<KtNamedTilemap>(layers[0]);
  auto river = cast<KtNamedTilemap>(layers[1]);
  // Three images of 16 pixels make 48 for the roof set. The 16 for river below is the terrain
  // set's single image, which shows the fallback.
  EXPECT_EQ(roof->graphic->width, 48);
  // The starting index is the first gid of the set that was picked, so 10 goes with the roof set
  // and 1 with the terrain set.
  EXPECT_EQ(roof->_startingIndex, 10);
  EXPECT_EQ(river->graphic->width, 16);
  EXPECT_EQ(river->_startingIndex, 1);
}

TEST_F(OverworldTiledMapTest, AMissingTileImageLeavesTheStripButNotTheKeyAndALayerWithoutImagesIsLeftOut) {
  image("t/b.png", 16, 16);
  auto m = load(tileset("terrain", 1, {"t/a.png", "t/b.png"}) + tileset("gone", 20, {"t/none.png"}) +
                tileLayer("terrain", 1, 1, "1") + tileLayer("gone", 1, 1, "0"));
  const auto layers = m->getLayers();
  // No image of the set gone can be loaded, so its layer has no strip to draw from and only
  // terrain is left.
  ASSERT_EQ(layers.size(), 1u);
  auto terrain = cast<KtNamedTilemap>(layers[0]);
  // Only b.png exists, so the strip is one tile wide, while the key below still lists a.png as
  // well.
  EXPECT_EQ(terrain->graphic->width, 16);
  EXPECT_EQ(terrain->graphic->key->rfind("assets/tiled/test/t/a.png,assets/tiled/test/t/b.png,", 0), 0u);
}

// --- objects ---

TEST_F(OverworldTiledMapTest, TileObjectsAreSpritesAtTheirTopLeftAndOtherGidsNone) {
  image("p/house.png", 20, 30);
  image("p/tree.png", 10, 12);
  // The props set covers the gids 5 to 7, of which 7 is the image that was not added. The second
  // layer has no objects at all.
  auto m = load(tileset("props", 5, {"p/house.png", "p/tree.png", "p/gone.png"}) +
                objectLayer("things", {{5, 100, 300, 64}, {6, 7, 9, 12}, {0, 1, 1, 1}, {8, 0, 0, 1}, {9, 0, 0, 1}}) +
                objectLayer("nothing", {}));
  const auto layers = m->getLayers();
  ASSERT_EQ(layers.size(), 2u);
  const auto sprites = members(layers[0]);
  // gid 0, the missing image's 7 and 8 past the end give no sprite.
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_DOUBLE_EQ(sprites[0]->x, 100);
  // Tiled places a tile object by its bottom left corner, so the top is y minus the object's
  // height: 300 - 64 = 236, and 9 - 12 = -3 for the tree. The height is the object's 64, not the
  // picture's 30.
  EXPECT_DOUBLE_EQ(sprites[0]->y, 236);
  EXPECT_DOUBLE_EQ(sprites[1]->x, 7);
  EXPECT_DOUBLE_EQ(sprites[1]->y, -3);
  auto house = cast<KtUISprite>(sprites[0]);
  ASSERT_TRUE(house);
  // The sprite's name is the full path of its picture, the same text by which an atlas finds its
  // node.
  EXPECT_EQ(house->name, "assets/tiled/test/p/house.png");
  EXPECT_TRUE(house->antialiasing);
  EXPECT_DOUBLE_EQ(house->frameWidth, 20);
  EXPECT_DOUBLE_EQ(house->frameHeight, 30);
  // An object layer without sprites still becomes a group with its name, unlike a tile layer
  // without images, which is left out.
  EXPECT_TRUE(members(layers[1]).empty());
  EXPECT_EQ(cast<KtUIGroup>(layers[1])->name, "nothing");
}

TEST_F(OverworldTiledMapTest, AFullAtlasStartsTheNextAndEachObjectFindsItsFrame) {
  // Two squares of 600 need 1200 pixels side by side, more than an atlas holds, so each image ends
  // up in an atlas of its own.
  image("big/a.png", 600, 600, 0xFFFF0000u);
  image("big/b.png", 600, 600, 0xFF00FF00u);
  image("big/c.png", 600, 600, 0xFF0000FFu);
  auto m = load(tileset("big", 1, {"big/a.png", "big/b.png", "big/c.png"}) +
                objectLayer("o", {{1, 0, 600, 600}, {2, 0, 600, 600}, {3, 0, 600, 600}}));
  const auto layers = m->getLayers();
  ASSERT_EQ(m->atlases.count("big"), 1u);
  const auto& list = m->atlases["big"];
  ASSERT_EQ(list.size(), 3u);
  // An atlas is named after its tile set and its position in the list: big_0, big_1, big_2.
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->name, "big_" + std::to_string(i));
  EXPECT_TRUE(list[0]->getNode("assets/tiled/test/big/a.png"));
  EXPECT_TRUE(list[1]->getNode("assets/tiled/test/big/b.png"));
  EXPECT_TRUE(list[2]->getNode("assets/tiled/test/big/c.png"));
  const auto sprites = members(layers[0]);
  ASSERT_EQ(sprites.size(), 3u);
  // One colour an image, in the order of the objects, so a sprite that took its frame from the
  // wrong atlas shows the wrong colour.
  const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(sprites[i]->frame) << i;
    // The point (300, 300) is the middle of a 600-pixel picture, well away from the borders
    // between packed images.
    EXPECT_EQ(sprites[i]->frame->paint()->getPixel32(300, 300), colours[i]) << i;
  }
}

TEST_F(OverworldTiledMapTest, AnImageOver1024PixelsIsPackedAsAMagentaSquare) {
  // Each of the first two is one pixel too long on a single side, which shows that width and
  // height are both checked.
  image("huge.png", 1025, 8);
  image("tall.png", 8, 1025);
  image("edge.png", 1024, 1024);
  auto m = load(tileset("props", 1, {"huge.png", "tall.png", "edge.png"}) +
                objectLayer("o", {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}}));
  const auto sprites = members(m->getLayers()[0]);
  // A side of 1024 is kept, and with the atlas's border of 1 fits no atlas.
  ASSERT_EQ(sprites.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // The square is 32 by 32 whatever the shape of the picture it replaces.
    EXPECT_DOUBLE_EQ(sprites[i]->frameWidth, 32) << i;
    EXPECT_DOUBLE_EQ(sprites[i]->frameHeight, 32) << i;
    EXPECT_EQ(sprites[i]->frame->paint()->getPixel32(5, 5), 0xFFFF00FFu) << i;
  }
  // Both squares fit in the first atlas. The second was opened for edge.png and stays in the list
  // although nothing could be put in it.
  EXPECT_EQ(m->atlases["props"].size(), 2u);
}

TEST_F(OverworldTiledMapTest, AMapBreakingTheLayerRulesNamesTheLayerOrTileSetAndTheFile) {
  image("t/a.png", 16, 16);
  // The texts in named must all occur in the error's message, and what only labels a failure.
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::string> named;
  };
  // A sheet set has one image for the whole set instead of one for each tile, so it offers no list
  // of images to build a strip or an atlas from.
  const std::string sheet =
      "<tileset firstgid=\"1\" name=\"terrain\" tilewidth=\"16\" tileheight=\"16\">"
      "<image source=\"sheet.png\" width=\"64\" height=\"16\"/></tileset>";
  // In the third case gid 2 belongs to the sheet, whose 64 by 16 pixels hold the gids 1 to 4, not
  // to props from 10. In the fourth the set has the ids 0 and 5, so gid 2, which is id 1, has no
  // image. The message names the gid.
  const Case cases[] = {
      {"no tile set for the layer", tileset("roof", 1, {"t/a.png"}) + tileLayer("river", 1, 1, "1"),
       {"tile layer \"river\"", "terrain"}},
      {"the terrain set is a sheet", sheet + tileLayer("river", 1, 1, "1"),
       {"tile set \"terrain\"", "tile layer \"river\"", "no image list"}},
      {"an object of a sheet's tile", sheet + tileset("props", 10, {"t/a.png"}) + objectLayer("o", {{2, 0, 0, 0}}),
       {"tile set \"terrain\"", "object layer \"o\""}},
      {"an object naming an image the set lacks",
       "<tileset firstgid=\"1\" name=\"props\"><tile id=\"0\"><image source=\"t/a.png\"/></tile>"
       "<tile id=\"5\"><image source=\"t/a.png\"/></tile></tileset>" + objectLayer("o", {{2, 0, 0, 0}}),
       {"tile set \"props\"", "tile 2", "object layer \"o\""}},
  };
  for (const Case& c : cases) {
    auto m = load(c.body);
    try {
      m->getLayers();
      // Reached only when nothing was thrown. It does not end the loop, so the remaining cases
      // still run.
      ADD_FAILURE() << c.what;
    } catch (const vellum::core::Error& e) {
      EXPECT_NE(e.message().find(MAP), std::string::npos) << c.what << ": " << e.message();
      for (const auto& part : c.named)
        EXPECT_NE(e.message().find(part), std::string::npos) << c.what << ": " << e.message();
    }
  }
}

TEST_F(OverworldTiledMapTest, AnImageSourceOutsideTheAssetsIsRefused) {
  // ROOT is three folders deep and the source goes up four, so the joined path would leave the
  // assets.
  auto m = load(tileset("props", 1, {"../../../../etc/passwd"}) + objectLayer("o", {{1, 0, 0, 0}}));
  try {
    m->getLayers();
    ADD_FAILURE() << "climbed out";
  } catch (const vellum::core::Error& e) {
    // The refusal keeps the error id given by AssetPath, and its message also tells which map file
    // asked for the image.
    EXPECT_EQ(e.errorID(), loom::AssetPath::REFUSED);
    EXPECT_NE(e.message().find(MAP), std::string::npos) << e.message();
  }
}

TEST_F(OverworldTiledMapTest, PropToStrGivesEachValueAfterKeyAndABlank) {
  auto m = load("");
  auto set = make<kite::addons::editors::tiled::TiledPropertySet>();
  set->keys = {{"a", "1"}, {"b", "2"}};
  // Each value follows the fixed word key, not the property's own name, and the blank comes after
  // the last value too.
  EXPECT_EQ(m->propToStr(set), "key:1 key:2 ");
  EXPECT_EQ(m->propToStr(make<kite::addons::editors::tiled::TiledPropertySet>()), "");
  EXPECT_EQ(m->propToStr(nullptr), "");
}

// --- the tile-map sprite ---

// Counts what reaches the tile map.
class CountingTilemap : public KtNamedTilemap {
 public:
  // Updating and drawing are only counted, so the tile map needs no tiles. Destroying is counted
  // and then passed on, because the base still has to release what it holds.
  void update(double) override { ++updates; }
  void draw() override { ++draws; }
  void destroy() override {
    ++destroys;
    KtNamedTilemap::destroy();
  }
  int updates = 0, draws = 0, destroys = 0;
};

TEST_F(OverworldTiledMapTest, TheTileMapSpriteTakesTheLayersNameAndPassesOnUpdateDrawHideAndDestroy) {
  // A plain KtTilemap has no layer name to hand on, so the sprite is left without one.
  auto plain = make<KtHackTileSprite>(Ref<kite::tile::KtTilemap>(make<kite::tile::KtTilemap>()));
  EXPECT_FALSE(plain->name);

  auto map = make<CountingTilemap>();
  map->name = "roof_left";
  // A position other than zero, so that a sprite writing its own position into the tile map would
  // be noticed below.
  map->setPosition(-4, -3);
  auto wrapper = make<KtHackTileSprite>(Ref<kite::tile::KtTilemap>(map));
  EXPECT_EQ(wrapper->name, "roof_left");
  auto group = make<KtUIGroup>(0.0, 0.0);
  group->add(wrapper);
  group->update(0.016);
  group->draw();
  EXPECT_EQ(map->updates, 1);
  EXPECT_EQ(map->draws, 1);
  // Moving, fading and scaling the group or the wrapper leave the tile map as it was.
  group->setPosition(50, 60);
  group->set_alpha(0.25);
  wrapper->set_x(7);
  wrapper->scale->set(3, 3);
  EXPECT_DOUBLE_EQ(wrapper->x, 7);
  EXPECT_DOUBLE_EQ(map->x, -4);
  EXPECT_DOUBLE_EQ(map->y, -3);
  EXPECT_DOUBLE_EQ(map->alpha, 1);
  EXPECT_DOUBLE_EQ(map->scale->x, 1);
  // Hiding the group hides the tile map.
  group->set_visible(false);
  // Visibility is the one property handed down, from the group to the wrapper and on to the tile
  // map.
  EXPECT_FALSE(map->visible);
  EXPECT_FALSE(wrapper->visible);
  // Showing the wrapper alone is enough to show the tile map, although the group is still hidden.
  wrapper->set_visible(true);
  EXPECT_TRUE(map->visible);
  group->destroy();
  EXPECT_EQ(map->destroys, 1);
  // The wrapper keeps its reference after being destroyed, so the tile map it gives then is a
  // destroyed one.
  EXPECT_EQ(wrapper->tilemap, map);
}

}  // namespace
}  // namespace com::corvanta::vexil
