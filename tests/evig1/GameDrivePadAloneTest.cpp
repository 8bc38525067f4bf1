// A player with a pad alone, from a fresh install as from a settings file that chose a device:
// the pad becomes the device while none was chosen, the options and their pages take the pad
// whatever was chosen, and the first start's language chooser walks its languages by the pad.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FingerReport.h"
#include "GameDriveRun.h"

namespace {

namespace fs = std::filesystem;
using fingerReport::FingerAt;
using fingerReport::fingers;
using gameDriveRun::DriveRun;
using gameDriveRun::drive;

// What the player's settings file says before the first start.
struct Stored {
  const char* name;
  const char* xml;  // null: no settings file at all
};
const Stored FRESH = {"fresh", nullptr};
const Stored NAMES_NONE = {"names none", "<options><controls><device/></controls></options>"};
const Stored PAD = {"pad chosen", gameDriveRun::PAD_CHOSEN};
const Stored KEYS = {"keys chosen",
                     "<options><controls><device value=\"keyboard\"/>"
                     "<device_chosen value=\"true\"/></controls></options>"};

fs::path savesOf(const fs::path& home) {
  return home / "data" / "Corvanta" / "EmberVigil" / "saves";
}

DriveRun driveFrom(const Stored& stored, const std::string& road, const char* size,
                   const fs::path& home) {
  if (stored.xml) gameDriveRun::writeOptions(home, stored.xml);
  return drive(road + " --screen " + size + " -- -nosplash -window " + size, home);
}

void ranToItsEnd(const DriveRun& run) {
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
}

// The device the settings file names: "" for its element with no value, "(none)" without one.
// Whether it was chosen is chosenMark's.
std::string storedDevice(const fs::path& home) {
  const std::string text = gameDriveRun::slurp(savesOf(home) / "options.xml");
  size_t at = text.find("<device");
  // Not the mark beside it, "<device_chosen".
  while (at != std::string::npos && text.compare(at, 8, "<device_") == 0)
    at = text.find("<device", at + 1);
  if (at == std::string::npos) return "(none)";
  const std::string element = text.substr(at, text.find('>', at) - at);
  const size_t value = element.find("value=\"");
  if (value == std::string::npos) return "";
  const size_t from = value + 7;
  return element.substr(from, element.find('"', from) - from);
}

// While no device was chosen the pad that plays becomes the device: on the map its d-pad walks
// the hand off DEFEND as it does for a player who chose the pad, and the choice is written. A
// device the player chose holds.
TEST(GameDrivePadAlone, APadTakesTheDeviceWhileNoneWasChosenAndAChosenOneHolds) {
  const std::string road =
      std::string(gameDriveRun::TO_THE_MAP_BY_PAD) + " --pad dpdown --frames 20 --finger";
  for (const char* size : gameDriveRun::PRESS_SIZES) {
    std::string padChosen;
    for (const Stored& stored : {PAD, FRESH, NAMES_NONE}) {
      SCOPED_TRACE(std::string(size) + ", " + stored.name);
      const testfiles::TempFolder home("evig-pad-alone");
      const DriveRun run = driveFrom(stored, road, size, home.path());
      ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
      const std::vector<FingerAt> on = fingers(run.out, "State_Overworld");
      ASSERT_EQ(on.size(), 1u) << run.out;
      EXPECT_NE(on[0].widget, "btn_battle") << "the d-pad walks the map's bar: " << run.out;
      if (padChosen.empty()) padChosen = on[0].widget;
      EXPECT_EQ(on[0].widget, padChosen) << run.out;
      EXPECT_EQ(storedDevice(home.path()), "gamepad");
    }
  }
  // The keys chosen, a pad pressed on the map changes nothing stored.
  const testfiles::TempFolder home("evig-pad-alone");
  const DriveRun run =
      driveFrom(KEYS, std::string(gameDriveRun::TO_THE_MAP) + " --pad dpdown --frames 20",
                "1280x720", home.path());
  ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
  EXPECT_EQ(storedDevice(home.path()), "keyboard");
}

// The hot keys the driver's report lists in force: "verb value KEY" each.
std::set<std::string> hotKeysReported(const std::string& out) {
  std::set<std::string> keys;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("hotkey ", 0) == 0) keys.insert(line.substr(7));
  return keys;
}

