/*
 * Feeds small XML documents to IndexData and checks the records it builds: sites, rewards, battle
 * settings, terrain, interactives and hints. The first tests parse strings directly through
 * indexOf and errorOf, so they need no files. Those on IndexFilesTest go through the asset
 * library, where _new reads the map index and a later init reads the bonus table. The last test
 * calls the static siteOutside, which judges parsed XML without building an IndexData. Expected
 * rewards are mostly compared as the text of toString, so a change to that format breaks many
 * checks at once.
 */
#include "vexil/data/IndexData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vexil/UserFoldersFixture.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// The body is wrapped in the root element, so a test writes only the children it needs. The
// document name given here comes back as the prefix of the error messages compared below.
Ref<IndexData> indexOf(const std::string& body) {
  return make<IndexData>(
      XmlElement::parse("<index>" + body + "</index>", "test/index.xml").firstElement());
}

// Gives the message of the error that reading the body raises. When nothing is thrown the answer
// is "no error", so the comparison fails with a readable text; exceptions of other types pass
// through to the test runner.
std::string errorOf(const std::string& body) {
  try {
    indexOf(body);
  } catch (const Error& e) {
    return e.message();
  }
  return "no error";
}

// A null list and an empty one both come out as an empty vector, so tests that care about the
// difference compare the pointer with nullptr themselves.
std::vector<std::string> describe(const std::shared_ptr<PearlData::Rewards>& list) {
  std::vector<std::string> out;
  if (list)
    for (const auto& r : *list) out.push_back(r->toString());
  return out;
}

// The attribute is spelled "supressed" in the XML while the field is suppressed; the data and the
// reader must agree on the odd spelling.
TEST(IndexData, ReadsASiteFieldByField) {
  auto index = indexOf(R"(
    <new_game_plus allow="True"/>
    <overworld width="640" height="480"/>
    <pearl_data>
      <pearl level="Level 1" level_id="Forest_1" _x="12.5" _y="-3" id="0" description="Trees"
             _type="battle" destroy_desc="Ashes" supressed="1" optional="true" button_text="Go"/>
    </pearl_data>)");
  EXPECT_TRUE(index->allow_new_game_plus);
  EXPECT_EQ(index->terrainWidth, 640);
  EXPECT_EQ(index->terrainHeight, 480);
  ASSERT_EQ(index->pearls->size(), 1u);
  const Ref<PearlData>& p = (*index->pearls)[0];
  // level and level_id are lower-cased on reading, while description, destroy_desc and button_text
  // keep their case.
  EXPECT_EQ(p->level, "level 1");
  EXPECT_EQ(p->level_id, "forest_1");
  EXPECT_DOUBLE_EQ(p->mapCoords->x, 12.5);
  EXPECT_DOUBLE_EQ(p->mapCoords->y, -3);
  EXPECT_EQ(p->id, 0);
  EXPECT_EQ(p->description, "Trees");
  EXPECT_EQ(p->type, "battle");
  EXPECT_EQ(p->destroy_desc, "Ashes");
  EXPECT_TRUE(p->suppressed);
  EXPECT_TRUE(p->optional);
  EXPECT_EQ(p->button_text, "Go");
  EXPECT_FALSE(p->str_id.has_value());
  EXPECT_EQ(p->litState, 0);
  // A site without rewards still offers casual and easy. The flags for medium and hard stay off
  // until a reward of that difficulty is read.
  EXPECT_TRUE(p->hasCasual && p->hasEasy);
  EXPECT_FALSE(p->hasMed || p->hasHard);
  EXPECT_EQ(p->list_rewards, nullptr);
  EXPECT_EQ(p->list_plus_rewards, nullptr);
  EXPECT_EQ(index->pearl_index->at("forest_1"), p);
  // The lookup does not lower-case its argument, though the stored id was lowered. Callers must
  // pass "forest_1"; "Forest_1" finds nothing.
  EXPECT_EQ(index->getPearlData("forest_1"), p);
  EXPECT_EQ(index->getPearlData("Forest_1"), nullptr);
}

