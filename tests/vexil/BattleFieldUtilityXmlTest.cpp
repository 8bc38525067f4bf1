// The battle map reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/MapFixture.h"
#include "vexil/party/PartyData.h"
#include "vexil/PartyFixture.h"
#include "vexil/party/SkillLevels.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Ref;

// Feeds small XML maps to the battle map reader and checks the record that comes back: lists,
// defaults, ordering, and what a difficulty leaves out. Most tests go through a helper that wraps
// a body in a root element and passes on the difficulty and offsets. Without a difficulty no start
// is pruned and no feature is read, so tests of those rules must name one. Malformed colours and
// oversized lists are expected to throw, while other odd values fall back to defaults. A second
// fixture at the end supplies a party, which the copying of skills and levels looks up through the
// hub.
class BattleFieldUtilityXmlTest : public test::MapFixture {
 protected:
  static Ref<BattleMapData> read(const std::string& body, const std::string& difficulty = "unknown",
                                 int32_t ox = 0, int32_t oy = 0) {
    // The path given here matters: the reader puts it in front of its colour errors, and the bad
    // colour test compares the whole message.
    auto doc = vellum::xml::XmlElement::parse("<data>" + body + "</data>", "assets/maps/t.xml");
    return BattleFieldUtility::processXml(doc, ox, oy, difficulty);
  }
  // A pruned start leaves a null in its slot, shown here as "-", so the expected lists check
  // positions as well as names.
  static std::vector<std::string> startNames(const BattleMapData& map) {
    std::vector<std::string> names;
    for (const auto& l : map.startLocs) names.push_back(l ? l->name : "-");
    return names;
  }
};

// Padding is a real record of zeros even when the element is missing, but the protected hero stays
// null, so callers must test for it.
TEST_F(BattleFieldUtilityXmlTest, AnEmptyDocumentGivesAnEmptyRecord) {
  auto map = read("");
  EXPECT_TRUE(map->startLocs.empty());
  EXPECT_TRUE(map->tileLayers.empty());
  EXPECT_TRUE(map->tweaks.empty());
  EXPECT_EQ(map->music, "");
  EXPECT_FALSE(map->mcguffin);
  EXPECT_EQ(map->padding->top + map->padding->left + map->padding->right + map->padding->bottom, 0);
}

// Repeated elements are treated differently: the first music and the first padding win, while
// conditions and absent classes gather across all their elements. Text is lower-cased, and a
// condition the reader doesn't know becomes "unknown" instead of being dropped.
TEST_F(BattleFieldUtilityXmlTest, ReadsTheRootElements) {
  auto map = read(R"(<music value="Battle_A"/><music value="other"/>
      <victory><condition value="KILL_ALL"/><condition value="survive"/></victory>
      <failure value="kill_all"/><failure value="x"/>
      <absent><_class id="Archer"/></absent><absent><_class id="mage"/></absent>
      <padding left="2"/><padding top="9"/>
      <artlayers><artlayer id="Tree" x="1" y="2" layer="3"/><artlayer name="rock" id="no"/></artlayers>)");
  EXPECT_EQ(map->music, "battle_a");
  EXPECT_EQ(map->victoryConditions, (std::vector<std::string>{"kill_all", "unknown"}));
  EXPECT_EQ(map->failureConditions, (std::vector<std::string>{"kill_all", "unknown"}));
  EXPECT_EQ(map->absentCharacterClasses, (std::vector<std::string>{"archer", "mage"}));
  EXPECT_EQ(map->padding->left, 2);
  EXPECT_EQ(map->padding->top, 0) << "only the first padding counts";
  EXPECT_EQ(map->padding->right, 0);
  ASSERT_EQ(map->artLayers.size(), 2u);
  EXPECT_EQ(map->artLayers[0]->asset, "tree");
  EXPECT_EQ(map->artLayers[0]->x, 1);
  EXPECT_EQ(map->artLayers[0]->layer, 3);
  // When an art layer has both attributes, name wins over id.
  EXPECT_EQ(map->artLayers[1]->asset, "rock");
  EXPECT_EQ(map->artLayers[1]->layer, 0);
}

