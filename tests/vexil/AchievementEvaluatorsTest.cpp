// The achievement stats the world map's pass computes from the loaded game: each evaluator
// over a small party, both passes' results, a map index and a bonus progress, the two ways an
// attribute is read, and the pass over the shipped definitions.
#include "vexil/progress/AchievementChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PartyFixture.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Num.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlData.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringIntPair.h"

namespace com::corvanta::vexil {
namespace {

using enums::ItemClass;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

struct Case {
  const char* stat;  // the stat element's attributes
  double value;
};

// The loaded game:
// - sites ford (0, battle, all four difficulties), mill (2, place), glade (5, side quest) and
//   moor (7, battle, never played);
// - first pass: casual ford 2, mill 1; easy ford 1; medium ford 2; hard ford 1, mill 0,
//   glade 2 and site 9, which the index lacks, 2;
// - plus pass: casual glade 1; hard ford 2;
// - party: knights a (hero, level 1), b (5), c (7), berserker z (3), the keeper (4); skills
//   a slash 2 and tough 2, b slash 1, tough 1 and keen 3, c slash 1 and cap 4, z chop 1 (a
//   class's first melee attack starts learned), the keeper zap 3 (rows: keen and cap 1,
//   lore 2, every other 0);
// - pack: swords 1, 2 (special) and 3, helms 1 and 2, ring 1, staff 1 (special);
// - bonus progress: "isle" with kill_wave 3, 7, 5, reach_wave 9 and a kill_wave "many".
class AchievementEvaluatorsTest : public testing::PartyFixture {
 protected:
  void SetUp() override {
    PartyFixture::SetUp();
    AchievementChecker::resetDefinitions();
    hub->index = make<IndexData>();
    hub->index->pearls = std::make_shared<IndexData::Pearls>();
    hub->list_map_pearls = std::make_shared<std::vector<Ref<StructStringIntPair>>>();
    auto ford = site("ford", 0, "battle");
    ford->hasMed = ford->hasHard = true;
    site("mill", 2, "place");
    site("glade", 5, "sidequest");
    site("moor", 7, "battle");

    first = make<GameProgress>();
    results(first->pearlCasualProgress, {{0, 2}, {2, 1}});
    results(first->pearlEasyProgress, {{0, 1}});
    results(first->pearlMedProgress, {{0, 2}});
    results(first->pearlHardProgress, {{0, 1}, {2, 0}, {5, 2}, {9, 2}});
    plus = make<GameProgress>();
    results(plus->pearlCasualProgress, {{5, 1}});
    results(plus->pearlHardProgress, {{0, 2}});
    hub->gameProgress_normal = first;
    hub->gameProgress_plus = plus;

    auto& knightTree = *hub->list_classes->at(0)->skillTree;
    knightTree.passives->at(1)->reqLvl = 1;  // keen
    knightTree.passives->at(2)->reqLvl = 1;  // cap
    knightTree.passives->at(3)->reqLvl = 2;  // lore
    party = make<PartyData>();
    auto a = knight("a", 1, true), b = knight("b", 5), c = knight("c", 7);
    auto z = make<Character>("berserker", "z", "Zed", 0.0, 3);
    auto keeper = make<Character>("mcguffin", "mcguffin", "Ada", 0.0, 4, nullptr, true);
    for (const auto& m : {a, b, c, z, keeper}) party->addCharacter(m);
    a->setSkillLevel("attack", "slash", 2);
    a->setSkillLevel("passive", "tough", 2);
    b->setSkillLevel("passive", "tough", 1);
    b->setSkillLevel("passive", "keen", 3);
    c->setSkillLevel("passive", "cap", 4);
    z->setSkillLevel("attack", "chop", 1);
    keeper->setSkillLevel("attack", "zap", 3);
    for (int l = 1; l <= 3; ++l) party->_inventory->addItem(entry(ItemClass::Weapon, "sword", l));
    for (int l = 1; l <= 2; ++l) party->_inventory->addItem(entry(ItemClass::Armor, "helm", l));
    party->_inventory->addItem(entry(ItemClass::Accessory, "ring", 1));
    party->_inventory->addItem(entry(ItemClass::Weapon, "staff", 1));
    hub->party_data = party;

    bonus = make<BonusProgress>();
    bonus->list_index = std::make_shared<BonusProgress::Index>();
    auto feats = std::make_shared<BonusProgressEntry::Achievements>();
    for (auto [type, value] :
         {std::pair{"kill_wave", "3"}, std::pair{"kill_wave", "7"}, std::pair{"reach_wave", "9"},
          std::pair{"kill_wave", "5"}, std::pair{"kill_wave", "many"}})
      feats->push_back(make<BonusAchievement>(type, "", value));
    (*bonus->list_index)["isle"] = make<BonusProgressEntry>("isle", feats);
    hub->bonusProgress = bonus;
  }
  void TearDown() override {
    AchievementChecker::resetDefinitions();
    PartyFixture::TearDown();
  }

