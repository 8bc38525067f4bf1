// The map image steps: pre-processing, layers, tile maps and doodads, on images made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtCallbackPoint.h"
#include "kite/math/KtRandom.h"
#include "kite/tile/KtTilemap.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/MapFixture.h"
#include "vexil/SpriteModeOptions.h"
#include "vexil/data/OptionsData.h"

namespace com::corvanta::vexil {
namespace {

using B = BattleFieldUtility;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using Grid = std::vector<int32_t>;

constexpr uint32_t BLACK = 0xFF000000u;
constexpr uint32_t RED = 0xFFFF0000u;
constexpr uint32_t BLUE = 0xFF0000FFu;
constexpr uint32_t GREEN = 0xFF00FF00u;
constexpr uint32_t GREY = 0xFF808080u;

// The image is opaque, so its pixels read back with alpha 0xFF; the colours above carry that alpha
// to compare equal.
Ref<BitmapData> image(int32_t w, int32_t h, uint32_t fill = BLACK) {
  return make<BitmapData>(w, h, false, fill);
}

// Sheet 0 asks for auto-tiling and sheet 1 keeps plain 0/1 values. The default doodad colour
// differs from black, so an untouched panel 0 offers no doodad candidates.
Ref<MapTileLayer> layer(uint32_t rgb, int32_t z, const std::string& tile, int32_t sheet = 0,
                        uint32_t doodad = 0xFF010101u, double density = 1.0) {
  return make<MapTileLayer>(rgb, "assets/gfx/tiles/tile_" + tile + ".png", z, 1, sheet, doodad,
                            density, tile);
}

class BattleFieldUtilityImageTest : public test::MapFixture {};

TEST_F(BattleFieldUtilityImageTest, PanelsAreCentredOnTheBattlefield) {
  auto png = image(40, 12);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 40; ++x) png->setPixel32(x, y, 0xFF000000u | uint32_t(x << 8 | y));
  // The comparison needs a copy, because preProcessPng disposes of the picture passed to it.
  auto keep = png->clone();
  // The offsets are halves rounded down: (25 - 20) / 2 = 2 columns and (15 - 12) / 2 = 1 row. The
  // map fills columns 2 to 21 and rows 1 to 12, leaving the odd column of border on the right.
  auto out = B::preProcessPng(png, 25, 15, 20, 12, {layer(GREEN, 0, "meadow")}, make<MapPadding>());
  EXPECT_TRUE(png->disposed()) << "the stored picture is released";
  ASSERT_EQ(out->width(), 50);
  ASSERT_EQ(out->height(), 15);
  for (int32_t n = 0; n < 2; ++n)
    for (int32_t y = 0; y < 12; ++y)
      for (int32_t x = 0; x < 20; ++x)
        ASSERT_EQ(out->getPixel32(n * 25 + 2 + x, 1 + y), keep->getPixel32(n * 20 + x, y));
  EXPECT_EQ(out->getPixel32(1, 1), BLACK);
  EXPECT_EQ(out->getPixel32(22, 13), BLACK);
}

TEST_F(BattleFieldUtilityImageTest, PaddingIsKeptAroundTheMap) {
  // Panels 22 wide: the map's 20 columns with one of padding each side.
  auto png = image(44, 12, GREY);
  for (int32_t y = 0; y < 12; ++y) {
    png->setPixel32(0, y, RED);
    png->setPixel32(21, y, BLUE);
  }
  auto pad = make<MapPadding>();
  pad->left = 1;
  pad->right = 1;
  // The padding takes up part of the border: the map still starts at column 2, so the padded panel
  // starts at 2 - 1 = 1. Its last column, 21 in the picture, lands at 1 + 21 = 22.
  auto out = B::preProcessPng(png, 25, 15, 20, 12, {layer(GREEN, 0, "meadow")}, pad);
  ASSERT_EQ(out->width(), 50);
  EXPECT_EQ(out->getPixel32(1, 5), RED);
  EXPECT_EQ(out->getPixel32(22, 5), BLUE);
  EXPECT_EQ(out->getPixel32(2, 5), GREY);
  EXPECT_EQ(out->getPixel32(0, 5), BLACK);
  EXPECT_EQ(out->getPixel32(25 + 1, 5), GREY) << "second panel, its own padding";
}

TEST_F(BattleFieldUtilityImageTest, OnlyThePanelsTheLayersReadAreMade) {
  // A layer at z reads panel z + 1, and panel 0 is kept as well. The layer at -1 needs no panel of
  // its own, so the highest panel read is 1 and the result is 2 * 4 = 8 wide.
  auto out = B::preProcessPng(image(20, 2), 4, 2, 4, 2,
                              {layer(0, -1, "meadow"), layer(GREEN, 0, "meadow")}, nullptr);
  EXPECT_EQ(out->width(), 8) << "5 panels stored, 2 read";
  auto none = B::preProcessPng(image(3, 2), 4, 2, 4, 2, {layer(GREEN, 0, "meadow")}, nullptr);
  EXPECT_EQ(none->width(), 0) << "narrower than a panel";
}

TEST_F(BattleFieldUtilityImageTest, PanelsOfNoWidthOrTooManyPixelsAreErrorsNamingTheMap) {
  auto pad = make<MapPadding>();
  // The map's 3 columns and a padding of -3 make a panel width of 0, by which the picture's width
  // could not be divided.
  pad->left = -3;
  try {
    B::preProcessPng(image(4, 2), 4, 2, 3, 2, {}, pad, "assets/maps/m.png");
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(std::string(e.message()).rfind("assets/maps/m.png: ", 0), 0u) << e.message();
  }
  std::vector<Ref<MapTileLayer>> many;
  // Layers 0 to 7 read panels 1 to 8, so with panel 0 there are nine, and the 72-pixel picture
  // holds them all at 8 columns each. At 4096 x 1024 they would need 37,748,736 pixels, which must
  // be refused.
  for (int i = 0; i < 8; ++i) many.push_back(layer(GREEN, i, "meadow"));
  EXPECT_THROW(B::preProcessPng(image(72, 1), 4096, 1024, 8, 1, many, nullptr),
               vellum::core::Error);
}

class WallExtensionTest : public BattleFieldUtilityImageTest {
 protected:
  // A 4 x 3 map on an 8 x 7 battlefield (offsets 2 and 2); panel 1 all red, panel 2 blue only
  // at the top edge's column 1.
  Ref<BitmapData> run(const std::string& tileA, const std::string& tileB) {
    auto png = image(12, 3);
    png->fillRect({4, 0, 4, 3}, RED);
    // Column 9 is column 1 of panel 2, which starts at 8. On the battlefield it becomes column 2 +
    // 1 = 3, so the two border squares above it are the ones the second layer can claim.
    png->setPixel32(9, 0, BLUE);
    return B::preProcessPng(png, 8, 7, 4, 3,
                            {layer(RED, 0, tileA, 0, 0xFF800000u), layer(BLUE, 1, tileB, 0, 0xFF000080u)},
                            nullptr);
  }
  // The map covers columns 2 to 5 and rows 2 to 4 of each panel; the rest is the border that walls
  // may fill.
  static bool inMap(int32_t x, int32_t y) { return x >= 2 && x < 6 && y >= 2 && y < 5; }
};

TEST_F(WallExtensionTest, TheFirstWallClaimsTheBorderAndALaterOneOnlyWhereItsEdgeIsPainted) {
  auto out = run("stone", "cliff");
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      if (inMap(x, y)) continue;
      bool above = x == 3 && y < 2;
      // A claimed square gets the layer's colour in the layer's own panel and its doodad colour in
      // panel 0. Where both layers claim it, the later one's doodad colour stands, while the first
      // keeps its red in panel 1.
      EXPECT_EQ(out->getPixel32(8 + x, y), RED) << x << "," << y;
      EXPECT_EQ(out->getPixel32(16 + x, y), above ? BLUE : BLACK) << x << "," << y;
      EXPECT_EQ(out->getPixel32(x, y), above ? 0xFF000080u : 0xFF800000u) << x << "," << y;
    }
}

