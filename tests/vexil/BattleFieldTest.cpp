/*
 * Checks the battlefield from two sides. The first suite builds a small field by hand, without
 * reading a map, so that positions, terrain lookups, entity lists, sorting and placement maps can
 * be checked against plain numbers. The second loads real maps through init or load and checks
 * what only loading produces: the padding to the view, the stacking of layers, the refusal of bad
 * geometry or pictures, and craters. Tests set fields directly to reach a state, and the field is
 * destroyed at the end of each because it shares the game's global caches and settings with the
 * others.
 */
#include "vexil/battle/BattleField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/tile/KtTilemap.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/MapFixture.h"
#include "vexil/SpriteModeOptions.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/data/DefaultMapInfo.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/InteractiveData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/effects/ProjectileSprite.h"
#include "vexil/party/Character.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellIcon.h"
#include "vexil/spells/SpellUpdater.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtObject;
using kite::KtSprite;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// A battlefield with its groups and a terrain grid but no map read: 6 x 4 squares of 40 x 40,
// canvas at (100, 50); terrain types legal, path, water, wall.
class BareField : public test::MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    f = make<BattleField>();
    f->widthInSquares = 6;
    f->heightInSquares = 4;
    // The canvas made below is 240 x 160 pixels, just 6 x 4 of these squares, and two tiles of 20
    // fill one square.
    f->squareWidth = f->squareHeight = 40;
    f->tileWidth = f->tileHeight = 20;
    f->tilesPerSquare = 2;
    // No map is loaded, so the groups that the tested methods work on are made here.
    f->_underlay = make<BattleField::Group>(0);
    f->_overlay = make<BattleField::Group>(0);
    f->_craterGroup = make<BattleField::Group>(0);
    f->_entities = make<kite::group::KtTypedGroup<VEXILEntitySprite>>(0);
    f->_shadows = make<kite::group::KtTypedGroup<KtSprite>>(0);
    f->_canvas = make<kite::addons::ui::KtClickArea>(100.0, 50.0, 240.0, 160.0);
    // Moving the map shifts the members of the field, so these must be added and not merely
    // assigned.
    f->add(f->_underlay);
    f->add(f->_entities);
    f->add(f->_canvas);
    // The grid stores indices into this list: 0 is legal, 1 path, 2 water and 3 wall.
    f->_terrainTypes = {"legal", "path", "water", "wall"};
    // The blank grid takes its size from the width and height set above, so it must come after
    // them; every square starts as legal.
    f->_terrainGrid = f->getBlankMap(0);
    // The only layer stands at index 0, which makes every legal square a "meadow" one.
    auto layer = make<MapTileLayer>();
    layer->raw_id = "meadow";
    f->tileLayers = {layer};
  }
  void TearDown() override {
    f->destroy();
    MapFixture::TearDown();
  }
  Ref<BattleField> f;
};

TEST_F(BareField, ScreenPositionsAndSquares) {
  struct Case {
    double x, y;
    double sx, sy;
  };
  // Squares are counted from the canvas at (100, 50): 39.9 / 40 is still square 0, and 40 / 40 is
  // square 1. A point just left of the map gives 0 and not -1, so this method cannot tell whether
  // a point is outside.
  for (auto c : {Case{100, 50, 0, 0}, Case{139.9, 89.9, 0, 0}, Case{140, 90, 1, 1}, Case{99, 50, 0, 0}}) {
    auto p = f->getSquareLocFromScreenPos(c.x, c.y);
    EXPECT_EQ(p->x, c.sx) << c.x;
    EXPECT_EQ(p->y, c.sy) << c.y;
  }
  // Whole numbers give a square's top-left corner: 100 + 2 * 40 = 180 and 50 + 3 * 40 = 170.
  // Adding a half gives its centre.
  auto a = f->getScreenPosFromSquareLoc(2, 3);
  EXPECT_EQ(a->x, 180);
  EXPECT_EQ(a->y, 170);
  auto b = f->getScreenPosFromSquareLoc(2.5, 3.5);
  EXPECT_EQ(b->x, 200);
  EXPECT_EQ(b->y, 190);
  auto m = f->getMapLocInPixels(0.5, 0.5);
  EXPECT_EQ(m->x, 120);
  EXPECT_EQ(m->y, 70);
}

