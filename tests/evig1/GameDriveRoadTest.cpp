// The campaign road under the game driver, each run from a fresh user folder: the title, a new
// game, the ford's battle won by its debug win, the party and reward screens, the world map
// with the ford passed and the side quest shown, the town, its talk scene and the map again.
// Two runs print the same screens, sites and battle; a call the screen does not know fails; a
// wide window's centred battle takes its clicks. Each user file damaged in turn still starts
// to the title under the real fades, kept aside and told.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "FordAtTheCap.h"
#include "CreditShapes.h"
#include "GameDriveRun.h"
#include "GoldenImage.h"
#include "ToolPaths.h"
#include "kite/addons/ui/U.h"
#include "vellum/core/DurableFile.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/ImageCodec.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/data/ModAssetLibrary.h"
#include "vexil/util/MapPieces.h"

namespace {

namespace fs = std::filesystem;

using gameDriveRun::DriveRun;
using gameDriveRun::drive;
using gameDriveRun::slurp;

// The lines the road is judged by.
std::vector<std::string> marks(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    for (const char* head : {"state ", "pearl ", "battle ", "call "})
      if (line.rfind(head, 0) == 0) out.push_back(line);
  return out;
}

// "<class> <widget id>" of each finger line from the first battle on to its end.
std::vector<std::string> battleFingers(const std::string& text) {
  std::vector<std::string> out;
  const size_t from = text.find("state State_Battle\n");
  const size_t to = text.find("state State_Party");
  if (from == std::string::npos) return out;
  std::istringstream in(text.substr(from, to == std::string::npos ? to : to - from));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("finger ", 0) != 0) continue;
    const size_t id = line.find(' ', 7);
    out.push_back(line.substr(7, line.find(' ', id + 1) - 7));
  }
  return out;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A text as the texts' report shows it: a quote within it as \".
std::string asTheTextsShow(const std::string& text) {
  std::string shown;
  for (const char ch : text) shown += ch == '"' ? std::string("\\\"") : std::string(1, ch);
  return shown;
}

// A mod of that name in the user folder under `home`, its settings file written and its folder
// `inner` made.
fs::path modFolder(const fs::path& home, const std::string& name, const std::string& inner) {
  const fs::path mod = home / "data/Corvanta/EmberVigil/mods" / name;
  fs::create_directories(mod / inner);
  std::ofstream(mod / "settings.xml") << "<settings><game name=\"ev1\"/></settings>";
  return mod;
}

// From the start to the new game's naming screen, and on to the world map.
const std::string TO_THE_NAMING =
    "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves "
    "--until State_SaveMenu --click slot_1/btn_new --click btn_default --until State_YouGot";
const std::string START = TO_THE_NAMING + " --click btn_continue --until State_Overworld";

// From the start through the first battle and into the town, its tutorial closed.
std::string toTheTown() {
  return std::string(START) +
         " --map --click btn_battle --frames 30 --click btn_begin --until State_Battle"
         " --dismiss Popup_Tutorial btn_next --frames 600 --battle --call instaVictory"
         " --until State_Party --click continue --until State_YouGot --click btn_continue"
         " --until State_Overworld --map --pearl 2 --click btn_town --frames 30 --click btn_begin"
         " --until State_Town --dismiss Popup_Tutorial btn_next";
}

// On to the talk's first scene.
std::string toTheTownsTalk() { return toTheTown() + " --click btn_talk"; }

