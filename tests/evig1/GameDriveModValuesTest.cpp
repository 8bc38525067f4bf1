#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "GameDriveRun.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using gameDriveRun::DriveRun;
using gameDriveRun::drive;
using gameDriveRun::slurp;

const std::string TITLE = gameDriveRun::TO_THE_TITLE;
const std::string NOTICE = gameDriveRun::READ_THE_NOTICE;
// From the title to the world map of a new game.
const std::string ON_TO_THE_MAP = std::string(gameDriveRun::FROM_THE_TITLE_TO_THE_MAP) + " --map";
// From the world map into the ford's battle, its first seconds.
const std::string INTO_THE_BATTLE = std::string(gameDriveRun::INTO_THE_FORD) + " --frames 120 --battle";

// A mod's data file of the game's own bytes but for one value, refused by what its reader
// checks: `road` drives to where it is told (its notice read there) and one screen past, where
// `next` (a line of the driver's report) shows play went on.
struct ValueRow {
  const char* name;
  const char* file;
  const char* from;
  const char* to;
  const char* value;  // as the line telling it names it
  std::string road, next;
};

std::vector<ValueRow> rows() {
  return {
      {"SiteIdOutOfRange", "maps/index.xml", "id=\"1\" _type=\"battle\"", "id=\"-1\" _type=\"battle\"",
       "-1", TITLE + NOTICE + ON_TO_THE_MAP, "pearl 1 thorn_weir "},
      {"WaveRateZero", "maps/harrow_ford.xml", "rate=\"0.5\"", "rate=\"0\"", "rate 0",
       TITLE + NOTICE + ON_TO_THE_MAP + INTO_THE_BATTLE, "battle harrow_ford "},
      {"EnemyFrameSizeNegated", "xml/entities/enemies/mire_rat.xml", "width=\"32\" height=\"24\"",
       "width=\"-32\" height=\"-24\"", "-32 x -24",
       TITLE + ON_TO_THE_MAP + NOTICE + INTO_THE_BATTLE, "battle harrow_ford "},
      {"SkillRowsPastTheBound", "xml/defender_skills.xml", "max_passives=\"3\"",
       "max_passives=\"1000000000\"", "1000000000", TITLE + NOTICE + ON_TO_THE_MAP + INTO_THE_BATTLE,
       "battle harrow_ford "},
      {"WaveCountPastTheBound", "maps/harrow_ford.xml", "count=\"4\"", "count=\"2000000000\"",
       "count 2000000000", TITLE + NOTICE + ON_TO_THE_MAP + INTO_THE_BATTLE, "battle harrow_ford "},
      {"SpellNumberPast32Bits", "xml/spells.xml", "num=\"6\"", "num=\"10000000000\"",
       "num=\"10000000000\" is past", TITLE + NOTICE + ON_TO_THE_MAP, "pearl 0 harrow_ford "},
      {"StoryGoesRound", "xml/game_progression.xml", "<element name=\"arrival\" next=\"ford_held\">",
       "<element name=\"arrival\" next=\"arrival\">", "\"arrival\"", TITLE + NOTICE + ON_TO_THE_MAP,
       "pearl 0 harrow_ford "},
      {"BattleLevelOfATown", "maps/index.xml", "level_id=\"harrow_ford\"", "level_id=\"ford_market\"",
       "ford_market", TITLE + NOTICE + ON_TO_THE_MAP + INTO_THE_BATTLE, "battle harrow_ford "},
      {"OptionOutOfItsRange", "xml/options/pc.xml", "<exp_mult f=\"1\"", "<exp_mult f=\"99\"",
       "\"99\" is out of its range", TITLE + NOTICE + ON_TO_THE_MAP, "pearl 0 harrow_ford "},
  };
}

void PrintTo(const ValueRow& row, std::ostream* os) { *os << row.name; }

class GameDriveModValues : public ::testing::TestWithParam<ValueRow> {};