// The count follows the colon. With no colon, or no attribute at all, it is 1; with a colon but no
// readable number it is 0. Hex is accepted, so "n:0x2" gives 2. The feature name keeps its case,
// unlike most text in the map.
TEST_F(BattleFieldUtilityXmlTest, TweakFeatureCounts) {
  struct Case {
    const char* attr;
    const char* feature;
    int32_t count;
  };
  const Case cases[] = {{R"(feature="Crater:3")", "Crater", 3}, {R"(feature="n:")", "n", 0},
                        {R"(feature="n")", "n", 1},               {R"(feature="n:x")", "n", 0},
                        {"", "", 1},                              {R"(feature="n:0x2")", "n", 2}};
  for (const auto& c : cases) {
    auto map = read(std::string("<tiles><tweak_tile ") + c.attr + "/></tiles>");
    ASSERT_EQ(map->tweaks.size(), 1u);
    EXPECT_EQ(map->tweaks[0]->feature, c.feature) << c.attr;
    EXPECT_EQ(map->tweaks[0]->featureCount, c.count) << c.attr;
  }
}

TEST_F(BattleFieldUtilityXmlTest, TweakColours) {
  auto map = read(R"(<tiles><tweak_tile rgb="0x102030" look="#FF405060" walk=""/></tiles>)");
  ASSERT_EQ(map->tweaks.size(), 1u);
  // Six digits gain a full alpha, so 0x102030 becomes 0xFF102030; eight digits keep the alpha they
  // bring. An empty or missing colour is null, which keeps it distinct from black.
  EXPECT_EQ(map->tweaks[0]->rgb, 0xFF102030u);
  EXPECT_EQ(map->tweaks[0]->look, 0xFF405060u);
  EXPECT_FALSE(map->tweaks[0]->walk);
  EXPECT_FALSE(read("<tiles><tweak_tile/></tiles>")->tweaks[0]->rgb);
}

TEST_F(BattleFieldUtilityXmlTest, ABadColourNamesTheFileAndGivesNoRecord) {
  // The tweak reader lower-cases its colours, the location reader takes them as written.
  const std::pair<const char*, const char*> cases[] = {
      {R"(<tiles><tweak_tile rgb="0xGG0000"/></tiles>)", "0xgg0000"},
      {R"(<tiles><start name="a" rgb="0xGG0000"/></tiles>)", "0xGG0000"}};
  for (const auto& [body, text] : cases) {
    try {
      read(body);
      // Reached only if the read returns normally, so a reader that quietly accepted the bad
      // colour would fail here.
      FAIL() << body;
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(),
                std::string("assets/maps/t.xml: U.parseHex() unable to parse hex String ") + text)
          << body;
    }
  }
}

TEST_F(BattleFieldUtilityXmlTest, TileLayersTheDefaultFirstSortedStably) {
  auto map = read(R"(<tiles default="Meadow"><tile value="a" layer="2"/><tile value="b" layer="-2"/>
      <tile value="c"/><tile value="d" layer="2"/></tiles>)");
  std::vector<std::string> order;
  for (const auto& l : map->tileLayers) order.push_back(l->raw_id + ":" + std::to_string(l->layer));
  // Layers sort by number, and the default takes part at -1, between b at -2 and c at 0. Its
  // raw_id is empty, hence ":-1". a and d share layer 2 and keep document order, which an unstable
  // sort could swap.
  EXPECT_EQ(order, (std::vector<std::string>{"b:-2", ":-1", "c:0", "a:2", "d:2"}));
  const auto& def = map->tileLayers[1];
  EXPECT_EQ(def->asset_id, "assets/gfx/tiles/tile_meadow.png");
  EXPECT_EQ(def->rgb, 0u);
  EXPECT_EQ(def->sheet, 1);
  EXPECT_EQ(def->size_mult, 1);
  EXPECT_EQ(def->doodad_rgb, 0xFF400040u);
  EXPECT_DOUBLE_EQ(def->doodad_density, 1.0);
  EXPECT_EQ(read(R"(<tiles default="x"/>)")->tileLayers.size(), 1u);
}

