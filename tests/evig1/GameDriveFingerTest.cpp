// The keys' finger as a player meets it, driven by keys from the game's start-up and read by
// the driver's --finger step: in the map's preview the arrows go where they point, passing over
// a star chooses nothing and Return on it does, and each tooltip the finger raises (a star's,
// an enemy's, the save menu's File) stands beside its widget, leaves the finger uncovered and
// goes when the finger moves on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include "FingerReport.h"
#include "GameDriveRun.h"

namespace {

using gameDriveRun::DriveRun;
using gameDriveRun::drive;

using fingerReport::FingerAt;
using fingerReport::drawnBy;
using fingerReport::Layer;
using fingerReport::fingerReports;
using fingerReport::fingers;
using fingerReport::numberIn;
using fingerReport::overlaps;
using fingerReport::standsBy;
using fingerReport::textReports;

const char* const START = gameDriveRun::TO_THE_MAP;
constexpr auto& SIZES = gameDriveRun::HAND_SIZES;

// The finger's report places things where the window shows them, as --texts does: the party
// screen's worn-item tooltip encloses its title at every width (it was reported in the 4:3
// screen's own places, 163 pixels left of where it is drawn at 1280x720, 565 at 2560x1080).
TEST(GameDriveFinger, TheReportPlacesATooltipWhereTheWindowShowsIt) {
  for (const char* size : {"1024x768", "1280x720", "2560x1080"}) {
    SCOPED_TRACE(size);
    const DriveRun run = drive(std::string(START) +
                               " --click party_btn --frames 40 --dismiss Popup_Tutorial btn_next "
                               "--frames 20 --click btn_skills --frames 60 --click btn_equip "
                               "--frames 30 --hover equip_1 --frames 60 --finger --texts -- "
                               "-nosplash -window " + size);
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    const std::vector<FingerAt> at = fingers(run.out, "State_Party");
    ASSERT_EQ(at.size(), 1u) << run.out;
    ASSERT_EQ(at[0].title, "Hearth Charm") << run.out;
    const std::regex title(R"re(^text (\S+) (-?\d+),(-?\d+) (\d+)x(\d+) .* "Hearth Charm"$)re");
    std::smatch m;
    std::istringstream in(run.out);
    // The match points into the line: the line outlives it, and no read follows the match.
    std::string line;
    bool found = false;
    while (!found && std::getline(in, line)) found = std::regex_match(line, m, title);
    ASSERT_TRUE(found) << run.out;
    const fingerReport::Box t = fingerReport::box(std::string(m[2]) + "," + std::string(m[3]),
                                                  std::string(m[4]) + "x" + std::string(m[5]));
    const fingerReport::Box& tip = at[0].tip;
    EXPECT_TRUE(t.x >= tip.x && t.y >= tip.y && t.x + t.w <= tip.x + tip.w &&
                t.y + t.h <= tip.y + tip.h)
        << "the title at " << t.x << "," << t.y << ", the tooltip at " << tip.x << "," << tip.y;
  }
}

TEST(GameDriveFinger, ThePreviewsArrowsGoWhereTheyPointAndItsTooltipsStandByTheFinger) {
  const std::string road =
      std::string(START) +
      " --key Down --frames 3 --key Return --frames 40 --finger"  // the preview, on Normal
      " --key Right --frames 5 --finger --texts"                  // Advanced, not chosen
      " --key Down --frames 5 --finger"                           // the hulk
      " --key Left --frames 5 --finger"                           // the rat
      " --key Down --frames 5 --finger"                           // <
      " --key Right --frames 5 --key Right --frames 5 --finger"   // > and Begin
      " --key Up --frames 5 --finger"                             // the hulk over Begin
      " --key Up --frames 5 --key Return --frames 10 --finger"    // Advanced, chosen
      " --key Down --frames 5 --key Right --frames 5 --key Return --until State_Battle --battle";
  for (const char* size : SIZES) {
    SCOPED_TRACE(size);
    const DriveRun run = drive(road + " -- -nosplash -window " + size);
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    const auto at = fingers(run.out, "Popup_MapPreview");
    struct Step {
      const char* widget;
      const char* tooltip;
    };
    const Step steps[] = {{"star_region_1", "Normal"},       {"star_region_2", "Advanced"},
                          {"monster_region_1", "BOG HULK"},  {"monster_region_0", "MIRE RAT"},
                          {"btn_scroll_minus", ""},          {"btn_begin", ""},
                          {"monster_region_1", "BOG HULK"},  {"star_region_2", "Advanced"}};
    ASSERT_EQ(at.size(), std::size(steps)) << run.out;
    for (size_t i = 0; i < at.size(); ++i) {
      const std::string step = "step " + std::to_string(i);
      EXPECT_EQ(at[i].widget, steps[i].widget) << step;
      EXPECT_EQ(at[i].title, steps[i].tooltip) << step;
      if (at[i].title.empty()) continue;
      // A star's stands at the stars' one place and an enemy's at the enemies', right of the
      // rewards (where they cover no text), off the finger: by the finger an enemy's lay over
      // the waves, the levels and Cancel.
      const size_t first = at[i].widget.rfind("star_region", 0) == 0 ? 0 : 2;
      EXPECT_EQ(at[i].tip.x, at[first].tip.x) << step;
      EXPECT_NEAR(at[i].tip.y + at[i].tip.h / 2, at[first].tip.y + at[first].tip.h / 2, 1) << step;
      EXPECT_FALSE(overlaps(at[i].tip, at[i].hand)) << step << ": the tooltip covers the finger";
    }
    EXPECT_EQ(run.out.find("finger State_Overworld btn"), std::string::npos)
        << "no finger shows on the map under the preview";
    EXPECT_NE(run.out.find("text text_levels_value"), std::string::npos);
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(fits=yes covered=no lines=\d+ ink=\S+ "1-2")")))
        << "passing over the advanced star left the normal one's levels";
    EXPECT_NE(run.out.find("battle harrow_ford medium"), std::string::npos)
        << "Return on the advanced star chose it" << run.out;
  }
}

TEST(GameDriveFinger, TheSaveMenusFileTooltipStandsByTheFingerAndGoesWithIt) {
  const std::string road =
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click btn_saves "
      "--until State_SaveMenu --frames 30 --key Down --frames 10 --finger --key Down --frames 10 "
      "--finger --key Down --frames 10 --finger";
  for (const char* size : SIZES) {
    SCOPED_TRACE(size);
    const DriveRun run = drive(road + " -- -nosplash -window " + size);
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    const auto at = fingers(run.out, "State_SaveMenu");
    ASSERT_EQ(at.size(), 3u) << run.out;
    EXPECT_EQ(at[0].widget, "btn_new");
    EXPECT_EQ(at[1].widget, "btn_file");
    ASSERT_EQ(at[1].title, "Import") << "the finger on File shows its tooltip";
    standsBy(at[1], "File");
    EXPECT_EQ(at[2].widget, "btn_new");
    EXPECT_EQ(at[2].title, "") << "and it goes when the finger moves on";
  }
}

}  // namespace