// While no device was chosen on the Controls page the device last pressed leads, whatever else
// is plugged in: a pad only attached (its stick at rest) takes nothing, its first press takes
// it, a key takes the keys back, the mouse works beside either, and the file follows. With the
// pad chosen the keys' bindings hold beside the pad's. Each road ends on the title with Down and
// Return of the keys, a click or the pad's A, which must reach the save menu.
TEST(GameDrivePadAlone, TheDeviceLastPressedLeadsAndAPadOnlyPluggedInTakesNothing) {
  struct Row {
    const char* name;
    Stored stored;
    const char* toTheTitle;  // from the loading screen, the first start's language chooser
    const char* onTheTitle;
    const char* device;       // the settings file's device after the road
    const char* hotKey;       // one hot key in force at the end
  };
  // The keys' first arrow shows the hand on Play, which Return presses; where a pad's mode
  // shows it from the opening, Return alone.
  const char* keysOnTheTitle = " --key Down --frames 10 --key Return --frames 60";
  const char* returnOnTheHand = " --key Return --frames 60";
  // BackSpace, the keys' back beside the pad's B, takes the save menu back to the title.
  const std::string keysThereAndBack =
      std::string(returnOnTheHand) + " --key BACKSPACE --until State_Title --frames 30";
  const char* padOnTheTitle = " --pad a --frames 60";
  const char* clickOnTheTitle = " --click btn_saves --frames 60";
  // Return shows the chooser's hand on a language; Okay is clicked.
  const char* keysOnTheChooser =
      " --key Return --frames 10 --finger --click btn_affirm --until State_Title --frames 60";
  const std::string padPluggedInAndTheKeys = std::string(" --stick 0,0 --frames 10") + keysOnTheChooser;
  const Row rows[] = {
      {"keys alone", FRESH, keysOnTheChooser, keysOnTheTitle, "", "accept 1 ENTER"},
      {"a pad plugged in, never pressed, and the keys", FRESH,
       padPluggedInAndTheKeys.c_str(), keysOnTheTitle, "",
       "accept 1 ENTER"},
      {"a pad plugged in, never pressed, and a click", FRESH,
       " --stick 0,0 --frames 10 --click btn_affirm --until State_Title --frames 60",
       keysOnTheTitle, "", "accept 1 ENTER"},
      {"the mouse alone", FRESH, " --click btn_affirm --until State_Title --frames 30",
       clickOnTheTitle, "", "accept 1 ENTER"},
      {"the pad alone", FRESH, " --pad a --until State_Title --frames 60", padOnTheTitle,
       "gamepad", "accept 1 A"},
      {"the pad, then the mouse", FRESH, " --pad a --until State_Title --frames 60",
       clickOnTheTitle, "gamepad", "accept 1 A"},
      {"the pad, then the keys take them back", FRESH, " --pad a --until State_Title --frames 60",
       returnOnTheHand, "keyboard", "accept 1 ENTER"},
      {"the keys with the pad chosen", PAD, " --key Return --until State_Title --frames 60",
       keysThereAndBack.c_str(), "gamepad", "accept 1 A"},
      {"the keys and the mouse with the pad chosen", PAD,
       " --click btn_affirm --until State_Title --frames 30", returnOnTheHand, "gamepad",
       "accept 1 A"},
      // The keyboard chosen, the pad presses nothing on the title (its Start opens the options).
      {"the pad with the keyboard chosen", KEYS,
       " --click btn_affirm --until State_Title --frames 30",
       " --pad dpdown --frames 10 --pad a --frames 30 --pad a --frames 60", "keyboard",
       "accept 1 ENTER"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const testfiles::TempFolder home("evig-pad-alone");
    const DriveRun run = driveFrom(
        row.stored,
        std::string("--until State_LoadGame --frames 30") + row.toTheTitle + row.onTheTitle +
            " --report",
        "1280x720", home.path());
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    const bool ignored = row.stored.xml == KEYS.xml;
    EXPECT_EQ(run.out.find("state State_SaveMenu") != std::string::npos, !ignored)
        << (ignored ? "the title ignored the pad: " : "the title took the press: ") << run.out;
    EXPECT_EQ(storedDevice(home.path()), row.device);
    EXPECT_EQ(hotKeysReported(run.out).count(row.hotKey), 1u) << run.out;
    if (std::string(row.toTheTitle).find("--finger") != std::string::npos) {
      const std::vector<FingerAt> chooser = fingers(run.out, "Popup_Localization");
      ASSERT_EQ(chooser.size(), 1u) << run.out;
      EXPECT_NE(chooser[0].widget, "none") << "the chooser took the key: " << run.out;
    }
  }
}

// On the map, reached by the mouse, the device last pressed walks the hand off DEFEND along the
// bar: the keys with a pad plugged in and never pressed, the pad pressed there for the first
// time (the map built for the keys takes it), and the keys again after it.
TEST(GameDrivePadAlone, OnTheMapTheDeviceLastPressedWalksTheHand) {
  struct Row {
    const char* name;
    const char* steps;   // on the map
    const char* device;  // the settings file's after them
  };
  const Row rows[] = {
      {"the keys, a pad plugged in", " --stick 0,0 --frames 10 --key Down --frames 10 --key Down"
       " --frames 10 --finger", ""},
      {"the pad's first press", " --pad dpdown --frames 10 --pad dpdown --frames 10 --finger",
       "gamepad"},
      {"the keys after the pad", " --pad dpdown --frames 10 --key Down --frames 10 --key Left"
       " --frames 10 --finger", "keyboard"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const testfiles::TempFolder home("evig-pad-alone");
    const DriveRun run =
        driveFrom(FRESH, std::string(gameDriveRun::TO_THE_MAP) + row.steps, "1280x720", home.path());
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    const std::vector<FingerAt> on = fingers(run.out, "State_Overworld");
    ASSERT_EQ(on.size(), 1u) << run.out;
    EXPECT_NE(on[0].widget, "btn_battle") << "the hand walked: " << run.out;
    EXPECT_NE(on[0].widget, "none") << run.out;
    EXPECT_EQ(storedDevice(home.path()), row.device);
  }
}

// A first start by the mouse names no device, so the pad a later start finds is taken.
TEST(GameDrivePadAlone, AFirstStartWithoutAPadNamesNoDeviceAndTheNextTakesThePad) {
  const testfiles::TempFolder home("evig-pad-alone");
  const DriveRun first = driveFrom(FRESH, gameDriveRun::TO_THE_MAP, "1280x720", home.path());
  ASSERT_NO_FATAL_FAILURE(ranToItsEnd(first));
  EXPECT_EQ(storedDevice(home.path()), "");
  const DriveRun next = drive(
      "--until State_Title --frames 60 --pad dpdown --frames 20 --finger -- -nosplash",
      home.path());
  ASSERT_NO_FATAL_FAILURE(ranToItsEnd(next));
  EXPECT_EQ(storedDevice(home.path()), "gamepad");
  const std::vector<FingerAt> on = fingers(next.out, "State_Title");
  ASSERT_EQ(on.size(), 1u) << next.out;
  EXPECT_EQ(on[0].widget, "btn_options") << "the pad walks the title: " << next.out;
}

// The pad reaches the Controls page by its d-pad and A, and B goes back, whatever device was
// chosen: with the keys chosen the menu is opened by the pointer, and the pad's first press
// shows the hand.
TEST(GameDrivePadAlone, ThePadReachesTheControlsPageWhateverDeviceWasChosen) {
  // Up to the column's top, two down to Controls, A; then B back to the menu.
  std::string inTheMenu = " --pad dpdown --frames 10";
  for (int i = 0; i < 7; ++i) inTheMenu += " --pad dpup --frames 10";
  inTheMenu +=
      " --pad dpdown --frames 10 --pad dpdown --frames 10 --finger --pad a --frames 40 --finger"
      " --pad b --frames 30 --finger";
  const std::string byPad =
      "--until State_LoadGame --frames 30 --pad a --until State_Title --frames 60"
      " --pad dpdown --frames 20 --pad a --frames 40";
  const std::string byPointer =
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 30"
      " --click btn_options --frames 40";
  for (const char* size : gameDriveRun::PRESS_SIZES) {
    for (const Stored& stored : {FRESH, PAD, KEYS}) {
      SCOPED_TRACE(std::string(size) + ", " + stored.name);
      const testfiles::TempFolder home("evig-pad-alone");
      const bool keys = stored.xml == KEYS.xml;
      const DriveRun run = driveFrom(stored, (keys ? byPointer : byPad) + inTheMenu, size,
                                     home.path());
      ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
      const std::vector<FingerAt> menu = fingers(run.out, "State_Options");
      ASSERT_EQ(menu.size(), 3u) << run.out;
      EXPECT_EQ(menu[0].widget, "btn_controls") << run.out;
      EXPECT_EQ(fingers(run.out, "Popup_Options_SubMenu_Controls").size(), 1u)
          << "A opens the Controls page: " << run.out;
      EXPECT_EQ(menu[2].widget, "btn_controls") << "B goes back to its button: " << run.out;
      EXPECT_EQ(storedDevice(home.path()), keys ? "keyboard" : "gamepad");
    }
  }
}

// A pad player who takes "Keyboard" on the Controls page is not shut out: right after, the menu
// goes on taking the pad, which walks back onto Controls and opens it; after a restart the pad's
// Start opens the options on the title, and its d-pad and A reach the page again; on the map its
// Start opens the map's menu, whose Options take the pad.
TEST(GameDrivePadAlone, ThePadReachesTheControlsPageAgainAfterChoosingTheKeyboard) {
  // From the menu's Controls: A, Left onto "Keyboard", A, down to Close, A.
  std::string chooseTheKeys = " --pad a --frames 40 --pad dpleft --frames 10 --pad a --frames 20";
  for (int i = 0; i < 8; ++i) chooseTheKeys += " --pad dpdown --frames 10";
  chooseTheKeys += " --finger --pad a --frames 40";
  // Up to the column's top, two down to Controls.
  std::string toControls = " --pad dpdown --frames 10";
  for (int i = 0; i < 7; ++i) toControls += " --pad dpup --frames 10";
  toControls += " --pad dpdown --frames 10 --pad dpdown --frames 10";
  const std::string backToControls =
      " --pad dpdown --frames 10 --finger --pad dpup --frames 10 --finger --pad a --frames 40"
      " --finger";
  for (const char* size : {"1280x720", "1920x1080"}) {
    SCOPED_TRACE(size);
    const testfiles::TempFolder home("evig-pad-alone");
    const DriveRun first = driveFrom(
        FRESH,
        "--until State_LoadGame --frames 30 --pad a --until State_Title --frames 60"
        " --pad dpdown --frames 20 --pad a --frames 40" +
            toControls + chooseTheKeys + backToControls,
        size, home.path());
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(first));
    const std::vector<FingerAt> page = fingers(first.out, "Popup_Options_SubMenu_Controls");
    ASSERT_EQ(page.size(), 2u) << first.out;
    ASSERT_EQ(page[0].widget, "btn_close") << first.out;
    EXPECT_EQ(storedDevice(home.path()), "keyboard");
    const std::vector<FingerAt> menu = fingers(first.out, "State_Options");
    ASSERT_GE(menu.size(), 4u) << first.out;
    EXPECT_NE(menu[menu.size() - 3].widget, "btn_controls") << "Down walks on: " << first.out;
    EXPECT_EQ(menu[menu.size() - 2].widget, "btn_controls") << "Up walks back: " << first.out;
    EXPECT_NE(page[1].widget, "none") << "A opens the page again: " << first.out;
    // The next start: the keyboard chosen, the title answers the pad's Start.
    const DriveRun next =
        drive("--screen " + std::string(size) +
                  " --until State_Title --frames 60 --pad start --frames 40" + toControls +
                  " --finger --pad a --frames 40 --finger -- -nosplash -window " + size,
              home.path());
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(next));
    const std::vector<FingerAt> again = fingers(next.out, "State_Options");
    ASSERT_EQ(again.size(), 2u) << "Start opened the options: " << next.out;
    EXPECT_EQ(again[0].widget, "btn_controls") << next.out;
    EXPECT_EQ(fingers(next.out, "Popup_Options_SubMenu_Controls").size(), 1u)
        << "A opens the Controls page: " << next.out;
    EXPECT_EQ(storedDevice(home.path()), "keyboard");
  }
  // On the map the keyboard chosen ignores the pad's d-pad, and its Start opens the map's menu,
  // which takes the pad on to the options.
  const testfiles::TempFolder home("evig-pad-alone");
  const DriveRun map = driveFrom(
      KEYS,
      std::string(gameDriveRun::TO_THE_MAP) +
          " --pad dpdown --frames 10 --finger --pad start --frames 30 --pad dpdown --frames 10"
          " --finger --pad a --frames 60 --finger",
      "1280x720", home.path());
  ASSERT_NO_FATAL_FAILURE(ranToItsEnd(map));
  const std::vector<FingerAt> onTheMap = fingers(map.out, "State_Overworld");
  ASSERT_FALSE(onTheMap.empty()) << map.out;
  EXPECT_EQ(onTheMap[0].widget, "none") << "the map ignores the d-pad: " << map.out;
  const std::vector<FingerAt> menu = fingers(map.out, "Popup_OverworldMenu");
  ASSERT_FALSE(menu.empty()) << "Start opened the menu: " << map.out;
  EXPECT_EQ(menu[0].widget, "btn_options") << map.out;
  const std::vector<FingerAt> options = fingers(map.out, "State_Options");
  ASSERT_EQ(options.size(), 1u) << map.out;
  EXPECT_NE(options[0].widget, "none") << "the options take the pad: " << map.out;
}

