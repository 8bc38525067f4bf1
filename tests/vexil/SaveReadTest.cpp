// Reading a whole save slot into the eight save objects: the fixture slots of
// tests/data/saves through the fix rules, and what a failed read leaves behind.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vellum/FileTestUtil.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vexil/PartyFixture.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/PearlData.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/progress/SaveDocument.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringIntPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;
using Texts = std::vector<std::string>;

// The path starts at the source tree's own directory, so the working directory of the test run
// does not matter. Save slots and the fixture's rules.xml are both read from this folder.
std::string fixtureText(const std::string& name) {
  return vellum::testing::readText(std::filesystem::path(EV_SOURCE_DIR) / "tests/data/saves" / name);
}

// The party fixture's classes with the campaign's map sites (ford 0, mill 2, glade 5) and
// a progression table of the lines main and side.
class SaveReadTest : public testing::PartyFixture {
 protected:
  // The base set-up comes first because the lines below fill in the hub that the reader works
  // with.
  void SetUp() override {
    PartyFixture::SetUp();
    // The flag is static and outlives the test, so its value is kept here and put back in
    // TearDown.
    savedFresh = Main::need_fresh_pearl_list;
    hub->index = Ref<IndexData>(std::make_shared<IndexData>());
    hub->index->pearls = std::make_shared<IndexData::Pearls>();
    hub->list_map_pearls = std::make_shared<std::vector<Ref<StructStringIntPair>>>();
    // The ids leave gaps on purpose of the checks: mill stands at position 1 with id 2, glade at
    // position 2 with id 5, so a position taken for an id shows up. Each site goes into both lists
    // under the same name and id.
    for (auto [level, id] : {std::pair{"ford", 0}, {"mill", 2}, {"glade", 5}}) {
      auto p = make<PearlData>(level, level, 0.0, 0.0, id, std::nullopt, "battle");
      hub->index->pearls->push_back(p);
      auto entry = make<StructStringIntPair>();
      entry->str = level;
      entry->val = id;
      hub->list_map_pearls->push_back(entry);
    }
    hub->xml_game_progression_str =
        std::string("<game_progression><plotlines><plotline name='main'><element name='start'/>"
                    "</plotline><plotline name='side'><element name='ask'/></plotline>"
                    "</plotlines></game_progression>");
    Main::need_fresh_pearl_list = false;
    // The handler captures this fixture, so it must be taken off again before the fixture is gone;
    // TearDown does that first.
    vellum::core::Trace::set([this](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
      traced.push_back(v.as<std::string>());
    });
  }
  void TearDown() override {
    vellum::core::Trace::set(nullptr);
    Main::need_fresh_pearl_list = savedFresh;
    PartyFixture::TearDown();
  }
  // Has to run before the read. A test that leaves it out gets the rules already present under
  // that path.
  void useFixtureRules() { addText("assets/xml/fix_import.xml", fixtureText("rules.xml")); }
  // The name serves twice, as the file to load and as the document name that later error texts
  // begin with. The check is an EXPECT because gtest's ASSERT cannot be used in a function that
  // returns a value.
  static XmlElement slot(const std::string& name) {
    auto root = Main::readSaveText(fixtureText(name), name);
    EXPECT_TRUE(root) << name;
    return root;
  }
  // A position decides the type: 0 party, 1 to 3 progress, bonus and journal of the first pass, 4
  // to 6 the same three for the plus pass, 7 the battle layout. A wrong type is reported with its
  // position and comes back as null.
  template <typename T>
  static Ref<T> at(const std::shared_ptr<SaveDocument::SaveObjects>& objects, size_t i) {
    auto object = cast<T>((*objects)[i]);
    EXPECT_TRUE(object) << i;
    return object;
  }

  bool savedFresh = false;
  std::vector<std::string> traced;
};