namespace {

// The ford market's secret lies on the town's picture, under the recruit panel, which the keys
// walk whole; its stones and flute are hidden hotspots, found by the pointer, so the finger never
// stops on them where nothing is drawn: with the panel closed it walks the bar.
TEST(GameDriveFinger, TheTownsHiddenSecretIsNoStopOfTheFinger) {
  std::string road =
      std::string(START) +
      " --click btn_battle --frames 30 --click btn_begin --until State_Battle --dismiss"
      " Popup_Tutorial btn_next --frames 600 --battle --call instaVictory --until State_Party"
      " --click continue --until State_YouGot --click btn_continue --until State_Overworld --map"
      " --pearl 2 --click btn_town --frames 30 --click btn_begin --until State_Town --dismiss"
      " Popup_Tutorial btn_next --frames 10 --click btn_recruit --frames 30";
  for (int i = 0; i < 12; ++i) road += " --key Down --frames 3 --finger";
  for (int i = 0; i < 6; ++i) road += " --key Right --frames 3 --finger";
  road += " --click recruit/recruit_close --frames 20";
  for (int i = 0; i < 8; ++i) road += " --key Right --frames 3 --finger";
  static const char* const SECRET[] = {"up", "down", "left", "right", "flute", "reward_btn"};
  auto isSecret = [](const std::string& w) {
    return std::find(std::begin(SECRET), std::end(SECRET), w) != std::end(SECRET);
  };
  for (const char* size : SIZES) {
    SCOPED_TRACE(size);
    const DriveRun run = drive(road + " -- -nosplash -window " + size);
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    const std::vector<FingerAt> at = fingers(run.out, "State_Town");
    ASSERT_EQ(at.size(), 26u) << run.out;
    for (size_t i = 0; i < at.size(); ++i)
      EXPECT_FALSE(isSecret(at[i].widget)) << "step " << i << ": the finger on " << at[i].widget;
    EXPECT_TRUE(std::any_of(at.begin() + 18, at.end(),
                            [](const FingerAt& f) { return f.widget == "btn_leave"; }))
        << "with the panel closed the finger walks the bar: " << run.out;
  }
}

}  // namespace

