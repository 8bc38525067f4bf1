// The world map's records, node sprites and view: PearlData's lookups and print form, the
// node reader over tests/data/worldmap/nodes.xml, the node sprite, the marker and the
// blinking sprite, and the view's scale, groups and keys.
#include "vexil/ui/WorldMap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "TestFiles.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vexil/SpriteModeOptions.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/data/DontShowRule.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/MapPearl.h"
#include "vexil/data/PearlData.h"
#include "vexil/data/ScenarioReward.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/tutorials/TownEntry.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/ui/MapMarker.h"
#include "vexil/util/BlinkSprite.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringIntPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

// The path starts at EV_SOURCE_DIR, a macro from the build, and not at a folder the test is
// started in.
std::string fixture(const std::string& name) {
  return testfiles::readAll(std::string(EV_SOURCE_DIR) + "/tests/data/worldmap/" + name);
}

// --- PearlData ---

Ref<ScenarioReward> reward(const std::string& diff, bool perfect, const std::string& value) {
  // ScenarioReward takes the value before the difficulty, the reverse of this helper's order. Both
  // are strings, so swapping them would still compile and only show up as lookups that match
  // nothing.
  return make<ScenarioReward>("gold", value, diff, perfect);
}

// The record is made once directly and once through its registered class name, and both must come
// out with the same defaults. A change to the registered name makes the cast give null and stops
// the test at the ASSERT.
TEST(PearlData, StartsPlayableOnCasualAndEasyAndInitFillsOnlyItsFields) {
  auto direct = make<PearlData>();
  auto named = cast<PearlData>(vellum::core::Reflect::createInstance("com.corvanta.vexil.PearlData"));
  ASSERT_TRUE(named);
  for (const auto& p : {direct, named}) {
    EXPECT_TRUE(p->hasCasual && p->hasEasy);
    EXPECT_FALSE(p->hasMed || p->hasHard || p->optional || p->suppressed);
    EXPECT_EQ(p->button_text, "");
    EXPECT_FALSE(p->list_rewards || p->list_plus_rewards);
  }
  // Only the seven required arguments are passed. destroy_desc goes from null, as an untouched
  // record prints it, to an empty string, while str_id stays null because init does not touch it.
  direct->init("1", "ford", 2.5, -3, 7, "$D", "battle");
  EXPECT_EQ(direct->destroy_desc, "");
  EXPECT_FALSE(direct->suppressed);
  EXPECT_DOUBLE_EQ(direct->mapCoords->x, 2.5);
  EXPECT_EQ(direct->id, 7);
  EXPECT_FALSE(direct->str_id);
}

// The lookup walks one of two lists, chosen by its last argument, and needs both the difficulty
// text and the perfect flag to match. A null list, a null difficulty or no match all give null and
// no error.
TEST(PearlData, GetRewardTakesTheFirstMatchOfThePassListOrNull) {
  auto p = make<PearlData>();
  auto easyNormal = reward("easy", false, "10");
  auto easyPerfect = reward("easy", true, "20");
  // The half copy has to be a record of its own: its difficulty is changed on the next line, and
  // the easy record it came from must still answer to "easy" in the first case below.
  auto casualNormal = easyNormal->copyHalf();
  casualNormal->difficulty = "casual";
  auto later = reward("easy", false, "99");
  // Order matters in this list. The entries at positions 0 and 3 both match easy and not perfect,
  // and the one at 0, worth 10, must win over the one worth 99.
  p->setRewards(std::make_shared<PearlData::Rewards>(
                    PearlData::Rewards{easyNormal, casualNormal, easyPerfect, later}),
                nullptr);
  struct Case {
    std::optional<std::string> difficulty;
    bool perfect;
    bool plus;
    Ref<ScenarioReward> expected;
  };
  const Case cases[] = {
      {"easy", false, false, easyNormal},    // the earlier of two equal entries
      {"casual", false, false, casualNormal},
      {"easy", true, false, easyPerfect},
      {"Easy", false, false, nullptr},       // exact text
      {"casual", true, false, nullptr},
      {std::nullopt, false, false, nullptr},
      {"easy", false, true, nullptr},        // the plus list is null
  };
  for (const Case& c : cases)
    EXPECT_EQ(p->getReward(c.difficulty, c.perfect, c.plus), c.expected)
        << c.difficulty.value_or("null") << " " << c.perfect << " " << c.plus;
  auto plusOnly = reward("hard", true, "5");
  // setRewards replaces both lists at once, so the null given first here drops the list set above
  // and does not leave it in place.
  p->setRewards(nullptr, std::make_shared<PearlData::Rewards>(PearlData::Rewards{plusOnly}));
  EXPECT_EQ(p->getReward("hard", true, true), plusOnly);
  EXPECT_EQ(p->getReward("hard", true, false), nullptr) << "the first pass's list is null now";
}

// The whole text is compared, so adding, renaming or reordering a printed field breaks this test.
// The first check covers a record on which init was never called.
TEST(PearlData, PrintsEveryFieldInOrderWithNullsAndLists) {
  auto p = make<PearlData>();
  EXPECT_EQ(p->toString(),
            "[level=null,level_id=null,mapCoords=null,id=0,description=null,type=null,"
            "destroy_desc=null,suppressed=false,optional=false,button_text=,list_rewards=null,"
            "list_plus_rewards=null]");
  p->init("2", "mill", 12, 4.5, 3, "$MILL", "place", "$GONE", true);
  p->optional = true;
  p->button_text = "$GO";
  auto r = reward("easy", false, "4");
  // Three kinds of nothing are told apart in print: a null list prints as null, an empty list as
  // [], and a null entry inside a list as null between the brackets. Whole coordinates print
  // without a decimal part, so 12 and 4.5 give (12,4.5).
  p->setRewards(std::make_shared<PearlData::Rewards>(PearlData::Rewards{r, nullptr}),
                std::make_shared<PearlData::Rewards>());
  EXPECT_EQ(p->toString(),
            "[level=2,level_id=mill,mapCoords=(12,4.5),id=3,description=$MILL,type=place,"
            "destroy_desc=$GONE,suppressed=true,optional=true,button_text=$GO,list_rewards=[" +
                r->toString() + ",null],list_plus_rewards=[]]");
}

// --- the node reader and the view ---

