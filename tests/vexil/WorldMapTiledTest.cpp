// The world map's Tiled terrain (base pieces, layers, layer steps), its features and its
// touch-hide layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "GoldenImage.h"
#include "TempFolder.h"
#include "kite/CameraDrawTest.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/math/KtCallbackPoint.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vexil/DecodeAheadLibrary.h"
#include "vexil/SpriteModeOptions.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/ModAssetLibrary.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/ui/WorldMap.h"
#include "vexil/util/KtHackTileSprite.h"
#include "vexil/util/KtNamedTilemap.h"
#include "vexil/util/MapPieces.h"
#include "vexil/util/StillSprite.h"
#include "vexil/util/StructStringIntPair.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtUIGroup;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::xml::XmlElement;

struct Cache : kite::test::CacheTest {
  using CacheTest::emptyCache;
};

// An index with no nodes, links or towns, and the given features.
std::string indexWith(const std::string& features) {
  return "<index><tiles Default=\"grass\"/><pearl_data/><reward_data/><town_data/><features>" +
         features + "</features></index>";
}

class WorldMapTiledTest : public kite::test::CameraDrawTest<testing::UserFoldersFixture> {
 protected:
  void SetUp() override {
    CameraDrawTest::SetUp();
    Cache::emptyCache();
    hub->GRAPHICS = make<GraphicStyleData>();
    hub->GRAPHICS->addHeight("overworld_feature_hd", 2);
    hub->options = test::spriteModeOptions(false);
    progress = make<GameProgress>();
    hub->gameProgress_normal = progress;
    hub->gameProgress_plus = make<GameProgress>();
    savedDefaults = kite::KtCamera::defaultCameras;
  }
  void TearDown() override {
    for (auto& m : made) m->destroy();
    kite::KtCamera::defaultCameras = savedDefaults;
    Cache::emptyCache();
    kite::KtG::renderTile = false;
    kite::KtG::renderBlit = false;
    CameraDrawTest::TearDown();
  }
  // A view with the groups drawDynamicMap makes, before anything is drawn into them; the
  // assets are the test's own alone (the sample's pieces and feature images would mix in).
  Ref<WorldMap> view(double scale = 1, bool hd = false, int32_t tileSize = 20) {
    library->roots.clear();
    hub->options = test::spriteModeOptions(hd);
    auto m = make<WorldMap>(scale, tileSize, 1.0);
    made.push_back(m);
    m->group_pearls = make<KtUIGroup>(0.0, 0.0);
    m->group_touch_hide = make<KtUIGroup>(0.0, 0.0);
    m->list_touch_hide_names = std::make_shared<std::vector<std::string>>();
    m->pearls = std::make_shared<WorldMap::Pearls>();
    m->group_base = make<WorldMap::SpriteGroup>(0.0, 0.0);
    m->group_terrain = make<WorldMap::BasicGroup>();
    m->group_features = make<WorldMap::SpriteGroup>(m->mapOffX, m->mapOffY);
    m->group_features_over = make<WorldMap::SpriteGroup>(m->mapOffX, m->mapOffY);
    m->group_dots = make<WorldMap::SpriteGroup>(m->mapOffX, m->mapOffY);
    return m;
  }
  void addImage(const std::string& id, const Ref<BitmapData>& b) {
    library->entries[id] = {"IMAGE", b->encode(b->rect()), ""};
  }
  void image(const std::string& id, int32_t w, int32_t h, uint32_t argb = 0xFF808080u) {
    addImage(id, make<BitmapData>(w, h, true, argb));
  }
  void featureImage(const std::string& style, const std::string& id, int32_t side) {
    image("assets/gfx/" + style + "/worldmap/" + id + ".png", side, side, 0xFFA05020u);
  }
  void useIndex(const std::string& text) { addText(IndexData::INDEX_FILE, text); }
  static XmlElement parse(const std::string& text) { return XmlElement::parse(text, "index").firstElement(); }
  static std::vector<Ref<kite::KtSprite>> members(const Ref<WorldMap::SpriteGroup>& g) {
    return g && g->get_members() ? *g->get_members() : std::vector<Ref<kite::KtSprite>>{};
  }
  static std::vector<Ref<kite::KtSprite>> members(const Ref<KtUIGroup>& g) {
    return g && g->get_members() ? *g->get_members() : std::vector<Ref<kite::KtSprite>>{};
  }
  // The places of the base pieces the view shows now.
  static std::vector<size_t> shown(const Ref<WorldMap>& m) {
    std::vector<size_t> out;
    const auto pieces = members(m->group_base);
    for (size_t i = 0; i < pieces.size(); ++i)
      if (pieces[i]->visible && pieces[i]->graphic) out.push_back(i);
    return out;
  }
  // A terrain layer of the given name, as the Tiled drawing adds it.
  Ref<KtNamedTilemap> layer(const Ref<WorldMap>& m, const std::string& name) {
    auto t = make<KtNamedTilemap>();
    t->name = name;
    m->group_terrain->add(t);
    return t;
  }