TEST_F(BareField, MouseCellsCountTheMapEdgeAsOutside) {
  f->getMouseCoords(141, 91);
  EXPECT_TRUE(f->_mouseSquareChange);
  EXPECT_EQ(f->_mouseSquareX, 1);
  EXPECT_EQ(f->_mouseSquareY, 1);
  // getMouseCoords raises this flag on a change of square, so the test lowers it to see whether
  // the next call raises it again.
  f->_mouseSquareChange = false;
  f->getMouseCoords(150, 91);
  EXPECT_FALSE(f->_mouseSquareChange);
  // 50 pixels in are 1.25 squares: square 1, a quarter of the way across.
  EXPECT_DOUBLE_EQ(f->_mouseSquareInsideX, 0.25);
  // Here the edge pixel itself is outside and gives -1, while getSquareLocFromScreenPos puts the
  // same point in square 0.
  for (auto [x, y] : {std::pair{100, 50}, {99, 50}}) {
    f->getMouseCoords(x, y);
    EXPECT_EQ(f->_mouseSquareX, -1) << x;
    EXPECT_EQ(f->_mouseSquareInsideX, 0);
  }
  // Going from one outside point to another is no change of square.
  f->_mouseSquareChange = false;
  f->getMouseCoords(99, 50);
  EXPECT_FALSE(f->_mouseSquareChange);
  // Cells two squares wide: 1.5 squares in is cell 0 at 0.75.
  f->tileLayers[0]->size_mult = 2;
  f->getMouseCoords(160, 60);
  EXPECT_EQ(f->_mouseSquareX, 0);
  EXPECT_DOUBLE_EQ(f->_mouseSquareInsideX, 0.75);
}

TEST_F(BareField, ScalingBySquareSize) {
  struct Case {
    double value;
    std::optional<double> rounding;
    double want;
  };
  // The value is multiplied by the square size of 40 and then rounded: 0.51 gives 20.4, which -1
  // rounds down to 20 and 1 rounds up to 21. With 0 it goes to the nearest, and 20.5 becomes 21.
  // Without a rounding, or with NaN, the product is returned as it is.
  for (auto c : {Case{1.5, std::nullopt, 60}, Case{0.51, -1, 20}, Case{0.51, 1, 21}, Case{0.5125, 0, 21},
                 Case{0.5, std::numeric_limits<double>::quiet_NaN(), 20}})
    EXPECT_EQ(f->scalef(c.value, c.rounding), c.want) << c.value;
  // The whole-number version depends on squareScale and not on the square size. It cuts off the
  // fraction, so 2 * 0.4 = 0.8 becomes 0.
  f->squareScale = 1.5;
  EXPECT_EQ(f->scalei(2), 3);
  f->squareScale = 0.4;
  EXPECT_EQ(f->scalei(2), 0);
}

TEST_F(BareField, SquareQueriesAreBoundsChecked) {
  // Rows come first in the grid, so this is square (2, 1). An index of -1 means a square with no
  // terrain, which has neither a type nor a layer.
  f->_terrainGrid[1][2] = -1;
  f->_terrainGrid[0][1] = 2;
  EXPECT_EQ(f->getTerrainTypeAtSquare(1, 0), "water");
  EXPECT_FALSE(f->getTerrainTypeAtSquare(2, 1));
  EXPECT_FALSE(f->getMapTileLayerAtSquare(2, 1));
  EXPECT_EQ(f->getTileIdAtSquare(0, 0), "meadow");
  // One square beyond each of the four sides. Reading gives an empty answer and writing is
  // ignored.
  for (auto [x, y] : {std::pair{-1, 0}, {6, 0}, {0, 4}, {0, -1}}) {
    EXPECT_FALSE(f->getTerrainTypeAtSquare(x, y));
    EXPECT_FALSE(f->getMapTileLayerAtSquare(x, y));
    EXPECT_EQ(f->getTileIdAtSquare(x, y), "");
    f->setTerrainTypeAtSquare(x, y, "path");
  }
  f->_terrainTypes.push_back("water");
  // The name is now in the list twice, and the first index, 2, is the one stored.
  f->setTerrainTypeAtSquare(3, 3, "water");
  EXPECT_EQ(f->_terrainGrid[3][3], 2);
  // A name that is not in the list leaves the square as it was.
  f->setTerrainTypeAtSquare(3, 3, "lava");
  EXPECT_EQ(f->_terrainGrid[3][3], 2);
}

TEST_F(BareField, MovingTheMapMovesEveryMemberAndNestedGroups) {
  auto s = make<KtSprite>(5.0, 6.0);
  f->_underlay->add(s);
  // The sprite sits in a nested group and still moves by the same 10 pixels, from 5 to 15.
  EXPECT_EQ(f->set_x(f->get_x() + 10), 110);
  EXPECT_EQ(f->_canvas->x, 110);
  EXPECT_EQ(s->x, 15);
  // The map goes from 50 up to 40, so the sprite goes from 6 to -4.
  f->set_y(40);
  EXPECT_EQ(s->y, -4);
}