TEST_F(BattleFieldUtilityXmlTest, LocationsAreOffsetAndEndsNeedAStart) {
  auto map = read(R"(<tiles><start name="a" x="5" y="4"/><end name="a" x="1" y="1"/>
      <ally name="h" x="0" y="0"/><teleport name="t"/><boss name="b" x="2" y="2"/></tiles>)",
                  "unknown", 2, 3);
  ASSERT_EQ(map->startLocs.size(), 1u);
  // The offset is added to the written position: 5 + 2 = 7 across and 4 + 3 = 7 down.
  EXPECT_EQ(map->startLocs[0]->x, 7);
  EXPECT_EQ(map->startLocs[0]->y, 7);
  EXPECT_EQ(map->endLocs[0]->x, 3);
  ASSERT_EQ(map->otherLocs.size(), 3u);
  // The other locations are grouped by kind, bosses, then teleports, then allies, whatever their
  // order in the document.
  EXPECT_EQ(map->otherLocs[0]->name, "b");
  EXPECT_EQ(map->otherLocs[1]->name, "t");
  // A missing coordinate counts as -1 before the offset, so -1 + 2 = 1.
  EXPECT_EQ(map->otherLocs[1]->x, 1);
  EXPECT_EQ(map->otherLocs[2]->name, "h");
  // With no start in the document, its ends are dropped as well.
  EXPECT_TRUE(read(R"(<tiles><end name="a"/></tiles>)")->endLocs.empty());
}

// A start survives when its name occurs somewhere in the loc texts of the waves chosen for the
// difficulty. With "b,c" at medium, b and c are found, while a and ab are not. The match is on
// text, not on whole names, so a short start name can be kept by a longer one that contains it.
TEST_F(BattleFieldUtilityXmlTest, StartPruning) {
  const std::string starts =
      R"(<tiles><start name="a"/><start name="b"/><start name="c"/><start name="ab"/></tiles>)";
  struct Case {
    const char* waves;
    const char* difficulty;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      // No waves, or no difficulty: nothing is pruned.
      {"", "easy", {"a", "b", "c", "ab"}},
      {R"(<waves diff="easy"><wave loc="c"/></waves>)", "unknown", {"a", "b", "c", "ab"}},
      // Substrings of the joined texts: "ab" keeps "a", "b" and "ab".
      {R"(<waves diff="easy"><wave loc="ab"/></waves>)", "easy", {"a", "b", "-", "ab"}},
      // Casual reads the easy waves, in any spelling the difficulty reader knows.
      {R"(<waves diff="E"><wave loc="c"/></waves><waves diff="hard"><wave loc="a"/></waves>)",
       "casual", {"-", "-", "c", "-"}},
      {R"(<waves diff="casual"><wave loc="c"/></waves>)", "casual", {"-", "-", "-", "-"}},
      // Case-sensitive.
      {R"(<waves diff="hard"><wave loc="C"/></waves>)", "hard", {"-", "-", "-", "-"}},
      // No waves of the difficulty: every named start goes.
      {R"(<waves diff="easy"><wave loc="a"/></waves>)", "special", {"-", "-", "-", "-"}},
      // Several names in one loc, and repeated waves.
      {R"(<waves diff="medium"><wave loc="b,c"/><wave loc="b,c"/><wave/></waves>)", "medium",
       {"-", "b", "c", "-"}},
  };
  for (const auto& c : cases) {
    auto map = read(starts + c.waves, c.difficulty);
    EXPECT_EQ(startNames(*map), c.kept) << c.waves << " at " << c.difficulty;
  }
}

// A flag counts as set for "TRUE" and "1" but not for "yes", so hard gets nothing. Casual shares
// the easy flag. Special takes every feature whatever its flags, which is why the rock appears
// there, and an unknown difficulty takes none.
TEST_F(BattleFieldUtilityXmlTest, FeaturesOfTheDifficulty) {
  const std::string features = R"(<features><feature name="Well" x="3" y="4" easy="TRUE"/>
      <feature id="tree" medium="1"/><feature name="rock" hard="yes"/></features>)";
  struct Case {
    const char* difficulty;
    std::vector<std::string> assets;
  };
  const Case cases[] = {{"unknown", {}},     {"casual", {"well"}}, {"easy", {"well"}},
                        {"medium", {"tree"}}, {"hard", {}},         {"special", {"well", "tree", "rock"}}};
  for (const auto& c : cases) {
    auto map = read(features, c.difficulty);
    std::vector<std::string> assets;
    for (const auto& f : map->features) {
      assets.push_back(f->asset);
      EXPECT_EQ(f->layer, -1);
    }
    EXPECT_EQ(assets, c.assets) << c.difficulty;
  }
  auto map = read(features, "easy", 5, 5);
  EXPECT_EQ(map->features[0]->x, 3) << "features are not offset";
  EXPECT_EQ(map->features[0]->y, 4);
}

