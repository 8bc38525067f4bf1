// The command-line reader every program uses: what it hands the program, and when it ends the
// program with the usage (on which stream, with which exit code).
#include "vellum/core/ArgReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using vellum::core::ArgReader;

ArgReader sample() {
  ArgReader reader("tool", "usage: tool [--fast] [--out FILE] [WORD] [-- more]\n");
  reader.flag("--fast").option("--out").words(0, 1).restAfter("--");
  return reader;
}

struct Outcome {
  int code;
  std::string out, err;
};

Outcome read(ArgReader& reader, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = reader.read(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(ArgReader, HandsOnFlagsAndValuesInOrderWordsAndTheRest) {
  ArgReader reader = sample();
  // A value is the next argument whatever it looks like; past the marker nothing is read.
  const Outcome o = read(reader, {"--out", "a.png", "word", "--fast", "--out", "--help", "--",
                                  "--bogus", "-h", "x"});
  EXPECT_EQ(o.code, -1) << o.err;
  EXPECT_EQ(o.out + o.err, "");
  ASSERT_EQ(reader.given().size(), 3u);
  EXPECT_EQ(reader.given()[0].name, "--out");
  EXPECT_EQ(reader.given()[0].value, "a.png");
  EXPECT_EQ(reader.given()[1].name, "--fast");
  EXPECT_EQ(reader.given()[1].value, "");
  EXPECT_EQ(reader.given()[2].value, "--help");
  EXPECT_TRUE(reader.has("--fast"));
  ASSERT_NE(reader.value("--out"), nullptr);
  EXPECT_EQ(*reader.value("--out"), "--help") << "the last one given";
  EXPECT_EQ(reader.words(), std::vector<std::string>{"word"});
  EXPECT_EQ(reader.rest(), (std::vector<std::string>{"--bogus", "-h", "x"}));
  // A second read starts afresh.
  EXPECT_EQ(read(reader, {}).code, -1);
  EXPECT_TRUE(reader.given().empty());
  EXPECT_FALSE(reader.has("--fast"));
  EXPECT_EQ(reader.value("--out"), nullptr);
  EXPECT_TRUE(reader.words().empty());
  EXPECT_TRUE(reader.rest().empty());
}

TEST(ArgReader, HelpGoesToTheOutputAndEveryProblemToTheErrorsWithTheUsage) {
  const std::string usage = "usage: tool [--fast] [--out FILE] [WORD] [-- more]\n";
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out, err;
  };
  const Case cases[] = {
      {{"--help"}, 0, usage, ""},
      {{"-h", "--bogus"}, 0, usage, ""},
      {{"--fast", "--bogus"}, 2, "", "tool: unknown option \"--bogus\"\n" + usage},
      {{"-"}, 2, "", "tool: unknown option \"-\"\n" + usage},
      {{"--out"}, 2, "", "tool: --out needs a value\n" + usage},
      {{"one", "two"}, 2, "", "tool: unexpected argument \"two\"\n" + usage},
      // Control characters are never echoed to the terminal.
      {{"-\x1b[2J"}, 2, "", "tool: unknown option \"-\\x1b[2J\"\n" + usage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    ArgReader reader = sample();
    const Outcome o = read(reader, c.args);
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
  }
  // Words a program must have, and its own refusal of a value, read the same.
  ArgReader needs("tool", usage);
  needs.words(2, 2);
  EXPECT_EQ(read(needs, {"one"}).err, "tool: missing argument\n" + usage);
  std::ostringstream err;
  EXPECT_EQ(needs.refuse("--out: no such folder", err), 2);
  EXPECT_EQ(err.str(), "tool: --out: no such folder\n" + usage);
  // Without a rest marker in the table, "--" is an option like any other.
  EXPECT_EQ(read(needs, {"--", "one", "two"}).err, "tool: unknown option \"--\"\n" + usage);
}

}  // namespace