TEST_F(BareField, AutoFringeGrowsOnesByOneCell) {
  // The eight neighbours of a 1 become 1 as well, diagonals included, so a single 1 in the middle
  // fills a 3 x 3 grid.
  EXPECT_EQ(BattleField::autoFringe({0, 0, 0, 0, 1, 0, 0, 0, 0}, 3, 3), BattleField::Grid(9, 1));
  // Growth stops at the borders and does not wrap to the next row. Only a 1 grows: the 2 in the
  // last cell neither spreads nor survives.
  EXPECT_EQ(BattleField::autoFringe({1, 0, 0, 0, 0, 0, 0, 0, 2}, 3, 3),
            (BattleField::Grid{1, 1, 0, 1, 1, 0, 0, 0, 0}));
}

TEST_F(BareField, EntitiesGoIntoTheirListsAndOutAgain) {
  auto d = make<DefenderSprite>();
  f->addEntity(d);
  // Adding the same entity twice leaves one entry in the group but two in the list of defenders.
  f->addEntity(d);
  EXPECT_EQ(f->_entities->length, 1);
  EXPECT_EQ(f->_defenders.size(), 2u);
  EXPECT_TRUE(f->removeEntity(d));
  EXPECT_EQ(f->_defenders.size(), 1u);
  // The answer tells whether the group still held the entity; when it did not, the defenders list
  // is left alone.
  EXPECT_FALSE(f->removeEntity(d));
  EXPECT_EQ(f->_defenders.size(), 1u);
  // Removing nothing counts as success.
  EXPECT_TRUE(f->removeEntity(nullptr));
  auto p = make<ProjectileSprite>();
  f->addEntity(p);
  EXPECT_TRUE(f->removeEntity(p));
  // A removed projectile leaves the group, but its entry in the projectile list stays.
  EXPECT_EQ(f->_projectiles.size(), 1u);

  auto sh = make<KtSprite>();
  f->addShadow(sh);
  f->addShadow(sh);
  EXPECT_EQ(f->_shadows->length, 1);
  // A shadow that was never added is ignored.
  f->removeShadow(make<KtSprite>());
  EXPECT_EQ(f->_shadows->length, 1);
  f->removeShadow(sh);
  EXPECT_EQ(f->_shadows->length, 0);

  auto fx = make<KtSprite>();
  f->addEffect(fx);
  f->removeEffect(fx);
  EXPECT_TRUE(f->_effects.empty());
  EXPECT_EQ(f->_overlay->length, 1);  // the slot stays empty
}

// Makes a hero with only the two values getDefender compares, so that a separate object can stand
// for the same hero.
Ref<Character> hero(const std::string& cls, const std::string& handle) {
  auto c = make<Character>();
  c->_charClass = cls;
  c->_handle = handle;
  return c;
}

TEST_F(BareField, LookupsMatchByIdAndByHeroClassAndHandle) {
  auto e1 = make<EnemySprite>(), e2 = make<EnemySprite>();
  // With equal ids the enemy added first is returned; the match is case-sensitive.
  e1->unique_id = e2->unique_id = "rat";
  f->addEntity(e1);
  f->addEntity(e2);
  EXPECT_EQ(f->getEnemyByID("rat"), e1);
  EXPECT_FALSE(f->getEnemyByID("Rat"));
  auto d = make<DefenderSprite>();
  d->character = hero("archer", "wren");
  d->squareX = 2;
  d->squareY = 1;
  f->addEntity(d);
  // This is a different object with the same class and handle, so the lookup goes by value and not
  // by pointer.
  EXPECT_EQ(f->getDefender(hero("archer", "wren")), d);
  EXPECT_FALSE(f->getDefender(hero("archer", "moss")));
  EXPECT_FALSE(f->getDefender(nullptr));
  EXPECT_TRUE(f->checkDefenderLoc(2, 1));
  // The coordinates swapped, to show that x and y are not mixed up.
  EXPECT_FALSE(f->checkDefenderLoc(1, 2));
}

// Counts its updates and finishes at a chosen one. The count begins at 1, so the default of -1 is
// never met and such a visual runs on.
class Visual : public SpellUpdater {
 public:
  int updates = 0;
  int finishAt = -1;
  void update(double) override {
    if (++updates == finishAt) finished = true;
  }
};

TEST_F(BareField, SpellVisualsRunUntilTheyFinish) {
  auto a = make<Visual>(), b = make<Visual>();
  a->name = "bolt";
  a->obj = make<KtSprite>();
  a->finishAt = 2;
  b->name = "ward";
  b->obj = make<KtSprite>();
  f->addSpellObj(a);
  f->addSpellObj(b);
  // Adding a visual updates it once at once, so finishAt 2 is met by the first updateSpells.
  EXPECT_EQ(a->updates, 1);
  f->updateSpells(0.1);
  EXPECT_EQ(a->updates, 2);
  // The first visual is dropped during this pass, and the one after it must still get its update.
  EXPECT_EQ(b->updates, 2);
  ASSERT_EQ(f->_spells.size(), 1u);
  EXPECT_EQ(f->_spells[0], b);
  f->removeSpellObjs("nothing");
  EXPECT_EQ(f->_spells.size(), 1u);
  f->removeSpellObjs("ward");
  EXPECT_TRUE(f->_spells.empty());
}