TEST(IndexData, BattleSettings) {
  struct Case {
    const char* battle;
    double hp, atk;
    int32_t tiles;
    const char* style;
  };
  // The rows show how the defaults give way. A casual element without attributes halves both
  // multipliers, whereas no casual element leaves them at 1. A text that is no number, atk='x',
  // becomes NaN. A tileset_style alone is ignored and "ev2" stays; it counts only beside
  // tiles_per_square, and then "Iso" is stored as "iso".
  const Case cases[] = {
      {"", 1, 1, 1, "ev2"},
      {"<battle/>", 1, 1, 1, "ev2"},
      {"<battle><casual/></battle>", 0.5, 0.5, 1, "ev2"},
      {"<battle><casual hp='0.25' atk='x'/></battle>", 0.25, NAN, 1, "ev2"},
      {"<battle><tileset_style value='Iso'/></battle>", 1, 1, 1, "ev2"},
      {"<battle><tiles_per_square value='2'/><tileset_style value='Iso'/></battle>", 1, 1, 2,
       "iso"},
      {"<battle><tiles_per_square/><tileset_style/></battle>", 1, 1, 1, "ev2"},
  };
  for (const Case& c : cases) {
    auto index = indexOf(c.battle);
    // NaN is unequal to itself, so the equality check would fail on that row and it needs its own
    // branch.
    if (std::isnan(c.atk))
      EXPECT_TRUE(std::isnan(index->CASUAL_ENEMY_ATK_MULT)) << c.battle;
    else
      EXPECT_DOUBLE_EQ(index->CASUAL_ENEMY_ATK_MULT, c.atk) << c.battle;
    EXPECT_DOUBLE_EQ(index->CASUAL_ENEMY_HP_MULT, c.hp) << c.battle;
    EXPECT_EQ(index->tiles_per_square, c.tiles) << c.battle;
    EXPECT_EQ(index->tileset_style, c.style) << c.battle;
  }
  // Once tiles_per_square is given, tileset_style becomes mandatory, and the error names the file
  // and the missing element.
  EXPECT_EQ(errorOf("<battle><tiles_per_square value='2'/></battle>"),
            "test/index.xml: battle is missing element tileset_style");
}

// The list is indexed by id, not by document order. The highest id here is 5, so it has 6 slots,
// and slot 3 is null because no site claims it. Code that walks the list must expect such gaps.
TEST(IndexData, SitesByIdAndLevel) {
  auto index = indexOf(R"(<pearl_data>
      <pearl level_id="a" id="0"/><pearl level_id="b" id="2"/><pearl level_id="c" id="5"/>
      <pearl level_id="d" id="2"/><pearl level_id="c" id="4"/><pearl level_id="Level1" id="1"/>
    </pearl_data>)");
  ASSERT_EQ(index->pearls->size(), 6u);
  EXPECT_EQ((*index->pearls)[3], nullptr);
  // Sites "b" and "d" both have id 2. The slot keeps the later one, "d", but pearl_index is keyed
  // by level_id and so still holds "b": the two containers can disagree.
  EXPECT_EQ((*index->pearls)[2]->level_id, "d") << "a later site of the same id replaces";
  EXPECT_EQ(index->pearl_index->at("b")->id, 2) << "the replaced site stays in the map";
  EXPECT_EQ(index->getPearlDataByIndex(3), nullptr);
  EXPECT_EQ(index->getPearlDataByIndex(5)->level_id, "c");
  // Level "c" is given twice, with the ids 5 and 4, and both stay in the list. A lookup by level
  // finds the one in slot 4.
  EXPECT_EQ(index->getPearlData("c")->id, 4) << "the lower id comes first in the list";
  EXPECT_EQ(index->pearl_index->at("c")->id, 4);
  EXPECT_EQ(index->getPearlData("level1")->id, 1);
  EXPECT_EQ(index->getPearlData("Level1"), nullptr);
  EXPECT_EQ(index->getPearlData("zzz"), nullptr);
}

// The list grows to the highest id plus one, so the upper bound also caps its length: id 4095 is
// the last one accepted and gives 4096 slots. The message names the site by its level_id.
TEST(IndexData, SiteIdsOutsideTheirRangeAreRefused) {
  EXPECT_EQ(errorOf("<pearl_data><pearl level_id='far' id='4096'/></pearl_data>"),
            "test/index.xml: pearl far has the id 4096, outside 0 to 4095");
  EXPECT_EQ(errorOf("<pearl_data><pearl level_id='neg' id='-1'/></pearl_data>"),
            "test/index.xml: pearl neg has the id -1, outside 0 to 4095");
  EXPECT_EQ(indexOf("<pearl_data><pearl id='4095'/></pearl_data>")->pearls->size(), 4096u);
}

