// What a player is told and what stays with the game, played under the game driver: a battle's
// reward that the full inventory refuses, a tutorial closed once, what every way of ending keeps,
// and a folders file naming relative folders when the game is started from another working
// folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "FordAtTheCap.h"
#include "GameDriveRun.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

using gameDriveRun::DriveRun;
using gameDriveRun::drive;
using gameDriveRun::slurp;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The text the first "--texts" report after `from` shows in the widget, without its quotes.
std::string shownText(std::vector<std::string>::const_iterator from,
                      std::vector<std::string>::const_iterator end, const std::string& widget) {
  const std::string head = "text " + widget + " ";
  for (auto it = from; it != end; ++it)
    if (it->rfind(head, 0) == 0) {
      const size_t quote = it->find('"');
      if (quote != std::string::npos && it->size() > quote + 1)
        return it->substr(quote + 1, it->size() - quote - 2);
    }
  return std::string();
}

// The screen the run ended on.
std::string lastState(const std::vector<std::string>& lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->rfind("state ", 0) == 0) return *it;
  return std::string();
}

size_t countOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// The ford fought again on Advanced, the hardest it offers and the one its preview chooses,
// with the slot at the inventory's cap: its perfect win's sword is refused, and the party
// screen says so naming it before anything else is done there. Okay, the rewards' continue,
// and the play goes on to the map, the town and the map again; the slot holds no sword.
TEST(GameDriveKeeps, ARewardTheFullInventoryRefusesIsToldByNameAndThePlayGoesOn) {
  const testfiles::TempFolder homeTemp("evig-keeps-cap");
  const fs::path home = homeTemp.path();
  ASSERT_NO_FATAL_FAILURE(fordAtTheCap::make(home));
  const DriveRun run = drive(
      "--until State_Title --click btn_saves --until State_SaveMenu --click slot_1/btn_play "
      "--until State_Overworld --click btn_battle --frames 30 --click btn_begin "
      "--until State_Battle --battle --frames 60 --call instaVictory --until State_Party "
      "--frames 60 --texts --click btn_affirm --frames 20 --click continue --until State_Overworld "
      "--pearl 2 --click btn_town --frames 30 --click btn_begin --until State_Town "
      "--dismiss Popup_Tutorial btn_next --click btn_leave --until State_Overworld",
      home);
  const std::string saved = slurp(fordAtTheCap::slotOf(home));
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  const auto lines = linesOf(run.out);
  ASSERT_EQ(countOf(lines, "battle harrow_ford medium steps=1"), 1u) << run.out;
  const auto party = std::find(lines.begin(), lines.end(), "state State_Party");
  const auto notice = std::find(party, lines.end(), "substate Popup_Confirmation");
  ASSERT_NE(notice, lines.end()) << "the notice opens over the rewards: " << run.out;
  EXPECT_EQ(shownText(notice, lines.end(), "text_body"),
            "The party carries 4096 items, the most it can keep. Left behind: Rusted Sword.")
      << run.out;
  EXPECT_EQ(countOf(lines, "state State_YouGot"), 0u) << "no reward screen for nothing kept";
  EXPECT_EQ(lastState(lines), "state State_Overworld") << run.out;
  EXPECT_EQ(countOf(lines, "state State_Town"), 1u) << run.out;
  size_t held = 0;
  for (size_t at = saved.find("<item "); at != std::string::npos; at = saved.find("<item ", at + 1))
    ++held;
  EXPECT_EQ(held, 4096u);
  EXPECT_EQ(saved.find(R"(type="sword" level="1")"), std::string::npos) << "no sword was added";
}