TEST(BattleFieldAssetIds, Simplified) {
  // With an image ending, the folder and the "tile_" prefix are dropped, and repeated endings go
  // together. A name without an ending comes back whole, its folder and prefix included.
  for (auto [in, out] : {std::pair{"assets/gfx/tiles/tile_water.png", "water"}, {"tile_.png", ""},
                         {"a.png.png", "a"}, {"tiles/tile_water", "tiles/tile_water"}})
    EXPECT_EQ(BattleField::simplifyAssetID(in), out) << in;
}

TEST_F(BareField, DepthSortIsStableByLayerThenYThenX) {
  auto at = [](int32_t layer, double x, double y) {
    auto s = make<VEXILEntitySprite>(x, y);
    s->sortLayer = layer;
    return s;
  };
  // The last two are equal in all three keys, so their order tells whether the sort is stable. The
  // first has the smallest y but the highest layer, and must still come last.
  auto a = at(2, 0, 0), b = at(1, 50, 100), c = at(1, 10, 40), d = at(1, 5, 40), e = at(1, 5, 40);
  // Of the equal pair e is added before d, so e must stay in front.
  for (auto& s : {a, b, c, e, d}) f->_entities->add(s);
  // Shadows are sorted by y and then x: the one at y 2 leads, and the two at y 9 follow with x 1
  // before x 3.
  auto s1 = make<KtSprite>(3.0, 9.0), s2 = make<KtSprite>(1.0, 9.0), s3 = make<KtSprite>(0.0, 2.0);
  for (auto& s : {s1, s2, s3}) f->_shadows->add(s);
  f->sortStuff();
  const auto& m = *f->_entities->members;
  EXPECT_EQ(m[0], e);
  EXPECT_EQ(m[1], d);
  EXPECT_EQ(m[2], c);
  EXPECT_EQ(m[3], b);
  EXPECT_EQ(m[4], a);
  const auto& sm = *f->_shadows->members;
  EXPECT_EQ(sm[0], s3);
  EXPECT_EQ(sm[1], s2);
  EXPECT_EQ(sm[2], s1);
}

TEST_F(BareField, MapLocationsAreFoundOrMade) {
  auto start = make<MapLoc>(2, 2, MapLoc::START, "a");
  auto end = make<MapLoc>(2, 2, MapLoc::END, "a");
  // The empty first entry makes sure the lookup steps over missing locations.
  f->startLocs = {nullptr, start};
  f->endLocs = {end};
  EXPECT_EQ(f->getMapLoc(0, "a"), start);
  EXPECT_FALSE(f->getMapLoc(0, "b"));
  // The third argument has a missing location made at (0, 0). It is also stored, since the next
  // call returns the same object.
  auto made = f->getMapLoc(0, "b", true);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->x, 0);
  EXPECT_EQ(made->y, 0);
  EXPECT_EQ(f->getMapLoc(0, "b", true), made);
  // A kind of 2 gives nothing, even when making one is asked for.
  EXPECT_FALSE(f->getMapLoc(2, "a", true));
  // A start and an end share this square, and the start is the one returned.
  EXPECT_EQ(f->getLocAt(2, 2), start);
}

TEST_F(BareField, DefenderAndWalkMaps) {
  // Row 0: legal legal path water ...; a crater on (1, 0).
  f->_terrainGrid = {{0, 0, 1, 2, 3, 0}, {3, 3, 3, 3, 3, 3}, {3, 3, 3, 3, 3, 3}, {3, 3, 3, 3, 3, 3}};
  auto crater = make<KtSprite>();
  // A crater's ID is its square's flat index, x + y * width, so 1 is square (1, 0).
  crater->ID = 1;
  f->_craterGroup->add(crater);
  // One flat list of 6 * 4 = 24 squares, where 1 means a defender may stand there. In the first
  // row, squares 0, 1 and 5 are legal, and the crater takes square 1 away.
  auto d = f->getDefenderMap();
  ASSERT_EQ(d.size(), 24u);
  EXPECT_EQ((BattleField::Grid(d.begin(), d.begin() + 6)), (BattleField::Grid{1, 0, 0, 0, 0, 1}));
  // Here the sense is reversed: 0 can be walked on and 1 is blocked. Path is open in both calls,
  // water only when it is named.
  auto w = f->getWalkMap({"water"});
  EXPECT_EQ(w[0], (std::vector<int32_t>{1, 1, 0, 0, 1, 1}));
  EXPECT_EQ(f->getWalkMap({})[0], (std::vector<int32_t>{1, 1, 0, 1, 1, 1}));
  // No grid yet: nothing to reload.
  f->updateDefenderMap();
  EXPECT_FALSE(f->_grid);
}