TEST_F(WallExtensionTest, LegalOrNonWallTilesLeaveTheBorder) {
  // Each tile is exempted in a different way, stone as legal ground and cliff as water, so one run
  // covers both rules. Row 0 is checked over the full 24 columns, that is, all three panels.
  useTerrain("<legal><type id=\"stone\"/></legal><water><type id=\"cliff\"/></water>");
  auto out = run("stone", "cliff");
  for (int32_t x = 0; x < 24; ++x) EXPECT_EQ(out->getPixel32(x, 0), BLACK) << x;
}

TEST_F(BattleFieldUtilityImageTest, ABattlefieldOfTheMapsSizeGetsNoBorder) {
  auto png = image(8, 3, RED);
  png->fillRect({4, 0, 4, 3}, BLUE);
  // Stone extends into a border when there is one. Here both offsets are 0, so even panel 0 keeps
  // its red instead of taking the layer's doodad colour.
  auto out = B::preProcessPng(png, 4, 3, 4, 3, {layer(BLUE, 0, "stone")}, nullptr);
  ASSERT_EQ(out->width(), 8);
  EXPECT_EQ(out->getPixel32(0, 0), RED);
  EXPECT_EQ(out->getPixel32(4, 2), BLUE);
}

TEST_F(BattleFieldUtilityImageTest, PreciseScaleAndIntLayers) {
  auto red = make<BitmapData>(1, 1, true, 0x80FF0000u);
  // Enlarging gives opaque pixels, so alpha 0x80 becomes 0xFF. A scale of 1 keeps the alpha but
  // still returns a new bitmap, which the caller can dispose of without losing the source.
  auto two = B::preciseScale(*red, 2);
  ASSERT_EQ(two->width(), 2);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(two->getPixel32(i % 2, i / 2), RED);
  auto one = B::preciseScale(*red, 1);
  EXPECT_EQ(one->getPixel32(0, 0), 0x80FF0000u);
  EXPECT_NE(one, red);
  auto g = image(3, 2);
  g->setPixel32(1, 0, GREEN);
  EXPECT_EQ(B::bmpToIntLayer(GREEN, *g, 3, 2), (Grid{0, 1, 0, 0, 0, 0}));
  auto t = make<BitmapData>(3, 2, true, 0u);
  t->setPixel32(2, 1, 0x1000FF00u);
  EXPECT_EQ(B::bmpToIntLayer(GREEN, *t, 3, 2), (Grid{0, 0, 0, 0, 0, 1})) << "alpha is ignored";
}

