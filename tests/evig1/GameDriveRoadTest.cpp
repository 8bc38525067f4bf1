// The campaign road under the game driver, each run from a fresh user folder: the title, a new
// game, the ford's battle won by its debug win, the party and reward screens, the world map
// with the ford passed and the side quest shown, the town, its talk scene and the map again.
// Two runs print the same screens, sites and battle; a call the screen does not know fails.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ToolPaths.h"

namespace {

namespace fs = std::filesystem;

struct DriveRun {
  int status = -1;
  std::string out, err;
};

std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The driver's path is the build's and the steps the test's own: no outside text reaches the
// shell. Home and the data folders are new for each run, so every run is a first start, unless
// `kept` names a home that a run before left (and the caller removes).
DriveRun drive(const std::string& steps, const fs::path& kept = fs::path()) {
  static int calls = 0;
  const fs::path home = !kept.empty() ? kept
                                      : fs::temp_directory_path() /
                                            ("evig-drive-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(++calls));
  if (kept.empty()) fs::remove_all(home);
  fs::create_directories(home);
  const std::string command =
      "cd '" + std::string(EV_SOURCE_DIR) + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
      "ASAN_OPTIONS=detect_leaks=0 HOME='" + home.string() + "' XDG_DATA_HOME='" +
      (home / "data").string() + "' XDG_CONFIG_HOME='" + (home / "config").string() +
      "' XDG_DOCUMENTS_DIR='" + (home / "docs").string() + "' timeout 600 '" +
      std::string(EV_GAME_DRIVE) + "' " + steps + " >'" + (home / "out").string() + "' 2>'" +
      (home / "err").string() + "'";
  DriveRun run;
  run.status = std::system(command.c_str());
  run.out = slurp(home / "out");
  run.err = slurp(home / "err");
  if (kept.empty()) fs::remove_all(home);
  return run;
}

// The lines the road is judged by.
std::vector<std::string> marks(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    for (const char* head : {"state ", "pearl ", "battle ", "call "})
      if (line.rfind(head, 0) == 0) out.push_back(line);
  return out;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

const char* const START =
    "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves "
    "--until State_SaveMenu --click slot_1/btn_new --click btn_default --until State_YouGot "
    "--click btn_continue "
    "--until State_Overworld";

TEST(GameDriveRoad, TheCampaignRoadPlaysFromTheTitleAndTwiceAlike) {
  const std::string road =
      std::string(START) +
      " --map --click btn_battle --frames 30 --click btn_begin --until State_Battle"
      " --dismiss Popup_Tutorial btn_next --frames 600 --battle --call instaVictory"
      " --until State_Party --click continue --until State_YouGot --click btn_continue"
      " --until State_Overworld --map --pearl 2 --click btn_town --frames 30 --click btn_begin"
      " --until State_Town --dismiss Popup_Tutorial btn_next --click btn_talk"
      " --until State_Cutscene --frames 120 --click btn_skip --until State_Overworld --map";
  const DriveRun first = drive(road), second = drive(road);
  ASSERT_TRUE(WIFEXITED(first.status));
  ASSERT_EQ(WEXITSTATUS(first.status), 0) << first.out << first.err;
  const auto lines = marks(first.out);
  EXPECT_EQ(lines, marks(second.out)) << "a second run from a fresh folder prints the same";
  EXPECT_TRUE(has(lines, "pearl 3 mire_path visible=0 here=0 results=0,0,0,0"))
      << "the side quest waits for the ford's win";
  EXPECT_TRUE(has(lines, "battle harrow_ford easy steps=608"));
  EXPECT_TRUE(has(lines, "call State_Battle.instaVictory"));
  // The debug win is perfect: both the casual and the easy results say so.
  EXPECT_TRUE(has(lines, "pearl 0 harrow_ford visible=1 here=1 results=2,2,0,0"));
  EXPECT_TRUE(has(lines, "pearl 3 mire_path visible=1 here=0 results=0,0,0,0"));
  EXPECT_TRUE(has(lines, "pearl 2 ford_market visible=1 here=1 results=0,0,0,0"))
      << "back from the town the hero stands there";
  // After the battle: the party screen, and its continue goes straight on (no point to spend).
  const std::vector<std::string> after = {"state State_Battle",     "state State_Transition",
                                          "state State_Party",      "state State_Transition",
                                          "state State_YouGot",     "state State_Transition",
                                          "state State_Overworld"};
  std::vector<std::string> states;
  for (const auto& l : lines)
    if (l.rfind("state ", 0) == 0) states.push_back(l);
  EXPECT_NE(std::search(states.begin(), states.end(), after.begin(), after.end()), states.end())
      << "the screens after the battle, in order";
  const std::vector<std::string> tail = {"state State_Town", "state State_Cutscene",
                                         "state State_Transition", "state State_Overworld"};
  EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), states.rbegin()))
      << "the town, its scene, the hub and the map close the road";
}

TEST(GameDriveRoad, ACallTheScreenDoesNotKnowExitsNamingTheScreen) {
  const DriveRun run = drive(std::string(START) + " --call instaVictory");
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_NE(run.err.find("--call instaVictory: the screen State_Overworld has no such method"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out.find("call "), std::string::npos) << "nothing was called";
}

// A game started in slot 1 is saved by the naming's reward screen; the next start plays it
// on from the same slot: its play button reaches the world map with no dialog and no naming.
TEST(GameDriveRoad, ASecondRunPlaysSlotOneOnWithoutTheNewGameDialog) {
  const fs::path home =
      fs::temp_directory_path() / ("evig-drive-kept-" + std::to_string(::getpid()));
  fs::remove_all(home);
  const DriveRun first = drive(START, home);
  ASSERT_TRUE(WIFEXITED(first.status));
  ASSERT_EQ(WEXITSTATUS(first.status), 0) << first.out << first.err;
  const DriveRun second = drive(
      "--until State_Title --click btn_saves --until State_SaveMenu --click slot_1/btn_play "
      "--until State_Overworld",
      home);
  fs::remove_all(home);
  ASSERT_TRUE(WIFEXITED(second.status));
  ASSERT_EQ(WEXITSTATUS(second.status), 0) << second.out << second.err;
  const auto lines = marks(second.out);
  EXPECT_TRUE(has(lines, "state State_Overworld")) << second.out;
  EXPECT_FALSE(has(lines, "state State_YouGot")) << "the story is past the naming";
  EXPECT_EQ(second.out.find("substate Popup_NewGame"), std::string::npos) << second.out;
}

}  // namespace