// The berserker comes out of the ford with points to spend: his card on the party screen shows
// the "Skill points" tutorial the first time, and its Next closes it. Back on the party screen
// from the map, and again after a restart, his card shows none; nor does the ford fought again,
// whose opening tutorial was closed in the first battle. The play goes on past each.
TEST(GameDriveKeeps, ATutorialClosedOnceStaysClosedOnTheNextVisitAndOverARestart) {
  const testfiles::TempFolder homeTemp("evig-keeps-tutorial");
  const fs::path home = homeTemp.path();
  // The berserker's card on the party screen.
  const char* const card = " --point 58,163 --frames 30";
  const std::string party = " --click party_btn --until State_Party --frames 30";
  const std::string leave = " --click continue --until State_Overworld";
  const DriveRun first =
      drive(std::string(fordAtTheCap::FORD_WON) + party + card +
                " --texts --dismiss Popup_Tutorial btn_next" + leave + party + card + leave,
            home);
  ASSERT_TRUE(WIFEXITED(first.status));
  ASSERT_EQ(WEXITSTATUS(first.status), 0) << first.out << first.err;
  const auto lines = linesOf(first.out);
  const auto won = std::find(lines.begin(), lines.end(), "state State_YouGot");
  const auto visit = std::find(won, lines.end(), "state State_Party");
  ASSERT_NE(visit, lines.end()) << first.out;
  const auto tutorial = std::find(visit, lines.end(), "substate Popup_Tutorial");
  ASSERT_NE(tutorial, lines.end()) << "the first visit shows it: " << first.out;
  EXPECT_EQ(shownText(tutorial, lines.end(), "title"), "Skill points") << first.out;
  EXPECT_EQ(std::find(tutorial + 1, lines.end(), "substate Popup_Tutorial"), lines.end())
      << "the second visit shows none: " << first.out;
  EXPECT_EQ(countOf(lines, "state State_Party"), 3u) << "the rewards and two visits";

  const DriveRun again = drive(
      "--until State_Title --click btn_saves --until State_SaveMenu --click slot_1/btn_play "
      "--until State_Overworld" + party + card + leave +
          " --click btn_battle --frames 30 --click btn_begin --until State_Battle --frames 120"
          " --call instaVictory --until State_Party --click continue --until State_YouGot"
          " --click btn_continue --until State_Overworld",
      home);
  ASSERT_TRUE(WIFEXITED(again.status));
  ASSERT_EQ(WEXITSTATUS(again.status), 0) << again.out << again.err;
  const auto after = linesOf(again.out);
  EXPECT_EQ(countOf(after, "substate Popup_Tutorial"), 0u) << again.out;
  EXPECT_EQ(countOf(after, "state State_Battle"), 1u) << again.out;
  EXPECT_EQ(lastState(after), "state State_Overworld") << again.out;
}

// A screen the game is ended on: how it is reached and what it shows.
struct Screen {
  const char* name;
  // The screen the game ends on.
  const char* state;
  // From the start to the screen, holding what it holds unsaved.
  std::string road;
  std::string look;
  // What the look shows on the screen and then after the restart.
  std::vector<std::string> shown, kept;
  // The screen's own way out and on to where the game is then closed; empty for none.
  std::string exit = {};
  // From the map of the next start to where the look shows it.
  std::string back = {};
  // A reward the screen shows, which the next start shows again unless it was got.
  bool reward = false;
  // The next start's road to `back` where it is not the slot's to the map.
  std::string next = {};
  // The next start's road through what it shows again of a reward.
  std::string shownAgain = " --until State_YouGot --frames 30 --click btn_continue";
};