  Ref<GameProgress> progress;
  std::vector<Ref<WorldMap>> made;
  Ref<kite::KtCameraList> savedDefaults;
};

// --- base pieces and layer steps ---

TEST_F(WorldMapTiledTest, BasePiecesTileTheMapRowByRowUpToTheFirstMissing) {
  auto m = view();
  m->map_width = 1000;
  for (int32_t n : {0, 1, 2, 3, 4, 5, 7})
    image("assets/tiled/overworld/mip/1_00/" + std::to_string(n) + ".png", 300, 100);
  m->drawTiledBase();
  const auto pieces = members(m->group_base);
  using Place = std::tuple<double, double>;
  const std::vector<Place> expected{{-4, -3}, {296, -3}, {596, -3}, {896, -3}, {-4, 97}, {296, 97}};
  ASSERT_EQ(pieces.size(), expected.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(Place(pieces[i]->x, pieces[i]->y), expected[i]) << i;
    EXPECT_TRUE(pieces[i]->antialiasing);
  }
}

// The ground's grid is the game's own pieces': a mod's piece far smaller or far larger than the
// game's own is drawn into the game's own place, and one that is no picture gives way to the
// game's own, told once. A small piece moved every piece after it, out of the grid the sites lie
// on.
TEST_F(WorldMapTiledTest, AModsPieceOfAnotherSizeIsDrawnIntoTheGamesOwnPlace) {
  addCamera(0xFF000000, 1300, 300);
  kite::KtCamera::defaultCameras = cameras;
  const std::string level = "assets/tiled/overworld/mip/1_00/";
  for (int32_t n = 0; n < 8; ++n) image(level + std::to_string(n) + ".png", 300, 100);
  const testfiles::TempFolder folder("evig-mod-pieces");
  const std::filesystem::path mod = folder.path() / "tiled/overworld/mip/1_00";
  std::filesystem::create_directories(mod);
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(mod / name, std::ios::binary) << bytes;
  };
  const auto png = [](int32_t w, int32_t h) {
    const auto b = make<BitmapData>(w, h, true, 0xFF336699u);
    const auto bytes = b->encode(b->rect());
    return std::string(bytes.begin(), bytes.end());
  };
  write("1.png", png(30, 10));
  write("2.png", png(1200, 400));
  write("5.png", "");
  const auto game = library;
  loom::Assets::registerLibrary("default", make<ModAssetLibrary>(folder.path().string(), game));
  (void)ModAssetLibrary::takeDamagedFiles();
  auto m = view();
  m->map_width = 1000;
  m->drawTiledBase();
  m->draw();
  const auto pieces = members(m->group_base);
  ASSERT_EQ(pieces.size(), 8u);
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(pieces[i]->x, -4 + 300.0 * double(i % 4));
    EXPECT_DOUBLE_EQ(pieces[i]->y, -3 + 100.0 * double(i / 4));
    ASSERT_TRUE(pieces[i]->visible && pieces[i]->graphic);
    EXPECT_DOUBLE_EQ(pieces[i]->get_width(), 300);
    EXPECT_DOUBLE_EQ(pieces[i]->get_height(), 100);
  }
  EXPECT_EQ(pieces[1]->graphic->bitmap->width(), 30) << "the mod's own, scaled";
  EXPECT_EQ(pieces[2]->graphic->bitmap->width(), 1200);
  EXPECT_EQ(pieces[5]->graphic->bitmap->width(), 300) << "the game's own";
  const auto told = ModAssetLibrary::takeDamagedFiles();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].file, std::filesystem::canonical(mod / "5.png").string());
  m->destroy();
  made.clear();
  MapPieces::clear();
  loom::Assets::registerLibrary("default", game);
}

TEST_F(WorldMapTiledTest, TheMipLevelFollowsTheTerrainScale) {
  // A piece's picture is taken once it is in view.
  addCamera(0xFF000000, 200, 200);
  kite::KtCamera::defaultCameras = cameras;
  image("assets/tiled/overworld/mip/1_00/0.png", 100, 100);
  image("assets/tiled/overworld/mip/0_67/0.png", 67, 67);
  image("assets/tiled/overworld/mip/0_50/0.png", 50, 50);
  struct Case {
    double drawScale;
    const char* level;
    double pieceScale;
  };
  // Tiles of 100 pixels: the terrain scale is the draw scale.
  const Case cases[] = {{1, "1_00", 1}, {0.68, "1_00", 0.68}, {0.67, "0_67", 1},
                        {0.6, "0_67", 0.6 / 0.67}, {0.5, "0_50", 1}, {0.3, "0_50", 0.6}};
  for (const Case& c : cases) {
    auto m = view(c.drawScale, false, 100);
    m->map_width = 10;
    m->drawTiledBase();
    m->showBasePieces();
    const auto pieces = members(m->group_base);
    ASSERT_EQ(pieces.size(), 1u) << c.drawScale;
    ASSERT_TRUE(pieces[0]->graphic && pieces[0]->graphic->key);
    EXPECT_NE(pieces[0]->graphic->key->find(std::string("/mip/") + c.level + "/"), std::string::npos)
        << c.drawScale << ": " << *pieces[0]->graphic->key;
    EXPECT_NEAR(pieces[0]->scale->x, c.pieceScale, 1e-9) << c.drawScale;
  }
}

