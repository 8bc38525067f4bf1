// The bonus missions' feats of a pass: a new record from the current pass's bonus data, the earned
// flags following the achieved feats.
#include "vexil/progress/BonusProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vellum/core/Reflect.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// The order of the rewards matters: a feat's place here is its index both in an entry's
// achievements and in rewards_earned. So ford has index 0 for reach_wave and 1 for perfect, and
// hill has the single index 0.
const char* BONUSES = R"(<bonuses>
  <bonus id="ford"><rewards>
    <reward type="gold" value="5" feat="reach_wave" goal="4"/>
    <reward type="gold" value="9" feat="perfect" goal="true"/>
  </rewards></bonus>
  <bonus id="hill"><rewards><reward type="gold" value="1" feat="pass" goal="true"/>
  </rewards></bonus>
</bonuses>)";

// Puts a hub of its own in the global OmniData::OMNI, which a record reads when it is built, so
// each test must set up its bonus data before making a BonusProgress.
class BonusProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = OmniData::OMNI;
    hub = make<OmniData>();
    OmniData::OMNI = hub;
    // The index starts from an empty element, so the only bonus data in it is what parseBonus adds
    // below. The same missions go into both passes' lists, the second argument naming the plus
    // pass.
    hub->index = make<IndexData>(vellum::xml::XmlElement::parse("<index/>", "index.xml").firstElement());
    auto root = vellum::xml::XmlElement::parse(BONUSES, "bonus.xml").firstElement();
    hub->index->parseBonus(root, false);
    hub->index->parseBonus(root, true);
  }
  void TearDown() override { OmniData::OMNI = saved; }
  // Index 0 is ford and 1 is hill in both lists, until a test parses the plus list anew.
  Ref<BonusData> bonus(size_t i, bool plus = false) {
    return (*(plus ? hub->index->_bonuses_plus : hub->index->_bonuses))[i];
  }
  Ref<OmniData> saved, hub;
};

TEST_F(BonusProgressTest, ANewRecordHoldsEveryFeatOfTheCurrentPassUnachieved) {
  auto progress = make<BonusProgress>();
  ASSERT_NE(progress->list_index, nullptr);
  EXPECT_EQ(progress->list_index->size(), 2u);
  auto ford = progress->getBonusProgressEntry("ford");
  ASSERT_NE(ford, nullptr);
  EXPECT_EQ(ford->level_id, "ford");
  ASSERT_EQ(ford->achievements->size(), 2u);
  const auto& wave = *(*ford->achievements)[0];
  EXPECT_EQ(wave.type, BonusProgress::REACH_WAVE);
  EXPECT_EQ(wave.criteria, "4");
  EXPECT_EQ(wave.value, "0");
  // The XML gives the reward no title, and the record then holds the four letters null as text,
  // not an empty string.
  EXPECT_EQ(wave.title, "null");
  EXPECT_FALSE(wave.achieved);
  EXPECT_EQ(progress->getBonusProgressEntry("nowhere"), nullptr);

  // Destructing drops the whole index, so from here on a lookup has to cope with a null list_index
  // and answer null, the same as for an unknown level.
  progress->destructBonusAchievements();
  EXPECT_EQ(progress->list_index, nullptr);
  EXPECT_EQ(progress->getBonusProgressEntry("ford"), nullptr);
  progress->synchBonusData();  // nothing to follow, nothing touched
}

TEST_F(BonusProgressTest, TheEarnedFlagsFollowTheAchievedFeats) {
  auto progress = make<BonusProgress>();
  auto ford = progress->getBonusProgressEntry("ford");
  (*ford->achievements)[1]->achieved = true;
  // The flags are now 0, 0, 1 against two feats. Synchronising writes the first two places only,
  // which gives 0, 1, 1 below.
  bonus(0)->rewards_earned->push_back(1);  // a flag past the entry's feats keeps its value
  (*bonus(1)->rewards_earned)[0] = 1;
  // Hill's feat is unachieved, so with its entry still present the 1 just written to its flag
  // would be set back to 0.
  progress->list_index->erase("hill");  // a mission without an entry keeps its flags
  progress->synchBonusData();
  EXPECT_EQ(*bonus(0)->rewards_earned, (std::vector<int32_t>{0, 1, 1}));
  EXPECT_EQ(*bonus(1)->rewards_earned, (std::vector<int32_t>{1}));

  (*ford->achievements)[1]->achieved = false;
  (*ford->achievements)[0]->achieved = true;
  // The second run shows that flags are cleared as well as set: 0, 1, 1 becomes 1, 0, 1 once the
  // first feat is achieved and the second is not.
  progress->synchBonusData();
  EXPECT_EQ(*bonus(0)->rewards_earned, (std::vector<int32_t>{1, 0, 1}));
  EXPECT_EQ(*bonus(0, true)->rewards_earned, (std::vector<int32_t>{0, 0})) << "the other pass";
}