// The table, made once (screens()).
std::vector<Screen> makeScreens() {
  using gameDriveRun::TO_THE_MAP;
  using gameDriveRun::TO_THE_MAP_AFTER_THE_FORD;
  // The berserker's card at 1280x720 (its first visit shows the skill points' tutorial).
  const std::string berserker =
      " --click party_btn --frames 40 --point 240,182 --frames 20 --dismiss Popup_Tutorial"
      " btn_next --frames 20";
  const std::string town =
      " --pearl 2 --click btn_town --frames 30 --click btn_begin --until State_Town --frames 30"
      " --dismiss Popup_Tutorial btn_next --frames 10";
  const std::string battle =
      " --click btn_battle --frames 30 --click btn_begin --until State_Battle --frames 60";
  const std::string hired =
      " --click btn_recruit --frames 60 --click recruit/recruit_tab2 --frames 30 --click"
      " recruit/recruit_hire_btn --dismiss Popup_Confirmation btn_affirm --until State_YouGot"
      " --frames 30";
  const std::string& toTheReward = gameDriveRun::TO_THE_REWARD;
  const std::string toTheNaming =
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves"
      " --until State_SaveMenu --click slot_1/btn_new --click btn_default --until State_YouGot"
      " --frames 30";
  const std::string afterTheFord = "party gold=77 inventory=1";
  std::string typed;
  for (int i = 0; i < 6; ++i) typed += " --key BackSpace --frames 3";
  typed += " --type zed --frames 30";
  // The ford won by play, the keeper alone holding it, up to its "Passed" with the hand on OK.
  std::string toThePassed =
      std::string(TO_THE_MAP) +
      " --click btn_battle --frames 30 --click btn_begin --until State_Battle --frames 300"
      " --dismiss Popup_Tutorial btn_next --frames 30 --dismiss Popup_Tutorial btn_next"
      " --frames 50 --time-scale 20";
  for (int i = 0; i < 6; ++i) toThePassed += " --frames 200 --dismiss Popup_Tutorial btn_next";
  toThePassed += " --time-scale 1 --frames 30";
  const std::string accessibility =
      " --hover 5,5 --key Escape --frames 30 --click btn_options --frames 30 --click btn_access"
      " --frames 30";
  return {
      {"the map",
       "State_Overworld",
       TO_THE_MAP_AFTER_THE_FORD + " --pearl 2 --frames 30",
       " --map",
       {"pearl 2 ford_market visible=1 here=1"},
       {"pearl 2 ford_market visible=1 here=1"},
       " --click quit_btn --until State_Title --frames 30"},
      // Cleave's orb.
      {"the party screen",
       "State_Party",
       TO_THE_MAP_AFTER_THE_FORD + berserker + " --point 790,425 --frames 20",
       " --texts",
       {"\"Skills (1)\""},
       {"\"Skills (1)\""},
       " --click continue --dismiss Popup_Confirmation btn_affirm --until State_Overworld"
       " --frames 30",
       berserker},
      {"the weapons shop",
       "State_Town",
       TO_THE_MAP_AFTER_THE_FORD + town +
           " --click btn_item_0 --frames 40 --click shop/chk_equip_after --frames 10 --click"
           " shop/merch1/backing --frames 10 --click shop/merch1/btn_buy --frames 30",
       " --party",
       {"party gold=37 inventory=2"},
       {"party gold=37 inventory=2"},
       " --click btn_close_shop --frames 30 --click btn_leave --until State_Overworld"
       " --frames 30"},
      {"the reward",
       "State_YouGot",
       toTheReward,
       " --party",
       {"party gold=17 inventory=1"},
       {afterTheFord},
       " --click btn_continue --until State_Overworld --frames 30",
       "",
       true},
      {"the armour shop",
       "State_Town",
       TO_THE_MAP_AFTER_THE_FORD + town +
           " --click btn_item_1 --frames 40 --click shop/chk_equip_after --frames 10 --click"
           " shop/merch1/backing --frames 10 --click shop/merch1/btn_buy --frames 30",
       " --party",
       {"party gold=47 inventory=2"},
       {"party gold=47 inventory=2"},
       " --click btn_close_shop --frames 30 --click btn_leave --until State_Overworld"
       " --frames 30"},
      // The ford won again, on Advanced, as its preview chooses: the perfect win's sword,
      // already in the party as its reward shows.
      {"an item's reward",
       "State_YouGot",
       TO_THE_MAP_AFTER_THE_FORD + battle +
           " --call instaVictory --until State_Party --click continue --until State_YouGot"
           " --frames 30",
       " --party",
       {"party gold=109 inventory=2"},
       {"party gold=109 inventory=2"},
       " --click btn_continue --until State_Overworld --frames 30"},
      {"the hire's result",
       "State_YouGot",
       gameDriveRun::toTheTownWithScrap() + hired,
       " --party",
       {"party archer arc0 name=\"Morven\"", "party gold=11 inventory=1"},
       {"party archer arc0 name=\"Morven\"", "party gold=11 inventory=1"},
       " --click btn_continue --until State_Town --frames 60"},
      {"the sound page",
       "State_Overworld",
       TO_THE_MAP_AFTER_THE_FORD +
           " --hover 5,5 --key Escape --frames 30 --click btn_options"
           " --frames 30 --click btn_audio --frames 30 --click stepper_music:minus --frames 10",
       " --report",
       {"sound music=0.75"},
       {"sound music=0.75"},
       " --click btn_close --frames 30"},
      {"the accessibility page",
       "State_Overworld",
       TO_THE_MAP_AFTER_THE_FORD + accessibility + " --click xp:plus --frames 10",
       " --texts",
       {"\"1.25\""},
       {"\"1.25\""},
       " --click btn_close --frames 30",
       accessibility},
      {"the title's sound page",
       "State_Title",
       "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 30"
       " --click btn_options --frames 30 --click btn_audio --frames 30 --click"
       " stepper_music:minus --frames 10",
       " --report",
       {"sound music=0.75"},
       {"sound music=0.75"},
       " --click btn_close --frames 30",
       "",
       false,
       "--until State_Title --frames 30"},
      {"the naming",
       "State_YouGot",
       toTheNaming,
       " --party",
       {"party gold=0 inventory=0"},
       {"party mcguffin keeper name=\"Wren\"", "party gold=0 inventory=1"},
       " --click btn_continue --until State_Overworld --frames 30",
       "",
       true},
      // A name typed and not yet taken is not kept: the naming comes again with its own name.
      {"a name typed",
       "State_YouGot",
       toTheNaming + typed,
       " --party --texts",
       {"party gold=0 inventory=0", "\"Zed\""},
       {"party mcguffin keeper name=\"Wren\"", "party gold=0 inventory=1"},
       "",
       "",
       true},
      {"the title",
       "State_Title",
       TO_THE_MAP_AFTER_THE_FORD + " --click quit_btn --until State_Title --frames 30",
       " --party",
       {afterTheFord},
       {afterTheFord},
       " --click btn_quit"},
      {"the save menu",
       "State_SaveMenu",
       TO_THE_MAP_AFTER_THE_FORD +
           " --click quit_btn --until State_Title --click btn_saves --until State_SaveMenu"
           " --frames 30",
       " --party",
       {afterTheFord},
       {afterTheFord},
       " --click btn_back --until State_Title --frames 30"},
      {"a preview",
       "State_Overworld",
       TO_THE_MAP_AFTER_THE_FORD + " --click btn_battle --frames 30",
       " --party",
       {afterTheFord},
       {afterTheFord},
       ""},
      {"the battle",
       "State_Battle",
       TO_THE_MAP_AFTER_THE_FORD + battle,
       " --party",
       {afterTheFord},
       {afterTheFord},
       ""},
      {"the battle's pause menu",
       "State_Battle",
       TO_THE_MAP_AFTER_THE_FORD + battle + " --key Escape --frames 30",
       " --party",
       {afterTheFord},
       {afterTheFord},
       " --click btn_quit --dismiss Popup_Confirmation btn_affirm --until State_Overworld"
       " --frames 30"},
      // The win, shown, is kept: its results come again at the next start and pay once (the
      // ford's scrap, which its pass earns, then comes on the map).
      {"the battle's passed",
       "State_Battle",
       toThePassed,
       " --party --texts",
       {"party gold=0 inventory=1", "\"Passed\""},
       {"party gold=60 inventory=1"},
       " --dismiss Popup_Confirmation btn_affirm --until State_Party --frames 30 --click continue"
       " --until State_YouGot --frames 30 --click btn_continue --until State_Overworld"
       " --frames 30",
       "",
       true,
       "",
       " --until State_Party --frames 30 --click continue --until State_YouGot --frames 30"
       " --click btn_continue"},
      {"the results",
       "State_Party",
       std::string(TO_THE_MAP) +
           " --click btn_battle --frames 30 --click btn_begin --until State_Battle --dismiss"
           " Popup_Tutorial btn_next --frames 100 --call instaVictory --until State_Party"
           " --frames 30",
       " --party",
       {"party gold=17 inventory=1"},
       {afterTheFord},
       " --click continue --until State_YouGot --frames 30 --click btn_continue --until"
       " State_Overworld --frames 30",
       "",
       true},
      {"the town",
       "State_Town",
       TO_THE_MAP_AFTER_THE_FORD + town +
           " --click btn_item_0 --frames 40 --click shop/chk_equip_after --frames 10 --click"
           " shop/merch1/backing --frames 10 --click shop/merch1/btn_buy --frames 30 --click"
           " btn_close_shop --frames 30",
       " --party",
       {"party gold=37 inventory=2"},
       {"party gold=37 inventory=2"},
       " --click btn_leave --until State_Overworld --frames 30"},
      {"the town's preview",
       "State_Overworld",
       TO_THE_MAP_AFTER_THE_FORD + " --pearl 2 --click btn_town --frames 30",
       " --party",
       {afterTheFord},
       {afterTheFord},
       " --click btn_cancel --frames 30"},
      {"the talk",
       "State_Cutscene",
       TO_THE_MAP_AFTER_THE_FORD + town + " --click btn_talk --until State_Cutscene --frames 60",
       " --party",
       {afterTheFord},
       {afterTheFord},
       " --click btn_skip --until State_Overworld --frames 30"},
      {"the credits",
       "State_Credits",
       TO_THE_MAP_AFTER_THE_FORD +
           " --click quit_btn --until State_Title --click btn_saves --until State_SaveMenu"
           " --click btn_credits --until State_Credits --frames 60",
       " --party",
       {afterTheFord},
       {afterTheFord},
       " --click btn_skip --until State_SaveMenu --frames 30"},
      {"the recruit panel",
       "State_Town",
       gameDriveRun::toTheTownWithScrap() + " --click btn_recruit --frames 60",
       " --party",
       {"party gold=111 inventory=1"},
       {"party gold=111 inventory=1"},
       " --click recruit/recruit_close --frames 30 --click btn_leave --until State_Overworld"
       " --frames 30"},
  };
}

