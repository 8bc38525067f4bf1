// Reading a save slot into its eight save objects and loading it into the running game, over
// the readers' fixtures: today's save, a damaged party, and slots that hold no save.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "vellum/FileTestUtil.h"
#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vexil/SaveGameFixture.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/SaveDocument.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/util/ArrayStringPair.h"
#include "vexil/util/KeptFiles.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

std::string fixtureText(const std::string& name) {
  return vellum::testing::readText(std::filesystem::path(EV_SOURCE_DIR) / "tests/data/saves" / name);
}

class GameLoadTest : public testing::SaveGameFixture {
 protected:
  void SetUp() override {
    SaveGameFixture::SetUp();
    holdTheSavedStory();
    // The live party builds each loaded member from a placeholder of this class.
    addClass("berserker", {}, {});
    hub->itemIndex = make<ItemIndex>();
    ford = bonus("ford", {{"kill_wave", "5"}, {"pass", ""}}, {0, 1});
    glade = bonus("glade", {{"reach_wave", "3"}}, {0});
    hub->index->_bonuses = std::make_shared<IndexData::Bonuses>(IndexData::Bonuses{ford});
    hub->index->_bonuses_plus = std::make_shared<IndexData::Bonuses>(IndexData::Bonuses{glade});
    // switchState needs a game object; this one is never put on the stage.
    oldGame = kite::KtG::game;
    kite::KtG::game = make<kite::KtGame>(0, 0, nullptr, 1.0, 60, 60, true, false);
    oldSlot = Main::activeSaveSlot;
    vellum::core::Trace::set([this](const Dynamic& v, const vellum::core::Trace::PosInfos*) {
      traced.push_back(v.toString());
    });
    // The readers' fixtures: today's save in slot 1, a damaged party in slot 2, slot 3 empty.
    put(1, fixtureText("current.evg"));
    put(2, fixtureText("damaged.evg"));
  }
  void TearDown() override {
    vellum::core::Trace::set(nullptr);
    KeptFiles::takeFileNotices();
    Main::activeSaveSlot = oldSlot;
    kite::KtG::game = oldGame;
    SaveGameFixture::TearDown();
  }
  static Ref<BonusData> bonus(const std::string& level,
                              const std::vector<std::pair<std::string, std::string>>& feats,
                              const std::vector<int32_t>& earned) {
    auto data = make<BonusData>();
    data->id = level;
    data->reward_feats = ArrayStringPair::_new();
    for (const auto& [type, criteria] : feats) ArrayStringPair::push(data->reward_feats, type, criteria);
    data->rewards_earned = std::make_shared<std::vector<int32_t>>(earned);
    return data;
  }
  static std::string slotPath(const std::string& id) { return Main::slotFile(id); }
  static void put(int32_t slot, const std::string& text) { putFile(slotPath(std::to_string(slot)), text); }
  static void putFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static size_t nulls(const SaveDocument::SaveObjects& objects) {
    size_t n = 0;
    for (const auto& o : objects) n += o ? 0 : 1;
    return n;
  }
  // The fixture game without its items, which the live party would look up in an item table.
  static std::string gameWithoutItems() {
    Game g = fixtureGame();
    g.party->inventory = make<Inventory>();
    return SaveDocument::printSaveXML(write(g));
  }
  Ref<kite::KtState> requested() const { return kite::KtG::game->_requestedState; }

  Ref<BonusData> ford, glade;
  Ref<kite::KtGame> oldGame;
  int32_t oldSlot = 0;
  std::vector<std::string> traced;
};

TEST_F(GameLoadTest, ReadSaveObjectsGivesEightEntriesForEveryKindOfSlot) {
  put(3, "");
  std::string noVersion = fixtureText("current.evg");
  const std::string number = "<version number=\"0.0.0\"";
  ASSERT_NE(noVersion.find(number), std::string::npos);
  noVersion.replace(noVersion.find(number), number.size(), "<version number=\"\"");
  putFile(slotPath("noversion"), noVersion);
  putFile(slotPath("noxml"), "not a save <data");
  putFile(slotPath("current"), fixtureText("current.evg"));
  struct Case {
    int32_t slot;
    std::string fileId;
    size_t nulls;
  };
  const std::vector<Case> cases = {
      {1, "", 0},           // today's save: all eight objects
      {2, "", 8},           // a party that does not read
      {3, "", 8},           // an empty file
      {1, "noversion", 8},  // complete sections, an empty version number
      {1, "noxml", 8},      // no document
      {2, "current", 0},    // the id names the file, not the slot
      {1, "missing", 8},
      {1, "../SAVE_SLOT_1", 8},  // an id is one plain name: no way out of the save folder
      {1, "a/b", 8},
  };
  for (const auto& c : cases) {
    const auto objects = SaveLoad::readSaveObjects(c.slot, true, c.fileId);
    ASSERT_EQ(objects.size(), 8u) << c.slot << " " << c.fileId;
    EXPECT_EQ(nulls(objects), c.nulls) << c.slot << " " << c.fileId;
  }
  fs::remove(slotPath("3"));
  EXPECT_EQ(nulls(SaveLoad::readSaveObjects(3)), 8u);
  const auto read = SaveLoad::readSaveObjects(1);
  EXPECT_EQ(cast<PartySaveData>(read[0])->gold, 1500);
  EXPECT_TRUE(cast<BonusProgress>(read[5])->_plus);
}