// Whether the settings file marks its device as chosen on the Controls page.
bool chosenMark(const fs::path& home) {
  return gameDriveRun::slurp(savesOf(home) / "options.xml")
             .find("<device_chosen value=\"true\"/>") != std::string::npos;
}

// Which device leads is one rule, from what the settings file keeps: the device chosen on the
// Controls page, else the device last pressed, and the Controls page's own exception. So each
// row's events from each start (a fresh install, the keys or the pad written by the game, the
// keys or the pad chosen; a key, a pad's button, its stick, the pointer, a choice on the
// Controls page by either device and the page left by that device, a restart) end in one of
// three answers, the same on the title before a restart and on the map after one: no device
// chosen (a press of either acts, and takes the lead), the pad chosen (the keys act beside it),
// the keyboard chosen (the pad is ignored but for its Start, which opens the options on the
// title: its way back to the Controls page).
TEST(GameDrivePadAlone, TheDeviceThatLeadsFollowsTheRuleThroughEveryChoiceSwitchWalkAndRestart) {
  enum class Leads { Pressed, PadChosen, KeysChosen };
  const Stored keysWritten = {
      "the keys written by the game",
      "<options><controls><device value=\"keyboard\"/></controls></options>"};
  const Stored padWritten = {"the pad written by the game",
                             "<options><controls><device value=\"gamepad\"/></controls></options>"};
  // From the title and back to it.
  const std::string key = " --key Down --frames 10";
  const std::string padPress = " --pad dpdown --frames 10";
  const std::string stick = " --stick 0,0.9 --frames 10 --stick 0,0 --frames 10";
  const std::string pointer = " --hover 5,5 --frames 10";
  // The Controls page by the keys from the title, "Gamepad" taken there, Return on Close and
  // BackSpace back to the title.
  // From the title by the keys (`toOptions` onto Options), the device taken on the Controls
  // page by `take`, and Return on Close.
  const auto keysTake = [](const std::string& toOptions, const std::string& take) {
    std::string road = toOptions + " --key Return --frames 40 --key Down --frames 10 --key Down"
                                   " --frames 10 --key Return --frames 40 --key Left --frames 10" +
                       take + " --key Return --frames 20";
    for (int i = 0; i < 8; ++i) road += " --key Down --frames 10";
    return road + " --key Return --frames 40 --key BACKSPACE --until State_Title --frames 30";
  };
  const std::string keysTakeThePad =
      keysTake(" --key Down --frames 10 --key Down --frames 10", " --key Down --frames 10");
  // The keys take "Keyboard" back with the pad chosen, whose hand shows on the title from its
  // opening: one Down onto Options.
  const std::string keysTakeTheKeys = keysTake(" --key Down --frames 10", "");
  // Up the options' column to its top, two down to Controls.
  std::string toControls = " --pad dpdown --frames 10";
  for (int i = 0; i < 7; ++i) toControls += " --pad dpup --frames 10";
  toControls += " --pad dpdown --frames 10 --pad dpdown --frames 10";
  // By the pad from the title: the options (by A on Options, or by Start with the keyboard
  // chosen), the page, "Keyboard" or "Gamepad", A on Close, B back to the title.
  auto padTakes = [&](bool keys, const char* open) {
    std::string road = std::string(open) + toControls +
                       " --pad a --frames 40 --pad dpleft --frames 10" +
                       (keys ? "" : " --pad dpdown --frames 10") + " --pad a --frames 20";
    for (int i = 0; i < 8; ++i) road += " --pad dpdown --frames 10";
    return road + " --pad a --frames 40 --pad b --until State_Title --frames 30";
  };
  // The pad's first d-pad press on the title takes it and walks from Play onto Options.
  const std::string padOpensByA = " --pad dpdown --frames 20 --pad a --frames 40";
  const std::string padTakesTheKeys = padTakes(true, padOpensByA.c_str());
  const std::string padTakesThePadByStart = padTakes(false, " --pad start --frames 40");
  struct Row {
    const char* name;
    Stored stored;
    std::vector<std::string> runs;  // each a start up to the title and its events; more: restarts
    Leads leads;
  };
  const Row rows[] = {
      {"a key", FRESH, {key}, Leads::Pressed},
      {"the pad's button, then a key, then a restart", FRESH, {padPress + key, ""},
       Leads::Pressed},
      {"the stick past its dead zone, then a restart", FRESH, {stick, ""}, Leads::Pressed},
      {"the pointer, then a restart", FRESH, {pointer, ""}, Leads::Pressed},
      {"the pad on the keys the game wrote", keysWritten, {padPress}, Leads::Pressed},
      {"a key on the pad the game wrote, then a restart", padWritten, {key, ""}, Leads::Pressed},
      {"the pad on the keys chosen, then a restart", KEYS, {padPress + stick, ""},
       Leads::KeysChosen},
      {"a key on the pad chosen, then a restart", PAD, {key, ""}, Leads::PadChosen},
      {"the keys take the pad on the Controls page and leave by the keys", FRESH,
       {keysTakeThePad}, Leads::PadChosen},
      {"the keys take the pad there, then a restart", FRESH, {keysTakeThePad, ""},
       Leads::PadChosen},
      {"the pad takes the keys on the Controls page and leaves by the pad", FRESH,
       {padTakesTheKeys}, Leads::KeysChosen},
      {"the pad takes the keys there, then a restart", FRESH,
       {padTakesTheKeys, ""}, Leads::KeysChosen},
      {"the pad, through its Start, takes itself back from the keys chosen", KEYS,
       {padTakesThePadByStart}, Leads::PadChosen},
      {"the keys take themselves back from the pad chosen, then a restart", PAD,
       {keysTakeTheKeys, ""}, Leads::KeysChosen},
  };
  // On the title: the pointer hides the hand, the pad's d-pad shows it unless it is ignored,
  // and its Start opens the options only where the keyboard was chosen.
  const std::string titleProbe =
      pointer + " --pad dpdown --frames 20 --finger --pad start --frames 40 --finger";
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + ", from " + row.stored.name);
    const testfiles::TempFolder home("evig-pad-alone");
    if (row.stored.xml) gameDriveRun::writeOptions(home.path(), row.stored.xml);
    DriveRun run;
    for (size_t i = 0; i < row.runs.size(); ++i) {
      // The first start's language chooser is Okay'd by a click.
      const std::string toTheTitle =
          i == 0 ? "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title"
                   " --frames 60"
                 : "--until State_Title --frames 60";
      const bool last = i + 1 == row.runs.size();
      run = drive(toTheTitle + row.runs[i] + (last ? titleProbe : "") +
                      " --screen 1280x720 -- -nosplash -window 1280x720",
                  home.path());
      ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
    }
    const bool keysChosen = row.leads == Leads::KeysChosen;
    EXPECT_EQ(chosenMark(home.path()), row.leads != Leads::Pressed);
    if (row.leads != Leads::Pressed) {
      EXPECT_EQ(storedDevice(home.path()), keysChosen ? "keyboard" : "gamepad");
    }
    const std::vector<FingerAt> title = fingers(run.out, "State_Title");
    ASSERT_GE(title.size(), 2u) << run.out;
    EXPECT_EQ(title[title.size() - 2].widget == "none", keysChosen)
        << "the pad's d-pad on the title: " << run.out;
    const size_t lastTitle = run.out.rfind("finger State_Title");
    EXPECT_EQ(run.out.find("finger State_Options", lastTitle) != std::string::npos, keysChosen)
        << "the pad's Start on the title: " << run.out;
    // A restart: the map answers as the title did.
    const DriveRun map = drive(
        "--until State_Title --frames 60 --click btn_saves --until State_SaveMenu --click"
        " slot_1/btn_new --click btn_default --until State_YouGot --click btn_continue --until"
        " State_Overworld --frames 30 --pad dpdown --frames 10 --pad dpdown --frames 20 --finger"
        " --screen 1280x720 -- -nosplash -window 1280x720",
        home.path());
    ASSERT_NO_FATAL_FAILURE(ranToItsEnd(map));
    const std::vector<FingerAt> onTheMap = fingers(map.out, "State_Overworld");
    ASSERT_EQ(onTheMap.size(), 1u) << map.out;
    EXPECT_EQ(onTheMap[0].widget == "none", keysChosen)
        << "the pad's d-pad on the map: " << map.out;
    EXPECT_EQ(chosenMark(home.path()), row.leads != Leads::Pressed) << "after the map";
  }
}