TEST_F(BareField, InteractiveRecordsSwapTheTerrainAndRestoreIt) {
  // squareWidth stays at 40, so the expected x below shows that both axes are measured by the
  // square height.
  f->squareHeight = 48;
  f->_canvas->x = 10;
  f->_canvas->y = 20;
  auto data = make<InteractiveData>();
  data->terrain = "wall";
  // The offset is a part of a square: 0.5 * 48 adds 24 pixels, which puts the sprite at 96 + 24 +
  // 10 = 130.
  data->offset = make<kite::math::KtPoint>(0.5, 0.0);
  auto r = std::make_shared<BattleField::Interactive>();
  r->id = "rock";
  r->sprite = make<VEXILEntitySprite>();
  r->x = 2;
  r->y = 3;
  EXPECT_TRUE(f->addInteractive(r, data));
  // The same record is refused the second time, and the list still holds it once.
  EXPECT_FALSE(f->addInteractive(r, data));
  EXPECT_EQ(f->_interactives.size(), 1u);
  EXPECT_EQ(r->sprite->x, 2 * 48 + 24 + 10);
  EXPECT_EQ(r->sprite->y, 3 * 48 + 20);
  // The terrain found on the square is kept in the record, because removal needs it to restore the
  // ground.
  EXPECT_EQ(r->terrainGround, "legal");
  EXPECT_EQ(f->getTerrainTypeAtSquare(2, 3), "wall");
  EXPECT_EQ(f->getInteractive(r->sprite), r);
  EXPECT_FALSE(f->getInteractive(make<KtSprite>()));
  // Not an entity of the field: drawn above everything.
  EXPECT_EQ(f->members->back(), r->sprite);

  // A second reference, to compare the sprite now and to look at it after the record has let go of
  // it.
  auto keep = r->sprite;
  // With false as the second argument the sprite stays in the record, so the record can be added
  // again below.
  EXPECT_TRUE(f->removeInteractive(r, false));
  EXPECT_EQ(f->getTerrainTypeAtSquare(2, 3), "legal");
  EXPECT_EQ(r->sprite, keep);
  EXPECT_FALSE(f->removeInteractive(r));

  // A square changed meanwhile keeps the change; the sprite is destroyed.
  EXPECT_TRUE(f->addInteractive(r, data));
  f->setTerrainTypeAtSquare(2, 3, "water");
  // The old terrain returns only if the square still has the type the record put there; here it is
  // water by now.
  EXPECT_TRUE(f->removeInteractive(r));
  EXPECT_EQ(f->getTerrainTypeAtSquare(2, 3), "water");
  EXPECT_FALSE(r->sprite);
  EXPECT_FALSE(keep->exists && !keep->get_destroyed());

  // Without data the index decides; an unknown id changes nothing.
  auto unknown = std::make_shared<BattleField::Interactive>();
  unknown->id = "nothing";
  EXPECT_FALSE(f->addInteractive(unknown));
  EXPECT_TRUE(f->_interactives.empty());
}

TEST_F(BareField, HilightAssetsAreLightenedOnce) {
  auto image = make<BitmapData>(2, 2, true, 0xFF102030u);
  kite::KtG::bitmap->add(image, false, std::string("tiles/t"));
  EXPECT_EQ(f->getHilightAsset("tiles/t"), "tiles/t_hilight");
  auto g = kite::KtG::bitmap->get("tiles/t_hilight");
  ASSERT_TRUE(g);
  // Each colour channel gains 0x40 and alpha is kept: 10, 20, 30 become 50, 60, 70. The source
  // picture stays as it was, so a copy is lightened.
  EXPECT_EQ(g->bitmap->getPixel32(1, 1), 0xFF506070u);
  EXPECT_EQ(image->getPixel32(1, 1), 0xFF102030u);
  EXPECT_EQ(f->getHilightAsset("tiles/t"), "tiles/t_hilight");
  // Lightening the picture a second time would give 90, A0, B0.
  EXPECT_EQ(kite::KtG::bitmap->get("tiles/t_hilight")->bitmap->getPixel32(1, 1), 0xFF506070u);
  // No image anywhere: the key still comes back, nothing is cached.
  EXPECT_EQ(f->getHilightAsset("none"), "none_hilight");
  EXPECT_FALSE(kite::KtG::bitmap->checkCache("none_hilight"));
}