TEST(GameDriveRoad, TheCampaignRoadPlaysFromTheTitleAndTwiceAlike) {
  const std::string road =
      toTheTownsTalk() +
      " --until State_Cutscene --frames 120 --click btn_skip --until State_Overworld --map";
  const DriveRun first = drive(road), second = drive(road);
  ASSERT_TRUE(WIFEXITED(first.status));
  ASSERT_EQ(WEXITSTATUS(first.status), 0) << first.out << first.err;
  const auto lines = marks(first.out);
  EXPECT_EQ(lines, marks(second.out)) << "a second run from a fresh folder prints the same";
  EXPECT_TRUE(has(lines, "pearl 3 mire_path visible=0 here=0 results=0,0,0,0 stars=star_grey,star_grey,star_grey"))
      << "the side quest waits for the ford's win";
  EXPECT_TRUE(has(lines, "battle harrow_ford easy steps=608"));
  EXPECT_TRUE(has(lines, "call State_Battle.instaVictory"));
  // The debug win is perfect: both the casual and the easy results say so.
  EXPECT_TRUE(has(lines, "pearl 0 harrow_ford visible=1 here=1 results=2,2,0,0 stars=star_gold,star_grey"));
  EXPECT_TRUE(has(lines, "pearl 3 mire_path visible=1 here=0 results=0,0,0,0 stars=star_grey,star_grey,star_grey"));
  EXPECT_TRUE(has(lines, "pearl 2 ford_market visible=1 here=1 results=0,0,0,0 stars=-"))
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

// The road from the title to the title again through a new game in the slot, the ford's
// battle won, the reward screens, the town and its scene, with the heap measured on each
// screen once it has settled.
std::string roadFromTheTitle(int slot) {
  const std::string heap = " --frames 60 --heap";
  return "--click btn_saves --until State_SaveMenu --click slot_" + std::to_string(slot) +
         "/btn_new --click btn_default --until State_YouGot" + heap +
         " --click btn_continue --until State_Overworld" + heap +
         " --click btn_battle --frames 30 --click btn_begin --until State_Battle"
         " --dismiss Popup_Tutorial btn_next --frames 600" + heap +
         " --call instaVictory --until State_Party" + heap +
         " --click continue --until State_YouGot" + heap +
         " --click btn_continue --until State_Overworld" + heap +
         " --pearl 2 --click btn_town --frames 30 --click btn_begin --until State_Town"
         " --dismiss Popup_Tutorial btn_next" + heap +
         " --click btn_talk --until State_Cutscene --frames 120 --heap"
         " --click btn_skip --until State_Overworld" + heap +
         " --click quit_btn --until State_Title" + heap;
}

// The driver's heap lines: the screen of each, and its live and peak resident bytes.
struct HeapMark {
  std::string screen;
  double live = 0, peak = 0;
};

std::vector<HeapMark> heapMarks(const std::string& text) {
  std::vector<HeapMark> out;
  const std::regex line(R"(^heap (\S+) live=(\d+) rss=\d+ peak=(\d+)$)");
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (std::smatch m; std::regex_match(l, m, line))
      out.push_back({m[1], std::stod(m[2]), std::stod(m[3])});
  return out;
}

// The road driven twice in one process, in each art style: the screens left behind give their
// art back, so the second pass ends where the first did, and the title after a pass holds
// little more than the first title did (what stays is the fonts and pictures the screens share,
// the pictures of the preview where the hero stands, decoded ahead, and in the HD style the
// map's ground pieces held for its next opening: bounded; 15.3 MiB in the original art at
// 800x600, 42 MiB in the HD art at 1920x1080), and the process stays within the resident bound
// of the credits' rolls (the HD road at 1920x1080 reached 144 MiB). The HD style at 1920x1080
// decodes the most: its map pieces alone are 56 MiB.
TEST(GameDriveRoad, TheRoadDrivenTwiceInOneProcessEndsWithinTwoMegabytesOfItsFirstPass) {
  constexpr double MiB = 1024.0 * 1024.0;
  struct Style {
    const char* what;
    const char* options;  // the options file's, none for the game's own
    const char* window;
    double stays;  // over the first title after a pass
  };
  const Style styles[] = {
      {"the original art", "", "", 17 * MiB},
      {"the HD art at 1920x1080",
       "<options><video><graphics><sprites value=\"hd\"/></graphics></video></options>",
       "1920x1080", 20 * MiB + static_cast<double>(com::corvanta::vexil::MapPieces::HELD_BYTES)}};
  for (const Style& style : styles) {
    const testfiles::TempFolder homeTemp("evig-drive-twice");
    const fs::path home = homeTemp.path();
    if (*style.options) {
      const fs::path saves = home / "data" / "Corvanta" / "EmberVigil" / "saves";
      fs::create_directories(saves);
      std::ofstream(saves / "options.xml") << style.options;
    }
    const std::string window =
        *style.window ? std::string(" --screen ") + style.window + " -- -nosplash -window " + style.window
                      : std::string();
    const DriveRun run = drive(
        "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 60 "
        "--heap " + roadFromTheTitle(1) + " " + roadFromTheTitle(2) + window,
        home);
    ASSERT_TRUE(WIFEXITED(run.status)) << style.what;
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << style.what << run.out << run.err;
    const auto marks = heapMarks(run.out);
    ASSERT_EQ(marks.size(), 21u) << style.what << run.out;
    const size_t firstEnd = 10, secondEnd = 20;
    for (size_t i : {size_t{0}, firstEnd, secondEnd}) ASSERT_EQ(marks[i].screen, "State_Title");
    EXPECT_LE(marks[secondEnd].live - marks[firstEnd].live, 2 * MiB)
        << style.what << ": after the first pass " << marks[firstEnd].live / MiB
        << " MiB, after the second " << marks[secondEnd].live / MiB << " MiB";
    EXPECT_LE(marks[firstEnd].live - marks[0].live, style.stays)
        << style.what << ": the first title " << marks[0].live / MiB
        << " MiB, the title after the road " << marks[firstEnd].live / MiB << " MiB";
// The sanitizer build keeps shadow memory of its own.
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(marks[firstEnd].peak, 150 * MiB) << style.what << ": resident at the most in the road";
#endif
  }
}

// The frame table of a drive to the world map: every frame counted once, under the screen it
// ended on (a dialog open over a screen named with it), the screens in the order the drive
// reached them, and the worst frames the costliest first, each a frame of its screen's.
TEST(GameDriveRoad, TheFrameTableCountsEachFrameOnceUnderTheScreenItEndedOn) {
  const DriveRun run = drive(std::string(START) + " --frames 10 --frame-table 4");
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  const std::regex total(R"(^frames (\d+) over=(\d+) disk=(\d+) worst=([\d.]+)$)");
  const std::regex screen(
      R"(^screen (\S+) frames=(\d+) over=(\d+) disk=(\d+) median=[\d.]+ worst=([\d.]+)@(\d+) open=[\d.]+@(\d+)$)");
  const std::regex worst(
      R"(^frame (\d+) (\S+) cpu=([\d.]+) wall=[\d.]+ read=\d+ written=\d+ waits=\d+ at=[\d.]+( opened)?$)");
  struct Screen {
    std::string name;
    int frames;
    double worst;
    int worstAt;
  };
  std::vector<Screen> screens;
  std::vector<std::string> states;
  std::vector<std::pair<int, std::string>> worstFrames;
  std::vector<double> costs;
  int frames = -1, over = -1, disk = -1, overSum = 0, diskSum = 0, frameSum = 0;
  double mostCost = -1;
  std::istringstream in(run.out);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (l.rfind("state ", 0) == 0 &&
        std::find(states.begin(), states.end(), l.substr(6)) == states.end())
      states.push_back(l.substr(6));
    if (std::regex_match(l, m, total)) {
      frames = std::stoi(m[1]), over = std::stoi(m[2]), disk = std::stoi(m[3]);
      mostCost = std::stod(m[4]);
    } else if (std::regex_match(l, m, screen)) {
      screens.push_back({m[1], std::stoi(m[2]), std::stod(m[5]), std::stoi(m[6])});
      frameSum += std::stoi(m[2]);
      overSum += std::stoi(m[3]);
      diskSum += std::stoi(m[4]);
    } else if (std::regex_match(l, m, worst)) {
      worstFrames.emplace_back(std::stoi(m[1]), m[2]);
      costs.push_back(std::stod(m[3]));
    }
  }
  ASSERT_GT(frames, 10) << run.out;
  EXPECT_EQ(frameSum, frames) << "each frame counted once";
  EXPECT_EQ(overSum, over);
  EXPECT_EQ(diskSum, disk);
  // The states in the order reached, as the screens' first frames name them.
  std::vector<std::string> reached;
  for (const Screen& sc : screens) {
    const std::string state = sc.name.substr(0, sc.name.find('/'));
    if (std::find(reached.begin(), reached.end(), state) == reached.end()) reached.push_back(state);
  }
  EXPECT_EQ(reached, states) << run.out;
  EXPECT_TRUE(std::any_of(screens.begin(), screens.end(), [](const Screen& sc) {
    return sc.name == "State_SaveMenu/Popup_NewGame";
  })) << "the new game's dialog over the save menu: " << run.out;
  ASSERT_EQ(worstFrames.size(), 4u) << run.out;
  EXPECT_TRUE(std::is_sorted(costs.rbegin(), costs.rend())) << "the costliest first";
  EXPECT_EQ(costs.front(), mostCost);
  for (size_t i = 0; i < worstFrames.size(); ++i) {
    const auto& [number, name] = worstFrames[i];
    EXPECT_GE(number, 1);
    EXPECT_LE(number, frames);
    const auto sc = std::find_if(screens.begin(), screens.end(),
                                 [&](const Screen& s) { return s.name == name; });
    ASSERT_NE(sc, screens.end()) << name;
    EXPECT_LE(costs[i], sc->worst) << "no frame of a screen costs more than its worst";
    if (i == 0) {
      EXPECT_EQ(sc->worstAt, number) << "the costliest frame is its screen's worst";
    }
  }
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

// The custom new-game settings' "OK" starts the game with them.
TEST(GameDriveRoad, TheCustomSettingsOkStartsTheGame) {
  const DriveRun custom = drive(
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves "
      "--until State_SaveMenu --click slot_1/btn_new --click btn_custom --frames 20 "
      "--click btn_affirm --until State_YouGot --progress");
  ASSERT_TRUE(WIFEXITED(custom.status));
  EXPECT_EQ(WEXITSTATUS(custom.status), 0) << custom.out << custom.err;
  EXPECT_NE(custom.out.find("substate Popup_NewGameCustom"), std::string::npos) << custom.out;
  EXPECT_NE(custom.out.find("progress slot=1 passed=0 of 2"), std::string::npos)
      << "a new game in slot 1: " << custom.out;
}

// A copy of the content whose title puts its play button beyond the window's right edge: the
// driver, like a player's pointer, cannot click it, and says so.
TEST(GameDriveRoad, AClickOnAWidgetOutsideTheWindowIsRefused) {
  const testfiles::TempFolder contentTemp("evig-drive-content");
  const fs::path content = contentTemp.path();
  fs::create_directories(content);
  fs::copy(fs::path(EV_SOURCE_DIR) / "assets", content / "assets", fs::copy_options::recursive);
  fs::copy_file(fs::path(EV_SOURCE_DIR) / "manifest", content / "manifest");
  const fs::path title = content / "assets/xml/ui/state_title.xml";
  std::string layout = slurp(title);
  const std::string from = "<button name=\"btn_saves\" x=\"40%\"";
  ASSERT_NE(layout.find(from), std::string::npos);
  layout.replace(layout.find(from), from.size(), "<button name=\"btn_saves\" x=\"140%\"");
  std::ofstream(title, std::ios::binary | std::ios::trunc) << layout;
  const DriveRun run = drive(
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves",
      fs::path(), content);
  fs::remove_all(content);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_NE(run.err.find("--click btn_saves: the widget's centre "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(" lies outside the 800x600 window"), std::string::npos) << run.err;
}

// A damaged layout, a dialog's or a screen's that cannot be read or the battle's lacking what
// its screen needs, is told on the error screen naming the file and what is wrong there, and
// the run goes on: a truncated tips dialog ended it, a truncated title stayed under its in-fade,
// the loading screen's was only traced, and the battle took the others with no word.
TEST(GameDriveRoad, ADamagedLayoutIsToldOnTheErrorScreenWhereverItOpens) {
  const std::string battle = std::string(START) + " --click btn_battle --frames 30 --click btn_begin";
  struct Case {
    const char* what;
    const char* file;  // under assets/xml/ui/
    std::function<void(std::string&)> damage;
    std::string steps;
    const char* told;
  };
  // Cut after the 44th character of its line 5, as a broken mod could ship it.
  const auto cutShort = [](std::string& text) {
    size_t at = 0;
    for (int line = 1; line < 5; ++line) at = text.find('\n', at) + 1;
    text.resize(at + 44);
  };
  const Case cases[] = {
      {"a dialog's layout cut short", "popup_tips.xml",
       cutShort,
       std::string(START) + " --click tips_btn",
       "assets/xml/ui/popup_tips.xml: Error parsing "},
      {"the title's layout cut short, as its in-fade opens", "state_title.xml",
       cutShort,
       "--until State_LoadGame --frames 30 --click btn_affirm",
       "assets/xml/ui/state_title.xml: Error parsing comment at line 5"},
      {"the loading screen's layout cut short, the first a start opens", "state_loadgame.xml",
       cutShort, "", "assets/xml/ui/state_loadgame.xml: Error parsing element attribute at line 5"},
      {"the battle's layout without its wave text", "state_battle.xml",
       [](std::string& text) {
         const size_t at = text.find("<text name=\"wave_text\" ");
         text.erase(at, text.find('\n', at) - at);
       },
       battle,
       "assets/xml/ui/state_battle.xml: the battle screen's layout lacks the text \"wave_text\" "
       "of the group \"wave_bar\""},
      {"the battle's layout without its stage", "state_battle.xml",
       [](std::string& text) {
         const size_t at = text.find("<region name=\"screen\" ");
         text.erase(at, text.find('\n', at) - at);
       },
       battle, "assets/xml/ui/state_battle.xml: the battle screen's layout lacks the region \"screen\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testfiles::TempFolder contentTemp("evig-drive-damaged");
    const fs::path content = contentTemp.path();
    fs::copy(fs::path(EV_SOURCE_DIR) / "assets", content / "assets", fs::copy_options::recursive);
    fs::copy_file(fs::path(EV_SOURCE_DIR) / "manifest", content / "manifest");
    const fs::path file = content / "assets/xml/ui" / c.file;
    std::string text = slurp(file);
    c.damage(text);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    const DriveRun run = drive(c.steps + " --until StateError --texts", fs::path(), content);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    EXPECT_NE(run.out.find("state StateError"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(asTheTextsShow(c.told)), std::string::npos)
        << "on the error screen: " << run.out;
  }
}

// Where each layout of the game is first read in a run with a mod, from a fresh start: the
// steps that reach it (none: the start itself reads it). A layout the game adds later has no
// entry here, and the test below asks for one.
std::map<std::string, std::string> whereEachLayoutIsFirstRead() {
  const std::string title = "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title";
  const std::string saves = title + " --click btn_saves --until State_SaveMenu";
  const std::string options = title + " --frames 60 --click btn_options --frames 30";
  const std::string mods = saves + " --click btn_mods --frames 30";
  const std::string battle = std::string(START) +
                             " --map --click btn_battle --frames 30 --click btn_begin --until "
                             "State_Battle";
  const std::string town = toTheTown();
  // The town chosen on the map: its pictures are named to be decoded ahead, its secret's from
  // the secret's layout.
  const std::string townChosen = town.substr(0, town.find(" --until State_Town"));
  // A game of more gold: a recruit and an axe from the first town.
  std::string gold = saves + " --click slot_1/btn_new --frames 30 --click btn_custom --frames 30";
  for (int i = 0; i < 8; ++i) gold += " --click gold:plus --frames 2";
  gold += " --click btn_affirm --until State_YouGot --frames 60 --click btn_continue --until "
          "State_Overworld --frames 60 --click btn_battle --frames 30 --click btn_begin --until "
          "State_Battle --frames 300 --dismiss Popup_Tutorial btn_next --frames 100 --call "
          "instaVictory --until State_Party --frames 60 --click continue --until State_YouGot "
          "--frames 30 --click btn_continue --until State_Overworld --frames 60 --pearl 2 --click "
          "btn_town --frames 30 --click btn_begin --until State_Town --frames 30 --dismiss "
          "Popup_Tutorial btn_next --frames 10";
  const std::string quickEquip = gold +
                                 " --click btn_item_0 --frames 40 --click shop/shop_tab2 --frames "
                                 "20 --click shop/merch1/backing --frames 10 --click "
                                 "shop/merch1/btn_buy";
  const std::string redesign =
      gold +
      " --click btn_recruit --frames 40 --click recruit/recruit_hire_btn --frames 30 --click "
      "btn_affirm --until State_YouGot --frames 30 --click btn_continue --frames 60 --until "
      "State_Town --frames 30 --click recruit/recruit_close --frames 30 --click btn_leave --until "
      "State_Overworld --frames 60 --click party_btn --frames 40 --dismiss Popup_Tutorial btn_next "
      "--frames 20 --click gems/#4 --frames 10 --dismiss Popup_Tutorial btn_next --frames 20 "
      "--click redesign";
  return {
      // The start: the shared units every layout includes, the language chooser of a first
      // start, the loading screen, and the battle's layout, which the start reads ahead.
      {"units.xml", ""},
      {"popup_locale.xml", ""},
      {"state_loadgame.xml", ""},
      {"state_battle.xml", ""},
      {"state_title.xml", "--until State_LoadGame --frames 30 --click btn_affirm"},
      {"popup_goodies.xml", title + " --frames 60 --click btn_secret"},
      {"options/root.xml", options},
      {"options/video.xml", options + " --click btn_video"},
      {"options/audio.xml", options + " --click btn_audio"},
      {"options/controls.xml", options + " --click btn_controls"},
      {"options/misc.xml", options + " --click btn_misc"},
      {"options/access.xml", options + " --click btn_access"},
      {"options/achievements.xml", options + " --click btn_achievements"},
      {"state_save.xml", title + " --click btn_saves"},
      {"state_credits.xml", saves + " --click btn_credits"},
      {"popup_radios.xml", mods},
      {"popup_checkboxes.xml",
       mods + " --click radios:export --frames 5 --click btn_affirm --frames 30 --click "
              "btn_affirm"},
      {"popup_mymods.xml", mods + " --click radios:browse --frames 5 --click btn_affirm"},
      {"popup_newgame.xml", saves + " --click slot_1/btn_new"},
      {"popup_newgamecustom.xml", saves + " --click slot_1/btn_new --click btn_custom"},
      {"state_yougot.xml", saves + " --click slot_1/btn_new --click btn_default"},
      {"state_overworld.xml", TO_THE_NAMING + " --click btn_continue"},
      {"popup_overworld_menu.xml", std::string(START) + " --frames 30 --key ESCAPE"},
      {"popup_tips.xml", std::string(START) + " --click tips_btn"},
      {"popup_journal.xml", std::string(START) + " --click journal_btn"},
      {"popup_movies.xml", std::string(START) + " --click movies_btn"},
      {"popup_bonus_missions.xml", std::string(START) + " --click bonus_btn"},
      {"popup_bonus_missions_row.xml", std::string(START) + " --click bonus_btn"},
      {"popup_map_preview_bonusline.xml",
       std::string(START) + " --click bonus_btn --frames 30 --click btn_select"},
      {"popup_map_preview.xml", std::string(START) + " --click btn_battle"},
      {"state_party.xml", std::string(START) + " --click party_btn"},
      {"popup_rename.xml",
       std::string(START) +
           " --click party_btn --frames 40 --dismiss Popup_Tutorial btn_next --frames 20 --click "
           "redesign"},
      // The battle's opening, its first tutorial, the first hero's and the first wave's panels
      // and its first achievement.
      {"popup_tutorial.xml", battle},
      {"battle_character_menu.xml", battle},
      {"battle_character_preview.xml", battle},
      {"battle_defender_menu.xml", battle},
      {"battle_defender_preview.xml", battle},
      {"battle_enemy_menu.xml", battle + " --dismiss Popup_Tutorial btn_next"},
      {"achievement_popup.xml", battle + " --dismiss Popup_Tutorial btn_next"},
      {"popup_confirmation.xml",
       battle + " --dismiss Popup_Tutorial btn_next --frames 300 --key Backspace --frames 10 "
                "--key Backspace --frames 30 --click btn_restart"},
      // Entering the town: its screen, its panels and the ford market's secret, whose layout
      // is read as the town is chosen.
      {"state_town.xml", town},
      {"ui_shop.xml", town},
      {"ui_recruit.xml", town},
      {"ui_merchandise.xml", town},
      {"secret_ford_market.xml", townChosen},
      {"state_cutscene.xml", town + " --dismiss Popup_Tutorial btn_next --click btn_talk"},
      {"popup_quick_equip.xml", quickEquip},
      {"popup_quick_equip_button.xml", quickEquip},
      {"popup_redesign.xml", redesign},
      // The error screen's own: read when another error opens it (here the game's own tips, cut
      // short).
      {"state_error.xml", std::string(START) + " --click tips_btn"},
  };
}

// The layouts no run a mod changes reads, and why.
const std::map<std::string, std::string> LAYOUTS_A_MOD_NEVER_SHOWS = {
    {"state_init.xml", "the start-up screen opens before the mod is set up"},
    {"state_crash.xml", "the crash screen: the game's crash reporter ends the run instead"},
    {"options/resolution.xml", "the sample's video page has no button for the resolutions"},
    {"sample_screen.xml", "the display demo's alone"},
    {"demo/controls.xml", "the display demo's alone"},
    {"demo/images.xml", "the display demo's alone"},
    {"demo/stepper_swatches.xml", "the display demo's alone"},
    {"demo/text.xml", "the display demo's alone"},
    {"demo/text_input.xml", "the display demo's alone"},
};

// The widget of a layout a mod's copy leaves out, where the screen's code is known to ask for
// it; any other layout loses its first widget whose name is written once.
const std::map<std::string, std::string> WIDGET_THE_SCREEN_ASKS_FOR = {
    {"popup_locale.xml", "text_title"},  // a first start with it missing ended in a crash
    {"popup_radios.xml", "radios"},
    {"popup_confirmation.xml", "text_title"},
    {"state_battle.xml", "wave_text"},
    {"state_credits.xml", "text_heading"},
};

// The layout's text with the widget's name changed, so the layout lacks it; the widget's name.
// No name at all for a layout that names no widget (as the shared units).
std::pair<std::string, std::string> withoutAWidget(const std::string& file, const std::string& text) {
  static const std::regex named(R"re(<([a-z_]+)\b[^>]*?\bname="([A-Za-z0-9_]+)")re");
  const auto chosen = WIDGET_THE_SCREEN_ASKS_FOR.find(file);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator();
       ++it) {
    const std::string kind = (*it)[1], name = (*it)[2];
    if (!com::corvanta::vexil::ModAssetLibrary::namesAWidget(kind)) continue;
    if (chosen != WIDGET_THE_SCREEN_ASKS_FOR.end() ? name != chosen->second
                                                   : text.find("name=\"" + name + "\"") !=
                                                         text.rfind("name=\"" + name + "\""))
      continue;
    const size_t at = static_cast<size_t>(it->position(2));
    return {text.substr(0, at) + name + "_gone" + text.substr(at + name.size()), name};
  }
  return {text, std::string()};
}

// Every layout of the game, a mod's copy cut to half its bytes (as a broken download leaves
// it) or whole but for one widget the game's own has, is told once on stderr naming the mod's
// own file and the place in it or the widget, and on screen in the damaged-file dialog (the
// title's, for what the start reads), and play goes on, wherever it is first read: a screen, a
// dialog, a panel the screen builds later (the battle's menus, the town's shop and recruit), the
// secret's layout, the units every layout includes. The game's own layout stands in, so what was
// being built is built whole. The panels, the banners and the shared units cut short, and a
// language chooser without its title, ended the run with a crash report; then every one stopped
// play on the error screen. The error screen's own copy damaged is told on stderr, and the error
// that opened it (the game's own tips cut short, with no file to stand in) is shown in the game's
// look. A layout no run reads from a mod leaves the start as it is.
// The game's layouts, by their paths below xml/ui.
std::vector<std::string> everyLayout() {
  const fs::path layouts = fs::path(EV_SOURCE_DIR) / "assets/xml/ui";
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(layouts))
    if (entry.is_regular_file() && entry.path().extension() == ".xml")
      files.push_back(entry.path().lexically_relative(layouts).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

// The damaged layouts' table below: every layout has a road to where it is first read or is
// named as one a mod never shows, each road is to a layout, and the widget a screen is known
// to ask for is the one its copy lacks.
TEST(GameDriveRoad, EveryLayoutHasARoadToWhereItIsFirstReadAndLacksTheWidgetItsScreenAsksFor) {
  const auto routes = whereEachLayoutIsFirstRead();
  const fs::path layouts = fs::path(EV_SOURCE_DIR) / "assets/xml/ui";
  const std::vector<std::string> files = everyLayout();
  for (const auto& [file, steps] : routes)
    EXPECT_TRUE(std::find(files.begin(), files.end(), file) != files.end())
        << file << " has a road but no layout";
  for (const auto& [file, widget] : WIDGET_THE_SCREEN_ASKS_FOR)
    EXPECT_EQ(withoutAWidget(file, slurp(layouts / file)).second, widget) << file;
  for (const std::string& name : files)
    EXPECT_TRUE(routes.count(name) || LAYOUTS_A_MOD_NEVER_SHOWS.count(name))
        << "no road to where the game first reads " << name
        << ": add one to whereEachLayoutIsFirstRead";
}

// The table runs in parts, each a ctest row of its own, the layouts dealt in turn.
class GameDriveRoadDamagedLayout : public ::testing::TestWithParam<int> {};
constexpr int DAMAGED_LAYOUT_PARTS = 8;

TEST_P(GameDriveRoadDamagedLayout, AModsLayoutCutShortOrLackingAWidgetIsToldOnceAndPlayGoesOn) {
  const auto routes = whereEachLayoutIsFirstRead();
  const fs::path layouts = fs::path(EV_SOURCE_DIR) / "assets/xml/ui";
  const std::vector<std::string> every = everyLayout();
  std::vector<std::string> files;
  for (size_t i = static_cast<size_t>(GetParam()); i < every.size(); i += DAMAGED_LAYOUT_PARTS)
    files.push_back(every[i]);
  // The error screen opens for a file no file of the game's own stands in for: a content folder
  // whose own tips are cut short (made for the part that drives the error screen's own).
  std::optional<testfiles::TempFolder> contentTemp;
  fs::path content;
  if (std::find(files.begin(), files.end(), "state_error.xml") != files.end()) {
    contentTemp.emplace("evig-drive-error-content");
    content = contentTemp->path();
    fs::copy(fs::path(EV_SOURCE_DIR) / "assets", content / "assets", fs::copy_options::recursive);
    fs::copy_file(fs::path(EV_SOURCE_DIR) / "manifest", content / "manifest");
    const std::string tips = slurp(content / "assets/xml/ui/popup_tips.xml");
    std::ofstream(content / "assets/xml/ui/popup_tips.xml", std::ios::binary | std::ios::trunc)
        << tips.substr(0, tips.size() / 2);
  }
  for (const std::string& name : files) {
    const auto road = routes.find(name);
    const bool never = LAYOUTS_A_MOD_NEVER_SHOWS.count(name) > 0;
    if (road == routes.end() && !never) continue;  // told by the test above
    for (const bool cutShort : {true, false}) {
      SCOPED_TRACE(name + (cutShort ? ", cut short" : ", lacking a widget"));
      const testfiles::TempFolder homeTemp("evig-drive-cut-layout");
      const fs::path home = homeTemp.path();
      const fs::path mod = modFolder(home, "CUT", "xml/ui");
      // The mod's damaged file and what tells its damage: the place, or the widget taken away
      // (none when the layout names no widget).
      const auto damage = [&](const std::string& which) -> std::pair<fs::path, std::string> {
        const fs::path file = mod / "xml/ui" / which;
        fs::create_directories(file.parent_path());
        const std::string text = slurp(layouts / which);
        if (cutShort) {
          std::ofstream(file, std::ios::binary) << text.substr(0, text.size() / 2);
          return {file, " at line "};
        }
        const auto [damaged, widget] = withoutAWidget(which, text);
        std::ofstream(file, std::ios::binary) << damaged;
        return {file, widget.empty() ? std::string() : "\"" + widget + "\""};
      };
      const auto [file, place] = damage(name);
      if (place.empty()) continue;  // names no widget: nothing a screen can lack
      if (never) {
        const DriveRun run = drive(
            "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title -- -mod CUT",
            home);
        ASSERT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
        EXPECT_EQ(run.err.find(file.string()), std::string::npos) << run.err;
        continue;
      }
      // The error screen's own layout is read when another error opens it.
      const bool own = name == "state_error.xml";
      // What the start reads is told on the title, which a first start reaches past the
      // language chooser.
      const std::string road_ = road->second.empty()
                                    ? "--until State_LoadGame --frames 30 --click btn_affirm"
                                    : road->second;
      const DriveRun run =
          own ? drive(road_ + " --until StateError --frames 5 --texts -- -mod CUT", home, content)
              : drive(road_ + " --read Popup_Confirmation btn_affirm --frames 5 -- -mod CUT", home);
      ASSERT_TRUE(WIFEXITED(run.status));
      EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
      EXPECT_EQ(run.err.find("Crashdump"), std::string::npos) << run.err;
      const size_t told = run.err.find(file.string() + ": ");
      ASSERT_NE(told, std::string::npos) << run.err;
      const size_t end = run.err.find('\n', told);
      EXPECT_NE(run.err.find(place, told), std::string::npos)
          << "and the place or the widget: " << run.err;
      EXPECT_LT(run.err.find(place, told), end) << "in the one line: " << run.err;
      EXPECT_LT(run.err.find("the game's own used in its place", told), end) << run.err;
      EXPECT_EQ(run.err.find(file.string(), told + 1), std::string::npos) << "told once: " << run.err;
      if (own) {
        EXPECT_NE(run.out.find("state StateError"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(asTheTextsShow("assets/xml/ui/popup_tips.xml: ")), std::string::npos)
            << "the error that opened it: " << run.out;
        EXPECT_NE(run.out.find("\"Something went wrong\""), std::string::npos)
            << "in the game's own look: " << run.out;
        continue;
      }
      EXPECT_EQ(run.out.find("state StateError"), std::string::npos) << "play goes on: " << run.out;
      const size_t notice = run.out.find("text text_body ");
      ASSERT_NE(notice, std::string::npos) << "on screen: " << run.out;
      EXPECT_NE(run.out.find(asTheTextsShow("CUT/xml/ui/" + name + " could not be used"), notice),
                std::string::npos)
          << "by the mod's file: " << run.out;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, GameDriveRoadDamagedLayout, ::testing::Range(0, DAMAGED_LAYOUT_PARTS));

// The damaged-file table's rows: a mod's file of each reader's kind, damaged, driven from the
// start to where the game first reads it (`road`), the damaged-file dialog read there, and one
// step past (`past`) to what shows play went on (`next`, a line of the driver's report).
struct DamagedFileRow {
  const char* file;
  // "cut" (half its bytes), "empty", "bytes" (another kind's: a picture's, or a text's for a
  // picture) or the asset a well-formed file of another kind is copied from.
  const char* damage;
  std::string road, past, next;
  // The game's arguments after the mod's.
  std::string args = std::string();
};

// A wide window, whose cutscenes read their own pictures and texts.
const std::string WIDE = " -window 1920x1080";

// On through the town's talk to its night at the ford, drawn of pieces.
std::string toTheTalksNight() {
  std::string road = toTheTown() + " --click btn_talk --until State_Cutscene --frames 120";
  for (int line = 0; line < 5; ++line) road += " --click btn_next --frames 60";
  return road;
}

std::vector<DamagedFileRow> damagedFileRows() {
  const std::string title =
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title";
  // The title's Play after what the start reads.
  const std::string play = " --click btn_saves --until State_SaveMenu";
  const std::string map = std::string(START) + " --map";
  const std::string battle =
      std::string(START) + " --map --click btn_battle --frames 30 --click btn_begin --until State_Battle";
  const std::string firstWave = " --dismiss Popup_Tutorial btn_next --battle";
  const std::string talk = toTheTown() + " --click btn_talk";
  // From the title through the ford to the town, its charm on Wren.
  const std::string toTheTownFromTheTitle = toTheTown().substr(title.size()) + " --party";
  std::vector<DamagedFileRow> rows;
  const auto add = [&](const char* file, std::initializer_list<const char*> damages,
                       const std::string& road, const std::string& past, const std::string& next) {
    for (const char* d : damages) rows.push_back({file, d, road, past, next});
  };
  // A data file, the map index, the input map, a locale table, a layout and a plain text the
  // start or the title reads; the title's music.
  add("xml/items.xml", {"cut", "empty", "bytes", "xml/tips.xml"}, title, play, "state State_SaveMenu");
  add("maps/index.xml", {"xml/tips.xml"}, title, play, "state State_SaveMenu");
  add("xml/actions.json", {"cut", "empty", "bytes", "colloquy/goodies.mpf"}, title, play,
      "state State_SaveMenu");
  add("locales/en-US/ui.tsv", {"cut", "empty", "bytes", "tables/exp.tsv"}, title, play,
      "state State_SaveMenu");
  add("xml/ui/state_save.xml", {"empty", "bytes", "xml/tips.xml"}, title + " --click btn_saves",
      " --until State_SaveMenu --click slot_1/btn_new", "substate Popup_NewGame");
  add("xml/meta.txt", {"cut", "empty", "bytes"}, title, play, "state State_SaveMenu");
  add("audio/music/title.ogg", {"cut", "empty", "bytes"}, title, play, "state State_SaveMenu");
  // The rat's picture on the world map, which reads the first battle's ahead: on to its first
  // wave. A hero's as the battle opens; a world map's piece as a new game reads the map's ahead:
  // on to the map.
  add("gfx/_orig/enemies/mire_rat.png", {"cut", "empty", "bytes"}, map,
      " --click btn_battle --frames 30 --click btn_begin --until State_Battle" + firstWave,
      "battle harrow_ford ");
  add("gfx/_orig/defenders/berserker.png", {"empty"}, battle, firstWave, "battle harrow_ford ");
  add("maps/overworld_grass.png", {"cut"}, TO_THE_NAMING, " --click btn_continue --until State_Overworld --map",
      "pearl 0 harrow_ford ");
  // A font and a plain text the town's talk reads.
  add("fonts/vera.ttf", {"cut", "empty", "bytes"}, talk, " --frames 5 --texts", "texts State_Cutscene");
  add("gfx/_orig/cutscenes/char/mouth.txt", {"cut"}, talk, " --frames 5 --texts",
      "texts State_Cutscene");
  // The talk's night at the ford, drawn of pieces, in both aspects.
  for (const bool wide : {false, true})
    for (const char* d : {"cut", "empty", "bytes"})
      rows.push_back({wide ? "gfx/_hd/cutscenes/bkg/wide/ford_night.stitch.txt"
                           : "gfx/_hd/cutscenes/bkg/ford_night.stitch.txt",
                      d, toTheTalksNight(), " --frames 5 --texts", "texts State_Cutscene",
                      wide ? WIDE : std::string()});
  // The tips under the items' name, on to the town, whose market read the items and ended the
  // run.
  add("xml/items.xml", {"xml/tips.xml"}, title, toTheTownFromTheTitle,
      "party mcguffin keeper name=\"Wren\" level=1 xp=107 items=accessory-charm-1");
  return rows;
}

// A mod's file of every reader's kind damaged (cut short, empty, another kind's bytes, a
// well-formed file of another kind) is told once on stderr in one line naming the mod's file
// and the place, saying the game's own is used; on screen in the damaged-file dialog the player
// dismisses (the title's, for what the start reads); and play goes on one step past the read,
// with no crash dump and exit 0. Each stopped play on the error screen, which nothing left; a
// rat's picture cut short never reached the first battle; the tips under the items' name passed
// with no word, left the items empty and ended the run in the town's market; sounds and fonts
// were passed over with no word.
TEST(GameDriveRoad, AModsDamagedFileIsToldOnceAndPlayGoesOnWithTheGamesOwn) {
  const fs::path assets = fs::path(EV_SOURCE_DIR) / "assets";
  for (const DamagedFileRow& row : damagedFileRows()) {
    SCOPED_TRACE(std::string(row.file) + ", " + row.damage);
    const testfiles::TempFolder homeTemp("evig-drive-damaged-file");
    const fs::path home = homeTemp.path();
    const fs::path mod = modFolder(home, "DAMAGED", fs::path(row.file).parent_path().string());
    const std::string whole = slurp(assets / row.file);
    const std::string damage = row.damage;
    const bool picture = fs::path(row.file).extension() == ".png";
    std::ofstream(mod / row.file, std::ios::binary)
        << (damage == "cut"     ? whole.substr(0, whole.size() / 2)
            : damage == "empty" ? std::string()
            : damage == "bytes" ? (picture ? std::string("<notes>not a picture</notes>\n")
                                           : slurp(assets / "locales/_flags/eo.png"))
                                : slurp(assets / damage));
    const std::string file = fs::canonical(mod / row.file).string();
    const DriveRun run = drive(row.road + " --read Popup_Confirmation btn_affirm" + row.past +
                                   " -- -mod DAMAGED" + row.args,
                               home);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("Crashdump"), std::string::npos) << run.err;
    const size_t told = run.err.find(file + ": ");
    ASSERT_NE(told, std::string::npos) << run.err;
    EXPECT_LT(run.err.find("; the game's own used in its place", told), run.err.find('\n', told))
        << "in the one line: " << run.err;
    EXPECT_EQ(run.err.find(file, told + 1), std::string::npos) << "told once: " << run.err;
    const size_t notice = run.out.find("text text_body ");
    ASSERT_NE(notice, std::string::npos) << "on screen: " << run.out;
    EXPECT_NE(run.out.find(asTheTextsShow("DAMAGED/" + std::string(row.file) + " could not be used"),
                           notice),
              std::string::npos)
        << "by the mod's file: " << run.out;
    EXPECT_EQ(run.out.find("state StateError"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(row.next, notice), std::string::npos)
        << "play goes on past it: " << run.out;
  }
}

// The lines of a text, each once, and the first cells of a table's rows after its first line.
std::set<std::string> linesOf(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}
std::set<std::string> rowKeysOf(const std::string& text) {
  std::set<std::string> keys;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) keys.insert(line.substr(0, line.find('\t')));
  return keys;
}

// What a document's kind is told by before its content: its root and the names under it, a
// table's first line, a JSON document's top members; empty for a file of no such kind.
struct KindOf {
  std::string root;
  std::set<std::string> under;
};
KindOf kindOf(const fs::path& assets, const std::string& rel) {
  using Reader = com::corvanta::vexil::ModAssetLibrary::Reader;
  const std::string text = slurp(assets / rel);
  KindOf kind;
  switch (com::corvanta::vexil::ModAssetLibrary::readerOf("assets/" + rel)) {
    case Reader::Document:
    case Reader::Layout: {
      const vellum::xml::XmlElement root = vellum::xml::XmlElement::parse(text, rel).firstElement();
      kind.root = root.name();
      for (const vellum::xml::XmlElement& child : root.elements()) kind.under.insert(child.name());
      break;
    }
    case Reader::Table: kind.root = text.substr(0, text.find('\n')); break;
    // Lines of names and places, or a line shown: one kind, told apart by the file's name.
    case Reader::Text: kind.root = "text"; break;
    case Reader::Json: {
      kind.root = "{";
      if (const auto members = kite::addons::ui::U::parseJson(text, rel).asMap())
        for (const std::string& member : members->keys()) kind.under.insert(member);
      break;
    }
    default: break;
  }
  return kind;
}

// The game's file of the kind of `rel` that differs most from it in content, or none: of the
// same reader, root (a table: first line) and, but for a layout, some name under it in common (a
// document sharing none is refused by its kind already); of those, the one sharing the fewest
// lines with it, then the fewest rows' keys.
std::string mostDifferentOfItsKind(const fs::path& assets, const std::string& rel,
                                   const std::vector<std::string>& files) {
  using com::corvanta::vexil::ModAssetLibrary;
  const KindOf mine = kindOf(assets, rel);
  if (mine.root.empty()) return std::string();
  const std::set<std::string> lines = linesOf(slurp(assets / rel)), keys = rowKeysOf(slurp(assets / rel));
  std::string best;
  std::pair<size_t, size_t> fewest{SIZE_MAX, SIZE_MAX};
  for (const std::string& other : files) {
    if (other == rel || ModAssetLibrary::readerOf("assets/" + other) != ModAssetLibrary::readerOf("assets/" + rel))
      continue;
    const KindOf theirs = kindOf(assets, other);
    if (theirs.root != mine.root) continue;
    // A layout's elements are its widgets, of any name; a document or JSON one shares some name
    // under its root (one holding none is as good as empty).
    if (ModAssetLibrary::readerOf("assets/" + rel) != ModAssetLibrary::Reader::Layout && !mine.under.empty() &&
        std::none_of(theirs.under.begin(), theirs.under.end(), [&](const auto& n) { return mine.under.count(n) > 0; }))
      continue;
    const std::string text = slurp(assets / other);
    std::pair<size_t, size_t> shared{0, 0};
    for (const std::string& line : linesOf(text)) shared.first += lines.count(line);
    for (const std::string& key : rowKeysOf(text)) shared.second += keys.count(key);
    if (shared < fewest) {
      fewest = shared;
      best = other;
    }
  }
  return best;
}

// A row of the table of files of other content: the mod's file, what it holds (an asset's
// content, or the game's own changed), the road to where the game reads it (in stops: the first
// where it is told is where its notice is read) and on one screen past, and whether that screen
// shows the file's texts (a locale table's, a dialogue's, the items').
struct OtherContentRow {
  std::string file, from, content, road, past;
  bool texts;
  std::vector<std::string> later;  // stops after `road` where the game may read it first
  std::string args = std::string();  // as a DamagedFileRow's
};

// The game's plain texts no run reads, with why.
const std::map<std::string, std::string> TEXTS_A_RUN_NEVER_READS = {
    {"gfx/_hd/ui/sample.stitch.txt", "the sample picture's alone"},
    {"gfx/_hd/ui/sample_part.stitch.txt", "the sample picture's alone"},
    // The graphics data offers the cutscenes in the original art alone, and the start sets a
    // settings file's "hd" back.
    {"gfx/_hd/cutscenes/char/mouth.txt", "the HD cutscenes', which the game does not offer"},
    {"gfx/_hd/cutscenes/bkg/ford_night_hd.stitch.txt", "the HD cutscenes', which the game does not offer"},
    {"gfx/_hd/cutscenes/bkg/wide/ford_night_hd.stitch.txt", "the HD cutscenes', which the game does not offer"},
};

// The dialogue project of `file` holding as many trees as `names` gives, the project's trees in
// turn (again from the first when they run out), each named as `names` says.
std::string withTreesRenamed(const fs::path& file, const std::vector<std::string>& names) {
  nlohmann::ordered_json project = nlohmann::ordered_json::parse(slurp(file));
  const nlohmann::ordered_json trees = project["trees"];
  project["trees"] = nlohmann::ordered_json::array();
  for (size_t i = 0; i < names.size(); ++i) {
    nlohmann::ordered_json tree = trees[i % trees.size()];
    tree["displayName"] = names[i];
    project["trees"].push_back(tree);
  }
  return project.dump(1);
}

// Every locale the game ships (a folder of assets/locales/ but the flags), and the road of the
// first start to the title in it, chosen as a player chooses: its radio on the language chooser,
// which lists the locales by their sort number, those of none last by code, then Okay.
std::map<std::string, std::string> roadsToTheTitleInEachLocale() {
  const fs::path locales = fs::path(EV_SOURCE_DIR) / "assets/locales";
  std::vector<std::pair<std::optional<int>, std::string>> listed;
  const vellum::xml::XmlElement index =
      vellum::xml::XmlElement::parse(slurp(locales / "index.xml"), "index.xml").firstElement();
  for (const vellum::xml::XmlElement& locale : index.elements("locale")) {
    const auto sort = locale.optionalAttribute("sort");
    listed.emplace_back(sort ? std::optional<int>(std::stoi(*sort)) : std::nullopt,
                        locale.attribute("id"));
  }
  std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
    if (a.first && b.first) return *a.first < *b.first;
    if (a.first || b.first) return a.first.has_value();
    return a.second < b.second;
  });
  std::map<std::string, std::string> roads;
  for (size_t i = 0; i < listed.size(); ++i)
    roads[listed[i].second] =
        "--until State_LoadGame --frames 30 --click radios:" + std::to_string(i) +
        " --frames 5 --click btn_affirm --until State_Title";
  for (const auto& entry : fs::directory_iterator(locales)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && name != "_flags") {
      EXPECT_TRUE(roads.count(name)) << name << ": a locale the chooser does not list";
    }
  }
  return roads;
}

std::vector<OtherContentRow> otherContentRows() {
  const fs::path assets = fs::path(EV_SOURCE_DIR) / "assets";
  const std::string title = "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title";
  const std::string toSaves = " --click btn_saves --until State_SaveMenu";
  const std::string toTheMap = std::string(START).substr(title.size()) + " --map";
  const std::string town = toTheTown().substr(title.size());
  // The new game's hero screen, the map and the ford's battle.
  const std::vector<std::string> toTheBattle = {
      toSaves + " --click slot_1/btn_new --click btn_default --until State_YouGot",
      " --click btn_continue --until State_Overworld --map",
      " --click btn_battle --frames 30 --click btn_begin --until State_Battle"};
  const std::string firstWave = " --dismiss Popup_Tutorial btn_next --frames 60 --battle";
  // Where a file read at the start shows, by its name: a dialogue project and a locale table.
  const std::map<std::string, std::string> shownAt = {
      {"goodies.mpf", " --frames 60 --click btn_secret --frames 30"},
      {"goodies.tsv", " --frames 60 --click btn_secret --frames 30"},
      {"mods.tsv", toSaves + " --click btn_mods --frames 30"},
      {"ui.tsv", toSaves},
      {"data.tsv", toSaves + " --click slot_1/btn_new --frames 30"},
      {"items.tsv", town + " --click btn_item_0 --frames 30"},
      {"journal.tsv", toTheMap + " --click journal_btn --frames 30"},
      {"cutscene.tsv", town + " --click btn_talk --until State_Cutscene --frames 60"},
  };
  const auto layouts = whereEachLayoutIsFirstRead();
  const auto inLocale = roadsToTheTitleInEachLocale();
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(assets))
    if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(assets).generic_string());
  std::sort(files.begin(), files.end());
  using Reader = com::corvanta::vexil::ModAssetLibrary::Reader;
  std::vector<OtherContentRow> rows;
  for (const std::string& rel : files) {
    const Reader reader = com::corvanta::vexil::ModAssetLibrary::readerOf("assets/" + rel);
    // The game's plain texts no run reads are left.
    if (TEXTS_A_RUN_NEVER_READS.count(rel)) continue;
    // A locale's files are read where it is chosen, and a table given another of that locale.
    const std::string folder = fs::path(rel).parent_path().generic_string();
    const auto locale = inLocale.find(fs::path(folder).filename().string());
    const bool ofALocale = folder.rfind("locales/", 0) == 0 && locale != inLocale.end();
    std::vector<std::string> kin;
    for (const std::string& other : files)
      if (!ofALocale || reader != Reader::Table ||
          fs::path(other).parent_path().generic_string() == folder)
        kin.push_back(other);
    const std::string from = mostDifferentOfItsKind(assets, rel, kin);
    if (from.empty()) continue;
    const std::string name = fs::path(rel).filename().string();
    const std::string start = ofALocale ? locale->second : title;
    OtherContentRow row{rel, from, slurp(assets / from), start, "", false, {}};
    if (reader == Reader::Layout) {
      const std::string layout = rel.substr(std::string("xml/ui/").size());
      if (LAYOUTS_A_MOD_NEVER_SHOWS.count(layout) || layout == "state_error.xml") continue;
      const auto road = layouts.find(layout);
      if (road == layouts.end()) {
        ADD_FAILURE() << "no road to where the game reads " << rel;
        continue;
      }
      if (!road->second.empty()) row.road = road->second;
    } else if (rel == "colloquy/mods/mods.mpf") {
      row.road = title + toSaves + " --click btn_mods";
      row.past = " --frames 30";
      row.texts = true;
    } else if (const auto at = shownAt.find(name); at != shownAt.end()) {
      row.past = at->second;
      row.texts = true;
    } else if (reader == Reader::Text) {
      // The title's line; the talk's mouths, in the art they are of; its night at the ford, of
      // the art and the aspect it is drawn for.
      if (rel == "xml/meta.txt") {
        row.past = " --frames 30";
      } else if (name == "mouth.txt") {
        row.road = title + town + " --click btn_talk --until State_Cutscene";
        row.past = " --frames 30";
      } else if (name.ends_with(".stitch.txt")) {
        row.road = title + toTheTalksNight().substr(title.size());
        row.past = " --frames 30";
        if (rel.find("/wide/") != std::string::npos) row.args = WIDE;
      } else {
        ADD_FAILURE() << "no road to where the game reads " << rel;
        continue;
      }
    } else if (reader == Reader::Document || reader == Reader::Table) {
      // Data read at the start, or by the ford's battle: its map, its enemies' and heroes' art.
      row.later = toTheBattle;
      row.past = firstWave;
    } else {
      ADD_FAILURE() << "no road to where the game shows " << rel;
      continue;
    }
    rows.push_back(row);
  }
  // The items with the right root and definitions but no weapon: the market's weapons.
  std::string items = slurp(assets / "xml/items.xml");
  items = std::regex_replace(items, std::regex(R"(  <weapon [^>]*?/>\n)"), "");
  rows.push_back({"xml/items.xml", "the game's own without its weapons", items, title,
                  shownAt.at("items.tsv"), true, {}});
  // Dialogue projects holding the trees the game starts, copied from the other project and
  // renamed: none sets what the game acts on (the Mods page's commands, the secrets' flags).
  // The goodies' first tree as the Mods' opened its menu with no choice but Okay.
  rows.push_back({"colloquy/mods/mods.mpf",
                  "the goodies' first tree named \"mods\"",
                  withTreesRenamed(assets / "colloquy/goodies.mpf", {"mods"}),
                  title + toSaves + " --click btn_mods",
                  " --frames 30",
                  true,
                  {}});
  // The Mods' project whose first choice tests a variable it lacks: choosing ended the run.
  nlohmann::ordered_json untested = nlohmann::ordered_json::parse(slurp(assets / "colloquy/mods/mods.mpf"));
  for (auto& node : untested["trees"][0]["nodes"])
    if (node["type"] == "branch" && node["id"] == 2) node["variable"] = 99;
  rows.push_back({"colloquy/mods/mods.mpf", "the game's own whose first choice tests no variable",
                  untested.dump(1), title + toSaves + " --click btn_mods",
                  " --frames 30 --click radios:export --frames 5 --click btn_affirm --frames 30", true,
                  {}});
  rows.push_back({"colloquy/goodies.mpf",
                  "the Mods' tree as \"socialMedia\" and \"secrets\"",
                  withTreesRenamed(assets / "colloquy/mods/mods.mpf", {"socialMedia", "secrets"}),
                  title,
                  shownAt.at("goodies.mpf"),
                  true,
                  {}});
  return rows;
}

// The quoted texts of the last screen or dialog the texts' report lists.
std::multiset<std::string> lastTexts(const std::string& out) {
  std::multiset<std::string> texts;
  const size_t from = out.rfind("\ntexts ");
  if (from == std::string::npos) return texts;
  std::istringstream in(out.substr(from + 1));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line) && line.rfind("text ", 0) == 0) texts.insert(line.substr(line.find('"')));
  return texts;
}