// With the pad plugged in and no device chosen, the pad's A opens the site the hero stands on
// after a walk by a click, as the keys' Return does: its first press shows the hand on the
// site's button, where the map stays, or opens the site, and the next opens it (the market's
// entry, the weir's DEFEND), in both styles. The map took the tap for a drag from the last
// click's place and scrolled the button away from under the hand, each A again.
TEST(GameDrivePadAlone, ThePadsAOpensTheHerosSiteAfterAnyWalk) {
  struct Walk {
    const char* name;
    const char* steps;
    const char* button;
  };
  const Walk walks[] = {{"to the market", " --pearl 2 --frames 300", "btn_town"},
                        {"to the market and on to the weir",
                         " --pearl 2 --frames 300 --pearl 1 --frames 300", "btn_battle"}};
  for (const char* size : gameDriveRun::HAND_SIZES)
    for (const bool hd : {false, true})
      for (const Walk& walk : walks) {
        SCOPED_TRACE(std::string(size) + (hd ? ", hd, " : ", original, ") + walk.name);
        const testfiles::TempFolder home("evig-pad-alone");
        if (hd)
          gameDriveRun::writeOptions(
              home.path(), "<options><video><graphics><sprites value=\"hd\"/></graphics></video>"
                           "</options>");
        const DriveRun run = drive(gameDriveRun::TO_THE_MAP_AFTER_THE_FORD +
                                       " --stick 0,0 --frames 10" + walk.steps +
                                       " --finger --pad a --frames 30 --finger --pad a --frames 60"
                                       " --finger --screen " + size + " -- -nosplash -window " +
                                       size,
                                   home.path());
        ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
        const std::vector<FingerAt> on = fingers(run.out, "State_Overworld");
        ASSERT_GE(on.size(), 2u) << run.out;
        // The first A shows the hand on the site's button, or opens the site at once.
        if (on[1].widget != "none") {
          EXPECT_EQ(on[1].widget, walk.button) << run.out;
        }
        const size_t walked = run.out.find("finger State_Overworld");
        EXPECT_NE(run.out.find("substate Popup_MapPreview", walked), std::string::npos)
            << "A opens the site: " << run.out;
        EXPECT_EQ(storedDevice(home.path()), "gamepad");
      }
}

