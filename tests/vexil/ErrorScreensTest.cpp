// The error screen, the crash-report hook and the crash screen: the error texts, one error
// screen text a run, which files a report takes, the run section, one handled error, the
// guard's exit code and terminal lines with crash logging on and off, the crash screen's
// buttons and both pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "GoldenImage.h"
#include "TestFiles.h"
#include "UserFoldersFixture.h"
#include "kite/GameFixture.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUIState.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vexil/app/CrashReporterVEXIL.h"
#include "vexil/app/Main.h"
#include "vexil/app/StateError.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_Crash.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;
using kite::KtG;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

using testfiles::readAll;

// A headless game with the shipped layouts and a hub whose options turn crash logging on.
class ErrorScreensTest : public kite::testing::GameFixture {
 protected:
  // The user folders come after the base fixture and before anything that reads them: saves is
  // built from folders.appData(), and the options are put on the hub the folders fixture holds.
  // StateError and CrashReporter keep static state, so both are reset here. Otherwise the error
  // text of an earlier test in the same process would be shown again by the next one.
  void SetUp() override {
    GameFixture::SetUp();
    folders.SetUp();
    // Inside the user folder, where the report folder may be shown.
    saves = fs::path(folders.appData()) / "saves";
    folders.setPaths(saves.string() + "/", "");
    folders.hub->options = make<OptionsData>();
    StateError::resetStatics();
    loom::crash::CrashReporter::active = false;
  }
  // Undoes SetUp in the opposite order, base fixture last. The exiter has to go because a test may
  // have installed a lambda that holds a reference to one of its own local variables, which no
  // longer exists by now.
  void TearDown() override {
    loom::crash::CrashReporter::active = false;
    State_Crash::setExiter(nullptr);
    StateError::resetStatics();
    folders.TearDown();
    GameFixture::TearDown();
  }
  // Looks the widget up in the state now on show and gives null when that state is no KtUIState,
  // has no _ui yet, or the asset is missing or not a text. Tests assert on the result once before
  // they read through it.
  Ref<kite::addons::ui::KtUIText> text(const char* name) {
    auto ui = vellum::core::cast<kite::addons::ui::KtUIState>(KtG::get_state());
    return ui && ui->_ui ? vellum::core::cast<kite::addons::ui::KtUIText>(ui->_ui->getAsset(name))
                         : nullptr;
  }
  // Starts the game on the first call only, so one test can show several screens in a row. A state
  // switch is not expected to be visible at once: frames are run after it before anything is
  // looked up, and tests that cause a switch by other means run the same three frames themselves.
  void show(const Ref<kite::KtState>& screen) {
    if (!game) start();
    frame(17);
    KtG::switchState(screen);
    for (int i = 0; i < 3; ++i) frame(17);
  }
  // Draws the whole game onto an opaque black canvas of fixed size. It does not follow the stage,
  // so golden pictures are compared only in the tests that leave the stage size alone.
  Ref<vellum::display::BitmapData> picture() {
    auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    shot->draw(*game);
    return shot;
  }
  Ref<OptionsData> options() { return folders.hub->options; }

  // The second fixture is held as a member, since deriving from both would give the test two gtest
  // Test bases. TestBody is pure virtual in gtest and needs an empty body before the struct can be
  // instantiated. The using lines open the inherited members to the outer class, which has to call
  // SetUp and TearDown itself because gtest does not run them for a member.
  struct Folders : testing::UserFoldersFixture {
    void TestBody() override {}
    using UserFoldersFixture::SetUp;
    using UserFoldersFixture::TearDown;
    using UserFoldersFixture::root;
    using UserFoldersFixture::setPaths;
    using UserFoldersFixture::hub;
    using UserFoldersFixture::appData;
  } folders;
  fs::path saves;
};

