/*
 * Tests FileDialog at three levels: the dialog's select and cancel signals, the argument lists
 * built for zenity and kdialog, and the running of those programs. Signals are collected in
 * Answers, using either the default chooser or one the test installs. For the last level, shell
 * scripts in a temporary folder take the programs' place and log their arguments. EnvGuard
 * restores the environment afterwards, since display variables and PATH decide what the chooser
 * does.
 */
#include "loom/ui/FileDialog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace loom::ui {
namespace {

struct Answers {
  std::vector<std::string> selected;
  int cancelled = 0;
};

// The handlers keep a reference to `answers`, so it must outlive the dialog; the tests declare it
// first.
vellum::core::Ref<FileDialog> dialog(Answers& answers) {
  auto d = vellum::core::make<FileDialog>();
  d->onSelect.add([&answers](const std::string& path) { answers.selected.push_back(path); });
  d->onCancel.add([&answers] { ++answers.cancelled; });
  return d;
}

// Sets environment variables for one test and puts them back.
class EnvGuard {
 public:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // Each call adds an entry, even for a name already changed.
    saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvGuard() {
    // Newest first, so the oldest value is written last. If DISPLAY went from unset to ":93" and
    // then to unset, undoing puts back ":93" and finally unsets it.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST(FileDialogTest, TheDefaultChooserCancelsWithoutADisplay) {
  EnvGuard env;
  env.set("SDL_VIDEODRIVER", "dummy");
  env.set("DISPLAY", ":0");
  Answers answers;
  // open() returns true although the dialog is cancelled: the outcome comes through the signals,
  // and it has to arrive before the next line checks it.
  EXPECT_TRUE(dialog(answers)->open("zip,*"));
  EXPECT_TRUE(answers.selected.empty());
  EXPECT_EQ(answers.cancelled, 1);
}

TEST(FileDialogTest, AChooserAnswersWithAPathOrACancel) {
  std::vector<std::string> asked;
  std::optional<std::string> answer = "/tmp/mod.zip";
  // The chooser is shared by all dialogs and captures this test's locals by reference, so it has
  // to be removed again before they go out of scope.
  FileDialog::setChooser([&](FileDialogType type, const std::string& filter,
                             const std::string& start, const std::string& title) {
    asked.push_back(std::to_string(static_cast<int>(type)) + "|" + filter + "|" + start + "|" +
                    title);
    return answer;
  });
  Answers answers;
  auto d = dialog(answers);
  d->browse(FileDialogType::OPEN_DIRECTORY, "", "/home", "Pick");
  // An empty answer stands for the user cancelling, so the second dialog fires onCancel.
  answer.reset();
  d->open("zip,*");
  FileDialog::setChooser(nullptr);
  // The leading number is the dialog type, 2 for OPEN_DIRECTORY and 0 for OPEN; open() passes on
  // just the filter, leaving start and title empty.
  EXPECT_EQ(asked, (std::vector<std::string>{"2||/home|Pick", "0|zip,*||"}));
  EXPECT_EQ(answers.selected, (std::vector<std::string>{"/tmp/mod.zip"}));
  EXPECT_EQ(answers.cancelled, 1);
}

}  // namespace
}  // namespace loom::ui