// The first start's language chooser walks every language by the pad, and A on one and then
// on Okay takes it, as from the save menu's flag (the second of the column, which is not the
// default's).
TEST(GameDrivePadAlone, TheFirstStartsLanguageChooserWalksEveryLanguageByThePad) {
  const std::string road =
      "--until State_LoadGame --frames 30 --pad dpup --frames 10 --finger --pad dpup --frames 10"
      " --finger --pad dpup --frames 10 --finger --pad dpdown --frames 10 --pad a --frames 20"
      " --pad dpdown --frames 10"
      " --pad dpdown --frames 10 --pad dpdown --frames 10 --pad dpdown --frames 10 --finger"
      " --pad a --until State_Title";
  std::set<std::string> chosen;
  for (const char* size : gameDriveRun::PRESS_SIZES) {
    for (const Stored& stored : {FRESH, PAD}) {
      SCOPED_TRACE(std::string(size) + ", " + stored.name);
      const testfiles::TempFolder home("evig-pad-alone");
      const DriveRun run = driveFrom(stored, road, size, home.path());
      ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
      const std::vector<FingerAt> on = fingers(run.out, "Popup_Localization");
      ASSERT_EQ(on.size(), 4u) << run.out;
      std::set<std::pair<double, double>> stops;
      for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(on[i].widget, "btn_affirm") << "press " << i << ": " << run.out;
        stops.insert({on[i].on.x, on[i].on.y});
      }
      EXPECT_EQ(stops.size(), 3u) << "each press reaches another language: " << run.out;
      EXPECT_EQ(on[3].widget, "btn_affirm") << run.out;
      const std::string locale = gameDriveRun::slurp(savesOf(home.path()) / "locale.xml");
      EXPECT_EQ(locale.find("<locale value=\"en-US\""), std::string::npos) << locale;
      chosen.insert(locale);
    }
  }
  EXPECT_EQ(chosen.size(), 1u) << "the same language at every size and device";
}

