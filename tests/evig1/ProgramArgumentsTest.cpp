// Every program of the build answers its command line alike: --help and -h the usage on
// standard output and exit 0; an unknown option, an option without its value or a word it
// cannot take the problem and the usage on standard error and exit 2, before it opens a window
// or reads any content.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempFolder.h"
#include "ToolPaths.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The paths are the build's and the arguments the table's own: no outside text reaches the
// shell. A window would open on the dummy driver, and the timeout ends a program that ignored
// its arguments and went on.
Outcome run(const std::string& program, const std::string& args) {
  const testfiles::TempFolder temp("evig-args");
  const std::string stem = (temp / "run").string();
  const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                              "ASAN_OPTIONS=detect_leaks=0 timeout 20 '" +
                              program + "' " + args + " >'" + stem + ".out' 2>'" + stem + ".err'";
  Outcome r;
  r.status = std::system(command.c_str());
  r.out = slurp(stem + ".out");
  r.err = slurp(stem + ".err");
  return r;
}

struct Program {
  const char* name;
  const char* path;
  // An option at the end without its value, or the words the program cannot take, and what
  // the refusal says.
  const char* wrongArgs;
  const char* wrongSaid;
};

TEST(ProgramArguments, EveryProgramAnswersHelpAndRefusesWhatItCannotRead) {
  const Program programs[] = {
      {"evig1", EV_GAME, "-nosplash -mod", "evig1: -mod needs a value"},
      {"game-drive", EV_GAME_DRIVE, "--battle --frames", "game-drive: --frames needs a value"},
      {"display-demo", EV_DISPLAY_DEMO, "--frames 1 --scene", "display-demo: --scene needs a value"},
      {"battle-sim", EV_BATTLE_SIM, "assets --map", "battle-sim: --map needs a value"},
      {"datacheck", EV_DATACHECK, "--map", "datacheck: --map needs a value"},
      {"durability", EV_DURABILITY, "read-store a b c d", "durability: unexpected argument \"d\""},
      {"make-content", EV_MAKE_CONTENT, "one two", "make-content: unexpected argument \"two\""},
      {"sound-demo", EV_SOUND_DEMO, "--seconds", "sound-demo: --seconds needs a value"},
  };
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    const std::string usage = std::string("usage: ") + p.name;
    std::string helpText;
    for (const char* help : {"--help", "-h"}) {
      const Outcome r = run(p.path, help);
      ASSERT_TRUE(WIFEXITED(r.status)) << help;
      EXPECT_EQ(WEXITSTATUS(r.status), 0) << help << "\n" << r.out << r.err;
      EXPECT_EQ(r.out.rfind(usage, 0), 0u) << help << ": the usage first\n" << r.out;
      EXPECT_EQ(r.err, "") << help;
      if (!helpText.empty()) {
        EXPECT_EQ(r.out, helpText) << "-h and --help say the same";
      }
      helpText = r.out;
    }
    const std::string unknown = p.name + std::string(": unknown option \"--no-such-option\"\n");
    const struct {
      std::string args, said;
    } wrongs[] = {{"--no-such-option", unknown}, {p.wrongArgs, p.wrongSaid + std::string("\n")}};
    for (const auto& wrong : wrongs) {
      const Outcome r = run(p.path, wrong.args);
      ASSERT_TRUE(WIFEXITED(r.status)) << wrong.args;
      EXPECT_EQ(WEXITSTATUS(r.status), 2) << wrong.args << "\n" << r.out << r.err;
      EXPECT_EQ(r.out, "") << wrong.args;
      // The problem in one line, then the whole usage.
      EXPECT_EQ(r.err.rfind(wrong.said + usage, 0), 0u) << wrong.args << "\n" << r.err;
      EXPECT_EQ(r.err.substr(wrong.said.size()), helpText) << wrong.args;
    }
  }
}

}  // namespace
