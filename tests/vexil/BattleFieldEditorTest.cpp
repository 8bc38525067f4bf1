#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "kite/input/mouse/KtMouse.h"
#include <utility>
#include <vector>

#include "kite/addons/ui/KtUISprite.h"
#include "kite/tile/KtTilemap.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vexil/BattleFieldInteractionFixture.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/battle/MapLoc.h"
#include "vexil/battle/MapTileLayer.h"
#include "vexil/spells/Spell.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

constexpr uint32_t GRAVEL = 0xC8A060, STONE = 0x606060;

class EditorTest : public test::FieldFixture {
 protected:
  // Layer 1 of the sample map is the gravel track, layer 2 the stone.
  uint32_t sourcePixel(int32_t layer, int32_t squareX, int32_t squareY) {
    return f->_tileSources[size_t(layer)]->getPixel(2 * squareX, 2 * squareY);
  }
  void edit(int32_t tool, int32_t layer, int32_t x, int32_t y) {
    f->editTool = tool;
    f->set_editLayer(layer);
    f->onEditClick(x, y);
  }
  // The first square whose stone source pixel is black.
  std::pair<int32_t, int32_t> bareSquare() {
    for (int32_t y = 0; y < f->heightInSquares; ++y)
      for (int32_t x = 0; x < f->widthInSquares; ++x)
        if (sourcePixel(2, x, y) == 0 && sourcePixel(1, x, y) == 0) return {x, y};
    ADD_FAILURE() << "no bare square";
    return {0, 0};
  }
  int32_t indexInField(const Ref<kite::KtBasic>& member) {
    for (int32_t i = 0; i < f->length; ++i)
      if (f->basicMemberAt(i) == member) return i;
    return -1;
  }
};

TEST_F(EditorTest, EditLayerStaysAValidIndex) {
  ASSERT_EQ(f->tileLayers.size(), 3u);
  struct Case {
    int32_t value, stored;
  };
  for (auto c : {Case{7, 2}, Case{-1, 0}, Case{1, 1}, Case{3, 2}}) {
    EXPECT_EQ(f->set_editLayer(c.value), c.stored) << c.value;
    EXPECT_EQ(f->editLayer, c.stored);
  }
  // Without tile layers the index stays a usable 0, and the mouse counts as off the map.
  auto bare = make<BattleField>();
  for (int32_t v : {0, -3, 5}) EXPECT_EQ(bare->set_editLayer(v), 0) << v;
  bare->getMouseCoords(10, 10);
  EXPECT_EQ(bare->_mouseSquareX, -1);
}

TEST_F(EditorTest, PaintingAndFillingSquares) {
  // Two tiles a square: square (2, 1) is the block (4..5, 2..3).
  auto image = make<BitmapData>(10, 10, false, 0u);
  f->tilesPerSquare = 2;
  f->setPixel(*image, 2, 1, 0xABCDEF);
  int painted = 0;
  for (int32_t x = 0; x < 10; ++x)
    for (int32_t y = 0; y < 10; ++y)
      if (image->getPixel(x, y) == 0xABCDEF) {
        ++painted;
        EXPECT_TRUE(x >= 4 && x <= 5 && y >= 2 && y <= 3) << x << "," << y;
      }
  EXPECT_EQ(painted, 4);

  // A 2-tile fill leaves the image and spreads square by square.
  auto walled = make<BitmapData>(8, 8, false, 0u);
  f->setPixel(*walled, 2, 0, 0xFF);
  f->setPixel(*walled, 2, 1, 0xFF);
  f->setPixel(*walled, 2, 2, 0xFF);
  f->setPixel(*walled, 2, 3, 0xFF);
  // One stray tile inside a square does not stop the fill at that square.
  walled->setPixel(1, 1, 0x00FF00);
  auto filled = f->floodFill(*walled, 0, 0, 0x123456);
  ASSERT_TRUE(filled);
  EXPECT_EQ(filled->width(), 8);
  EXPECT_EQ(filled->height(), 8);
  EXPECT_EQ(walled->getPixel(0, 0), 0u);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(filled->getPixel(x, y), 0x123456u) << x << "," << y;
    for (int32_t x = 4; x < 6; ++x) EXPECT_EQ(filled->getPixel(x, y), 0xFFu);
    for (int32_t x = 6; x < 8; ++x) EXPECT_EQ(filled->getPixel(x, y), 0u);
  }

  // One tile a square: in place, nothing returned.
  f->tilesPerSquare = 1;
  auto one = make<BitmapData>(4, 4, false, 0u);
  one->setPixel(2, 0, 0xFF);
  one->setPixel(2, 1, 0xFF);
  one->setPixel(2, 2, 0xFF);
  one->setPixel(2, 3, 0xFF);
  EXPECT_FALSE(f->floodFill(*one, 0, 0, 0x123456));
  EXPECT_EQ(one->getPixel(1, 3), 0x123456u);
  EXPECT_EQ(one->getPixel(3, 0), 0u);
  f->setPixel(*one, 3, 3, 0xAA);
  EXPECT_EQ(one->getPixel(3, 3), 0xAAu);
  EXPECT_EQ(one->getPixel(3, 2), 0u);
}