// With the pad chosen, the hand comes back to the button that opened the options, the party
// screen or the credits when they close, by B: on the title, the save menu and the map's bar
// (built again as the options close), where it came back on Play, slot 1's New Game or DEFEND.
TEST(GameDrivePadAlone, TheHandComesBackToTheButtonThatOpenedTheOptions) {
  struct Screen {
    const char* name;
    const char* road;    // from the title, to the button
    const char* opener;  // the button the hand stands on, which A presses
    const char* back;    // B, and the frames to be back
  };
  const char* optionsBack = " --pad b --frames 60";
  std::string toTheSaveMenu = " --pad a --until State_SaveMenu --frames 40";
  for (int i = 0; i < 6; ++i) toTheSaveMenu += " --pad dpdown --frames 10";
  const std::string toTheSaveMenusOptions = toTheSaveMenu + " --pad dpleft --frames 10";
  // From the title's Play to the map, then down onto the bar.
  std::string toTheMap =
      std::string(" --pad a --until State_SaveMenu --frames 30 --pad a --frames 60 --pad a") +
      " --until State_YouGot --frames 60 --pad a --until State_Overworld --frames 60" +
      " --pad dpdown --frames 10";
  // The bar's left end is Quit, then Party, Journal, Movies and Options.
  for (int i = 0; i < 8; ++i) toTheMap += " --pad dpleft --frames 10";
  const std::string toTheBarsParty = toTheMap + " --pad dpright --frames 10";
  std::string toTheBarsOptions = toTheBarsParty;
  for (int i = 0; i < 3; ++i) toTheBarsOptions += " --pad dpright --frames 10";
  const Screen screens[] = {
      {"State_Title", " --pad dpdown --frames 20", "btn_options", optionsBack},
      {"State_SaveMenu", toTheSaveMenusOptions.c_str(), "btn_options", optionsBack},
      {"State_SaveMenu", toTheSaveMenu.c_str(), "btn_credits",
       " --pad b --until State_SaveMenu --frames 60"},
      {"State_Overworld", toTheBarsOptions.c_str(), "options_btn", optionsBack},
      {"State_Overworld", toTheBarsParty.c_str(), "party_btn",
       " --pad b --until State_Overworld --frames 60"},
  };
  for (const char* size : gameDriveRun::PRESS_SIZES) {
    for (const Screen& screen : screens) {
      SCOPED_TRACE(std::string(size) + ", " + screen.name + " " + screen.opener);
      const testfiles::TempFolder home("evig-pad-alone");
      const DriveRun run = driveFrom(
          PAD,
          std::string("--until State_LoadGame --frames 30 --pad a --until State_Title --frames 60") +
              screen.road + " --finger --pad a --frames 60" + screen.back + " --finger",
          size, home.path());
      ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
      const std::vector<FingerAt> on = fingers(run.out, screen.name);
      ASSERT_EQ(on.size(), 2u) << run.out;
      EXPECT_EQ(on[0].widget, screen.opener) << run.out;
      EXPECT_EQ(on[1].widget, screen.opener) << "back where the hand pressed: " << run.out;
    }
  }
}