namespace {

// A recruit hired in the ford's market, on the party screen with its card chosen.
const char* const TO_THE_RECRUITS_CARD =
    "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click"
    " btn_saves --until State_SaveMenu --click slot_1/btn_new --frames 30 --click btn_custom"
    " --frames 30 --click gold:plus --frames 2 --click gold:plus --frames 2 --click gold:plus"
    " --frames 2 --click gold:plus --frames 2 --click gold:plus --frames 2 --click gold:plus"
    " --frames 2 --click gold:plus --frames 2 --click gold:plus --frames 2 --click btn_affirm"
    " --until State_YouGot --click btn_continue --until State_Overworld --map --click"
    " btn_battle --frames 30 --click btn_begin --until State_Battle --dismiss Popup_Tutorial"
    " btn_next --frames 100 --call instaVictory --until State_Party --click continue --until"
    " State_YouGot --click btn_continue --until State_Overworld --map --pearl 2 --click"
    " btn_town --frames 30 --click btn_begin --until State_Town --dismiss Popup_Tutorial"
    " btn_next --frames 10 --click btn_recruit --frames 40 --click recruit/recruit_hire_btn"
    " --frames 30 --click btn_affirm --until State_YouGot --click btn_continue --until"
    " State_Town --frames 30 --click recruit/recruit_close --frames 30 --click btn_leave"
    " --until State_Overworld --frames 60 --click party_btn --frames 40 --dismiss"
    " Popup_Tutorial btn_next --frames 20 --click gems/#4 --frames 10 --dismiss Popup_Tutorial"
    " btn_next --frames 20";

// On the party screen and in a recruit's redesign the arrows go where they point and reach
// every control: Down walks Redesign and the equipment and Up back, Right from Equip reaches
// the tree lying wholly right of it (it jumped to the keeper's card at the far left); in the
// redesign Down from its X reaches the colour boxes
// (none was the hand's), Left walks back along them to Colours, and Down reaches Confirm, Right
// Cancel.
TEST(GameDriveFinger, ThePartysAndTheRedesignsArrowsGoWhereTheyPoint) {
  std::string road = std::string(TO_THE_RECRUITS_CARD) + " --frames 10";
  for (const char* key : {"Right", "Right", "Down", "Down", "Up", "Up", "Right"})
    road += std::string(" --key ") + key + " --frames 3 --finger";
  road += " --click redesign --frames 30";
  for (const char* key : {"Down", "Down", "Down", "Left", "Left", "Left", "Down", "Right"})
    road += std::string(" --key ") + key + " --frames 3 --finger";
  for (const char* size : SIZES) {
    SCOPED_TRACE(size);
    const DriveRun run = drive(road + " -- -nosplash -window " + size);
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    std::vector<std::string> party, redesign;
    for (const FingerAt& at : fingers(run.out, "State_Party"))
      if (at.widget != "none") party.push_back(at.widget);
    for (const FingerAt& at : fingers(run.out, "Popup_Redesign")) redesign.push_back(at.widget);
    // An orb of the tree has no name.
    EXPECT_EQ(party, (std::vector<std::string>{"btn_skills", "btn_equip", "redesign", "equip_2",
                                               "redesign", "btn_equip", "?"}))
        << run.out;
    // The cloak's and the war paint's boxes under the X, the two left of it (the first keeps
    // the name of the placeholder the row was made with; the row's preview has none), then
    // Colours.
    EXPECT_EQ(redesign, (std::vector<std::string>{"recruit_close", "forest", "ochre", "dummy", "?",
                                                  "recruit_rand_char_btn", "btn_confirm_redesign",
                                                  "btn_cancel_redesign"}))
        << run.out;
  }
}

}  // namespace