// Loading a game sets the pass in play before it reads the slot: a record built or read then
// must still take the feats of its own pass, or the other pass's saved feats are passed over
// and lost at the next save.
TEST_F(BonusProgressTest, ARecordTakesTheFeatsOfItsOwnPassWhateverPassIsPlayed) {
  // Parsing the plus list again replaces it, so the two passes now differ: hill asks for pass in
  // the first and kill_wave 7 in the plus pass, and ford exists in the first alone. The type of
  // hill's feat therefore tells which pass a record was built from.
  hub->index->parseBonus(vellum::xml::XmlElement::parse(R"(<bonuses><bonus id="hill"><rewards>
      <reward type="gold" value="1" feat="kill_wave" goal="7"/></rewards></bonus></bonuses>)",
                                                        "bonus.xml")
                             .firstElement(),
                         true);
  auto featOf = [](const Ref<BonusProgress>& p) { return (*p->getBonusProgressEntry("hill")->achievements)[0]; };
  // PLAY_PLUS is set to the opposite of the wanted pass before each record is made, so a record
  // that followed the hub instead of its own argument would hold the wrong feats.
  hub->PLAY_PLUS = true;
  auto first = make<BonusProgress>();
  EXPECT_FALSE(first->_plus);
  EXPECT_EQ(featOf(first)->type, BonusProgress::PASS);
  EXPECT_NE(first->getBonusProgressEntry("ford"), nullptr);
  hub->PLAY_PLUS = false;
  auto plus = make<BonusProgress>(true);
  EXPECT_EQ(featOf(plus)->type, BonusProgress::KILL_WAVE);
  EXPECT_EQ(featOf(plus)->criteria, "7");
  EXPECT_EQ(plus->getBonusProgressEntry("ford"), nullptr);

  const auto save = vellum::xml::XmlElement::parse(R"(<data>
      <bonus_progress><entry level_id="hill">
        <achievement achieved="true" type="pass" value="1" criteria="true"/></entry></bonus_progress>
      <bonus_progress_plus><entry level_id="hill">
        <achievement achieved="true" type="kill_wave" value="9" criteria="7"/></entry></bonus_progress_plus>
    </data>)", "save").firstElement();
  hub->PLAY_PLUS = true;
  // Built for the plus pass but read without a suffix, the record has to switch to the first pass
  // and take that pass's feats before the saved values are matched. Hill's plus feat is a
  // kill_wave, which the saved pass feat would not match.
  auto loaded = make<BonusProgress>(true);
  loaded->fromXML(save);
  EXPECT_FALSE(loaded->_plus) << "the suffix names the pass";
  EXPECT_TRUE(featOf(loaded)->achieved) << "the first pass's feat, read while the plus pass is played";
  EXPECT_EQ(featOf(loaded)->value, "1");
  loaded->synchBonusData();
  EXPECT_EQ(*bonus(1)->rewards_earned, (std::vector<int32_t>{1})) << "into the first pass's data";
  // Index 0 of the plus list is hill here, since the second parse left ford out.
  EXPECT_EQ(*bonus(0, true)->rewards_earned, (std::vector<int32_t>{0})) << "the plus list holds hill alone";

  auto loadedPlus = make<BonusProgress>();
  hub->PLAY_PLUS = false;
  // The mirror case: a first-pass record reads the section whose name ends in _plus while the
  // first pass is played.
  loadedPlus->fromXML(save, "_plus");
  EXPECT_TRUE(loadedPlus->_plus);
  EXPECT_EQ(featOf(loadedPlus)->type, BonusProgress::KILL_WAVE);
  EXPECT_TRUE(featOf(loadedPlus)->achieved);
  EXPECT_EQ(featOf(loadedPlus)->value, "9");
}

// The default value and flag are those of a feat not yet tried, so a case names only what differs.
Ref<BonusAchievement> feat(const char* type, const char* criteria, const char* value = "0",
                           bool achieved = false) {
  return make<BonusAchievement>(type, criteria, value, achieved);
}