class WorldMapTest : public testing::UserFoldersFixture {
 protected:
  // Builds the hub state the view and the node reader depend on: art heights, art style, both
  // progress records and the node list. Tests change these before they make a view or load, since
  // the load applies whatever progress holds at that moment.
  void SetUp() override {
    UserFoldersFixture::SetUp();
    hub->GRAPHICS = make<GraphicStyleData>();
    // This height becomes the view's hdScale, the divisor for HD tiles. With 2, a view at scale 1
    // gives an HD tile scale of 0.5.
    hub->GRAPHICS->addHeight("overworld_feature_hd", 2);
    hub->options = test::spriteModeOptions(false);
    progress = make<GameProgress>();
    // The test keeps a reference to the normal progress, so what it writes to progress reaches the
    // reader through the hub. The plus progress is a separate, empty record.
    hub->gameProgress_normal = progress;
    hub->gameProgress_plus = make<GameProgress>();
    // Positions of the hub's node list: place 0 holds node 5, place 1 node 0, place 2 none.
    hub->list_map_pearls = std::make_shared<std::vector<Ref<StructStringIntPair>>>();
    // Scores in the progress name a place in this list and not a node id, so the two are
    // deliberately crossed here: a reader that mixed them up would give node 0 the score meant for
    // node 5. The null added after the loop is for a place that holds nothing.
    for (auto [name, id] : {std::pair{"ruin", 5}, std::pair{"ford", 0}}) {
      auto entry = make<StructStringIntPair>();
      entry->str = name;
      entry->val = id;
      hub->list_map_pearls->push_back(entry);
    }
    hub->list_map_pearls->push_back(nullptr);
    // The sink captures this fixture, so it must not outlive it; TearDown takes it out again.
    // Tests then search the collected lines for the reader's warnings.
    vellum::core::Trace::set([this](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
      traced.push_back(v.asString());
    });
  }
  // The trace sink goes first because it writes into this object. The views are destroyed next,
  // while the base fixture is still set up, and the base is torn down last.
  void TearDown() override {
    vellum::core::Trace::set(nullptr);
    for (auto& m : made) m->destroy();
    UserFoldersFixture::TearDown();
  }
  void useIndex(const std::string& text) { addText("assets/maps/index.xml", text); }
  // Views are made through here so that TearDown can destroy them. A test that calls make for a
  // WorldMap itself leaves that view out of the clean-up.
  Ref<WorldMap> view(double scale = 1) {
    auto m = make<WorldMap>(scale, 20, 1.0);
    made.push_back(m);
    return m;
  }
  // A view that has read the fixture index.
  Ref<WorldMap> loaded(bool hd = false) {
    // The art style is set before the view is made, because the view's drawSmooth and the node
    // positions both depend on it.
    hub->options = test::spriteModeOptions(hd);
    useIndex(fixture("nodes.xml"));
    auto m = view();
    // loadPearls is called here without init, so the node map has to be created by hand first.
    // Tests that go through init leave this step out.
    m->pearls = std::make_shared<WorldMap::Pearls>();
    m->loadPearls();
    return m;
  }
  // The hub's list holds its entries under a more general type, so each use casts back to
  // TownEntry. An entry of another kind would come back as null, and an index past the end is not
  // checked.
  Ref<TownEntry> town(size_t i) {
    return cast<TownEntry>((*hub->list_towns)[i]);
  }
  // Looks for the part inside each line and not for a whole line, so the tests depend on the
  // telling words of a warning and not on its full text.
  bool tracedWith(const std::string& part) const {
    for (const auto& line : traced)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  Ref<GameProgress> progress;
  std::vector<Ref<WorldMap>> made;
  std::vector<std::string> traced;
};

// Each row gives what one node must hold after the read. The nodes are looked up by id, so the
// size of 6 also shows that the repeated id 4 takes a single place. None is visible, since the
// progress reveals nothing in this test.
TEST_F(WorldMapTest, ReadsEachNodeWithTheExactTrueTestAndTheLaterOfTwoIds) {
  auto m = loaded();
  ASSERT_EQ(m->pearls->size(), 6u);
  struct Row {
    int32_t id;
    const char* level_id;
    const char* type;
    bool suppressed, secret;
    double x, y;
    const char* button;
    const char* sphere;
  };
  const Row rows[] = {
      {0, "ford", "battle", false, false, 10, 20, "", "redsphere"},
      {1, "mill", "place", true, false, 30, 40, "", "goldsphere"},
      {2, "fen", "sidequest", false, true, 50, 60, "", "purplesphere"},  // "True"
      {3, "moor", "battle", false, false, 70, 80, "$GO", "redsphere"},   // "1", "TRUE"
      {4, "keep", "place", false, false, 90, 0, "", "bluesphere"},       // later id 4, no _y
      {5, "ruin", "battle", false, false, 5, 5, "", "redsphere"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const auto& p = m->pearls->at(r.id);
    EXPECT_EQ(p->id, r.id);
    EXPECT_EQ(p->level_id, r.level_id);
    EXPECT_EQ(p->type, r.type);
    EXPECT_EQ(p->suppressed, r.suppressed);
    EXPECT_EQ(p->secret, r.secret);
    EXPECT_DOUBLE_EQ(p->mapCoords->x, r.x);
    EXPECT_DOUBLE_EQ(p->mapCoords->y, r.y);
    // At this point the sprite stands at the unscaled map position. The scaling comes later, in
    // the view's init, as the suppressed node's test shows with 30 becoming 45.
    EXPECT_DOUBLE_EQ(p->x, r.x);
    EXPECT_EQ(p->button_text, r.button);
    EXPECT_EQ(p->sphereName(), r.sphere);
    EXPECT_FALSE(p->isVisible);
    EXPECT_FALSE(p->drawSmooth);
  }
  EXPECT_EQ(m->pearls->at(5)->destroy_desc, "$GONE");
  EXPECT_EQ(m->pearls->at(0)->destroy_desc, "");
  EXPECT_EQ(m->pearls->at(1)->sub_type, "upgrade");
  EXPECT_EQ(m->pearls->at(0)->sub_type, "");
  // The hard reward of id 4 went to the later node.
  EXPECT_EQ(m->pearls->at(4)->hardNormalReward->value, "3");
  EXPECT_EQ(m->pearls->at(4)->description, "$SECOND");
}

// Each coordinate is replaced on its own. Node 0 moves from (10,20) to (100,200), node 5 from
// (5,5) to (55,5) because only its x has an HD value, and node 3 keeps its 70 because it has none.
TEST_F(WorldMapTest, InHdModeTheHdPositionsReplaceThoseGiven) {
  auto m = loaded(true);
  EXPECT_TRUE(m->drawSmooth);
  EXPECT_DOUBLE_EQ(m->pearls->at(0)->mapCoords->x, 100);
  EXPECT_DOUBLE_EQ(m->pearls->at(0)->mapCoords->y, 200);
  EXPECT_DOUBLE_EQ(m->pearls->at(5)->mapCoords->x, 55) << "_hdx alone";
  EXPECT_DOUBLE_EQ(m->pearls->at(5)->mapCoords->y, 5) << "_y kept without _hdy";
  EXPECT_DOUBLE_EQ(m->pearls->at(3)->mapCoords->x, 70);
  EXPECT_TRUE(m->pearls->at(0)->drawSmooth);
}

TEST_F(WorldMapTest, RewardsGoToTheirFieldsWithTheCasualHalfAndTheDescribedFlags) {
  auto m = loaded();
  const auto& ford = m->pearls->at(0);
  // The half rounds up: this easy reward of 5 gives 2.5, and the casual reward derived from it
  // below holds "3".
  EXPECT_EQ(ford->easyPerfectReward->value, "5");
  EXPECT_EQ(ford->easyPerfectReward->difficulty, "easy");
  EXPECT_TRUE(ford->easyPerfectReward->perfect);
  // The easy element after the casual one replaced it with its half.
  EXPECT_EQ(ford->casualPerfectReward->value, "3");
  EXPECT_EQ(ford->casualPerfectReward->difficulty, "casual");
  EXPECT_EQ(ford->casualNormalReward->value, "5");
  EXPECT_EQ(ford->easyNormalReward->type, "xp");
  // "badge" describes nothing: the medium reward is stored but medium is not offered.
  EXPECT_EQ(ford->medNormalReward->type, "badge");
  EXPECT_FALSE(ford->hasMed);
  // A difficulty is offered only when its reward is one that can be described. Node 5 has such a
  // medium reward, while the badge of node 0 fills the field and leaves the flag false.
  EXPECT_TRUE(m->pearls->at(5)->hasMed);
  EXPECT_TRUE(ford->hasCasual && ford->hasEasy);
  // The special reward: only its field.
  EXPECT_EQ(ford->specialReward->special, "code_found");
  EXPECT_EQ(ford->specialReward->difficulty, "special");
  EXPECT_FALSE(ford->specialReward->perfect);
  // A reward field that was never filled holds an empty record and not null, so callers test its
  // type for an empty string.
  EXPECT_EQ(ford->hardNormalReward->type, "") << "the \"flawless\" hard reward is skipped";
  EXPECT_FALSE(ford->hasHard);
  EXPECT_EQ(ford->hardPerfectReward->type, "") << "plus rewards are not read in the first pass";
  // A reward that names an unknown node or an unknown word is reported through the trace and the
  // load goes on. A missing attribute is treated differently: it throws, as the failing index test
  // checks.
  EXPECT_TRUE(tracedWith("names the node 9"));
  EXPECT_TRUE(tracedWith("\"medium\""));
  EXPECT_TRUE(tracedWith("\"flawless\""));
}

TEST_F(WorldMapTest, PlusModeReadsThePlusRewardsAndThePlusLevels) {
  // The flag has to be set before the load, because the reader picks rewards and shop levels by it
  // while it reads. Setting it afterwards would leave the first pass's values in the nodes.
  hub->PLAY_PLUS = true;
  auto m = loaded();
  const auto& ford = m->pearls->at(0);
  EXPECT_EQ(ford->hardPerfectReward->value, "50");
  EXPECT_TRUE(ford->hasHard);
  // The same fixture gave this field a value of 5 in the normal pass. In plus mode the normal
  // rewards are left out altogether and not mixed with the plus ones.
  EXPECT_EQ(ford->easyPerfectReward->type, "");
  EXPECT_EQ(ford->specialReward->type, "");
  auto mill = town(0);
  auto weapons = mill->itemsOf("weapon");
  ASSERT_TRUE(weapons);
  // In a shop entry a is the item and b its level list. The sword reads "1,2" in the normal pass
  // and "4,5" here.
  EXPECT_EQ((*weapons)[0]->b, "4,5");
  EXPECT_EQ((*weapons)[1]->b, "") << "no plus_lvl: empty, lvl not used";
}

// The first town uses every kind of child element, the second none. Together they fix which
// members are filled, and that a town without content still gets its lists.
TEST_F(WorldMapTest, TownsHoldTheirShopsRecruitsScenesTutorialsAndSecret) {
  auto m = loaded();
  ASSERT_TRUE(hub->list_towns);
  ASSERT_EQ(hub->list_towns->size(), 2u);
  auto mill = town(0);
  EXPECT_EQ(mill->id, "mill");
  EXPECT_EQ(mill->name, "$TOWN_MILL");
  EXPECT_EQ(mill->background, "mill_night");
  EXPECT_EQ(mill->raw_xml.name(), "town");
  ASSERT_EQ(mill->list_items->size(), 2u);
  auto weapons = mill->itemsOf("weapon");
  ASSERT_TRUE(weapons) << "\"Weapon\" is filed in lower case with \"weapon\"";
  ASSERT_EQ(weapons->size(), 2u);
  EXPECT_EQ((*weapons)[0]->a, "sword");
  EXPECT_EQ((*weapons)[0]->b, "1,2");
  EXPECT_EQ((*weapons)[1]->a, "axe");
  // In an upgrade pair a is the item that carries the upgrade and b is the item it names, so the
  // axe points to the sword. Looking up a class with no upgrades gives null and not an empty list,
  // which callers have to check for.
  auto upgrades = mill->upgradesOf("weapon");
  ASSERT_TRUE(upgrades);
  ASSERT_EQ(upgrades->size(), 1u);
  EXPECT_EQ((*upgrades)[0]->a, "axe");
  EXPECT_EQ((*upgrades)[0]->b, "sword");
  EXPECT_FALSE(mill->upgradesOf("armor")) << "\"0\" is no upgrade";
  ASSERT_EQ(mill->list_dont_shows->size(), 2u);
  const auto& rule = *(*mill->list_dont_shows)[0];
  EXPECT_EQ(rule.itemClass, "weapon");
  EXPECT_EQ(rule.itemType, "sword");
  EXPECT_EQ(rule.dontShow, 2);
  EXPECT_EQ(rule.ifHave, 3);
  EXPECT_EQ((*mill->list_dont_shows)[1]->dontShow, 0);
  EXPECT_EQ(*mill->list_classes, (std::vector<std::string>{"knight", "archer"}));
  EXPECT_EQ(*mill->list_cutscenes, (std::vector<std::string>{"mill_intro", "mill_late"}));
  ASSERT_EQ(mill->list_tuts->size(), 1u);
  EXPECT_EQ((*mill->list_tuts)[0]->trigger, "enter_town");
  // The secret is kept as XML text with its element around it, so whoever uses it has to parse it
  // again. A town without one holds an empty string.
  EXPECT_EQ(mill->secretData, "<secret code=\"abc\"><reward value=\"gold_10\"/></secret>");

  auto inn = town(1);
  EXPECT_EQ(inn->id, "inn");
  EXPECT_EQ(inn->background, "");
  EXPECT_EQ(inn->secretData, "");
  // The six lists exist even when they are empty, so code may loop over them without a null check.
  // This differs from the lookups by class, which give null when nothing is filed.
  ASSERT_TRUE(inn->list_items && inn->list_upgrades && inn->list_classes &&
              inn->list_cutscenes && inn->list_dont_shows && inn->list_tuts);
  EXPECT_TRUE(inn->list_items->empty() && inn->list_upgrades->empty() &&
              inn->list_classes->empty() && inn->list_cutscenes->empty() &&
              inn->list_dont_shows->empty() && inn->list_tuts->empty());
}

// Progress data may name nodes the index no longer has, or none at all. The load must take what
// fits and pass over the rest without throwing; the larger unknown ids and places leave a trace
// line.
TEST_F(WorldMapTest, ProgressRevealsDestroysScoresAndLinksSkippingWhatNamesNoNode) {
  // These are node ids. The -1 is passed over and 42 is reported as unknown, and the valid ids
  // after them are still revealed.
  progress->visiblePearls = {0, -1, 5, 42, 2};
  // Destruction goes by level_id and exact text: "ruin" destroys node 5, and "Ruin" matches
  // nothing.
  progress->pearlsDisabled = {"ruin", "Ruin"};
  // The first number is a place in the hub's node list and the second the score. Place 0 leads to
  // node 5 with 2 and place 1 to node 0 with 1. The -1 and the null are skipped, place 2 holds a
  // null entry, and place 7 lies past the end of the three entries.
  progress->pearlEasyProgress = {make<StructIntIntPair>(0, 2), make<StructIntIntPair>(-1, 1),
                                 nullptr, make<StructIntIntPair>(1, 1),
                                 make<StructIntIntPair>(2, 1), make<StructIntIntPair>(7, 1)};
  progress->pearlHardProgress = {make<StructIntIntPair>(1, 2)};
  // Unlike the scores, connections hold node ids directly. The pairs 0-5 and 5-0 make a single
  // link, 0-1 is dropped because node 1 is suppressed, and 2-4 is kept although node 4 is hidden.
  progress->pearlConnections = {make<StructIntIntPair>(0, 5), make<StructIntIntPair>(5, 0),
                                make<StructIntIntPair>(0, 1), make<StructIntIntPair>(-1, 0),
                                make<StructIntIntPair>(0, 77), make<StructIntIntPair>(2, 4)};
  auto m = loaded();
  const auto& p = *m->pearls;
  EXPECT_TRUE(p.at(0)->isVisible && p.at(5)->isVisible && p.at(2)->isVisible);
  EXPECT_FALSE(p.at(4)->isVisible);
  EXPECT_TRUE(p.at(5)->is_destroyed);
  EXPECT_EQ(p.at(5)->sphereName(), "blacksphere");
  EXPECT_FALSE(p.at(0)->is_destroyed);
  // Place 0 of the hub's list is node 5, place 1 node 0.
  EXPECT_EQ(p.at(5)->completedEasy, 2);
  EXPECT_EQ(p.at(0)->completedEasy, 1);
  EXPECT_EQ(p.at(0)->completedHard, 2);
  EXPECT_EQ(p.at(0)->completedMed, 0);
  EXPECT_EQ(p.at(0)->adjPearls, (std::vector<int32_t>{5}));
  EXPECT_EQ(p.at(5)->adjPearls, (std::vector<int32_t>{0}));
  EXPECT_TRUE(p.at(1)->adjPearls.empty()) << "a suppressed node is never linked";
  EXPECT_EQ(p.at(2)->adjPearls, (std::vector<int32_t>{4}));
  // isAdjacent asks for more than a recorded link: the node passed in must also be visible. Hidden
  // neighbours therefore stay in adjPearls and begin to count once they are revealed.
  EXPECT_TRUE(p.at(0)->isAdjacent(p.at(5)));
  EXPECT_FALSE(p.at(2)->isAdjacent(p.at(4))) << "linked, but node 4 is hidden";
  EXPECT_TRUE(tracedWith("names the node 42"));
  EXPECT_TRUE(tracedWith("names the node 77"));
  EXPECT_TRUE(tracedWith("place 2 of the node list"));
  EXPECT_TRUE(tracedWith("place 7 of the node list"));
}

TEST_F(WorldMapTest, TutorialListsAreSetOnceAndASecondLoadMakesNewTowns) {
  auto m = loaded();
  ASSERT_TRUE(hub->list_party_screen_tutorials && hub->list_overworld_tutorials);
  ASSERT_EQ(hub->list_party_screen_tutorials->size(), 1u);
  ASSERT_EQ(hub->list_overworld_tutorials->size(), 2u) << "every overworld_data section";
  EXPECT_EQ((*hub->list_overworld_tutorials)[1]->trigger, "map_b");
  // These hold the lists' own pointers, so the comparisons after the second load check identity:
  // the same tutorial lists must still be in place, and not new ones with equal content.
  const auto party = hub->list_party_screen_tutorials;
  const auto overworld = hub->list_overworld_tutorials;
  const auto towns = hub->list_towns;
  const auto firstMill = town(0);
  auto again = view();
  again->pearls = std::make_shared<WorldMap::Pearls>();
  again->loadPearls();
  EXPECT_EQ(hub->list_party_screen_tutorials, party);
  EXPECT_EQ(hub->list_overworld_tutorials, overworld);
  EXPECT_NE(hub->list_towns, towns);
  EXPECT_NE(town(0), firstMill);
  EXPECT_EQ(town(0)->id, "mill");
}

// One index is made for each required attribute or section, with just that piece absent. The error
// must name the file, the element and the missing part, and the state of the view and the hub must
// stay as the last good load left it.
TEST_F(WorldMapTest, AnIndexThatFailsNamesTheFileAndChangesNothing) {
  const std::string head = "<index><pearl_data>";
  const std::string node = "<pearl level=\"1\" level_id=\"a\" id=\"0\" description=\"d\" _type=\"battle\"/>";
  const std::string rewards = "<reward_data/>";
  const std::string towns = "<town_data/>";
  struct Case {
    std::string text;
    std::string message;
  };
  // Cuts one attribute with its value out of the sample node. The leading space and the equals
  // sign keep "id" from matching inside level_id, and "level" from matching its start. The inner
  // find gives the opening quote and the outer one the closing quote: for level they run from 6 to
  // 15, so 10 characters go.
  auto without = [&](const std::string& attribute) {
    std::string n = node;
    const size_t at = n.find(" " + attribute + "=");
    n.erase(at, n.find('"', n.find('"', at) + 1) - at + 1);
    return head + n + "</pearl_data>" + rewards + towns + "</index>";
  };
  const std::string F = "assets/maps/index.xml: ";
  std::vector<Case> cases;
  for (const char* a : {"level", "level_id", "id", "description", "_type"})
    cases.push_back({without(a), F + "pearl is missing attribute " + a});
  // The same cut for the reward element. Here the leading space keeps "type" from being found
  // inside win_type.
  for (const char* a : {"diff", "win_type", "pearl_id", "type", "value"}) {
    std::string r = "<reward diff=\"easy\" win_type=\"normal\" pearl_id=\"0\" type=\"xp\" value=\"1\"/>";
    const size_t at = r.find(std::string(" ") + a + "=");
    r.erase(at, r.find('"', r.find('"', at) + 1) - at + 1);
    cases.push_back({head + node + "</pearl_data><reward_data>" + r + "</reward_data>" + towns +
                         "</index>",
                     F + "reward is missing attribute " + a});
  }
  // These cases fail in the last section, after a valid node section has been read. A reader that
  // stored its nodes as it went would be caught by the comparison with the earlier state.
  const std::string bodyHead = head + node + "</pearl_data>" + rewards + "<town_data>";
  cases.push_back({bodyHead + "<town name=\"n\"/></town_data></index>", F + "town is missing attribute id"});
  cases.push_back({bodyHead + "<town id=\"t\"/></town_data></index>", F + "town is missing attribute name"});
  cases.push_back({bodyHead + "<town id=\"t\" name=\"n\"><background/></town></town_data></index>",
                   F + "background is missing attribute value"});
  cases.push_back({bodyHead + "<town id=\"t\" name=\"n\"><recruit/></town></town_data></index>",
                   F + "recruit is missing attribute type"});
  cases.push_back({bodyHead + "<town id=\"t\" name=\"n\"><talk/></town></town_data></index>",
                   F + "talk is missing attribute value"});
  cases.push_back({"<index>" + rewards + towns + "</index>", F + "index is missing element pearl_data"});
  // The message uses the root's real name and not a fixed one, which is why this root is called
  // idx.
  cases.push_back({"<idx><pearl_data/>" + towns + "</idx>", F + "idx is missing element reward_data"});
  cases.push_back({"<index><pearl_data/>" + rewards + "</index>", F + "index is missing element town_data"});

  auto m = loaded();
  // This is a copy of the map, not of the pointer to it. Comparing it later shows that the same
  // ids still lead to the same node objects.
  const auto before = *m->pearls;
  const auto towns_ = hub->list_towns;
  const auto tutorials = hub->list_overworld_tutorials;
  // Tutorial lists are only set while they are null, so a list left in place would hide a write by
  // a failed load. This one is cleared to make such a write show.
  hub->list_party_screen_tutorials = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    useIndex(c.text);
    try {
      m->loadPearls();
      // Reached only when loadPearls returns normally. The failure is recorded without throwing,
      // so the checks of the state below still run for this case.
      ADD_FAILURE() << "no error";
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(*m->pearls, before);
    EXPECT_EQ(hub->list_towns, towns_);
    EXPECT_EQ(hub->list_overworld_tutorials, tutorials);
    EXPECT_FALSE(hub->list_party_screen_tutorials) << "a failed read sets no tutorials";
  }
}

// No index is written here, so init reads the sample index and not the fixture file. The node map
// is not prepared either, since init makes its own.
TEST_F(WorldMapTest, TheSampleIndexLoadsIntoNodesAndTowns) {
  auto m = view();
  m->init(false);
  ASSERT_EQ(m->pearls->size(), 4u);
  EXPECT_EQ(m->pearls->at(0)->level_id, "harrow_ford");
  EXPECT_EQ(m->pearls->at(1)->level_id, "thorn_weir");
  EXPECT_EQ(m->pearls->at(2)->level_id, "ford_market");
  EXPECT_EQ(m->pearls->at(3)->level_id, "mire_path");
  EXPECT_EQ(m->pearls->at(3)->type, "sidequest");
  EXPECT_TRUE(m->pearls->at(0)->medPerfectReward->perfect);
  // The market town: three item classes, two recruits, a talk scene, a tutorial and a secret.
  ASSERT_TRUE(hub->list_towns);
  ASSERT_EQ(hub->list_towns->size(), 1u);
  auto town = vellum::core::cast<TownEntry>(hub->list_towns->front());
  ASSERT_TRUE(town);
  EXPECT_EQ(town->id, "ford_market");
  EXPECT_EQ(town->background, "Ford_Market");
  EXPECT_EQ(town->list_items->size(), 3u);
  EXPECT_EQ(*town->list_classes, (std::vector<std::string>{"berserker", "archer"}));
  EXPECT_EQ(*town->list_cutscenes, std::vector<std::string>{"harrow_town"});
  EXPECT_EQ(town->list_tuts->size(), 1u);
  EXPECT_NE(town->secretData.find("ui/secret_ford_market"), std::string::npos);
}

// The result is the floor of v times the scale plus one half. So 2.5 gives 3 and -2.5 gives -2,
// while -3 at scale 1.5 is -4.5 and gives -4. Rounding away from zero would shift negative
// positions by a pixel.
TEST_F(WorldMapTest, DrawScaleRoundsHalvesUpAndTileScaleDividesByTheHdTile) {
  struct Case {
    double scale, v;
    int32_t expected;
  };
  for (const Case& c : {Case{1, 2.5, 3}, Case{1, -2.5, -2}, Case{1, -4, -4}, Case{1.5, 20, 30},
                        Case{1.5, -3, -4}, Case{2, 0.25, 1}}) {
    auto m = view(c.scale);
    EXPECT_EQ(m->atDrawScale(c.v), c.expected) << c.scale << " " << c.v;
  }
  auto one = view(1);
  EXPECT_DOUBLE_EQ(one->getTileScale(false), 1);
  EXPECT_DOUBLE_EQ(one->getTileScale(true), 0.5);
  auto big = view(1.5);
  EXPECT_DOUBLE_EQ(big->getTileScale(false), 1.5);
  // The HD tile scale is the draw scale divided by hdScale, here 1.5 / 2 = 0.75. Without HD the
  // draw scale is used as it is.
  EXPECT_DOUBLE_EQ(big->getTileScale(true), 0.75);
  EXPECT_DOUBLE_EQ(big->hdScale, 2);
  EXPECT_TRUE(traced.empty());
}

// The pass with -1 adds no height at all and the pass with 0 adds a zero one. Both must fall back
// to 1 and leave a warning, as dividing by either would give no usable scale.
TEST_F(WorldMapTest, WithoutAPositiveHdHeightTheHdScaleIsOne) {
  for (int32_t height : {-1, 0}) {
    traced.clear();
    // A new style record is needed to get rid of the height of 2 that SetUp added. The trace is
    // cleared as well, so each pass has to produce its own warning.
    hub->GRAPHICS = make<GraphicStyleData>();
    if (height == 0) hub->GRAPHICS->addHeight("overworld_feature_hd", 0);
    auto m = view(1);
    EXPECT_DOUBLE_EQ(m->hdScale, 1);
    EXPECT_DOUBLE_EQ(m->getTileScale(true), 1);
    EXPECT_TRUE(tracedWith("overworld_feature_hd"));
  }
}

TEST_F(WorldMapTest, InitPlacesTheGroupsAtTheScaledMapOffsetAndHidesSecrets) {
  progress->visiblePearls = {0, 2, 3};
  hub->options = test::spriteModeOptions(false);
  useIndex(fixture("nodes.xml"));
  // Each round makes a new view, because init both reads the nodes and places them. Node 2, the
  // secret one, is in the group in both rounds, and only its visible flag follows showSecret.
  for (bool showSecret : {false, true}) {
    SCOPED_TRACE(showSecret);
    auto m = view(1);
    m->init(showSecret);
    EXPECT_TRUE(m->map_drawn);
    EXPECT_DOUBLE_EQ(m->group_features->x, -4);
    EXPECT_DOUBLE_EQ(m->group_features->y, -3);
    EXPECT_DOUBLE_EQ(m->group_features_over->x, -4);
    EXPECT_DOUBLE_EQ(m->group_touch_hide->y, -3);
    EXPECT_DOUBLE_EQ(m->group_dots->x, 0);
    EXPECT_DOUBLE_EQ(m->group_dots->y, 0);
    // The base group has an offset of its own and is not among the five members checked below, so
    // moving the other groups does not move it.
    EXPECT_DOUBLE_EQ(m->group_base->x, -3);
    EXPECT_DOUBLE_EQ(m->group_base->y, 0);
    // Members in the drawing order.
    ASSERT_EQ(m->get_members()->size(), 5u);
    EXPECT_EQ((*m->get_members())[0], m->group_features);
    EXPECT_EQ((*m->get_members())[1], m->group_dots);
    EXPECT_EQ((*m->get_members())[2], m->group_features_over);
    EXPECT_EQ((*m->get_members())[3], m->group_pearls);
    EXPECT_EQ((*m->get_members())[4], m->group_touch_hide);
    // Only the revealed nodes are placed, in ascending id.
    ASSERT_EQ(m->group_pearls->get_members()->size(), 3u);
    EXPECT_EQ((*m->group_pearls->get_members())[0], m->pearls->at(0));
    EXPECT_EQ((*m->group_pearls->get_members())[2], m->pearls->at(3));
    EXPECT_TRUE(m->pearls->at(0)->visible);
    EXPECT_EQ(m->pearls->at(2)->visible, showSecret) << "the secret node";
    EXPECT_TRUE(m->pearls->at(3)->visible) << "\"TRUE\" is not secret";
  }
}

// Being revealed puts the node into the group, and being suppressed only keeps it from being
// drawn. Showing secrets does not override that, which is why init gets true here.
TEST_F(WorldMapTest, ASuppressedNodeIsPlacedButNotDrawn) {
  progress->visiblePearls = {1};
  useIndex(fixture("nodes.xml"));
  auto m = view(1.5);
  m->init(true);
  ASSERT_EQ(m->group_pearls->get_members()->size(), 1u);
  EXPECT_FALSE(m->pearls->at(1)->visible);
  // The view's init multiplies the map position by the draw scale: (30,40) at 1.5 becomes (45,60).
  EXPECT_DOUBLE_EQ(m->pearls->at(1)->x, 45);
  EXPECT_DOUBLE_EQ(m->pearls->at(1)->y, 60);
}

// Counts the layer steps instead of drawing them.
class StepCountingMap : public WorldMap {
 public:
  // Holds the argument of each call in order, so a test can see both how many steps an update made
  // and in which direction.
  std::vector<int32_t> steps;
  void stepTiles(int32_t step) override { steps.push_back(step); }
};

// In the first update both keys go down together and only the minus may act. In the second the
// plus is pressed afresh on its own, which shows that its earlier press was passed over and not
// saved up.
TEST_F(WorldMapTest, MinusAndPlusInOneStepStepTheLayersDownOnly) {
  auto keys = make<kite::input::keyboard::KtKeyboard>();
  const auto oldKeys = kite::KtG::keys;
  // The view reads the global keyboard, so a private one takes its place for the test. It is put
  // back before the final check, so later tests get the old one.
  kite::KtG::keys = keys;
  auto m = make<StepCountingMap>(1.0, 20, 1.0);
  keys->updateKeyStates(WorldMap::KEY_MINUS, true);
  keys->updateKeyStates(WorldMap::KEY_PLUS, true);
  keys->update();
  m->update(1.0 / 60);
  keys->updateKeyStates(WorldMap::KEY_MINUS, false);
  // The keyboard is updated without updating the view, which lets the release of the minus pass
  // before the plus is released and pressed again. The view then sees only the new press.
  keys->update();
  keys->update();
  keys->updateKeyStates(WorldMap::KEY_PLUS, false);
  keys->updateKeyStates(WorldMap::KEY_PLUS, true);
  keys->update();
  m->update(1.0 / 60);
  kite::KtG::keys = oldKeys;
  EXPECT_EQ(m->steps, (std::vector<int32_t>{-1, 1}));
}

// Only widgets carry a name. Other sprites, and null, give an empty string, so the caller needs no
// check of its own.
TEST_F(WorldMapTest, GetNameIsEmptyForASpriteThatIsNoWidget) {
  auto m = view();
  EXPECT_EQ(m->getName(make<kite::KtSprite>(0.0, 0.0)), "");
  EXPECT_EQ(m->getName(nullptr), "");
  auto group = make<kite::addons::ui::KtUIGroup>(0.0, 0.0);
  group->set_name(std::string("layer_a"));
  EXPECT_EQ(m->getName(group), "layer_a");
}

// --- the node sprite ---

TEST_F(WorldMapTest, TheSphereFollowsKindSubTypeAndDestructionInBothArtStyles) {
  struct Case {
    const char* type;
    const char* sub_type;
    bool destroyed;
    const char* sphere;
  };
  // Kind and sub type are compared as exact text: "Upgrade" counts as an ordinary place and
  // "Battle" as no known kind. Destruction is asked first, so a destroyed upgrade place is black
  // and not gold.
  const Case cases[] = {{"place", "upgrade", false, "goldsphere"},
                        {"place", "inn", false, "bluesphere"},
                        {"place", "Upgrade", false, "bluesphere"},
                        {"battle", "", false, "redsphere"},
                        {"sidequest", "", false, "purplesphere"},
                        {"battle", "", true, "blacksphere"},
                        {"place", "upgrade", true, "blacksphere"},
                        {"Battle", "", false, ""}};
  for (bool smooth : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.type) + " " + c.sub_type + " " + std::to_string(smooth));
      auto p = make<MapPearl>(2.0, smooth);
      p->init("1", "x", 0, 0, 1, "d", c.type, std::nullopt, c.sub_type);
      if (c.destroyed) p->setDestroy(true);
      EXPECT_EQ(p->sphereName(), c.sphere);
      const std::string folder = smooth ? "assets/gfx/_hd/worldmap/" : "assets/gfx/_orig/worldmap/";
      // An unknown kind has no sphere name and therefore an empty path, without the folder in
      // front. No image is loaded for it, so its frames are left out of the checks.
      EXPECT_EQ(p->spherePath(), *c.sphere ? folder + c.sphere + ".png" : "");
      if (*c.sphere) {
        EXPECT_EQ(p->numFrames, 4);
        EXPECT_EQ(p->animation->frameIndex, 0);
      }
      p->destroy();
    }
}

