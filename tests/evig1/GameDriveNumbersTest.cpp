// A number past 32 bits, played one screen past where it is read: a sum the game makes of a
// mod's good values (the ford's win with a wave of two billion rats, a rat worth 10^12 scrap) is
// held at the largest the party screen shows, never wrapped to a negative or a smaller number,
// and the map shows the purse inside the window; and the player's slot whose purse is ten
// thousand ones is told and played with no scrap.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>

#include "GameDriveRun.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

using gameDriveRun::DriveRun;
using gameDriveRun::drive;
using gameDriveRun::slurp;

// The ford won by the debug win, the party screen's rewards shown, and on to the map.
const std::string TO_THE_PARTY_AND_THE_MAP =
    std::string(gameDriveRun::TO_THE_MAP) + gameDriveRun::INTO_THE_FORD +
    " --frames 30 --call instaVictory --until State_Party --frames 30"
    " --party --texts --click continue --until State_YouGot --click btn_continue"
    " --until State_Overworld --frames 30 --fit";

struct Row {
  const char* name;
  const char* file;      // the mod's file, the game's own with one text replaced
  const char* was;
  const char* is;
  const char* gold;      // the purse the party screen's --party shows after the win
};

const Row ROWS[] = {
    // A wave's count past the most one sends is refused as a value (GameDriveModValues); the
    // rats' experience is a good value whose sum is held.
    {"ARatWorthPast32BitsOfExperience", "xml/enemy.xml", R"(gold="1" xp="4")",
     R"(gold="1" xp="1e12")", nullptr},
    {"ARatWorthPast32BitsOfScrap", "xml/enemy.xml", R"(gold="1" xp="4")",
     R"(gold="1e12" xp="4")", "2147483647"},
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class GameDriveNumbers : public ::testing::TestWithParam<Row> {};

TEST_P(GameDriveNumbers, ASumOfAModsGoodValuesIsHeldAtTheLargestThePartyScreenShows) {
  const Row& row = GetParam();
  const testfiles::TempFolder homeTemp("evig-drive-numbers");
  const fs::path mod = gameDriveRun::newMod(homeTemp.path(), "m");
  fs::create_directories((mod / row.file).parent_path());
  std::string own = slurp(fs::path(EV_SOURCE_DIR) / "assets" / row.file);
  const size_t at = own.find(row.was);
  ASSERT_NE(at, std::string::npos) << row.was;
  std::ofstream(mod / row.file, std::ios::binary)
      << own.replace(at, std::string(row.was).size(), row.is);

  const DriveRun run =
      drive(TO_THE_PARTY_AND_THE_MAP + " -- -mod m -window 1920x1080", homeTemp.path());
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  ASSERT_NE(run.out.find("state State_Party"), std::string::npos) << run.out << run.err;
  // Neither a member's experience nor the purse, nor any number of the rewards, below nothing.
  static const std::regex negative(R"re(^party [^\n]*(xp|gold)=-|^text reward_\S+ [^"\n]*"[^"\n]*-[0-9])re",
                                   std::regex::multiline);
  std::smatch shown;
  EXPECT_FALSE(std::regex_search(run.out, shown, negative)) << shown.str(0) << "\n" << run.out;
  static const std::regex xp(R"re(^party mcguffin \S+ name="[^"]*" level=\d+ xp=(\d+))re",
                             std::regex::multiline);
  ASSERT_TRUE(std::regex_search(run.out, shown, xp)) << run.out;
  if (row.gold) {
    EXPECT_NE(run.out.find(std::string("party gold=") + row.gold + " "), std::string::npos)
        << run.out;
  }
  // The map's purse on one line, inside the window (ten digits wrapped below its bottom).
  ASSERT_NE(run.out.find("fit State_Overworld window=1920x1080"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\nout State_Overworld "), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(PastThirtyTwoBits, GameDriveNumbers, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return std::string(info.param.name);
                         });

// The slot's purse of ten thousand ones (saved so by hand): the game tells it, naming the slot
// and the element, and plays the slot from the save menu to the map with no scrap, where it
// played and saved -954437177.
TEST(GameDriveNumbersSlot, ASlotsOverlongPurseIsToldAndReplacedAndTheSlotPlayed) {
  const testfiles::TempFolder homeTemp("evig-drive-slot-number");
  const fs::path home = homeTemp.path();
  const DriveRun first = drive(gameDriveRun::TO_THE_MAP, home);
  ASSERT_TRUE(WIFEXITED(first.status));
  ASSERT_EQ(WEXITSTATUS(first.status), 0) << first.out << first.err;
  const fs::path slot = home / "data/Corvanta/EmberVigil/saves/SAVE_SLOT_1.evg";
  std::string text = slurp(slot);
  const std::string ones(10000, '1');
  const std::regex gold(R"re(<inventory gold="[0-9]+")re");
  ASSERT_TRUE(std::regex_search(text, gold)) << text;
  text = std::regex_replace(text, gold, "<inventory gold=\"" + ones + "\"",
                            std::regex_constants::format_first_only);
  std::ofstream(slot, std::ios::binary | std::ios::trunc) << text;

  const DriveRun run = drive(
      "--until State_Title --click btn_saves --until State_SaveMenu --click slot_1/btn_play"
      " --until State_Overworld --frames 10 --party",
      home);
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  EXPECT_NE(run.out.find("state State_Overworld"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("party gold=0 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("party mcguffin "), std::string::npos) << "the hero is played: " << run.out;
  EXPECT_NE(run.err.find("SAVE_SLOT_1.evg: inventory gold=\"1111"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("is not a number; 0 is used in its place"), std::string::npos) << run.err;
}

}  // namespace