TEST_F(EditorTest, SavedXmlListsTheTileLayers) {
  auto layer = [](uint32_t rgb, const std::string& asset, int32_t mult, int32_t sheet) {
    auto l = make<MapTileLayer>();
    l->rgb = rgb;
    l->asset_id = asset;
    l->size_mult = mult;
    l->sheet = sheet;
    return l;
  };
  f->tileLayers = {layer(0xFF0000, "assets/gfx/tiles/tile_meadow.png", 1, 0),
                   layer(0x00FF00, "lava", 1, 0), layer(0x1ABCDEF, "assets/gfx/tiles/tile_mud.png", 1, 0),
                   layer(171, "assets/gfx/tiles/hd/tile_reef.png", 2, 1)};
  const std::string text = f->get_saveXMLStr();
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";
  EXPECT_EQ(declaration.size(), 39u);
  EXPECT_EQ(text.substr(0, 40), declaration + "\n");
  EXPECT_EQ(text.find('\n', 40), std::string::npos);  // compact
  auto saved = f->get_saveXML();
  EXPECT_EQ(saved.name(), "data");
  auto tiles = saved.element("tiles").elements("tile");
  ASSERT_EQ(tiles.size(), 4u);
  using Attrs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(tiles[0].attributes(), (Attrs{{"rgb", "0xFF0000"}, {"value", "meadow"}, {"layer", "0"}}));
  // Without ".png" the id is written unchanged.
  EXPECT_EQ(tiles[1].attributes(), (Attrs{{"rgb", "0x00FF00"}, {"value", "lava"}, {"layer", "1"}}));
  EXPECT_EQ(tiles[2].attribute("rgb"), "0x1ABCDEF");
  EXPECT_EQ(tiles[3].attributes(), (Attrs{{"rgb", "0x0000AB"},
                                          {"value", "reef"},
                                          {"size_mult", "2"},
                                          {"layer", "3"},
                                          {"tile_sheet", "single"}}));
  f->tileLayers.clear();
  EXPECT_EQ(f->get_saveXML().print(), "<data><tiles/></data>");
  EXPECT_EQ(f->get_saveXMLStr(), declaration + "\n<data><tiles/></data>");
}

TEST_F(EditorTest, SavedImageIsABlackPanelThenTheSources) {
  f->widthInSquares = 20;
  f->heightInSquares = 15;
  f->tilesPerSquare = 1;
  f->_tileSources.clear();
  for (uint32_t c : {0x112233u, 0x445566u, 0x778899u})
    f->_tileSources.push_back(make<BitmapData>(20, 15, false, c));
  f->_tileSources[1]->setPixel(3, 4, 0xFFFFFF);
  auto image = f->get_saveBMP();
  ASSERT_EQ(image->width(), 80);
  ASSERT_EQ(image->height(), 15);
  EXPECT_FALSE(image->transparent());
  EXPECT_EQ(image->getPixel(0, 0), 0u);
  EXPECT_EQ(image->getPixel(19, 14), 0u);
  EXPECT_EQ(image->getPixel(20, 0), 0x112233u);
  EXPECT_EQ(image->getPixel(40, 0), 0x445566u);
  EXPECT_EQ(image->getPixel(43, 4), 0xFFFFFFu);
  EXPECT_EQ(image->getPixel(79, 14), 0x778899u);
  EXPECT_EQ(f->_flashPoint.x, 60);
}