TEST_F(BattleFieldUtilityXmlTest, TheProtectedHero) {
  auto m = read(R"(<mcguffin><character char_class="Keeper" handle="Wren"/><level level="0"/></mcguffin>)")
               ->mcguffin;
  ASSERT_TRUE(m);
  EXPECT_EQ(m->characterClass, "keeper");
  EXPECT_EQ(m->characterHandle, "wren");
  // A written level of 0 is kept, not mistaken for a missing one, whose fallback is 1.
  EXPECT_EQ(m->level, 0);
  EXPECT_FALSE(m->attacks);
  auto d = read(R"(<mcguffin><character/><level copy_from="archer_nobody"/><skills copy_from="x"/></mcguffin>)")
               ->mcguffin;
  // Empty character attributes fall back to "mcguffin" for both class and handle, and a copy_from
  // that matches nobody leaves the skills null.
  EXPECT_EQ(d->characterClass, "mcguffin");
  EXPECT_EQ(d->characterHandle, "mcguffin");
  EXPECT_EQ(d->level, 1) << "no party character of that name";
  EXPECT_FALSE(d->passives);
}

TEST_F(BattleFieldUtilityXmlTest, ReadsInsideAWrappingDocumentAndCapsItsLists) {
  auto doc = vellum::xml::XmlElement::parse("<data><music value=\"m\"/></data>", "x.xml");
  EXPECT_EQ(BattleFieldUtility::processXml(doc)->music, "m");
  std::string many = "<tiles>";
  // The loop runs to the limit inclusive, so it writes one tile more than allowed. The waves below
  // are built the same way.
  for (size_t i = 0; i <= BattleFieldUtility::MAX_TILE_LAYERS; ++i) many += "<tile/>";
  EXPECT_THROW(read(many + "</tiles>"), vellum::core::Error);
  std::string waves = "<tiles><start name=\"a\"/></tiles><waves diff=\"easy\">";
  for (size_t i = 0; i <= BattleFieldUtility::MAX_ITEMS; ++i) waves += "<wave loc=\"a\"/>";
  EXPECT_THROW(read(waves + "</waves>", "easy"), vellum::core::Error);
  EXPECT_NO_THROW(read(waves + "</waves>", "hard")) << "only the waves of the difficulty count";
}

class BattleFieldUtilityPartyTest : public testing::PartyFixture {};

TEST_F(BattleFieldUtilityPartyTest, TheProtectedHeroCopiesSkillsAndLevelFromAPartyCharacter) {
  // The party must be in the hub before any map is read, since copy_from is resolved while
  // reading.
  hub->party_data = vellum::core::make<PartyData>();
  auto wren = knight("wren", 7);
  hub->party_data->addCharacter(wren);
  auto read = [](const std::string& body) {
    return BattleFieldUtility::processXml(
               vellum::xml::XmlElement::parse("<data><mcguffin>" + body + "</mcguffin></data>", "m.xml"))
        ->mcguffin;
  };
  // copy_from joins class and handle with an underscore, so "knight_wren" finds the level 7 knight
  // added above.
  auto m = read(R"(<skills copy_from="knight_wren"/><level copy_from="knight_wren"/>)");
  EXPECT_EQ(m->level, 7);
  ASSERT_TRUE(m->attacks);
  EXPECT_EQ(*m->attacks, wren->skillLevels->attacks);
  EXPECT_EQ(*m->passives, wren->skillLevels->passives);
  // A written level takes precedence over a copied one: 3 stands, although wren is at 7.
  EXPECT_EQ(read(R"(<level level="3" copy_from="knight_wren"/>)")->level, 3);
  EXPECT_EQ(read(R"(<level copy_from="knight_nobody"/>)")->level, 1);
  EXPECT_FALSE(read(R"(<skills copy_from="knight"/>)")->attacks) << "fewer than two parts";
}

}  // namespace
}  // namespace com::corvanta::vexil