// Every file of the game's asset folder a run reads from a mod, given the game's file of its
// kind that differs most from it in content (another dialogue project, another table of the
// same columns, another document of the same root, another layout, another plain text; a
// locale's files in a game run in that language), the items with no weapon and each dialogue
// project of the other's trees renamed, driven to where the game reads it and one screen past:
// no crash, no error screen, no "$key" shown, the mod's file told at most once in one line;
// where it shows texts, the game's own texts. The mod's file is the mod's where the game reads
// all it reads from its own; else the game's own stands in. The Mods page of another project
// ended the run, the Secrets of another stopped on the error screen naming the game's file,
// locale tables of other keys showed their keys or nothing, items with no weapon ended the run
// in the market, and the goodies' tree renamed "mods" gave a Mods menu with no choice.
// The table runs in parts, each a ctest row of its own (the table's rows are made from the
// asset folder as the part runs, not as the tests are listed): the rows that compare texts,
// by their road, a run of them a part, so a part drives the game's own texts of few roads;
// the others dealt in turn.
class GameDriveRoadOtherContent : public ::testing::TestWithParam<int> {};
constexpr int OTHER_CONTENT_PARTS = 16;

TEST_P(GameDriveRoadOtherContent, AModsFileOfOtherContentIsTheModsWhereTheGameCanReadItElseToldAndStoodIn) {
  std::vector<OtherContentRow> all = otherContentRows();
  const auto plainRoadOf = [](const OtherContentRow& row) {
    std::string plain = row.road;
    for (const std::string& stop : row.later) plain += stop;
    return plain + row.past + " --frames 5 --texts";
  };
  std::vector<const OtherContentRow*> texts, rows;
  for (const OtherContentRow& row : all) (row.texts ? texts : rows).push_back(&row);
  std::stable_sort(texts.begin(), texts.end(), [&](const OtherContentRow* a, const OtherContentRow* b) {
    return plainRoadOf(*a) < plainRoadOf(*b);
  });
  const size_t part = static_cast<size_t>(GetParam()), parts = OTHER_CONTENT_PARTS;
  std::vector<const OtherContentRow*> mine(texts.begin() + static_cast<ptrdiff_t>(texts.size() * part / parts),
                                           texts.begin() + static_cast<ptrdiff_t>(texts.size() * (part + 1) / parts));
  for (size_t i = part; i < rows.size(); i += parts) mine.push_back(rows[i]);
  std::map<std::string, std::multiset<std::string>> own;  // by road: the game's own texts
  for (const OtherContentRow* each : mine) {
    const OtherContentRow& row = *each;
    SCOPED_TRACE(row.file + " <- " + row.from);
    const auto withTheMod = [&](const fs::path& home) {
      const fs::path mod = modFolder(home, "OTHER", fs::path(row.file).parent_path().string());
      std::ofstream(mod / row.file, std::ios::binary) << row.content;
      return fs::canonical(mod / row.file).string();
    };
    const std::string past = row.past + " --frames 5 --texts";
    // Where the game tells it, if it does, and then the notice read there.
    const auto toldAt = [&](const std::string& road) {
      const testfiles::TempFolder first("evig-drive-other-content");
      const std::string file = withTheMod(first.path());
      return drive(road + " --frames 120 -- -mod OTHER" + row.args, first.path()).err.find(file + ": ") !=
             std::string::npos;
    };
    const std::string notice = " --read Popup_Confirmation btn_affirm";
    std::string road = row.road;
    bool found = toldAt(road);
    if (found) road += notice;
    for (const std::string& stop : row.later) {
      if (found) {
        road += stop;
        continue;
      }
      road += stop;
      found = toldAt(road);
      if (found) road += notice;
    }
    const testfiles::TempFolder homeTemp("evig-drive-other-content");
    const fs::path home = homeTemp.path();
    const std::string file = withTheMod(home);
    const DriveRun run = drive(road + past + " -- -mod OTHER" + row.args, home);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("Crashdump"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("state StateError"), std::string::npos) << run.out;
    static const std::regex key(R"re(^text \S+ .*"\$[A-Za-z])re", std::regex::multiline);
    EXPECT_FALSE(std::regex_search(run.out, key)) << "a key shown: " << run.out;
    const size_t told = run.err.find(file + ": ");
    if (told != std::string::npos) {
      EXPECT_LT(run.err.find("; the game's own used in its place", told), run.err.find('\n', told))
          << "in the one line: " << run.err;
      EXPECT_EQ(run.err.find(file, told + 1), std::string::npos) << "told once: " << run.err;
    }
    // Every layout names widgets or definitions another lacks.
    if (com::corvanta::vexil::ModAssetLibrary::readerOf("assets/" + row.file) ==
        com::corvanta::vexil::ModAssetLibrary::Reader::Layout) {
      EXPECT_NE(told, std::string::npos) << "a layout lacking what the game reads: told" << run.err;
    }
    // Names the game's own places where none of them is: a mouth file or a stitched picture
    // of another's lines.
    if (com::corvanta::vexil::ModAssetLibrary::readerOf("assets/" + row.file) ==
            com::corvanta::vexil::ModAssetLibrary::Reader::Text &&
        row.file != "xml/meta.txt") {
      EXPECT_NE(told, std::string::npos) << "a text lacking what the game reads: told" << run.err;
    }
    if (!row.texts) continue;
    EXPECT_NE(told, std::string::npos) << "its texts are not the game's: told" << run.err;
    const std::string plainRoad = plainRoadOf(row);
    auto shown = own.find(plainRoad);
    if (shown == own.end()) shown = own.emplace(plainRoad, lastTexts(drive(plainRoad).out)).first;
    ASSERT_FALSE(shown->second.empty());
    const std::multiset<std::string> modsTexts = lastTexts(run.out);
    for (const std::string& text : shown->second)
      EXPECT_EQ(modsTexts.count(text), shown->second.count(text)) << "the game's own text " << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, GameDriveRoadOtherContent, ::testing::Range(0, OTHER_CONTENT_PARTS));

// A mod's own part of a layout, which the game has no file of to stand in, cut short, emptied,
// holding a picture's bytes or a document of another kind than a layout: the title that
// includes it stops on the error screen naming the part and what is wrong, with exit 0. Cut
// short it ended the run with a crash dump; the others were read as no part with no word.
TEST(GameDriveRoad, AModsOwnFileThatCannotBeReadWithNoFileOfTheGamesStopsOnTheErrorScreen) {
  struct Case {
    const char* what;
    std::string part, told;
  };
  const Case cases[] = {
      {"cut short", "<layout><sprite name=\"screen\"", ": Error parsing "},
      {"empty", "", ": the layout is empty"},
      {"a picture's bytes", slurp(fs::path(EV_SOURCE_DIR) / "assets/locales/_flags/eo.png"), ": not text ("},
      {"another kind", slurp(fs::path(EV_SOURCE_DIR) / "assets/xml/tips.xml"),
       ": the layout's root is <tips>, not <layout>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testfiles::TempFolder homeTemp("evig-drive-own-part");
    const fs::path home = homeTemp.path();
    const fs::path mod = modFolder(home, "PART", "xml/ui");
    std::string title = slurp(fs::path(EV_SOURCE_DIR) / "assets/xml/ui/state_title.xml");
    title.replace(title.find("<layout>"), 8, "<layout><include name=\"ui/part\"/>");
    std::ofstream(mod / "xml/ui/state_title.xml", std::ios::binary) << title;
    std::ofstream(mod / "xml/ui/part.xml", std::ios::binary) << c.part;
    const std::string part = fs::canonical(mod / "xml/ui/part.xml").string();
    const DriveRun run = drive(
        "--until State_LoadGame --frames 30 --click btn_affirm --until StateError --frames 5 --texts "
        "-- -mod PART",
        home);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("Crashdump"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(asTheTextsShow(part + c.told)), std::string::npos)
        << "on the error screen: " << run.out;
  }
}

// Every file of the asset folder a run reads from a mod (the world map's mip pieces among them)
// is read by a reader that tells its damage, and the damaged-file table drives a file of that
// reader's kind through the game.
TEST(GameDriveRoad, EveryAssetFileIsReadByAReaderTheDamagedFileTableDrives) {
  using Reader = com::corvanta::vexil::ModAssetLibrary::Reader;
  const auto readerOf = [](const std::string& rel) {
    return com::corvanta::vexil::ModAssetLibrary::readerOf("assets/" + rel);
  };
  std::set<Reader> driven;
  for (const DamagedFileRow& row : damagedFileRows()) driven.insert(readerOf(row.file));
  const fs::path assets = fs::path(EV_SOURCE_DIR) / "assets";
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    if (!entry.is_regular_file()) continue;
    const std::string rel = entry.path().lexically_relative(assets).generic_string();
    ++files;
    const Reader reader = readerOf(rel);
    EXPECT_NE(reader, Reader::None) << rel << ": no reader tells its damage";
    EXPECT_TRUE(driven.count(reader)) << rel << ": no row of its reader's kind in damagedFileRows";
  }
  EXPECT_GT(files, 800u) << "the generated assets are made";
}

// The game's own error screen cut short (no mod to stand in for) still shows the error that
// opened it, in a look of its own, and tells its damage on stderr: it was a black screen with
// the message on stderr alone.
TEST(GameDriveRoad, AnErrorScreenWhoseLayoutIsCutShortShowsTheErrorInItsBuiltInLook) {
  const testfiles::TempFolder contentTemp("evig-drive-error-look");
  const fs::path content = contentTemp.path();
  fs::copy(fs::path(EV_SOURCE_DIR) / "assets", content / "assets", fs::copy_options::recursive);
  fs::copy_file(fs::path(EV_SOURCE_DIR) / "manifest", content / "manifest");
  for (const char* name : {"state_error.xml", "popup_tips.xml"}) {
    const fs::path file = content / "assets/xml/ui" / name;
    const std::string text = slurp(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
  }
  const DriveRun run =
      drive(std::string(START) + " --click tips_btn --until StateError --frames 5 --texts",
            fs::path(), content);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  EXPECT_NE(run.err.find("assets/xml/ui/state_error.xml: Error parsing "), std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("text text_body "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(asTheTextsShow("assets/xml/ui/popup_tips.xml: Error parsing ")),
            std::string::npos)
      << "on the error screen: " << run.out;
  EXPECT_NE(run.out.find("\"Something went wrong\""), std::string::npos) << run.out;
}

// The error screen's own layout damaged too (cut after 200 bytes), the look the screen carries
// is laid as that layout lays it: at 1,280 x 720 and 1,920 x 1,080 what it draws is the
// 800 x 600 one at the height's scale, as centred, its title's letters so too. It was drawn
// pixel for pixel in the window's top-left corner.
TEST(GameDriveRoad, TheErrorScreensBuiltInLookStandsCentredAtTheWindowsScale) {
  const testfiles::TempFolder contentTemp("evig-drive-error-look");
  const fs::path content = contentTemp.path();
  fs::copy(fs::path(EV_SOURCE_DIR) / "assets", content / "assets", fs::copy_options::recursive);
  fs::copy_file(fs::path(EV_SOURCE_DIR) / "manifest", content / "manifest");
  const fs::path layouts = content / "assets/xml/ui";
  for (const auto& [file, keep] : {std::pair<const char*, size_t>{"state_error.xml", 200},
                                   std::pair<const char*, size_t>{"popup_tips.xml", 0}}) {
    const std::string text = slurp(layouts / file);
    std::ofstream(layouts / file, std::ios::binary | std::ios::trunc)
        << text.substr(0, keep ? keep : text.size() / 2);
  }
  struct Look {
    double x = 0, y = 0, w = 0, h = 0, offX = 0, offY = 0, titleInk = 0;
  };
  const auto lookAt = [&](const std::string& size) {
    const DriveRun run = drive(std::string(START) +
                                   " --click tips_btn --until StateError --frames 60 --fit "
                                   "--texts -- -nosplash -window " + size,
                               fs::path(), content);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.out << run.err;
    EXPECT_NE(run.out.find("\"Something went wrong\""), std::string::npos)
        << "the built-in look at " << size << ": " << run.out;
    static const std::regex fit(
        R"(fit StateError window=\d+x\d+ content=(-?\d+),(-?\d+) (\d+)x(\d+) off=(-?\d+),(-?\d+))");
    static const std::regex title(R"(text title \S+ \S+ .*? ink=(\d+)x\d+ )");
    std::smatch m, t;
    Look look;
    if (!std::regex_search(run.out, m, fit) || !std::regex_search(run.out, t, title)) {
      ADD_FAILURE() << "no fit or title at " << size << ": " << run.out;
      return look;
    }
    look = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]),
            std::stod(m[5]), std::stod(m[6]), std::stod(t[1])};
    return look;
  };
  const Look design = lookAt("800x600");
  for (const auto& [size, k] : {std::pair<const char*, double>{"1280x720", 1.2},
                                std::pair<const char*, double>{"1920x1080", 1.8}}) {
    SCOPED_TRACE(size);
    const Look here = lookAt(size);
    EXPECT_NEAR(here.w, design.w * k, 2) << "its width: 800 x 600's " << design.w;
    EXPECT_NEAR(here.h, design.h * k, 2) << "its height: 800 x 600's " << design.h;
    EXPECT_NEAR(here.y, design.y * k, 2) << "its top: 800 x 600's " << design.y;
    EXPECT_NEAR(here.offX, design.offX * k, 2) << "off the window's middle across";
    EXPECT_NEAR(here.offY, design.offY * k, 2) << "off the window's middle down";
    EXPECT_NEAR(here.titleInk, design.titleInk * k, std::max(2.0, design.titleInk * k / 10))
        << "the title's letters: 800 x 600's " << design.titleInk;
  }
}