const std::vector<Screen>& screens() {
  static const std::vector<Screen> table = makeScreens();
  return table;
}

// A screen and a way of ending the game there: a way from outside, or "exit", the screen's own
// way out and then the window's close.
struct Ending {
  size_t screen;
  const char* end;
};

void PrintTo(const Ending& e, std::ostream* os) {
  *os << screens()[e.screen].name << " " << e.end;
}

std::vector<Ending> endings() {
  std::vector<Ending> out;
  for (size_t i = 0; i < screens().size(); ++i)
    for (const char* end : {"--close", "--terminate", "--interrupt", "--hangup", "exit"})
      if (std::string(end) != "exit" || !screens()[i].exit.empty()) out.push_back({i, end});
  return out;
}

// "the title's sound page" and "--hangup" as TheTitlesSoundPage_Hangup.
std::string endingName(const ::testing::TestParamInfo<Ending>& info) {
  std::string name;
  bool upper = true;
  for (const char c : std::string(screens()[info.param.screen].name)) {
    if (c == ' ') {
      upper = true;
    } else if (std::isalnum(static_cast<unsigned char>(c))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    }
  }
  const std::string end = info.param.end;
  if (end == "exit") return name + "_OwnWayOut";
  return name + "_" + static_cast<char>(std::toupper(static_cast<unsigned char>(end[2]))) +
         end.substr(3);
}