TEST_F(ErrorScreensTest, TheErrorScreenShowsTheNumberContextAndMessage) {
  // With an Error given, the text is built from its number, the context and its message; the plain
  // value in the third argument does not appear.
  show(make<StateError>(std::make_shared<vellum::core::Error>("the wave is gone", 7),
                        "EnemyWave.copy()", Dynamic("ignored")));
  ASSERT_TRUE(text("text_body"));
  EXPECT_EQ(text("text_body")->text,
            "ERROR #7:\n\tContext\t\t:EnemyWave.copy()\n\tMessage\t:the wave is gone");
  EXPECT_TRUE(matchesGolden(*picture(), "tests/data/ui_state_error.png"));
  // A second error screen of the run shows the first one's text.
  show(make<StateError>(nullptr, "", Dynamic("something else")));
  // This second screen was made without an Error, so unchanged text can only come from what the
  // first screen stored statically.
  EXPECT_EQ(text("text_body")->text,
            "ERROR #7:\n\tContext\t\t:EnemyWave.copy()\n\tMessage\t:the wave is gone");
}

TEST_F(ErrorScreensTest, APlainValueIsAnUnknownErrorAndHandleErrorShowsOneScreen) {
  show(make<StateError>(nullptr, "", Dynamic("lost")));
  EXPECT_EQ(text("text_body")->text, "UNKNOWN ERROR:\nlost");
  // Forgets the first text and the fact that a screen was shown. Without it the handled error
  // below would still read "lost" or bring up no new screen.
  StateError::resetStatics();
  Main::handleError(vellum::core::Error("bad data", 3), "loading");
  for (int i = 0; i < 3; ++i) frame(17);
  ASSERT_TRUE(vellum::core::cast<StateError>(KtG::get_state()));
  EXPECT_EQ(text("text_body")->text, "ERROR #3:\n\tContext\t\t:loading\n\tMessage\t:bad data");
  // Keeps the screen object itself, so the comparison below catches a new screen even if it
  // carried the same text.
  auto first = KtG::get_state();
  Main::handleError("again");
  for (int i = 0; i < 3; ++i) frame(17);
  EXPECT_EQ(KtG::get_state(), first) << "one error screen a run";
}

TEST_F(ErrorScreensTest, ReportsTakeTheFilesTheOptionsAllow) {
  auto hook = make<CrashReporterVEXIL>("EV1_test", "", false);
  // The first argument has to contain one of the listed entries: "my_paths.xml_copy" holds
  // "paths.xml". The reverse does not count, as "SAVE" is only a part of "SAVE_SLOT", and an empty
  // list matches nothing.
  EXPECT_TRUE(hook->strContain("my_paths.xml_copy", {"options.xml", "paths.xml"}));
  EXPECT_FALSE(hook->strContain("anything", {}));
  EXPECT_FALSE(hook->strContain("SAVE", {"SAVE_SLOT"}));
  // Maps file names to contents, with names that fall under different options. The last name
  // climbs out of the report's folder and has to be dropped whatever the options say.
  hook->session.files = {{"my_paths.xml", "p"},      {"capabilities.txt", "c"},
                         {"replay.fgr", "r"},        {"SAVE_SLOT_1.evg", "s"},
                         {"achievements.xml", "a"}, {"../escape.txt", "x"}};
  // With this mix the paths, replay and achievements files are expected in the report, while the
  // capabilities and the save slot are left out.
  options()->set("logging.crash.log.options", true);
  options()->set("logging.crash.log.system", false);
  options()->set("logging.crash.log.replay", true);
  options()->set("logging.crash.log.saves", false);
  // Gets the game running with some state on show, so that the crash screen expected at the end
  // has something to replace.
  show(make<StateError>(nullptr, "", Dynamic("placeholder")));
  hook->doErrorStuff(vellum::core::Error("boom", 2));
  ASSERT_FALSE(hook->uniqueErrorLogPath.empty());
  const fs::path report = hook->uniqueErrorLogPath;
  EXPECT_EQ(report.parent_path().parent_path(), saves / "log" / "errors");
  EXPECT_TRUE(fs::exists(report / "my_paths.xml"));
  EXPECT_FALSE(fs::exists(report / "capabilities.txt"));
  EXPECT_TRUE(fs::exists(report / "replay.fgr"));
  EXPECT_FALSE(fs::exists(report / "SAVE_SLOT_1.evg"));
  EXPECT_TRUE(fs::exists(report / "achievements.xml"));
  EXPECT_FALSE(fs::exists(report.parent_path() / "escape.txt"));
  EXPECT_EQ(readAll(report / "system.txt"), "") << "the system section is off";
  const std::string session = readAll(report / "session.txt");
  // rfind with position 0 is a starts-with check: it gives 0 when the text begins with the pattern
  // and npos otherwise. The section therefore has to open with the rule of 38 dashes, with nothing
  // before it.
  EXPECT_EQ(session.rfind(std::string(38, '-') + "\ngame id:\tEV" +
                              std::to_string(GameInfo::GAME_NUMBER) + "\nfilename:\t\n",
                          0),
            0u)
      << session;
  EXPECT_NE(session.find("\nvexil v:\t2.0.5\nsession ID:\tEV1_test\nstarted:\t"),
            std::string::npos);
  // Only the first error of a run is handled.
  hook->doErrorStuff(vellum::core::Error("second", 3));
  EXPECT_EQ(hook->reportsWritten, 1);
  // The crash screen requested by the first error is in place only after some frames have run.
  for (int i = 0; i < 3; ++i) frame(17);
  EXPECT_TRUE(vellum::core::cast<State_Crash>(KtG::get_state()));
}