TEST_F(BareField, GridSheetFrameFollowsTheGameHeight) {
  // The height is a global setting that other tests share, so it is put back at the end.
  const int32_t saved = kite::KtG::height;
  for (auto [height, t] : {std::pair{600, 1}, {1000, 2}}) {
    kite::KtG::height = height;
    // The sheet is kept in the bitmap cache under a fixed key. Without dropping both, the second
    // height would be checked against the sheet of the first.
    f->_grid = nullptr;
    emptyCache();
    f->makeGrid();
    auto g = kite::KtG::bitmap->get("grid_tile_asset");
    ASSERT_TRUE(g) << height;
    auto& b = *g->bitmap;
    // Two frames of 40 pixels side by side: the first solid black, the second clear with a white
    // border.
    EXPECT_EQ(b.width(), 80);
    EXPECT_EQ(b.getPixel32(20, 20), 0xFF000000u);
    // The last pixel of the border, and after it the first clear one. The border is 1 pixel thick
    // at height 600 and 2 at 1000.
    EXPECT_EQ(b.getPixel32(40 + t - 1, 20), 0xFFFFFFFFu) << height;
    EXPECT_EQ(b.getPixel32(40 + t, 20) >> 24, 0u) << height;
    ASSERT_TRUE(f->_grid);
    EXPECT_FALSE(f->_grid->visible);
  }
  kite::KtG::height = saved;
}

TEST_F(BareField, DestroyRunsTwice) {
  // Gives the first call something to tear down. TearDown then calls destroy a third time.
  f->addEntity(make<DefenderSprite>());
  f->destroy();
  f->destroy();
  EXPECT_FALSE(f->_entities);
}

// The sample map from the source tree.
class SampleFieldTest : public test::MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    useSourceAssets();
  }
  // Loads the sample at 20 x 12 squares with the given square size, tiles per square and view. The
  // caller destroys the field.
  Ref<BattleField> loaded(int32_t squareSize, int32_t perSquare, double viewW, double viewH) {
    DefaultMapInfo geometry;
    geometry.widthInSquares = 20;
    geometry.heightInSquares = 12;
    geometry.squareWidth = geometry.squareHeight = squareSize;
    geometry.tilesPerSquare = perSquare;
    KtObject view;
    view.width = viewW;
    view.height = viewH;
    auto f = make<BattleField>();
    f->init("harrow_ford", "easy", geometry, view);
    return f;
  }
};

TEST_F(SampleFieldTest, PaddingToTheView) {
  // The squares expected across, and the column at which the map's own first square then lies.
  struct Case {
    double viewW;
    int32_t widthInSquares, originX;
  };
  // 20 squares of 32: equal; 0.2 square wider; 3 squares wider; one square narrower.
  for (auto c : {Case{640, 20, 0}, Case{646.4, 20, 0}, Case{736, 24, 2}, Case{608, 18, -1}}) {
    SCOPED_TRACE(c.viewW);
    auto f = loaded(32, 2, c.viewW, 384);
    // Squares are added or taken in pairs, one on each side: a view 3 squares wider gets 4 more
    // and an origin of 2, one square narrower loses 2 and has an origin of -1. The spare 0.2 of a
    // square is ignored.
    EXPECT_EQ(f->widthInSquares, c.widthInSquares);
    EXPECT_EQ(f->squareOriginX, c.originX);
    EXPECT_EQ(f->heightInSquares, 12);
    EXPECT_EQ(f->squareOriginY, 0);
    EXPECT_EQ(f->widthInTiles, 2 * c.widthInSquares);
    f->destroy();
  }
}

TEST_F(SampleFieldTest, SquaresAreWholeTiles) {
  auto f = loaded(50, 4, 960, 576);
  // 50 / 4 is cut down to 12 pixels for a tile, and four of those make the square 48. The view is
  // 20 x 12 such squares, so no padding comes in.
  EXPECT_EQ(f->tileWidth, 12);
  EXPECT_EQ(f->squareWidth, 48);
  EXPECT_EQ(f->squareHeight, 48);
  f->destroy();
}

TEST_F(SampleFieldTest, GeometryOfZeroIsRefusedNamingTheValues) {
  DefaultMapInfo geometry;
  geometry.widthInSquares = 20;
  geometry.heightInSquares = 12;
  geometry.squareWidth = 32;
  geometry.squareHeight = 32;
  geometry.tilesPerSquare = 0;
  KtObject view;
  auto f = make<BattleField>();
  try {
    f->init("harrow_ford", "easy", geometry, view);
    // Reached only if init did not throw.
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(std::string(e.what()).find("20 x 12 squares of 32 x 32 pixels, 0 tiles"), std::string::npos)
        << e.what();
  }
  // A refused init leaves the field without a size.
  EXPECT_EQ(f->get_widthInPixels(), 0);
}