// ---- layers, tile maps and doodads

class ProcessPngTest : public BattleFieldUtilityImageTest {
 protected:
  void SetUp() override {
    BattleFieldUtilityImageTest::SetUp();
    // Sheets must exist before a tile map is made from them, since a missing one is an error. They
    // are stored under the original style's folder, where a layer's style-free path is looked up.
    for (const char* t : {"grass", "rock"}) addSheet(std::string("assets/gfx/_orig/tiles/tile_") + t + ".png", 32, 32);
    addSheet("assets/gfx/_orig/tiles/tile_hill.png", 96, 576);
    addSheet("assets/gfx/_orig/tiles/tile_flat.png", 512, 32);
  }
  // A 4 x 3 square map at 2 tiles a square, 16-pixel tiles, panels side by side.
  B::ProcessedMap process(const BitmapData& png, const B::Layers& layers,
                          const std::string& style = "ev1", const B::Tweaks& tweaks = {},
                          const B::Locations* starts = nullptr, bool doodads = false) {
    // The origin is (0, 0), and 8 x 6 tiles at 2 a square make the 4 x 3 squares. The panel of
    // layer z therefore starts at column (z + 1) * 4 of the picture.
    return B::processPng(png, 0, 0, 8, 6, 16, 16, 2, layers, doodads, style, tweaks, starts);
  }
};

TEST_F(ProcessPngTest, LaterLayersLoseTheirTilesUnderStartSquares) {
  auto png = image(12, 3);
  png->fillRect({4, 0, 4, 3}, GREEN);
  png->fillRect({8, 0, 4, 3}, GREY);
  // The null entry stands for a start that is not set and must be skipped.
  B::Locations starts = {make<MapLoc>(1, 1, MapLoc::START, "a"), nullptr};
  auto out = process(*png, {layer(GREEN, 0, "grass", 1), layer(GREY, 1, "rock", 1)}, "ev1", {}, &starts);
  ASSERT_EQ(out.tileMaps.size(), 2u);
  EXPECT_EQ(out.tileMaps[0]->getData(), Grid(48, 1));
  Grid second(48, 1);
  // Square (1, 1) covers tiles 2 and 3 of rows 2 and 3: 2 + 2 * 8 = 18, 19, 26 and 27. The first
  // layer keeps its tiles there, so the start still has ground under it.
  for (int32_t i : {18, 19, 26, 27}) second[size_t(i)] = 0;
  EXPECT_EQ(out.tileMaps[1]->getData(), second);
  // With doodads off the list is empty; it does not hold a null for each layer.
  EXPECT_TRUE(out.doodadMaps.empty());
  EXPECT_EQ(out.tileSources.size(), 2u);
}

