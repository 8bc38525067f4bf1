// The main class's save slots and user files over a temporary user folder: booking play time,
// the slots that may be written, reading back, the earlier release's folder, deleting, the
// folder settings file and a broken achievements file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "UserFoldersFixture.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;
using vellum::core::make;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeAll(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class MainSaveTest : public testing::UserFoldersFixture {
 protected:
  void SetUp() override {
    UserFoldersFixture::SetUp();
    saves = root / "saves";
    setPaths(saves.string() + "/", "");
    AchievementChecker::resetDefinitions();
    hub->resetAchievements();
    hub->options = make<OptionsData>();
    hub->gameProgress_normal = make<GameProgress>();
    Main::time_since_loaded = 0;
    Main::activeSaveSlot = -1;
  }
  void TearDown() override {
    Main::activeSaveSlot = -1;
    Main::time_since_loaded = 0;
    AchievementChecker::resetDefinitions();
    UserFoldersFixture::TearDown();
  }
  fs::path saves;
};

TEST_F(MainSaveTest, WithNoSlotInPlayTheTimeIsBookedAndTheUserFilesWritten) {
  Main::time_since_loaded = 12.5;
  EXPECT_TRUE(Main::saveGame());
  EXPECT_DOUBLE_EQ(hub->gameProgress_normal->secPlayed, 12.5);
  EXPECT_EQ(Main::time_since_loaded, 0);
  EXPECT_GT(hub->gameProgress_normal->timeLastSaved, 0);
  for (int slot = 1; slot <= 3; ++slot)
    EXPECT_FALSE(fs::exists(saves / ("SAVE_SLOT_" + std::to_string(slot) + ".evg")));
  EXPECT_NE(readAll(saves / "options.xml").find("<fullscreen value=\"false\"/>"),
            std::string::npos);
  EXPECT_EQ(readAll(saves / "achievements.xml").rfind("<?xml", 0), 0u);
  // The folder settings live where start-up reads them, not in the save folder.
  EXPECT_TRUE(fs::exists(UU::getPathsFile()));
  EXPECT_EQ(fs::path(UU::getPathsFile()).parent_path(), fs::path(appData()));
  EXPECT_NE(readAll(UU::getPathsFile()).find(saves.string()), std::string::npos);
  EXPECT_FALSE(fs::exists(saves / "paths.xml"));
}

TEST_F(MainSaveTest, PlayTimeIsNeverZeroAfterASave) {
  EXPECT_TRUE(Main::saveGame(false, false));
  EXPECT_EQ(hub->gameProgress_normal->secPlayed, 1);
  hub->PLAY_PLUS = true;
  hub->gameProgress_plus = make<GameProgress>();
  Main::saveGame(false, false);
  EXPECT_EQ(hub->gameProgress_plus->secPlayed, 1) << "the pass in play too";
  EXPECT_EQ(hub->gameProgress_normal->secPlayed, 1);
}

TEST_F(MainSaveTest, OnlySlotsOneToThreeAreWrittenAndReadBack) {
  for (int slot : {0, 4, -1}) {
    EXPECT_FALSE(Main::writeSave(slot, hub->gameProgress_normal, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr))
        << slot;
  }
  EXPECT_FALSE(fs::exists(saves));
  for (const char* text : {"0", "4", "../1", "1/../2", "", "01"})
    EXPECT_FALSE(Main::writeXMLtoSave(text, "<data/>")) << text;

  ASSERT_TRUE(Main::writeSave(2, hub->gameProgress_normal, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr));
  const std::string text = readAll(saves / "SAVE_SLOT_2.evg");
  EXPECT_NE(text.find("\n\t<engine name=\"evig1\" version=\"2.0.5\" />"), std::string::npos)
      << text;
  auto data = Main::readSaveFile(2);
  ASSERT_TRUE(data);
  EXPECT_EQ(data.name(), "data");
  EXPECT_EQ(data.element("game").attribute("name"), "EV1");
  EXPECT_EQ(data.element("version").attribute("number"), Main::VERSION_STRING);
  EXPECT_EQ(*Main::readSaveFileRaw(2), text);

  Main::activeSaveSlot = 3;
  EXPECT_TRUE(Main::saveGame(false, false));
  EXPECT_TRUE(fs::exists(saves / "SAVE_SLOT_3.evg"));
}

TEST_F(MainSaveTest, AGivenBattleLayoutIsTheSlotsLastElement) {
  auto layout = make<BattleLayout>();
  layout->start("ford", "hard");
  ASSERT_TRUE(Main::writeSave(1, hub->gameProgress_normal, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, layout));
  auto data = Main::readSaveFile(1);
  ASSERT_TRUE(data);
  auto children = data.elements();
  ASSERT_FALSE(children.empty());
  EXPECT_EQ(children.back().name(), "battle_layout");
  EXPECT_EQ(children.back().attribute("level"), "ford");
  EXPECT_EQ(children.back().attribute("difficulty"), "hard");
}

TEST_F(MainSaveTest, MissingAndForeignSlotsReadAsNothing) {
  EXPECT_FALSE(Main::readSaveFileRaw(1));
  EXPECT_FALSE(Main::readSaveFile(1));
  writeAll(saves / "SAVE_SLOT_1.evg", "<other><data/></other>");
  EXPECT_TRUE(Main::readSaveFileRaw(1));
  EXPECT_FALSE(Main::readSaveFile(1));
  writeAll(saves / "SAVE_SLOT_1.evg", "<data><engine");
  EXPECT_FALSE(Main::readSaveFile(1));
}

TEST_F(MainSaveTest, TheEarlierReleasesSavesFollowItsRedirect) {
  const fs::path legacy = UU::getLegacyPath();
  const fs::path other = root / "elsewhere";
  writeAll(other / "SAVE_SLOT_1.evg", "<data>old</data>");
  writeAll(legacy / "SAVE_SLOT_1.evg", "<data>legacy</data>");
  EXPECT_EQ(Main::readSaveFileRaw(1, true).value_or(""), "<data>legacy</data>");
  writeAll(legacy / "path_config.xml",
           "<config><save_path value=\"" + other.string() + "/\"/></config>");
  EXPECT_EQ(Main::readSaveFileRaw(1, true).value_or(""), "<data>old</data>");
  writeAll(legacy / "path_config.xml", "<config><save_path");
  EXPECT_FALSE(Main::readSaveFileRaw(1, true)) << "a broken redirect reads as nothing";
}

TEST_F(MainSaveTest, DeletingASlotAnswersWhetherItWentAway) {
  EXPECT_FALSE(Main::deleteSaveFile(1));
  writeAll(saves / "SAVE_SLOT_1.evg", "<data/>");
  EXPECT_TRUE(Main::deleteSaveFile(1));
  EXPECT_FALSE(fs::exists(saves / "SAVE_SLOT_1.evg"));
}

TEST_F(MainSaveTest, AFailedSlotWriteIsReported) {
  // A file stands where the save folder should be: nothing can be written below it.
  writeAll(saves, "not a folder");
  Main::activeSaveSlot = 1;
  Main::time_since_loaded = 4;
  EXPECT_FALSE(Main::saveGame());
  EXPECT_DOUBLE_EQ(hub->gameProgress_normal->secPlayed, 4) << "the time is booked anyway";
  EXPECT_EQ(Main::time_since_loaded, 0);
  EXPECT_FALSE(UU::safeWrite("", "x"));
  EXPECT_FALSE(UU::safeWrite((saves / "x.txt").string(), "x"));
}

TEST_F(MainSaveTest, OptionsFollowAMovedSaveFolder) {
  const fs::path moved = root / "moved";
  setPaths(moved.string() + "/", "");
  Main::saveOptions();
  EXPECT_TRUE(fs::exists(moved / "options.xml"));
  EXPECT_FALSE(fs::exists(saves / "options.xml"));
  EXPECT_NE(readAll(UU::getPathsFile()).find(moved.string()), std::string::npos);
}

TEST_F(MainSaveTest, StoredUnlocksSurviveAndABrokenFileIsKeptAside) {
  AchievementChecker::resetDefinitions();
  addText("assets/xml/achievements.xml",
          "<achievements><achievement id=\"first\"/><achievement id=\"second\"/>"
          "<stat id=\"kills\"/></achievements>");
  hub->resetAchievements();
  writeAll(saves / "achievements.xml",
           "<data><achievement id=\"FIRST\" achieved=\"true\" value=\"3\"/></data>");
  Main::saveAchievements();
  std::string text = readAll(saves / "achievements.xml");
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<data>\n"
            "\t<achievement id=\"first\" achieved=\"true\" value=\"3\"/>\n"
            "\t<achievement id=\"second\" achieved=\"false\" value=\"0\"/>\n"
            "\t<stat id=\"kills\" value=\"0\"/>\n</data>\n");

  writeAll(saves / "achievements.xml", "<data><achievement id=");
  Main::saveAchievements();
  EXPECT_EQ(readAll(saves / "achievements.xml.bad"), "<data><achievement id=");
  EXPECT_NE(readAll(saves / "achievements.xml").find("id=\"first\" achieved=\"true\""),
            std::string::npos);
  writeAll(saves / "achievements.xml", "<broken");
  Main::saveAchievements();
  EXPECT_EQ(readAll(saves / "achievements.xml.bad2"), "<broken") << "an earlier copy stays";
}

}  // namespace
}  // namespace com::corvanta::vexil