namespace loom::ui {
namespace {

TEST(FileDialogTest, DesktopCommandsAreArgumentVectors) {
  struct Case {
    const char* program;
    FileDialogType type;
    const char* filter;
    const char* start;
    const char* title;
    std::vector<std::string> args;
  };
  // Bare extensions become patterns, so "zip,*" turns into "*.zip *", and folder dialogs drop the
  // filter. Zenity gets the start folder with exactly one closing slash, so it is taken as a
  // folder and not a file name. Kdialog takes the start by position, so an empty one is filled
  // with "." to keep a following filter from sliding into its place.
  const std::vector<Case> cases = {
      {"zenity", FileDialogType::SAVE, "*.png", "/home/a/Documents", "Save",
       {"zenity", "--file-selection", "--save", "--title=Save",
        "--filename=/home/a/Documents/", "--file-filter=*.png"}},
      {"zenity", FileDialogType::OPEN, "zip,*", "", "",
       {"zenity", "--file-selection", "--file-filter=*.zip *"}},
      {"zenity", FileDialogType::OPEN_DIRECTORY, "zip", "/tmp/", "",
       {"zenity", "--file-selection", "--directory", "--filename=/tmp/"}},
      {"kdialog", FileDialogType::SAVE, "*.png", "/home/a/Documents", "Save it",
       {"kdialog", "--getsavefilename", "/home/a/Documents", "*.png", "--title", "Save it"}},
      {"kdialog", FileDialogType::OPEN, "", "", "", {"kdialog", "--getopenfilename", "."}},
      {"kdialog", FileDialogType::OPEN_DIRECTORY, "png", "/tmp", "",
       {"kdialog", "--getexistingdirectory", "/tmp"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + std::to_string(static_cast<int>(c.type)));
    EXPECT_EQ(FileDialog::desktopCommand(c.program, c.type, c.filter, c.start, c.title), c.args);
  }
}

// A stand-in zenity on PATH that writes its arguments, one a line, and answers as told.
class DesktopChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = temp.path();
    // PATH holds nothing but the temporary folder, so a zenity or kdialog installed on the machine
    // cannot be picked up.
    env.set("PATH", dir.c_str());
    // A "dummy" driver left in the environment would cancel the dialog before any program ran.
    env.set("SDL_VIDEODRIVER", nullptr);
    // With Wayland out of the way, DISPLAY alone decides whether there is a display.
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("DISPLAY", ":93");
  }
  // The script appends to the log, so args() would return the arguments of several runs together.
  // The answer is placed in single quotes and must not contain one itself.
  void fake(const std::string& program, const std::string& answer, int exitCode) {
    const auto path = dir / program;
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
                        << (dir / "args").string() << "'; done\nprintf '%s\\n' '" << answer
                        << "'\nexit " << exitCode << "\n";
    ::chmod(path.c_str(), 0755);
  }
  std::string args() {
    std::ifstream in(dir / "args");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  EnvGuard env;
  testfiles::TempFolder temp{"filedialog"};
  std::filesystem::path dir;
};

TEST_F(DesktopChooserTest, ZenityIsPreferredAndItsAnswerIsThePath) {
  fake("zenity", "/home/a/shot 1.png", 0);
  fake("kdialog", "/wrong", 0);
  // A title a shell would expand stays one argument as written.
  auto chosen = FileDialog::desktopChoose(FileDialogType::SAVE, "*.png", "/docs", "$(rm x) a");
  ASSERT_TRUE(chosen);
  // The space in the path is kept, while the newline the program prints after it is removed.
  EXPECT_EQ(*chosen, "/home/a/shot 1.png");
  EXPECT_EQ(args(),
            "--file-selection\n--save\n--title=$(rm x) a\n--filename=/docs/\n"
            "--file-filter=*.png\n");
}

TEST_F(DesktopChooserTest, KdialogStandsInAndACancelIsNoPath) {
  // Exit code 1 means cancelled, so the path the script still prints must be ignored.
  fake("kdialog", "/ignored", 1);
  EXPECT_FALSE(FileDialog::desktopChoose(FileDialogType::OPEN, "zip", "/m", ""));
  EXPECT_EQ(args(), "--getopenfilename\n/m\n*.zip\n");
  // With no program at all, or no display, the dialog cancels.
  std::filesystem::remove(dir / "kdialog");
  EXPECT_FALSE(FileDialog::desktopChoose(FileDialogType::OPEN, "", "", ""));
  // A working program is back in place, so the missing display is the only reason left for the
  // cancel below.
  fake("zenity", "/x", 0);
  env.set("DISPLAY", nullptr);
  EXPECT_FALSE(FileDialog::desktopChoose(FileDialogType::OPEN, "", "", ""));
}

}  // namespace
}  // namespace loom::ui
