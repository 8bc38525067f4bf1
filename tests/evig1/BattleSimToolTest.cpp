// The headless battle runner over the sample content: one seed always prints the same, the
// summary line closes the output, and arguments it cannot use are refused.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct SimRun {
  // Holds the raw wait status from std::system, not an exit code, so tests check WIFEXITED before
  // taking WEXITSTATUS.
  int status = -1;
  std::string out;
};

// The runner's path is the build's and the arguments the test's own: no outside text
// reaches the shell.
SimRun runSim(const std::string& args) {
  const testfiles::TempFolder temp("evig-battle-sim");
  const fs::path out = temp / "out";
  // The quotes keep the paths in one piece, while args stays unquoted so that the shell splits it
  // into separate options. Standard error is redirected after standard output and so lands in the
  // same file, where refusals can be found too.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(EV_BATTLE_SIM) +
                              "' " + args + " >'" + out.string() + "' 2>&1";
  SimRun run;
  run.status = std::system(command.c_str());
  std::ifstream in(out);
  run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // getline drops the newline and yields nothing after a final one, so the count is that of the
  // printed lines.
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(BattleSimTool, OneSeedPrintsTheSameTwiceEndingWithTheSummary) {
  const std::string args = "assets --map harrow_ford --difficulty easy --seed 4 --steps 400 --digest";
  const SimRun first = runSim(args), second = runSim(args);
  ASSERT_TRUE(WIFEXITED(first.status));
  ASSERT_EQ(WEXITSTATUS(first.status), 0) << first.out;
  EXPECT_EQ(first.out, second.out);
  const auto all = lines(first.out);
  // One digest line for each of the 400 steps, then the summary.
  ASSERT_EQ(all.size(), 401u) << first.out;
  EXPECT_EQ(all[0].rfind("1 E[", 0), 0u) << all[0];
  EXPECT_EQ(all.back(), "steps=400 waves=1 spawned=2 kills=0 gold=0 xp=0 perfect=true outcome=none");
  // Without --digest only the summary.
  const SimRun quiet = runSim("assets --map harrow_ford --seed 4 --steps 400");
  // This run also leaves out --difficulty, so the comparison relies on the summary being the same
  // without it.
  EXPECT_EQ(quiet.out, all.back() + "\n");
}

TEST(BattleSimTool, APlusRunSendsTheSecondPassEnemies) {
  const SimRun first = runSim("assets --map harrow_ford --steps 200 --digest");
  const SimRun plus = runSim("assets --map harrow_ford --steps 200 --digest --plus");
  ASSERT_TRUE(WIFEXITED(plus.status));
  ASSERT_EQ(WEXITSTATUS(plus.status), 0) << plus.out;
  EXPECT_NE(plus.out.find("trig:spawn_enemy[mire_rat_plus,"), std::string::npos) << plus.out;
  EXPECT_EQ(first.out.find("_plus"), std::string::npos);
  // The comma ends the enemy's id in the digest; without it, mire_rat would also match
  // mire_rat_plus.
  EXPECT_NE(first.out.find("trig:spawn_enemy[mire_rat,"), std::string::npos);
}

TEST(BattleSimTool, ArgumentsItCannotUseAreRefused) {
  struct Case {
    const char* args;
    // Status 2 is for a command line that cannot be used, such as a malformed number, a --place
    // without a position or a missing --map. Status 1 is for well-formed options that the content
    // turns down: an unknown map or hero, or a hero that already stands on the map.
    int status;
    const char* said;
  };
  const Case cases[] = {
      {"assets --map harrow_ford --steps many", 2, "cannot use --steps many"},
      {"assets --map harrow_ford --seed -3", 2, "cannot use --seed -3"},
      {"assets --map harrow_ford --place ox", 2, "cannot use --place ox"},
      {"assets --steps 3", 2, "usage:"},
      {"assets --map no_such_map --steps 3", 1, "assets/maps/no_such_map."},
      {"assets --map harrow_ford --place nobody:1,1", 1, "no hero \"nobody\""},
      {"assets --map harrow_ford --place keeper:1,1", 1, "stands on the map's end already"},
  };
  for (const Case& c : cases) {
    const SimRun run = runSim(c.args);
    ASSERT_TRUE(WIFEXITED(run.status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(run.status), c.status) << c.args << "\n" << run.out;
    // Looks for a fragment anywhere in the output, so the wording around it may change without
    // breaking the case.
    EXPECT_NE(run.out.find(c.said), std::string::npos) << c.args << "\n" << run.out;
  }
}

}  // namespace