TEST_F(EditorTest, TileToolsPaintTheEditedLayerAndRebuildItsMap) {
  auto [x, y] = bareSquare();
  auto oldMap = f->_tilemaps[1];
  edit(BattleField::EDIT_DRAW, 1, x, y);
  EXPECT_EQ(sourcePixel(1, x, y), GRAVEL);
  EXPECT_EQ(f->_tileSources[1]->getPixel(2 * x + 1, 2 * y + 1), GRAVEL);
  ASSERT_TRUE(f->_tilemaps[1]);
  EXPECT_NE(f->_tilemaps[1], oldMap);
  EXPECT_EQ(indexInField(oldMap), -1);
  EXPECT_GE(indexInField(f->_tilemaps[1]), 0);
  // The tile maps are restacked under the entities.
  EXPECT_LT(indexInField(f->_tilemaps[2]), indexInField(f->_entities));
  EXPECT_LT(indexInField(f->_tilemaps[1]), indexInField(f->_entities));

  edit(BattleField::EDIT_ERASE, 1, x, y);
  EXPECT_EQ(sourcePixel(1, x, y), 0u);
  // The toggle paints, then on a square of the layer's colour goes back to black.
  edit(BattleField::EDIT_TOGGLE, 1, x, y);
  EXPECT_EQ(sourcePixel(1, x, y), GRAVEL);
  edit(BattleField::EDIT_TOGGLE, 1, x, y);
  EXPECT_EQ(sourcePixel(1, x, y), 0u);

  // A fill replaces the source with a new one and spreads over the black area.
  auto oldSource = f->_tileSources[2];
  edit(BattleField::EDIT_DRAW_FILL, 2, x, y);
  EXPECT_NE(f->_tileSources[2], oldSource);
  EXPECT_TRUE(oldSource->disposed());
  EXPECT_EQ(sourcePixel(2, x, y), STONE);
  edit(BattleField::EDIT_ERASE_FILL, 2, x, y);
  EXPECT_EQ(sourcePixel(2, x, y), 0u);

  // No tool, an unknown one, or a square off the map: nothing is edited or rebuilt.
  auto map = f->_tilemaps[1];
  for (int32_t tool : {BattleField::EDIT_NONE, 7}) {
    edit(tool, 1, x, y);
    EXPECT_EQ(f->_tilemaps[1], map);
  }
  edit(BattleField::EDIT_DRAW, 1, -1, -1);
  EXPECT_EQ(f->_tilemaps[1], map);

  // A layer of cells two squares wide rebuilds a map of half the tiles.
  f->tileLayers[1]->size_mult = 2;
  edit(BattleField::EDIT_DRAW, 1, x, y);
  EXPECT_EQ(f->_tilemaps[1]->widthInTiles, f->widthInTiles / 2);
  EXPECT_EQ(f->_tilemaps[1]->heightInTiles, f->heightInTiles / 2);
}

TEST_F(EditorTest, LocationToolsPlaceAndEraseStartsAndEnds) {
  const size_t starts = f->startLocs.size(), ends = f->endLocs.size();
  f->editTool = BattleField::EDIT_PLACE_LOC;
  for (auto [type, name] : {std::pair{-1, std::string("a")}, {0, std::string()}, {2, std::string("x")}}) {
    f->editParamInt = type;
    f->editParamStr = name;
    f->onEditClick(7, 7);
  }
  EXPECT_EQ(f->startLocs.size(), starts);
  EXPECT_EQ(f->endLocs.size(), ends);
  EXPECT_FALSE(f->getLocAt(7, 7));

  // A new start "b" and the end "a" moved onto one square.
  f->editParamInt = 0;
  f->editParamStr = "b";
  f->onEditClick(7, 7);
  f->editParamInt = 1;
  f->editParamStr = "a";
  f->onEditClick(7, 7);
  EXPECT_EQ(f->startLocs.size(), starts + 1);
  EXPECT_EQ(f->endLocs.size(), ends);
  auto start = f->getMapLoc(0, "b");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->x, 7);
  auto end = f->getMapLoc(1, "a");
  EXPECT_EQ(end->y, 7);
  ASSERT_TRUE(f->fetchSigil(start, false));
  EXPECT_EQ(f->fetchSigil(start, false)->x, 7 * SQUARE);
  const size_t sigils = f->locSigils.size();

  // Erasing on an empty square only redraws the sigils.
  f->editTool = BattleField::EDIT_ERASE_LOC;
  f->onEditClick(8, 8);
  EXPECT_EQ(f->locSigils.size(), sigils);
  // Erasing the square takes both, start first, with their sigils.
  auto startSigil = f->fetchSigil(start, false);
  f->onEditClick(7, 7);
  EXPECT_FALSE(f->getLocAt(7, 7));
  EXPECT_EQ(f->startLocs.size(), starts);
  EXPECT_EQ(f->endLocs.size(), ends - 1);
  EXPECT_EQ(f->locSigils.size(), sigils - 2);
  EXPECT_TRUE(startSigil->get_destroyed());
}