// The steps of a case run in order on one feat, so each starts from the value and flag the last
// one left. For the wave goal of 5, the result 1 means newly achieved, 2 a higher value on a feat
// already achieved, 0 achieved but not bettered, and -1 not reached. A lower value does not
// replace the stored one: after 3, a 2 leaves 3.
TEST_F(BonusProgressTest, UpdatesJudgeEachKindOfFeat) {
  struct Step {
    const char* value;
    int32_t result;
    const char* stored;
    bool achieved;
  };
  struct Case {
    const char* what;
    Ref<BonusAchievement> feat;
    std::vector<Step> steps;
  };
  // Values are compared as numbers but stored as the text given: 0x5 counts as 5 and reaches the
  // goal, yet stays 0x5. A repeated pass gives 0 while a repeated perfect gives -1. Kinds that are
  // not judged, and kinds in capitals, leave the feat untouched.
  const Case cases[] = {
      {"reach wave 5", feat("reach_wave", "5"),
       {{"3", -1, "3", false}, {"2", -1, "3", false}, {"5", 1, "5", true}, {"7", 2, "7", true},
        {"6", 0, "7", true}}},
      {"kill wave 5", feat("kill_wave", "5"), {{"4", -1, "4", false}, {"0x5", 1, "0x5", true}}},
      {"a goal without a number is 0", feat("reach_wave", "abc"), {{"0", 1, "0", true}}},
      {"pass", feat("pass", "true"), {{"1", 1, "1", true}, {"1", 0, "1", true}, {"0", -1, "1", true}}},
      {"pass, not yet", feat("pass", "true"), {{"0", -1, "0", false}, {"-1", -1, "0", false}}},
      {"perfect by 2", feat("perfect", "true"), {{"2", 1, "2", true}, {"2", -1, "2", true}}},
      {"a kind of no judging", feat("no_leaks", "1"), {{"5", -1, "0", false}}},
      {"a kind in capitals", feat("PASS", "true"), {{"1", -1, "0", false}}},
  };
  auto progress = make<BonusProgress>();
  for (const auto& c : cases)
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const auto& s = c.steps[i];
      EXPECT_EQ(progress->updateBonusAchievement(c.feat, s.value), s.result) << c.what << " #" << i;
      EXPECT_EQ(c.feat->value, s.stored) << c.what << " #" << i;
      EXPECT_EQ(c.feat->achieved, s.achieved) << c.what << " #" << i;
    }
  // A null feat gives the same -1 as one that is not reached, so a caller cannot tell the two
  // apart by the result.
  EXPECT_EQ(progress->updateBonusAchievement(nullptr, "1"), -1);
}

// A record of one level with the given feats.
Ref<BonusProgress> recordOf(std::vector<Ref<BonusAchievement>> feats) {
  // The fixture's ford and hill are in the new record as well; lvl is added beside them, and it
  // has no bonus data in the hub.
  auto progress = make<BonusProgress>();
  auto entry = make<BonusProgressEntry>(std::string("lvl"));
  *entry->achievements = std::move(feats);
  (*progress->list_index)["lvl"] = entry;
  return progress;
}

// Turns the outcomes into plain pairs that can be compared by value: x is the feat's index in its
// entry and y the result of judging it.
std::vector<std::pair<int32_t, int32_t>> pairs(const BonusProgress::Outcomes& outcomes) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const auto& o : outcomes) out.emplace_back(o->x, o->y);
  return out;
}

