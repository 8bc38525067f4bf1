#include "lexicon/Replace.h"

#include <gtest/gtest.h>

using lexicon::Replace;
using V = std::vector<std::string>;

TEST(ReplaceTest, FlagsInListOrder) {
  struct Case {
    std::string text;
    V flags, values;
    std::string expected;
  };
  const Case cases[] = {
      {"a <N> b", {}, {}, "a <N> b"},
      {"a b", {"<N>"}, {"1"}, "a b"},
      {"<N>+<N>=<M>", {"<N>", "<M>"}, {"1", "2"}, "1+1=2"},
      {"x<A>y<B>", {"<A>", "<B>"}, {"1"}, "x1y"},
      // A pass forms the flag anew: aabb -> aab -> aa.
      {"aabb", {"ab"}, {"a"}, "aa"},
      {"X", {"X", "Y"}, {"Y", "z"}, "z"},
      {"X", {"Y", "X"}, {"z", "Y"}, "Y"},
      {"case", {"CASE"}, {"no"}, "case"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Replace::flags(c.text, c.flags, c.values), c.expected) << c.text;
}

TEST(ReplaceTest, PairsThatNeverSettleStillEnd) {
  // An empty flag is skipped; a value holding its own flag gets one pass.
  EXPECT_EQ(Replace::flags("ab", {""}, V{"x"}), "ab");
  EXPECT_EQ(Replace::flags("<A>", {"<A>"}, V{"[<A>]"}), "[<A>]");
  // A value that rebuilds the flag through its neighbours stops after the pass limit.
  std::string text = "a" + std::string(200, 'b');
  std::string out = Replace::flags(text, {"ab"}, V{"aab"});
  EXPECT_NE(out.find("ab"), std::string::npos);
}
