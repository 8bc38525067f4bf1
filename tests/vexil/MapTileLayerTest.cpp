/*
 * Checks how a tile layer is read from its XML element, ordered among others, printed and found by
 * colour. Reading supplies defaults, can derive the doodad colour from the tile colour, and turns
 * the tile's value into the path of an image. Only the choice of an HD path depends on outside
 * state, the asset library, so that test alone uses the fixture with a library of its own.
 */
#include "vexil/battle/MapTileLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kite/util/KtColor.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/MapFixture.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// Parses the text and reads its first element. The hd flag is passed on and matters only to the
// choice of the image path.
Ref<MapTileLayer> read(const std::string& xml, bool hd = false) {
  return MapTileLayer::fromXml(vellum::xml::XmlElement::parse(xml, "t.xml").firstElement(), hd);
}

// Without a value the raw id is empty, and the path is still put together around it, giving
// "tile_.png".
TEST(MapTileLayer, ATileWithoutAttributesTakesEveryDefault) {
  auto l = read("<tile/>");
  EXPECT_EQ(l->rgb, 0xFF000000u);
  EXPECT_EQ(l->doodad_rgb, 0xFF400040u);
  EXPECT_DOUBLE_EQ(l->doodad_density, 0.4);
  EXPECT_EQ(l->raw_id, "");
  EXPECT_EQ(l->asset_id, "assets/gfx/tiles/tile_.png");
  EXPECT_EQ(l->size_mult, 1);
  EXPECT_EQ(l->layer, 0);
  EXPECT_EQ(l->sheet, 0);
}