// A mod's scene that cannot be set up (its music missing, its background out of its folder, too
// many commands) or played (a portrait, or the light laid over it, climbing out of its folder)
// is refused on the error screen naming the mod's own scene file and the scene, and the run
// goes on; the next start plays the slot on from the map, as before the talk. The light named
// neither, the picture the game's file, and every one of them ended the run.
TEST(GameDriveRoad, AModsSceneThatCannotBePlayedIsToldByItsFileAndTheScene) {
  const std::string toTheTalk = toTheTownsTalk() + " --until StateError --texts -- -mod SCENES";
  const std::string climb = "../../../../../../../../";
  std::string many;
  for (int i = 0; i < 16385; ++i) many += "<a/>";
  struct Case {
    const char* what;
    std::string from, to, told;
  };
  const Case cases[] = {
      {"its picture", "<enter image=\"wren\"", "<enter image=\"../wren\"",
       "the image name \"../wren\" leaves its folder"},
      {"its light", "light=\"lamp,0.6\"", "light=\"" + climb + "lamp,0.6\"",
       "the light picture \"" + climb + "lamp_wren\" leaves its folder"},
      {"its music", " music=\"town_theme\"", "", "scene is missing attribute music"},
      {"its background", "background=\"harrow_square\"", "background=\"../harrow_square\"",
       "the image name \"../harrow_square\" leaves its folder"},
      {"its commands", "<set_offset ", many + "<set_offset ",
       "more than 16384 commands"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testfiles::TempFolder homeTemp("evig-drive-scene-mod");
    const fs::path home = homeTemp.path();
    const fs::path mod = modFolder(home, "SCENES", "xml/scenes");
    std::string scenes = slurp(fs::path(EV_SOURCE_DIR) / "assets/xml/scenes/scripts.xml");
    const size_t at = scenes.find(c.from);
    ASSERT_NE(at, std::string::npos);
    scenes.replace(at, c.from.size(), c.to);
    const fs::path file = mod / "xml/scenes/scripts.xml";
    std::ofstream(file, std::ios::binary) << scenes;
    const DriveRun run = drive(toTheTalk, home);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << "told on the error screen: " << run.out << run.err;
    const std::string told = file.string() + ": scene \"harrow_town\": " + c.told;
    EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(asTheTextsShow(told)), std::string::npos)
        << "on the error screen: " << run.out;
    const DriveRun next = drive(
        "--until State_Title --click btn_saves --until State_SaveMenu --click slot_1/btn_play "
        "--until State_Overworld -- -mod SCENES",
        home);
    ASSERT_TRUE(WIFEXITED(next.status));
    EXPECT_EQ(WEXITSTATUS(next.status), 0) << "back on the map: " << next.out << next.err;
  }
}

// The engine's key names of the usage and SDL's own both press: the first Return shows the
// title's finger on Play, the second presses it. A name neither knows is refused.
TEST(GameDriveRoad, KeysGoByTheEnginesNamesAndBySDLs) {
  for (const char* name : {"ENTER", "Return"}) {
    SCOPED_TRACE(name);
    const std::string key = std::string(" --key ") + name;
    const DriveRun run = drive("--until State_LoadGame --frames 30 --click btn_affirm --until "
                               "State_Title --frames 30" + key + key + " --until State_SaveMenu");
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  }
  const DriveRun wrong = drive("--until State_LoadGame --key NOKEY");
  ASSERT_TRUE(WIFEXITED(wrong.status));
  EXPECT_EQ(WEXITSTATUS(wrong.status), 2);
  EXPECT_NE(wrong.err.find("--key: no key is named \"NOKEY\""), std::string::npos) << wrong.err;
}

// The saves folder of a user folder under `home`, made, its settings file holding `options`
// (none when empty) and, with `language`, a language already chosen.
fs::path userSaves(const fs::path& home, const std::string& options, bool language) {
  const fs::path saves = home / "data" / "Corvanta" / "EmberVigil" / "saves";
  fs::create_directories(saves);
  if (!options.empty()) gameDriveRun::writeOptions(home, options);
  if (language)
    std::ofstream(saves / "locale.xml")
        << "<data><default value=\"en-US\"/><locale value=\"en-US\"/></data>";
  return saves;
}

using gameDriveRun::PAD_CHOSEN;

// The device in the settings file is in force from the first screen: with the pad the pad's
// keys are used and its A on the title plays at once, and the file stays as the player wrote it
// (a window given on the command line changes none of it). Another text keeps the keyboard and
// is told naming the file. Only the keyboard chosen on the Controls page (its mark beside it)
// holds against the pad's A; one the game wrote for a last press, or refused, gives way to the
// press, which writes the pad.
TEST(GameDriveRoad, TheDeviceInTheSettingsFileIsInForceFromTheStart) {
  struct Case {
    const char* device;
    const char* mark;  // beside the device, in the file as written
    bool pad;          // the pad's set in force at the start
    bool takes;        // the pad's A on the title takes the pad
    bool plays;        // and plays (the notice of a refused value takes it first)
    const char* told;
  };
  const char* chosen = "<device_chosen value=\"true\"/>";
  for (const Case& c :
       {Case{"gamepad", "", true, true, true, ""}, Case{"gamepad", chosen, true, true, true, ""},
        Case{"GamePad", "", true, true, true, ""},
        Case{"keyboard", chosen, false, false, false, ""},
        Case{"keyboard", "", false, true, true, ""},
        Case{"joystick", chosen, false, true, false, "\"joystick\" is none of keyboard, gamepad"},
        Case{"", "", false, true, false, "\"\" is none of keyboard, gamepad"}}) {
    SCOPED_TRACE(std::string(c.device) + c.mark);
    const testfiles::TempFolder homeTemp("evig-device");
    const std::string written = std::string("<options><controls><device value=\"") + c.device +
                                "\"/>" + c.mark + "</controls></options>";
    const fs::path saves = userSaves(homeTemp.path(), written, true);
    const DriveRun run = drive(
        "--until State_Title --frames 60 --report --pad a --frames 90 -- -nosplash -window 1280x720",
        homeTemp.path());
    const std::string after = slurp(saves / "options.xml");
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    EXPECT_NE(run.out.find(c.pad ? "hotkey cycle 1 RIGHT_SHOULDER" : "hotkey cycle 1 PERIOD"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("state State_SaveMenu") != std::string::npos, c.plays)
        << "the pad's A plays unless the keyboard was chosen: " << run.out;
    if (c.pad || !c.takes) {
      EXPECT_EQ(after, written);
    } else {
      EXPECT_NE(after.find("<device value=\"gamepad\"/>"), std::string::npos) << after;
      EXPECT_EQ(after.find("<device_chosen value=\"true\"/>"), std::string::npos)
          << "the press wrote no choice: " << after;
    }
    if (*c.told) {
      EXPECT_NE(run.err.find(saves.string() + "/options.xml: element options.controls.device: " +
                             c.told + "; its default is used"),
                std::string::npos)
          << run.err;
    } else {
      EXPECT_EQ(run.err.find("controls.device"), std::string::npos) << run.err;
    }
  }
}

// The pad chosen on the controls page is in force at once, kept in the settings file, and in
// force again at the next start.
TEST(GameDriveRoad, ThePadChosenOnTheControlsPageIsInForceNowAndAtTheNextStart) {
  const testfiles::TempFolder homeTemp("evig-device");
  const fs::path saves = userSaves(homeTemp.path(), "", true);
  const DriveRun chose = drive(
      "--until State_Title --frames 60 --click btn_options --frames 30 --click btn_controls "
      "--frames 30 --click radio_device:gamepad --frames 10 --click btn_close --frames 30 --report",
      homeTemp.path());
  ASSERT_TRUE(WIFEXITED(chose.status));
  ASSERT_EQ(WEXITSTATUS(chose.status), 0) << chose.out << chose.err;
  EXPECT_NE(chose.out.find("substate Popup_Options_SubMenu_Controls"), std::string::npos);
  EXPECT_NE(chose.out.find("hotkey cycle 1 RIGHT_SHOULDER"), std::string::npos) << chose.out;
  EXPECT_NE(slurp(saves / "options.xml").find("<device value=\"gamepad\"/>"), std::string::npos);
  const DriveRun next = drive("--until State_Title --frames 30 --report", homeTemp.path());
  ASSERT_TRUE(WIFEXITED(next.status));
  ASSERT_EQ(WEXITSTATUS(next.status), 0) << next.out << next.err;
  EXPECT_NE(next.out.find("hotkey cycle 1 RIGHT_SHOULDER"), std::string::npos) << next.out;
}

// The shown texts of a --texts report with that widget id, in order, each as quoted.
std::vector<std::string> textsWithId(const std::string& out, const std::string& id) {
  std::vector<std::string> texts;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("text " + id + " ", 0) == 0) texts.push_back(line.substr(line.find('"')));
  return texts;
}

// For each --texts report of the screen (its dialogs' reports with it), its texts with that id.
std::vector<std::vector<std::string>> textsWithIdByReport(const std::string& out,
                                                          const std::string& screen,
                                                          const std::string& id) {
  std::vector<std::vector<std::string>> reports;
  const std::string head = "texts " + screen;
  for (size_t at = out.find(head); at != std::string::npos;) {
    const size_t next = out.find(head, at + 1);
    reports.push_back(textsWithId(out.substr(at, next - at), id));
    at = next;
  }
  return reports;
}