// An easy reward also adds a casual one right after it, worth half, with a half going up: 100
// gives 50, 5 gives 3 and 1 gives 1. That is why six rewards for site 0 make eight entries.
TEST(IndexData, RewardsPerDifficulty) {
  auto index = indexOf(R"(
    <pearl_data><pearl level_id="a" id="0"/><pearl level_id="b" id="1"/></pearl_data>
    <reward_data>
      <reward pearl_id="0" diff="E" type="XP" value="100"/>
      <reward pearl_id="0" diff="easy" type="gold" value="5" win_type="Perfect"/>
      <reward pearl_id="0" diff="med" type="item" value="weapon_sword_3"/>
      <reward pearl_id="0" diff="special" type="progress" win_type="no_deaths"/>
      <reward pearl_id="0" diff="casual" type="xp" value="1"/>
      <reward pearl_id="0" diff="brutal" type="xp" value="1"/>
      <reward pearl_id="3" diff="hard" type="xp" value="1"/>
      <reward pearl_id="-1" diff="hard" type="xp" value="1"/>
      <plus_reward pearl_id="1" diff="hard" type="xp" value="7"/>
      <plus_reward pearl_id="9" diff="hard" type="xp" value="7"/>
      <plus_reward pearl_id="1" diff="easy" type="xp" value="1"/>
    </reward_data>)");
  const Ref<PearlData>& a = (*index->pearls)[0];
  const Ref<PearlData>& b = (*index->pearls)[1];
  // "E" and "med" are read as easy and medium, and the unrecognised "brutal" is kept as unknown.
  // The win type "Perfect" does not appear as text; it turns the false in the sixth place to true,
  // while "no_deaths" stays in the fifth.
  EXPECT_EQ(describe(a->list_rewards),
            (std::vector<std::string>{
                "[xp,100,+ 100 XP,easy,,false,null,0,]",
                "[xp,50,+ 50 XP,casual,,false,null,0,]",
                "[gold,5,+ 5 SCRAP,easy,,true,null,0,]",
                "[gold,3,+ 3 SCRAP,casual,,true,null,0,]",
                "[item,weapon_sword_3,   {ERROR},medium,,false,null,1,]",
                "[progress,,Unlocks next level,special,no_deaths,false,null,0,]",
                "[xp,1,+ 1 XP,casual,,false,null,0,]",
                "[xp,1,+ 1 XP,unknown,,false,null,0,]",
            }));
  EXPECT_EQ(a->list_plus_rewards, nullptr);
  EXPECT_TRUE(a->hasMed);
  // Neither the special reward nor the unknown one switches on hard for site 0. The rewards for
  // the sites 3, -1 and 9, which do not exist, are passed over without an error.
  EXPECT_FALSE(a->hasHard);
  EXPECT_EQ(b->list_rewards, nullptr);
  EXPECT_EQ(describe(b->list_plus_rewards),
            (std::vector<std::string>{"[xp,7,+ 7 XP,hard,,false,null,0,]",
                                      "[xp,1,+ 1 XP,easy,,false,null,0,]",
                                      "[xp,1,+ 1 XP,casual,,false,null,0,]"}));
  EXPECT_TRUE(b->hasHard) << "plus rewards set the same flags";
  EXPECT_FALSE(b->hasMed);
}

