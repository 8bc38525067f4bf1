// tools/display-demo's cursor scene, run headless: its scripted keys move the cursor as printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(CursorSceneTest, TabDownAndShiftTabMoveTheCursor) {
  const fs::path out = fs::temp_directory_path() / ("evig-cursor-" + std::to_string(::getpid()));
  // Our own file and the build's tool path: no outside text reaches the shell.
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + EV_DISPLAY_DEMO +
                              "' --scene cursor --frames 50 > '" + out.string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  fs::remove(out);
  EXPECT_EQ(text.str(),
            "cursor cursor_jump b01\n"   // Tab: the next box of the row
            "cursor cursor_jump b11\n"   // Down: the box below
            "cursor cursor_jump b10\n")  // Shift with Tab: back one
      << text.str();
}

}  // namespace