class GameDriveKeepsEnding : public ::testing::TestWithParam<Ending> {};

// Every way the game is asked to end from outside, the window's close as a window manager does it,
// SIGTERM and SIGINT, which SDL turns into its quit, and SIGHUP, the terminal closing, which the
// loop takes the same way, ends the game with exit 0 and keeps what leaving the screen by its own
// way out keeps, the last column of the table where the screen has one: on the map, the walk to the
// market; on the party screen, a point spent and not yet confirmed; in the town, a sword or a helm
// bought; on an item's reward, the sword, booked as got; on the reward screen, the ford's 60 scrap,
// which the next start shows again and gives once, as it does after the results closed; on a
// battle's "Passed", the win, whose results the next start shows again and pays once; on the
// hire's result, the recruit and his price; on the sound page, the music turned down, from the map
// or the title; on the accessibility page, the experience raised. The naming comes again until a
// hero is named, and a name typed there and not taken is not kept. The screens that hold nothing
// unsaved (the title, the save menu, the previews, the battle and its pause menu, the talk, the
// credits, the recruit panel) keep what the game had saved. A reward once got is never shown
// again.
TEST_P(GameDriveKeepsEnding, KeepsWhatTheScreensOwnWayOutKeeps) {
  const Screen& screen = screens()[GetParam().screen];
  const char* const end = GetParam().end;
  const std::string window = " -- -nosplash -window 1280x720";
  const bool byExit = std::string(end) == "exit";
  const testfiles::TempFolder homeTemp("evig-keeps-end");
  const DriveRun ended =
      drive(screen.road + screen.look +
                (byExit ? screen.exit + " --close" : " " + std::string(end)) + window,
            homeTemp.path());
  ASSERT_TRUE(WIFEXITED(ended.status)) << ended.out << ended.err;
  ASSERT_EQ(WEXITSTATUS(ended.status), 0) << ended.out << ended.err;
  const auto lines = linesOf(ended.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "exit 0") << ended.out;
  if (!byExit) {
    EXPECT_EQ(lastState(lines), std::string("state ") + screen.state) << ended.out;
  }
  for (const std::string& shown : screen.shown)
    ASSERT_NE(ended.out.find(shown), std::string::npos) << "held: " << ended.out;
  EXPECT_EQ(ended.err.find("rror"), std::string::npos) << ended.err;
  // What the party holds already is booked as got, not left pending.
  if (!screen.reward && screen.next.empty()) {
    EXPECT_EQ(slurp(fordAtTheCap::slotOf(homeTemp.path())).find("pending=\"true\""),
              std::string::npos);
  }

  // The reward comes again first unless it was got.
  const bool again = screen.reward && !byExit;
  const std::string open =
      "--until State_Title --frames 60 --click btn_saves --until State_SaveMenu --frames 30"
      " --click slot_1/btn_play";
  const std::string toTheMap = " --until State_Overworld --frames 60";
  const DriveRun next =
      drive((screen.next.empty()
                 ? open + (again ? screen.shownAgain : "") + toTheMap
                 : screen.next) +
                screen.back + screen.look + window,
            homeTemp.path());
  ASSERT_TRUE(WIFEXITED(next.status));
  ASSERT_EQ(WEXITSTATUS(next.status), 0) << next.out << next.err;
  for (const std::string& kept : screen.kept)
    EXPECT_NE(next.out.find(kept), std::string::npos) << "kept: " << next.out;
  EXPECT_EQ(countOf(linesOf(next.out), "state State_YouGot"), again ? 1u : 0u) << next.out;
  if (!screen.reward) return;
  // Got once: the start after shows it no more.
  const DriveRun after = drive(open + toTheMap + screen.look + window, homeTemp.path());
  ASSERT_TRUE(WIFEXITED(after.status));
  ASSERT_EQ(WEXITSTATUS(after.status), 0) << after.out << after.err;
  EXPECT_EQ(countOf(linesOf(after.out), "state State_YouGot"), 0u) << after.out;
  for (const std::string& kept : screen.kept)
    EXPECT_NE(after.out.find(kept), std::string::npos) << "kept once: " << after.out;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, GameDriveKeepsEnding, ::testing::ValuesIn(endings()),
                         endingName);