// The armorer's shop by the keys alone, once it is open: Down shows the hand on the first tab
// and walks the tabs' column and the rows below them down to the box "Equip right after
// buying", whose Return clears it; Up back over the second row to the first, whose Return
// chooses it and shows its Buy; Right reaches that Buy, at the row's right end, whose Return
// buys the leather cap for 30 of the party's 77.
TEST(GameDriveRoad, TheShopsRowsAndTheirBuyAreReachedAndPressedByTheKeys) {
  const std::string road = toTheTown() +
                           " --party --click btn_item_1 --frames 10 --key Down --key Down"
                           " --key Down --key Down --key Down --key Return --key Up --key Up"
                           " --key Return --frames 5 --texts --key Right --key Return --frames 10"
                           " --party --texts";
  for (const char* size : {"1280x720", "1920x1080"}) {
    SCOPED_TRACE(size);
    const DriveRun run = drive(road + " -- -nosplash -window " + size);
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    const size_t chosen = run.out.find("texts State_Town");
    ASSERT_NE(chosen, std::string::npos) << run.out;
    const size_t bought = run.out.find("texts State_Town", chosen + 1);
    ASSERT_NE(bought, std::string::npos) << run.out;
    const std::string choosing = run.out.substr(chosen, bought - chosen);
    EXPECT_EQ(textsWithId(choosing, "btn_buy/label"), std::vector<std::string>{"\"Buy\""})
        << "Return on the first row chose it: " << choosing;
    EXPECT_EQ(textsWithId(choosing, "owned_amount_text"),
              (std::vector<std::string>{"\"x0\"", "\"x0\""}));
    const std::string after = run.out.substr(bought);
    EXPECT_EQ(textsWithId(after, "owned_amount_text"),
              (std::vector<std::string>{"\"x1\"", "\"x0\""}))
        << "the leather cap bought: " << after;
    EXPECT_NE(run.out.find("party gold=77 inventory=1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("party gold=47 inventory=2"), std::string::npos) << run.out;
  }
}

// The recruit panel's name has the keys after a click into it or while the hand stands on it:
// on the panel just opened D, D and W type nothing and BackSpace leaves; opened again, a click
// on the name gives it the keys, the letters and BackSpace edit it until the arrows take the hand
// off it, after which D types nothing and BackSpace leaves again.
TEST(GameDriveRoad, TheRecruitsNameHasTheKeysAfterAClickOrWithTheHand) {
  const std::string road =
      toTheTown() +
      " --click btn_recruit --frames 10 --texts --key D --key D --key W --frames 3 --texts"
      " --key BackSpace --frames 10 --texts --click btn_recruit --frames 10 --texts"
      " --click recruit/recruit_input_name --frames 3 --key End --key D --key D --key W"
      " --key BackSpace --frames 3 --texts --key Up --frames 3 --key Up --frames 3 --key D"
      " --frames 3 --texts --key BackSpace --frames 10 --texts";
  const DriveRun run = drive(road + " -- -nosplash -window 1280x720");
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  const std::vector<std::vector<std::string>> names =
      textsWithIdByReport(run.out, "State_Town", "recruit_input_name");
  ASSERT_EQ(names.size(), 7u) << run.out;
  ASSERT_EQ(names[0].size(), 1u) << run.out;
  EXPECT_EQ(names[1], names[0]) << "D, D and W typed nothing";
  EXPECT_TRUE(names[2].empty()) << "BackSpace left the panel";
  ASSERT_EQ(names[3].size(), 1u) << run.out;
  const std::string drawn = names[3][0].substr(0, names[3][0].size() - 1);
  EXPECT_EQ(names[4], std::vector<std::string>{drawn + "dd\""}) << "the chosen name took the keys";
  EXPECT_EQ(names[5], names[4]) << "the hand took them off the name";
  EXPECT_TRUE(names[6].empty()) << "BackSpace left the panel";
}

// The party screen's Redesign of a hired recruit: its name has the keys while the hand stands on
// it. On the dialog opened by a click D, D and W type nothing; the arrows bring the hand to the
// name, whose letters and BackSpace then edit it (End first: the Lefts moved its caret) until
// Right at the name's end takes the hand off it, after which D types nothing. Confirm keeps the typed name; opened
// again, BackSpace leaves as a dialog's Back does.
TEST(GameDriveRoad, TheRedesignsNameHasTheKeysWhileTheHandStandsOnIt) {
  std::string gold;
  for (int i = 0; i < 8; ++i) gold += " --click gold:plus --frames 2";
  const std::string toTheRedesign =
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves"
      " --until State_SaveMenu --click slot_1/btn_new --frames 30 --click btn_custom --frames 30" +
      gold +
      " --click btn_affirm --until State_YouGot --click btn_continue --until State_Overworld"
      " --map --click btn_battle --frames 30 --click btn_begin --until State_Battle"
      " --dismiss Popup_Tutorial btn_next --frames 100 --call instaVictory --until State_Party"
      " --click continue --until State_YouGot --click btn_continue --until State_Overworld --map"
      " --pearl 2 --click btn_town --frames 30 --click btn_begin --until State_Town"
      " --dismiss Popup_Tutorial btn_next --frames 10 --click btn_recruit --frames 40"
      " --click recruit/recruit_hire_btn --frames 30 --click btn_affirm --until State_YouGot"
      " --click btn_continue --until State_Town --frames 30 --click recruit/recruit_close"
      " --frames 30 --click btn_leave --until State_Overworld --frames 60 --click party_btn"
      " --frames 40 --dismiss Popup_Tutorial btn_next --frames 20 --click gems/#4 --frames 10"
      " --dismiss Popup_Tutorial btn_next --frames 20 --click redesign --frames 30";
  const std::string road =
      toTheRedesign +
      " --texts --key D --key D --key W --frames 3 --texts --key Down --frames 2 --key Down"
      " --frames 2 --key Down --frames 2 --key Left --frames 2 --key Left --frames 2 --key Left"
      " --frames 2 --key Left --frames 2 --key Left --frames 2 --finger --key End --frames 3"
      " --key D --key D --key W --key BackSpace --frames 3 --texts --key Right --frames 3"
      " --key D --frames 3 --texts --click btn_confirm_redesign --frames 30 --party"
      " --click redesign --frames 30 --key BackSpace --frames 30 --texts";
  const DriveRun run = drive(road + " -- -nosplash -window 1280x720");
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  const std::vector<std::vector<std::string>> names =
      textsWithIdByReport(run.out, "State_Party", "recruit_input_name");
  ASSERT_EQ(names.size(), 5u) << run.out;
  ASSERT_EQ(names[0].size(), 1u) << run.out;
  EXPECT_EQ(names[1], names[0]) << "D, D and W typed nothing";
  ASSERT_NE(run.out.find("finger Popup_Redesign redesign_name_pick "), std::string::npos)
      << "the hand reached the name" << run.out;
  const std::string drawn = names[0][0].substr(1, names[0][0].size() - 2);
  EXPECT_EQ(names[2], std::vector<std::string>{"\"" + drawn + "dd\""})
      << "the name under the hand took the keys";
  EXPECT_EQ(names[3], names[2]) << "the hand took them off the name";
  EXPECT_NE(run.out.find("party berserker ber1 name=\"" + drawn + "dd\""), std::string::npos)
      << run.out;
  EXPECT_TRUE(names[4].empty()) << "BackSpace left the dialog";
}

// The new game's naming screen takes the letters from its start, as the player expects there.
TEST(GameDriveRoad, TheNewHerosNameIsTypedFromTheNamingScreensStart) {
  const DriveRun run = drive(TO_THE_NAMING +
                             " --frames 30 --key D --key W --frames 3 --click btn_continue"
                             " --until State_Overworld --party");
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  EXPECT_NE(run.out.find("party mcguffin keeper name=\"Wrendw\""), std::string::npos) << run.out;
}

// The first battle played by the pad, from its first frame (the finger on Next): the d-pad
// walks the finger where it points, right to 'more', down to the panel's last hero button and
// left along them to the first hero, and A chooses it; the finger stands aside while the
// d-pad walks the pointer a square at a time onto free ground, where A places the hero (60 psi
// less 40). Up, up and left bring the finger back to Next, whose A sends the first wave; once
// its enemies reach the field the finger goes down and right to the zap, A chooses it, the
// d-pad aims it onto the road by the gate and A casts it (10 psi). B gives the spell up, B
// closes the summoning menu's tab, a third B opens the pause menu and B closes it again. Down
// and eleven rights take the finger along the spells and the speeds to 16x, whose A speeds the
// battle up, and A now and then closes the tutorial pages and the victory.
const std::string PAD_PLAYS_THE_FIRST_BATTLE = [] {
  auto times = [](int n, const std::string& step) {
    std::string out;
    for (int i = 0; i < n; ++i) out += " " + step;
    return out;
  };
  return " --texts --pad dpright --frames 2 --pad dpdown --frames 2" + times(5, "--pad dpleft") +
         " --frames 2 --finger --pad a --frames 5 --finger" + times(5, "--pad dpdown") +
         times(3, "--pad dpright") + " --frames 2 --pad a --frames 10" +
         " --texts --pad dpup --pad dpup --pad dpleft --frames 2 --pad a --frames 200 --texts" +
         " --pad dpdown --pad dpright --frames 2 --pad a --frames 3" + times(6, "--pad dpdown") +
         " --frames 1 --pad a --frames 3 --texts" +
         " --pad b --frames 3 --pad b --frames 3 --pad b --frames 30 --finger --pad b --frames 30"
         " --finger" +
         " --pad dpdown" + times(11, "--pad dpright") + " --frames 2 --finger --pad a --frames 2" +
         times(8, "--frames 300 --pad a");
}();

// The road by a virtual pad alone, from a settings file that chose the pad: A takes the
// language, the stick walks the title's hand down and back onto Play, A plays a new game, and
// on the world map A opens the ford's preview, whose A begins the battle and closes its start
// pages; the battle is played and won as above. After it the party screen's hand goes down
// from the Skills tab through the first equipment slot to the skill tree's lower row, right
// along it to its last skill and down to Continue, under it (the arrows go where they point:
// Continue lies too far aslant of the row's first skill); the stick walks the hero up the map
// to the market, whose preview A opens and begins; the market shows the hand on the bar's
// first button from its opening, and the d-pad takes it right to Armor, whose A opens the
// armorer's shop with the hand on its first tab; there the d-pad goes down past the Buy tab to
// the box to wear what is bought, A clears it, up and right along the Buy tab's row to the first row, A chooses its leather cap, right to its Buy,
// A buys it for 30 of what the battle won; B leaves it, and A on Leave goes back to the map.
TEST(GameDriveRoad, APadAloneDrivesTheRoadFromTheLanguageToTheTownAndBack) {
  const std::string road =
      std::string("--until State_LoadGame --frames 30 --pad a --until State_Title --frames 60") +
      " --report"
      " --stick 0,1 --frames 3 --stick 0,0 --frames 3 --stick 0,-1 --frames 3 --stick 0,0"
      " --frames 3 --pad a --until State_SaveMenu --frames 30 --pad a --frames 60 --pad a" +
      " --until State_YouGot --frames 60 --pad a --until State_Overworld --frames 60"
      // The preview: A on Cancel closes it; A on a star chooses it (the advanced, then the
      // normal again), A on Begin begins.
      " --pad a --frames 60 --pad dpdown --pad dpleft --pad a --frames 60 --finger"
      " --pad a --frames 60 --pad dpright --pad a --frames 10 --texts --pad dpleft --pad a"
      " --frames 10 --pad dpdown --pad dpright --pad dpright --pad a --until State_Battle"
      " --frames 60"
      " --pad a --frames 20 --pad a --frames 20 --battle" +
      PAD_PLAYS_THE_FIRST_BATTLE +
      " --until State_Party --frames 60 --pad dpdown --pad dpdown --pad dpdown"
      " --pad dpright --pad dpright --pad dpright --pad dpdown --frames 2 --finger --pad a"
      " --until State_YouGot --frames 60 --pad a --until State_Overworld --frames 90"
      " --stick -0.7,-0.7 --frames 20 --stick 0,0 --frames 120 --map"
      " --pad a --frames 60 --pad a --until State_Town --frames 30 --party"
      " --frames 2 --finger --pad dpright --frames 2 --pad a --frames 60"
      " --pad dpdown --pad dpdown --pad dpdown --pad dpdown --frames 2 --finger --pad a"
      " --pad dpup --pad dpup --pad a --pad dpright --frames 2 --finger --pad a --frames 10 --party"
      // B closes the shop, the finger back on its button; Leave is the bar's fourth to the right.
      " --texts --pad b --frames 60 --pad dpright --pad dpright --pad dpright --pad dpright"
      " --pad a --until State_Overworld";
  for (const char* size : {"1280x720", "1920x1080"}) {
    SCOPED_TRACE(size);
    const testfiles::TempFolder homeTemp("evig-pad-road");
    userSaves(homeTemp.path(), PAD_CHOSEN, false);
    const DriveRun run = drive(road + " -- -nosplash -window " + size, homeTemp.path());
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    EXPECT_NE(run.out.find("substate Popup_Localization"), std::string::npos);
    EXPECT_NE(run.out.find("hotkey cycle 1 RIGHT_SHOULDER"), std::string::npos)
        << "the pad's keys are in force";
    EXPECT_NE(run.out.find("substate Popup_MapPreview"), std::string::npos)
        << "the map's A opened the preview";
    EXPECT_NE(run.out.find("finger State_Overworld btn_battle"), std::string::npos)
        << "A on the preview's Cancel closed it";
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(fits=yes covered=no lines=\d+ ink=\S+ "3-4")")))
        << "A on the advanced star showed its levels";
    EXPECT_NE(run.out.find("battle harrow_ford easy"), std::string::npos) << run.out;
    std::vector<int> psi;
    for (const auto& shown : textsWithIdByReport(run.out, "State_Battle", "mcg_psi_bar_amount"))
      psi.push_back(shown.size() == 1 ? std::atoi(shown[0].c_str() + 1) : -1);
    ASSERT_EQ(psi.size(), 4u) << run.out;
    EXPECT_EQ(psi[0], 60);
    EXPECT_EQ(psi[1], 20) << "a hero placed for 40 psi";
    EXPECT_EQ(psi[2], 20);
    // The zap's 10, less any psi the field gave back meanwhile.
    EXPECT_LT(psi[3], 20) << "the zap cast: " << run.out;
    const auto waves = textsWithIdByReport(run.out, "State_Battle", "wave_text");
    ASSERT_EQ(waves.size(), 4u) << run.out;
    EXPECT_EQ(waves[1], std::vector<std::string>{"\"0/3 waves\""});
    EXPECT_EQ(waves[2], std::vector<std::string>{"\"1/3 waves\""}) << "A on Next sent a wave";
    const std::vector<std::string> fingers = battleFingers(run.out);
    const std::vector<std::string> fingersSeen = {
        "State_Battle char_0",      "State_Battle none",    "State_Battle none",
        "State_Options btn_options", "State_Battle wave_next", "State_Battle time_7"};
    EXPECT_EQ(fingers, fingersSeen)
        << "the finger on the hero, aside while aiming, on the pause menu, back, on 16x: "
        << run.out;
    EXPECT_NE(run.out.find("substate State_Options"), std::string::npos) << "B paused";
    EXPECT_NE(run.out.find("pearl 2 ford_market visible=1 here=1"), std::string::npos)
        << "the stick walked the hero to the market";
    EXPECT_NE(run.out.find("finger State_Town btn_item_0 "), std::string::npos)
        << "the market's hand on its first button from the opening: " << run.out;
    EXPECT_NE(run.out.find("\"Leave shop\""), std::string::npos) << "A opened the shop";
    EXPECT_NE(run.out.find("finger State_Town btn_buy "), std::string::npos)
        << "the d-pad reached the chosen row's Buy: " << run.out;
    // What the battle won hangs on the play: the shop is judged by what it took.
    std::vector<std::pair<int, int>> purse;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      int gold = 0, items = 0;
      if (std::sscanf(line.c_str(), "party gold=%d inventory=%d", &gold, &items) == 2)
        purse.emplace_back(gold, items);
    }
    ASSERT_EQ(purse.size(), 2u) << run.out;
    EXPECT_EQ(purse[0].first - purse[1].first, 30)
        << "the d-pad and A bought the leather cap, the box to wear it cleared: " << run.out;
    EXPECT_EQ(purse[1].second, purse[0].second + 1) << run.out;
    const std::vector<std::string> screens = {
        "state State_Title",  "state State_SaveMenu", "state State_YouGot",
        "state State_Overworld", "state State_Battle", "state State_Party",
        "state State_YouGot", "state State_Overworld", "state State_Town",
        "state State_Overworld"};
    std::vector<std::string> states;
    for (const auto& l : marks(run.out))
      if (l.rfind("state ", 0) == 0 && l != "state State_Transition") states.push_back(l);
    EXPECT_NE(std::search(states.begin(), states.end(), screens.begin(), screens.end()),
              states.end())
        << run.out;
  }
}

// A button SDL does not name and a stick beyond its reach are refused before the game opens.
TEST(GameDriveRoad, APadButtonOrStickOutOfReachIsRefused) {
  struct Case {
    const char* steps;
    const char* told;
  };
  for (const Case& c : {Case{"--pad trigger", "--pad: no controller button is named \"trigger\""},
                        Case{"--stick 1.5,0", "--stick: \"1.5,0\" is not X,Y from -1 to 1"},
                        Case{"--stick 0", "--stick: \"0\" is not X,Y from -1 to 1"}}) {
    SCOPED_TRACE(c.steps);
    const DriveRun run = drive(std::string("--until State_LoadGame ") + c.steps);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 2);
    EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("state "), std::string::npos) << "no game was started";
  }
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

// The driver never shows its window, so it needs no display and no driver named for it.
TEST(GameDriveRoad, ADriveWithoutADisplayOrAVideoDriverNamedRuns) {
  const DriveRun run =
      drive("--until State_LoadGame --frames 2", fs::path(), EV_SOURCE_DIR,
            "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY");
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  EXPECT_NE(run.out.find("state State_LoadGame"), std::string::npos) << run.out;
}