// What the guard leaves on the terminal: standard output and standard error of one run.
struct GuardedRun {
  // What runGuarded returned: 1 in each of the tests here, as every body throws.
  int code = 0;
  std::string out, err;
};
// Relies on runGuarded catching whatever the body throws. If an exception got past it, the two
// captures would stay open, and gtest aborts when a second capture of the same stream is started.
GuardedRun runGuardedCapturing(const std::function<int()>& body) {
  GuardedRun run;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  run.code = vellum::core::Error::runGuarded(body);
  run.err = ::testing::internal::GetCapturedStderr();
  run.out = ::testing::internal::GetCapturedStdout();
  return run;
}

TEST_F(ErrorScreensTest, AnEscapingErrorWithCrashLoggingOnLeavesOneReportAndExitCodeOne) {
  // The hook is not handed to the guard, yet the guard's run fills in its fields. Making it before
  // the run is what connects the two, together with the active flag set below.
  auto hook = make<CrashReporterVEXIL>("EV1_guard", "", true);
  hook->session.files["options.xml"] = "<options/>";
  loom::crash::CrashReporter::active = true;
  const GuardedRun run = runGuardedCapturing([]() -> int { throw vellum::core::Error("forced"); });
  EXPECT_EQ(run.code, 1);
  // The guard switches the flag off once it has used the reporter. That is why the second run in
  // this test takes the plain path without any further setup.
  EXPECT_FALSE(loom::crash::CrashReporter::active);
  int folders = 0;
  for (const auto& e : fs::directory_iterator(saves / "log" / "errors")) {
    (void)e;
    ++folders;
  }
  EXPECT_EQ(folders, 1);
  // The message names the common errors folder, not the folder of this one report; that path is in
  // uniqueErrorLogPath.
  EXPECT_EQ(hook->closingMessage, "Crashdump saved to: " + saves.string() + "/log/errors/");
  // The player's terminal: the error and where its report went; the call stack is the report's.
  EXPECT_EQ(run.err, "Error : forced\n" + hook->closingMessage + "\n");
  EXPECT_EQ(run.out, "");
  const std::string report = readAll(fs::path(hook->uniqueErrorLogPath) / "error.txt");
  EXPECT_NE(report.find("forced"), std::string::npos);
  // In the report each stack entry is indented by a tab. On the terminal the same words start the
  // output without one, which the plain run below checks.
  EXPECT_NE(report.find("\tCalled from "), std::string::npos) << report;
  // The stack has to reach back to the throw in this very file, so the path is matched but not the
  // line number, which moves with each edit.
  EXPECT_NE(report.find("tests/vexil/ErrorScreensTest.cpp line "), std::string::npos) << report;
  // Not active: the guard reports as before, the stack on standard output.
  const GuardedRun plain = runGuardedCapturing([]() -> int { throw vellum::core::Error("x"); });
  EXPECT_EQ(plain.code, 1);
  EXPECT_EQ(plain.out.rfind("Called from ", 0), 0u) << plain.out;
  EXPECT_EQ(plain.err, "Error : x\n");
}