// The first start's language chooser ended from outside: the language it shows is kept as Okay
// keeps it, and the next start opens in it without the chooser; killed (a crash, a power cut),
// nothing of the close runs, so no language is written and the next start asks again.
struct LanguageEnding {
  const char* name;
  const char* ticks;  // the drive's steps on the chooser before the end
  const char* end;
  bool kept;
};

void PrintTo(const LanguageEnding& e, std::ostream* os) { *os << e.name; }

class GameDriveKeepsChosenLanguage : public ::testing::TestWithParam<LanguageEnding> {};

TEST_P(GameDriveKeepsChosenLanguage, KeepsTheShownLanguageOrAsksAgain) {
  const LanguageEnding& row = GetParam();
  const testfiles::TempFolder homeTemp("evig-keeps-language");
  const fs::path locale = homeTemp.path() / "data/Corvanta/EmberVigil/saves/locale.xml";
  const DriveRun ended =
      drive(std::string("--until State_LoadGame --frames 30 ") + row.ticks + " --texts " + row.end,
            homeTemp.path());
  ASSERT_TRUE(WIFEXITED(ended.status));
  // The driver runs under timeout, which answers a child killed by a signal as 128 + its number.
  ASSERT_EQ(WEXITSTATUS(ended.status), row.kept ? 0 : 128 + 9) << ended.out << ended.err;
  const bool esperanto = std::string(row.ticks).find("radios:2") != std::string::npos;
  ASSERT_EQ(ended.out.find("\"Bone\"") != std::string::npos, esperanto) << ended.out;
  if (!row.kept) {
    EXPECT_FALSE(fs::exists(locale)) << slurp(locale);
    const DriveRun next = drive("--until State_LoadGame --frames 30", homeTemp.path());
    ASSERT_TRUE(WIFEXITED(next.status));
    ASSERT_EQ(WEXITSTATUS(next.status), 0) << next.out << next.err;
    EXPECT_NE(next.out.find("substate Popup_Localization"), std::string::npos)
        << "the chooser again: " << next.out;
    return;
  }
  EXPECT_NE(slurp(locale).find(esperanto ? "\"eo\"" : "\"en-US\""), std::string::npos)
      << slurp(locale);
  const DriveRun next = drive("--until State_Title --frames 30 --texts", homeTemp.path());
  ASSERT_TRUE(WIFEXITED(next.status));
  ASSERT_EQ(WEXITSTATUS(next.status), 0) << next.out << next.err;
  EXPECT_EQ(next.out.find("substate Popup_Localization"), std::string::npos) << next.out;
  EXPECT_EQ(next.out.find("\"Ludi\"") != std::string::npos, esperanto)
      << "the title in the kept language: " << next.out;
}