// Every user file read at start-up, damaged each way a player may meet: the start runs on
// through the real start-up and its fades to the title, exit 0; the file is kept byte for byte
// beside a new one, stderr names both, and the title shows the notice over itself.
TEST(GameDriveRoad, ADamagedUserFileIsKeptAsideAndToldAndTheStartReachesTheTitle) {
  struct File {
    const char* name;
    bool inSaves;
    std::string good;
    size_t cap;
  };
  const File files[] = {
      {"options.xml", true, "<options><audio><mute><music value=\"true\"/></mute></audio></options>",
       size_t{1} << 20},
      {"locale.xml", true, "<data><default value=\"en-US\"/><locale value=\"en-US\"/></data>",
       size_t{1} << 20},
      {"achievements.xml", true,
       "<data><achievement id=\"WIN_FIRST\" achieved=\"true\" value=\"1\"/></data>",
       size_t{1} << 20},
      {"paths.xml", false, "<data><save value=\"%APPDATA_GAME%/saves/\"/></data>", size_t{1} << 20}};
  std::string noise;
  uint32_t x = 7;
  for (int i = 0; i < 3000; ++i) noise += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  const std::string steps =
      "--until State_LoadGame --dismiss Popup_Localization btn_affirm --until State_Title "
      "--dismiss Popup_Confirmation btn_affirm --frames 30";
  for (const File& f : files) {
    const std::pair<const char*, std::string> damages[] = {
        {"cut short", f.good.substr(0, f.good.size() / 2)},
        {"random bytes", noise},
        {"empty", ""},
        {"wrong root", "<html><body><p>not settings</p></body></html>"},
        {"over its cap", f.good.substr(0, f.good.size() - 7) + std::string(f.cap, ' ') +
                             f.good.substr(f.good.size() - 7)}};
    for (const auto& [kind, bytes] : damages) {
      SCOPED_TRACE(std::string(f.name) + ", " + kind);
      const testfiles::TempFolder homeTemp("evig-damage");
      const fs::path home = homeTemp.path();
      const fs::path user = home / "data" / "Corvanta" / "EmberVigil";
      const fs::path file = (f.inSaves ? user / "saves" : user) / f.name;
      fs::create_directories(user / "saves");
      // A language is set, so only a damaged one asks for it again.
      if (std::string(f.name) != "locale.xml")
        std::ofstream(user / "saves" / "locale.xml")
            << "<data><default value=\"en-US\"/><locale value=\"en-US\"/></data>";
      std::ofstream(file, std::ios::binary) << bytes;
      const DriveRun run = drive(steps, home);
      const auto copies = vellum::core::DurableFile::keptAside(file.string());
      const std::string copy = copies.empty() ? std::string() : slurp(copies[0]);
      fs::remove_all(home);
      ASSERT_TRUE(WIFEXITED(run.status));
      EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
      const auto lines = marks(run.out);
      EXPECT_TRUE(has(lines, "state State_Title")) << run.out;
      EXPECT_NE(run.out.find("substate Popup_Confirmation"), std::string::npos)
          << "the notice is shown\n" << run.out;
      ASSERT_EQ(copies.size(), 1u) << run.err;
      EXPECT_TRUE(copy == bytes) << "the copy is the file byte for byte";
      EXPECT_NE(run.err.find(file.string() + " could not be read ("), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("it was kept as " + copies[0]), std::string::npos) << run.err;
    }
  }
}

// The notice a settings file with refused values gets on the title, as --texts shows it.
std::string refusedNotice(const std::vector<std::string>& elements) {
  std::string named;
  for (size_t i = 0; i < elements.size() && i < 4; ++i)
    named += (i ? ", " : "") + elements[i];
  if (elements.size() > 4) named += " and " + std::to_string(elements.size() - 4) + " more";
  return "\"options.xml holds settings the game cannot use, so it uses its own in their place: " +
         named + ". Set them again under Options.\"";
}

size_t dialogsOpened(const std::string& out) {
  size_t shown = 0;
  for (size_t at = out.find("substate Popup_Confirmation"); at != std::string::npos;
       at = out.find("substate Popup_Confirmation", at + 1))
    ++shown;
  return shown;
}

// A settings file holding values the game will not use (a number that is none or out of its
// range, a choice it does not offer, a window it will not open, an art style its pictures lack,
// a preset no set of keys has, a key another action has) is read all the same: stderr
// names each refused element by the file, once, and the title shows one notice naming the file
// and those elements (four, then how many more). The file keeps what the player wrote, told
// again at the next start; only a window size the game can never open is replaced in it, in its
// place, so no start opens a window under 800x600, and one merely larger than the screen stays
// for a screen it fits. A "-window" too small is refused and the stored size opens. A clean
// file gets no word.
TEST(GameDriveRoad, RefusedSettingsAreToldOnTheTitleInOneNoticeByFileAndElement) {
  const std::string music = "options.audio.volume.music", sfx = "options.audio.volume.sfx",
                    mouse = "options.video.mouse", device = "options.controls.device",
                    tutorials = "options.gameplay.show_tutorials",
                    expMult = "options.access.exp_mult", size = "options.video.screen.size";
  const auto volume = [](const char* m, const char* s = "0.5") {
    return std::string("<audio><volume><music value=\"") + m + "\"/><sfx value=\"" + s +
           "\"/></volume></audio>";
  };
  const auto screen = [](const char* value) {
    return std::string("<video><screen><size value=\"") + value + "\"/></screen></video>";
  };
  struct Case {
    std::string body;
    std::vector<std::string> refused;
    const char* window;
    // Given on the command line.
    const char* args = "";
    // What stderr says stands in, and a hot key in force then.
    const char* used = "";
    const char* hotkey = "";
  };
  const Case cases[] = {
      {volume("loud"), {music}, "1280x720"},
      {volume("7"), {music}, "1280x720"},
      {volume("1e308"), {music}, "1280x720"},
      {volume("-0.5", "nan"), {music, sfx}, "1280x720"},
      {"<controls><device value=\"joystick\"/></controls>", {device}, "1280x720"},
      {"<gameplay><show_tutorials value=\"sometimes\"/></gameplay>", {tutorials}, "1280x720"},
      // A yes or no that is neither, a pad binding that names no button, a key that is none.
      {"<audio><mute><music value=\"maybe\"/></mute></audio>", {"options.audio.mute.music"},
       "1280x720"},
      {"<video><fullscreen value=\"perhaps\"/></video>", {"options.video.fullscreen"}, "1280x720"},
      {"<controls><device value=\"gamepad\"/><gamepad><boost value=\"Q_BUTTON\"/>"
       "<click value=\"Q_BUTTON\"/><accept value=\"ZZ\"/><cycle><plus value=\"NOPE\"/></cycle>"
       "</gamepad></controls>",
       {"options.controls.gamepad.boost", "options.controls.gamepad.click",
        "options.controls.gamepad.accept", "options.controls.gamepad.cycle.plus"},
       "1280x720"},
      {"<controls><keyboard><boost value=\"NOSUCHKEY\"/></keyboard></controls>",
       {"options.controls.keyboard.boost"}, "1280x720"},
      // An art style the pictures lack, a preset no set of keys has, a pointer speed or
      // acceleration that is none of its words, and a key another action has.
      {"<video><graphics><cutscenes value=\"hd\"/></graphics></video>",
       {"options.video.graphics.cutscenes"}, "1280x720"},
      {"<controls><keyboard><preset value=\"azerty\"/></keyboard></controls>",
       {"options.controls.keyboard.preset"}, "1280x720", "", "the set \"standard\" is used",
       "hotkey menu 1 ESCAPE"},
      // The pad's own first set stands in for its preset, not the keyboard's.
      {"<controls><device value=\"gamepad\"/><gamepad><preset value=\"arcade\"/></gamepad>"
       "</controls>",
       {"options.controls.gamepad.preset"}, "1280x720", "", "the set \"gamepad_default\" is used",
       "hotkey menu 1 START"},
      // A pair that is none (the full screen's size); the window's own is weighed below.
      {"<video><mode><size value=\"abc\"/></mode></video>", {"options.video.mode.size"},
       "1280x720", "", "is no pair of numbers"},
      {"<video><mode><size value=\"nan,720\"/></mode></video>", {"options.video.mode.size"},
       "1280x720"},
      {"<controls><keyboard><virtual_mouse><speed value=\"quick\"/><acceleration "
       "value=\"lots\"/></virtual_mouse></keyboard></controls>",
       {"options.controls.keyboard.virtual_mouse.speed",
        "options.controls.keyboard.virtual_mouse.acceleration"},
       "1280x720"},
      {"<controls><keyboard><boost value=\"ESCAPE\"/></keyboard></controls>",
       {"options.controls.keyboard.boost"}, "1280x720"},
      // The words the game itself wrote before (the pointer's "1") and a choice in another case
      // are read with no word.
      {"<controls><keyboard><virtual_mouse><speed value=\"1\"/><acceleration value=\"FAST\"/>"
       "</virtual_mouse></keyboard><gamepad><virtual_mouse><speed value=\"1\"/><acceleration "
       "value=\"1\"/></virtual_mouse></gamepad></controls>",
       {}, "1280x720"},
      {screen("1,1"), {size}, "800x600"},
      {screen("1,720"), {size}, "800x600"},
      {screen("-5,600"), {size}, "800x600"},
      {screen("0,0"), {size}, "800x600"},
      // Larger than this screen: 800x600 serves this start, and the file keeps it for a larger.
      {screen("2560,1440"), {}, "800x600"},
      {screen("abc"), {size}, "800x600"},
      {screen("nan,720"), {size}, "800x600"},
      {screen("1,1"), {size}, "800x600", " -window 1x1"},
      {"<video><mouse value=\"laser\"/></video>" + volume("loud", "2") +
           "<access><exp_mult value=\"9\"/></access><controls><device value=\"pad\"/></controls>" +
           screen("10,10"),
       {mouse, music, sfx, expMult, device, size}, "800x600"},
      {volume("0.5") + "<controls><device value=\"keyboard\"/></controls>" + screen("1024,768"),
       {}, "1024x768"},
      // A refused "-window" leaves the stored size to open; one larger than the screen is told
      // as the command line's, not the file's.
      {screen("1024,768"), {}, "1024x768", " -window 1x1"},
      {screen("1280,720"), {}, "1280x720", " -window 2560x1440"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body + c.args);
    const testfiles::TempFolder homeTemp("evig-refused");
    const std::string written = "<options>" + c.body + "</options>";
    const fs::path saves = userSaves(homeTemp.path(), written, true);
    const DriveRun run = drive(
        std::string("--screen 1920x1080 --until State_Title --frames 60 --texts --report"
                    " --dismiss Popup_Confirmation btn_affirm --frames 30 --click btn_saves"
                    " --until State_SaveMenu -- -nosplash") +
            c.args,
        homeTemp.path());
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    EXPECT_NE(run.out.find(std::string("window ") + c.window + " fullscreen=0"), std::string::npos)
        << run.out;
    const bool told = !c.refused.empty();
    EXPECT_EQ(dialogsOpened(run.out), told ? 1u : 0u) << run.out;
    EXPECT_EQ(run.out.find("\"Some settings could not be used\"") != std::string::npos, told)
        << run.out;
    EXPECT_EQ(run.out.find(refusedNotice(c.refused)) != std::string::npos, told) << run.out;
    for (const std::string& element : c.refused) {
      const std::string line = (saves / "options.xml").string() + ": element " + element + ": ";
      const size_t at = run.err.find(line);
      EXPECT_NE(at, std::string::npos) << run.err;
      EXPECT_EQ(run.err.find(line, at + 1), std::string::npos) << "told once: " << run.err;
    }
    if (!told) {
      EXPECT_EQ(run.err.find("options.xml"), std::string::npos) << run.err;
    }
    if (*c.used) {
      EXPECT_NE(run.err.find(c.used), std::string::npos) << run.err;
    }
    if (*c.hotkey) {
      EXPECT_NE(run.out.find(std::string(c.hotkey) + "\n"), std::string::npos) << run.out;
    }
    if (std::string(c.args) == " -window 1x1") {
      EXPECT_NE(run.err.find("-window: \"1x1\" is not a usable window size"), std::string::npos)
          << run.err;
    } else if (*c.args) {
      EXPECT_NE(run.err.find("-window: 2560x1440 is larger than the screen's 1920x1080"),
                std::string::npos)
          << run.err;
    }

    // The file keeps what the player wrote, but for a refused window size, replaced in its place.
    const std::string kept = slurp(saves / "options.xml");
    const bool sizeRefused = told && c.refused.back() == size;
    std::string expected = written;
    if (sizeRefused) {
      EXPECT_NE(run.err.find(": element " + size + ": "), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("; 800x600 is used\n"), std::string::npos) << run.err;
      const size_t at = expected.find("<size value=\"") + 13;
      expected.replace(at, expected.find('"', at) - at, "800,600");
    }
    EXPECT_EQ(kept, expected);
    // Told again at the next start while the file holds the values.
    const DriveRun next =
        drive("--screen 1920x1080 --until State_Title --frames 60 --report -- -nosplash",
              homeTemp.path());
    ASSERT_TRUE(WIFEXITED(next.status));
    EXPECT_EQ(WEXITSTATUS(next.status), 0) << next.out << next.err;
    const bool again = told && (c.refused.size() > 1 || !sizeRefused);
    EXPECT_EQ(next.err.find("options.xml: element ") != std::string::npos, again) << next.err;
    EXPECT_EQ(dialogsOpened(next.out), again ? 1u : 0u) << next.out;
  }
}

// An option set in the game writes the file from the values in use: the refused value is
// replaced by its default there, and the next start tells nothing.
TEST(GameDriveRoad, RefusedSettingsLeaveTheFileWhenThePlayerSetsAnOption) {
  const testfiles::TempFolder homeTemp("evig-refused-set");
  const fs::path saves = userSaves(
      homeTemp.path(), "<options><audio><volume><music value=\"loud\"/></volume></audio></options>",
      true);
  const DriveRun set = drive(
      "--until State_Title --dismiss Popup_Confirmation btn_affirm --frames 30 --click btn_options"
      " --frames 30 --click btn_controls --frames 30 --click radio_device:gamepad --frames 10"
      " --click btn_close --frames 30",
      homeTemp.path());
  ASSERT_TRUE(WIFEXITED(set.status));
  ASSERT_EQ(WEXITSTATUS(set.status), 0) << set.out << set.err;
  EXPECT_EQ(dialogsOpened(set.out), 1u) << set.out;
  const std::string kept = slurp(saves / "options.xml");
  EXPECT_NE(kept.find("<music value=\"0.8\"/>"), std::string::npos) << kept;
  EXPECT_NE(kept.find("<device value=\"gamepad\"/>"), std::string::npos) << kept;
  const DriveRun next = drive("--until State_Title --frames 60", homeTemp.path());
  ASSERT_TRUE(WIFEXITED(next.status));
  EXPECT_EQ(WEXITSTATUS(next.status), 0) << next.out << next.err;
  EXPECT_EQ(next.err.find("options.xml"), std::string::npos) << next.err;
  EXPECT_EQ(dialogsOpened(next.out), 0u) << next.out;
}

// A save slot damaged by hand shows damaged on the save menu, naming its file, and stderr names
// the file and what is wrong with it; the file stays as it is until a new game keeps it aside.
TEST(GameDriveRoad, ADamagedSaveSlotIsToldByItsFileOnStderrAndOnTheSaveMenu) {
  const testfiles::TempFolder homeTemp("evig-damaged-slot");
  const fs::path home = homeTemp.path();
  const fs::path slot = home / "data/Corvanta/EmberVigil/saves/SAVE_SLOT_1.evg";
  const DriveRun made = drive(START, home);
  ASSERT_TRUE(WIFEXITED(made.status) && WEXITSTATUS(made.status) == 0) << made.out << made.err;
  const std::string good = slurp(slot);
  ASSERT_FALSE(good.empty());
  const size_t version = good.find("<version");
  ASSERT_NE(version, std::string::npos) << good;
  const struct {
    const char* kind;
    std::string bytes;
    const char* why;
  } damages[] = {
      {"cut short", good.substr(0, good.size() / 2), " at line "},
      {"empty", "", ": is empty"},
      {"wrong root", "<html><body>not a save</body></html>", ": has no <data> element"},
      {"no version", good.substr(0, version) + good.substr(good.find('>', version) + 1),
       ": no version"},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.kind);
    std::ofstream(slot, std::ios::binary | std::ios::trunc) << d.bytes;
    const DriveRun run =
        drive("--until State_Title --click btn_saves --until State_SaveMenu --frames 30 --texts",
              home);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    const size_t told = run.err.find("SaveSlot 1: " + slot.string() + ": ");
    ASSERT_NE(told, std::string::npos) << run.err;
    EXPECT_NE(run.err.substr(told, run.err.find('\n', told) - told).find(d.why), std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("This save could not be read."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("SAVE_SLOT_1.evg\""), std::string::npos) << "the slot names its file";
    EXPECT_EQ(slurp(slot), d.bytes) << "the file is left as it is";
  }
}

// A number of a save slot that is no whole number (a hero's skill points "1.5", once read as 1)
// is told on stderr by the slot's file and element, once however often the slot is read, and
// replaced by its default; a hero's
// experience past what the reading takes ("1e308") by its hero, read at the cap, as a level
// past the cap is; the game's own numbers (the time played, written with a fraction) get no
// word. The slot is no damaged one for them: the menu offers it and it plays on to the map.
TEST(GameDriveRoad, ASlotNumberThatIsNoWholeNumberIsToldByFileAndElementAndTheSlotPlays) {
  const testfiles::TempFolder homeTemp("evig-lenient-slot");
  const fs::path home = homeTemp.path();
  const fs::path slot = home / "data/Corvanta/EmberVigil/saves/SAVE_SLOT_1.evg";
  const DriveRun made = drive(START, home);
  ASSERT_TRUE(WIFEXITED(made.status) && WEXITSTATUS(made.status) == 0) << made.out << made.err;
  std::string text = slurp(slot);
  const auto rewrite = [&](const std::string& after, const std::string& attribute,
                           const std::string& value) {
    const size_t from = text.find(after);
    ASSERT_NE(from, std::string::npos) << text;
    const size_t at = text.find(" " + attribute + "=\"", from);
    ASSERT_NE(at, std::string::npos) << text;
    const size_t start = at + attribute.size() + 3;
    text.replace(start, text.find('"', start) - start, value);
  };
  rewrite("handle=\"keeper\"", "xp", "1e308");
  rewrite("handle=\"ox\"", "points", "1.5");
  std::ofstream(slot, std::ios::binary) << text;
  const DriveRun run = drive(
      "--until State_Title --click btn_saves --until State_SaveMenu --frames 30 --texts"
      " --click slot_1/btn_play --until State_Overworld --party",
      home);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  const std::string lenient =
      slot.string() + ": skills points=\"1.5\" is not a number; 0 is used in its place\n";
  const size_t told = run.err.find(lenient);
  EXPECT_NE(told, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(lenient, told + 1), std::string::npos) << "told once: " << run.err;
  EXPECT_NE(run.err.find(slot.string() +
                         ": the mcguffin \"keeper\" has xp 1e308; it is read as xp 2147483647\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("xp=\"1e308\""), std::string::npos) << "no lenient line: " << run.err;
  EXPECT_EQ(run.err.find("time_played"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("This save could not be read."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("party mcguffin keeper name=\"Wren\" level=1 xp=2147483647 "),
            std::string::npos)
      << run.out;
}

// The first battle left to run its course, the keeper alone holding: a spell held to cast when
// the battle is won leaves no cursor over the result. Its picture is the one of the same battle
// where no spell was held, the pointer at the same place.
TEST(GameDriveRoad, ASpellHeldWhenTheBattleIsWonLeavesNoCursorOverTheResult) {
  const std::string toTheBattle =
      std::string(START) +
      " --click btn_battle --frames 30 --click btn_begin --until State_Battle --frames 300"
      " --dismiss Popup_Tutorial btn_next --frames 30 --dismiss Popup_Tutorial btn_next"
      " --frames 10 --hover 500,250";
  std::string toTheEnd = " --frames 2 --hover 520,250 --frames 2 --shot '{}'";
  toTheEnd += " --frames 50 --time-scale 20";
  for (int i = 0; i < 6; ++i) toTheEnd += " --frames 200 --dismiss Popup_Tutorial btn_next";
  toTheEnd += " --time-scale 1 --frames 30 --hover 520,250 --frames 5";
  const testfiles::TempFolder shots("evig-drive-spell-held");
  const auto road = [&](const std::string& name, const std::string& held) {
    std::string end = toTheEnd;
    end.replace(end.find("{}"), 2, (shots / (name + "_aimed.png")).string());
    return drive(toTheBattle + held + end + " --shot '" + (shots / (name + ".png")).string() +
                 "'");
  };
  const DriveRun a = road("held", " --key TWO"), b = road("none", "");
  ASSERT_TRUE(WIFEXITED(a.status) && WEXITSTATUS(a.status) == 0) << a.out << a.err;
  ASSERT_TRUE(WIFEXITED(b.status) && WEXITSTATUS(b.status) == 0) << b.out << b.err;
  for (const DriveRun* run : {&a, &b})
    EXPECT_NE(run->out.find("substate Popup_Confirmation"), std::string::npos)
        << "the result is open: " << run->out;
  const auto differ = [&](const std::string& shot) {
    auto held = vellum::display::BitmapData::fromFile((shots / ("held" + shot)).string());
    auto none = vellum::display::BitmapData::fromFile((shots / ("none" + shot)).string());
    if (!held || !none || held->width() != none->width() || held->height() != none->height())
      return -1;
    int32_t count = 0;
    for (int32_t y = 0; y < none->height(); ++y)
      for (int32_t x = 0; x < none->width(); ++x)
        count += held->getPixel32(x, y) != none->getPixel32(x, y);
    return count;
  };
  EXPECT_GT(differ("_aimed.png"), 0) << "the spell's cursor shows while it is held";
  EXPECT_EQ(differ(".png"), 0) << "pixels that differ over the result where the spell was held";
}

// The title at rest after its start-up animations: nothing on it changes, so the loop skips
// the compose and the present of nearly every frame (music and the clock do not draw).
TEST(GameDriveRoad, TheTitleAtRestComposesAtMostAFewOfSixtyFrames) {
  const DriveRun run = drive(
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 600 "
      "--composed --frames 60 --composed");
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.err;
  std::vector<long> counts;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("composed ", 0) == 0) counts.push_back(std::atol(line.c_str() + 9));
  ASSERT_EQ(counts.size(), 2u) << run.out;
  EXPECT_GT(counts[0], 0) << "the start-up and the title were composed";
  EXPECT_LE(counts[1] - counts[0], 3) << run.out;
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
// recording (its seed drawn from the drive's pinned source) replays to its own live digest too.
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

  const testfiles::TempFolder fileTemp("evig-road");
  const fs::path file = fileTemp / "road.fgr";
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

// The lines of `text` that start with `head`.
std::vector<std::string> linesWith(const std::string& text, const std::string& head) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(head, 0) == 0) out.push_back(line);
  return out;
}

