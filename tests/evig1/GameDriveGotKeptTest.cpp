// What a screen shows the player as got is in the slot while it shows: the game killed there
// (SIGKILL, as a crash or a power cut ends it) or ended from outside, the next start shows it
// again and pays it once, or finds it paid already; the start after shows it no more. And the
// last battle of either pass, its win left pending with every plot line at its end, comes back
// at the next start as its results, each pending win once.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "FordAtTheCap.h"
#include "GameDriveRun.h"
#include "TempFolder.h"
#include "vellum/core/DurableFile.h"

namespace {

namespace fs = std::filesystem;

using gameDriveRun::DriveRun;
using gameDriveRun::drive;
using gameDriveRun::slurp;

size_t countOf(const std::string& out, const std::string& line) {
  std::istringstream in(out);
  size_t n = 0;
  for (std::string l; std::getline(in, l);) n += l == line;
  return n;
}

std::string lastState(const std::string& out) {
  std::istringstream in(out);
  std::string last;
  for (std::string l; std::getline(in, l);)
    if (l.rfind("state ", 0) == 0) last = l;
  return last;
}

const char* const WINDOW = " -- -nosplash -window 1280x720";
// The next start, on to the slot's play (`btn_plus`: its second pass).
std::string opening(const char* play = "btn_play") {
  return std::string("--until State_Title --frames 60 --click btn_saves --until State_SaveMenu"
                     " --frames 30 --click slot_1/") +
         play;
}
const char* const TO_THE_MAP = " --until State_Overworld --frames 60 --party";

// A screen that shows something got.
struct Got {
  const char* name;
  // From a first start to the frame the screen opens on.
  std::string road;
  // The screen's state, and whether a road stops on its very first frame.
  const char* state;
  bool stopsAsItOpens;
  // The next start's road through the screen shown again; empty where what it showed was paid
  // as it was made and nothing comes again.
  std::string again;
  // The screen the next start shows it by.
  const char* shownBy;
  // What the party holds once it is paid.
  std::vector<std::string> paid;
};

std::vector<Got> makeGots() {
  const std::string reward =
      std::string(gameDriveRun::TO_THE_MAP) +
      " --click btn_battle --frames 30 --click btn_begin --until State_Battle --dismiss"
      " Popup_Tutorial btn_next --frames 100 --call instaVictory --until State_Party --click"
      " continue --until State_YouGot";
  const std::string naming =
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves"
      " --until State_SaveMenu --click slot_1/btn_new --click btn_default --until State_YouGot";
  const std::string hire =
      gameDriveRun::toTheTownWithScrap() +
      " --click btn_recruit --frames 60 --click recruit/recruit_tab2 --frames 30 --click"
      " recruit/recruit_hire_btn --dismiss Popup_Confirmation btn_affirm --until State_YouGot";
  // The ford won by play, the keeper alone holding it, up to its "Passed".
  std::string passed =
      std::string(gameDriveRun::TO_THE_MAP) +
      " --click btn_battle --frames 30 --click btn_begin --until State_Battle --frames 300"
      " --dismiss Popup_Tutorial btn_next --frames 30 --dismiss Popup_Tutorial btn_next"
      " --frames 50 --time-scale 20";
  for (int i = 0; i < 6; ++i) passed += " --frames 200 --dismiss Popup_Tutorial btn_next";
  passed += " --time-scale 1 --frames 30";
  const std::string youGotAgain = " --until State_YouGot --frames 30 --click btn_continue";
  return {
      {"the reward", reward, "State_YouGot", true, youGotAgain, "state State_YouGot",
       {"party gold=77 inventory=1"}},
      // Paid as they open, level-ups and all: the ford's own scrap then comes at the next start.
      {"the results", reward.substr(0, reward.find(" --click continue --until State_YouGot")),
       "State_Party", true, youGotAgain, "state State_YouGot", {"party gold=77 inventory=1"}},
      {"the naming", naming, "State_YouGot", true, youGotAgain, "state State_YouGot",
       {"party mcguffin keeper name=\"Wren\""}},
      {"the hire", hire, "State_YouGot", true, "", "state State_YouGot",
       {"party archer arc0 name=\"Morven\"", "party gold=11 inventory=1"}},
      {"the fords passed", passed, "State_Battle", false,
       " --until State_Party --frames 30 --click continue" + youGotAgain, "state State_Party",
       {"party gold=60 inventory=1"}},
  };
}

const std::vector<Got>& gots() {
  static const std::vector<Got> table = makeGots();
  return table;
}

struct Ending {
  size_t got;
  // "" as the screen opens, else the frames after it.
  const char* moment;
  const char* end;
};

void PrintTo(const Ending& e, std::ostream* os) {
  *os << gots()[e.got].name << " " << e.moment << " " << e.end;
}

std::vector<Ending> endings() {
  std::vector<Ending> out;
  for (size_t i = 0; i < gots().size(); ++i)
    for (const char* moment : {"", " --frames 1"})
      for (const char* end : {" --kill", " --terminate"})
        if (*moment || gots()[i].stopsAsItOpens) out.push_back({i, moment, end});
  return out;
}

std::string endingName(const ::testing::TestParamInfo<Ending>& info) {
  std::string name;
  bool upper = true;
  for (const char c : std::string(gots()[info.param.got].name)) {
    if (c == ' ') {
      upper = true;
    } else {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    }
  }
  name += *info.param.moment ? "_AFrameLater" : "_AsItOpens";
  return name + (std::string(info.param.end) == " --kill" ? "_Killed" : "_Terminated");
}

class GameDriveGotKept : public ::testing::TestWithParam<Ending> {};

TEST_P(GameDriveGotKept, IsShownAndPaidOnceAtTheNextStart) {
  const Got& got = gots()[GetParam().got];
  const bool killed = std::string(GetParam().end) == " --kill";
  const testfiles::TempFolder homeTemp("evig-got-kept");
  const DriveRun ended =
      drive(got.road + GetParam().moment + GetParam().end + WINDOW, homeTemp.path());
  ASSERT_TRUE(WIFEXITED(ended.status)) << ended.out << ended.err;
  // The driver runs under timeout, which answers a child killed by a signal as 128 + its number.
  ASSERT_EQ(WEXITSTATUS(ended.status), killed ? 128 + 9 : 0) << ended.out << ended.err;
  ASSERT_EQ(lastState(ended.out), std::string("state ") + got.state) << ended.out;

  const bool again = !got.again.empty();
  const DriveRun next =
      drive(opening() + got.again + TO_THE_MAP + WINDOW, homeTemp.path());
  ASSERT_TRUE(WIFEXITED(next.status));
  ASSERT_EQ(WEXITSTATUS(next.status), 0) << next.out << next.err;
  EXPECT_EQ(countOf(next.out, got.shownBy), again ? 1u : 0u) << next.out;
  for (const std::string& paid : got.paid)
    EXPECT_NE(next.out.find(paid), std::string::npos) << "paid: " << next.out;

  const DriveRun after = drive(opening() + TO_THE_MAP + WINDOW, homeTemp.path());
  ASSERT_TRUE(WIFEXITED(after.status));
  ASSERT_EQ(WEXITSTATUS(after.status), 0) << after.out << after.err;
  EXPECT_EQ(countOf(after.out, got.shownBy), 0u) << "never twice: " << after.out;
  for (const std::string& paid : got.paid)
    EXPECT_NE(after.out.find(paid), std::string::npos) << "paid once: " << after.out;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, GameDriveGotKept, ::testing::ValuesIn(endings()),
                         endingName);

// The last battle of a pass: Thorn Weir's win recorded pending as its "Passed" showed, the
// story's plot lines both at their end ("none"), in the first pass or the second; one pending
// win, or two (won again from a copy of the slot).
struct LastBattle {
  const char* name;
  bool plus;
  // The records' scrap and their new game plus mark (the seventh number).
  std::vector<std::pair<int, bool>> wins;
};

void PrintTo(const LastBattle& l, std::ostream* os) { *os << l.name; }

const LastBattle LAST_BATTLES[] = {
    {"FirstPass", false, {{27, true}}},
    {"FirstPassWonTwice", false, {{27, true}, {31, false}}},
    {"SecondPass", true, {{27, false}}},
    {"SecondPassWonTwice", true, {{27, false}, {31, false}}},
};

// The slot after the ford, its story at its end and the weir's wins pending, in the pass given.
void writeLastBattle(const fs::path& home, const LastBattle& l) {
  const DriveRun ford = drive(fordAtTheCap::FORD_WON, home);
  ASSERT_TRUE(WIFEXITED(ford.status));
  ASSERT_EQ(WEXITSTATUS(ford.status), 0) << ford.out << ford.err;
  std::string slot = slurp(fordAtTheCap::slotOf(home));
  std::smatch progress;
  ASSERT_TRUE(std::regex_search(slot, progress, std::regex(R"(<progress>([^]*?)</progress>)")))
      << slot;
  std::string body = std::regex_replace(progress[1].str(),
                                        std::regex(R"re(<plot id="([a-z_]+)" next="[^"]*" />)re"),
                                        R"(<plot id="$1" next="none" />)");
  std::string records = "<you_gots>";
  for (const auto& [scrap, plus] : l.wins)
    records += "<you_got a=\"battle\" b=\"0,101," + std::to_string(scrap) + ",0,3,3," +
               (plus ? "1" : "0") + ",pass,easy,thorn_weir\" pending=\"true\" />";
  records += "</you_gots>";
  ASSERT_NE(body.find("<you_gots />"), std::string::npos) << body;
  const std::string pending = std::regex_replace(body, std::regex("<you_gots />"), records);
  if (l.plus) {
    ASSERT_NE(slot.find("<progress_plus />"), std::string::npos);
    slot.replace(slot.find("<progress_plus />"), std::string("<progress_plus />").size(),
                 "<progress_plus>" + pending + "</progress_plus>");
  } else {
    slot.replace(static_cast<size_t>(progress.position(1)), progress[1].length(), pending);
  }
  vellum::core::DurableFile::write(fordAtTheCap::slotOf(home).string(), slot);
}

class GameDriveLastBattle : public ::testing::TestWithParam<LastBattle> {};

TEST_P(GameDriveLastBattle, EachPendingWinComesBackOnceWithTheStoryAtItsEnd) {
  const LastBattle& l = GetParam();
  const testfiles::TempFolder homeTemp("evig-last-battle");
  ASSERT_NO_FATAL_FAILURE(writeLastBattle(homeTemp.path(), l));
  const std::string open = opening(l.plus ? "btn_plus" : "btn_play");
  std::string road = open;
  int scrap = 77;
  for (const auto& [gold, plus] : l.wins) {
    road += " --until State_Party --frames 30 --click continue";
    if (plus) road += " --until State_YouGot --frames 30 --click btn_continue";
    scrap += gold;
  }
  const std::string paid = "party gold=" + std::to_string(scrap) + " inventory=1";
  const DriveRun next = drive(road + TO_THE_MAP + WINDOW, homeTemp.path());
  ASSERT_TRUE(WIFEXITED(next.status));
  ASSERT_EQ(WEXITSTATUS(next.status), 0) << next.out << next.err;
  EXPECT_EQ(countOf(next.out, "state State_Party"), l.wins.size()) << next.out;
  EXPECT_NE(next.out.find(paid), std::string::npos) << next.out;
  EXPECT_EQ(slurp(fordAtTheCap::slotOf(homeTemp.path())).find("pending=\"true\""),
            std::string::npos)
      << "every win paid";

  const DriveRun after = drive(open + TO_THE_MAP + WINDOW, homeTemp.path());
  ASSERT_TRUE(WIFEXITED(after.status));
  ASSERT_EQ(WEXITSTATUS(after.status), 0) << after.out << after.err;
  EXPECT_EQ(countOf(after.out, "state State_Party"), 0u) << "never twice: " << after.out;
  EXPECT_NE(after.out.find(paid), std::string::npos) << after.out;
}

INSTANTIATE_TEST_SUITE_P(BothPasses, GameDriveLastBattle, ::testing::ValuesIn(LAST_BATTLES),
                         [](const ::testing::TestParamInfo<LastBattle>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