INSTANTIATE_TEST_SUITE_P(
    Endings, GameDriveKeepsChosenLanguage,
    ::testing::Values(LanguageEnding{"Close", "--click radios:2 --frames 10", "--close", true},
                      LanguageEnding{"Terminate", "--click radios:2 --frames 10", "--terminate", true},
                      LanguageEnding{"CloseUntouched", "", "--close", true},
                      LanguageEnding{"Kill", "--click radios:2 --frames 10", "--kill", false}),
    [](const ::testing::TestParamInfo<LanguageEnding>& info) {
      return std::string(info.param.name);
    });

// A folders file naming its save and mods folders relative ("saves/", "mods"): they lie in the
// user folder. Two starts from a working folder that is a copy of the content, the second on to
// the save screen: the settings are written in the user folder's "saves", and the working
// folder holds what it held.
TEST(GameDriveKeeps, RelativeFoldersAreTheUserFoldersNotTheWorkingFolders) {
  const testfiles::TempFolder homeTemp("evig-keeps-paths"), contentTemp("evig-keeps-content");
  const fs::path home = homeTemp.path(), content = contentTemp.path();
  fs::copy(fs::path(EV_SOURCE_DIR) / "assets", content / "assets", fs::copy_options::recursive);
  fs::copy_file(fs::path(EV_SOURCE_DIR) / "manifest", content / "manifest");
  const fs::path user = home / "data/Corvanta/EmberVigil";
  fs::create_directories(user);
  std::ofstream(user / "paths.xml")
      << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<paths>\n\t<mods value=\"mods\"/>\n"
         "\t<save value=\"saves/\"/>\n</paths>\n";
  const DriveRun first = drive(
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title", home, content);
  const DriveRun second =
      drive("--until State_Title --click btn_saves --until State_SaveMenu", home, content);
  for (const DriveRun* run : {&first, &second}) {
    ASSERT_TRUE(WIFEXITED(run->status));
    ASSERT_EQ(WEXITSTATUS(run->status), 0) << run->out << run->err;
  }
  std::vector<std::string> held;
  for (const auto& entry : fs::directory_iterator(content))
    held.push_back(entry.path().filename().string());
  std::sort(held.begin(), held.end());
  EXPECT_EQ(held, (std::vector<std::string>{"assets", "manifest"}));
  EXPECT_TRUE(fs::is_regular_file(user / "saves/options.xml"));
  EXPECT_TRUE(fs::is_regular_file(user / "saves/locale.xml"));
  EXPECT_EQ(second.out.find("substate Popup_Localization"), std::string::npos)
      << "the second start reads the language the first kept: " << second.out;
}

}  // namespace
