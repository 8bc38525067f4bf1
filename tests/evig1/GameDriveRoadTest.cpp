// The campaign road under the game driver, each run from a fresh user folder: the title, a new
// game, the ford's battle won by its debug win, the party and reward screens, the world map
// with the ford passed and the side quest shown, the town, its talk scene and the map again.
// Two runs print the same screens, sites and battle; a call the screen does not know fails; a
// wide window's centred battle takes its clicks.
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

// In a window wider than the battle, the battle's camera stands centred: the tutorial's button
// is clicked where that camera shows it, and the battle runs on. The report reads the settings
// in force back (the default pause key, the window the command line asked for on a screen the
// driver sets).
TEST(GameDriveRoad, AWideWindowsBattleTakesTheClickWhereItsCentredCameraShowsTheButton) {
  const DriveRun run = drive("--screen 1920x1080 " + std::string(START) +
                             " --report --click btn_battle --frames 30 --click btn_begin --until "
                             "State_Battle --dismiss Popup_Tutorial btn_next --frames 60 --battle "
                             "-- -window 1024x768");
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  std::vector<std::string> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_TRUE(has(lines, "window 1024x768 fullscreen=0")) << run.out;
  EXPECT_TRUE(has(lines, "sound music=0.8 sfx=0.8 mute_music=0 mute_sfx=0")) << run.out;
  EXPECT_TRUE(has(lines, "hotkey time 0 SPACE")) << run.out;
  EXPECT_TRUE(has(lines, "substate Popup_Tutorial")) << run.out;
  const auto battle = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.rfind("battle ", 0) == 0; });
  ASSERT_NE(battle, lines.end()) << run.out;
  const int steps = std::atoi(battle->substr(battle->find("steps=") + 6).c_str());
  EXPECT_GE(steps, 60) << "the battle runs once its tutorial closed: " << *battle;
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

// The debugger over the running battle: its three windows, and a completion list over the
// battle screen's methods as the registry lists them, narrowed by the filter; the battle runs
// on under it.
TEST(GameDriveRoad, TheDebuggerOpensOverTheBattleWithTheScreensMethodsToComplete) {
  const DriveRun run = drive("--debugger-filter in " + std::string(START) +
                             " --click btn_battle --frames 30 --click btn_begin --until "
                             "State_Battle --dismiss Popup_Tutorial btn_next --frames 30 "
                             "--debugger --frames 30 --battle");
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  std::vector<std::string> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_TRUE(has(lines, "debugger windows=3 items=instaVictory")) << run.out;
  EXPECT_NE(run.out.find("battle "), std::string::npos) << run.out;
}

// The lines a --digest run printed, without their "digest ".
std::vector<std::string> digests(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("digest ", 0) == 0) out.push_back(line.substr(7));
  return out;
}

std::vector<std::string> fileLines(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The golden road (tests/vexil/golden/harrow_ford_road.fgr): the road to the ford's battle,
// its tutorial closed by clicks on btn_next and Brannoc summoned by the mouse. The live run
// below recorded it and wrote its battle digest beside it (harrow_ford_road.txt); to record
// both again, from a fresh user folder in the source folder:
//   game-drive --record --digest <LIVE_ROAD> --save-replay tests/vexil/golden/harrow_ford_road.fgr
//     | sed -n 's/^digest //p' > tests/vexil/golden/harrow_ford_road.txt
const char* const LIVE_ROAD =
    "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves "
    "--until State_SaveMenu --click slot_1/btn_new --click btn_default --until State_YouGot "
    "--click btn_continue "
    "--until State_Overworld --click btn_battle --frames 30 --click btn_begin --until State_Battle "
    "--dismiss Popup_Tutorial btn_next --point 653,55 --point 653,142 --square 4,4 --frames 600 "
    "--battle";

// The screens a run went through, from the start-up screen that records on.
std::vector<std::string> screensFromInitReplay(const std::string& text) {
  std::vector<std::string> out;
  for (const auto& line : marks(text))
    if (line.rfind("state ", 0) == 0 && (!out.empty() || line == "state State_InitReplay"))
      out.push_back(line);
  return out;
}

// The replay's battle digest from a fresh folder, its first `lines`: the localisation prompt
// comes before the start-up screen that records, so it is answered live. `screens` gets the
// screens the replay went through.
std::vector<std::string> replayedDigest(const std::string& file, size_t lines,
                                        std::vector<std::string>* screens = nullptr) {
  const DriveRun run =
      drive("--digest --until State_LoadGame --frames 30 --click btn_affirm --replay '" + file +
            "' --until State_Battle --frames 700");
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.err;
  auto out = digests(run.out);
  EXPECT_GE(out.size(), lines) << run.out;
  out.resize(lines);
  if (screens) *screens = screensFromInitReplay(run.out);
  return out;
}

// The first line that differs, or none.
std::string firstDifference(const std::vector<std::string>& run,
                            const std::vector<std::string>& golden) {
  for (size_t i = 0; i < golden.size(); ++i)
    if (i >= run.size() || run[i] != golden[i])
      return "step line " + std::to_string(i + 1) +
             "\n  run:    " + (i < run.size() ? run[i] : "(none)") + "\n  golden: " + golden[i];
  return "";
}

// Played from a fresh folder, the recorded input alone drives the title, the save menu, the
// map, the battle's tutorial and Brannoc's summon, and the battle steps as it did live: each
// step's digest (rosters, waves, purse, random states, signals) equals the live run's. A new
// recording (its seed is new each run) replays to its own live digest as well.
TEST(GameDriveRoad, ARecordedRoadReplaysToTheBattleDigestOfItsLiveRun) {
  const auto golden =
      fileLines(fs::path(EV_SOURCE_DIR) / "tests/vexil/golden/harrow_ford_road.txt");
  ASSERT_GT(golden.size(), 600u);
  EXPECT_EQ(firstDifference(
                replayedDigest("tests/vexil/golden/harrow_ford_road.fgr", golden.size()), golden),
            "");
  EXPECT_NE(
      std::find_if(golden.begin(), golden.end(),
                   [](const std::string& l) { return l.find(";ox 4,4 ") != std::string::npos; }),
      golden.end())
      << "Brannoc stands on the square the mouse chose";

  const fs::path file =
      fs::temp_directory_path() / ("evig-road-" + std::to_string(::getpid()) + ".fgr");
  const DriveRun live = drive(std::string("--record --digest ") + LIVE_ROAD + " --save-replay '" +
                              file.string() + "'");
  ASSERT_TRUE(WIFEXITED(live.status));
  ASSERT_EQ(WEXITSTATUS(live.status), 0) << live.err;
  const auto liveDigest = digests(live.out);
  ASSERT_EQ(liveDigest.size(), golden.size()) << "the road reaches the battle's same step";
  std::vector<std::string> screens;
  EXPECT_EQ(firstDifference(replayedDigest(file.string(), liveDigest.size(), &screens), liveDigest),
            "");
  // The recorded clicks on the title's, the save menu's and the map's buttons take the replay
  // through the same screens.
  const auto liveScreens = screensFromInitReplay(live.out);
  ASSERT_TRUE(has(liveScreens, "state State_Title"));
  EXPECT_EQ(screens, liveScreens);
  fs::remove(file);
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