// A view takes the pieces near the camera's view and lets go of those it left; the next view
// finds the ones it showed held and decodes none of them again.
TEST_F(WorldMapTiledTest, BasePiecesShowNearTheViewAndStayHeldForTheNextView) {
  auto camera = addCamera(0xFF000000, 300, 100);
  kite::KtCamera::defaultCameras = cameras;
  // Four rows of four pieces of 300 x 100, each a colour of its own.
  for (int32_t n = 0; n < 16; ++n)
    image("assets/tiled/overworld/mip/1_00/" + std::to_string(n) + ".png", 300, 100,
          0xFF000000u | uint32_t(n * 0x0F0B07));
  auto m = view();
  m->map_width = 1000;
  m->drawTiledBase();
  ASSERT_EQ(members(m->group_base).size(), 16u);
  EXPECT_TRUE(shown(m).empty()) << "taken at the drawing, where the camera will be";
  // The view (0, 0, 300, 100): the pieces at (-4, -3) and the ones right of and under it.
  m->draw();
  EXPECT_EQ(shown(m), (std::vector<size_t>{0, 1, 4, 5}));
  const auto first = members(m->group_base)[0];
  EXPECT_EQ(first->graphic->bitmap->getPixel32(10, 10), 0xFF000000u);
  EXPECT_DOUBLE_EQ(first->get_width(), 300);
  // Far off: the first ones are let go but stay held, those in view now are shown at once.
  camera->scroll->set(600, 200);
  m->draw();
  const std::vector<size_t> far = shown(m);
  for (size_t i : {10, 11, 14, 15})
    EXPECT_NE(std::find(far.begin(), far.end(), i), far.end()) << i;
  EXPECT_FALSE(first->visible);
  EXPECT_TRUE(MapPieces::held("assets/tiled/overworld/mip/1_00/0.png"));
  const size_t decodes = MapPieces::decodes();
  m->destroy();
  made.clear();
  // The next view, there and back: every piece it shows was held or asked for.
  auto next = view();
  next->map_width = 1000;
  next->drawTiledBase();
  next->draw();
  for (size_t i : {10, 11, 14, 15}) {
    const auto now = shown(next);
    EXPECT_NE(std::find(now.begin(), now.end(), i), now.end()) << i;
  }
  camera->scroll->set(0, 0);
  next->draw();
  EXPECT_EQ(shown(next), (std::vector<size_t>{0, 1, 4, 5}));
  EXPECT_EQ(MapPieces::decodes(), decodes) << "a held piece was decoded again";
}

// The pieces, scaled and smoothed, keep the rows they sampled while the map stands still: drawn
// again they show what the piece sampled afresh shows, and a piece put away lets its rows go.
TEST_F(WorldMapTiledTest, APieceDrawnAgainShowsWhatItsFreshSamplingShowsAndLetsItsRowsGoPutAway) {
  mode(false);
  auto camera = addCamera(0xFF000000, 200, 200);
  kite::KtCamera::defaultCameras = cameras;
  auto pattern = make<BitmapData>(67, 67, true, 0u);
  for (int32_t y = 0; y < 67; ++y)
    for (int32_t x = 0; x < 67; ++x)
      pattern->setPixel32(x, y, 0xFF000000u | uint32_t(x * 3) << 16 | uint32_t(y * 3) << 8 |
                                    uint32_t((x ^ y) & 0xFF));
  addImage("assets/tiled/overworld/mip/0_67/0.png", pattern);
  // A terrain scale of 0.6 draws the 0.67 level's piece at 0.6 / 0.67.
  auto m = view(0.6, false, 100);
  m->map_width = 10;
  m->drawTiledBase();
  auto drawn = [&] {
    lock(camera);
    m->draw();
    return CameraDrawTest::picture(camera);
  };
  const auto first = drawn();
  const auto again = drawn();
  auto piece = std::dynamic_pointer_cast<StillSprite>(members(m->group_base).at(0));
  ASSERT_TRUE(piece);
  ASSERT_NE(piece->scale->x, 1);
  EXPECT_TRUE(piece->keepsRows());
  piece->keeping = false;
  const auto fresh = drawn();
  piece->keeping = true;
  for (const auto* shown : {first.get(), again.get()})
    for (int32_t y = 0; y < 200; ++y)
      for (int32_t x = 0; x < 200; ++x)
        ASSERT_EQ(shown->getPixel32(x, y), fresh->getPixel32(x, y)) << x << "," << y;
  drawn();
  ASSERT_TRUE(piece->keepsRows());
  // Far off, the piece is put away.
  camera->scroll->set(5000, 5000);
  drawn();
  EXPECT_FALSE(piece->visible);
  EXPECT_FALSE(piece->keepsRows());
}