// A map picture is judged by the walk every enemy takes, from the map's start locations to where
// the protected one stands: the game's own maps lay a track; a picture that lays none (noise,
// one colour, another size, the track cut) is refused.
TEST_F(SampleFieldTest, APictureThatLaysNoTrackFromAStartToTheTargetIsRefused) {
  // Declares which tile types count as legal, water and track. It must precede the loading, which
  // needs a tile known as the track.
  useTerrain("<legal><type id=\"meadow\"/></legal><water><type id=\"pond\"/></water>"
             "<path><type id=\"gravel\"/></path>");
  DefaultMapInfo geometry;
  geometry.widthInSquares = 20;
  geometry.heightInSquares = 12;
  geometry.squareWidth = geometry.squareHeight = 32;
  geometry.tilesPerSquare = 2;
  KtObject view;
  view.width = 640;
  view.height = 384;
  for (const char* map : {"harrow_ford", "ford_sweep", "mire_path", "thorn_weir", "weir_night"}) {
    SCOPED_TRACE(map);
    auto f = make<BattleField>();
    f->init(map, "easy", geometry, view);
    // An empty answer means that a track was found.
    EXPECT_EQ(f->tracklessDamage(), "");
    f->destroy();
  }
  const auto own = vellum::Assets::getBitmapData("assets/maps/harrow_ford.png", false);
  ASSERT_TRUE(own);
  const auto text = vellum::Assets::getText("assets/maps/harrow_ford.xml");
  ASSERT_TRUE(text);
  // Opaque noise from a fixed start value, so each run gets the same picture. The unsigned
  // arithmetic wraps around by definition.
  const auto noise = [](int32_t w, int32_t h) {
    auto b = make<BitmapData>(w, h, true, 0u);
    uint32_t v = 12345;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) b->setPixel32(x, y, 0xFF000000u | ((v = v * 1103515245u + 12345u) >> 8));
    return b;
  };
  // The track cut by one column of meadow, the picture's own colours elsewhere.
  auto cut = own->clone();
  for (int32_t y = 0; y < cut->height(); ++y) cut->setPixel32(10, y, 0xFF000000u);
  struct Case {
    // The label for the trace, the picture put in place of the map's own, and whether it must be
    // refused.
    const char* what;
    Ref<BitmapData> picture;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"the game's own", own->clone(), false},
      {"noise", noise(60, 12), true},
      {"one colour", make<BitmapData>(60, 12, true, 0xFF00FF00u), true},
      {"6x1", noise(6, 1), true},
      {"240x48", noise(240, 48), true},
      {"the track cut", cut, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = make<BattleField>();
    // The map's own XML is used each time, so start and target stay the same and the picture alone
    // decides.
    f->load("easy",
            std::make_shared<vellum::xml::XmlElement>(vellum::xml::XmlElement::parse(*text, "harrow_ford.xml")),
            c.picture, geometry, view);
    const std::string why = f->tracklessDamage();
    if (c.refused) {
      EXPECT_NE(why.find("no start location (\"a\") reaches the target at square 19,6"), std::string::npos) << why;
    } else {
      EXPECT_EQ(why, "");
    }
    f->destroy();
  }
}