TEST_F(GameLoadTest, LoadingASavedSlotPutsItsRecordsIntoTheHub) {
  put(1, gameWithoutItems());
  hub->battleLayout = make<BattleLayout>();
  const auto oldLayout = hub->battleLayout;
  State_LoadGame::loadGame(1, false, true);
  EXPECT_EQ(Main::activeSaveSlot, 1);
  EXPECT_TRUE(hub->PLAY_PLUS);
  ASSERT_TRUE(cast<State_Transition>(requested()));
  ASSERT_TRUE(hub->party_data);
  EXPECT_FALSE(hub->party_data->test_mode) << "a saved party is a real one whatever the flag";
  EXPECT_EQ(hub->party_data->gold, 1500);
  ASSERT_TRUE(hub->gameProgress_normal && hub->gameProgress_plus);
  EXPECT_EQ(hub->gameProgress_normal->list_features_hidden, (std::vector<std::string>{"shop"}));
  EXPECT_EQ(hub->gameProgress_plus->list_features_shown, (std::vector<std::string>{"journal"}));
  EXPECT_FALSE(hub->bonusProgress->_plus);
  EXPECT_TRUE(hub->bonusProgress_plus->_plus);
  ASSERT_TRUE(hub->battleLayout);
  EXPECT_NE(hub->battleLayout, oldLayout) << "the slot brings its own layout";
  // The read put the earned flags back; the load brings them in step with the slot's feats.
  EXPECT_EQ(*ford->rewards_earned, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(*glade->rewards_earned, (std::vector<int32_t>{1}));
  EXPECT_FALSE(fs::exists(slotPath("1") + ".bad")) << "a save is never kept aside";
  EXPECT_TRUE(vellum::core::DurableFile::keptAside(slotPath("1")).empty());
}

TEST_F(GameLoadTest, ASlotThatIsNoSaveIsKeptAsideAndANewGameStarts) {
  struct Case {
    int32_t slot;
    std::string text;  // "-": the damaged party fixture
    std::string why;
  };
  const std::vector<Case> cases = {
      {2, "-", "the party does not read"},
      {3, "<data><party/>", "not a save"},
      {3, "<data><engine name='evig1' version='2.0.5'/></data>", "no version"},
      // A progress section without a required element: the reader's error, naming the file
      // and the element, is the reason, and never leaves the load.
      {3,
       "<data><version number='1'/><party/><inventory/><progress><info time_played='9'/>"
       "<shown/></progress></data>",
       slotPath("3") + ": progress is missing element hidden"},
  };
  for (const auto& c : cases) {
    if (c.text != "-") put(c.slot, c.text);
    const std::string file = slotPath(std::to_string(c.slot));
    const auto before = vellum::core::DurableFile::keptAside(file).size();
    ::testing::internal::CaptureStderr();
    ASSERT_NO_THROW(State_LoadGame::loadGame(c.slot, true, false)) << c.why;
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(file)) << c.why;
    const auto kept = vellum::core::DurableFile::keptAside(file);
    ASSERT_EQ(kept.size(), before + 1) << c.why;
    const auto notices = KeptFiles::takeFileNotices();
    ASSERT_EQ(notices.size(), 1u) << c.why;
    // The reason is the developer's, on stderr; the notice has the names alone.
    EXPECT_NE(err.find("(" + c.why + ")"), std::string::npos) << err;
    EXPECT_EQ(notices[0].file, fs::path(file).filename().string());
    EXPECT_EQ(notices[0].copy, fs::path(kept.back()).filename().string());
    // A new game: fresh records, a fresh real party, no layout.
    EXPECT_EQ(Main::activeSaveSlot, c.slot);
    EXPECT_FALSE(hub->party_data->test_mode);
    EXPECT_EQ(hub->party_data->gold, 0);
    EXPECT_TRUE(hub->gameProgress_normal->list_features_hidden.empty());
    EXPECT_EQ(hub->battleLayout, nullptr);
    EXPECT_EQ(*ford->rewards_earned, (std::vector<int32_t>{0, 0}));
    // The first save takes the slot; the kept file stays.
    ASSERT_TRUE(Main::writeXMLtoSave(std::to_string(c.slot),
                                     SaveDocument::printSaveXML(write(fixtureGame()))))
        << c.why;
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(vellum::core::DurableFile::keptAside(file).size(), before + 1);
  }
  // The damaged party's file is kept word for word.
  std::ifstream kept(vellum::core::DurableFile::keptAside(slotPath("2")).at(0), std::ios::binary);
  std::stringstream s;
  s << kept.rdbuf();
  EXPECT_EQ(s.str(), fixtureText("damaged.evg"));
  // Nothing there: a new game, nothing kept.
  fs::remove(slotPath("1"));
  State_LoadGame::loadGame(1, false);
  EXPECT_TRUE(hub->party_data->test_mode) << "a new game's test mode follows the flag";
  EXPECT_TRUE(KeptFiles::takeFileNotices().empty());
  EXPECT_TRUE(vellum::core::DurableFile::keptAside(slotPath("1")).empty());
}

TEST_F(GameLoadTest, TextCleanersAndWrites) {
  const std::vector<std::pair<std::string, std::string>> scrub = {
      {"a\bb\x7f" "c\bd", "abcd"},
      {"plain text", "plain text"},
      {"\b\b\x7f", ""},
      {"", ""},
      {"\xc3\xa9t\xc3\xa9\b", "\xc3\xa9t\xc3\xa9"},  // other characters, UTF-8 too, untouched
  };
  for (const auto& [in, out] : scrub) EXPECT_EQ(SaveLoad::scrubTxtErrors(in), out) << in;
  const std::string deep = (root / "x" / "y" / "z.txt").string();
  UU::saveStringToFile(deep, "text");
  std::ifstream file(deep);
  std::string got;
  std::getline(file, got);
  EXPECT_EQ(got, "text");
}

}  // namespace
}  // namespace com::corvanta::vexil