TEST(IndexData, TerrainAndTileQueries) {
  auto index = indexOf(R"(<battle><terrain>
      <legal><type id="grass"/><type id="sand"/></legal>
      <water><type id="sea"/><type id="sand"/></water>
      <wall><type id="rock"/></wall>
      <water><type id="lake"/></water>
    </terrain></battle>)");
  // The legal list is kept twice, as legal_terrain and as the first entry of terrain_types.
  EXPECT_EQ(*index->legal_terrain, (std::vector<std::string>{"grass", "sand"}));
  ASSERT_EQ(index->terrain_types->size(), 3u);
  EXPECT_EQ((*index->terrain_types)[0].first, "legal");
  // The second water list takes over the place of the first and is not merged with it, so "sea" is
  // gone and "sand" is left only in the legal list.
  EXPECT_EQ(*(*index->terrain_types)[1].second, std::vector<std::string>{"lake"})
      << "a later list of the same type replaces the earlier";
  // The queries strip the path, the "tile_" prefix and the extension first, so a full asset path
  // and a bare name give the same answer.
  EXPECT_TRUE(index->isTileLegal("assets/gfx/_hd/tiles/tile_grass.png"));
  EXPECT_FALSE(index->isTileLegal("rock"));
  EXPECT_TRUE(index->isTileOfType("x\\tile_lake.png", "water"));
  EXPECT_FALSE(index->isTileOfType("sea", "water"));
  EXPECT_FALSE(index->isTileOfType("rock", "lava"));
  EXPECT_EQ(index->getTileType("sand"), "legal") << "the first type in document order";
  EXPECT_EQ(index->getTileType("tile_rock.png"), "wall");
  // A tile found in no list gets the fall-back passed as the second argument, which is "wall" when
  // left out.
  EXPECT_EQ(index->getTileType("mud"), "wall");
  EXPECT_EQ(index->getTileType("mud", "pit"), "pit");

  // Without a battle element the lists stay null instead of empty. The queries cope with that and
  // answer false or the fall-back, but code that reads the lists directly must check for null.
  auto bare = indexOf("");
  EXPECT_EQ(bare->legal_terrain, nullptr);
  EXPECT_EQ(bare->interactives, nullptr);
  EXPECT_FALSE(bare->isTileLegal("grass"));
  EXPECT_FALSE(bare->isTileOfType("grass", "legal"));
  EXPECT_EQ(bare->getTileType("grass", "pit"), "pit");
}

// Both kinds of slash end a folder, even mixed in one path. The prefix and the extension go as
// often as they repeat: "tile_tile_a" gives "a" and "x.png.png" gives "x". A "tile_" further
// inside stays, as in "mytile_a", and a name that is only a folder gives an empty string.
TEST(IndexData, StripTileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"assets/gfx/_hd/tiles/tile_grass.png", "grass"},
      {"a\\b\\tile_x.png", "x"},
      {"a/b\\c/tile_y", "y"},
      {"mytile_a.png", "mytile_a"},
      {"tile_tile_a", "a"},
      {"x.png.png", "x"},
      {"dir/", ""},
      {"", ""},
  };
  for (const auto& [name, bare] : cases) EXPECT_EQ(IndexData::stripTileName(name), bare) << name;
}

TEST(IndexData, Interactives) {
  auto index = indexOf(R"(<battle><interactive>
      <feature name="Bomb" type="bomb" x="2" y="0.5" z="1" center="TRUE">
        <offset x="0.5" y="-1"/><terrain value="Wall"/>
      </feature>
      <feature id="Crate"/>
      <feature name="bomb" type="second"/>
    </interactive></battle>)");
  // Features are keyed by their lower-cased name, so "Bomb" and "bomb" share one entry and three
  // features leave two.
  ASSERT_EQ(index->interactives->size(), 2u);
  auto bomb = index->interactives->at("bomb");
  EXPECT_EQ(bomb->type, "second") << "a later feature of the same name replaces";
  // This feature has an id attribute and no name, and the id serves as its key in the same
  // lower-cased form. The absent terrain and offset read as an empty text and zero, not as null.
  auto crate = index->interactives->at("crate");
  EXPECT_EQ(crate->id, "crate");
  EXPECT_EQ(crate->terrain, "");
  EXPECT_DOUBLE_EQ(crate->offset->x, 0);

  // The first bomb is read on its own here, because in the index above the later feature has
  // replaced it. Only the id is lower-cased; type and terrain keep the case of the XML.
  auto one = InteractiveData::fromXML(
      XmlElement::parse(R"(<feature name="Bomb" type="Bomb" x="2" y="0.5" z="1" center="TRUE">
        <offset x="0.5" y="-1"/><terrain value="Wall"/></feature>)",
                        "f")
          .firstElement());
  EXPECT_EQ(one->id, "bomb");
  EXPECT_EQ(one->type, "Bomb");
  EXPECT_DOUBLE_EQ(one->x, 2);
  EXPECT_DOUBLE_EQ(one->y, 0.5);
  EXPECT_DOUBLE_EQ(one->z, 1);
  EXPECT_TRUE(one->center);
  EXPECT_DOUBLE_EQ(one->offset->x, 0.5);
  EXPECT_DOUBLE_EQ(one->offset->y, -1);
  EXPECT_EQ(one->terrain, "Wall");
}