TEST_F(SampleFieldTest, LayersStackInDrawOrder) {
  auto f = loaded(32, 2, 640, 384);
  const auto& m = *f->members;
  // Gives the position among the field's members, which is the drawing order, or -1 for an object
  // that is not there.
  auto at = [&](const Ref<kite::KtBasic>& b) {
    for (size_t i = 0; i < m.size(); ++i)
      if (m[i] == b) return int(i);
    return -1;
  };
  ASSERT_EQ(f->_tilemaps.size(), 3u);
  int last = -1;
  for (size_t L = 0; L < 3; ++L) {
    int t = at(f->_tilemaps[L]);
    // A tilemap has to lie above the layer before it, though not directly.
    EXPECT_GT(t, last) << L;
    last = t;
    // The doodad list may be shorter than the tilemaps or have gaps; a doodad map that exists lies
    // directly on its tilemap.
    if (L < f->_doodadmaps.size() && f->_doodadmaps[L]) {
      EXPECT_EQ(at(f->_doodadmaps[L]), t + 1);
      last = t + 1;
    }
  }
  std::vector<Ref<kite::KtBasic>> tail = {f->_underlay,      f->_craterGroup, f->_spellDark,
                                          f->_selectBoxGroup, f->_shadows,     f->_entities,
                                          f->_overlay,       f->_canvas};
  // From the top tile layer on, nothing may come between these, and the canvas ends the list.
  for (auto& b : tail) {
    int i = at(b);
    EXPECT_EQ(i, last + 1);
    last = i;
  }
  EXPECT_EQ(size_t(last + 1), m.size());
  EXPECT_TRUE(std::find(f->_underlay->members->begin(), f->_underlay->members->end(), f->_grid) !=
              f->_underlay->members->end());
  // The terrain: the fixture's index knows meadow as legal only, and no tile as the track; the
  // start square is "path" all the same, where the enemies come on.
  auto start = f->startLocs[0];
  // The first three entries belong to the three tile layers. The fourth, "path", has no layer
  // behind it, so the start square has a type but no layer.
  EXPECT_EQ(f->_terrainTypes, (std::vector<std::string>{"legal", "wall", "wall", "path"}));
  EXPECT_EQ(f->getTerrainTypeAtSquare(start->x, start->y), std::optional<std::string>("path"));
  EXPECT_EQ(f->getMapTileLayerAtSquare(start->x, start->y), nullptr) << "no layer is the track";
  // The creature objects wait hidden: the ghost and text in the overlay, the frame in its group.
  ASSERT_TRUE(f->_ghostToPlace && f->_needPSI && f->_selectBox);
  EXPECT_FALSE(f->_ghostToPlace->visible);
  EXPECT_FALSE(f->_needPSI->visible);
  EXPECT_FALSE(f->_selectBox->visible);
  EXPECT_EQ(f->_selectBoxGroup->members->at(0), f->_selectBox);
  // The spell cursor: hidden, its states marked dirty only on change; a click off the map drops
  // the selected spell, one on the map keeps it.
  ASSERT_TRUE(f->_ghostSpell);
  EXPECT_FALSE(f->_ghostSpell->visible);
  EXPECT_EQ(f->_ghostSpell->spell, "x");
  EXPECT_FALSE(f->_ghostSpell->_dirtyState);
  f->_ghostSpell->set_needPSI(false);
  EXPECT_FALSE(f->_ghostSpell->_dirtyState);
  EXPECT_TRUE(f->_ghostSpell->set_needPSI(true));
  EXPECT_TRUE(f->_ghostSpell->_dirtyState);
  // show only records the wish; the sprite does not become visible by the call itself.
  f->_ghostSpell->show(true);
  EXPECT_TRUE(f->_ghostSpell->_shown);
  EXPECT_FALSE(f->_ghostSpell->visible);
  f->_selectedSpell = make<Spell>();
  f->_ghostSpell->onClick->dispatch2(40, 40);
  EXPECT_TRUE(f->hasSelectedSpell());
  f->_ghostSpell->onClick->dispatch2(-5, 40);
  EXPECT_FALSE(f->hasSelectedSpell());
  // Sigils come at the first update.
  EXPECT_TRUE(f->locSigils.empty());
  // A step of zero time is enough to make them.
  f->update(0);
  EXPECT_FALSE(f->locSigils.empty());
  f->destroy();
  f->destroy();
}

TEST_F(SampleFieldTest, ACraterTakesALegalSquareOutOfTheDefenderMap) {
  auto f = loaded(32, 2, 640, 384);
  int32_t lx = -1, ly = -1;
  // Takes the first legal square in reading order; the test on lx ends the outer loop once one is
  // found.
  for (int32_t y = 0; y < f->heightInSquares && lx < 0; ++y)
    for (int32_t x = 0; x < f->widthInSquares; ++x)
      if (f->getTerrainTypeAtSquare(x, y) == "legal") {
        lx = x;
        ly = y;
        break;
      }
  ASSERT_GE(lx, 0);
  const size_t i = size_t(lx + ly * f->widthInSquares);
  EXPECT_EQ(f->getDefenderMap()[i], 1);
  f->placeCrater(lx, ly);
  // Placing a second crater on the same square adds nothing.
  f->placeCrater(lx, ly);
  EXPECT_EQ(f->_craterGroup->length, 1);
  EXPECT_EQ(f->getDefenderMap()[i], 0);
  // The visible grid is reloaded as well, so it no longer offers the square.
  EXPECT_EQ(f->_grid->getData()[i], 0);
  f->destroy();
}

// The sample has its crater in the original style only: under the HD sprites it is drawn from
// that art, two squares high, not left without a picture.
TEST_F(SampleFieldTest, UnderHDSpritesACraterWithoutHDArtIsTheOriginalOne) {
  auto f = loaded(32, 2, 640, 384);
  // The option is switched after loading, so the style must be chosen when the crater is placed.
  hub->options = test::spriteModeOptions(true);
  f->placeCrater(3, 3);
  ASSERT_EQ(f->_craterGroup->length, 1);
  auto crater = std::dynamic_pointer_cast<kite::KtSprite>(f->_craterGroup->members->front());
  ASSERT_TRUE(crater && crater->get_graphic());
  EXPECT_NE(crater->get_graphic()->key.value_or("").find("_orig/features/mcguffin_crater"),
            std::string::npos)
      << crater->get_graphic()->key.value_or("");
  // Two squares of 32 pixels.
  EXPECT_EQ(crater->get_height(), 64);
  f->destroy();
}

}  // namespace
}  // namespace com::corvanta::vexil