// What is held stays within the budget: the pieces let go longest ago leave first, and one in
// use is never let go, whatever the budget.
TEST_F(WorldMapTiledTest, HeldPiecesStayWithinTheBudgetTheOldestLeavingFirst) {
  // Four fit the budget, five do not.
  const int32_t side = 1254;
  ASSERT_GT(size_t(side) * side * 4 * 5, MapPieces::HELD_BYTES);
  ASSERT_LE(size_t(side) * side * 4 * 4, MapPieces::HELD_BYTES);
  const std::vector<std::string> ids = {"assets/p/a.png", "assets/p/b.png", "assets/p/c.png",
                                        "assets/p/d.png", "assets/p/e.png"};
  for (const auto& id : ids) image(id, side, side);
  for (const auto& id : ids) ASSERT_TRUE(MapPieces::take(id)) << id;
  // All five in use: more than the budget, none let go.
  for (const auto& id : ids) EXPECT_TRUE(MapPieces::held(id)) << id;
  for (const auto& id : {ids[1], ids[0], ids[2], ids[3]}) MapPieces::release(id);
  // e in use, then the three let go last.
  EXPECT_LE(MapPieces::heldBytes(), MapPieces::HELD_BYTES);
  EXPECT_FALSE(MapPieces::held(ids[1]));
  for (const auto& id : {ids[0], ids[2], ids[3], ids[4]}) EXPECT_TRUE(MapPieces::held(id)) << id;
  const auto size = MapPieces::sizeOf(ids[0], &loom::Assets::getBytes);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, side);
  EXPECT_FALSE(MapPieces::sizeOf("assets/p/none.png", &loom::Assets::getBytes));
}

// Where the pieces in use fill the budget (a wide window's view and its look ahead), those
// decoded ahead for the view are shown once decoded, not let go and asked of the worker again
// frame after frame; none is asked in the view's first drawing, the opening's frame; and the
// view left, the pieces it showed in the window itself are the ones held, those only near it
// leaving first.
TEST_F(WorldMapTiledTest, PiecesDecodedAheadAreShownOnceAndThoseInTheWindowStayHeld) {
  // Three rows of three pieces of 4 MiB: six fit the budget. The view (0, 0, 2000, 2000) shows
  // the four at the top left and has the five right of and under them decoded ahead.
  const int32_t side = 1024;
  ASSERT_LE(size_t(side) * side * 4 * 6, MapPieces::HELD_BYTES);
  ASSERT_GT(size_t(side) * side * 4 * 7, MapPieces::HELD_BYTES);
  addCamera(0xFF000000, 2000, 2000);
  kite::KtCamera::defaultCameras = cameras;
  auto m = view();
  std::vector<std::string> ids;
  for (int32_t n = 0; n < 9; ++n) {
    ids.push_back("assets/tiled/overworld/mip/1_00/" + std::to_string(n) + ".png");
    const auto b = make<BitmapData>(side, side, true, 0xFF000000u | uint32_t(n * 0x1C1408));
    const std::filesystem::path file = root / (std::to_string(n) + ".png");
    const std::vector<uint8_t> png = b->encode(b->rect());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    library->entries[ids.back()] = {"IMAGE", {}, file.string()};
  }
  const testing::DecodeAheadLibrary files;
  const std::vector<size_t> inWindow = {0, 1, 3, 4}, near = {2, 5, 6, 7, 8};
  m->map_width = 3000;
  m->drawTiledBase();
  ASSERT_EQ(members(m->group_base).size(), 9u);
  const size_t before = MapPieces::decodes();
  m->draw();
  EXPECT_EQ(shown(m), inWindow) << "those near wait for the worker";
  EXPECT_EQ(MapPieces::decodes() - before, 4u)
      << "four decoded now, and none asked of the worker in the opening's frame";
  for (size_t i : near) EXPECT_FALSE(MapPieces::coming(ids[i])) << ids[i];
  m->draw();
  const size_t asked = MapPieces::decodes();
  EXPECT_EQ(asked - before, 9u) << "the five near asked of the worker at the next drawing";
  for (size_t i : near) EXPECT_TRUE(MapPieces::coming(ids[i]) || MapPieces::held(ids[i])) << ids[i];
  for (int frame = 0; frame < 3; ++frame) {
    MapPieces::settle();
    m->draw();
  }
  EXPECT_EQ(shown(m).size(), 9u) << "every piece near the view, once decoded";
  EXPECT_EQ(MapPieces::decodes(), asked) << "a piece decoded ahead was let go and asked again";
  m->destroy();
  made.clear();
  for (size_t i : inWindow) EXPECT_TRUE(MapPieces::held(ids[i])) << ids[i] << " was in the window";
  EXPECT_LE(MapPieces::heldBytes(), MapPieces::HELD_BYTES);
}