  Ref<PearlData> site(const std::string& level, int32_t id, const std::string& type) {
    auto p = make<PearlData>(level, level, 0.0, 0.0, id, std::nullopt, type);
    hub->index->pearls->push_back(p);
    auto entry = make<StructStringIntPair>();
    entry->str = level;
    entry->val = id;
    hub->list_map_pearls->push_back(entry);
    return p;
  }
  static void results(GameProgress::List<StructIntIntPair>& list,
                      std::vector<std::pair<int32_t, int32_t>> pairs) {
    for (auto [x, y] : pairs) list.push_back(make<StructIntIntPair>(x, y));
  }

  // The stat's value after the pass, with the stat at `before` when it starts; a stat whose
  // element says float="true" is read as a fraction.
  double evaluate(const std::string& attributes, double before = 99) {
    AchievementChecker::resetDefinitions();
    auto checker = make<AchievementChecker>(
        XmlElement::parse("<achievements><achievement id='A' stat='s' range='0-1000'/>"
                          "<stat id='s' " +
                              attributes + "/></achievements>",
                          "defs.xml")
            .firstElement());
    auto stat = checker->getStat("s");
    checker->setStatValue(stat, before);
    checker->updateStats();
    return checker->getStatValue(stat);
  }
  void expectAll(const std::vector<Case>& cases, double before = 99) {
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(evaluate(c.stat, before), c.value) << c.stat;
  }