namespace {


// The battle's pause menu, its options page, a page of that, and back, by the keys alone: after
// each change the finger stands by a widget of the layer on top (the first, or the one it last
// stood on there) and none below shows one; Return presses the widget the finger is drawn by.
// The finger stayed drawn where Options had stood on the menu, on the page's empty row, while
// Return opened Audio; back on the menu it stood by Close while Return opened Options.
TEST(GameDriveFinger, ThePauseMenusLayersShowTheFingerOnTheWidgetReturnPresses) {
  struct Row {
    const char* layer;
    const char* landed;  // where the finger stands once the layer shows (null: its first widget)
    const char* keys;    // then these, before Return
    const char* pressed;
  };
  const Row rows[] = {
      // Tab shows the battle's finger on Next; Right, Down, Down walk it to Menu.
      {"State_Battle", "wave_next", "Right Down Down", "options"},
      {"State_Options", "btn_options", "", "btn_options"},
      {"State_Options", "btn_audio", "", "btn_audio"},
      // The page's two steppers (the finger lands on the first's plus), then Cancel below
      // them; Close stands left of it.
      {"Popup_Options_SubMenu_Audio", nullptr, "Down Down Left", "btn_close"},
      {"State_Options", "btn_audio", "Down Down Down Down", "btn_back"},
      {"State_Options", "btn_options", "Down Down Down", "btn_close"},
      {"State_Battle", "options", "", "options"},
  };
  std::string road = std::string(START) +
                     " --click btn_battle --frames 30 --click btn_begin --until State_Battle"
                     " --dismiss Popup_Tutorial btn_next --frames 30 --hover 5,5 --key Tab"
                     " --frames 3";
  for (size_t i = 0; i < std::size(rows); ++i) {
    road += " --finger";
    std::istringstream keys(rows[i].keys);
    for (std::string key; keys >> key;) road += " --key " + key + " --frames 3";
    road += " --finger";
    if (i + 1 < std::size(rows)) road += " --key Return --frames 30";
  }
  road += " --battle";
  for (const char* size : SIZES) {
    SCOPED_TRACE(size);
    const DriveRun run = drive(road + " -- -nosplash -window " + size);
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    const auto reports = fingerReports(run.out, "State_Battle");
    ASSERT_EQ(reports.size(), 2 * std::size(rows)) << run.out;
    for (size_t i = 0; i < reports.size(); ++i) {
      const Row& row = rows[i / 2];
      const char* expected = i % 2 ? row.pressed : row.landed;
      const std::string step =
          "row " + std::to_string(i / 2) + (i % 2 ? ", before Return" : ", landed");
      const std::vector<Layer>& layers = reports[i];
      ASSERT_FALSE(layers.empty()) << step;
      const Layer& top = layers.back();
      EXPECT_EQ(top.name, row.layer) << step;
      if (expected) {
        EXPECT_EQ(top.widget, expected) << step;
      }
      ASSERT_NE(top.widget, "none") << step << ": the finger shows on the layer on top";
      for (size_t l = 0; l + 1 < layers.size(); ++l)
        EXPECT_EQ(layers[l].widget, "none") << step << ": a finger shows on " << layers[l].name;
      // A stepper's button is pointed at by the whole stepper: the finger stands level with it,
      // left of the stepper's value.
      if (i == 6 && top.widget == "?") {
        EXPECT_LT(top.hand.x + top.hand.w, top.on.x) << step;
        EXPECT_TRUE(top.hand.y < top.on.y + top.on.h && top.on.y < top.hand.y + top.hand.h)
            << step;
      } else {
        drawnBy(top, step);
      }
    }
    // Return pressed what the finger showed: Audio of the page's buttons, Close of the menu's
    // (the battle played on, never restarted).
    EXPECT_NE(run.out.find("substate Popup_Options_SubMenu_Audio"), std::string::npos);
    size_t battles = 0;
    for (size_t at = run.out.find("state State_Battle\n"); at != std::string::npos;
         at = run.out.find("state State_Battle\n", at + 1))
      if (at == 0 || run.out[at - 1] == '\n') ++battles;
    EXPECT_EQ(battles, 1u) << run.out;
    EXPECT_NE(run.out.find("battle harrow_ford"), std::string::npos) << run.out;
  }
}

// The town's talk by the keys: the arrows show the hand on Skip and walk the bar (Right to
// Next, whose Return shows the next line and with it Back, at the bar's left end), and Return on
// Skip ends the scene, back on the map.
TEST(GameDriveFinger, TheCutscenesArrowsWalkItsBarAndReturnPressesWhatTheHandShows) {
  std::string road =
      std::string(START) +
      " --click btn_battle --frames 30 --click btn_begin --until State_Battle --dismiss"
      " Popup_Tutorial btn_next --frames 600 --battle --call instaVictory --until State_Party"
      " --click continue --until State_YouGot --click btn_continue --until State_Overworld --map"
      " --pearl 2 --click btn_town --frames 30 --click btn_begin --until State_Town --dismiss"
      " Popup_Tutorial btn_next --click btn_talk --until State_Cutscene --frames 120";
  for (const char* key : {"Down", "Right", "Return", "Left", "Left", "Left", "Right", "Return"})
    road += std::string(" --key ") + key + " --frames 20 --finger";
  for (const char* size : SIZES) {
    SCOPED_TRACE(size);
    const DriveRun run = drive(road + " -- -nosplash -window " + size);
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    std::vector<std::string> hand;
    for (const FingerAt& at : fingers(run.out, "State_Cutscene")) hand.push_back(at.widget);
    EXPECT_EQ(hand, (std::vector<std::string>{"btn_skip", "btn_next", "btn_next", "btn_skip",
                                              "btn_back", "btn_back", "btn_skip"}))
        << run.out;
    const size_t scene = run.out.find("state State_Cutscene");
    ASSERT_NE(scene, std::string::npos);
    EXPECT_NE(run.out.find("state State_Overworld", scene), std::string::npos)
        << "Return on Skip ended the scene: " << run.out;
  }
}

}  // namespace

