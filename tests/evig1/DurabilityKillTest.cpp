// The save writers killed at random moments by the durability tool: every kill leaves a slot
// that reads whole, the old game or the new, and the next write sweeps the temporaries.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <string>

#include "ToolPaths.h"

namespace {

struct Kills {
  int status = -1;
  std::string out;
};

// The tool's path is the build's and the words the test's own; it runs in the source folder,
// where the save reader finds the game's assets.
Kills kill(const std::string& kind, int kills) {
  const std::string command = "cd '" + std::string(EV_SOURCE_DIR) + "' && '" +
                              std::string(EV_DURABILITY) + "' kill " + kind + " " +
                              std::to_string(kills) + " 3 2>/dev/null";
  Kills k;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) k.out += buffer;
    k.status = ::pclose(pipe);
  }
  return k;
}

TEST(DurabilityKill, EveryKilledSaveLeavesTheOldOrTheNewSlotReadable) {
  for (const char* kind : {"slot", "kept-slot"}) {
    SCOPED_TRACE(kind);
    const Kills k = kill(kind, 16);
    ASSERT_TRUE(WIFEXITED(k.status)) << k.out;
    EXPECT_EQ(WEXITSTATUS(k.status), 0) << k.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        k.out, m,
        std::regex(R"(kills 16: old (\d+), new (\d+), neither (\d+);.*after the next open (\d+))")))
        << k.out;
    EXPECT_EQ(std::stoi(m[1]) + std::stoi(m[2]), 16) << k.out;
    EXPECT_EQ(m[3], "0") << "no kill lost the slot";
    EXPECT_EQ(m[4], "0") << "the next write swept every temporary";
  }
}

}  // namespace