TEST_F(EditorTest, DraggingInEditModePaintsEverySquareEntered) {
  f->editMode = true;
  f->editTool = BattleField::EDIT_DRAW;
  f->set_editLayer(1);
  // The sample's first row is meadow; paint squares of it by a drag.
  ASSERT_EQ(sourcePixel(1, 2, 0), 0u);
  pointer.moveTo(centre(2), centre(0));
  pointer.press();
  f->updateEditor();
  for (int32_t x : {3, 4}) {
    pointer.moveTo(centre(x), centre(0));
    f->updateEditor();
  }
  for (int32_t x : {3, 4}) EXPECT_EQ(sourcePixel(1, x, 0), GRAVEL) << x;
  // The press square changed no square: it is edited by a click's release over it.
  EXPECT_EQ(sourcePixel(1, 2, 0), 0u);
  EXPECT_EQ(sourcePixel(1, 5, 0), 0u);
  // Released: moving on paints nothing more.
  pointer.release();
  pointer.moveTo(centre(6), centre(0));
  f->updateEditor();
  EXPECT_EQ(sourcePixel(1, 6, 0), 0u);

  // In edit mode a click edits and then still goes on to the chosen spell.
  auto spell = make<Spell>();
  spell->placeAnywhere = true;
  f->onSelectSpell(spell, 20);
  pointer.screen->seen.clear();
  pointer.click(centre(8), centre(0));
  EXPECT_EQ(sourcePixel(1, 8, 0), GRAVEL);
  ASSERT_FALSE(pointer.screen->seen.empty());
  EXPECT_EQ(last().name, "place_spell");
}

TEST_F(EditorTest, EditedSampleMapReadsBackWithTheSameLayersAndSquares) {
  auto [x, y] = bareSquare();
  edit(BattleField::EDIT_DRAW, 1, x, y);
  edit(BattleField::EDIT_DRAW_FILL, 2, x + 1 < f->widthInSquares ? x + 1 : x - 1, y);
  f->editTool = BattleField::EDIT_PLACE_LOC;
  f->editParamInt = 0;
  f->editParamStr = "a";
  f->onEditClick(3, 3);
  EXPECT_EQ(f->startLocs[0]->x, 3);

  const std::string folder = (root / "maps").string();
  std::filesystem::create_directories(folder);
  f->saveMap(folder, "harrow_edit");
  // Only a plain id names a file: nothing outside the folder.
  for (const char* bad : {"../escape", "a/b", "", "..", "x.y"})
    EXPECT_THROW(f->saveMap(folder, bad), vellum::core::Error) << bad;
  EXPECT_FALSE(std::filesystem::exists(root / "escape.xml"));

  auto xml = std::make_shared<vellum::xml::XmlElement>(vellum::xml::XmlElement::parse(
      [&] {
        std::ifstream in(folder + "/harrow_edit.xml");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      }(),
      folder + "/harrow_edit.xml"));
  EXPECT_EQ(xml->firstElement().print(), f->get_saveXML().print());
  auto png = BitmapData::fromFile(folder + "/harrow_edit.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width(), 4 * f->widthInSquares);

  DefaultMapInfo geometry;
  geometry.widthInSquares = f->widthInSquares;
  geometry.heightInSquares = f->heightInSquares;
  geometry.squareWidth = geometry.squareHeight = SQUARE;
  geometry.tilesPerSquare = 2;
  geometry.tilesetStyle = "ev2";
  kite::KtObject view;
  view.width = f->widthInSquares * SQUARE;
  view.height = f->heightInSquares * SQUARE;
  auto back = make<BattleField>(battle);
  back->load("easy", xml, png, geometry, view);
  ASSERT_EQ(back->tileLayers.size(), f->tileLayers.size());
  for (size_t i = 0; i < f->tileLayers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back->tileLayers[i]->rgb & 0xFFFFFFu, f->tileLayers[i]->rgb & 0xFFFFFFu);
    EXPECT_EQ(back->tileLayers[i]->asset_id, f->tileLayers[i]->asset_id);
    EXPECT_EQ(back->tileLayers[i]->size_mult, f->tileLayers[i]->size_mult);
    EXPECT_EQ(back->tileLayers[i]->sheet, f->tileLayers[i]->sheet);
    const auto& a = *back->_tileSources[i];
    const auto& b = *f->_tileSources[i];
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    int differing = 0;
    for (int32_t py = 0; py < a.height(); ++py)
      for (int32_t px = 0; px < a.width(); ++px) differing += a.getPixel(px, py) != b.getPixel(px, py);
    EXPECT_EQ(differing, 0);
  }
  back->destroy();
}

}  // namespace
}  // namespace com::corvanta::vexil