TEST_F(WorldMapTiledTest, LayerStepsKeepTheIndexWithinTheLayersAndShowUpToIt) {
  struct Case {
    int32_t from, step, index;
    std::vector<bool> visible;
  };
  const Case cases[] = {
      {0, 1, 1, {true, true, false, false, false}},
      {0, -1, -1, {false, false, false, false, false}},
      {5, 1, 5, {true, true, true, true, true}},
      {-1, -1, -1, {false, false, false, false, false}},
      {3, -1, 2, {true, true, true, false, false}},
  };
  for (const Case& c : cases) {
    auto m = view();
    for (int i = 0; i < 5; ++i) m->_mapLayers.push_back(make<KtNamedTilemap>());
    m->_stepTileIndex = c.from;
    m->stepTiles(c.step);
    EXPECT_EQ(m->_stepTileIndex, c.index) << c.from << " " << c.step;
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(m->_mapLayers[i]->visible, c.visible[i]) << c.from << " " << i;
  }
  // Without Tiled layers only the index moves.
  auto m = view();
  m->stepTiles(1);
  EXPECT_EQ(m->_stepTileIndex, 0);
}

// --- the Tiled layers through init ---

class WorldMapTiledInitTest : public WorldMapTiledTest {
 protected:
  // A map of a terrain layer, a "dots" layer between two layers, a "dots2" one and two
  // layers whose names hold the touch-hide id "roof".
  void addMap() {
    image("assets/tiled/overworld/t/grass.png", 16, 16);
    image("assets/tiled/overworld/p/hut.png", 8, 8);
    const std::string set =
        "<tileset firstgid=\"1\" name=\"terrain\"><tile id=\"0\"><image source=\"t/grass.png\"/></tile></tileset>"
        "<tileset firstgid=\"5\" name=\"props\"><tile id=\"0\"><image source=\"p/hut.png\"/></tile></tileset>";
    auto tiles = [](const std::string& name) {
      return "<layer name=\"" + name + "\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,1,1,1</data></layer>";
    };
    auto objects = [](const std::string& name) {
      return "<objectgroup name=\"" + name + "\"><object id=\"1\" gid=\"5\" x=\"10\" y=\"30\" width=\"8\" height=\"8\"/></objectgroup>";
    };
    addText(WorldMap::TILED_MAP,
            "<map version=\"1.0\" orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"16\" "
            "tileheight=\"16\">" + set + tiles("terrain") + objects("dots") + tiles("bridge_left") +
                objects("dots2") + tiles("roof_left") + objects("bigroof") + "</map>");
  }
};

TEST_F(WorldMapTiledInitTest, LayersStackInOrderTheDotsAfterTheirLayerAndTouchHideLayersApart) {
  addMap();
  useIndex(indexWith("<feature id=\"roof\" _x=\"0\" _y=\"0\" shown=\"true\" touch_hide=\"true\" show_range=\"3,7-9\"/>"
                     "<feature id=\"bridge\" _x=\"0\" _y=\"0\" shown=\"true\"/>"));
  progress->list_features_shown = {"roof:0:0:false:true:3,7-9", "bridge:0:0:false:false:"};
  hub->options = test::spriteModeOptions(true);
  auto m = make<WorldMap>(1.0, 20, 1.0);
  made.push_back(m);
  m->init(false);
  ASSERT_TRUE(m->useTiledMap);
  EXPECT_TRUE(m->customDotLayer);
  std::vector<std::string> names;
  for (const auto& member : *m->group_terrain->members)
    names.push_back(member == m->group_dots ? "(dots)" : m->getName(member));
  EXPECT_EQ(names, (std::vector<std::string>{"terrain", "dots", "(dots)", "bridge_left", "dots2"}));
  const auto apart = members(m->group_touch_hide);
  ASSERT_EQ(apart.size(), 2u);
  auto wrapper = cast<KtHackTileSprite>(apart[0]);
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(wrapper->name, "roof_left");
  EXPECT_EQ(m->getName(apart[1]), "bigroof");
  // Every layer in order, the touch-hide tile layer as its tile map.
  ASSERT_EQ(m->_mapLayers.size(), 6u);
  EXPECT_EQ(m->_mapLayers[4], Ref<kite::KtBasic>(wrapper->tilemap));
  // At the terrain scale (HD tiles of 40 for tiles of 20): half size, object places rounded.
  EXPECT_DOUBLE_EQ(wrapper->tilemap->scale->x, 0.5);
  const auto hut = members(cast<KtUIGroup>(m->_mapLayers[1]));
  ASSERT_EQ(hut.size(), 1u);
  EXPECT_DOUBLE_EQ(hut[0]->scale->x, 0.5);
  // (10, 30 - 8) at half size, rounded, in the layer the view then moved to (-4, -3).
  EXPECT_DOUBLE_EQ(hut[0]->x, 5 - 4);
  EXPECT_DOUBLE_EQ(hut[0]->y, 11 - 3);

  // The touch-hide members hide while the hero stands in the range.
  for (const auto& [node, hidden] : std::vector<std::pair<int32_t, bool>>{{3, true}, {4, false}, {7, true},
                                                                          {8, true}, {9, true}, {10, false}}) {
    m->updateTouchHide(node);
    EXPECT_EQ(wrapper->tilemap->visible, !hidden) << node;
    EXPECT_EQ(apart[1]->visible, !hidden) << node;
  }
  // The index is read once a view: a later change of the file shows at the next view.
  useIndex(indexWith("<feature id=\"roof\" _x=\"0\" _y=\"0\" shown=\"true\" touch_hide=\"true\" show_range=\"4\"/>"));
  m->updateTouchHide(4);
  EXPECT_TRUE(wrapper->tilemap->visible);
}

