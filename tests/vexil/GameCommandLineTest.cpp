// The game's command-line table: the executable reads its arguments with it before the game
// starts, and Main warns of whatever it does not list.
#include "vexil/app/GameCommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "vexil/app/Main.h"

namespace {

using com::corvanta::vexil::GameCommandLine;
using com::corvanta::vexil::Main;
using Args = std::vector<std::string>;

// Every option the game reads passes the table, and what the game would only warn of is
// refused there.
TEST(GameCommandLine, TakesWhatTheGameReadsAndNothingElse) {
  const Args all{"-nosplash", "-window", "1280x720", "-windowed",  "1,1",
                 "-fullscreen", "-clean", "-mod",   "My Mod",      "-livereload"};
  auto reader = GameCommandLine::reader();
  std::ostringstream out, err;
  EXPECT_EQ(reader.read(all, out, err), -1) << err.str();
  EXPECT_EQ(*reader.value("-mod"), "My Mod");
  EXPECT_EQ(Main::unknownOptions(all), Args{});
  for (const Args& wrong : {Args{"-bogus"}, Args{"stray"}, Args{"--nosplash"}}) {
    EXPECT_EQ(reader.read(wrong, out, err), 2) << wrong.front();
    EXPECT_EQ(Main::unknownOptions(wrong), wrong);
  }
  EXPECT_EQ(reader.read({"--help"}, out, err), 0);
  EXPECT_EQ(out.str().rfind("usage: evig1 ", 0), 0u) << out.str();
  for (const char* option :
       {"-nosplash", "-window WxH", "-fullscreen", "-clean", "-mod ID", "-livereload"})
    EXPECT_NE(out.str().find(std::string("\n  ") + option), std::string::npos) << option;
}

}  // namespace
