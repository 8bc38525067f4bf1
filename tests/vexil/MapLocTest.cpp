/*
 * Checks how a map location is read from an XML element, built directly, and written back to XML.
 * Reading turns the element's name into the kind, fills gaps with defaults and gathers child
 * elements as extra records, while building directly takes its arguments as they are. The two
 * paths differ in letter case and in alpha, so several expectations here hold for one of them
 * only. Everything works on text in memory, without a fixture or shared state.
 */
#include "vexil/battle/MapLoc.h"

#include <gtest/gtest.h>

#include <string>

#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {
namespace {

using vellum::xml::XmlElement;

// The parse gives a document, so its first element is the location that fromXML() wants.
vellum::core::Ref<MapLoc> read(const std::string& xml) {
  return MapLoc::fromXML(XmlElement::parse(xml, "test.xml").firstElement());
}

// One element and what it should become. The colour is compared in full, so a row also fixes
// whether the alpha byte is set.
struct LocCase {
  const char* xml;
  int32_t x, y, type;
  const char* name;
  uint32_t rgb;
};

// A missing coordinate becomes -1, but one that is no number becomes 0, and "0x10" is read as 16.
// An unknown element such as gate counts as START, id stands in for a missing name, and names are
// put in lower case. A colour written out gains full alpha, while a letter's default has none:
// "0xff0000" gives 0xFFFF0000, yet a bare "a" gives 0xFF0000. An empty rgb counts as missing.
TEST(MapLoc, ReadsKindNamePlaceAndColourWithTheLettersDefaults) {
  const LocCase cases[] = {
      {R"(<start name="A" x="3" y="4"/>)", 3, 4, MapLoc::START, "a", 0xFF0000},
      {R"(<end id="c"/>)", -1, -1, MapLoc::END, "c", 0x888800},
      {R"(<start name="a" rgb="0xff0000"/>)", -1, -1, MapLoc::START, "a", 0xFFFF0000},
      {R"(<start name="a" rgb="0x000000"/>)", -1, -1, MapLoc::START, "a", 0xFF000000},
      {R"(<start name="f"/>)", -1, -1, MapLoc::START, "f", 0},
      {R"(<boss name="a"/>)", -1, -1, MapLoc::BOSS, "a", 0},
      {R"(<gate name="b"/>)", -1, -1, MapLoc::START, "b", 0x00FFFF},
      {R"(<start name="e" rgb="#00ff00"/>)", -1, -1, MapLoc::START, "e", 0xFF00FF00},
      {R"(<end name="d" rgb=""/>)", -1, -1, MapLoc::END, "d", 0x008800},
      {R"(<teleport name="t" x="lots"/>)", 0, -1, MapLoc::TELEPORT, "t", 0},
      {R"(<ally name="z" x="-2" y="0x10"/>)", -2, 16, MapLoc::ALLY, "z", 0},
  };
  for (const auto& c : cases) {
    auto loc = read(c.xml);
    EXPECT_EQ(loc->x, c.x) << c.xml;
    EXPECT_EQ(loc->y, c.y) << c.xml;
    EXPECT_EQ(loc->type, c.type) << c.xml;
    EXPECT_EQ(loc->name, c.name) << c.xml;
    EXPECT_EQ(loc->rgb, c.rgb) << c.xml;
    // Without child elements there is no list at all, not an empty one, so users of extraData have
    // to test it first.
    EXPECT_FALSE(loc->extraData) << c.xml;
  }
}

// An end has its start's hue with each 0xFF channel lowered to 0x88, so "c" goes from 0xFFFF00 to
// 0x888800.
TEST(MapLoc, DefaultColoursOfEveryLetterForStartAndEnd) {
  const char* letters[] = {"a", "b", "c", "d", "e"};
  const uint32_t starts[] = {0xFF0000, 0x00FFFF, 0xFFFF00, 0x00FF00, 0xFF00FF};
  const uint32_t ends[] = {0x880000, 0x008888, 0x888800, 0x008800, 0x880088};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(vellum::core::make<MapLoc>(0, 0, MapLoc::START, letters[i])->rgb, starts[i]);
    EXPECT_EQ(vellum::core::make<MapLoc>(0, 0, MapLoc::END, letters[i])->rgb, ends[i]);
  }
  // The constructor compares the name as given, so "A" finds no default. The reader lowers the
  // name first, which is why name="A" does get red in the table above.
  EXPECT_EQ(vellum::core::make<MapLoc>(0, 0, MapLoc::START, "A")->rgb, 0u) << "exact name";
  // A colour passed in wins over the letter's and is kept without adding alpha.
  EXPECT_EQ(vellum::core::make<MapLoc>(0, 0, MapLoc::START, "a", 0x123456)->rgb, 0x123456u);
}

TEST(MapLoc, KeepsClassHandleInLowerCaseAndDifficultyTextsAsWritten) {
  auto loc = read(R"(<ally name="x" char_class="ARCHER" char_handle="Wren" casual="Lv1" easy="2"
                          medium="M" hard="h"/>)");
  EXPECT_EQ(loc->char_class, "archer");
  EXPECT_EQ(loc->char_handle, "wren");
  EXPECT_EQ(loc->data_casual, "Lv1");
  EXPECT_EQ(loc->data_easy, "2");
  EXPECT_EQ(loc->data_medium, "M");
  EXPECT_EQ(loc->data_hard, "h");
}

// Each child becomes a record of strings holding its attributes and its element name under
// "nodeName". The skill has three attributes and so four entries, the bare note just one.
TEST(MapLoc, ChildElementsBecomeExtraRecordsAndDestroyDropsThem) {
  auto loc = read(R"(<ally name="x"><skill type="attack" id="bolt" level="2"/><note/></ally>)");
  ASSERT_TRUE(loc->extraData);
  ASSERT_EQ(loc->extraData->size(), 2u);
  const auto& skill = (*loc->extraData)[0];
  EXPECT_EQ(skill->get("nodeName").as<std::string>(), "skill");
  EXPECT_EQ(skill->get("type").as<std::string>(), "attack");
  EXPECT_EQ(skill->get("id").as<std::string>(), "bolt");
  EXPECT_EQ(skill->get("level").as<std::string>(), "2");
  EXPECT_EQ(skill->size(), 4u);
  EXPECT_EQ((*loc->extraData)[1]->size(), 1u);
  EXPECT_EQ((*loc->extraData)[1]->get("nodeName").as<std::string>(), "note");
  loc->destroy();
  EXPECT_FALSE(loc->extraData);
  // A second destroy() must do no harm once the records are gone.
  loc->destroy();
}

TEST(MapLoc, AColourThatIsNoColourStopsTheReading) {
  // The exception is caught by hand because its message is checked as well, and FAIL() reports the
  // case where nothing is thrown.
  try {
    read(R"(<start name="a" rgb="0xnothex"/>)");
    FAIL() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "U.parseHex() unable to parse hex String 0xnothex");
  }
}