TEST_F(WorldMapTiledInitTest, WithoutADotsLayerTheDotsLieOverTheTerrain) {
  addMap();
  addText(WorldMap::TILED_MAP,
          "<map version=\"1.0\" orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">"
          "<tileset firstgid=\"1\" name=\"terrain\"><tile id=\"0\"><image source=\"t/grass.png\"/></tile></tileset>"
          "<layer name=\"terrain\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer>"
          "<objectgroup name=\"dots2\"/></map>");
  useIndex(indexWith(""));
  hub->options = test::spriteModeOptions(true);
  auto m = make<WorldMap>(1.0, 20, 1.0);
  made.push_back(m);
  m->init(false);
  EXPECT_FALSE(m->customDotLayer);
  EXPECT_EQ(m->group_terrain->members->size(), 2u);
  EXPECT_TRUE(m->hasThis(m->group_dots));
}

// --- features ---

TEST_F(WorldMapTiledTest, TheFirstVisitRecordsEveryFeatureAndStampsTheShownOnes) {
  featureImage("_orig", "tree", 10);
  featureImage("_orig", "hut", 10);
  featureImage("_orig", "rock", 10);
  featureImage("_orig", "bridge", 12);
  auto m = view();
  m->drawSavedFeatures(parse(indexWith(
      "<feature id=\"tree\" _x=\"10\" _y=\"20\" shown=\"true\"/>"
      "<feature id=\"rock\" _x=\"1.5\" _y=\"2\" shown=\"false\"/>"
      "<feature id=\"hut\" _x=\"30\" _y=\"40\" shown=\"true\" touch_hide=\"true\" show_range=\"1-2\"/>"
      "<feature id=\"bridge@2\" _x=\"50\" _y=\"60\" shown=\"true\" over=\"true\"/>")));
  EXPECT_EQ(progress->list_features_shown,
            (std::vector<std::string>{"tree:10:20:false:false:", "hut:30:40:false:true:1-2",
                                      "bridge@2:50:60:true:false:"}));
  EXPECT_EQ(progress->list_features_hidden, (std::vector<std::string>{"rock:1.5:2:false:false:"}));
  // The tree under the dots at its place in the group at the map offset; the bridge's image
  // over them; the touch-hide hut not at all.
  const auto under = members(m->group_features);
  ASSERT_EQ(under.size(), 1u);
  EXPECT_DOUBLE_EQ(under[0]->x, 6);
  EXPECT_DOUBLE_EQ(under[0]->y, 17);
  const auto over = members(m->group_features_over);
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0]->frameWidth, 12);
}

TEST_F(WorldMapTiledTest, AFeatureWithoutARequiredAttributeOrThatCannotBeStampedIsAnError) {
  {
    auto m = view();
    EXPECT_THROW(m->drawSavedFeatures(parse(indexWith("<feature id=\"tree\" _x=\"1\" _y=\"2\"/>"))),
                 vellum::core::Error);
  }
  featureImage("_orig", "tree", 10);
  // A draw scale of 0 gives no scaled image: the stamping's error is wrapped.
  auto m = view(0);
  try {
    m->drawSavedFeatures(parse(indexWith("<feature id=\"tree@1\" _x=\"10\" _y=\"2.5\" shown=\"true\" atlas=\"Props\"/>")));
    ADD_FAILURE() << "stamped at scale 0";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message().rfind("could not stampFeature(tree,10,2.5,false,props), msg:", 0), 0u) << e.message();
  }
}

TEST_F(WorldMapTiledTest, LaterVisitsShowAFeatureWhoseIdAShownEntryContainsOrThatIsImmutable) {
  for (const char* id : {"tower", "bridge", "well", "mill", "gate", "barn"}) featureImage("_orig", id, 10);
  progress->list_features_shown = {"tower2:0:0:false:false:", "bridge@2:0:0:false:false:", "gate:0:0:false:false:"};
  useIndex(indexWith("<feature id=\"Tower\" _x=\"0\" _y=\"0\"/>"
                     "<feature id=\"bridge@2\" _x=\"5\" _y=\"5\" over=\"true\"/>"
                     "<feature id=\"well\" immutable=\"true\"/>"
                     "<feature id=\"mill\" immutable=\"true\" shown=\"false\"/>"
                     "<feature id=\"gate\" immutable=\"true\" shown=\"false\"/>"
                     "<feature id=\"barn\" _x=\"1\" _y=\"1\"/>"));
  auto m = view();
  m->updateFeatures();
  auto names = [](const std::vector<Ref<kite::KtSprite>>& list) {
    std::vector<std::string> out;
    for (const auto& s : list) {
      std::string key = s->graphic && s->graphic->key ? *s->graphic->key : "";
      key = key.substr(key.rfind('/') + 1);
      out.push_back(key.substr(0, key.find('.')));
    }
    return out;
  };
  EXPECT_EQ(names(members(m->group_features)), (std::vector<std::string>{"tower", "well", "gate"}));
  EXPECT_EQ(names(members(m->group_features_over)), (std::vector<std::string>{"bridge"}));
}