TEST_F(ProcessPngTest, TheDefaultLayerTakesNoPanelAndCoversEverything) {
  auto png = image(8, 3);
  png->fillRect({4, 0, 2, 3}, GREY);
  B::Locations starts = {make<MapLoc>(0, 0, MapLoc::START, "a")};
  // The layer at -1 fills the grid whatever the picture shows, and the rock at 0 reads panel 1.
  // Being first, the default layer is not cleared under the start at (0, 0), but the rock is.
  auto out = process(*png, {layer(0, -1, "grass", 1), layer(GREY, 0, "rock", 1)}, "ev2", {}, &starts);
  EXPECT_EQ(out.tileMaps[0]->getData(), Grid(48, 1));
  EXPECT_EQ(out.tileSources[0]->getPixel32(0, 0), BLACK);
  Grid rock(48, 0);
  // Grey covers squares 0 and 1 of each row, which are tiles 0 to 3. The start square takes away
  // tiles 0 and 1 of the first two rows.
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 4; ++x) rock[size_t(x + y * 8)] = x < 2 && y < 2 ? 0 : 1;
  EXPECT_EQ(out.tileMaps[1]->getData(), rock) << "sheet 1 keeps 0/1 values under ev2";
}

TEST_F(ProcessPngTest, TweaksRecolourThePanelsButNotTheTileSources) {
  auto png = image(8, 3);
  png->setPixel32(5, 1, RED);
  auto tweak = make<MapTweak>();
  tweak->rgb = RED;
  tweak->look = GREEN;
  auto out = process(*png, {layer(GREEN, 0, "grass", 1)}, "ev1", {tweak});
  Grid g(48, 0);
  // The red pixel at column 5 is square (1, 1) of panel 1. Once recoloured to the layer's green it
  // fills tiles 2 and 3 in rows 2 and 3, whose offsets are 16 and 24.
  for (int32_t i : {2 + 16, 3 + 16, 2 + 24, 3 + 24}) g[size_t(i)] = 1;
  EXPECT_EQ(out.tileMaps[0]->getData(), g);
  // Tile sources have one pixel a tile, so square (1, 1) is read at (2, 2). They keep the colour
  // from before the tweak.
  EXPECT_EQ(out.tileSources[0]->getPixel32(2, 2), RED);
}

TEST_F(ProcessPngTest, Ev2LayersAreAutoTiledRemappedAndVariedBySeed) {
  // Column 1 of the map filled on every row.
  auto png = image(8, 3);
  png->fillRect({5, 0, 1, 3}, GREEN);
  auto first = process(*png, {layer(GREEN, 0, "hill")}, "ev2").tileMaps[0]->getData();
  auto again = process(*png, {layer(GREEN, 0, "hill")}, "ev2").tileMaps[0]->getData();
  EXPECT_EQ(first, again);
  // These are the tiles a filled cell may show: 4, the remapped code 1, and the variants that can
  // stand in for it.
  const std::set<int32_t> filled = {4, 10, 12, 13, 14, 16};
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      int32_t t = first[size_t(x + y * 8)];
      // The filled column is tiles 2 and 3. Tiles 1 and 4 touch it on one side and show an edge,
      // with the corner bits dropped beside that edge. Tiles further off have code 0, which remaps
      // to -1.
      if (x == 2 || x == 3)
        EXPECT_TRUE(filled.count(t)) << x << "," << y << ": " << t;
      else if (x == 1)
        EXPECT_EQ(t, B::TILE_REMAP_ARRAY()[4]) << "east of it: code 4";
      else if (x == 4)
        EXPECT_EQ(t, B::TILE_REMAP_ARRAY()[16]);
      else
        EXPECT_EQ(t, -1);
    }
  // The empty tile and the two edges account for three values, so a fourth means that a filled
  // cell took another variant.
  EXPECT_GT(std::set<int32_t>(first.begin(), first.end()).size(), 3u) << "variants are drawn";
  png->setPixel32(5, 0, BLACK);
  auto changed = process(*png, {layer(GREEN, 0, "hill")}, "ev2").tileMaps[0]->getData();
  // Clearing the top square empties only rows 0 and 1. From index 16, the start of row 2, the
  // codes are the same in both grids, so a difference there can only come from the variants drawn.
  EXPECT_NE(std::vector<int32_t>(first.begin() + 16, first.end()),
            std::vector<int32_t>(changed.begin() + 16, changed.end()))
      << "another grid, another seed";
  // An empty square below a filled one shows tile 7.
  EXPECT_EQ(B::TILE_REMAP_ARRAY()[2], 7);
}