// Where the site's button label stands in each --texts report: the map's scroll.
std::vector<std::string> siteLabelPlaces(const std::string& out) {
  std::vector<std::string> places;
  for (const auto& report : fingerReport::textReports(out))
    for (const std::string& line : report)
      if (line.rfind("text btn_battle/label ", 0) == 0) {
        std::istringstream words(line);
        std::string kind, id, place;
        words >> kind >> id >> place;
        places.push_back(place);
      }
  return places;
}

// The options close over the map by building it again: it comes back scrolled where the keys
// left it (a pad's map follows its hero), and for the pad, which opened them from the map menu,
// with that menu open again and its hand on Options. The keys' hand came back on the bar's
// Options already.
TEST(GameDrivePadAlone, TheMapComesBackAsItStoodWhenTheOptionsClose) {
  std::string scroll = " --texts";
  for (int i = 0; i < 6; ++i) scroll += " --key End --frames 2 --key PageDown --frames 2";
  scroll += " --frames 20 --texts";
  struct Road {
    Stored stored;
    const char* toTheMap;
    const char* throughTheOptions;
    const char* layer;  // null: no hand to come back
  };
  const Road roads[] = {
      {PAD, gameDriveRun::TO_THE_MAP_BY_PAD,
       " --pad start --frames 30 --pad dpdown --frames 10 --pad a --frames 60 --pad b --frames 60",
       "Popup_OverworldMenu"},
      {KEYS, gameDriveRun::TO_THE_MAP,
       " --click options_btn --frames 60 --key BACKSPACE --frames 60", nullptr}};
  for (const char* size : gameDriveRun::PRESS_SIZES)
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(size) + ", " + road.stored.name);
      const testfiles::TempFolder home("evig-pad-alone");
      const DriveRun run =
          driveFrom(road.stored, road.toTheMap + scroll + road.throughTheOptions + " --finger --texts",
                    size, home.path());
      ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
      const std::vector<std::string> places = siteLabelPlaces(run.out);
      ASSERT_EQ(places.size(), 3u) << run.out;
      EXPECT_EQ(places[2], places[1]) << "the map kept its scroll: " << run.out;
      if (!road.layer) {
        EXPECT_NE(places[1], places[0]) << "the keys scrolled the map: " << run.out;
        continue;
      }
      const std::vector<FingerAt> on = fingers(run.out, road.layer);
      ASSERT_EQ(on.size(), 1u) << run.out;
      EXPECT_EQ(on[0].widget, "btn_options") << "back on the Options that opened them: " << run.out;
    }
}