TEST_F(WorldMapTiledTest, HdFeatureImagesAreDrawnAtHalfSizeAndOriginalOnesAtTheirOwn) {
  featureImage("_hd", "tower", 40);
  featureImage("_orig", "tower", 10);
  featureImage("_orig", "well", 14);
  auto hd = view(1, true);
  hd->hdScale = 2;
  hd->stampFeature("tower", 0, 0, false, "");
  hd->stampFeature("well", 0, 0, false, "");
  hd->stampFeature("nothing", 0, 0, false, "");
  const auto drawn = members(hd->group_features);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0]->frameWidth, 20);
  EXPECT_EQ(drawn[1]->frameWidth, 14);
  // The original art: the "_orig" image, also where an HD one exists.
  auto orig = view(1, false);
  orig->stampFeature("tower", 0, 0, false, "");
  EXPECT_EQ(members(orig->group_features)[0]->frameWidth, 10);
}

TEST_F(WorldMapTiledTest, FeaturesNamingAnAtlasShareIt) {
  featureImage("_orig", "tower", 10);
  featureImage("_orig", "well", 14);
  auto m = view();
  m->stampFeature("tower", 0, 0, false, "props");
  m->stampFeature("well", 3, 4, true, "props");
  ASSERT_EQ(m->feature_atlases.size(), 1u);
  EXPECT_EQ(m->feature_atlases[0]->name, "atlas___props");
  const auto under = members(m->group_features);
  const auto over = members(m->group_features_over);
  ASSERT_EQ(under.size(), 1u);
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(under[0]->frameWidth, 10);
  EXPECT_EQ(over[0]->frameWidth, 14);
  EXPECT_EQ(over[0]->frame->paint()->getPixel32(5, 5), 0xFFA05020u);
}

TEST_F(WorldMapTiledTest, InTiledTerrainFeaturesShowAndHideTheLayersNamedAfterThem) {
  auto m = view(1, true);
  m->useTiledMap = true;
  auto bridgeLeft = layer(m, "bridge_left");
  auto bridgeRight = layer(m, "bridge_right");
  auto tower = layer(m, "tower_top");
  auto hut = layer(m, "hut");
  m->drawSavedFeatures(parse(indexWith("<feature id=\"bridge@2\" _x=\"0\" _y=\"0\" shown=\"true\"/>"
                                       "<feature id=\"tower\" _x=\"0\" _y=\"0\" shown=\"false\"/>"
                                       "<feature id=\"hut\" _x=\"0\" _y=\"0\" shown=\"true\" touch_hide=\"true\"/>")));
  EXPECT_TRUE(bridgeLeft->visible);
  EXPECT_TRUE(bridgeRight->visible);
  EXPECT_FALSE(tower->visible);
  // On the first visit a touch-hide layer is still among the terrain, and hidden.
  EXPECT_FALSE(hut->visible);
  EXPECT_TRUE(members(m->group_features).empty());
  m->showTiledFeature("bridge@7", false);
  EXPECT_FALSE(bridgeLeft->visible);
  EXPECT_FALSE(bridgeRight->visible);
}

// --- touch-hide layers ---

TEST_F(WorldMapTiledTest, ShowRangesAreNumbersAndInclusiveRangesOfTheFirstTwo) {
  struct Case {
    const char* range;
    std::vector<int32_t> in, out;
  };
  const Case cases[] = {
      {"3,7-9", {3, 7, 8, 9}, {2, 4, 6, 10}},
      {"5-5-9", {5}, {4, 6, 9}},
      {"", {}, {0, 1}},
      {"x,2-y,4", {4}, {0, 2, 3}},
      {" 6 ", {6}, {5, 7}},
  };
  for (const Case& c : cases) {
    for (int32_t n : c.in) EXPECT_TRUE(WorldMap::inShowRange(c.range, n)) << c.range << " " << n;
    for (int32_t n : c.out) EXPECT_FALSE(WorldMap::inShowRange(c.range, n)) << c.range << " " << n;
  }
  EXPECT_TRUE(WorldMap::isTouchHideEntry("house:10:20:false:true:1-2"));
  EXPECT_TRUE(WorldMap::isTouchHideEntry("house:10:20:false:true"));
  EXPECT_FALSE(WorldMap::isTouchHideEntry("house:10:20:true"));
  EXPECT_FALSE(WorldMap::isTouchHideEntry("house:10:20:false:True:1"));
}

