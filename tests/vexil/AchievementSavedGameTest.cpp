// The achievement stats over a game loaded from the committed slot tests/data/saves/current.evg
// (the save document's fixture game): the hub holds what the reader gives, and each evaluator
// and the pass over the shipped definitions read it there.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "vexil/SaveGameFixture.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/PearlData.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemDef.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/items/ItemSlot.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/util/ArrayStringPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

struct Case {
  const char* stat;  // the stat element's attributes
  double value;
};

// The game as read back (results carry down to the easier difficulties as they are read):
// - sites ford (0, battle, offers medium and hard), mill (1, town), glade (2, side quest) and
//   tower (3, battle, offers hard);
// - first pass: casual ford 2, glade 1, tower 1; easy ford 2, tower 1; medium ford 1,
//   tower 1; hard tower 1. Plus pass: casual ford 1;
// - party: knights bran (hero, level 7; slash 2, bash 1, guard 1) and cadoc (2; slash 1),
//   mage eryn (hero, 4; spark 1, frost 3, focus 2), the keeper at 5; bash and frost sit on
//   tree row 1, every other skill on row 0;
// - pack: swords 3 and 1, mail 2, ring 1;
// - bonus: first pass ford kill_wave 7 and pass 0; plus pass glade reach_wave 3.
class AchievementSavedGameTest : public testing::SaveGameFixture {
 protected:
  void SetUp() override {
    SaveGameFixture::SetUp();
    AchievementChecker::resetDefinitions();
    hub->xml_game_progression_str =
        std::string("<game_progression><plotlines><plotline name='main'><element name='start'/>"
                    "</plotline><plotline name='side'><element name='ask'/></plotline>"
                    "</plotlines></game_progression>");
    hub->index = make<IndexData>();
    hub->index->pearls = std::make_shared<IndexData::Pearls>();
    // The bonus missions and feats of the saved records: the reader keeps only feats offered.
    hub->index->_bonuses = bonuses("ford", {{"kill_wave", "5"}, {"pass", ""}});
    hub->index->_bonuses_plus = bonuses("glade", {{"reach_wave", "3"}});
    auto ford = site("ford", 0, "battle");
    ford->hasMed = ford->hasHard = true;
    site("mill", 1, "town");
    site("glade", 2, "sidequest");
    site("tower", 3, "battle")->hasHard = true;
    // The party builds each member from a placeholder of the shipped game's first class.
    addClass("berserker", {}, {});
    // The loaded party puts on what its members wore: bran's sword, eryn's mail.
    using enums::ItemClass;
    for (const auto& cls : *hub->list_classes) {
      if (cls->id == "knight") {
        cls->skillTree->attacks->at(2)->reqLvl = 1;  // bash
        cls->itemSlots = std::make_shared<CharacterClass::Slots>(
            CharacterClass::Slots{make<ItemSlot>(ItemClass::Weapon, "sword")});
      }
      if (cls->id == "mage") {
        cls->skillTree->attacks->at(1)->reqLvl = 1;  // frost
        cls->itemSlots = std::make_shared<CharacterClass::Slots>(
            CharacterClass::Slots{make<ItemSlot>(ItemClass::Armor, "mail")});
      }
    }
    auto items = make<ItemIndex>();
    for (auto [c, type, level] : {std::tuple{ItemClass::Weapon, "sword", 1},
                                  std::tuple{ItemClass::Weapon, "sword", 3},
                                  std::tuple{ItemClass::Armor, "mail", 2},
                                  std::tuple{ItemClass::Accessory, "ring", 1}}) {
      items->addDef(make<ItemDef>(c, type, std::make_shared<ItemDef::Stats>()));
      items->addItem(make<Item>(std::string("$") + type, "$desc", c, type, 1.0, 10 * level, level,
                                ""));
    }
    hub->itemIndex = items;

    auto objects = SaveLoad::getSaveFromXML(Main::readSaveText(committed(), "current.evg"));
    ASSERT_TRUE(objects);
    hub->party_data =
        make<PartyData>(vellum::core::Callable<void()>{}, cast<PartySaveData>((*objects)[0]));
    hub->gameProgress_normal = cast<GameProgress>((*objects)[1]);
    hub->bonusProgress = cast<BonusProgress>((*objects)[2]);
    hub->gameProgress_plus = cast<GameProgress>((*objects)[4]);
    hub->bonusProgress_plus = cast<BonusProgress>((*objects)[5]);
    ASSERT_TRUE(hub->gameProgress_normal && hub->gameProgress_plus && hub->bonusProgress);
  }
  void TearDown() override {
    AchievementChecker::resetDefinitions();
    SaveGameFixture::TearDown();
  }

