/*
 * Feeds small XML texts to a ColorIndex and checks which swatches and palettes come back, under
 * which keys and in what order. The text goes through indexOf, which parses it and hands the root
 * element to fromXML; the lookups then read the maps that call filled. The same kColors text
 * serves several tests, so its odd entries (a repeated name, a missing name, the name "null", an
 * empty palette, a second swatch section) are each there for an expectation further down. The
 * later tests change what was handed out, merge swatches in, read a second text and destroy the
 * index.
 */
#include "kite/editors/ColorIndex.h"

#include <gtest/gtest.h>

#include "kite/editors/ColorPalette.h"

namespace kite::editors {
namespace {

using kite::addons::ui::SwatchData;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;
using Colors = SwatchData::Colors;

// parse gives a document node, so firstElement is needed to reach the root that fromXML takes.
Ref<ColorIndex> indexOf(const std::string& text) {
  auto index = make<ColorIndex>();
  index->fromXML(XmlElement::parse(text, "colors.xml").firstElement());
  return index;
}

// "Red" and "RED" share the key "red", the nameless swatch is filed under "", and the second
// swatch_data section is there to be ignored.
const char* kColors = R"(<data>
  <swatch_data>
    <swatch name="Red" c0="#FF0000" c1="0x80ff0000" c2="" c3="nonsense" c10="#00FF00"/>
    <swatch c0="blue"/>
    <swatch name="null" c0="#000001"/>
    <swatch name="RED" c0="#FF0001"/>
    <swatch name="green" c0="#00ff00"/>
  </swatch_data>
  <palette_data>
    <palette name="Warm"><swatch name="RED"/><swatch name="gone"/><swatch name="green"/></palette>
    <palette name="empty"/>
    <palette name="null"><swatch name="red"/></palette>
  </palette_data>
  <swatch_data><swatch name="late"/></swatch_data>
</data>)";

TEST(ColorIndex, ReadsSwatchesLowerCasedWithTenColours) {
  auto index = indexOf(kColors);
  ASSERT_TRUE(index->getSwatch("red"));
  EXPECT_EQ(index->getSwatch("Red"), nullptr);
  // The later of two names equal but for case is the one kept.
  EXPECT_EQ(*index->getSwatch("red")->colors, (Colors{0xFFFF0001u, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The colour word "blue" is read as opaque 0xFF0000FF.
  EXPECT_EQ(index->getSwatch("")->colors->at(0), 0xFF0000FFu);
  EXPECT_EQ(index->getSwatch("null")->colors->at(0), 0xFF000001u);
  EXPECT_EQ(index->getSwatch("late"), nullptr);

  // No later swatch replaces "a" here, so the reading of single colours shows: six digits become
  // opaque, eight keep their alpha, empty and unreadable text give 0, and c10 lies past the ten
  // colours.
  auto first = indexOf(R"(<d><swatch_data><swatch name="a" c0="#FF0000" c1="0x80ff0000" c2=""
      c3="nonsense" c9="#0000FF" c10="#00FF00"/></swatch_data></d>)");
  EXPECT_EQ(*first->getSwatch("a")->colors,
            (Colors{0xFFFF0000u, 0x80FF0000u, 0, 0, 0, 0, 0, 0, 0, 0xFF0000FFu}));
}

TEST(ColorIndex, PalettesResolveAgainstTheSwatches) {
  auto index = indexOf(kColors);
  auto warm = index->getPalette("warm");
  ASSERT_TRUE(warm);
  EXPECT_EQ(warm->name, "warm");
  ASSERT_EQ(warm->list_colors->size(), 3u);
  // A palette entry whose swatch does not exist keeps its place as null, so "green" stays at
  // position 2.
  EXPECT_EQ(warm->list_colors->at(1), nullptr);
  EXPECT_EQ(warm->toString(),
            "Pallete(warm)[(#FF0001,#000000,#000000,#000000,#000000,#000000,#000000,#000000,"
            "#000000,#000000,name=red),null,(#00FF00,#000000,#000000,#000000,#000000,#000000,"
            "#000000,#000000,#000000,#000000,name=green)]");
  EXPECT_EQ(index->getPalette("Warm"), nullptr);
  EXPECT_EQ(index->getPalette("empty"), nullptr);
  EXPECT_EQ(index->getPalette("null"), nullptr);
  EXPECT_EQ(index->getPalette(""), nullptr);

  std::vector<std::string> names;
  for (const auto& label : index->getPaletteList()) {
    EXPECT_EQ(label->name, label->label);
    names.push_back(label->name);
  }
  // "null" is listed although getPalette refuses that name, while "empty", which has no swatches,
  // is missing from both.
  EXPECT_EQ(names, (std::vector<std::string>{"warm", "null"}));
}

TEST(ColorIndex, HandsOutCopiesAndMergesSwatches) {
  auto index = indexOf(kColors);
  index->getSwatch("red")->colors->at(0) = 1;
  index->getPalette("warm")->list_colors->at(0)->colors->at(0) = 1;
  index->getSwatchList().at(2)->colors->at(0) = 1;
  EXPECT_EQ(index->getSwatch("red")->colors->at(0), 0xFFFF0001u);

  std::vector<std::string> order;
  for (const auto& s : index->getSwatchList()) order.push_back(*s->name);
  // "RED" replaced "red" without moving it, so the list still starts with "red".
  EXPECT_EQ(order, (std::vector<std::string>{"red", "", "null", "green"}));

  auto fresh = make<SwatchData>("New", std::make_shared<Colors>(Colors{5}));
  auto red = make<SwatchData>("red", std::make_shared<Colors>(Colors{7}));
  // With true the merge updates names the index already has, so "red" changes and "New" is not
  // added; with false "New" is added. Merged names keep their case, unlike names read from XML.
  index->updateFromSwatches({fresh, red}, true);
  EXPECT_EQ(index->getSwatch("New"), nullptr);
  EXPECT_EQ(*index->getSwatch("red")->colors, Colors{7});
  index->updateFromSwatches({fresh}, false);
  EXPECT_EQ(*index->getSwatch("New")->colors, Colors{5});
  EXPECT_EQ(index->getSwatch("new"), nullptr);
  // The index took a copy of the swatch, so a later change to the caller's object does not reach
  // it.
  fresh->colors->at(0) = 6;
  EXPECT_EQ(*index->getSwatch("New")->colors, Colors{5});
}

TEST(ColorIndex, ReadingAgainReplacesAndDestroyEmpties) {
  auto index = indexOf(kColors);
  index->fromXML(XmlElement::parse(
                     R"(<x><swatch_data><swatch name="only"/></swatch_data></x>)", "b.xml")
                     .firstElement());
  EXPECT_EQ(index->getSwatch("red"), nullptr);
  EXPECT_TRUE(index->getSwatch("only"));
  // The second text has no palette section, yet the old palettes go too: reading starts from empty
  // maps.
  EXPECT_EQ(index->getPalette("warm"), nullptr);

  index->destroy();
  EXPECT_EQ(index->_map_swatches, nullptr);
  // An index without maps answers empty.
  EXPECT_EQ(index->getSwatch("only"), nullptr);
  EXPECT_EQ(index->getPalette("warm"), nullptr);
  EXPECT_TRUE(index->getSwatchList().empty());
  EXPECT_TRUE(index->getPaletteList().empty());
  // Even a merge that may add does not bring the maps back after destroy.
  index->updateFromSwatches({make<SwatchData>("x")}, false);
  EXPECT_EQ(index->getSwatch("x"), nullptr);
  index->destroy();

  auto bare = indexOf("<data/>");
  EXPECT_TRUE(bare->getSwatchList().empty());
}

}  // namespace
}  // namespace kite::editors