TEST(IndexData, Hints) {
  // With or without a hint_data element the list exists and is empty, so callers may loop over it
  // without a null check.
  EXPECT_TRUE(indexOf("")->hints->empty());
  EXPECT_TRUE(indexOf("<hint_data/>")->hints->empty());
  auto index = indexOf(R"(
    <hint_data>
      <hint id="h1" type="WAVE" value="3" param="Boss" effect="arrow" sound="ping" x="4.5" y="-2"/>
      <hint id="h2"/>
    </hint_data>
    <hint_data><hint id="ignored"/></hint_data>)");
  // Only the first hint_data element is read: the hint in the second one does not raise the count
  // to three.
  ASSERT_EQ(index->hints->size(), 2u);
  const auto& h = (*index->hints)[0];
  EXPECT_EQ(h->id, "h1");
  EXPECT_EQ(h->type, "WAVE");
  EXPECT_EQ(h->value, "3");
  EXPECT_EQ(h->param, "Boss");
  EXPECT_EQ(h->effect, "arrow");
  EXPECT_EQ(h->sound, "ping");
  EXPECT_DOUBLE_EQ(h->x, 4.5);
  EXPECT_DOUBLE_EQ(h->y, -2);
  // A new HintData starts with x at 10, but reading a hint without an x attribute writes 0 over
  // it. Only a record made in code keeps the 10.
  EXPECT_DOUBLE_EQ((*index->hints)[1]->x, 0) << "read over the record's 10";
  EXPECT_DOUBLE_EQ((*index->hints)[1]->y, 0);
  EXPECT_DOUBLE_EQ(make<HintData>()->x, 10);
}

TEST(IndexData, DestroyReleasesTheSites) {
  auto index = indexOf(R"(<pearl_data><pearl level_id="a" id="0"/></pearl_data>
    <reward_data><reward pearl_id="0" diff="hard" type="xp" value="1"/></reward_data>)");
  // These references keep the site and its rewards alive past destroy, so the test can see what
  // was cleared inside them.
  auto site = (*index->pearls)[0];
  auto rewards = site->list_rewards;
  index->destroy();
  EXPECT_EQ(index->pearls, nullptr);
  EXPECT_EQ(index->pearl_index, nullptr);
  EXPECT_FALSE(index->data);
  EXPECT_EQ(site->mapCoords, nullptr);
  EXPECT_EQ(site->list_rewards, nullptr);
  EXPECT_EQ(rewards->size(), 1u) << "the rewards themselves are kept";
  // Destroying the index or a site a second time must be harmless, and a lookup afterwards finds
  // nothing rather than failing on the null list.
  index->destroy();
  site->destroy();
  EXPECT_EQ(index->getPearlData("a"), nullptr);
}

// The fixture supplies the asset library, the hub and addText, which places a file at an asset
// path for the test.
class IndexFilesTest : public testing::UserFoldersFixture {};