  Ref<GameProgress> first, plus;
  Ref<PartyData> party;
  Ref<BonusProgress> bonus;
};

TEST_F(AchievementEvaluatorsTest, BattleResultsOfEverySiteInOneDifficulty) {
  expectAll({
      // Wins and perfect wins count, a result of 0 and the site the index lacks do not.
      {"type='battle' level_id='*' difficulty='hard'", 2},
      {"type='battle' level_id='' difficulty='hard' perfect='false'", 2},
      {"type='battle' level_id='*' difficulty='hard' perfect='true'", 1},
      {"type='battle' difficulty='hard' battle_type='sidequest'", 1},
      {"type='battle' difficulty='hard' battle_type='battle'", 1},
      {"type='battle' difficulty='hard' battle_type='*'", 2},
      {"type='battle' difficulty='hard' battle_type='town'", 0},
      {"type='battle' level_id='*' difficulty='casual'", 2},
      {"type='battle' level_id='*' difficulty='casual' battle_type='place'", 1},
      // The other names of the difficulties; any other text reads the casual list.
      {"type='battle' difficulty='extreme'", 2},
      {"type='battle' difficulty='normal'", 1},
      {"type='battle' difficulty='advanced'", 1},
      {"type='battle' difficulty='med'", 1},
      {"type='battle' difficulty='Hard'", 2},
      {"type='battle' difficulty='legend'", 2},
      // The passes: the plus pass alone, both, and "true" only as written.
      {"type='battle' difficulty='hard' plus='true'", 1},
      {"type='battle' difficulty='hard' plus='*'", 3},
      {"type='battle' difficulty='hard' plus='TRUE'", 2},
      {"type='battle' difficulty='casual' plus='*'", 3},
      // Every site and every difficulty: the casual list once for each of the four.
      {"type='battle' level_id='*' difficulty='*'", 8},
      {"type='battle'", 8},
      {"type='battle' plus='*'", 12},
      {"type='battle' perfect='true'", 4},
  });
}

TEST_F(AchievementEvaluatorsTest, BattleResultsOfOneSiteOverTheDifficulties) {
  expectAll({
      {"type='battle' level_id='ford' difficulty='*'", 4},
      {"type='battle' level_id='ford'", 4},
      {"type='battle' level_id='ford' perfect='true'", 2},
      {"type='battle' level_id='mill'", 1},
      {"type='battle' level_id='glade'", 1},
      {"type='battle' level_id='moor'", 0},
      {"type='battle' level_id='ford' difficulty='medium'", 1},
      {"type='battle' level_id='ford' difficulty='med'", 1},
      // One site reads its result by the difficulty as named: the other names find none.
      {"type='battle' level_id='ford' difficulty='extreme'", 0},
      {"type='battle' level_id='ford' battle_type='battle'", 4},
      {"type='battle' level_id='ford' battle_type='place'", 0},
      {"type='battle' level_id='ford' plus='true'", 1},
      {"type='battle' level_id='ford' plus='*'", 5},
      {"type='battle' level_id='glade' plus='*'", 2},
      // A site missing from the index counts nothing.
      {"type='battle' level_id='nowhere'", 0},
  });
}

TEST_F(AchievementEvaluatorsTest, MissingPassesAndIndexCountNothing) {
  hub->gameProgress_plus = nullptr;
  expectAll({{"type='battle' difficulty='hard' plus='*'", 2},
             {"type='battle' difficulty='hard' plus='true'", 0},
             {"type='stars' plus='both'", 3},
             {"type='stars' plus='true'", 0}});
  // Without a plus pass there is nothing to tell of it: the beat-game stat stays.
  EXPECT_EQ(evaluate("type='beat_game' plus='true' float='true'", 0.5), 0.5);
  hub->index = nullptr;
  expectAll({{"type='battle' difficulty='hard'", 0}, {"type='battle' level_id='ford'", 0}});
}

TEST_F(AchievementEvaluatorsTest, ItemsInThePack) {
  expectAll({
      {"type='item' itemType='sword'", 3},
      {"type='item' itemType='sword' level='3' levels='1,2'", 1},
      {"type='item' itemType='sword' levels='1,2'", 2},
      {"type='item' itemType='sword' levels='1,x,,2'", 2},
      {"type='item' itemType='sword' level='-1'", 3},
      {"type='item' itemType='sword' level='x'", 0},
      {"type='item' itemType='sword,helm'", 5},
      {"type='item' itemType='sword,helm' levels='1,2'", 4},
      {"type='item' itemType='*'", 7},
      // The class as written: only the four lower-case names filter.
      {"type='item' itemType='*' itemClass='weapon'", 4},
      {"type='item' itemType='*' itemClass='armor'", 2},
      {"type='item' itemType='*' itemClass='accessory'", 1},
      {"type='item' itemType='*' itemClass='nonequip'", 0},
      {"type='item' itemType='*' itemClass='Weapon'", 7},
      {"type='item' itemType='*' itemClass='*'", 7},
      {"type='item' itemType='sword' itemClass='armor'", 0},
      // Items with abilities, either way, in any case; an empty text filters nothing, and the
      // pack's count of every type takes no filter.
      {"type='item' itemType='sword,staff' special='true'", 2},
      {"type='item' itemType='sword,staff' special='TRUE'", 2},
      {"type='item' itemType='sword,staff' special='false'", 2},
      {"type='item' itemType='sword,staff' special='yes'", 2},
      {"type='item' itemType='sword,staff' special=''", 4},
      {"type='item' itemType='sword' itemClass='weapon' special='true'", 1},
      {"type='item' itemType='*' special='true'", 7},
      // Without a type, or with an empty one, nothing is counted.
      {"type='item'", 0},
      {"type='item' itemType='' itemClass='weapon'", 0},
  });
}

TEST_F(AchievementEvaluatorsTest, StarsOfOneOrBothPasses) {
  // First pass: ford casual 2 and easy 1 (half a star each), medium 2 and hard 1; glade offers
  // neither medium nor hard. Plus pass: ford hard 2.
  expectAll({
      {"type='stars' float='true'", 3},
      {"type='stars' value='gold' float='true'", 1.5},
      {"type='stars' value='gold'", 1},
      {"type='stars' value='Gold' float='true'", 3},
      {"type='stars' plus='true'", 1},
      {"type='stars' plus='both' value='gold' float='true'", 2.5},
      {"type='stars' plus='*' float='true'", 4},
      {"type='stars' plus='Both' float='true'", 3},
      {"type='stars' hero_mode='true'", 0},
      {"type='stars' hero_mode='false' float='true'", 3},
  });
  // In hero mode (heroes only) the flag no longer stops the count.
  party = make<PartyData>();
  party->addCharacter(knight("a", 1, true));
  hub->party_data = party;
  expectAll({{"type='stars' hero_mode='true' float='true'", 3},
             {"type='stars' hero_mode='1' float='true'", 3}});
}

TEST_F(AchievementEvaluatorsTest, BeatGameIsTheFractionOfBattleSitesBeaten) {
  // ford and moor are the battle sites; ford is passed at casual, its easiest.
  expectAll({{"type='beat_game' float='true'", 0.5},
             {"type='beat_game' hero_mode='true' float='true'", 0},
             {"type='beat_game' plus='true' float='true'", 0},
             {"type='beat_game'", 0}});
  for (int i = 0; i < 18; ++i) site("b" + std::to_string(i), 10 + i, "battle");
  results(first->pearlCasualProgress, {{10, 1}, {11, 2}, {12, 1}, {13, 1}});
  expectAll({{"type='beat_game' float='true'", 0.25},
             // Flags read as written: only "true" is true.
             {"type='beat_game' hero_mode='TRUE' float='true'", 0.25},
             {"type='beat_game' hero_mode='1' float='true'", 0.25},
             {"type='beat_game' plus='TRUE' float='true'", 0.25}});
  party = make<PartyData>();
  party->addCharacter(knight("a", 1, true));
  hub->party_data = party;
  EXPECT_DOUBLE_EQ(evaluate("type='beat_game' hero_mode='true' float='true'"), 0.25);
  // No battle site at all: no fraction, the stat stays as it was.
  hub->index->pearls->clear();
  hub->list_map_pearls->clear();
  EXPECT_DOUBLE_EQ(evaluate("type='beat_game' float='true'", 0.75), 0.75);
}

TEST_F(AchievementEvaluatorsTest, BonusFeatIsItsBestValue) {
  expectAll({
      {"type='bonus' level_id='isle' feat='kill_wave'", 7},
      {"type='bonus' level_id='isle' feat='reach_wave'", 9},
      {"type='bonus' level_id='isle' feat='pass'", 0},
      {"type='bonus' level_id='isle' feat='Kill_Wave'", 0},
      {"type='bonus' level_id='isle'", 0},
      // A mission without an entry is 0, like a game without bonus progress.
      {"type='bonus' level_id='reef' feat='kill_wave'", 0},
  });
  // The pass being played: the plus pass's own record.
  hub->PLAY_PLUS = true;
  EXPECT_EQ(evaluate("type='bonus' level_id='isle' feat='kill_wave'"), 0);
  hub->bonusProgress_plus = bonus;
  EXPECT_EQ(evaluate("type='bonus' level_id='isle' feat='kill_wave'"), 7);
  hub->PLAY_PLUS = false;
  hub->bonusProgress = nullptr;
  EXPECT_EQ(evaluate("type='bonus' level_id='isle' feat='kill_wave'"), 0);
}

TEST_F(AchievementEvaluatorsTest, ClassesWithMembers) {
  // A class the party lists with nobody left in it counts nothing.
  party->_list_classes->push_back("ghost");
  party->_list_characters->push_back(std::make_shared<PartyData::Roster>());
  expectAll({
      {"type='classes'", 2},
      {"type='classes' ignore=''", 2},
      {"type='classes' ignore='knight'", 1},
      {"type='classes' ignore='knight,berserker'", 0},
      {"type='classes' ignore='Knight'", 2},
      {"type='classes' ignore='knight ,berserker'", 1},
      {"type='classes' ignore='mcguffin'", 2},
  });
}

TEST_F(AchievementEvaluatorsTest, SkillLevelsOfOneTreeRow) {
  // The keeper's class is not in the party's list: its skills never count.
  expectAll({
      {"type='skill'", 8},
      {"type='skill' lvl_req='0'", 8},
      {"type='skill' lvl_req='1'", 7},
      {"type='skill' lvl_req='1st'", 7},
      {"type='skill' lvl_req='2'", 0},
      {"type='skill' lvl_req='x'", 8},
  });
}

TEST_F(AchievementEvaluatorsTest, OneCharactersLevel) {
  expectAll({
      {"type='char_stat' charClass='knight' handle='b' stat='level'", 5},
      {"type='char_stat' charClass='knight' handle='c' stat='Level'", 7},
      {"type='char_stat' charClass='knight' handle='c' stat='LEVEL'", 7},
      {"type='char_stat' charClass='knight' handle='c' stat='hp'", 0},
      {"type='char_stat' charClass='knight' handle='c'", 0},
      {"type='char_stat' charClass='knight' handle='nobody' stat='level'", 0},
      {"type='char_stat' charClass='archer' handle='b' stat='level'", 0},
      {"type='char_stat' charClass='knight' isHero='true' stat='level'", 1},
      {"type='char_stat' charClass='berserker' isHero='true' stat='level'", 0},
      {"type='char_stat' charClass='mcguffin' isHero='true' stat='level'", 4},
  });
  hub->party_data = nullptr;
  EXPECT_EQ(evaluate("type='char_stat' charClass='knight' handle='b' stat='level'"), 0);
}

// The same attribute read the plain way and the UI way where the two differ.
TEST_F(AchievementEvaluatorsTest, PlainAndUiReadersDiffer) {
  struct Flag {
    const char* text;
    double ui, plain;
  };
  // A flag: perfect (UI) takes "TRUE" and "1" as true and counts only perfect wins; hero_mode
  // of beat_game (plain) takes only "true", and outside hero mode that gives 0.
  for (const Flag& f :
       {Flag{"TRUE", 1, 0.5}, Flag{"1", 1, 0.5}, Flag{"true", 1, 0}, Flag{"yes", 2, 0.5}}) {
    EXPECT_EQ(evaluate(std::string("type='battle' difficulty='hard' perfect='") + f.text + "'"),
              f.ui)
        << f.text;
    EXPECT_EQ(evaluate(std::string("type='beat_game' float='true' hero_mode='") + f.text + "'"),
              f.plain)
        << f.text;
  }
  // A text: special (UI, lower-cased) takes "TRUE" for "true" and "Weapon" for false;
  // itemClass (plain, as written) takes "Weapon" for no class at all.
  expectAll({{"type='item' itemType='sword' special='TRUE'", 1},
             {"type='item' itemType='sword' special='Weapon'", 2},
             {"type='item' itemType='*' itemClass='Weapon'", 7},
             {"type='item' itemType='*' itemClass='weapon'", 4}});
}

TEST_F(AchievementEvaluatorsTest, NothingToReadNeverFails) {
  // No party: the party's stats stay as they were; a character that is not there is 0.
  hub->party_data = nullptr;
  expectAll({{"type='item' itemType='sword'", 99},
             {"type='classes'", 99},
             {"type='skill'", 99},
             {"type='stars' hero_mode='true'", 0},
             {"type='char_stat' charClass='knight' handle='b' stat='level'", 0}});
  // No hub at all.
  OmniData::OMNI = nullptr;
  for (const char* type : {"battle", "item", "stars", "beat_game", "bonus", "classes", "skill"})
    EXPECT_EQ(evaluate(std::string("type='") + type + "'"), 99) << type;
  EXPECT_EQ(evaluate("type='char_stat'"), 0);
  OmniData::OMNI = hub;
  // A stat without its element is left alone by every evaluator.
  auto checker =
      make<AchievementChecker>(XmlElement::parse("<achievements/>", "defs.xml").firstElement());
  auto bare = make<AchievementStatData>();
  checker->setStatValue(bare, 3);
  checker->checkStat_battle(bare);
  checker->checkStat_item(bare);
  checker->checkStat_stars(bare);
  checker->checkStat_beat_game(bare);
  checker->checkStat_bonus(bare);
  checker->checkStat_classes(bare);
  checker->checkStat_skill(bare);
  checker->checkStat_char_stat(bare);
  checker->checkStat_char_stat(nullptr);
  EXPECT_EQ(bare->value_int, 3);
}

// The shipped definitions over a game as a loaded save leaves the hub: the sample site won
// at casual, easy and medium (perfect; medium alone gives a star where the site offers no
// hard), a second battle site not played, the keeper at level 5
// and two fielded classes, two swords, the berserker's first-tier skill at 2 and the ford's
// bonus feat recorded. Every stat gets its value and the records reaching their range unlock.
TEST_F(AchievementEvaluatorsTest, ThePassOverTheShippedDefinitions) {
  const auto saves = root / "saves";
  setPaths(saves.string() + "/", "");
  hub->index->pearls->clear();
  hub->list_map_pearls->clear();
  site("harrow_ford", 0, "battle")->hasMed = true;
  site("second_ford", 1, "battle");
  first = make<GameProgress>();
  results(first->pearlCasualProgress, {{0, 2}});
  results(first->pearlEasyProgress, {{0, 2}});
  results(first->pearlMedProgress, {{0, 2}});
  hub->gameProgress_normal = first;
  hub->gameProgress_plus = make<GameProgress>();
  hub->list_classes->at(2)->skillTree->attacks->at(0)->reqLvl = 1;  // chop
  party = make<PartyData>();
  auto ox = make<Character>("berserker", "ox", "Brannoc", 0.0, 2, nullptr, true);
  party->addCharacter(ox);
  party->addCharacter(knight("k", 3));
  party->addCharacter(make<Character>("mcguffin", "keeper", "Wren", 0.0, 5, nullptr, true));
  ox->setSkillLevel("attack", "chop", 2);
  party->_inventory->addItem(entry(ItemClass::Weapon, "sword", 1));
  party->_inventory->addItem(entry(ItemClass::Weapon, "sword", 2));
  party->_inventory->addItem(entry(ItemClass::Armor, "helm", 1));
  hub->party_data = party;
  bonus = make<BonusProgress>();
  bonus->list_index = std::make_shared<BonusProgress::Index>();
  auto feats = std::make_shared<BonusProgressEntry::Achievements>();
  feats->push_back(make<BonusAchievement>("no_leaks", "1", "1", true));
  (*bonus->list_index)["ford_sweep"] = make<BonusProgressEntry>("ford_sweep", feats);
  hub->bonusProgress = bonus;

  hub->initAchievements();
  auto checker = hub->achievementChecker;
  ASSERT_TRUE(checker);
  checker->updateStats();
  std::map<std::string, double> values;
  for (const auto& stat : checker->getStats_unsafe())
    values[stat->data.attribute("id")] = checker->getStatValue(stat);
  const std::map<std::string, double> expected{
      {"battles_won", 4},       {"beat_game", 0.5},         {"boost_tech_1", 0},
      {"boost_tech_2", 0},      {"boost_tech_3", 0},        {"classes_fielded", 2},
      {"first_tier_skills", 2}, {"ford_sweep_no_leaks", 1}, {"keeper_level", 5},
      {"menu_access", 0},       {"menu_controls", 0},       {"menu_tips", 0},
      {"stars_won", 2},         {"swords_held", 2},         {"use_targets", 0}};
  EXPECT_EQ(values, expected) << "the ford's stars as the map draws them: its first and medium";

  checker->updateAchievements();
  std::vector<std::string> unlocked;
  for (const auto& r : checker->getAchievements_unsafe())
    if (r->achieved) unlocked.push_back(r->id);
  EXPECT_EQ(unlocked, (std::vector<std::string>{"WIN_FIRST", "SWORD_BEARER", "FIRST_STAR",
                                                "TWO_BANNERS", "KEEPER_GROWN", "NO_LEAKS"}));
  vellum::core::BackgroundWriter::flush();
  EXPECT_TRUE(std::filesystem::exists(saves / "achievements.xml"));
}

}  // namespace
}  // namespace com::corvanta::vexil