TEST_F(ErrorScreensTest, AnEscapingErrorWithCrashLoggingOffKeepsItsStackOnTheTerminal) {
  auto hook = make<CrashReporterVEXIL>("EV1_off", "", true);
  // The reporter stays active but the player's option forbids reports. The guard then has to
  // notice that no report was written and print the stack itself, or it would be lost.
  options()->set("logging.crash.active", false);
  loom::crash::CrashReporter::active = true;
  const GuardedRun run = runGuardedCapturing([]() -> int { throw vellum::core::Error("lost"); });
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(hook->uniqueErrorLogPath.empty()) << "no report with logging off";
  EXPECT_EQ(run.out.rfind("Called from ", 0), 0u) << "no report holds it: " << run.out;
  EXPECT_EQ(hook->closingMessage, "") << "no report is claimed";
  EXPECT_EQ(run.err, "Error : lost\n");
}

// Where the report's folder cannot be made (the log folder a file, or a link that would take
// the report out of the save folder), the terminal says so and keeps the call stack.
TEST_F(ErrorScreensTest, AReportThatCannotBeWrittenIsNotClaimedAndItsStackStaysOnTheTerminal) {
  // A folder beside the save folder that the links point to. Anything found in it after a run was
  // written through a link.
  const fs::path outside = folders.root / "elsewhere";
  struct Row {
    const char* what;
    std::function<void()> spoil;
  } rows[] = {
      {"saves/log a file", [&] { std::ofstream(saves / "log") << "not a folder"; }},
      {"saves/log a link out of the save folder",
       [&] {
         // The target has to exist, or the link would dangle and writing would fail for that
         // reason instead of because the path leaves the save folder.
         fs::create_directories(outside);
         fs::create_symlink(outside, saves / "log");
       }},
      {"saves/log/errors a link",
       [&] {
         // Here log is a real folder and only its errors child is a link, so a check that looked
         // at log alone would let this row through.
         fs::create_directories(outside);
         fs::create_directories(saves / "log");
         fs::create_directory_symlink(outside, saves / "log" / "errors");
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The previous row may have left a file, a link or a folder at this path. remove_all deletes a
    // link itself and not what it points to, so the target is removed separately. With the error
    // code given, a failure to delete does not throw.
    std::error_code ec;
    fs::remove_all(saves / "log", ec);
    fs::remove_all(outside, ec);
    // The first row opens a file directly in the save folder, and ofstream does not create missing
    // folders.
    fs::create_directories(saves);
    row.spoil();
    auto hook = make<CrashReporterVEXIL>("EV1_nowhere", "", true);
    // Set again for each row, because the guard clears it during a run.
    loom::crash::CrashReporter::active = true;
    const GuardedRun run =
        runGuardedCapturing([]() -> int { throw vellum::core::Error("unsaved"); });
    EXPECT_EQ(run.code, 1);
    // The outcome has to be consistent everywhere: the flag, the counter, the closing message and
    // the stack on standard output all say that nothing was saved.
    EXPECT_FALSE(hook->lastReportWritten);
    EXPECT_EQ(hook->reportsWritten, 0);
    EXPECT_EQ(hook->closingMessage,
              "Crashdump could not be written to: " + saves.string() + "/log/errors/");
    EXPECT_EQ(run.err, "Error : unsaved\n" + hook->closingMessage + "\n");
    EXPECT_EQ(run.out.rfind("Called from ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("tests/vexil/ErrorScreensTest.cpp line "), std::string::npos) << run.out;
    // The first row never creates the target, so a missing folder counts as well as an empty one.
    EXPECT_TRUE(!fs::exists(outside) || fs::is_empty(outside)) << "nothing written through a link";
  }
  std::error_code ec;
  fs::remove_all(saves / "log", ec);
  fs::remove_all(outside, ec);
}

TEST_F(ErrorScreensTest, TheCrashScreenShowsTheErrorAndActsOnItsButtons) {
  auto hook = make<CrashReporterVEXIL>("EV1_screen", "", false);
  options()->set("logging.crash.active", false);
  // The carriage return and the tab in this message must not reach the text widget; the two find
  // checks below look for them.
  hook->doErrorStuff(std::runtime_error("the map\r\n\thas no field"));
  EXPECT_TRUE(hook->uniqueErrorLogPath.empty()) << "no report with logging off";
  auto screen = make<State_Crash>(hook);
  show(screen);
  ASSERT_TRUE(text("body"));
  EXPECT_EQ(text("body")->text.find('\t'), std::string::npos);
  EXPECT_EQ(text("body")->text.find('\r'), std::string::npos);
  EXPECT_TRUE(matchesGolden(*picture(), "tests/data/ui_state_crash.png"));

  // Collects exit codes instead of ending the process, so the test survives the exit button and
  // can count the calls.
  std::vector<int> exits;
  State_Crash::setExiter([&](int c) { exits.push_back(c); });
  // A button's event carries its parameters as an array whose first element is the name of the
  // action.
  auto params = [](const char* p) { return Dynamic::array({Dynamic(p)}); };
  // None of these four may exit: no parameters, an empty array, another button, and an event that
  // names "exit" but is not a click.
  screen->getEvent("click_button", nullptr, Dynamic(), nullptr);
  screen->getEvent("click_button", nullptr, Dynamic(), Dynamic::array());
  screen->getEvent("click_button", nullptr, Dynamic(), params("send"));
  screen->getEvent("other", nullptr, Dynamic(), params("exit"));
  EXPECT_TRUE(exits.empty());
  // The request list may already hold entries, so only the growth by one is checked.
  const size_t opened = vellum::Lib::folderRequests().size();
  screen->getEvent("click_button", nullptr, Dynamic(), params("show_dump"));
  // No report was written in this test, so the folder can only have been created by the button.
  EXPECT_TRUE(fs::is_directory(saves / "log" / "errors")) << "made to be shown";
  EXPECT_EQ(vellum::Lib::folderRequests().size(), opened + 1);
  screen->getEvent("click_button", nullptr, Dynamic(), params("exit"));
  // One entry means exit was called once, and its code is 1, the same as the guard's.
  EXPECT_EQ(exits, std::vector<int>{1});
}

struct ErrorWindow {
  int32_t w, h;
};
// gtest finds this by argument-dependent lookup and prints a failing parameter as "1280x720"
// instead of raw bytes.
void PrintTo(const ErrorWindow& s, std::ostream* os) { *os << s.w << "x" << s.h; }

// WithParamInterface adds GetParam without bringing in a second Test base, which the inherited
// fixture already has.
class ErrorScreensWindowTest : public ErrorScreensTest,
                               public ::testing::WithParamInterface<ErrorWindow> {
 protected:
  // The widget of the screen on show, or a failure naming it.
  Ref<kite::KtSprite> widget(const char* name) {
    // Uses EXPECT and not ASSERT because gtest's fatal assertions only work in functions returning
    // void. A missing widget is therefore recorded as a failure and still returned as null, and
    // callers have to check before using it.
    auto ui = vellum::core::cast<kite::addons::ui::KtUIState>(KtG::get_state());
    Ref<kite::KtSprite> w = ui && ui->_ui ? ui->_ui->getAsset(name) : nullptr;
    EXPECT_TRUE(w) << name;
    return w;
  }
};

// Both screens in the window sizes players meet: the backdrop covers the window, the panel
// stands centred across it and scaled with its height as at 800 x 600, and what stands on the
// panel (the title's letters, the buttons) grows and stays on it.
TEST_P(ErrorScreensWindowTest, BothScreensStandCentredAndScaledWithTheWindow) {
  const auto [w, h] = GetParam();
  // The stage gets its size before show() starts the game, so both screens are laid out for this
  // window from the beginning.
  stage->setStageSize(w, h);
  // Only the height sets the scale. At 1280 x 720, k is 1.2: the panel is 864 wide and starts at
  // (1280 - 864) / 2 = 208 across and 48 down, the error panel is 624 high, and the title's size
  // is 24.
  const double k = h / 600.0;
  auto hook = make<CrashReporterVEXIL>("EV1_screen", "", false);
  options()->set("logging.crash.active", false);
  hook->doErrorStuff(std::runtime_error("the map has no field"));
  struct Case {
    const char* screen;
    // A function rather than a finished screen, so each screen is created only when its turn
    // comes.
    std::function<Ref<kite::KtState>()> make;
    // The panel's height at 800 x 600, where k is 1.
    double panelHeight;
    std::vector<const char*> onPanel;
  };
  const Case cases[] = {
      {"error",
       [] {
         return Ref<kite::KtState>(make<StateError>(
             std::make_shared<vellum::core::Error>("the wave is gone", 7), "EnemyWave.copy()",
             Dynamic()));
       },
       520, {"title", "text_body", "hint"}},
      {"crash", [&] { return Ref<kite::KtState>(make<State_Crash>(hook)); }, 460,
       {"title", "body", "show_dump", "send", "exit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    show(c.make());
    // Confirms that the game took over the stage's width; otherwise all the checks below would
    // measure the wrong layout.
    ASSERT_EQ(KtG::width, w);
    auto backdrop = widget("backdrop"), panel = widget("panel");
    ASSERT_TRUE(backdrop && panel);
    EXPECT_EQ(backdrop->get_width(), w);
    EXPECT_EQ(backdrop->get_height(), h);
    // One pixel of tolerance covers rounding to whole pixels: at 1024 x 768 the exact width is
    // 921.6.
    EXPECT_NEAR(panel->get_width(), 720 * k, 1);
    EXPECT_NEAR(panel->get_height(), c.panelHeight * k, 1);
    EXPECT_NEAR(panel->x, (w - panel->get_width()) / 2, 1) << "centred across";
    EXPECT_NEAR(panel->y, 40 * k, 1);
    for (const char* name : c.onPanel) {
      auto part = widget(name);
      // widget() has already recorded the failure, so the remaining parts are still checked.
      if (!part) continue;
      EXPECT_GE(part->x, panel->x) << name;
      EXPECT_LE(part->x + part->get_width(), panel->x + panel->get_width() + 1) << name;
      // The lower edge is held against the window and not against the panel.
      EXPECT_LE(part->y + part->get_height(), h) << name;
    }
    auto title = vellum::core::cast<kite::addons::ui::KtUIText>(widget("title"));
    ASSERT_TRUE(title);
    // The size is not rounded to whole points: a height of 768 gives 25.6.
    EXPECT_DOUBLE_EQ(title->get_size(), 20 * k);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ErrorScreensWindowTest,
                         ::testing::Values(ErrorWindow{800, 600}, ErrorWindow{1024, 768},
                                           ErrorWindow{1280, 720}, ErrorWindow{1366, 768},
                                           ErrorWindow{1920, 1080}),
                         [](const ::testing::TestParamInfo<ErrorWindow>& i) {
                           // Names each run after its window, such as "1366x768". gtest requires
                           // these names to be unique and allows only letters, digits and
                           // underscores in them.
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
}  // namespace com::corvanta::vexil