TEST_F(IndexFilesTest, BonusMissions) {
  addText("assets/maps/index.xml", "<index/>");
  addText("assets/xml/bonus.xml", R"(<bonuses>
      <bonus id="b1" title="$T" description="$D" stars="3" stars_plus="5" color="gold"
             color_plus="" perfect="1" min_diff="Medium">
        <rewards>
          <reward type="xp" value="10" type_plus="gold" goal="3" feat="kills"/>
          <reward type="item" value="armor_hat_1" value_plus="armor_hat_2" goal="" feat="time"/>
        </rewards>
      </bonus>
      <bonus id="b2" stars="2" stars_plus="x"><rewards/></bonus>
    </bonuses>)");
  // The order matters: the map index has to be in the library before _new and the bonus table
  // before init.
  auto index = IndexData::_new();
  index->init();
  // Each bonus element makes two records at the same position, one for the normal pass and one for
  // the plus pass.
  ASSERT_EQ(index->_bonuses->size(), 2u);
  ASSERT_EQ(index->_bonuses_plus->size(), 2u);
  const auto& n = (*index->_bonuses)[0];
  const auto& p = (*index->_bonuses_plus)[0];
  EXPECT_EQ(n->min_stars, 3);
  // A _plus attribute replaces the plain one in the plus record only. Where it is absent or empty
  // the plain value holds: the first reward has type_plus alone, so xp 10 becomes gold 10 there.
  EXPECT_EQ(p->min_stars, 5);
  EXPECT_EQ(n->star_color, "gold");
  EXPECT_EQ(p->star_color, "gold") << "an empty plus colour falls back";
  EXPECT_TRUE(n->isPerfect && p->isPerfect);
  EXPECT_EQ(n->min_diff, "Medium");
  EXPECT_EQ(n->id, "b1");
  EXPECT_EQ(n->title, "$T");
  EXPECT_EQ(n->description, "$D");
  ASSERT_EQ(n->rewards->size(), 2u);
  EXPECT_EQ((*n->rewards)[0]->toString(), "[xp,10,+ 10 XP,,3,false,null,0,]");
  EXPECT_EQ((*p->rewards)[0]->toString(), "[gold,10,+ 10 SCRAP,,3,false,null,0,]");
  EXPECT_EQ((*n->rewards)[1]->value, "armor_hat_1");
  EXPECT_EQ((*p->rewards)[1]->value, "armor_hat_2");
  EXPECT_EQ((*p->rewards)[1]->type, "item");
  // Each reward adds a pair of feat and goal to reward_feats and a zero to rewards_earned, so
  // these run parallel to rewards. A bonus with no rewards has all three empty.
  EXPECT_EQ(ArrayStringPair::pairLength(n->reward_feats), 2);
  EXPECT_EQ(ArrayStringPair::a(n->reward_feats, 0), "kills");
  EXPECT_EQ(ArrayStringPair::b(n->reward_feats, 0), "3");
  EXPECT_EQ(ArrayStringPair::a(n->reward_feats, 1), "time");
  EXPECT_EQ(*n->rewards_earned, (std::vector<int32_t>{0, 0}));
  const auto& n2 = (*index->_bonuses)[1];
  EXPECT_EQ((*index->_bonuses_plus)[1]->min_stars, 0) << "a plus text that is no number";
  EXPECT_TRUE(n2->rewards->empty());
  EXPECT_EQ(ArrayStringPair::pairLength(n2->reward_feats), 0);
  EXPECT_TRUE(n2->rewards_earned->empty());

  // get_bonuses hands out one of the two lists itself, chosen by the hub's PLAY_PLUS at the time
  // of the call, so a result kept by the caller does not follow a later switch.
  EXPECT_EQ(index->get_bonuses(), index->_bonuses);
  hub->PLAY_PLUS = true;
  EXPECT_EQ(index->get_bonuses(), index->_bonuses_plus);
}

TEST_F(IndexFilesTest, MissingFilesAndElementsNameTheFile) {
  // Without the ADD_FAILURE a call that throws nothing would pass unnoticed.
  auto expectError = [](const std::function<void()>& f, const std::string& message) {
    try {
      f();
      ADD_FAILURE() << "no error: " << message;
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), message);
    }
  };
  // With no roots the library finds no file. From here each step supplies one missing piece and
  // meets the next error, on the same index object, which shows that init can be called again
  // after it has failed.
  library->roots.clear();
  expectError([] { IndexData::_new(); }, "assets/maps/index.xml: the map index is missing");
  addText("assets/maps/index.xml", "<index/>");
  auto index = IndexData::_new();
  expectError([&] { index->init(); }, "assets/xml/bonus.xml: the bonus table is missing");
  addText("assets/xml/bonus.xml", "<b><bonus id='x'/></b>");
  expectError([&] { index->init(); }, "assets/xml/bonus.xml: bonus is missing element rewards");
  // An empty table is valid and gives two empty lists. The root element here is not called
  // "bonuses", so its name is not checked.
  addText("assets/xml/bonus.xml", "<b/>");
  index->init();
  EXPECT_TRUE(index->_bonuses->empty());
  EXPECT_TRUE(index->_bonuses_plus->empty());
}