TEST_F(ProcessPngTest, AnEmptyEv2LayerIsEmptyAndEv1IsAutoTiled) {
  auto empty = process(*image(8, 3), {layer(GREEN, 0, "hill")}, "ev2").tileMaps[0];
  EXPECT_EQ(empty->getData(), Grid(48, -1));
  auto png = image(8, 3);
  png->fillRect({4, 0, 4, 3}, GREEN);
  auto ev1 = process(*png, {layer(GREEN, 0, "flat")}, "ev1").tileMaps[0];
  // Under ev1 the grid is not remapped beforehand; the tile map is told to auto-tile by itself, in
  // ALT mode.
  EXPECT_EQ(ev1->auto_, kite::tile::KtTilemapAutoTiling::ALT);
}

TEST_F(ProcessPngTest, UnknownStylesAndMissingSheetsAreErrorsNamingTheMap) {
  auto png = image(8, 3);
  // The first pair has a usable sheet and an unknown style, the second a known style and no sheet,
  // so each error has a single cause.
  for (auto [style, tile] : {std::pair{"ev3", "hill"}, {"ev2", "nothing"}}) {
    try {
      B::processPng(*png, 0, 0, 8, 6, 16, 16, 2, {layer(GREEN, 0, tile)}, false, style, {}, nullptr,
                    "assets/maps/x.png");
      FAIL() << style;
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(std::string(e.message()).rfind("assets/maps/x.png: ", 0), 0u) << e.message();
    }
  }
  auto big = layer(GREEN, 0, "grass", 1);
  // The sheet and style are valid here, so the zero multiplier alone must raise the error. No map
  // path is passed, so only the error's type is checked.
  big->size_mult = 0;
  EXPECT_THROW(process(*png, {big}), vellum::core::Error);
}

TEST_F(ProcessPngTest, TheOffByOnePath) {
  // A tile height of 17, one more than the 16-pixel tile, selects the sheets in the offbyone
  // folder.
  hub->GRAPHICS->heights["tile"] = 17;
  addSheet("assets/gfx/_orig/tiles/offbyone/tile_odd.png", 48, 288);
  auto map = B::makeTilemap(Grid(4, 1), 2, 2, 32, 32, layer(GREEN, 0, "odd"), "", "ev2");
  ASSERT_TRUE(map);
  // The sheet cut as 16-pixel tiles, scaled to 32 and padded by 1: 3 columns of 33 pixels.
  auto padded = kite::KtG::bitmap->get("assets/gfx/_orig/tiles/offbyone/tile_odd.png_x2_pad1");
  ASSERT_TRUE(padded);
  // The 48 x 288 sheet holds 3 columns and 18 rows of 16-pixel tiles. Each is doubled to 32 and
  // gets 1 pixel of padding, so the cached sheet measures 99 x 594.
  EXPECT_EQ(padded->bitmap->width(), 3 * 33);
  EXPECT_EQ(padded->bitmap->height(), 18 * 33);
}