TEST_F(SaveReadTest, TheLegacySlotReadsThroughEveryRuleOfTheFixtureRules) {
  useFixtureRules();
  auto objects = SaveLoad::getSaveFromXML(slot("legacy.evg"));
  ASSERT_TRUE(objects);
  ASSERT_EQ(objects->size(), 8u);

  auto party = at<PartySaveData>(objects, 0);
  EXPECT_EQ(party->imported_file_version, "0.9.1");
  EXPECT_TRUE(party->from_imported_file);
  EXPECT_EQ(party->gold, 40);
  EXPECT_EQ(party->gold_spent, 10);
  EXPECT_DOUBLE_EQ(party->failPenalty, -0.5);  // no settings
  EXPECT_EQ(*party->list_classes, (Texts{"knight"}));
  ASSERT_TRUE(party->mcguffin);
  // The colors rule: the first kept, the uncounted one replaced, a half-bright one inserted.
  ASSERT_TRUE(party->mcguffin->_colors);
  std::vector<uint32_t> colors;
  for (auto c : *party->mcguffin->_colors) colors.push_back(static_cast<uint32_t>(c));
  // Without these rules the slot gives ff804020 and ff000001. Halving 80, 40 and 20 gives 40, 20
  // and 10, the inserted middle colour, and ff905030 has taken the place of ff000001.
  EXPECT_EQ(colors, (std::vector<uint32_t>{0xff804020u, 0xff402010u, 0xff905030u}));
  const auto& ada = (*party->getListFromString("knight"))[0];
  EXPECT_EQ(ada->_name, "Ada Of The Ford");
  EXPECT_DOUBLE_EQ(ada->_xp, 310);
  // The item rule moved the sword to level 2.
  EXPECT_EQ(party->inventory->countItem(enums::ItemClass::Weapon, "sword", 2), 1);
  // Zero at level 1 shows that the sword was moved, not copied.
  EXPECT_EQ(party->inventory->countItem(enums::ItemClass::Weapon, "sword", 1), 0);

  auto progress = at<GameProgress>(objects, 1);
  EXPECT_EQ(progress->secPlayed, 1200);
  // The time is in milliseconds and does not fit in 32 bits, so a narrowed value would fail here.
  EXPECT_EQ(progress->timeLastSaved, 1'500'000'000'000);
  EXPECT_EQ(progress->plotLines, (Texts{"main", "side", "mill_quest"}));
  // The third entry comes from the rules; the same slot read without them ends at "ask".
  EXPECT_EQ(progress->plotProgressions, (Texts{"bridge", "ask", "begin"}));
  EXPECT_EQ(progress->pearlsStarted, (Texts{"ford"}));
  EXPECT_EQ(progress->townsStarted, (Texts{"mill"}));
  ASSERT_EQ(progress->pearlConnections.size(), 1u);
  // 2 is the id of mill. Without the fixture rules this end of the connection is -1.
  EXPECT_EQ(progress->pearlConnections[0]->y, 2);
  EXPECT_EQ(progress->list_cutscenes, (Texts{"intro"}));
  ASSERT_EQ(progress->pearlCasualProgress.size(), 1u);
  EXPECT_EQ(progress->pearlCasualProgress[0]->y, 1);

  // The plus pass has its own progress object: its time is 0 although the first pass counts 1200
  // seconds.
  auto plus = at<GameProgress>(objects, 4);
  EXPECT_EQ(plus->secPlayed, 0);
  EXPECT_TRUE(plus->pearlsStarted.empty());
  EXPECT_FALSE(at<BonusProgress>(objects, 2)->_plus);
  EXPECT_TRUE(at<BonusProgress>(objects, 5)->_plus);
  EXPECT_TRUE(at<JournalProgress>(objects, 3));
  EXPECT_TRUE(at<JournalProgress>(objects, 6));
  EXPECT_TRUE(at<BattleLayout>(objects, 7));
}

// The rule used here adds to the list each time it runs, so a repeated run cannot go unnoticed.
TEST_F(SaveReadTest, TheRulesRunOnceARead) {
  addText("assets/xml/fix_import.xml",
          "<r><fix version='all' id='colors' _class='mcguffin' old_amt='-1'>"
          "<insert _new='0' _old='0' operation='add' value='1'/></fix></r>");
  auto root = slot("legacy.evg");
  auto objects = SaveLoad::getSaveFromXML(root);
  ASSERT_TRUE(objects);
  std::vector<uint32_t> colors;
  for (auto c : *at<PartySaveData>(objects, 0)->mcguffin->_colors)
    colors.push_back(static_cast<uint32_t>(c));
  // One run turns two colours into three: a copy of ff804020 with red raised from 80 to 81 goes in
  // front. A second run would insert yet another.
  EXPECT_EQ(colors, (std::vector<uint32_t>{0xff814020u, 0xff804020u, 0xff000001u}));
}

TEST_F(SaveReadTest, TheShippedRulesChangeNothing) {
  auto objects = SaveLoad::getSaveFromXML(slot("legacy.evg"));
  ASSERT_TRUE(objects);
  auto party = at<PartySaveData>(objects, 0);
  std::vector<uint32_t> colors;
  for (auto c : *party->mcguffin->_colors) colors.push_back(static_cast<uint32_t>(c));
  // These are the slot's own two colours, the starting point for the colour results of the two
  // tests above.
  EXPECT_EQ(colors, (std::vector<uint32_t>{0xff804020u, 0xff000001u}));
  auto progress = at<GameProgress>(objects, 1);
  EXPECT_EQ(progress->plotProgressions, (Texts{"bridge", "ask"}));
  EXPECT_EQ(progress->pearlConnections[0]->y, -1);  // old_mill names no site
  EXPECT_EQ(party->inventory->countItem(enums::ItemClass::Weapon, "sword", 1), 1);
}