  static std::string committed() {
    std::ifstream file(std::string(EV_SOURCE_DIR) + "/tests/data/saves/current.evg");
    std::stringstream s;
    s << file.rdbuf();
    return s.str();
  }
  static std::shared_ptr<IndexData::Bonuses> bonuses(
      const std::string& level, const std::vector<std::pair<std::string, std::string>>& feats) {
    auto data = make<BonusData>();
    data->id = level;
    data->reward_feats = ArrayStringPair::_new();
    for (const auto& [type, criteria] : feats)
      ArrayStringPair::push(data->reward_feats, type, criteria);
    return std::make_shared<IndexData::Bonuses>(IndexData::Bonuses{data});
  }
  Ref<PearlData> site(const std::string& level, int32_t id, const std::string& type) {
    auto p = make<PearlData>(level, level, 0.0, 0.0, id, std::nullopt, type);
    hub->index->pearls->push_back(p);
    return p;
  }

  // The stat's value after the pass, with the stat at `before` when it starts.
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
};

TEST_F(AchievementSavedGameTest, BattleResults) {
  expectAll({
      {"type='battle' level_id='*' difficulty='hard'", 1},
      {"type='battle' level_id='*' difficulty='hard' perfect='true'", 0},
      {"type='battle' level_id='*' difficulty='casual'", 3},
      {"type='battle' level_id='*' difficulty='casual' perfect='true'", 1},
      {"type='battle' difficulty='casual' battle_type='battle'", 2},
      {"type='battle' difficulty='casual' battle_type='sidequest'", 1},
      {"type='battle' difficulty='casual' plus='true'", 1},
      {"type='battle' difficulty='casual' plus='*'", 4},
      // One site over every difficulty: 0 to 4.
      {"type='battle' level_id='tower' difficulty='*'", 4},
      {"type='battle' level_id='ford'", 3},
      {"type='battle' level_id='ford' perfect='true'", 2},
      {"type='battle' level_id='glade'", 1},
      {"type='battle' level_id='mill'", 0},
      {"type='battle' level_id='ford' plus='*'", 4},
      {"type='battle' level_id='keep'", 0},
      // Every site and every difficulty: the casual list once for each of the four.
      {"type='battle'", 12},
  });
}

TEST_F(AchievementSavedGameTest, PackStarsAndTheCampaign) {
  expectAll({
      {"type='item' itemType='sword'", 2},
      {"type='item' itemType='sword' level='3' levels='1,2'", 1},
      {"type='item' itemType='sword' levels='1,2'", 1},
      {"type='item' itemType='sword,mail,ring'", 4},
      {"type='item' itemType='*' itemClass='weapon'", 2},
      {"type='item' itemType='*' itemClass='Weapon'", 4},
      {"type='item' itemClass='weapon'", 0},
      // The stars the map draws: ford's first star gold (easy and casual perfect) and medium 1;
      // tower's first star (easy and casual passed, carried down from hard) and hard 1. The
      // plus pass: ford's casual pass, half a star.
      {"type='stars'", 4},
      {"type='stars' value='gold'", 1},
      {"type='stars' plus='true' float='true'", 0.5},
      {"type='stars' plus='both' float='true'", 4.5},
      {"type='stars' plus='both' value='gold' float='true'", 1},
      // Both battle sites passed at casual; the plus pass has ford alone.
      {"type='beat_game' float='true'", 1},
      {"type='beat_game' plus='true' float='true'", 0.5},
      // The save's hero-mode setting is not hero mode: cadoc is no hero.
      {"type='beat_game' hero_mode='true' float='true'", 0},
      {"type='stars' hero_mode='true'", 0},
  });
  // With cadoc gone from the field only heroes are left: hero mode.
  hub->party_data->getCharacter("knight", "cadoc")->isHidden = true;
  expectAll({{"type='beat_game' hero_mode='true' float='true'", 1},
             {"type='stars' hero_mode='true'", 4}});
}