// HD art is optional: in the HD style a sheet that has it is drawn from it at its own size and
// scaled smoothly, and one drawn in the original style only is drawn as that style draws it.
TEST_F(ProcessPngTest, InTheHDStyleASheetWithoutHDArtIsTheOriginalOne) {
  hub->options = test::spriteModeOptions(true);
  addSheet("assets/gfx/_hd/tiles/tile_rock.png", 64, 64);
  auto hd = B::makeTilemap(Grid(4, 1), 2, 2, 16, 16, layer(GREEN, 0, "rock", 1), "", "ev1");
  EXPECT_TRUE(hd->useScaleHack);
  // The HD tile is 64 pixels wide and is drawn at 16, hence 16 / 64 = 0.25. The original sheet is
  // already cut in 16-pixel tiles and stays at scale 1.
  EXPECT_EQ(hd->scale->x, 0.25);
  auto orig = B::makeTilemap(Grid(4, 1), 2, 2, 16, 16, layer(GREEN, 0, "grass", 1), "", "ev1");
  ASSERT_TRUE(orig);
  EXPECT_FALSE(orig->useScaleHack);
  EXPECT_EQ(orig->scale->x, 1);
  // Its doodads likewise: the original sheet, not a missing one.
  addSheet("assets/gfx/_orig/tiles/doodad_grass.png", 32, 16);
  B::DoodadRecord record{Grid(16, 1), Grid(16, 1)};
  EXPECT_TRUE(B::makeDoodadmap(record, 4, 4, 16, 16, layer(GREEN, 0, "grass", 1), "", "x"));
}

TEST_F(ProcessPngTest, DoodadsNeedTheirNeighbourhoodAndTheDensity) {
  // Candidates everywhere; the base is the candidate grid itself.
  auto doodadOf = [&](double density, int32_t frames) {
    // The frame count is part of the name, so the sheets of three frames and of one have different
    // paths and cannot be mistaken for each other.
    std::string tile = "leaf" + std::to_string(frames);
    addSheet("assets/gfx/_orig/tiles/doodad_" + tile + ".png", 32 * frames, 32);
    B::DoodadRecord record{Grid(16, 1), Grid(16, 1)};
    // The hole makes the neighbourhood rule visible: a doodad needs filled base on every side, so
    // cells 1, 4 and 5 are ruled out along with cell 0.
    record.base[0] = 0;
    auto map = B::makeDoodadmap(record, 4, 4, 16, 16, layer(GREEN, 0, tile, 0, 0xFF010101u, density));
    EXPECT_TRUE(map);
    // makeDoodadmap works on the record in place: the candidate flags have become the frame
    // numbers that were chosen.
    return record.doodads;
  };
  // Frames are drawn from the shared generator, so a fixed seed keeps the count of visible doodads
  // below from varying between runs.
  kite::KtG::random->set_initialSeed(7);
  auto full = doodadOf(1.0, 3);
  for (int32_t i : {0, 1, 4, 5}) EXPECT_EQ(full[size_t(i)], 0) << "beside the hole at 0: " << i;
  int shown = 0;
  for (int32_t v : full) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 2);
    shown += v > 0;
  }
  EXPECT_GT(shown, 0);
  EXPECT_EQ(doodadOf(0.0, 3), Grid(16, 0));
  EXPECT_EQ(doodadOf(1.0, 1), Grid(16, 0)) << "one frame: only 0 is drawn";
  B::DoodadRecord none{Grid(16, 1), Grid(16, 1)};
  // A missing doodad sheet is no error, unlike a missing tile sheet: the result is null and the
  // layer goes without doodads.
  EXPECT_FALSE(B::makeDoodadmap(none, 4, 4, 16, 16, layer(GREEN, 0, "nodoodads")));
}

TEST_F(ProcessPngTest, DoodadCandidatesComeFromPanelZero) {
  auto png = image(8, 3);
  png->fillRect({4, 0, 4, 3}, GREEN);
  // This is the default doodad colour of the layer helper, so every square of panel 0 is a
  // candidate, while the green in panel 1 gives the base under it.
  png->fillRect({0, 0, 4, 3}, 0xFF010101u);
  addSheet("assets/gfx/_orig/tiles/doodad_grass.png", 64, 32);
  auto out = process(*png, {layer(GREEN, 0, "grass", 1)}, "ev1", {}, nullptr, true);
  ASSERT_EQ(out.doodadMaps.size(), 1u);
  ASSERT_TRUE(out.doodadMaps[0]);
  auto nodood = process(*png, {layer(GREY, 0, "rock", 1)}, "ev1", {}, nullptr, true);
  // The null entry keeps the list as long as the list of layers, so an index means the same layer
  // in both. Code that walks the doodad maps has to check for null.
  ASSERT_EQ(nodood.doodadMaps.size(), 1u);
  EXPECT_FALSE(nodood.doodadMaps[0]) << "no doodad sheet: a null entry";
}

}  // namespace
}  // namespace com::corvanta::vexil
