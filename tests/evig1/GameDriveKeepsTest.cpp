// What a player is told and what stays with the game, played under the game driver: a battle's
// reward that the full inventory refuses, a tutorial closed once, what the window's close keeps,
// and a folders file naming relative folders when the game is started from another working
// folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

// Closing the window, as a window manager does, or SIGTERM, which SDL turns into its quit, ends
// the game with exit 0 and keeps what leaving the screen by its own way out keeps: the walk to
// the market on the map, a point spent on the party screen and not yet confirmed, a sword bought
// in the town. The map saved only as it opened and the others as they were left, so the next
// start went on at the ford, the point unspent and the scrap still in hand.
TEST(GameDriveKeeps, ClosingTheWindowOrTerminatingKeepsWhatTheScreensOwnWayOutKeeps) {
  using gameDriveRun::TO_THE_MAP_AFTER_THE_FORD;
  // The berserker's card at 1280x720 (its first visit shows the skill points' tutorial).
  const std::string berserker =
      " --click party_btn --frames 40 --point 240,182 --frames 20 --dismiss Popup_Tutorial"
      " btn_next --frames 20";
  struct Screen {
    const char* state;
    // From the map after the ford to something the screen holds unsaved, on it.
    std::string held;
    // From the map of the next start to where it shows.
    std::string back;
    std::string look;
    std::string kept;
  };
  const Screen screens[] = {
      {"State_Overworld", " --pearl 2 --frames 30", "", " --map",
       "pearl 2 ford_market visible=1 here=1"},
      // Cleave's orb.
      {"State_Party", berserker + " --point 790,425 --frames 20", berserker, " --texts",
       "\"Skills (1)\""},
      {"State_Town",
       " --pearl 2 --click btn_town --frames 30 --click btn_begin --until State_Town --frames 30"
       " --dismiss Popup_Tutorial btn_next --frames 10 --click btn_item_0 --frames 40 --click"
       " shop/chk_equip_after --frames 10 --click shop/merch1/backing --frames 10 --click"
       " shop/merch1/btn_buy --frames 30",
       "", " --party", "party gold=37 inventory=2"},
  };
  for (const Screen& screen : screens)
    for (const char* end : {" --close", " --terminate"}) {
      SCOPED_TRACE(std::string(screen.state) + end);
      const testfiles::TempFolder homeTemp("evig-keeps-close");
      const DriveRun closed = drive(TO_THE_MAP_AFTER_THE_FORD + screen.held + screen.look + end +
                                        " -- -nosplash -window 1280x720",
                                    homeTemp.path());
      ASSERT_TRUE(WIFEXITED(closed.status)) << closed.out << closed.err;
      ASSERT_EQ(WEXITSTATUS(closed.status), 0) << closed.out << closed.err;
      const auto lines = linesOf(closed.out);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.back(), "exit 0") << closed.out;
      EXPECT_EQ(lastState(lines), std::string("state ") + screen.state) << closed.out;
      ASSERT_NE(closed.out.find(screen.kept), std::string::npos) << "held: " << closed.out;
      EXPECT_EQ(closed.err.find("rror"), std::string::npos) << closed.err;

      const DriveRun next = drive(
          "--until State_Title --frames 60 --click btn_saves --until State_SaveMenu --frames 30"
          " --click slot_1/btn_play --until State_Overworld --frames 60" + screen.back +
              screen.look + " -- -nosplash -window 1280x720",
          homeTemp.path());
      ASSERT_TRUE(WIFEXITED(next.status));
      ASSERT_EQ(WEXITSTATUS(next.status), 0) << next.out << next.err;
      EXPECT_NE(next.out.find(screen.kept), std::string::npos) << "kept: " << next.out;
    }
}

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