TEST_F(BonusProgressTest, DoBonusAchievementJudgesTheMatchingFeatsAndListsTheirResults) {
  using Pairs = std::vector<std::pair<int32_t, int32_t>>;
  // The indexes expected below are places in this list: 0 and 1 are the pass feats, 2 is wave 5, 3
  // is perfect and 4 is wave 2.
  auto progress = recordOf({feat("pass", "true"), feat("pass", "false"), feat("reach_wave", "5"),
                            feat("perfect", "true"), feat("reach_wave", "2")});
  EXPECT_EQ(pairs(progress->doBonusAchievement("lvl", "pass", 1, "true")), (Pairs{{0, 1}}));
  const auto& feats = *progress->getBonusProgressEntry("lvl")->achievements;
  EXPECT_FALSE(feats[1]->achieved) << "a pass feat of another goal is left alone";
  // Feat 0 was achieved by the call before, so it now gives 0, and a 0 is still listed. Feat 1 is
  // judged for the first time and gives 1.
  EXPECT_EQ(pairs(progress->doBonusAchievement("lvl", "pass", 1)), (Pairs{{0, 0}, {1, 1}}))
      << "no goal asked: every pass feat";
  EXPECT_EQ(pairs(progress->doBonusAchievement("lvl", "reach_wave", 3)), (Pairs{{4, 1}}))
      << "a result of -1 is left out";
  // Wave 3 missed feat 2's goal of 5 and so was left out of the list, but its value was still
  // stored: judging changes a feat even when nothing is reported.
  EXPECT_EQ(feats[2]->value, "3");
  // The goal 5 picks feat 2 alone; without it feat 4 would be listed too, with a 2 for bettering
  // its 3.
  EXPECT_EQ(pairs(progress->doBonusAchievement("lvl", "reach_wave", 6.0, "5")), (Pairs{{2, 1}}));
  EXPECT_EQ(feats[2]->value, "6") << "a value of any kind is judged as its text";
  EXPECT_TRUE(progress->doBonusAchievement("nowhere", "pass", 1, "true").empty());
  EXPECT_TRUE(progress->doBonusAchievement("lvl", "kill_wave", 9).empty());
}

// Unlike an update, this call does not judge: a word such as Seven is stored for a wave feat as it
// stands. The achieved argument alone decides the flag: -1 keeps it, 1 sets it, and 0 or 2 clears
// it.
TEST_F(BonusProgressTest, SetBonusAchievementWritesValueAndFlagOfTheMatchingFeats) {
  struct Case {
    int32_t achieved;
    bool before, after;
  };
  for (const Case& c : {Case{-1, true, true}, Case{-1, false, false}, Case{1, false, true},
                        Case{0, true, false}, Case{2, true, false}}) {
    // The two feats differ only in their goal, so any change in the second means that the goal was
    // not compared.
    auto progress = recordOf({feat("reach_wave", "5", "0", c.before), feat("reach_wave", "8", "0", c.before)});
    progress->setBonusAchievement("lvl", "reach_wave", std::string("Seven"), "5", c.achieved);
    const auto& feats = *progress->getBonusProgressEntry("lvl")->achievements;
    EXPECT_EQ(feats[0]->value, "Seven") << "kept as given: " << c.achieved;
    EXPECT_EQ(feats[0]->achieved, c.after) << c.achieved;
    EXPECT_EQ(feats[1]->value, "0") << "another goal: " << c.achieved;
    EXPECT_EQ(feats[1]->achieved, c.before) << c.achieved;
    // An unknown level has to be passed over without an error; there is no result to check.
    progress->setBonusAchievement("nowhere", "reach_wave", 1, "", 1);
  }
}

TEST_F(BonusProgressTest, HighScoresAreTheBestOrTheIndexedValue) {
  auto progress = recordOf({feat("reach_wave", "5", "0"), feat("reach_wave", "6", "3"),
                            feat("kill_wave", "9", "12")});
  struct Case {
    const char* level;
    int32_t index, score;
  };
  // Index -1 asks for the best over all kinds of feat, here 12 from 0, 3 and 12. Any other index
  // names one feat, and one outside the list, such as 3 or -2, gives 0 just as an unknown level
  // does.
  for (const Case& c : {Case{"lvl", -1, 12}, Case{"lvl", 0, 0}, Case{"lvl", 1, 3}, Case{"lvl", 2, 12},
                        Case{"lvl", 3, 0}, Case{"lvl", 40, 0}, Case{"lvl", -2, 0}, Case{"nowhere", -1, 0},
                        Case{"nowhere", 0, 0}})
    EXPECT_EQ(progress->getHighScore(c.level, c.index), c.score) << c.level << " " << c.index;
  EXPECT_EQ(recordOf({feat("pass", "true", "-4")})->getHighScore("lvl"), 0) << "none above 0";
  EXPECT_EQ(recordOf({})->getHighScore("lvl"), 0);
}

TEST_F(BonusProgressTest, TheEarnedFlagsStopAtTheShorterList) {
  auto progress = make<BonusProgress>();
  auto ford = progress->getBonusProgressEntry("ford");
  // The extra feat is achieved, so if its flag were appended the list would read 1, 1, 1.
  ford->achievements->push_back(feat("pass", "true", "1", true));
  (*ford->achievements)[0]->achieved = true;
  (*ford->achievements)[1]->achieved = true;
  progress->synchBonusData();
  EXPECT_EQ(*bonus(0)->rewards_earned, (std::vector<int32_t>{1, 1})) << "three feats, two flags";
}