// An unfamiliar higher version is recorded and read, not refused.
TEST_F(SaveReadTest, NewerAndEmptySlotsReadWhatTheyHold) {
  auto newer = SaveLoad::getSaveFromXML(slot("newer.evg"));
  ASSERT_TRUE(newer);
  auto party = at<PartySaveData>(newer, 0);
  EXPECT_EQ(party->imported_file_version, "9.9.9");
  EXPECT_DOUBLE_EQ(party->xpMult, 1.5);
  EXPECT_DOUBLE_EQ(party->goldMult, 2);
  EXPECT_TRUE(party->heroMode);
  EXPECT_EQ(party->mcguffin->_level, 7);
  // The field holds the word "null" as text, not an empty string.
  EXPECT_EQ(party->mcguffin->default_target_priority, "null");
  EXPECT_TRUE(party->list_classes->empty());
  auto progress = at<GameProgress>(newer, 1);
  ASSERT_EQ(progress->pearlHardProgress.size(), 1u);
  // 5 is the id SetUp gives to glade, whose position in the list is 2.
  EXPECT_EQ(progress->pearlHardProgress[0]->x, 5);
  EXPECT_EQ(progress->pearlCasualProgress[0]->y, 2);

  auto empty = SaveLoad::getSaveFromXML(slot("empty_sections.evg"));
  ASSERT_TRUE(empty);
  auto none = at<PartySaveData>(empty, 0);
  // An empty party still gives a party object: its hero is null, but its class list is present and
  // has no entries.
  EXPECT_FALSE(none->mcguffin);
  EXPECT_TRUE(none->list_classes->empty());
  // A settings element lacking the value gives 0.5, whereas the legacy slot, with no settings at
  // all, gives -0.5.
  EXPECT_DOUBLE_EQ(none->failPenalty, 0.5);  // settings without "fail"
  EXPECT_EQ(none->inventory->countItem(), 0);
  auto first = at<GameProgress>(empty, 1);
  EXPECT_EQ(first->timeLastSaved, 0);
  EXPECT_EQ(first->plotLines, (Texts{"main", "side"}));
  EXPECT_TRUE(at<BattleLayout>(empty, 7)->map.empty());
}

// An unknown class is reported by a null result and one trace line. A missing element throws
// instead, as the next test shows, so reading the progress here would end this test with an
// exception.
TEST_F(SaveReadTest, AFailingPartyGivesNullAndTheProgressIsNotRead) {
  auto objects = SaveLoad::getSaveFromXML(slot("damaged.evg"));
  EXPECT_FALSE(objects);
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0], "damaged.evg: unknown character class in character");
  // The progress section of damaged.evg lacks its required elements: it was never read.
}

TEST_F(SaveReadTest, AnErrorNamesTheDocumentAndTheElement) {
  // The text is built in memory and the slot name is only a label. The empty party and inventory
  // are accepted, so the read gets as far as progress, where "hidden" is absent.
  auto root = Main::readSaveText(
      "<data><version number='1'/><party/><inventory/><progress><info time_played='9'/>"
      "<shown/></progress></data>",
      "SAVE_SLOT_2.evg");
  try {
    SaveLoad::getSaveFromXML(root);
    // Reached only if the read throws nothing, which would otherwise pass unnoticed.
    ADD_FAILURE();
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "SAVE_SLOT_2.evg: progress is missing element hidden");
  }
  // Progress is absent as well, yet the message names inventory, so that is the element required
  // first.
  auto noInventory = Main::readSaveText("<data><version number='1'/><party/></data>", "SAVE_SLOT_3.evg");
  try {
    SaveLoad::getSaveFromXML(noInventory);
    ADD_FAILURE();
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "SAVE_SLOT_3.evg: data is missing element inventory");
  }
}

TEST_F(SaveReadTest, TheGameInPlayKeepsItsEarnedFlagsWhateverTheRead) {
  auto bonus = make<BonusData>();
  bonus->id = "ford";
  bonus->reward_feats = ArrayStringPair::_new();
  ArrayStringPair::push(bonus->reward_feats, "pass", "");
  // Mixed flags catch both a read that clears them all and one that sets them all.
  bonus->rewards_earned = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 0, 1});
  // The index shares this very bonus object with the test, so a change the read made to the flags
  // through the index would show below.
  hub->index->_bonuses = std::make_shared<IndexData::Bonuses>(IndexData::Bonuses{bonus});
  ASSERT_TRUE(SaveLoad::getSaveFromXML(slot("empty_sections.evg")));
  EXPECT_EQ(*bonus->rewards_earned, (std::vector<int32_t>{1, 0, 1}));
  // A read that breaks off at the party must leave the flags as they were too, not just one that
  // runs to its end.
  EXPECT_FALSE(SaveLoad::getSaveFromXML(slot("damaged.evg")));
  EXPECT_EQ(*bonus->rewards_earned, (std::vector<int32_t>{1, 0, 1}));
}

}  // namespace
}  // namespace com::corvanta::vexil
