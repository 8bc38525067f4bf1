// A keys or pad player does what a mouse player does, driven from the game's start-up by keys
// and pad buttons and read by the driver's --finger, --texts and --party steps: a name typed in
// a field is edited by its own keys, the skills' text reads what the hand stands on, the menu
// key opens the battle's menu, and the one hand shows what the next press presses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "FingerReport.h"
#include "GameDriveRun.h"

namespace {

using fingerReport::FingerAt;
using fingerReport::fingerReports;
using fingerReport::fingers;
using gameDriveRun::DriveRun;
using gameDriveRun::drive;

using gameDriveRun::TO_THE_MAP;
using gameDriveRun::TO_THE_MAP_AFTER_THE_FORD;

// Each key pressed, with a few frames after it.
std::string keys(std::initializer_list<const char*> names) {
  std::string out;
  for (const char* name : names) out += std::string(" --key ") + name + " --frames 3";
  return out;
}

// The quoted text of the widget `id` in a --texts report, or "(none)".
std::string textOf(const std::vector<std::string>& report, const std::string& id) {
  const std::string head = "text " + id + " ";
  for (const std::string& line : report)
    if (line.rfind(head, 0) == 0) {
      const size_t quote = line.find('"');
      return line.substr(quote + 1, line.rfind('"') - quote - 1);
    }
  return "(none)";
}

DriveRun driven(const std::string& road, const char* size) {
  return drive(road + " -- -nosplash -window " + size);
}

// The drive ended well.
void ranToItsEnd(const DriveRun& run) {
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
}

// From the map into the ford's battle, its first tutorial closed: by clicks, or by the pad (A on
// the site, its preview's Begin, A through the tutorial's pages).
const char* const CLICKS_TO_THE_BATTLE =
    " --click btn_battle --frames 30 --click btn_begin --until State_Battle --dismiss"
    " Popup_Tutorial btn_next --frames 100";
const char* const PAD_TO_THE_BATTLE =
    " --pad a --frames 60 --pad dpdown --pad dpright --pad dpright --pad a --until State_Battle"
    " --frames 60 --pad a --frames 20 --pad a --frames 20";

// The party screen's Rename, reached by the keys: the keeper's card is chosen, Right goes to
// Equip and Down to Rename, whose Return opens the dialog over the name.
const std::string TO_THE_RENAME =
    std::string(TO_THE_MAP) + " --click party_btn --frames 40 --hover 5,5" +
    keys({"Down", "Right", "Down", "Return"}) + " --frames 30";

// In the rename dialog the field keeps the keys it edits with: the letters W, A, S and D type
// (they steer the pointer elsewhere, and took the hand away), BackSpace takes back the letter
// before the caret (it closed the dialog), Left moves the caret, and the hand stays on the
// field's stop, where it opened, whose Return keeps the name as typed, shown as it is read back.
// Escape leaves with the name as it was, the hand back on Rename.
TEST(GameDriveHand, TheRenameFieldTakesItsEditingKeysAndEscapeLeaves) {
  const std::string typed = TO_THE_RENAME +
                            keys({"w", "a", "s", "d", "BackSpace", "BackSpace", "Left", "x"}) +
                            " --finger --texts --key Return --frames 30 --party";
  const std::string left = TO_THE_RENAME + keys({"w", "Escape"}) + " --frames 30 --finger --party";
  for (const char* size : gameDriveRun::HAND_SIZES) {
    SCOPED_TRACE(size);
    const DriveRun run = driven(typed, size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    const std::vector<FingerAt> hand = fingers(run.out, "Popup_InputText");
    ASSERT_EQ(hand.size(), 1u) << run.out;
    EXPECT_EQ(hand[0].widget, "input_name_pick") << "the letters took the hand away";
    const auto reports = fingerReport::textReports(run.out);
    ASSERT_FALSE(reports.empty()) << run.out;
    EXPECT_EQ(textOf(reports.back(), "input_name"), "Wrenwxa") << "shown as read back: " << run.out;
    EXPECT_NE(run.out.find("party mcguffin keeper name=\"Wrenwxa\""), std::string::npos)
        << "Return on the field kept the name typed: " << run.out;

    const DriveRun escaped = driven(left, size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(escaped));
    EXPECT_NE(escaped.out.find("party mcguffin keeper name=\"Wren\""), std::string::npos)
        << escaped.out;
    const std::vector<FingerAt> back = fingers(escaped.out, "State_Party");
    ASSERT_EQ(back.size(), 1u) << escaped.out;
    EXPECT_EQ(back[0].widget, "redesign") << "Escape left the dialog: " << escaped.out;
  }
}

// On the party screen's skills the text reads the skill the hand stands on, from the orb Down
// reaches past Rename, the armour slot and Blink (Zap): the box kept "Point at a skill to read about it." (or the skill the pointer
// last touched) until Return had spent a point there.
TEST(GameDriveHand, TheSkillTextReadsTheSkillTheHandStandsOn) {
  const std::string road = std::string(TO_THE_MAP) +
                           " --click party_btn --frames 40 --hover 5,5" +
                           keys({"Down", "Down", "Down", "Down", "Down"}) + " --finger --texts" +
                           keys({"Right"}) + " --finger --texts";
  for (const char* size : gameDriveRun::HAND_SIZES) {
    SCOPED_TRACE(size);
    const DriveRun run = driven(road, size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    const std::vector<FingerAt> on = fingers(run.out, "State_Party");
    const auto seen = fingerReport::textReports(run.out);
    ASSERT_EQ(on.size(), 2u) << run.out;
    ASSERT_EQ(seen.size(), 2u) << run.out;
    EXPECT_EQ(textOf(seen[0], "txt_skill_name"), "ZAP") << "the hand's first orb";
    EXPECT_EQ(textOf(seen[1], "txt_skill_name"), "CALM") << "the orb right of it";
    EXPECT_GT(on[1].on.x, on[0].on.x) << "the hand went right of the zap's orb";
  }
}

// Escape, bound to "menu" and shown as "Menu: Esc", opens the battle's pause menu at once, as
// the pad's Start does with the pad chosen.
TEST(GameDriveHand, TheMenuKeyOpensTheBattlesPauseMenu) {
  const std::string battle = std::string(TO_THE_MAP) +
                             " --click btn_battle --frames 30 --click btn_begin --until"
                             " State_Battle --dismiss Popup_Tutorial btn_next --frames 30";
  for (const char* press : {"--key Escape", "--pad start"}) {
    SCOPED_TRACE(press);
    const DriveRun run = driven(battle + " " + press + " --frames 30 --battle", "1920x1080");
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    const size_t in = run.out.find("state State_Battle");
    ASSERT_NE(in, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("substate State_Options", in), std::string::npos) << run.out;
  }
}

// The key that opens a menu closes it: Escape again left the world map's menu and the
// battle's pause menu open (only BackSpace and the pad's B closed them); so does the pad's
// button that opened it (the map's X, the battle's Start).
TEST(GameDriveHand, TheKeyThatOpensAMenuClosesIt) {
  const std::string battle = CLICKS_TO_THE_BATTLE;
  const std::string padBattle = PAD_TO_THE_BATTLE;
  struct Menu {
    const char* name;
    const char* options;
    std::string road, press, opened;
  };
  const Menu menus[] = {
      {"the map's menu by Escape", "", TO_THE_MAP, "--key Escape", "Popup_OverworldMenu"},
      {"the map's menu by X", gameDriveRun::PAD_CHOSEN, gameDriveRun::TO_THE_MAP_BY_PAD,
       "--pad x", "Popup_OverworldMenu"},
      {"the pause menu by Escape", "", std::string(TO_THE_MAP) + battle, "--key Escape",
       "State_Options"},
      {"the pause menu by Start", gameDriveRun::PAD_CHOSEN,
       std::string(gameDriveRun::TO_THE_MAP_BY_PAD) + padBattle, "--pad start", "State_Options"},
  };
  for (const Menu& m : menus) {
    SCOPED_TRACE(m.name);
    const testfiles::TempFolder home("evig-hand-menu");
    if (*m.options) gameDriveRun::writeOptions(home.path(), m.options);
    const DriveRun run = drive(m.road + " " + m.press + " --frames 30 --finger " + m.press +
                                   " --frames 30 --finger -- -nosplash -window 1280x720",
                               home.path());
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    const auto reports = fingerReports(run.out, m.opened == "State_Options" ? "State_Battle"
                                                                            : "State_Overworld");
    ASSERT_EQ(reports.size(), 2u) << run.out;
    ASSERT_EQ(reports[0].size(), 2u) << "the menu opened: " << run.out;
    EXPECT_EQ(reports[0][1].name, m.opened);
    EXPECT_EQ(reports[1].size(), 1u) << "the second press closed it: " << run.out;
  }
}

// A new game with gold to spend, the ford won, in the ford market's town.
std::string toTheTownWithGold() { return gameDriveRun::toTheTownWithScrap(); }

// From the town with gold: an archer hired, the market left, the second battle won.
std::string toTheSecondBattleWithAnArcher() {
  return toTheTownWithGold() +
         " --click btn_recruit --frames 60 --click recruit/recruit_tab2 --frames 30 --click"
         " recruit/recruit_hire_btn --dismiss Popup_Confirmation btn_affirm --until State_YouGot"
         " --frames 30 --click btn_continue --until State_Town --frames 60 --click"
         " recruit/recruit_close --frames 30 --click btn_leave --until State_Overworld --frames 300"
         " --pearl 3 --frames 100 --dismiss Popup_Tutorial btn_next --frames 30 --click btn_battle"
         " --frames 30 --click btn_begin --until State_Battle --frames 60 --dismiss Popup_Tutorial"
         " btn_next --frames 30 --call instaVictory";
}

// Buying by the keys with "Equip right after buying" ticked: the shop, its axes, the hand
// axe's row and its Buy open the quick-equip dialog with the hand on the berserker's row (it
// stood on Close, and the row took no arrow and no Tab); Return chooses him, Down goes to
// Okay, whose Return buys the axe onto him.
TEST(GameDriveHand, TheQuickEquipDialogsHeroIsChosenByTheKeys) {
  const std::string road = toTheTownWithGold() + " --hover 5,5" + keys({"Down", "Return"}) +
                           " --frames 30" + keys({"Right", "Return", "Down", "Down", "Return"}) +
                           " --frames 30" + keys({"Right", "Return"}) + " --frames 30 --finger" +
                           keys({"Return", "Down"}) + " --finger --key Return --frames 30 --party";
  for (const char* size : gameDriveRun::HAND_SIZES) {
    SCOPED_TRACE(size);
    const DriveRun run = driven(road, size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    std::vector<std::string> hand;
    for (const FingerAt& at : fingers(run.out, "Popup_QuickEquip")) hand.push_back(at.widget);
    EXPECT_EQ(hand, (std::vector<std::string>{"hero_1", "btn_okay"})) << run.out;
    EXPECT_NE(run.out.find("party berserker ox name=\"Stranger\" level=3 xp=57 items=weapon-axe-1"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("party gold=66 inventory=2"), std::string::npos) << "paid 45";
  }
}

// Every question that loses something opens with the keys' and the pad's hand on the choice
// that keeps, so one press more keeps: "Delete this game?" opened on Yes, whose second A lost
// the slot, and so did the battle's restart and quit, and the recruit's hire spent its scrap.
// Each is asked by the device's own press on the button that asks (the keys' Return with the
// pointer on it, as a mouse player presses it too).
TEST(GameDriveHand, EveryQuestionThatLosesSomethingOpensOnTheChoiceThatKeeps) {
  const std::string battle = std::string(TO_THE_MAP) + CLICKS_TO_THE_BATTLE + " --key Escape --frames 30";
  const std::string padBattle = std::string(gameDriveRun::TO_THE_MAP_BY_PAD) + PAD_TO_THE_BATTLE +
                                " --pad start --frames 30";
  struct Question {
    const char* name;
    const char* options;
    std::string road;  // ends with the press that asks
  };
  const Question questions[] = {
      {"delete a game", "",
       std::string(TO_THE_MAP) +
           " --click quit_btn --until State_Title --click btn_saves --until State_SaveMenu"
           " --frames 30 --hover slot_1/btn_delete --frames 3 --key Return"},
      {"delete a game by the pad", gameDriveRun::PAD_CHOSEN,
       std::string(gameDriveRun::TO_THE_MAP_BY_PAD) +
           " --pad b --until State_Title --frames 60 --pad a --until State_SaveMenu --frames 30 --pad dpdown --frames 3"
           " --pad dpright --frames 3 --pad a"},
      {"restart the battle", "", battle + " --hover btn_restart --frames 3 --key Return"},
      {"quit the battle", "", battle + " --hover btn_quit --frames 3 --key Return"},
      {"restart the battle by the pad", gameDriveRun::PAD_CHOSEN,
       padBattle + " --pad dpdown --frames 3 --pad a"},
      {"quit the battle by the pad", gameDriveRun::PAD_CHOSEN,
       padBattle + " --pad dpdown --frames 3 --pad dpdown --frames 3 --pad a"},
      {"hire a recruit", "",
       toTheTownWithGold() +
           " --click btn_recruit --frames 60 --hover recruit/recruit_hire_btn --frames 3"
           " --key Return"},
  };
  for (const Question& q : questions)
    for (const char* size : gameDriveRun::PRESS_SIZES) {
      SCOPED_TRACE(std::string(q.name) + " " + size);
      const testfiles::TempFolder home("evig-hand-question");
      if (*q.options) gameDriveRun::writeOptions(home.path(), q.options);
      const DriveRun run =
          drive(q.road + " --frames 30 --finger -- -nosplash -window " + size, home.path());
      ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
      const std::vector<FingerAt> on = fingers(run.out, "Popup_Confirmation");
      ASSERT_EQ(on.size(), 1u) << run.out;
      EXPECT_EQ(on[0].widget, "btn_cancel") << run.out;
    }
}

// On a dialog the mouse opened, the first Return presses the widget its hand opens on (it only
// showed the hand): each question here closes on its choice that keeps at one Return.
TEST(GameDriveHand, OnADialogTheMouseOpenedTheFirstReturnPresses) {
  struct Question {
    const char* name;
    std::string road;  // ends with the click that asks
  };
  const Question questions[] = {
      {"delete a game", std::string(TO_THE_MAP) +
                            " --click quit_btn --until State_Title --click btn_saves --until"
                            " State_SaveMenu --frames 30 --click slot_1/btn_delete"},
      {"hire a recruit", toTheTownWithGold() + " --click btn_recruit --frames 60 --click"
                                               " recruit/recruit_hire_btn"},
  };
  for (const Question& q : questions)
    for (const char* size : gameDriveRun::PRESS_SIZES) {
      SCOPED_TRACE(std::string(q.name) + " " + size);
      const DriveRun run = driven(q.road + " --frames 30 --finger --key Return --frames 30"
                                           " --finger --party",
                                  size);
      ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
      const size_t asked = run.out.find("finger Popup_Confirmation none");
      ASSERT_NE(asked, std::string::npos) << "the click opened the question: " << run.out;
      EXPECT_EQ(run.out.find("finger Popup_Confirmation", asked + 1), std::string::npos)
          << "one Return answered it: " << run.out.substr(asked);
      EXPECT_EQ(run.out.find("substate Popup_Confirmation", asked), std::string::npos);
      EXPECT_EQ(run.out.find("state State_YouGot", asked), std::string::npos) << "nobody hired";
    }
}

// The screens and dialogs in the order they came, without the transitions between them.
std::vector<std::string> screensOf(const std::string& out) {
  std::vector<std::string> seen;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    if ((kind == "state" || kind == "substate") && name != "State_Transition" &&
        name != "Transition")
      seen.push_back(name);
  }
  return seen;
}

// After a key, each screen and dialog shows the hand from its opening, so one Return presses
// what it shows: the title's Play, the save menu's New, the new game's Default, the hero's
// "Name your hero", the map's site, the preview's Begin (after the arrows), each of the ford's
// first tutorial pages, and after the battle the rewards' Continue (Down from Skills) and "You
// got ..."; each took two Returns, the first only showing the hand.
TEST(GameDriveHand, AfterAKeyOneReturnPressesWhatTheHandShowsFromTheOpening) {
  const std::string returnOnce = " --key Return --frames 60";
  std::string road =
      "--until State_LoadGame --frames 30" + keys({"Down", "Down", "Down", "Down", "Return"}) +
      " --until State_Title --frames 60";
  for (int i = 0; i < 5; ++i) road += returnOnce;
  road += keys({"Down", "Right", "Right", "Return"}) + " --frames 90" + returnOnce + returnOnce +
          " --finger --call instaVictory --until State_Party --frames 60 --finger" +
          keys({"Down"}) + returnOnce + returnOnce;
  for (const char* size : gameDriveRun::HAND_SIZES) {
    SCOPED_TRACE(size);
    const DriveRun run = driven(road, size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    EXPECT_EQ(screensOf(run.out),
              (std::vector<std::string>{"State_Init", "State_BattlePreLoad", "State_LoadGame",
                                        "Popup_Localization", "State_InitReplay", "State_Title",
                                        "State_SaveMenu", "Popup_NewGame", "State_YouGot",
                                        "State_Overworld", "Popup_MapPreview", "State_Battle",
                                        "Popup_Tutorial", "State_Party", "State_YouGot",
                                        "State_Overworld"}))
        << run.out;
    const std::vector<FingerAt> battle = fingers(run.out, "State_Battle");
    ASSERT_EQ(battle.size(), 1u) << run.out;
    EXPECT_NE(battle[0].widget, "none") << "the tutorial's two pages went by two Returns";
    const std::vector<FingerAt> party = fingers(run.out, "State_Party");
    ASSERT_EQ(party.size(), 1u) << run.out;
    EXPECT_NE(party[0].widget, "none") << "the rewards show the hand at once";
  }
}

// The pointer keys (W, A, S, D) are the keys: after the zap aimed by them, or one of them
// pressed after the hand's arrow, the rewards that open after the battle show the hand from
// their opening, so the first Return presses; they showed none, the steered pointer taken for a
// mouse's move. After a move of the mouse they still open without it, the pointer the one cue.
TEST(GameDriveHand, AfterThePointerKeysTheRewardsOpenWithTheHand) {
  struct Road {
    const char* name;
    const char* steps;  // in the battle, before it is won
    bool hand;
  };
  const Road roads[] = {
      {"the zap aimed by the pointer keys",
       " --key 1 --frames 5 --key w --frames 10 --key a --frames 30", true},
      {"a pointer key after the arrow", " --key Down --frames 5 --key d --frames 10", true},
      {"the mouse moved", " --hover 300,300 --frames 10", false},
  };
  for (const char* size : gameDriveRun::PRESS_SIZES)
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.name) + " " + size);
      const DriveRun run = driven(std::string(TO_THE_MAP) + CLICKS_TO_THE_BATTLE + road.steps +
                                      " --call instaVictory --until State_Party --frames 60 --finger",
                                  size);
      ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
      const std::vector<FingerAt> party = fingers(run.out, "State_Party");
      ASSERT_EQ(party.size(), 1u) << run.out;
      if (road.hand)
        EXPECT_NE(party[0].widget, "none") << run.out;
      else
        EXPECT_EQ(party[0].widget, "none") << run.out;
    }
}

// The steps of a device that move the hand and press what it shows.
struct Presser {
  const char* name;
  const char* options;  // the settings file, "" for none
  std::string toTheMap;
  std::string show;  // what shows the hand from the map's opening
  const char *down, *right, *left, *press;
};

std::string times(int n, const std::string& step) {
  std::string out;
  for (int i = 0; i < n; ++i) out += " " + step + " --frames 3";
  return out;
}

const Presser PRESSERS[] = {
    {"pad", gameDriveRun::PAD_CHOSEN, gameDriveRun::TO_THE_MAP_BY_PAD, "", "--pad dpdown",
     "--pad dpright", "--pad dpleft", "--pad a"},
    {"keys", "", std::string(TO_THE_MAP) + " --hover 5,5", " --key Down --frames 3", "--key Down",
     "--key Right", "--key Left", "--key Return"},
};

// The steps driven at the size from a home holding the settings file `options` ("" for none).
DriveRun drivenWith(const char* options, const std::string& steps, const char* size) {
  const testfiles::TempFolder home("evig-hand-press");
  if (*options) gameDriveRun::writeOptions(home.path(), options);
  return drive(steps + " -- -nosplash -window " + size, home.path());
}

DriveRun pressedBy(const Presser& by, const std::string& steps, const char* size) {
  return drivenWith(by.options, steps, size);
}

// On the world map's bar the pad's A and the keys' Return press the button the hand shows,
// from the map's first press on: walked from the bar's right end, each button does its own.
// The pad's first A opened the site's preview whatever the hand showed (the map's select
// opened the site; only the menu set a dialog left in force pressed the hand).
TEST(GameDriveHand, OnTheMapsBarAAndReturnPressWhatTheHandShows) {
  struct Button {
    const char* widget;
    const char* after;  // what the press shows in the report after it
  };
  // From the bar's right end, each a Left further.
  const Button bar[] = {
      {"sfx_btn", "mute_sfx=1"},       {"music_btn", "mute_music=1"},
      {"bonus_btn", "substate Popup_BonusMissions"}, {"tips_btn", "substate Popup_Tips"},
      {"options_btn", "State_Options"}, {"movies_btn", "substate Popup_Movies"},
      {"journal_btn", "substate Popup_Journal"},     {"party_btn", "state State_Party"},
      {"quit_btn", "state State_Title"},
  };
  for (const Presser& by : PRESSERS)
    for (const char* size : gameDriveRun::PRESS_SIZES)
      for (size_t left = 0; left < std::size(bar); ++left) {
        const Button& b = bar[left];
        SCOPED_TRACE(std::string(by.name) + " " + size + " " + b.widget);
        const std::string road = by.toTheMap + by.show + times(1, by.down) +
                                 times(4, by.right) + times(static_cast<int>(left), by.left) +
                                 " --finger " + by.press + " --frames 60 --report";
        const DriveRun run = pressedBy(by, road, size);
        ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
        const std::vector<FingerAt> on = fingers(run.out, "State_Overworld");
        ASSERT_FALSE(on.empty()) << run.out;
        ASSERT_EQ(on.back().widget, b.widget) << run.out;
        const size_t pressed = run.out.rfind("finger State_Overworld");
        EXPECT_NE(run.out.find(b.after, pressed), std::string::npos) << run.out.substr(pressed);
        EXPECT_EQ(run.out.find("Popup_MapPreview", pressed), std::string::npos)
            << "the press opened the site: " << run.out.substr(pressed);
      }
}

// The menus over the battle and over the scrolled map, each walked down from the hand's opening.
struct MenuButton {
  const char* widget;
  const char* after;  // what the report after the press shows; null: the menu closed
};
struct Menu {
  const char* name;  // as a row's name
  const char* layer;
  std::string byPad, byKeys;  // to the menu, the hand on its first button
  std::vector<MenuButton> buttons;
};

const std::vector<Menu>& menusOverTheBattleAndTheMap() {
  static const std::vector<Menu> menus = [] {
    const std::string pauseByPad = std::string(gameDriveRun::TO_THE_MAP_BY_PAD) +
                                   PAD_TO_THE_BATTLE + " --pad start --frames 30";
    const std::string pauseByKeys = std::string(TO_THE_MAP) + CLICKS_TO_THE_BATTLE +
                                    " --hover 5,5 --key Escape --frames 30";
    return std::vector<Menu>{
        {"Pause", "State_Options", pauseByPad, pauseByKeys,
         {{"btn_options", "finger State_Options btn_audio"},
          {"btn_restart", "\"Restart the battle?\""},
          {"btn_quit", "\"Quit the battle?\""},
          {"btn_close", nullptr}}},
        {"PausesOptions", "State_Options", pauseByPad + " --pad a --frames 30",
         pauseByKeys + " --key Return --frames 30",
         {{"btn_audio", "substate Popup_Options_SubMenu_Audio"},
          {"btn_controls", "substate Popup_Options_SubMenu_Controls"},
          {"btn_access", "substate Popup_Options_SubMenu_Accessibility"},
          {"btn_achievements", "substate Popup_Options_SubMenu_Achievements"},
          {"btn_back", "finger State_Options btn_options"}}},
        // A page over the battle: its first widget is the music's stepper.
        {"PausesSoundPage", "Popup_Options_SubMenu_Audio",
         pauseByPad + " --pad a --frames 30 --pad a --frames 30",
         pauseByKeys + " --key Return --frames 30 --key Return --frames 30",
         {{"?", "music=0.85"}}},
        {"Map", "Popup_OverworldMenu",
         std::string(gameDriveRun::TO_THE_MAP_BY_PAD) + " --pad x --frames 30",
         std::string(TO_THE_MAP) + " --hover 5,5 --key Escape --frames 30",
         {{"btn_party", "state State_Party"},
          {"btn_options", "substate State_Options"},
          {"btn_tips", "substate Popup_Tips"},
          {"btn_bonus", "substate Popup_BonusMissions"},
          {"btn_movies", "substate Popup_Movies"},
          {"btn_journal", "substate Popup_Journal"},
          {"btn_cancel", nullptr}}},
    };
  }();
  return menus;
}

// A row: a menu, its presser and a window size, every button of the menu in turn.
struct MenuPress {
  size_t menu, by, size;
};

std::vector<MenuPress> menuPresses() {
  std::vector<MenuPress> rows;
  for (size_t menu = 0; menu < menusOverTheBattleAndTheMap().size(); ++menu)
    for (size_t by = 0; by < std::size(PRESSERS); ++by)
      for (size_t size = 0; size < std::size(gameDriveRun::PRESS_SIZES); ++size)
        rows.push_back({menu, by, size});
  return rows;
}

std::string menuPressName(const ::testing::TestParamInfo<MenuPress>& info) {
  return std::string(menusOverTheBattleAndTheMap()[info.param.menu].name) + "By" +
         (info.param.by == 0 ? "Pad" : "Keys") + "At" +
         std::string(gameDriveRun::PRESS_SIZES[info.param.size]);
}

// As the row's name, in gtest's listing (ctest's name of the row).
void PrintTo(const MenuPress& row, std::ostream* os) {
  *os << menuPressName(::testing::TestParamInfo<MenuPress>(row, 0));
}

class GameDriveHandMenus : public ::testing::TestWithParam<MenuPress> {};

// Over the battle and over the scrolled map, each menu's buttons take the pad's A and the keys'
// Return at every size: walked down from the hand's opening, each does its own. The pause
// menu's A pressed nothing from 1280x720 on (the hand's own press went to the button's place in
// the battle's view, which stands 160 pixels into the window), and the map's menu took no A at
// any size (its select never reached the hand).
TEST_P(GameDriveHandMenus, TheMenusOverTheBattleAndTheMapTakeAAndReturnOnEveryButton) {
  const Menu& menu = menusOverTheBattleAndTheMap()[GetParam().menu];
  const Presser& by = PRESSERS[GetParam().by];
  const char* size = gameDriveRun::PRESS_SIZES[GetParam().size];
  for (size_t down = 0; down < menu.buttons.size(); ++down) {
    const MenuButton& b = menu.buttons[down];
    SCOPED_TRACE(std::string(menu.name) + " " + by.name + " " + size + " " + b.widget);
    const bool pad = *by.options != 0;
    const std::string road = (pad ? menu.byPad : menu.byKeys) +
                             times(static_cast<int>(down), by.down) + " --finger " + by.press +
                             " --frames 40 --finger --texts --report";
    const DriveRun run = pressedBy(by, road, size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    const std::vector<FingerAt> on = fingers(run.out, menu.layer);
    ASSERT_FALSE(on.empty()) << run.out;
    ASSERT_EQ(on[0].widget, b.widget) << "the hand on the button pressed: " << run.out;
    const size_t pressed = run.out.find(std::string("finger ") + menu.layer);
    if (b.after)
      EXPECT_NE(run.out.find(b.after, pressed + 1), std::string::npos) << run.out.substr(pressed);
    else
      EXPECT_EQ(on.size(), 1u) << "the menu closed: " << run.out.substr(pressed);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryButton, GameDriveHandMenus, ::testing::ValuesIn(menuPresses()),
                         menuPressName);

// A pad plugged in while a screen is open walks its hand as one plugged in from the start:
// the d-pad moved no hand until the next screen (the cursor took the new pad but dropped the
// screen's menu inputs, which were bound to the pads known when the screen was set up).
TEST(GameDriveHand, APadPluggedInOnAnOpenScreenWalksTheHandAsOneThereFromTheStart) {
  struct Screen {
    const char* name;
    const char* road;  // from the map, by the mouse
  };
  const Screen screens[] = {
      {"State_Overworld", ""},
      {"State_Party", " --click party_btn --until State_Party --frames 40"},
  };
  const std::string presses =
      " --finger --pad dpdown --frames 10 --finger --pad dpright --frames 10 --finger"
      " --pad dpleft --frames 10 --finger";
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    std::vector<std::string> atStart, onTheScreen;
    for (const bool fromTheStart : {true, false}) {
      std::vector<std::string>& walked = fromTheStart ? atStart : onTheScreen;
      const testfiles::TempFolder home("evig-hand-plug");
      gameDriveRun::writeOptions(home.path(), gameDriveRun::PAD_CHOSEN);
      const std::string road = std::string(fromTheStart ? "--stick 0,0 " : "") + TO_THE_MAP +
                               screen.road + presses;
      const DriveRun run = drive(road + " -- -nosplash -window 1280x720", home.path());
      ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
      for (const FingerAt& f : fingers(run.out, screen.name))
        walked.push_back(f.widget);
      ASSERT_EQ(walked.size(), 4u) << run.out;
    }
    EXPECT_NE(atStart[1], atStart[0]) << "the d-pad moves the hand";
    EXPECT_EQ(onTheScreen, atStart);
  }
}

// The map's exit (the bar's Quit, the pad's B) leaves for the title at once, asking nothing, and
// loses nothing: the game goes on where the hero walked to. The map saved as it opened only, so
// a walk to the market and B went on at the ford.
TEST(GameDriveHand, TheMapsExitLeavesAtOnceAndTheGameGoesOnWhereTheHeroWalked) {
  struct Exit {
    const char* name;
    const char* options;
    const char* press;
  };
  const Exit exits[] = {{"the bar's Quit", "", "--click quit_btn"},
                        {"the pad's B", gameDriveRun::PAD_CHOSEN, "--pad b"}};
  for (const Exit& e : exits) {
    SCOPED_TRACE(e.name);
    const testfiles::TempFolder home("evig-hand-exit");
    if (*e.options) gameDriveRun::writeOptions(home.path(), e.options);
    // The controller plugged in from the start, as a pad player's is.
    const DriveRun run = drive(
        "--stick 0,0 " + TO_THE_MAP_AFTER_THE_FORD + " --pearl 2 --frames 30 " + e.press +
            " --until State_Title --frames 60 --click btn_saves --until State_SaveMenu --frames 30"
            " --click slot_1/btn_play --until State_Overworld --frames 60 --map"
            " -- -nosplash -window 1280x720",
        home.path());
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    EXPECT_EQ(run.out.find("substate Popup_Confirmation"), std::string::npos)
        << "the exit asked: " << run.out;
    EXPECT_NE(run.out.find("pearl 2 ford_market visible=1 here=1"), std::string::npos)
        << "the game goes on at the market: " << run.out;
  }
}

// A walk to the market led by the pad's stick, or by the keys' pointer (steered there, then
// Return on the site), ends with the hand on the site's ENTER, which the next press (the pad's
// A, or Return) opens: the
// hand was drawn on Quit (whose Return leaves for the title) or hidden while A opened the town.
// The pointer's walk is steered from the market's node at each size.
TEST(GameDriveHand, AWalkByTheStickOrTheKeysPointerEndsWithTheHandOnTheSitesButton) {
  struct Walk {
    const char* size;
    const char* steps;
    const char* press;  // the device's own: the stick made the pad the device
  };
  const Walk walks[] = {
      {"1280x720", " --stick -1,-0.7 --frames 20 --stick 0,0 --frames 200", " --pad a"},
      {"1920x1080", " --stick -1,-0.7 --frames 20 --stick 0,0 --frames 200", " --pad a"},
      {"1280x720", " --hover 581,320 --frames 2 --key w --frames 2 --key Return --frames 200",
       " --key Return"},
      {"1920x1080", " --hover 843,458 --frames 2 --key w --frames 2 --key Return --frames 200",
       " --key Return"},
  };
  for (const Walk& walk : walks) {
    SCOPED_TRACE(std::string(walk.size) + walk.steps);
    const DriveRun run = driven(
        TO_THE_MAP_AFTER_THE_FORD + walk.steps + " --map --finger" + walk.press + " --frames 40",
        walk.size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    EXPECT_NE(run.out.find("pearl 2 ford_market visible=1 here=1"), std::string::npos) << run.out;
    const std::vector<FingerAt> on = fingers(run.out, "State_Overworld");
    ASSERT_EQ(on.size(), 1u) << run.out;
    EXPECT_EQ(on[0].widget, "btn_town");
    EXPECT_NE(run.out.find("substate Popup_MapPreview", run.out.find("finger State_Overworld")),
              std::string::npos)
        << "Return opened the town's preview: " << run.out;
  }
}

// Every site's preview opens with the hand on one widget, by the keys as by the pad, at every
// size and on every visit: the star chosen for the player (Normal, once the ford is won on
// Easy), Begin on a site's page without stars (the town's), a bonus mission's first enemy. The
// keys' hand opened the town's on Cancel where the pad's opened it on Begin, and a bonus
// mission's on the first enemy in reading order, the second at 1920x1080.
TEST(GameDriveHand, EverySitesPreviewOpensOnOneWidgetByEitherDeviceOnEveryVisit) {
  struct Device {
    const char* name;
    const char* options;
    const char* plugged;  // the controller plugged in from the start, as a pad player's is
    std::string steps;
    std::vector<std::string> expected;
  };
  const std::string keysOpenTwice = " --key Return --frames 40 --finger --key BackSpace --frames 30"
                                    " --key Return --frames 40 --finger --key BackSpace --frames 30";
  const std::string padOpenTwice = " --pad a --frames 40 --finger --pad b --frames 30"
                                   " --pad a --frames 40 --finger --pad b --frames 30";
  const Device devices[] = {
      {"keys", "", "",
       " --hover 5,5 --key Down --frames 3" + keysOpenTwice +
           " --pearl 2 --frames 30 --hover 5,5 --key Down --frames 3" + keysOpenTwice +
           " --click bonus_btn --frames 40 --key Down --frames 3" + keysOpenTwice,
       {"star_region_2", "star_region_2", "btn_begin", "btn_begin", "monster_region_0",
        "monster_region_0"}},
      {"pad", gameDriveRun::PAD_CHOSEN, "--stick 0,0 ",
       padOpenTwice + " --pearl 2 --frames 30" + padOpenTwice,
       {"star_region_2", "star_region_2", "btn_begin", "btn_begin"}},
  };
  for (const Device& by : devices)
    for (const char* size : gameDriveRun::PRESS_SIZES) {
      SCOPED_TRACE(std::string(by.name) + " " + size);
      const DriveRun run =
          drivenWith(by.options, by.plugged + TO_THE_MAP_AFTER_THE_FORD + by.steps, size);
      ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
      std::vector<std::string> opened;
      for (const FingerAt& f : fingers(run.out, "Popup_MapPreview")) opened.push_back(f.widget);
      EXPECT_EQ(opened, by.expected) << run.out;
    }
}

// A pad player (the pad chosen in the controls) entering the market's town finds the hand on
// its first button at once, and one A presses it: the town opened with no hand, and A showed
// none either, the pad's last input being read as the pointer's.
TEST(GameDriveHand, APadPlayersTownShowsTheHandAtOnceAndOneAPressesIt) {
  const std::string road = TO_THE_MAP_AFTER_THE_FORD +
                           " --pearl 2 --frames 30 --pad a --frames 40 --pad a --until State_Town"
                           " --frames 30 --finger --pad a --frames 30 --finger";
  for (const char* size : gameDriveRun::HAND_SIZES) {
    SCOPED_TRACE(size);
    const testfiles::TempFolder home("evig-hand-pad-town");
    gameDriveRun::writeOptions(home.path(), gameDriveRun::PAD_CHOSEN);
    const DriveRun run = drive(road + " -- -nosplash -window " + size, home.path());
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    const std::vector<FingerAt> town = fingers(run.out, "State_Town");
    ASSERT_EQ(town.size(), 2u) << run.out;
    EXPECT_EQ(town[0].widget, "btn_item_0") << "the town's hand at its opening";
    EXPECT_EQ(town[1].widget, "shop_tab1")
        << "one A opened the weapons' shop, the hand on its first tab (on Leave shop, the next A"
           " left it)";
  }
}

// A pad player in the recruit panel, the archer's tab chosen (its art has no colours, so Colours
// and its boxes hide): Down from the tab reaches Roll, and Down from Roll the Hire button's
// stand-in the purse shows, where it reached nothing, Hire lying far aslant under Roll.
TEST(GameDriveHand, APadPlayerGoesDownFromRollToHireInTheArchersPanel) {
  std::string road = TO_THE_MAP_AFTER_THE_FORD +
                     " --pearl 2 --frames 30 --pad a --frames 40 --pad a --until State_Town"
                     " --frames 30";
  for (const char* step : {"dpright", "dpright", "dpright", "a", "dpright", "a"})
    road += std::string(" --pad ") + step + " --frames 20";
  road += " --finger --pad dpdown --frames 3 --finger --pad dpdown --frames 3 --finger";
  for (const char* size : gameDriveRun::PRESS_SIZES) {
    SCOPED_TRACE(size);
    const DriveRun run = drivenWith(gameDriveRun::PAD_CHOSEN, road, size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    std::vector<std::string> walk;
    for (const FingerAt& f : fingers(run.out, "State_Town")) walk.push_back(f.widget);
    EXPECT_EQ(walk, (std::vector<std::string>{"recruit_tab2", "recruit_rand_name_btn",
                                              "recruit_cant_hire_btn"}))
        << run.out;
  }
}

// A bonus mission's preview by the keys and by the pad: Down from the enemy the hand opens on
// reaches the button under it (Cancel under the first enemy, Begin under the second), where it
// stayed, the buttons lying far aslant below the enemies.
TEST(GameDriveHand, DownFromABonusMissionsEnemyReachesTheButtonBelowIt) {
  struct Device {
    const char* name;
    const char* options;
    std::string steps;
  };
  const Device devices[] = {
      {"keys", "",
       TO_THE_MAP_AFTER_THE_FORD + " --click bonus_btn --frames 40" + keys({"Down", "Return"}) +
           " --frames 40 --finger" + keys({"Down"}) + " --finger"},
      {"pad", gameDriveRun::PAD_CHOSEN,
       "--stick 0,0 " + TO_THE_MAP_AFTER_THE_FORD +
           " --click bonus_btn --frames 40 --click btn_select --frames 40 --hover 5,5"
           " --pad dpdown --frames 3 --finger --pad dpdown --frames 3 --finger"},
  };
  for (const Device& by : devices)
    for (const char* size : gameDriveRun::PRESS_SIZES) {
      SCOPED_TRACE(std::string(by.name) + " " + size);
      const DriveRun run = drivenWith(by.options, by.steps, size);
      ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
      const std::vector<FingerAt> on = fingers(run.out, "Popup_MapPreview");
      ASSERT_EQ(on.size(), 2u) << run.out;
      ASSERT_EQ(on[0].widget.rfind("monster_region_", 0), 0u) << run.out;
      EXPECT_EQ(on[1].widget, on[0].widget == "monster_region_0" ? "btn_cancel" : "btn_begin")
          << "Down from " << on[0].widget << ": " << run.out;
    }
}

// The bonus missions' panel over their list: once it opens, its hand alone shows (the list's
// showed beside it and took the arrows), its first enemy's tooltip stands clear of that hand,
// and Back closes the panel, the list's hand back on the mission.
TEST(GameDriveHand, TheBonusMissionsPanelShowsOneHandAndItsTooltipClearOfIt) {
  const std::string road = TO_THE_MAP_AFTER_THE_FORD + " --click bonus_btn --frames 40" +
                           keys({"Down", "Return"}) + " --frames 40 --finger" + keys({"Down"}) +
                           " --finger --key BackSpace --frames 30 --finger";
  for (const char* size : gameDriveRun::HAND_SIZES) {
    SCOPED_TRACE(size);
    const DriveRun run = driven(road, size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    const auto reports = fingerReport::fingerReports(run.out, "State_Overworld");
    ASSERT_EQ(reports.size(), 3u) << run.out;
    for (size_t i = 0; i < 2; ++i) {
      const std::string step = "report " + std::to_string(i);
      ASSERT_EQ(reports[i].size(), 3u) << step << run.out;
      EXPECT_EQ(reports[i][1].name, "Popup_BonusMissions");
      EXPECT_EQ(reports[i][1].widget, "none") << step << ": the list's hand shows too";
      EXPECT_EQ(reports[i][2].name, "Popup_MapPreview");
      EXPECT_NE(reports[i][2].widget, "none") << step;
    }
    const std::vector<FingerAt> panel = fingers(run.out, "Popup_MapPreview");
    ASSERT_FALSE(panel.empty());
    ASSERT_FALSE(panel[0].title.empty()) << "the hand's enemy raised its tooltip: " << run.out;
    EXPECT_FALSE(fingerReport::overlaps(panel[0].tip, panel[0].hand))
        << "the tooltip lies over the hand";
    ASSERT_EQ(reports[2].size(), 2u) << run.out;
    EXPECT_EQ(reports[2][1].widget, "btn_select") << "back on the mission chosen";
  }
}

// What a player reads names the key or button of the device in force: the ford's first page its
// pause (the pad's key set binds none, and stops the battle by its menu button, Start: the page
// said "Press []"), and its wave page the press of Next (it said "Click the wave or Next" to a
// pad player too, naming no key).
TEST(GameDriveHand, TheFordsPagesNameTheKeysOfTheDeviceInForce) {
  const std::string road =
      std::string(TO_THE_MAP) +
      " --click btn_battle --frames 30 --click btn_begin --until State_Battle --frames 30"
      " --texts --dismiss Popup_Tutorial btn_next --frames 1400 --point 653,55 --point 653,142"
      " --square 4,4 --frames 900 --texts";
  struct Device {
    const char* options;
    const char* pause;
    const char* next;
  };
  const Device devices[] = {
      {"", "Press [SPACE] to stop the battle and think.",
       "Click the wave or Next (or press [ENTER] on Next) to go on."},
      {gameDriveRun::PAD_CHOSEN, "Press [START] to stop the battle and think.", "Press [A] on Next to go on."},
  };
  for (const Device& d : devices) {
    SCOPED_TRACE(d.pause);
    const testfiles::TempFolder home("evig-hand-texts");
    if (*d.options) gameDriveRun::writeOptions(home.path(), d.options);
    // At 800 x 600, where the road's points place the hero; the texts are the same at any size.
    const DriveRun run = drive(road + " -- -nosplash -window 800x600", home.path());
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    // The pages' bodies, each with whether it fits its box uncovered.
    std::vector<std::string> bodies;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("text body ", 0) != 0) continue;
      EXPECT_NE(line.find("fits=yes covered=no"), std::string::npos) << line;
      bodies.push_back(textOf({line}, "body"));
    }
    ASSERT_EQ(bodies.size(), 2u) << run.out;
    EXPECT_EQ(bodies[0].rfind(d.pause, 0), 0u) << bodies[0];
    EXPECT_EQ(bodies[1].rfind("Three down.", 0), 0u) << bodies[1];
    EXPECT_NE(bodies[1].find(d.next), std::string::npos) << bodies[1];
  }
}

// The boxes of the --fit report's pictures of `owner` whose id begins with `prefix`.
std::vector<fingerReport::Box> picturesOf(const std::string& out, const std::string& owner,
                                          const std::string& prefix) {
  std::vector<fingerReport::Box> boxes;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind, name, id, place, size;
    words >> kind >> name >> id >> place >> size;
    if (kind == "pic" && name == owner && id.rfind(prefix, 0) == 0)
      boxes.push_back(fingerReport::box(place, size));
  }
  return boxes;
}

// The hand does not cover what it points at: by a stepper's button it stands beside the whole
// stepper (it hid the Music's "80%", or the other button), and by the battle's Next, with no
// room left of it, over Next's own near part: shown on Next by the tutorial's closing Return,
// before the wave blocks were built, it stood right of Next, where the next wave's block
// glided under it. By the widgets at the view's right edge (the "more" counter, the last
// hero's slot, Menu) it stays inside the battle's view (flipped right, it was drawn past the
// view's edge, where nothing shows).
TEST(GameDriveHand, TheHandCoversNeitherAStepperNorTheNextWave) {
  for (const char* size : gameDriveRun::HAND_SIZES) {
    SCOPED_TRACE(size);
    const DriveRun audio =
        driven("--until State_LoadGame --frames 30 --click btn_affirm --until State_Title"
               " --frames 30 --click btn_options --frames 60 --click btn_audio --frames 60"
               " --hover 5,5" + keys({"Down"}) + " --finger --texts" + keys({"Right"}) +
                   " --finger --texts --fit",
               size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(audio));
    const std::vector<FingerAt> on = fingers(audio.out, "Popup_Options_SubMenu_Audio");
    ASSERT_EQ(on.size(), 2u) << audio.out;
    EXPECT_GT(on[1].on.x, on[0].on.x) << "Right went from the plus to the minus";
    for (const FingerAt& at : on) {
      EXPECT_FALSE(fingerReport::overlaps(at.hand, at.on)) << at.widget;
      EXPECT_FALSE(fingerReport::overlaps(at.hand, on[0].on)) << "over the plus";
      EXPECT_FALSE(fingerReport::overlaps(at.hand, on[1].on)) << "over the minus";
    }
    size_t read = 0;
    std::istringstream lines(audio.out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("text stepper_music/#0 ", 0) == 0) {
        ++read;
        EXPECT_NE(line.find(" covered=no "), std::string::npos) << line;
        EXPECT_NE(line.find(" \"80%\""), std::string::npos) << line;
      }
    EXPECT_EQ(read, 2u) << audio.out;

    // From the map by the keys alone: the site, the preview's Begin and the tutorial's two
    // pages; then the first wave's block glides up to Next.
    const DriveRun battle =
        driven(std::string(TO_THE_MAP) + keys({"Down", "Return"}) + " --frames 40" +
                   keys({"Down", "Right", "Right", "Return"}) +
                   " --until State_Battle --frames 60 --key Return --frames 60 --key Return"
                   " --frames 5 --finger --frames 400 --finger --fit" +
                   keys({"Right"}) + " --finger" + keys({"Down"}) + " --finger" + keys({"Down"}) +
                   " --finger",
               size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(battle));
    const std::vector<FingerAt> hud = fingers(battle.out, "State_Battle");
    std::vector<std::string> walk;
    for (const FingerAt& at : hud) walk.push_back(at.widget);
    ASSERT_EQ(walk, (std::vector<std::string>{"wave_next", "wave_next", "wave_more", "char_5",
                                              "options"}))
        << battle.out;
    // The finger's boxes are the battle camera's, the pictures the window's.
    const auto nextShown = picturesOf(battle.out, "State_Battle", "wave_next");
    ASSERT_FALSE(nextShown.empty()) << battle.out;
    const double dx = nextShown[0].x - hud[0].on.x, dy = nextShown[0].y - hud[0].on.y;
    auto shown = [&](const FingerAt& at) {
      fingerReport::Box hand = at.hand;
      hand.x += dx;
      hand.y += dy;
      return hand;
    };
    const auto blocks = picturesOf(battle.out, "State_Battle", "wave_bar/#");
    ASSERT_FALSE(blocks.empty()) << battle.out;
    const fingerReport::Box hand = shown(hud[1]);
    for (const auto& block : blocks)
      EXPECT_FALSE(fingerReport::overlaps(hand, block))
          << "the hand at " << hand.x << "," << hand.y << " lies over a wave's block at "
          << block.x << "," << block.y;
    // The battle's view stands in the window's middle; by the widgets at its right edge (the
    // "more" counter, the last hero's slot, Menu) the hand stays inside it.
    const double viewRight = std::stod(size) - dx;
    for (size_t i = 2; i < hud.size(); ++i) {
      const fingerReport::Box at = shown(hud[i]);
      EXPECT_LE(at.x + at.w, viewRight) << "drawn past the view's edge by " << hud[i].widget;
      EXPECT_GE(at.x, dx) << hud[i].widget;
    }
  }
}

// After a battle won with two classes in the party, the archers' cards stand in the second
// column, whose right edge is next to the rewards: by those cards the hand lies over none of
// the rewards' lines (flipped to the right of a slot it lay over "From the battle" and
// "Total"). The walk goes from the keeper's card to the card at the column's right edge and
// Down from it, where it stays: the column's empty places are no stops.
TEST(GameDriveHand, ByTheSecondColumnsSlotsTheHandLiesOffTheRewards) {
  const std::string road =
      toTheSecondBattleWithAnArcher() + " --until State_Party --frames 60 --party" +
      keys({"Up"}) + " --finger" + keys({"Left", "Right"}) + " --finger" + keys({"Down"}) +
      " --finger --fit";
  for (const char* size : gameDriveRun::HAND_SIZES) {
    SCOPED_TRACE(size);
    const DriveRun run = driven(road, size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    ASSERT_NE(run.out.find("party archer"), std::string::npos) << run.out;
    const std::vector<FingerAt> walk = fingers(run.out, "State_Party");
    const auto skills = picturesOf(run.out, "State_Party", "btn_skills");
    const auto panel = picturesOf(run.out, "State_Party", "rewards_panel");
    ASSERT_EQ(panel.size(), 1u) << run.out;
    ASSERT_EQ(skills.size(), 1u) << run.out;
    ASSERT_FALSE(walk.empty());
    ASSERT_EQ(walk[0].widget, "btn_skills") << run.out;
    // The finger's boxes are the screen camera's, the pictures the window's.
    const double dx = skills[0].x - walk[0].on.x, dy = skills[0].y - walk[0].on.y;
    int byThePanel = 0;
    for (const FingerAt& at : walk) {
      fingerReport::Box hand = at.hand;
      hand.x += dx;
      hand.y += dy;
      EXPECT_FALSE(fingerReport::overlaps(hand, panel[0]))
          << "the hand at " << hand.x << "," << hand.y << " by " << at.widget << " at "
          << at.on.x << "," << at.on.y;
      if (at.widget == "?") ++byThePanel;
    }
    EXPECT_GE(byThePanel, 2) << "the walk reached the second column's right card: " << run.out;
  }
}

// After a win the arrows walk the rewards screen as it is laid out, with one class or two: the
// tabs over the rewards' panel and its Continue are one column beside the cards, so Down from
// Skills goes to Continue and Up from there to Equip, Left from Skills into the first card,
// and Up from the top card stays on it, once the count of the battle's experience is done: the
// level-up's mark at its points bubble, drawn nowhere, is no stop (Up went onto it).
// With a second class's card under the tabs' row, Down from Skills went into the cards.
TEST(GameDriveHand, AfterAWinTheArrowsWalkTheRewardsAsTheyAreLaidOut) {
  struct Party {
    const char* name;
    std::string road;
  };
  const Party parties[] = {
      {"one class", std::string(TO_THE_MAP) +
                        " --click btn_battle --frames 30 --click btn_begin --until State_Battle"
                        " --dismiss Popup_Tutorial btn_next --frames 100 --call instaVictory"
                        " --until State_Party --frames 600"},
      {"two classes", toTheSecondBattleWithAnArcher() + " --until State_Party --frames 600"},
  };
  std::string walk = " --hover 5,5";
  for (const char* key : {"Up", "Down", "Up", "Left", "Left", "Up"})
    walk += keys({key}) + " --finger";
  for (const Party& party : parties)
    for (const char* size : gameDriveRun::PRESS_SIZES) {
      SCOPED_TRACE(std::string(party.name) + " " + size);
      const DriveRun run = driven(party.road + walk, size);
      ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
      const std::vector<FingerAt> at = fingers(run.out, "State_Party");
      ASSERT_EQ(at.size(), 6u) << run.out;
      EXPECT_EQ(at[0].widget, "btn_skills") << "the hand shown";
      EXPECT_EQ(at[1].widget, "continue") << "Down from Skills";
      EXPECT_EQ(at[2].widget, "btn_equip") << "Up from Continue, to the tab over it";
      EXPECT_EQ(at[3].widget, "btn_skills") << "Left from Equip";
      EXPECT_LT(at[4].on.x + at[4].on.w, at[3].on.x) << "Left from Skills, into a card";
      EXPECT_EQ(at[4].widget, at[5].widget) << "Up from the top card";
      EXPECT_EQ(at[4].on.x, at[5].on.x);
      EXPECT_EQ(at[4].on.y, at[5].on.y) << "the hand stays on the card";
      EXPECT_EQ(at[4].on.w, at[5].on.w) << "not on the level-up mark at the card's corner";
    }
}

// The full-screen switch builds the title and its options again with the video page open: the
// page shows its hand at once (it was hidden), and its Close leaves the options' hand on Video,
// where it stood before the switch (it came back on Audio, the first).
TEST(GameDriveHand, AfterTheFullScreenSwitchTheHandShowsAndComesBackOnVideo) {
  const std::string road =
      "--screen 1920x1080 --until State_LoadGame --frames 30 --click btn_affirm --until"
      " State_Title --frames 60 --hover 5,5" + keys({"Down", "Down", "Return"}) + " --frames 60" +
      keys({"Down", "Return"}) + " --frames 60 --key Return --frames 90 --finger" +
      keys({"Down", "Down", "Down", "Down", "Down", "Down"}) +
      " --finger --key Return --frames 60 --finger --report";
  const DriveRun run = driven(road, "1280x720");
  ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
  EXPECT_NE(run.out.find("fullscreen=1"), std::string::npos) << run.out;
  const std::vector<FingerAt> page = fingers(run.out, "Popup_Options_SubMenu_Video");
  ASSERT_EQ(page.size(), 2u) << run.out;
  EXPECT_NE(page[0].widget, "none") << "the page built again shows its hand";
  EXPECT_EQ(page[1].widget, "btn_close");
  const std::vector<FingerAt> options = fingers(run.out, "State_Options");
  ASSERT_EQ(options.size(), 3u) << run.out;
  EXPECT_EQ(options[2].widget, "btn_video") << run.out;
}

// The archer's art keeps its own colours: its Colours button, which changed nothing, does not
// show, where the berserker's does.
TEST(GameDriveHand, ColoursShowsOnlyForArtWithColours) {
  const DriveRun run =
      driven(toTheTownWithGold() + " --click btn_recruit --frames 40 --texts --click"
                                   " recruit/recruit_tab2 --frames 20 --texts",
             "1280x720");
  ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
  const size_t archer = run.out.find("\"Archer\"", run.out.find("text recruit_tab2"));
  const size_t second = run.out.rfind("texts State_Town");
  ASSERT_NE(second, std::string::npos);
  const size_t berserker = run.out.find("text recruit_rand_char_btn/label");
  EXPECT_LT(berserker, second) << "the berserker's Colours shows: " << run.out;
  EXPECT_EQ(run.out.find("text recruit_rand_char_btn/label", second), std::string::npos)
      << "the archer's Colours shows: " << run.out;
  EXPECT_NE(archer, std::string::npos);
}

// With the hero on the market's node, the keys' hand stands on the site's button after every
// screen over the map closes (the town left, the party screen, the options from the map's menu
// and the menu closed), at the design's size, the window's and 2560x1440, in both styles (a row
// each). In the HD style the map built again weighed its widgets before its view had scrolled
// there, and the hand stood on the bar's Quit, whose Return quit to the title.
struct MapsHandRow {
  const char* size;
  bool hd;
};

std::string mapsHandRowName(const MapsHandRow& row) {
  return std::string(row.hd ? "HD" : "Original") + "At" + row.size;
}

// As the row's name, in gtest's listing (ctest's name of the row).
void PrintTo(const MapsHandRow& row, std::ostream* os) { *os << mapsHandRowName(row); }

class GameDriveHandOnTheMap : public ::testing::TestWithParam<MapsHandRow> {};

TEST_P(GameDriveHandOnTheMap, TheMapsHandStandsOnTheHerosSiteAfterEveryScreenOverTheMap) {
  const std::string screens =
      " --pearl 2 --frames 120 --key Return --frames 30 --finger"
      // The town, through its preview, left by BackSpace.
      " --key Return --frames 30 --key Return --until State_Town --frames 60 --dismiss"
      " Popup_Tutorial btn_next --frames 10 --key BACKSPACE --until State_Overworld --frames 120"
      " --finger"
      // The party screen from the map's menu.
      " --key ESCAPE --frames 30 --key Return --until State_Party --frames 60 --key BACKSPACE"
      " --until State_Overworld --frames 120 --finger"
      // The options from the map's menu, which comes back on Options, and then closes.
      " --key ESCAPE --frames 30 --key Down --frames 10 --key Return --frames 60 --key BACKSPACE"
      " --frames 120 --key BACKSPACE --frames 60 --finger";
  const char* size = GetParam().size;
  const testfiles::TempFolder home("evig-hand");
  if (GetParam().hd)
    gameDriveRun::writeOptions(
        home.path(),
        "<options><video><graphics><sprites value=\"hd\"/></graphics></video></options>");
  const DriveRun run = drive(TO_THE_MAP_AFTER_THE_FORD + screens + " --screen " + size +
                                 " -- -nosplash -window " + size,
                             home.path());
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  const std::vector<FingerAt> on = fingers(run.out, "State_Overworld");
  ASSERT_EQ(on.size(), 4u) << run.out;
  const char* after[] = {"the walk", "the town", "the party screen", "the options"};
  for (size_t i = 0; i < on.size(); ++i)
    EXPECT_EQ(on[i].widget, "btn_town") << "after " << after[i] << ": " << run.out;
}

const MapsHandRow MAPS_HAND_ROWS[] = {{"800x600", false},  {"800x600", true},
                                      {"1280x720", false}, {"1280x720", true},
                                      {"2560x1440", false}, {"2560x1440", true}};
INSTANTIATE_TEST_SUITE_P(Rows, GameDriveHandOnTheMap, ::testing::ValuesIn(MAPS_HAND_ROWS),
                         [](const ::testing::TestParamInfo<MapsHandRow>& info) {
                           return mapsHandRowName(info.param);
                         });

// The options opened from the map's menu close onto that menu with the hand on Options however
// many of their pages were opened and shut in turn: none, one, or all six, whose returns pushed
// the menu's own out of the hand's short list, and the menu came back on Party.
TEST(GameDriveHand, TheMapsMenuComesBackOnOptionsAfterAnyOfTheOptionsPages) {
  for (const int pages : {0, 1, 6}) {
    SCOPED_TRACE(std::to_string(pages) + " pages");
    std::string road = std::string(TO_THE_MAP) + " --key ESCAPE --frames 30 --key Down --frames 10"
                                                 " --key Return --frames 60";
    for (int i = 0; i < pages; ++i)
      road += " --key Return --frames 40 --key BACKSPACE --frames 40 --key Down --frames 10";
    const DriveRun run =
        drive(road + " --key BACKSPACE --frames 120 --finger --screen 1280x720 -- -nosplash"
                     " -window 1280x720");
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    if (pages == 6) {
      EXPECT_NE(run.out.find("substate Popup_Options_SubMenu_Achievements"), std::string::npos)
          << "the sixth page opened: " << run.out;
    }
    const std::vector<FingerAt> menu = fingers(run.out, "Popup_OverworldMenu");
    ASSERT_EQ(menu.size(), 1u) << run.out;
    EXPECT_EQ(menu[0].widget, "btn_options") << run.out;
  }
}

}  // namespace