TEST_F(WorldMapTiledTest, TouchHideSpritesAreNamedByTheWholeEntryAndPlacedAtTheirFeature) {
  featureImage("_orig", "house", 10);
  featureImage("_orig", "shed", 10);
  useIndex(indexWith("<feature id=\"house@1\" _x=\"10\" _y=\"20\" shown=\"true\" touch_hide=\"true\" show_range=\"1-2\"/>"
                     "<feature id=\"house@1\" _x=\"30\" _y=\"40\" shown=\"true\" touch_hide=\"true\" show_range=\"1-2\"/>"));
  progress->list_features_shown = {"house@1:10:20:false:true:1-2", "shed:1:2:false", "nowhere:1:1:false:true:"};
  auto m = view();
  featureImage("_orig", "nowhere", 4);
  m->createTouchHide();
  const auto sprites = members(m->group_touch_hide);
  // An entry naming no feature element stands at (0, 0); a four-field one is none.
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(m->getName(sprites[0]), "house@1:10:20:false:true:1-2");
  EXPECT_DOUBLE_EQ(sprites[0]->x, 30);
  EXPECT_DOUBLE_EQ(sprites[0]->y, 40);
  EXPECT_EQ(m->getName(sprites[1]), "nowhere:1:1:false:true:");
  EXPECT_DOUBLE_EQ(sprites[1]->x, 0);
  m->updateTouchHide(2);
  EXPECT_FALSE(sprites[0]->visible);
  EXPECT_TRUE(sprites[1]->visible);
  m->updateTouchHide(3);
  EXPECT_TRUE(sprites[0]->visible);
  // In Tiled terrain only the ids are kept, cut at "@".
  auto tiled = view(1, true);
  tiled->useTiledMap = true;
  tiled->createTouchHide();
  EXPECT_EQ(*tiled->list_touch_hide_names, (std::vector<std::string>{"house", "nowhere"}));
  EXPECT_TRUE(tiled->isTouchHideLayer("big_house_roof"));
  EXPECT_FALSE(tiled->isTouchHideLayer("hut"));
  EXPECT_FALSE(view()->isTouchHideLayer("house"));
}

TEST_F(WorldMapTiledTest, AFeatureWithoutAnIdMatchesEveryMemberAndTheLastMatchWins) {
  auto m = view();
  auto member = make<kite::KtSprite>(0.0, 0.0);
  const auto run = [&](const std::string& features, const std::string& name, int32_t node) {
    m->updateTouchHideFeature(name, node, member, parse(indexWith(features)));
    return member->visible;
  };
  EXPECT_FALSE(run("<feature id=\"house\" show_range=\"1\"/>", "house:1:1:false:true:", 1));
  EXPECT_TRUE(run("<feature id=\"house\" show_range=\"1\"/><feature show_range=\"2\"/>", "house:1:1:false:true:", 1));
  EXPECT_FALSE(run("<feature id=\"house\" show_range=\"1\"/><feature show_range=\"2\"/>", "anything", 2));
  EXPECT_FALSE(run("<feature show_range=\"2\"/><feature id=\"house@3\" show_range=\"1\"/>", "big_house", 1));
  // No matching feature, or none with a range: always shown.
  EXPECT_TRUE(run("<feature id=\"barn\" show_range=\"1\"/>", "house", 1));
  EXPECT_TRUE(run("<feature id=\"house\"/>", "house", 0));
}

// --- the sample ---

TEST_F(WorldMapTiledTest, TheSampleTiledMapInTheHdStyleMatchesItsPicture) {
  mode(false);
  auto camera = addCamera(0xFF000000, 1280, 720);
  kite::KtCamera::defaultCameras = cameras;
  hub->index = make<IndexData>();
  hub->index->terrainWidth = 5104;
  hub->index->terrainHeight = 2872;
  hub->list_map_pearls = std::make_shared<std::vector<Ref<StructStringIntPair>>>();
  auto entry = make<StructStringIntPair>();
  entry->val = 0;
  hub->list_map_pearls->push_back(entry);
  progress->visiblePearls = {0};
  // A later visit: the bridge shown, the roof a touch-hide layer.
  progress->list_features_shown = {"bridge:1125:618:false:false:", "roof:818:474:false:true:2"};
  progress->list_features_hidden = {"well:820:640:false:false:"};
  hub->options = test::spriteModeOptions(true);
  auto m = make<WorldMap>(1.0, 20, 1.0);
  made.push_back(m);
  m->init(false);
  ASSERT_TRUE(m->useTiledMap);
  EXPECT_DOUBLE_EQ(m->map_width, 2552);
  // The 0_50 pieces of 320 x 240, eight a row.
  EXPECT_EQ(members(m->group_base).size(), 48u);
  ASSERT_EQ(members(m->group_touch_hide).size(), 1u);
  const auto roof = members(m->group_touch_hide)[0];
  EXPECT_EQ(m->getName(roof), "roof");
  // The house above the town hides while the hero stands there, and stands at the ford.
  m->updateTouchHide(2);
  EXPECT_FALSE(roof->visible);
  m->updateTouchHide(0);
  EXPECT_TRUE(roof->visible);
  // On the campaign's corner of the map.
  camera->scroll->set(700, 440);
  lock(camera);
  m->draw();
  EXPECT_TRUE(matchesGolden(*picture(camera), std::string(EV_SOURCE_DIR) + "/tests/data/world_map_tiled.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