// The values below are those of the game's own data files, so a change to the sites, rewards,
// hints or missions there has to be carried over here.
TEST_F(IndexFilesTest, TheShippedIndexAndBonusTable) {
  auto index = IndexData::_new();
  index->init();
  EXPECT_EQ(index->tiles_per_square, 2);
  EXPECT_TRUE(index->isTileLegal("tile_meadow.png"));
  EXPECT_EQ(index->getTileType("pond"), "water");
  auto ford = index->getPearlData("harrow_ford");
  ASSERT_NE(ford, nullptr);
  EXPECT_EQ(ford->id, 0);
  // The easy reward of 30 brings its casual half of 15, as for the XML written in the tests above.
  EXPECT_EQ(describe(ford->list_rewards),
            (std::vector<std::string>{
                "[xp,30,+ 30 XP,easy,,false,null,0,]",
                "[xp,15,+ 15 XP,casual,,false,null,0,]",
                "[item,weapon_sword_1,   {ERROR},medium,,true,null,1,]",
            }));
  EXPECT_TRUE(ford->hasMed);
  // The second pass has a list of its own.
  EXPECT_EQ(describe(ford->list_plus_rewards),
            (std::vector<std::string>{"[xp,60,+ 60 XP,easy,,false,null,0,]",
                                      "[xp,30,+ 30 XP,casual,,false,null,0,]",
                                      "[item,weapon_sword_2,   {ERROR},medium,,true,null,1,]"}));
  auto quest = index->getPearlData("mire_path");
  ASSERT_NE(quest, nullptr);
  EXPECT_EQ(quest->id, 3);
  EXPECT_EQ(quest->type, "sidequest");
  EXPECT_TRUE(quest->optional);
  EXPECT_EQ(index->hints->size(), 3u);
  // One mission open from the start, one needing three gold stars.
  ASSERT_EQ(index->_bonuses->size(), 2u);
  EXPECT_EQ((*index->_bonuses)[0]->min_stars, 0);
  EXPECT_EQ((*index->_bonuses)[1]->min_stars, 3);
  EXPECT_EQ((*index->_bonuses)[1]->star_color, "gold");
  EXPECT_EQ((*index->_bonuses_plus)[0]->min_stars, 3);
  EXPECT_EQ((*(*index->_bonuses_plus)[0]->rewards)[0]->value, "150");
}

// A site's place is judged against the overworld's size the index gives: on the map's edge is
// on it, past it (either way, either axis, either style's place) is off.
TEST(IndexDataSites, ASiteOffTheWorldMapIsNamedWithItsPlace) {
  // The site sits on a map of 5104 by 2872 unless a test passes another overworld; passing an
  // empty string leaves the element out.
  const auto index = [](const std::string& pearl, const std::string& overworld = "<overworld width='5104' height='2872'/>") {
    return XmlElement::parse("<index>" + overworld + "<pearl_data><pearl level_id='harrow_ford' id='0' " + pearl +
                                 "/></pearl_data></index>",
                             "index.xml")
        .firstElement();
  };
  struct Case {
    std::string pearl;
    const char* refused;  // "" when on the map
  };
  // The first rows stand inside or exactly on the edges 0, 2872 and 5104, which are allowed; -1
  // and 2873 are one step past them. In the last row _x and _y are fine but _hdx is not, and the
  // message names the pair at fault.
  const std::vector<Case> cases = {
      {"_x='912' _y='588'", ""},
      {"_x='0' _y='2872'", ""},
      {"_x='5104' _y='0' _hdx='10' _hdy='10'", ""},
      {"_x='99999' _y='-99999'", "the site harrow_ford at _x=\"99999\" _y=\"-99999\" lies off the world map (0 to 5104 x 0 to 2872)"},
      {"_x='-1' _y='5'", "the site harrow_ford at _x=\"-1\""},
      {"_x='5' _y='2873'", "the site harrow_ford at _x=\"5\" _y=\"2873\""},
      {"_x='5' _y='5' _hdx='6000' _hdy='5'", "the site harrow_ford at _hdx=\"6000\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pearl);
    const std::string why = IndexData::siteOutside(index(c.pearl));
    if (*c.refused == '\0') {
      EXPECT_EQ(why, "");
    } else {
      // Searching backwards from position 0 matches only at the very start, so this tests for a
      // prefix and a row need not spell out the whole message.
      EXPECT_EQ(why.rfind(c.refused, 0), 0u) << why;
    }
  }
  // No overworld size given: nothing to judge by.
  EXPECT_EQ(IndexData::siteOutside(index("_x='99999' _y='5'", "")), "");
  // The game's own index places every site on its map.
  std::ifstream in(std::string(EV_SOURCE_DIR) + "/assets/maps/index.xml");
  std::stringstream own;
  // The file is read straight from the source tree, not through the asset library, so this check
  // needs no fixture.
  own << in.rdbuf();
  EXPECT_EQ(IndexData::siteOutside(XmlElement::parse(own.str(), "index.xml").firstElement()), "");
}

}  // namespace
}  // namespace com::corvanta::vexil