// The doodad colour has three sources. A visible one that is written is kept. If it is missing,
// unreadable or 0x00000000 while rgb is given, the tile colour darkened by a quarter is used. With
// neither attribute the fixed default 0xFF400040 stands. An unreadable rgb counts as given and
// becomes 0. Only "single", in any case, gives sheet 1.
TEST(MapTileLayer, ReadsItsAttributes) {
  struct Case {
    const char* xml;
    uint32_t rgb, doodad;
    int32_t sheet;
    const char* raw;
  };
  const uint32_t darkGreen = static_cast<uint32_t>(kite::util::KtColor(0xFF00FF00u).getDarkened(0.25));
  const Case cases[] = {
      {R"(<tile rgb="0x00FF00"/>)", 0xFF00FF00u, darkGreen, 0, ""},
      {R"(<tile rgb="0x00ff00" doodad="0x00000000"/>)", 0xFF00FF00u, darkGreen, 0, ""},
      {R"(<tile rgb="nonsense" doodad="junk"/>)", 0, static_cast<uint32_t>(kite::util::KtColor(0u).getDarkened(0.25)), 0, ""},
      {R"(<tile doodad="#112233" tile_sheet="SINGLE" value="Meadow"/>)", 0xFF000000u, 0xFF112233u, 1, "meadow"},
      {R"(<tile tile_sheet="double"/>)", 0xFF000000u, 0xFF400040u, 0, ""},
  };
  for (const auto& c : cases) {
    auto l = read(c.xml);
    EXPECT_EQ(l->rgb, c.rgb) << c.xml;
    EXPECT_EQ(l->doodad_rgb, c.doodad) << c.xml;
    EXPECT_EQ(l->sheet, c.sheet) << c.xml;
    EXPECT_EQ(l->raw_id, c.raw) << c.xml;
  }
  // Lightness times 0.75, alpha kept.
  EXPECT_EQ(darkGreen >> 24, 0xFFu);
  // The green channel goes from 255 to 255 * 0.75 = 191.25, which is stored as 191, or 0xBF.
  EXPECT_EQ(darkGreen & 0xFFFFFFu, 0x00BF00u);
  auto l = read(R"(<tile value="Gravel" doodad_density="0.9" size_mult="2" layer="-2"/>)");
  EXPECT_EQ(l->asset_id, "assets/gfx/tiles/tile_gravel.png");
  EXPECT_DOUBLE_EQ(l->doodad_density, 0.9);
  EXPECT_EQ(l->size_mult, 2);
  EXPECT_EQ(l->layer, -2);
}

TEST(MapTileLayer, SortsStablyByLayer) {
  std::vector<Ref<MapTileLayer>> layers;
  for (int32_t layer : {2, -1, 0, 2}) layers.push_back(make<MapTileLayer>(0u, "", layer));
  // Keeps hold of the first of the two layers numbered 2, since only identity can tell whether
  // equal layers kept their order.
  auto first2 = layers[0];
  // MapTileLayer::sort() gives a three-way result, while the standard algorithm wants a plain
  // "comes before", hence the comparison with 0. The layers 2, -1, 0, 2 end as -1, 0, 2, 2.
  std::stable_sort(layers.begin(), layers.end(),
                   [](const auto& a, const auto& b) { return MapTileLayer::sort(a, b) < 0; });
  EXPECT_EQ(layers[0]->layer, -1);
  EXPECT_EQ(layers[1]->layer, 0);
  EXPECT_EQ(layers[2], first2);
  EXPECT_EQ(layers[3]->layer, 2);
  EXPECT_EQ(MapTileLayer::sort(layers[2], layers[3]), 0);
  // The result is a sign and not a difference: comparing 2 with -1 gives 1, not 3.
  EXPECT_EQ(MapTileLayer::sort(layers[3], layers[0]), 1);
}

// The alpha 0x80 is dropped from the text, so two layers that differ only in alpha print alike.
TEST(MapTileLayer, TextFormShowsRgbInUpperCaseHexWithoutAlpha) {
  auto l = make<MapTileLayer>(0x80abcdefu, "assets/x.png", -3, 2, 1);
  EXPECT_EQ(l->toString(), "MTL{rgb:0xABCDEF asset_id:assets/x.png size_mult:2 layer:-3 sheet:1}");
}

// The list is searched in order, and the answer is the layer number, not the index. 0xFF444444 is
// the doodad colour of the second entry and the tile colour of the third, so the second one's 5 is
// returned. A colour that no entry has gives -1.
TEST(MapTileLayer, TheLayerOfAColourIsTheFirstWhoseTileOrDoodadColourItIs) {
  std::vector<Ref<MapTileLayer>> layers = {make<MapTileLayer>(0xFF111111u, "", 4, 1, 0, 0xFF222222u),
                                           make<MapTileLayer>(0xFF333333u, "", 5, 1, 0, 0xFF444444u),
                                           make<MapTileLayer>(0xFF444444u, "", 6)};
  EXPECT_EQ(BattleFieldUtility::getTileLayerByColor(0xFF444444u, layers), 5);
  EXPECT_EQ(BattleFieldUtility::getTileLayerByColor(0xFF111111u, layers), 4);
  EXPECT_EQ(BattleFieldUtility::getTileLayerByColor(0xFF999999u, layers), -1);
}

// The fixture starts with an empty default library, so an image exists only if the test adds it.
class MapTileLayerHdTest : public test::MapFixture {};

TEST_F(MapTileLayerHdTest, TheHdPathOnlyWhenThatImageExists) {
  // Meadow alone gets an HD image. Gravel therefore falls back to the ordinary path even when HD
  // is asked for.
  addSheet("assets/gfx/tiles/hd/tile_meadow.png", 2, 2);
  EXPECT_EQ(MapTileLayer::getTileAssetId("meadow", true), "assets/gfx/tiles/hd/tile_meadow.png");
  EXPECT_EQ(MapTileLayer::getTileAssetId("meadow", false), "assets/gfx/tiles/tile_meadow.png");
  EXPECT_EQ(MapTileLayer::getTileAssetId("gravel", true), "assets/gfx/tiles/tile_gravel.png");
  // The value is put in lower case before the library is asked, so MEADOW finds the image of
  // meadow.
  EXPECT_EQ(read(R"(<tile value="MEADOW"/>)", true)->asset_id, "assets/gfx/tiles/hd/tile_meadow.png");
}

}  // namespace
}  // namespace com::corvanta::vexil