// A mod's data file whose one value its reader refuses where it is used (a site's id out of its
// range, a wave's rate of 0, a rat's frame size negated, a count of skill rows that hung the
// battle, a wave's count past the most one sends, a story that goes round, a battle's level that names the town, an option's default out of
// its range) is told once, by one
// line naming the mod's file and the value and by one notice, and the game's own plays on one
// screen past where it is read: no crash, no error screen, exit 0. Each crashed at the start,
// stopped on the error screen, hung the battle, held the naming screen or opened no preview; the
// options' defaults out of range were told a line each, with no notice.
TEST_P(GameDriveModValues, IsToldOnceByTheModsFileAndTheGamesOwnPlaysOn) {
  const ValueRow& row = GetParam();
  const testfiles::TempFolder homeTemp("evig-drive-mod-value");
  const fs::path home = homeTemp.path();
  const fs::path mod = gameDriveRun::newMod(home, "VALUES");
  fs::create_directories(mod / fs::path(row.file).parent_path());
  std::string text = slurp(fs::path(EV_SOURCE_DIR) / "assets" / row.file);
  const size_t at = text.find(row.from);
  ASSERT_NE(at, std::string::npos) << row.from;
  text.replace(at, std::string(row.from).size(), row.to);
  std::ofstream(mod / row.file, std::ios::binary) << text;
  const std::string file = fs::canonical(mod / row.file).string();

  const DriveRun run = drive(row.road + " -- -mod VALUES", home);
  ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  EXPECT_EQ(run.err.find("Crashdump"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("state StateError"), std::string::npos) << run.out;
  const size_t told = run.err.find(file + ": ");
  ASSERT_NE(told, std::string::npos) << run.err;
  const std::string line = run.err.substr(told, run.err.find('\n', told) - told);
  EXPECT_NE(line.find(row.value), std::string::npos) << "names the value: " << line;
  EXPECT_NE(line.find("; the game's own used in its place"), std::string::npos) << line;
  EXPECT_EQ(run.err.find(file, told + 1), std::string::npos) << "told once: " << run.err;
  const std::string notice = "VALUES/" + std::string(row.file) + " could not be used";
  const size_t shown = run.out.find(notice);
  EXPECT_NE(shown, std::string::npos) << "on screen: " << run.out;
  EXPECT_EQ(run.out.find(notice, shown + 1), std::string::npos) << "one notice: " << run.out;
  EXPECT_NE(run.out.find(row.next), std::string::npos) << "play goes on past it: " << run.out;
}

INSTANTIATE_TEST_SUITE_P(Refusals, GameDriveModValues, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<ValueRow>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// A mod's files of the game's own bytes beside its items without their swords: only the items
// are told and stood in for. The start-up's data check ran the tasks again over the mod, which
// laid a second mod library over the first and took it for the game's own: every one of the
// mod's data files was told with the swords' gap, and its own hotkeys or tips lost.
TEST(GameDriveModValues, OnlyTheFileThatLacksANameIsBlamedForIt) {
  const testfiles::TempFolder homeTemp("evig-drive-mod-blame");
  const fs::path home = homeTemp.path();
  const fs::path mod = gameDriveRun::newMod(home, "BLAME");
  fs::create_directories(mod / "xml");
  fs::create_directories(mod / "maps");
  const fs::path assets = fs::path(EV_SOURCE_DIR) / "assets";
  for (const char* same : {"xml/hotkeys.xml", "xml/tips.xml", "xml/heroes.xml", "maps/index.xml"})
    fs::copy_file(assets / same, mod / same);
  std::string items = slurp(assets / "xml/items.xml");
  for (size_t at; (at = items.find("<weapon name=\"$ITEM_SWORD_")) != std::string::npos;)
    items.erase(at, items.find('>', at) + 1 - at);
  std::ofstream(mod / "xml/items.xml", std::ios::binary) << items;

  const DriveRun run = drive(TITLE + " --frames 30 -- -mod BLAME", home);
  ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  EXPECT_NE(run.err.find(fs::canonical(mod / "xml/items.xml").string() + ": "), std::string::npos)
      << run.err;
  for (const char* same : {"xml/hotkeys.xml", "xml/tips.xml", "xml/heroes.xml", "maps/index.xml"})
    EXPECT_EQ(run.err.find(fs::canonical(mod / same).string()), std::string::npos)
        << same << " is the mod's to keep: " << run.err;
}


// A mod of every data file of the game (each XML but the layouts), the game's own bytes but its
// items cut short: the items' notice shows its title, its words and its button in the game's
// texts, wherever the mod's data files are read from.
TEST(GameDriveModValues, AModOfEveryDataFileWithItsItemsCutShortShowsItsNoticeInWords) {
  const testfiles::TempFolder homeTemp("evig-drive-mod-all");
  const fs::path home = homeTemp.path();
  const fs::path mod = gameDriveRun::newMod(home, "ALL");
  const fs::path assets = fs::path(EV_SOURCE_DIR) / "assets";
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    const fs::path rel = entry.path().lexically_relative(assets);
    if (!entry.is_regular_file() || rel.extension() != ".xml" || rel.generic_string().rfind("xml/ui/", 0) == 0)
      continue;
    fs::create_directories((mod / rel).parent_path());
    fs::copy_file(entry.path(), mod / rel);
    ++files;
  }
  ASSERT_GE(files, 40u);
  const std::string items = slurp(assets / "xml/items.xml");
  std::ofstream(mod / "xml/items.xml", std::ios::binary | std::ios::trunc) << items.substr(0, items.size() / 2);

  const DriveRun run = drive(TITLE + " --frames 60 --texts -- -mod ALL", home);
  ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  EXPECT_NE(run.err.find(fs::canonical(mod / "xml/items.xml").string() + ": "), std::string::npos) << run.err;
  const size_t shown = run.out.find("texts Popup_Confirmation\n");
  ASSERT_NE(shown, std::string::npos) << "the notice's texts: " << run.out;
  const std::string notice = run.out.substr(shown, run.out.find("\ntexts ", shown + 1) - shown);
  EXPECT_NE(notice.find("text text_title "), std::string::npos) << notice;
  EXPECT_NE(notice.find("\"A mod's file could not be used\""), std::string::npos) << notice;
  EXPECT_NE(notice.find("\"ALL/xml/items.xml could not be used as it is"), std::string::npos) << notice;
  EXPECT_NE(notice.find("\"Okay\""), std::string::npos) << notice;
  EXPECT_EQ(notice.find('$'), std::string::npos) << "a key for a text: " << notice;
}

}  // namespace