TEST_F(BonusProgressTest, ASaveAppliesItsFeatsOverAFreshRecord) {
  auto progress = make<BonusProgress>();
  (*progress->getBonusProgressEntry("hill")->achievements)[0]->achieved = true;
  // The load rebuilds the record before it looks for its section, so progress held in memory is
  // gone even when the save has nothing to put in its place.
  EXPECT_FALSE(progress->fromXML(vellum::xml::XmlElement::parse("<data/>", "save").firstElement()));
  EXPECT_FALSE((*progress->getBonusProgressEntry("hill")->achievements)[0]->achieved)
      << "no section: freshly reset";

  // Type and criteria are matched without regard to case, the achieved text exactly. The kill_wave
  // feat has no partner in ford and must not be added.
  const auto save = vellum::xml::XmlElement::parse(R"(<data><bonus_progress>
      <entry level_id="ford">
        <achievement achieved="true" type="REACH_WAVE" value="6" criteria="4"/>
        <achievement achieved="TRUE" type="perfect" value="1" criteria="TRUE"/>
        <achievement achieved="true" type="kill_wave" value="3" criteria="4"/>
      </entry>
      <entry level_id="nowhere"><achievement achieved="true" type="pass" value="1" criteria="true"/></entry>
      <entry level_id="hill"/>
    </bonus_progress></data>)", "save").firstElement();
  // Both flags are set by hand to show that the load itself clears them. They stay at 0, 0
  // although ford's first feat is loaded as achieved, so synchBonusData has to be called after a
  // load.
  bonus(0)->rewards_earned->assign({1, 1});
  // The result is false here too, with a section that was read, so it cannot be used to tell
  // whether a save held any feats.
  EXPECT_FALSE(progress->fromXML(save));
  const auto& ford = *progress->getBonusProgressEntry("ford")->achievements;
  EXPECT_TRUE(ford[0]->achieved) << "a type in capitals matches the lower-case feat";
  EXPECT_EQ(ford[0]->value, "6");
  EXPECT_FALSE(ford[1]->achieved) << "only 'true' as written is achieved";
  EXPECT_EQ(ford[1]->value, "1");
  EXPECT_EQ(progress->list_index->size(), 2u) << "a level of no bonus data is passed over";
  EXPECT_EQ(*bonus(0)->rewards_earned, (std::vector<int32_t>{0, 0}))
      << "the reset's flags until the next synchronisation";

  // A missing attribute is an error that names the element and the attribute, unlike an unknown
  // level or feat, which is skipped.
  for (const auto& [xml, message] :
       {std::pair{"<entry/>", "entry is missing attribute level_id"},
        std::pair{R"(<entry level_id="ford"><achievement type="pass" value="1" criteria="true"/></entry>)",
                  "achievement is missing attribute achieved"},
        std::pair{R"(<entry level_id="ford"><achievement achieved="true" type="pass" criteria="true"/></entry>)",
                  "achievement is missing attribute value"}}) {
    const auto broken = vellum::xml::XmlElement::parse(
        std::string("<data><bonus_progress>") + xml + "</bonus_progress></data>", "save");
    try {
      progress->fromXML(broken.firstElement());
      ADD_FAILURE() << "no error: " << message;
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(), message);
    }
  }
}