// Place, kind, name and difficulty text survive the round trip, but a colour of 0 does not: it is
// written as "0x000000", and six digits read back with full alpha.
TEST(MapLoc, WritesWhatItReadsBack) {
  auto boss = vellum::core::make<MapLoc>(5, 6, MapLoc::BOSS, "ogre");
  boss->data_easy = "3";
  auto xml = boss->toXML();
  EXPECT_EQ(xml.name(), "boss");
  EXPECT_EQ(xml.attribute("x"), "5");
  EXPECT_EQ(xml.attribute("y"), "6");
  EXPECT_EQ(xml.attribute("name"), "ogre");
  EXPECT_EQ(xml.attribute("rgb"), "0x000000");
  // The class and the handle are written even when empty, whereas a difficulty without text is
  // left out.
  EXPECT_TRUE(xml.hasAttribute("char_class"));
  EXPECT_EQ(xml.attribute("char_handle"), "");
  EXPECT_EQ(xml.attribute("easy"), "3");
  for (const char* d : {"casual", "medium", "hard"}) EXPECT_FALSE(xml.hasAttribute(d)) << d;
  auto back = MapLoc::fromXML(xml);
  EXPECT_EQ(back->x, 5);
  EXPECT_EQ(back->y, 6);
  EXPECT_EQ(back->type, MapLoc::BOSS);
  EXPECT_EQ(back->name, "ogre");
  EXPECT_EQ(back->rgb, 0xFF000000u) << "\"0x000000\" reads back as opaque black";
  EXPECT_EQ(back->data_easy, "3");

  auto start = vellum::core::make<MapLoc>(1, 2, MapLoc::START, "a", 0xFF00FF00u, "Archer", "w");
  // A colour with alpha is written with eight digits and so comes back unchanged. One whose alpha
  // is 0 gets six.
  EXPECT_EQ(start->toXML().attribute("rgb"), "0xFF00FF00");
  EXPECT_EQ(MapLoc::fromXML(start->toXML())->rgb, 0xFF00FF00u);
  EXPECT_EQ(vellum::core::make<MapLoc>(0, 0, MapLoc::START, "a")->toXML().attribute("rgb"),
            "0xFF0000");
}

}  // namespace
}  // namespace com::corvanta::vexil