// One cue at a time for the pad too: a move of the pointer hides the pad's hand, the pad's next
// press only shows it again where it stood, and the one after presses what it shows; on the map
// that first A opens no site.
TEST(GameDrivePadAlone, APointersMoveHidesThePadsHandAndThePadsNextPressOnlyShowsIt) {
  struct Screen {
    const char* name;
    const char* road;       // to the screen, the hand shown
    const char* afterPress;  // the state the second A leads to
  };
  const std::string toTheMap = gameDriveRun::TO_THE_MAP_BY_PAD;
  const Screen screens[] = {
      {"State_Title", "--until State_LoadGame --frames 30 --pad a --until State_Title --frames 60",
       "State_SaveMenu"},
      {"State_Overworld", toTheMap.c_str(), "Popup_MapPreview"}};
  for (const char* size : gameDriveRun::PRESS_SIZES)
    for (const Screen& screen : screens) {
      SCOPED_TRACE(std::string(size) + ", " + screen.name);
      const testfiles::TempFolder home("evig-pad-alone");
      const DriveRun run = driveFrom(
          PAD,
          std::string(screen.road) +
              " --finger --hover 5,5 --frames 10 --finger --pad a --frames 30 --finger --pad a"
              " --frames 60",
          size, home.path());
      ASSERT_NO_FATAL_FAILURE(ranToItsEnd(run));
      const std::vector<FingerAt> on = fingers(run.out, screen.name);
      ASSERT_EQ(on.size(), 3u) << run.out;
      ASSERT_NE(on[0].widget, "none") << run.out;
      EXPECT_EQ(on[1].widget, "none") << "the pointer's move hides the hand: " << run.out;
      EXPECT_EQ(on[2].widget, on[0].widget) << "the first A shows it where it stood: " << run.out;
      const size_t third = run.out.rfind("finger " + std::string(screen.name));
      EXPECT_NE(run.out.find(screen.afterPress, third), std::string::npos)
          << "the second A presses it: " << run.out;
    }
}

}  // namespace