namespace {


// A pad player in the ford's battle, the pad chosen in the settings: A places a hero, the right
// shoulder chooses the keeper and then the hero, whose panel stands in the summoning menu's
// place; the finger lands on the panel's first widget, the d-pad takes it down to Boost, whose
// A spends what its label says, and down to Recall, whose A gives the hero back and its worth,
// as the label says; the finger is then back on the hero's button. At every step the hand
// stands by the widget A presses and over none of the others. The hand went to the wave bar
// and the d-pad down from there to the spells, never onto the panel.
TEST(GameDriveFinger, APadPlayerBoostsAndRecallsAHeroChosenByTheShoulders) {
  auto times = [](int n, const std::string& step) {
    std::string out;
    for (int i = 0; i < n; ++i) out += " " + step;
    return out;
  };
  const std::string road =
      std::string("--until State_LoadGame --frames 30 --pad a --until State_Title --frames 60") +
      " --pad a --until State_SaveMenu --frames 30 --pad a --frames 60 --pad a --until"
      " State_YouGot --frames 60 --pad a --until State_Overworld --frames 60 --pad a --frames 60"
      " --pad dpdown --pad dpright --pad dpright --pad a --until State_Battle --frames 60"
      " --pad a --frames 20 --pad a --frames 20"
      // The hero placed, as the pad road places it.
      " --pad dpright --frames 2 --pad dpdown --frames 2" + times(5, "--pad dpleft") +
      " --frames 2 --pad a --frames 5" + times(5, "--pad dpdown") + times(3, "--pad dpright") +
      " --frames 2 --pad a --frames 10 --texts"
      " --pad rightshoulder --frames 5 --finger --pad rightshoulder --frames 5 --finger"
      " --pad dpdown --frames 3 --finger --pad dpdown --frames 3 --finger --texts"
      " --pad a --frames 5 --finger --texts --pad dpdown --frames 3 --finger --texts"
      " --pad a --frames 300 --finger --texts --battle";
  for (const char* size : SIZES) {
    SCOPED_TRACE(size);
    const testfiles::TempFolder home("evig-pad-boost");
    gameDriveRun::writeOptions(home.path(), gameDriveRun::PAD_CHOSEN);
    const DriveRun run = drive(road + " -- -nosplash -window " + size, home.path());
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    const std::vector<FingerAt> at = fingers(run.out, "State_Battle");
    std::vector<std::string> names;
    for (const FingerAt& f : at) names.push_back(f.widget);
    ASSERT_EQ(names.size(), 7u) << run.out;
    EXPECT_NE(names[0], "none") << "the keeper's panel offers nothing: the finger shows still";
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end()),
              (std::vector<std::string>{"target_first", "target_cheap", "boost", "boost", "recall",
                                        "char_0"}))
        << run.out;
    for (size_t i = 0; i < at.size(); ++i) {
      const std::string step = "step " + std::to_string(i) + ", " + at[i].widget;
      drawnBy(at[i], step);
      // The panel's widgets (the summoning menu's button is hidden under it meanwhile).
      if (i == 0 || i + 1 == at.size()) continue;
      for (size_t j = 1; j + 1 < at.size(); ++j) {
        if (at[j].widget == at[i].widget) continue;
        EXPECT_FALSE(overlaps(at[i].hand, at[j].on)) << step << ": the hand lies over " << at[j].widget;
      }
    }
    const auto reports = textReports(run.out);
    ASSERT_EQ(reports.size(), 5u) << run.out;
    std::vector<int> psi;
    for (const auto& report : reports) psi.push_back(numberIn(report, "mcg_psi_bar_amount", "%d"));
    const int cost = numberIn(reports[1], "boost/label", "Boost: %d psi");
    ASSERT_GT(cost, 0) << "Boost offered: " << run.out;
    EXPECT_EQ(psi[1], psi[0]) << "choosing the hero spent nothing";
    EXPECT_EQ(psi[1] - psi[2], cost) << "A on Boost spent what it said";
    const int worth = numberIn(reports[3], "recall/label", "Recall: +%d psi");
    ASSERT_GT(worth, 0) << run.out;
    EXPECT_EQ(psi[4] - psi[3], worth) << "A on Recall gave back what it said";
    EXPECT_NE(numberIn(reports[4], "psi_cost", "Psi: %d"), -1)
        << "the summoning menu back in the panel's place: " << run.out;
  }
}

}  // namespace