// The screen switches from the title on that no fade covers: a "state" line whose neighbours
// among the screen and dialog lines are not both "substate Transition" (out, then in).
std::vector<std::string> unfadedSwitches(const std::string& text) {
  std::vector<std::string> shown;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("state ", 0) == 0 || line.rfind("substate ", 0) == 0) shown.push_back(line);
  std::vector<std::string> bad;
  const auto title = std::find(shown.begin(), shown.end(), "state State_Title");
  if (title == shown.end()) return {"no title"};
  for (auto it = title + 1; it != shown.end(); ++it)
    if (it->rfind("state ", 0) == 0 &&
        (*(it - 1) != "substate Transition" || it + 1 == shown.end() ||
         *(it + 1) != "substate Transition"))
      bad.push_back(*it);
  return bad;
}

// The road to the first win from a fresh user folder, recorded as it goes: the ford's battle
// runs 600 steps before its debug win, and back on the world map the evaluation pass unlocks
// WIN_FIRST with its banner, kept in the save folder's achievements.xml.
const char* const WIN_ROAD =
    "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --achievements "
    "--click btn_saves --until State_SaveMenu --click slot_1/btn_new --click btn_default "
    "--until State_YouGot --click btn_continue --until State_Overworld --click btn_battle "
    "--frames 30 --click btn_begin --until State_Battle --dismiss Popup_Tutorial btn_next "
    "--frames 600 --battle --call instaVictory --until State_Party --click continue "
    "--until State_YouGot --click btn_continue --until State_Overworld --frames 100";

// The options page's reset of WIN_FIRST from the title: the campaign category, the record's
// picture (its reset button shows over it once achieved), the confirmation's affirm.
const char* const RESET_WIN_FIRST =
    "--until State_Title --achievements --click btn_options --click btn_achievements --frames 10 "
    "--point 72,156 --frames 20 --point 230,105 --click btn_affirm --frames 10";

// The first win shows its banner, is kept by the save folder and read back by a new run's
// checker at the title, and the options page's reset locks it for the run after; the road's
// recording replays from a fresh folder to the live battle's digest, and every screen switch
// of the road fades out and in.
TEST(GameDriveRoad, TheFirstWinShowsItsBannerPersistsResetsAndItsRoadReplays) {
  const testfiles::TempFolder homeTemp("evig-drive-win");
  const fs::path home = homeTemp.path();
  const testfiles::TempFolder fileTemp("evig-drive-win-road");
  const fs::path file = fileTemp / "road.fgr";
  fs::create_directories(home);
  const fs::path shot = home / "rest.png";
  const DriveRun road = drive(std::string("--record --digest ") + WIN_ROAD + " --shot '" +
                                  shot.string() + "' --frames 140 --achievements --save-replay '" +
                                  file.string() + "'",
                              home);
  ASSERT_TRUE(WIFEXITED(road.status));
  ASSERT_EQ(WEXITSTATUS(road.status), 0) << road.out << road.err;
  const auto records = linesWith(road.out, "achievement ");
  EXPECT_TRUE(has(records, "achievement WIN_FIRST achieved=false value=0"))
      << "a fresh folder has it locked";
  const auto banners = linesWith(road.out, "banner ");
  EXPECT_TRUE(has(banners, "banner WIN_FIRST")) << road.out;
  const auto win = std::find_if(records.begin(), records.end(), [](const std::string& l) {
    return l.rfind("achievement WIN_FIRST achieved=true", 0) == 0;
  });
  EXPECT_NE(win, records.end()) << "unlocked on the world map after the battle";
  // The banner comes on the world map, after the battle's screens.
  const size_t lastMap = road.out.rfind("state State_Overworld");
  ASSERT_NE(lastMap, std::string::npos);
  EXPECT_NE(road.out.find("banner WIN_FIRST", lastMap), std::string::npos) << road.out;
  EXPECT_EQ(unfadedSwitches(road.out), std::vector<std::string>()) << road.out;
  // During its rest the banner's dark plate covers the map's top right corner only.
  const auto bytes = vellum::display::ImageCodec::readFile(shot.string());
  const auto picture = vellum::display::ImageCodec::get().decode(bytes.data(), bytes.size());
  ASSERT_EQ(picture.width, 800);
  const auto darkShare = [&picture](int x0, int y0, int x1, int y1) {
    int dark = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all) {
        const uint32_t p = picture.pixels[static_cast<size_t>(y * picture.width + x)];
        if (((p >> 16) & 0xFF) < 0x50 && ((p >> 8) & 0xFF) < 0x50 && (p & 0xFF) < 0x50) ++dark;
      }
    return static_cast<double>(dark) / all;
  };
  EXPECT_GT(darkShare(540, 5, 790, 65), 0.5) << "the banner stands at the top right";
  EXPECT_EQ(darkShare(5, 5, 100, 50), 0.0) << "the map shows at the top left";
  const std::string saved =
      slurp(home / "data" / "Corvanta" / "EmberVigil" / "saves" / "achievements.xml");
  EXPECT_NE(saved.find("<achievement id=\"WIN_FIRST\" achieved=\"true\""), std::string::npos)
      << saved;

  const DriveRun reset = drive(RESET_WIN_FIRST, home);
  const DriveRun after = drive("--until State_Title --achievements", home);
  fs::remove_all(home);
  ASSERT_TRUE(WIFEXITED(reset.status) && WIFEXITED(after.status));
  ASSERT_EQ(WEXITSTATUS(reset.status), 0) << reset.out << reset.err;
  ASSERT_EQ(WEXITSTATUS(after.status), 0) << after.out << after.err;
  const auto second = linesWith(reset.out, "achievement WIN_FIRST ");
  ASSERT_FALSE(second.empty()) << reset.out;
  EXPECT_EQ(second.front().rfind("achievement WIN_FIRST achieved=true", 0), 0u)
      << "a second run reads it back at the title: " << second.front();
  EXPECT_TRUE(has(linesWith(reset.out, "substate "), "substate Popup_Confirmation"))
      << "the reset asks first: " << reset.out;
  EXPECT_TRUE(has(linesWith(after.out, "achievement "),
                  "achievement WIN_FIRST achieved=false value=0"))
      << "the reset stays for the run after: " << after.out;

  // The battle's digest of the live road and of its replay from a fresh folder.
  const auto live = digests(road.out);
  ASSERT_GE(live.size(), 600u);
  const std::vector<std::string> head(live.begin(), live.begin() + 600);
  EXPECT_EQ(firstDifference(replayedDigest(file.string(), head.size()), head), "");
  fs::remove(file);
}

