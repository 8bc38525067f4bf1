// A keys or pad player does what a mouse player does, driven from the game's start-up by keys
// and pad buttons and read by the driver's --finger, --texts and --party steps: a name typed in
// a field is edited by its own keys, the skills' text reads what the hand stands on, the menu
// key opens the battle's menu, and the one hand shows what the next press presses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FingerReport.h"
#include "GameDriveRun.h"

namespace {

using fingerReport::FingerAt;
using fingerReport::fingers;
using fingerReport::textReports;
using gameDriveRun::DriveRun;
using gameDriveRun::drive;

const char* const TO_THE_MAP =
    "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves "
    "--until State_SaveMenu --click slot_1/btn_new --click btn_default --until State_YouGot "
    "--click btn_continue --until State_Overworld --frames 30";

const char* const SIZES[] = {"1280x720", "1920x1080"};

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

// The party screen's Rename, reached by the keys: the keeper's card is chosen, Right goes to
// Equip and Down to Rename, whose Return opens the dialog over the name.
const std::string TO_THE_RENAME =
    std::string(TO_THE_MAP) + " --click party_btn --frames 40 --hover 5,5" +
    keys({"Down", "Right", "Down", "Return"}) + " --frames 30";

// In the rename dialog the field keeps the keys it edits with: the letters W, A, S and D type
// (they steer the pointer elsewhere, and took the hand away), BackSpace takes back the letter
// before the caret (it closed the dialog), Left moves the caret, and the hand stays on Accept,
// whose Return keeps the name as typed. Escape leaves with the name as it was, the hand back
// on Rename.
TEST(GameDriveHand, TheRenameFieldTakesItsEditingKeysAndEscapeLeaves) {
  const std::string typed = TO_THE_RENAME +
                            keys({"w", "a", "s", "d", "BackSpace", "BackSpace", "Left", "x"}) +
                            " --finger --texts --key Return --frames 30 --party";
  const std::string left = TO_THE_RENAME + keys({"w", "Escape"}) + " --frames 30 --finger --party";
  for (const char* size : SIZES) {
    SCOPED_TRACE(size);
    const DriveRun run = driven(typed, size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    const std::vector<FingerAt> hand = fingers(run.out, "Popup_InputText");
    ASSERT_EQ(hand.size(), 1u) << run.out;
    EXPECT_EQ(hand[0].widget, "btn_affirm") << "the letters took the hand away";
    const auto reports = textReports(run.out);
    ASSERT_FALSE(reports.empty()) << run.out;
    EXPECT_EQ(textOf(reports.back(), "input_name"), "WRENWXA") << run.out;
    EXPECT_NE(run.out.find("party mcguffin keeper name=\"Wrenwxa\""), std::string::npos)
        << "Return on Accept kept the name typed: " << run.out;

    const DriveRun escaped = driven(left, size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(escaped));
    EXPECT_NE(escaped.out.find("party mcguffin keeper name=\"Wren\""), std::string::npos)
        << escaped.out;
    const std::vector<FingerAt> back = fingers(escaped.out, "State_Party");
    ASSERT_EQ(back.size(), 1u) << escaped.out;
    EXPECT_EQ(back[0].widget, "redesign") << "Escape left the dialog: " << escaped.out;
  }
}

// On the party screen's skills the text reads the skill the hand stands on, from the first
// orb it reaches, and not the one the resting pointer lies over: the box kept "Point at a
// skill" or the pointer's skill (ZAP while the hand stood on CALM).
TEST(GameDriveHand, TheSkillTextReadsTheSkillTheHandStandsOn) {
  const std::string party = std::string(TO_THE_MAP) + " --click party_btn --frames 40";
  for (const char* size : SIZES) {
    SCOPED_TRACE(size);
    // Where the window shows the zap's orb, the tree's seventh member and the hand's first.
    const DriveRun placed = driven(party + " --fit", size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(placed));
    const size_t at = placed.out.find("pic State_Party skills/#7 ");
    ASSERT_NE(at, std::string::npos) << placed.out;
    double x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(placed.out.c_str() + at, "pic State_Party skills/#7 %lf,%lf %lfx%lf", &x,
                          &y, &w, &h),
              4);
    const std::string over = std::to_string(static_cast<int>(x + w / 2)) + "," +
                             std::to_string(static_cast<int>(y + h / 2));
    // The hand on the zap; the pointer rests on it; the hand shows there again, then goes right
    // to CALM.
    const DriveRun run = driven(party + " --hover 5,5" + keys({"Down", "Down", "Down", "Down"}) +
                                    " --finger --texts --hover " + over + " --frames 3 --texts" +
                                    keys({"Right", "Right"}) + " --finger --texts",
                                size);
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    const std::vector<FingerAt> on = fingers(run.out, "State_Party");
    const auto seen = textReports(run.out);
    ASSERT_EQ(on.size(), 2u) << run.out;
    ASSERT_EQ(seen.size(), 3u) << run.out;
    EXPECT_EQ(textOf(seen[0], "txt_skill_name"), "ZAP") << "the hand's first orb";
    EXPECT_EQ(textOf(seen[1], "txt_skill_name"), "ZAP") << "the pointer reads its skill";
    EXPECT_EQ(textOf(seen[2], "txt_skill_name"), "CALM") << "the hand's, not the pointer's";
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

// A new game with gold to spend, the ford won, in the ford market's town.
std::string toTheTownWithGold() {
  std::string road =
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click"
      " btn_saves --until State_SaveMenu --click slot_1/btn_new --frames 30 --click btn_custom"
      " --frames 30";
  for (int i = 0; i < 8; ++i) road += " --click gold:plus --frames 2";
  return road +
         " --click btn_affirm --until State_YouGot --click btn_continue --until State_Overworld"
         " --click btn_battle --frames 30 --click btn_begin --until State_Battle --dismiss"
         " Popup_Tutorial btn_next --frames 100 --call instaVictory --until State_Party --click"
         " continue --until State_YouGot --click btn_continue --until State_Overworld --pearl 2"
         " --click btn_town --frames 30 --click btn_begin --until State_Town --dismiss"
         " Popup_Tutorial btn_next --frames 10";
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
  for (const char* size : SIZES) {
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

}  // namespace