TEST_F(AchievementSavedGameTest, BonusClassesSkillsAndCharacters) {
  expectAll({
      {"type='bonus' level_id='ford' feat='kill_wave'", 7},
      {"type='bonus' level_id='ford' feat='pass'", 0},
      {"type='bonus' level_id='ford' feat='reach_wave'", 0},
      {"type='bonus' level_id='glade' feat='reach_wave'", 0},
      {"type='classes'", 2},
      {"type='classes' ignore='mage'", 1},
      {"type='classes' ignore='knight,mage'", 0},
      {"type='skill'", 7},
      {"type='skill' lvl_req='1'", 4},
      {"type='char_stat' charClass='knight' handle='bran' stat='Level'", 7},
      {"type='char_stat' charClass='knight' handle='cadoc' stat='level'", 2},
      {"type='char_stat' charClass='knight' handle='bran' stat='xp'", 0},
      {"type='char_stat' charClass='knight' handle='nobody' stat='level'", 0},
      {"type='char_stat' charClass='mage' isHero='true' stat='level'", 4},
      {"type='char_stat' charClass='mcguffin' isHero='true' stat='level'", 5},
  });
  // The plus pass's bonus record while the plus pass is played.
  hub->PLAY_PLUS = true;
  expectAll({{"type='bonus' level_id='glade' feat='reach_wave'", 3},
             {"type='bonus' level_id='ford' feat='kill_wave'", 0}});
}

// The world map's pass with the shipped definitions over the loaded save: every sample stat
// gets its value, and the records whose range it reaches unlock.
TEST_F(AchievementSavedGameTest, ThePassOverTheShippedDefinitions) {
  const auto saves = root / "saves";
  setPaths(saves.string() + "/", "");
  hub->initAchievements();
  auto checker = hub->achievementChecker;
  ASSERT_TRUE(checker);
  checker->updateStats();
  std::map<std::string, double> values;
  for (const auto& stat : checker->getStats_unsafe())
    values[stat->data.attribute("id")] = checker->getStatValue(stat);
  const std::map<std::string, double> expected{
      {"battles_won", 12},      {"beat_game", 1},           {"boost_tech_1", 0},
      {"boost_tech_2", 0},      {"boost_tech_3", 0},        {"classes_fielded", 2},
      {"first_tier_skills", 4}, {"ford_sweep_no_leaks", 0}, {"keeper_level", 5},
      {"menu_access", 0},       {"menu_controls", 0},       {"menu_tips", 0},
      {"stars_won", 4},         {"swords_held", 2},         {"use_targets", 0}};
  EXPECT_EQ(values, expected);

  checker->updateAchievements();
  std::vector<std::string> unlocked;
  for (const auto& r : checker->getAchievements_unsafe())
    if (r->achieved) unlocked.push_back(r->id);
  EXPECT_EQ(unlocked, (std::vector<std::string>{"WIN_FIRST", "BEAT_GAME", "SWORD_BEARER",
                                                "FIRST_STAR", "TWO_BANNERS", "KEEN_EDGE",
                                                "KEEPER_GROWN"}));
}

}  // namespace
}  // namespace com::corvanta::vexil