TEST_F(WorldMapTest, ASphereTwentyByEightyAtOneAndAHalfHasThirtyPixelFrames) {
  auto p = make<MapPearl>(1.5, false);
  p->init("1", "x", 3, 4, 1, "d", "battle");
  // The sheet of 20 by 80 holds four square frames one above the other. At 1.5 it becomes 30 by
  // 120, and a quarter of that height is 30.
  EXPECT_EQ(p->frameWidth, 30);
  EXPECT_EQ(p->frameHeight, 30);
  EXPECT_DOUBLE_EQ(p->x, 3);
  EXPECT_DOUBLE_EQ(p->y, 4);
  // The state is set before the destruction so that the refresh has something to lose. Afterwards
  // litState is 2 while frame 0 is shown, so the two can differ until the next highlight.
  p->setHighlighted(2);
  p->setDestroy(true);
  EXPECT_EQ(p->animation->frameIndex, 0) << "a refresh shows frame 0";
  EXPECT_EQ(p->litState, 2) << "and keeps the state";
  p->destroy();
}

TEST_F(WorldMapTest, HighlightChangesTheFrameOnlyForANewStateFromZeroToThree) {
  auto p = make<MapPearl>(1.0, false);
  p->init("1", "x", 0, 0, 1, "d", "battle");
  int32_t changes = 0;
  // The callback counts real frame changes, which separates setting the same frame again from
  // doing nothing. The whole sequence 1, 1, 5, 5, 3 must give two: one to frame 1 and one to frame
  // 3.
  p->animation->callback = [&](const std::optional<std::string>&, int32_t, int32_t) { ++changes; };
  p->setHighlighted(1);
  p->setHighlighted(1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(p->animation->frameIndex, 1);
  p->setHighlighted(5);
  // A state outside 0 to 3 is still remembered, but the sheet has no frame for it, so the last one
  // stays.
  EXPECT_EQ(p->litState, 5);
  EXPECT_EQ(p->animation->frameIndex, 1);
  p->setHighlighted(5);
  p->setHighlighted(3);
  EXPECT_EQ(p->animation->frameIndex, 3);
  EXPECT_EQ(changes, 2);
  p->destroy();
}

// One call records the link on both nodes, and repeating it from either side adds nothing. Removal
// likewise clears both sides, whichever node it is called on.
TEST(MapPearl, LinksAreRecordedBothWaysOnceAndRemovedBothWays) {
  auto a = make<MapPearl>(), b = make<MapPearl>();
  a->id = 1;
  b->id = 2;
  a->addAdjacentPearl(b);
  a->addAdjacentPearl(b);
  b->addAdjacentPearl(a);
  EXPECT_EQ(a->adjPearls, (std::vector<int32_t>{2}));
  EXPECT_EQ(b->adjPearls, (std::vector<int32_t>{1}));
  EXPECT_FALSE(a->isAdjacent(b)) << "b is hidden";
  b->isVisible = true;
  // Only the visibility of the argument counts. Node b is now shown, so a sees it, while b does
  // not see a, which is still hidden.
  EXPECT_TRUE(a->isAdjacent(b));
  EXPECT_FALSE(b->isAdjacent(a));
  b->removeAdjacentPearl(a);
  EXPECT_TRUE(a->adjPearls.empty() && b->adjPearls.empty());
}

TEST(MapPearl, TheEightRewardFieldsAreSetByName) {
  auto p = make<MapPearl>();
  int32_t n = 0;
  // The field names are put together from text, such as easy + Normal + Reward, so renaming a
  // member breaks this without a compile error. The values count up with the loop: easy gets 1 and
  // 2, med 3 and 4, hard 5 and 6, casual 7 and 8.
  for (const char* diff : {"easy", "med", "hard", "casual"})
    for (const char* win : {"Normal", "Perfect"}) {
      auto r = make<ScenarioReward>("xp", std::to_string(++n));
      vellum::core::Reflect::setField(*p, std::string(diff) + win + "Reward", r);
    }
  EXPECT_EQ(p->easyNormalReward->value, "1");
  EXPECT_EQ(p->medPerfectReward->value, "4");
  EXPECT_EQ(p->casualPerfectReward->value, "8");
  EXPECT_EQ(p->specialReward->type, "") << "the special reward starts empty";
}

// The five spheres in their four highlight states, one row each, and the marker's two frames
// on the right, all at scale 1.5 in the original art.
TEST_F(WorldMapTest, TheSpheresAndTheMarkerAtOneAndAHalfMatchTheirPicture) {
  // Five rows of 30 pixels fill the height of 150, and four states of 30 take the left 120
  // columns. The marker's frames start at 124 and 157, clear of the spheres.
  auto canvas = make<vellum::display::BitmapData>(190, 150, false, 0xFF203040u);
  const std::pair<const char*, const char*> kinds[] = {
      {"battle", ""}, {"place", ""}, {"place", "upgrade"}, {"sidequest", ""}, {"battle", "x"}};
  int32_t row = 0;
  for (const auto& [type, sub] : kinds) {
    auto p = make<MapPearl>(1.5, false);
    p->init("1", "x", 0, 0, 1, "d", type, std::nullopt, sub);
    // The fifth row is an ordinary battle node turned black by its destruction. This has to come
    // before the highlight loop, because the refresh goes back to frame 0.
    if (row == 4) p->setDestroy(true);
    for (int32_t state = 0; state < 4; ++state) {
      p->setHighlighted(state);
      auto pixels = p->updateFramePixels();
      ASSERT_TRUE(pixels);
      canvas->copyPixels(*pixels, pixels->rect(), vellum::geom::Point(state * 30, row * 30),
                         nullptr, nullptr, true);
    }
    p->destroy();
    ++row;
  }
  auto marker = make<MapMarker>(1.5, false);
  for (int32_t f = 0; f < 2; ++f) {
    marker->animation->set_frameIndex(f);
    auto pixels = marker->updateFramePixels();
    ASSERT_TRUE(pixels);
    canvas->copyPixels(*pixels, pixels->rect(), vellum::geom::Point(124 + f * 33, 4), nullptr,
                       nullptr, true);
  }
  marker->destroy();
  EXPECT_TRUE(matchesGolden(*canvas, std::string(EV_SOURCE_DIR) + "/tests/data/world_map_sprites.png"));
}

// --- the marker and the blinking sprite ---

TEST_F(WorldMapTest, MarkerFramesAreTheArtTileTimesTheScale) {
  struct Case {
    bool hubHd, hd;
    double scale;
    int32_t w, h;
    const char* image;
  };
  // HD art is used when either the hub or the constructor asks for it, so the last case gets it
  // with hd false. An HD frame is 42 by 80 at scale 1, which at 1.5 makes 63 by 120.
  const Case cases[] = {{false, true, 1.5, 63, 120, "assets/gfx/_hd/ui/doodads/map_marker.png"},
                        {false, false, 0.67, 14, 26, "assets/gfx/_orig/ui/doodads/map_marker.png"},
                        {true, false, 1, 42, 80, "assets/gfx/_hd/ui/doodads/map_marker.png"}};
  for (const Case& c : cases) {
    hub->options = test::spriteModeOptions(c.hubHd);
    auto marker = make<MapMarker>(c.scale, c.hd);
    EXPECT_EQ(marker->frameWidth, c.w);
    EXPECT_EQ(marker->frameHeight, c.h);
    EXPECT_EQ(MapMarker::imagePath(c.hubHd || c.hd), c.image);
    EXPECT_EQ(marker->numFrames, 2);
    // A scroll factor of 0 keeps the marker at its place in the window while the camera moves.
    EXPECT_DOUBLE_EQ(marker->scrollFactor->x, 0);
    marker->destroy();
    EXPECT_FALSE(marker->active);
  }
}

// Time adds up until it is greater than the phase, and then the phase is taken off and the rest
// kept. The steps 0.5, 0.5 and 0.25 are exact in binary, so the check at exactly 1 second does not
// depend on rounding.
TEST(BlinkSprite, SwitchesStrictlyPastEachPhaseCarryingTheRest) {
  auto f1 = make<kite::KtSprite>(0.0, 0.0), f2 = make<kite::KtSprite>(0.0, 0.0);
  auto blink = make<BlinkSprite>(f1, f2);
  EXPECT_TRUE(f1->visible);
  EXPECT_FALSE(f2->visible);
  EXPECT_EQ(blink->getObject(1), f1);
  EXPECT_EQ(blink->getObject(2), f2);
  EXPECT_EQ(blink->getObject(0), nullptr);
  EXPECT_EQ(blink->getObject(3), nullptr);
  blink->update(0.5);
  blink->update(0.5);
  EXPECT_EQ(blink->time_switch, 1) << "exactly 1 s does not switch";
  blink->update(0.25);
  EXPECT_EQ(blink->time_switch, 2);
  EXPECT_FALSE(f1->visible);
  EXPECT_TRUE(f2->visible);
  EXPECT_DOUBLE_EQ(blink->time_count, 0.25);

  auto g1 = make<kite::KtSprite>(0.0, 0.0), g2 = make<kite::KtSprite>(0.0, 0.0);
  auto slow = make<BlinkSprite>(g1, g2, 1.0, 1.0);
  // Of the 2.5 seconds one phase of 1.0 is used up and 1.5 remain. That is already past the next
  // phase, so the following update switches back even though it adds only 0.01.
  slow->update(2.5);
  EXPECT_EQ(slow->time_switch, 2) << "one switch an update";
  EXPECT_DOUBLE_EQ(slow->time_count, 1.5);
  slow->update(0.01);
  EXPECT_EQ(slow->time_switch, 1);
  EXPECT_TRUE(g1->visible);
  EXPECT_FALSE(g2->visible);
  blink->destroy();
  EXPECT_FALSE(blink->f1 || blink->f2);
}

}  // namespace
}  // namespace com::corvanta::vexil