// A game started in slot 1 is saved by the naming's reward screen; the next start plays it
// on from the same slot: its play button reaches the world map with no dialog and no naming.
TEST(GameDriveRoad, ASecondRunPlaysSlotOneOnWithoutTheNewGameDialog) {
  const testfiles::TempFolder homeTemp("evig-drive-kept");
  const fs::path home = homeTemp.path();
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

// An error that ends the game shows the player its one line on standard error; the call stack
// where it was raised is the developer's and goes to standard output.
TEST(GameDriveRoad, AnEndingErrorLeavesOneLineOnStandardErrorAndTheStackOnStandardOutput) {
  const testfiles::TempFolder folderTemp("evig-drive-no-locales");
  const fs::path folder = folderTemp.path();
  fs::create_directories(folder / "assets");
  std::ofstream(folder / "manifest") << "[]\n";
  const DriveRun run = drive("--until State_Title", fs::path(), folder);
  fs::remove_all(folder);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_NE(WEXITSTATUS(run.status), 0);
  EXPECT_NE(run.err.find("Error : assets/locales/index.xml"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Called from"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("Called from "), std::string::npos) << run.out;
}

// The HD sprites chosen in the options file of a fresh user folder: the ford's battle starts
// and plays under them, its enemies' menus and tiles drawn from the original art where the
// sample has no HD art, and the choice is still in force when the game has written its options.
TEST(GameDriveRoad, ABattleUnderTheHDSpritesOptionPlays) {
  const testfiles::TempFolder homeTemp("evig-drive-hd");
  const fs::path home = homeTemp.path();
  const fs::path saves = home / "data" / "Corvanta" / "EmberVigil" / "saves";
  fs::create_directories(saves);
  std::ofstream(saves / "options.xml")
      << "<options><video><graphics><sprites value=\"hd\"/></graphics></video></options>";
  const DriveRun run = drive(std::string(START) +
                                 " --click btn_battle --frames 30 --click btn_begin --until "
                                 "State_Battle --dismiss Popup_Tutorial btn_next --frames 600 --battle",
                             home);
  const std::string options = slurp(saves / "options.xml");
  fs::remove_all(home);
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  EXPECT_TRUE(has(marks(run.out), "battle harrow_ford easy steps=608")) << run.out << run.err;
  EXPECT_EQ(run.err, "") << "art without HD skins is no fault of the content";
  EXPECT_NE(options.find("<sprites value=\"hd\"/>"), std::string::npos) << options;
}

// The campaign kept: the ford begun at easy from a new game, its tutorial closed, won by the
// debug win after 600 frames, rewarded and paid by the story, and the process ends. Two such
// first runs write the same slot but for the save's date and time zone (the clock and the
// random source are the drive's). The next start in the same folder shows slot 1 with a game
// (its play button is there), which reaches the world map with the ford passed; that map is
// the golden picture.
TEST(GameDriveRoad, TheFordWonIsKeptAlikeTwiceAndPlaysOnAfterARestart) {
  const std::string road =
      std::string(START) +
      " --progress --map --click btn_battle --frames 30 --click btn_begin --until State_Battle"
      " --battle --dismiss Popup_Tutorial btn_next --frames 600 --call instaVictory"
      " --until State_Party --click continue --until State_YouGot --click btn_continue"
      " --until State_Overworld --progress";
  const testfiles::TempFolder homeATemp("evig-drive-keeps-a"), homeBTemp("evig-drive-keeps-b");
  const fs::path homeA = homeATemp.path(), homeB = homeBTemp.path();
  const fs::path slot = "data/Corvanta/EmberVigil/saves/SAVE_SLOT_1.evg";
  const DriveRun a = drive(road, homeA), b = drive(road, homeB);
  const std::string docA = slurp(homeA / slot), docB = slurp(homeB / slot);
  fs::remove_all(homeB);
  ASSERT_TRUE(WIFEXITED(a.status) && WIFEXITED(b.status));
  ASSERT_EQ(WEXITSTATUS(a.status), 0) << a.out << a.err;
  ASSERT_EQ(WEXITSTATUS(b.status), 0) << b.out << b.err;
  std::vector<std::string> lines;
  std::istringstream in(a.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_TRUE(has(lines, "pearl 0 harrow_ford visible=1 here=1 results=0,0,0,0 stars=star_grey,star_grey,star_grey"))
      << "nothing is passed on the new game's map";
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("battle harrow_ford easy steps=", 0) == 0;
  })) << "the ford's battle at easy";
  EXPECT_TRUE(has(lines, "substate Popup_Tutorial")) << "the start tutorial came and was closed";
  const auto first = std::find(lines.begin(), lines.end(),
                               "progress slot=1 passed=0 of 2 stars=0/0 plus=0");
  EXPECT_NE(first, lines.end()) << a.out;
  EXPECT_NE(std::find(first, lines.end(), "progress slot=1 passed=1 of 2 stars=1/1 plus=0"),
            lines.end())
      << "the ford counts as passed after its reward, with the gold star the map draws: "
      << a.out;

  ASSERT_FALSE(docA.empty()) << "the story's step saved slot 1";
  const std::regex stamp(R"re(( date| timezone)="[0-9-]+")re");
  EXPECT_EQ(std::regex_replace(docA, stamp, "$1=\"\""), std::regex_replace(docB, stamp, "$1=\"\""))
      << "two first runs keep the same slot";
  std::smatch played;
  ASSERT_TRUE(std::regex_search(docA, played, std::regex(R"re(time_played="([0-9.]+)")re")))
      << docA;
  const double seconds = std::atof(played[1].str().c_str());
  EXPECT_GT(seconds, 10) << "the battle's 600 frames count";
  EXPECT_NEAR(seconds * 60, std::round(seconds * 60), 1e-6)
      << "a whole number of the drive's frames: " << seconds;

  const testfiles::TempFolder shotTemp("evig-drive-keeps-map");
  const fs::path shot = shotTemp / "map.png";
  const DriveRun again = drive(
      "--until State_Title --click btn_saves --until State_SaveMenu --click slot_1/btn_play "
      "--until State_Overworld --frames 120 --progress --map --shot '" + shot.string() +
      "' -- -window 800x600",
      homeA);
  fs::remove_all(homeA);
  ASSERT_TRUE(WIFEXITED(again.status));
  ASSERT_EQ(WEXITSTATUS(again.status), 0) << again.out << again.err;
  const auto marked = marks(again.out);
  EXPECT_TRUE(has(marked, "pearl 0 harrow_ford visible=1 here=1 results=2,2,0,0 stars=star_gold,star_grey")) << again.out;
  EXPECT_NE(again.out.find("progress slot=1 passed=1 of 2"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("substate Popup_NewGame"), std::string::npos);
  EXPECT_FALSE(has(marked, "state State_YouGot")) << "the story is past the naming";
  auto picture = vellum::display::BitmapData::fromFile(shot.string());
  fs::remove(shot);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(matchesGolden(*picture, "tests/data/keeps_world_map.png"));
}

// The ford's slot with its inventory at the cap (4,096 items, one the axe the berserker wears,
// one the keeper's charm) and 5,000 gold, in the town's shop: the sword bought outright is
// refused and told, and so is the axe bought onto the berserker without selling his old one;
// sold, it is his. The slot keeps every item and pays only for the axe it holds.
TEST(GameDriveRoad, AtTheInventorysCapTheShopTakesNothingItDoesNotGive) {
  const fs::path home =
      fs::temp_directory_path() / ("evig-drive-cap-" + std::to_string(::getpid()));
  fs::remove_all(home);
  ASSERT_NO_FATAL_FAILURE(fordAtTheCap::make(home));
  const fs::path slot = fordAtTheCap::slotOf(home);

  // Buy mode's rows start at 124 (the row's buy button at its right), the box "equip right
  // after buying" at 40,470; the popup's first hero at 240,154 and "sell the old" at 240,404.
  const char* const row = " --point 300,150 --point 676,160 --frames 20";
  const char* const equipAfter = " --point 48,478";
  const DriveRun shop = drive(
      std::string("--until State_Title --click btn_saves --until State_SaveMenu --click "
                  "slot_1/btn_play --until State_Overworld --pearl 2 --click btn_town --frames 30 "
                  "--click btn_begin --until State_Town --dismiss Popup_Tutorial btn_next "
                  "--click btn_item_0 --frames 10") +
          equipAfter + row + " --texts --click btn_affirm --frames 10" +
          " --point 200,40 --frames 10" + equipAfter + row +
          " --point 300,170 --click btn_okay --frames 20 --texts --click btn_affirm --frames 10"
          " --point 248,412 --click btn_okay --frames 20 --texts --click btn_close_shop"
          " --frames 10 --click btn_leave --until State_Overworld --frames 30",
      home);
  const std::string saved = slurp(slot);
  fs::remove_all(home);
  ASSERT_TRUE(WIFEXITED(shop.status));
  ASSERT_EQ(WEXITSTATUS(shop.status), 0) << shop.out << shop.err;
  EXPECT_EQ(shop.err.find("is not added"), std::string::npos) << shop.err;
  // The shown texts of the purse and of the notice, in order (without where they stand).
  const std::string told =
      "\"The party carries 4096 items, the most it can keep. Sell one to make room, then buy "
      "again.\"";
  std::vector<std::string> texts;
  std::istringstream in(shop.out);
  for (std::string line; std::getline(in, line);) {
    const size_t quote = line.find('"');
    if (quote == std::string::npos) continue;
    if (line.rfind("text scrap_text ", 0) == 0 || line.rfind("text text_body ", 0) == 0)
      texts.push_back(line.substr(quote));
  }
  const std::vector<std::string> expected = {"\": 5000\"", told, "\": 5000\"", told,
                                             "\": 4978\""};
  EXPECT_EQ(texts, expected) << "the sword and the unsold axe refused, the sold axe bought for "
                                "45 less the old one's 23: "
                             << shop.out;
  EXPECT_NE(saved.find(R"(<inventory gold="4978")"), std::string::npos) << saved.substr(0, 4000);
  size_t held = 0;
  for (size_t at = saved.find("<item "); at != std::string::npos; at = saved.find("<item ", at + 1))
    ++held;
  EXPECT_EQ(held, 4096u);
  EXPECT_NE(saved.find(R"(<item _class="weapon" type="axe" level="1" owner="berserker_ox")"),
            std::string::npos)
      << "the new axe is worn";
  EXPECT_EQ(saved.find(R"(type="sword" level="1")"), std::string::npos) << "no sword was added";
}

// Off the campaign: the title's social media talk answered yes to its end (the answer kept in
// the options), then the save screen's credits, skipped straight back to the save screen.
TEST(GameDriveRoad, TheTitlesTalkRunsToItsEndAndTheCreditsLeadBack) {
  const testfiles::TempFolder homeTemp("evig-drive-credits");
  const fs::path home = homeTemp.path();
  const DriveRun run = drive(
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_social "
      "--dismiss Popup_Goodies btn_affirm --click btn_saves --until State_SaveMenu --click "
      "btn_credits --until State_Credits --frames 60 --click btn_skip --until State_SaveMenu",
      home);
  const std::string options = slurp(home / "data/Corvanta/EmberVigil/saves/options.xml");
  fs::remove_all(home);
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  EXPECT_NE(run.out.find("substate Popup_Goodies"), std::string::npos) << run.out;
  EXPECT_NE(options.find("<social_viewed value=\"true\"/>"), std::string::npos)
      << "the talk's end kept its answer: " << options;
  std::vector<std::string> states;
  for (const auto& l : marks(run.out))
    if (l.rfind("state ", 0) == 0 && l != "state State_Transition") states.push_back(l);
  const std::vector<std::string> road = {"state State_Title", "state State_SaveMenu",
                                         "state State_Credits", "state State_SaveMenu"};
  EXPECT_TRUE(std::equal(road.rbegin(), road.rend(), states.rbegin())) << run.out;
}

// A mod folder `name` in the home whose credits file is `credits`.
void writeCreditsMod(const fs::path& home, const std::string& name, const std::string& credits) {
  const fs::path mod = modFolder(home, name, "xml");
  std::ofstream(mod / "xml/credits.xml") << "<credits>" << credits << "</credits>";
}

// What a mod's credits file holds that the credits cannot show is told by the mod's own file
// and the credit's element, on stderr, and on the error screen where nothing of the file rolls;
// the run goes on. A file cut short rolls the game's own credits (told as every damaged file of
// a mod is). A block too tall named the game's file, a picture neither file nor credit, and a
// file cut short ended the run.
TEST(GameDriveRoad, AModsCreditsFileIsToldByItsOwnNameAndTheElement) {
  std::string tall = "<credit><title value=\"T\"/><text value=\"first\"/><text value=\"";
  for (int i = 0; i < 2000; ++i) tall += "row&#10;";
  tall += "\"/></credit>";
  struct Case {
    const char* what;
    // The whole file, or its credits.
    std::string file;
    bool whole;
    // What stderr says after the file's name.
    std::string told;
    bool errorScreen;
  };
  const Case cases[] = {
      {"a block too tall to draw", tall, false, ": credit 1, text 1-2: Invalid BitmapData size",
       false},
      {"a picture not there",
       "<credit end_fade=\"true\"><img value=\"nothere\" folder=\"_hd/ui/credits\"/></credit>",
       false, ": credit 1, img: no image _hd/ui/credits/nothere; the credit is left out", false},
      {"a picture outside its folder",
       "<credit/><credit end_fade=\"true\"><img value=\"../../x\" folder=\"_hd/ui/credits\"/>"
       "</credit>",
       false, ": credit 2, img: Asset id \"assets/gfx/_hd/ui/credits/../../x.png\" is refused", false},
      {"a file cut short", "<credits>\n<credit>\n<title value=\"T\"\n</credits>\n", true,
       ": Error parsing start element tag at line 4, column 1", false},
      {"a title past its cap", "<credit><title value=\"" + std::string(16385, 'x') + "\"/></credit>",
       false, ": <credit> 1 <title>: value of more than 16384 bytes", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testfiles::TempFolder homeTemp("evig-drive-credits-file");
    const fs::path home = homeTemp.path();
    writeCreditsMod(home, "told", c.file);
    const fs::path file = home / "data/Corvanta/EmberVigil/mods/told/xml/credits.xml";
    if (c.whole) std::ofstream(file, std::ios::binary | std::ios::trunc) << c.file;
    const DriveRun run = drive(
        "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click "
        "btn_saves --until State_SaveMenu --click btn_credits --until " +
            std::string(c.errorScreen ? "StateError" : "State_Credits") +
            " --frames 30 --texts -- -mod told",
        home);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    const std::string told = file.string() + c.told;
    EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("assets/xml/credits.xml"), std::string::npos) << run.err;
    if (c.errorScreen) {
      EXPECT_NE(run.out.find(asTheTextsShow(told)), std::string::npos)
          << "on the error screen: " << run.out;
    }
  }
}

// A mod's credits of thousands of backers rolled from the save screen to their end, at 800x600
// and 1920x1080, as one rolling credit, as one fading credit (whose lines roll from its own
// place) and as thousands of fading credits each with its heading and its line, shown one
// after another (at 1920x1080 a rolling credit held 70 MiB over the title in its roll): the screen
// holds about what it shows at every point of the way, not a picture of every line made at
// once (one fading credit: 591 MB live; a fading credit a backer: 1,288 MB) nor of every line
// rolled past (77 KB a line: 320 MB live at the end of 4,000); the last backer shows, and the
// save screen and the title follow the skip.
TEST(GameDriveRoad, AModsCreditsOfThousandsOfLinesRollToTheirEndInLittleMemory) {
// The sanitizer's frames are slower: fewer lines, still more than the bound holds at 77 KB.
#ifdef __SANITIZE_ADDRESS__
  constexpr int LINES = 1500;
#else
  constexpr int LINES = 4000;
#endif
  struct Kind {
    const char* what;
    // A fading credit a backer, else one credit of every backer's line with these attributes.
    bool creditEach;
    const char* attributes;
  };
  for (const char* size : {"800x600", "1920x1080"})
  for (const Kind& kind : {Kind{"rolling", false, ""},
                           Kind{"fading", false, " end_fade=\"true\" wait=\"1\" time=\"2\""},
                           Kind{"fading, a credit a backer", true, ""}}) {
    const std::string what = std::string(kind.what) + " at " + size;
    const testfiles::TempFolder homeTemp("evig-drive-backers");
    const fs::path home = homeTemp.path();
    std::ostringstream credits;
    if (kind.creditEach) {
      for (int i = 1; i <= LINES; ++i)
        credits << "<credit end_fade=\"true\" wait=\"" << 4 * (i - 1)
                << "\" time=\"1\" wait_out=\"1\" time_out=\"1\"><title value=\"Backer " << i
                << "\"/><text value=\"Backer number " << i << " of the vigil\"/></credit>";
    } else {
      credits << "<credit" << kind.attributes << "><title value=\"Backers\"/>";
      for (int i = 1; i <= LINES; ++i)
        credits << "<text value=\"Backer number " << i << " of the vigil\"/>";
      credits << "</credit>";
    }
    writeCreditsMod(home, "backers", credits.str());

    // Past the opening's second a frame carries a second of the roll, 30 pixels: the last line
    // (22 pixels a line, from under the heading) shows in the middle of the screen after
    // `last` frames, and leaves it a few seconds later; the fading credit's lines start once
    // the empty roll has passed (20 seconds) and its wait with it. A credit a backer: the fades
    // start then too, the last backer's 4 seconds each after the other's, and it stands faded
    // in a second after its fade-in's end.
    // Lengths of the 600-high game, scaled to the window's height and truncated.
    const int height = std::stoi(std::string(size).substr(std::string(size).find('x') + 1));
    const auto pt = [&](int v) { return v * height / 600; };
    const int last =
        kind.creditEach
            ? 20 + 4 * (LINES - 1)
            : ((*kind.attributes ? 21 * pt(30) : height) + pt(35) + (LINES - 1) * pt(22) -
               height / 2) / pt(30) - 1;
    const int third = last / 3;
    const auto frames = [](int n) { return " --frames " + std::to_string(n); };
    // The texts every 15 seconds of the last two minutes to `last`: a text's own lines stand a
    // little closer than the line step (38 pixels to 39 at 1080 rows), so a long credit's last
    // line passes a little before it.
    std::string near;
    for (int k = 0; k < 8; ++k) near += frames(15) + " --texts";
    const DriveRun run = drive(
        "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 30 "
        "--heap --click btn_saves --until State_SaveMenu --click btn_credits --until "
        "State_Credits --frames 60 --texts --heap --time-scale 60" +
            frames(third) + " --heap" + frames(third) + " --heap" + frames(last - 2 * third - 120) +
            near + " --heap" + frames(60) +
            " --heap --time-scale 1 --click btn_skip --until State_SaveMenu --click btn_back "
            "--until State_Title --click btn_saves --until State_SaveMenu --heap -- -mod backers "
            "-window " + size,
        home);
    ASSERT_TRUE(WIFEXITED(run.status)) << what;
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << what << run.out << run.err;

    if (kind.creditEach) {
      // The last backer, heading and line, alone: the ones before it have faded out.
      const std::string lastTexts = run.out.substr(run.out.rfind("\ntexts "));
      EXPECT_NE(lastTexts.find("\"Backer " + std::to_string(LINES) + "\""), std::string::npos)
          << what << ": to the last backer\n" << lastTexts.substr(0, 4000);
      EXPECT_NE(lastTexts.find("\"Backer number " + std::to_string(LINES) + " of the vigil\\n\""),
                std::string::npos)
          << what << ": with its line";
      size_t shown = 0;
      for (size_t at = lastTexts.find("\"Backer number "); at != std::string::npos;
           at = lastTexts.find("\"Backer number ", at + 1))
        ++shown;
      EXPECT_EQ(shown, 1u) << what << ": one backer after another\n" << lastTexts.substr(0, 4000);
    } else {
      // The fading credit's lines wait for its fade, well after the opening's texts.
      if (!*kind.attributes) {
        EXPECT_NE(run.out.find("\"Backer number 1 of the vigil\\n"), std::string::npos)
            << what << ": the mod's credits roll\n" << run.out.substr(0, 4000);
      }
      EXPECT_NE(run.out.find("Backer number " + std::to_string(LINES) + " of the vigil\\n\""),
                std::string::npos)
          << what << ": to the last line";
    }
    std::vector<std::string> screens;
    std::vector<std::pair<double, double>> heaps;  // live, peak
    for (const HeapMark& h : heapMarks(run.out)) {
      screens.push_back(h.screen);
      heaps.emplace_back(h.live, h.peak);
    }
    const std::vector<std::string> expected = {"State_Title",   "State_Credits", "State_Credits",
                                               "State_Credits", "State_Credits", "State_Credits",
                                               "State_SaveMenu"};
    ASSERT_EQ(screens, expected) << what << run.out.substr(run.out.size() - std::min<size_t>(run.out.size(), 2000));
    constexpr double MiB = 1024.0 * 1024.0;
    for (size_t i = 1; i < heaps.size(); ++i)
      EXPECT_LT(heaps[i].first - heaps[0].first, 32 * MiB)
          << what << ": at point " << i << " the roll holds "
          << (heaps[i].first - heaps[0].first) / MiB << " MiB over the title";
// The sanitizer build keeps shadow memory of its own.
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(heaps.back().second, 150 * MiB) << what << ": resident at the most";
#endif
  }
}

// Every shape of a mod's credits, rolled from the save screen to past their end at 800x600,
// 1280x720 and 1920x1080, holds a few tens of MB in the roll, as its fades begin and once all
// of it has shown: a long rolling credit, a long fading one, a fading credit
// a backer one after another, a hundred fading credits of a title and 30 lines each shown one
// after another (all made on the first frame: 431 MiB live at 800x600, 775 MiB at 1280x720),
// and thousands of fading credits of a title and a line with no wait, all shown at once and
// for good, as an author first writes them, or fading in together and out again (each held its
// pictures, as wide as the game: 2 GB for 4,000), and a hundred of 30 lines at once, their lines
// rolling together (475 MiB); and those that do not fade as one: a hundred of 30 lines on two
// timings taken in turn (475 MiB at 800x600), thousands each on its own timing (2 GB), or each
// with an image or a link (a picture each, all at once). At 1920x1080 a long rolling credit held
// 34 MiB over the title in its roll (blocks of 64 lines, made two screens ahead), and the
// credits of their own timings or a link each 31 MiB once shown (pictures of three screens).
// The heap of a drive from the start to the save screen's credits over the mod's own, at the
// window size: marked at the title, then at each of the `marks` marks of `steps`, all on the
// credits screen; none (told) where the drive went otherwise.
std::vector<HeapMark> creditsHeaps(const fs::path& home, const std::string& mod,
                                   const std::string& steps, const std::string& size,
                                   size_t marks, const std::string& what) {
  const DriveRun run = drive(
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 30 "
      "--heap --click btn_saves --until State_SaveMenu --click btn_credits --until "
      "State_Credits" +
          steps + " -- -mod " + mod + " -window " + size,
      home);
  if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
    ADD_FAILURE() << what << ": the drive failed\n" << run.out << run.err;
    return {};
  }
  std::vector<HeapMark> heaps = heapMarks(run.out);
  std::vector<std::string> screens, expected = {"State_Title"};
  for (const HeapMark& h : heaps) screens.push_back(h.screen);
  expected.insert(expected.end(), marks, "State_Credits");
  if (screens != expected) {
    ADD_FAILURE() << what << ": the heap marked on other screens\n" << run.out;
    return {};
  }
  return heaps;
}

// The shapes the table rolls. The sanitizer's frames are slower: fewer backers one after
// another.
const std::vector<creditShapes::Shape>& rolledShapes() {
#ifdef __SANITIZE_ADDRESS__
  static const std::vector<creditShapes::Shape> shapes = creditShapes::all(100, 1000);
#else
  static const std::vector<creditShapes::Shape> shapes = creditShapes::all(300, 4000);
#endif
  return shapes;
}

constexpr const char* CREDITS_SIZES[] = {"800x600", "1280x720", "1920x1080"};

// A row of the shapes' table: a shape rolled at one window size.
struct CreditsRow {
  size_t shape, size;
};

// The shape's words as one name ("fading, 30 lines each" is Fading30LinesEach).
std::string creditsRowName(const CreditsRow& row) {
  std::string name;
  bool start = true;
  for (const char c : std::string(rolledShapes()[row.shape].what)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      start = true;
      continue;
    }
    name += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    start = false;
  }
  return name + "At" + CREDITS_SIZES[row.size];
}

// As the row's name, in gtest's listing (ctest's name of the row).
void PrintTo(const CreditsRow& row, std::ostream* os) { *os << creditsRowName(row); }

std::vector<CreditsRow> creditsRows() {
  std::vector<CreditsRow> rows;
  for (size_t size = 0; size < std::size(CREDITS_SIZES); ++size)
    for (size_t shape = 0; shape < rolledShapes().size(); ++shape) rows.push_back({shape, size});
  return rows;
}

class GameDriveRoadCredits : public ::testing::TestWithParam<CreditsRow> {};

TEST_P(GameDriveRoadCredits, EveryShapeOfAModsCreditsHoldsAFewTensOfMegabytes) {
  using creditShapes::Shape;
  constexpr double MiB = 1024.0 * 1024.0;
  const char* size = CREDITS_SIZES[GetParam().size];
  const Shape& shape = rolledShapes()[GetParam().shape];
  const std::string what = std::string(shape.what) + " at " + size;
  const testfiles::TempFolder homeTemp("evig-drive-shapes");
  const fs::path home = homeTemp.path();
  writeCreditsMod(home, "shapes", creditShapes::credits(shape));
  // Seconds of the roll at which the heap is measured: half way through it, a second into
  // the fades (the roll of fading credits alone passes in 20 seconds) and at its end.
  std::vector<int> marks = {shape.seconds / 2, 21, shape.seconds};
  std::sort(marks.begin(), marks.end());
  marks.erase(std::remove_if(marks.begin(), marks.end(),
                             [&](int m) { return m > shape.seconds; }),
              marks.end());
  marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
  std::string steps;
  for (size_t k = 0; k < marks.size(); ++k)
    steps += " --frames " + std::to_string(marks[k] - (k ? marks[k - 1] : 0)) + " --heap";
  const std::vector<HeapMark> heaps = creditsHeaps(
      home, "shapes", " --frames 2 --time-scale 60" + steps, size, marks.size(), what);
  ASSERT_FALSE(heaps.empty());
  for (size_t k = 1; k < heaps.size(); ++k) {
    EXPECT_LT(heaps[k].live - heaps[0].live, 32 * MiB)
        << what << ", " << marks[k - 1] << " s in: " << (heaps[k].live - heaps[0].live) / MiB
        << " MiB over the title";
  }
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(heaps.back().peak, 150 * MiB) << what << ": resident at the most";
#endif
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameDriveRoadCredits, ::testing::ValuesIn(creditsRows()),
                         [](const ::testing::TestParamInfo<CreditsRow>& info) {
                           return creditsRowName(info.param);
                         });

// Long rolling credits, up to a credit's cap of lines, rolled at 600 times the pace (ten
// seconds a frame): the live heap as the roll opens, a minute in, half way and as its last
// lines cross the screen. What the roll holds is the lines still to come and the blocks near
// the screen: it stays within the bound everywhere and grows no further after its first
// minute than its blocks' pictures widen (a line numbered 30,000 is wider than one numbered
// 80). A row a window size and length.
struct LongCreditsRow {
  const char* size;
  int lines;
};

std::string longCreditsRowName(const LongCreditsRow& row) {
  return std::to_string(row.lines) + "LinesAt" + row.size;
}

// As the row's name, in gtest's listing (ctest's name of the row).
void PrintTo(const LongCreditsRow& row, std::ostream* os) { *os << longCreditsRowName(row); }

std::vector<LongCreditsRow> longCreditsRows() {
#ifdef __SANITIZE_ADDRESS__
  const std::vector<const char*> sizes = {"1920x1080"};
#else
  const std::vector<const char*> sizes = {"800x600", "1920x1080"};
#endif
  std::vector<LongCreditsRow> rows;
  for (const char* size : sizes)
    for (const int lines : {20000, 60000, 65536}) rows.push_back({size, lines});
  return rows;
}

class GameDriveRoadLongCredits : public ::testing::TestWithParam<LongCreditsRow> {};

TEST_P(GameDriveRoadLongCredits, EveryShapeOfAModsCreditsHoldsAFewTensOfMegabytes) {
  using creditShapes::Shape;
  constexpr double MiB = 1024.0 * 1024.0;
  const char* size = GetParam().size;
  const int lines = GetParam().lines;
  const std::string what = std::to_string(lines) + " rolling lines at " + size;
  const testfiles::TempFolder homeTemp("evig-drive-long");
  const fs::path home = homeTemp.path();
  const Shape shape = {"rolling", 1, lines, "", (600 + 35 + lines * 22) / 30 + 5};
  writeCreditsMod(home, "long", creditShapes::credits(shape));
  // Seconds of the roll at each mark after the opening's, reached ten seconds a frame; the
  // last ten seconds before each a second a frame, as the first minute's, so each holds
  // what a second a frame has near the screen.
  const std::vector<int> marks = {60, shape.seconds / 2, shape.seconds - 15};
  std::string steps = " --frames 2 --heap --time-scale 60 --frames 58 --heap";
  for (size_t k = 1; k < marks.size(); ++k)
    steps += " --time-scale 600 --frames " + std::to_string((marks[k] - marks[k - 1]) / 10 - 1) +
             " --time-scale 60 --frames 10 --heap";
  const std::vector<HeapMark> heaps =
      creditsHeaps(home, "long", steps, size, marks.size() + 1, what);
  ASSERT_FALSE(heaps.empty());
  const char* const at[] = {"the opening", "a minute in", "half way", "its last lines"};
  for (size_t k = 1; k < heaps.size(); ++k) {
    const double over = (heaps[k].live - heaps[0].live) / MiB;
    EXPECT_LT(over, 32) << what << ", " << at[k - 1] << ": MiB over the title";
    if (k > 2) {
      EXPECT_LE(heaps[k].live, heaps[2].live + 2 * MiB)
          << what << ", " << at[k - 1] << ": " << (heaps[k].live - heaps[2].live) / MiB
          << " MiB over the first minute's";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Long, GameDriveRoadLongCredits, ::testing::ValuesIn(longCreditsRows()),
                         [](const ::testing::TestParamInfo<LongCreditsRow>& info) {
                           return longCreditsRowName(info.param);
                         });
}  // namespace