TEST_F(BonusProgressTest, CopiesAndReleases) {
  auto progress = make<BonusProgress>();
  auto ford = progress->getBonusProgressEntry("ford");
  (*ford->achievements)[0]->achieved = true;
  (*ford->achievements)[0]->value = "5";
  (*ford->achievements)[0]->title = "Ford";
  // The copy has a list and feats of its own and keeps the value and title, but not the achieved
  // flag.
  auto copy = ford->copy();
  ASSERT_EQ(copy->achievements->size(), 2u);
  EXPECT_NE(copy->achievements, ford->achievements);
  const auto& first = *(*copy->achievements)[0];
  EXPECT_EQ(copy->level_id, "ford");
  EXPECT_EQ(first.type, "reach_wave");
  EXPECT_EQ(first.criteria, "4");
  EXPECT_EQ(first.value, "5");
  EXPECT_EQ(first.title, "Ford");
  EXPECT_FALSE(first.achieved) << "a copy starts unachieved";

  // Copies of another record's entries (achieved kept) replace only the names it has.
  auto other = make<BonusProgress>();
  (*other->list_index)["extra"] = make<BonusProgressEntry>(std::string("extra"));
  // The index held ford, hill and extra; the first two are replaced and extra stays, which makes
  // three. Unlike the entry's own copy(), this way of taking entries keeps the achieved flag.
  other->fromObject(vellum::core::Dynamic(progress));
  EXPECT_EQ(other->list_index->size(), 3u);
  auto taken = other->getBonusProgressEntry("ford");
  EXPECT_NE(taken, ford);
  EXPECT_TRUE((*taken->achievements)[0]->achieved);
  auto map = vellum::core::Dynamic::map();
  auto index = vellum::core::Dynamic::map();
  // Ford's copy is put under hill on purpose, to show that the key decides where an entry is filed
  // while its own level_id stays ford. The number under junk is no entry and is skipped.
  index->set("hill", vellum::core::Dynamic(copy));
  index->set("junk", vellum::core::Dynamic(3));
  map->set("list_index", vellum::core::Dynamic(index));
  other->fromObject(vellum::core::Dynamic(map));
  EXPECT_EQ(other->getBonusProgressEntry("hill")->level_id, "ford") << "filed under the map's name";
  EXPECT_EQ(other->getBonusProgressEntry("junk"), nullptr);
  // With the index released first, a null afterwards shows that fromObject does not create one
  // when the object brings none.
  other->destructBonusAchievements();
  other->fromObject(vellum::core::Dynamic(vellum::core::Dynamic::map()));
  EXPECT_EQ(other->list_index, nullptr) << "an object without an index changes nothing";

  // Destroying an entry empties its feats but leaves the list itself and the level_id, so both can
  // still be read.
  ford->destroy();
  EXPECT_TRUE(ford->achievements->empty());
  EXPECT_EQ(ford->level_id, "ford");
  progress->destroy();
  EXPECT_NE(progress->list_index, nullptr) << "the record's destroy keeps its index";

  auto data = bonus(0);
  data->destroy();
  EXPECT_EQ(data->rewards, nullptr);
  EXPECT_EQ(data->reward_feats.elements, nullptr);
  EXPECT_EQ(data->rewards_earned, nullptr);
  // A second destroy meets lists that are already null and must pass without an error.
  data->destroy();
}

// Arguments and results travel as Dynamic values here, and optional parameters are written out:
// the empty goal asks for every reach_wave feat, and -1 for the best score.
TEST_F(BonusProgressTest, TheOperationsAreReachableByName) {
  using vellum::core::Dynamic;
  using vellum::core::Reflect;
  auto progress = make<BonusProgress>();
  auto outcomes = Reflect::callMethod(*progress, "doBonusAchievement",
                                      {Dynamic("ford"), Dynamic("reach_wave"), Dynamic(4), Dynamic("")})
                      .asArray();
  ASSERT_EQ(outcomes->size(), 1u);
  // Wave 4 meets ford's goal of 4 for the first time, hence the result 1; the 4 is also the high
  // score read next.
  EXPECT_EQ(outcomes->at(0).as<Ref<StructIntIntPair>>()->y, 1);
  EXPECT_EQ(Reflect::callMethod(*progress, "getHighScore", {Dynamic("ford"), Dynamic(-1)}).asInt(), 4);
  Reflect::callMethod(*progress, "synchBonusData");
  EXPECT_EQ((*bonus(0)->rewards_earned)[0], 1);
  // The save is passed as text in place of an element. It has no section, so the record is reset
  // and the score of 4 falls back to 0.
  Reflect::callMethod(*progress, "fromXML", {Dynamic("<data/>"), Dynamic("")});
  EXPECT_EQ(progress->getHighScore("ford"), 0);
  Reflect::callMethod(*progress, "destructBonusAchievements");
  EXPECT_EQ(progress->list_index, nullptr);
}

// The new hub has no index at all, so both building and synchronising must do without one.
// TearDown still restores the hub saved at the start.
TEST_F(BonusProgressTest, AHubWithoutBonusDataGivesAnEmptyRecord) {
  OmniData::OMNI = make<OmniData>();
  auto progress = make<BonusProgress>();
  ASSERT_NE(progress->list_index, nullptr);
  EXPECT_TRUE(progress->list_index->empty());
  progress->synchBonusData();
}

}  // namespace
}  // namespace com::corvanta::vexil
