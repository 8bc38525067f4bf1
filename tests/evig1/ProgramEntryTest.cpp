// The game's executable as a player starts it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgramEntry, WithoutADisplayTheGameSaysSoInOneLineAndExitsWithOne) {
  const testfiles::TempFolder temp("evig-entry");
  const fs::path err = temp / "err";
  // The game's path is the build's and the file ours: no outside text reaches the shell.
  const std::string command =
      "env -u SDL_VIDEODRIVER DISPLAY=:no-such-display "
      "WAYLAND_DISPLAY=no-such-wayland-socket timeout 20 '" +
      std::string(EV_GAME) + "' >/dev/null 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(err);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status));
  // Some video driver answered all the same (the game ran until the timeout ended it).
  if (WEXITSTATUS(status) == 124) GTEST_SKIP() << "a display is available here";
  EXPECT_EQ(WEXITSTATUS(status), 1) << text;
  // The game's own words are one line; the window system's libraries (and a sanitizer's
  // summary) may say more around it.
  const size_t line = text.find("No display available: ");
  ASSERT_NE(line, std::string::npos) << text;
  EXPECT_TRUE(line == 0 || text[line - 1] == '\n') << text;
  EXPECT_EQ(text.find("No display", line + 1), std::string::npos) << "said once: " << text;
  EXPECT_EQ(text.find("Error :"), std::string::npos) << "not through the error guard: " << text;
}

}  // namespace