// A saved game's Delete tooltip, raised by the pointer or by the finger, covers none of the save
// menu's buttons at the design's size, the default window's and full screen's: beside Delete it
// lay over File.
TEST(GameDriveFinger, TheSaveMenusDeleteTooltipCoversNoButton) {
  const std::string menu =
      std::string(START) +
      " --click quit_btn --until State_Title --click btn_saves --until State_SaveMenu --frames 30";
  const std::string byKeys = " --key Down --frames 10 --key Down --frames 10 --key Right --frames 10";
  for (const char* size : gameDriveRun::PRESS_SIZES)
    for (const auto& [how, steps] :
         {std::pair<const char*, std::string>{"the pointer", " --hover slot_1/btn_delete"},
          std::pair<const char*, std::string>{"the finger", byKeys}}) {
      SCOPED_TRACE(std::string(size) + ", " + how);
      const DriveRun run =
          drive(menu + steps + " --frames 60 --finger --fit -- -nosplash -window " + size);
      ASSERT_TRUE(WIFEXITED(run.status));
      ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
      const auto at = fingers(run.out, "State_SaveMenu");
      ASSERT_EQ(at.size(), 1u) << run.out;
      ASSERT_EQ(at[0].title, "Delete") << run.out;
      // Every button the menu draws, by the --fit report's pictures.
      const std::regex button(R"re(^pic State_SaveMenu (btn_\w+) (-?\d+,-?\d+) (\d+x\d+)$)re");
      std::istringstream in(run.out);
      int buttons = 0;
      for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, button)) continue;
        ++buttons;
        const fingerReport::Box b = fingerReport::box(m[2], m[3]);
        EXPECT_FALSE(overlaps(at[0].tip, b))
            << "the tooltip at " << at[0].tip.x << "," << at[0].tip.y << " " << at[0].tip.w << "x"
            << at[0].tip.h << " over " << m[1] << " at " << b.x << "," << b.y;
      }
      EXPECT_GT(buttons, 5) << run.out;
    }
}
