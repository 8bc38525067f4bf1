/*
 * Checks regular expressions from compiling to matching, replacing and splitting. A RegExp keeps
 * the result of its last match, so the group and position queries need a successful match first
 * and throw after a failed one. Positions and lengths count bytes of the whole text, while
 * matching itself goes by UTF-8 code points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vellum/core/Error.h"
#include "vellum/core/RegExp.h"

using vellum::core::Error;
using vellum::core::RegExp;
using Pieces = std::vector<std::string>;

TEST(RegExpTest, BadPatternsAndFlagsRaiseTheSystemError) {
  EXPECT_THROW(RegExp("(a"), Error);
  EXPECT_THROW(RegExp("[z-a]"), Error);
  EXPECT_THROW(RegExp("a", "q"), Error);
  EXPECT_NO_THROW(RegExp("a", "gimsu"));
}

TEST(RegExpTest, MatchRemembersGroupsAndSurroundings) {
  RegExp re("(a)(b)?c");
  ASSERT_TRUE(re.match("xxac!"));
  EXPECT_EQ(re.groupCount(), 2);
  EXPECT_EQ(re.matched(0), "ac");
  EXPECT_EQ(re.matched(1), "a");
  // A group that exists but took no part gives nullopt; a number outside 0 to 2 throws, as checked
  // below.
  EXPECT_EQ(re.matched(2), std::nullopt);  // took no part
  EXPECT_EQ(re.matchedPos(), 2u);
  EXPECT_EQ(re.matchedLength(), 2u);
  EXPECT_EQ(re.matchedLeft(), "xx");
  EXPECT_EQ(re.matchedRight(), "!");
  EXPECT_THROW(re.matched(3), Error);
  EXPECT_THROW(re.matched(-1), Error);

  // A failed match forgets the previous one.
  EXPECT_FALSE(re.match("zzz"));
  EXPECT_THROW(re.matched(0), Error);
}

TEST(RegExpTest, GroupsOutliveTheMatchedText) {
  RegExp re("(\\d+)");
  {
    // The text is destroyed at the end of this block, so the match must hold its own copy for
    // matched to read afterwards.
    std::string text = "abc 123 def";
    ASSERT_TRUE(re.match(text));
  }
  EXPECT_EQ(re.matched(1), "123");
}

TEST(RegExpTest, Flags) {
  struct Case {
    const char* pattern;
    const char* flags;
    const char* text;
    bool matches;
  };
  const Case cases[] = {
      {"^#FF$", "", "#ff", false},   {"^#FF$", "i", "#ff", true}, {"^b", "", "a\nb", false},
      {"^b", "m", "a\nb", true},     {"a.b", "", "a\nb", false},  {"a.b", "s", "a\nb", true},
      {"^.$", "", "\xC3\xA9", true},  // one code point, two bytes
      {"b", "", "\xFF\xFE b", true},  // invalid UTF-8 around is harmless
  };
  for (const auto& c : cases) {
    RegExp re(c.pattern, c.flags);
    EXPECT_EQ(re.match(c.text), c.matches) << c.pattern << " /" << c.flags << " on " << c.text;
  }
}

TEST(RegExpTest, MatchSubSearchesOnlyTheWindowButReportsWholeTextPositions) {
  RegExp re("b+");
  // From offset 3 the window is "abbb", so the match begins at 4 in the whole text. A length of 2
  // leaves "ab" and gives one "b", and a length of 1 leaves only "a".
  ASSERT_TRUE(re.matchSub("abbabbb", 3));
  EXPECT_EQ(re.matchedPos(), 4u);
  EXPECT_EQ(re.matched(0), "bbb");
  ASSERT_TRUE(re.matchSub("abbabbb", 3, 2));
  EXPECT_EQ(re.matched(0), "b");
  EXPECT_FALSE(re.matchSub("abbabbb", 3, 1));
  // A start past the end of the text is no match, not an error.
  EXPECT_FALSE(re.matchSub("ab", 5));
}

TEST(RegExpTest, ReplaceFirstOrEveryMatchWithGroupReferences) {
  struct Case {
    const char* pattern;
    const char* flags;
    const char* text;
    const char* by;
    const char* expected;
  };
  // Without "g" only the first match is replaced. In the replacement $1 and $2 insert groups, and
  // $$ stands for one dollar sign.
  const Case cases[] = {
      {"o", "", "foo boo", "0", "f0o boo"},
      {"o", "g", "foo boo", "0", "f00 b00"},
      {"(\\w+)@(\\w+)", "g", "a@b c@d", "$2@$1", "b@a d@c"},
      {"x", "g", "axb", "$$", "a$b"},
      {"(a)|(b)", "g", "ab", "[$2]", "[][b]"},  // an unset group inserts nothing
      {">[^`<]*<", "g", "<a>text<b> x <c>", ">_<", "<a>_<b>_<c>"},
      {"^[_]+", "", "__name_", "", "name_"},
      {"[^0-9]*", "g", "a1b22c", "", "122"},
      {"z", "g", "", "y", ""},
  };
  for (const auto& c : cases) {
    RegExp re(c.pattern, c.flags);
    EXPECT_EQ(re.replace(c.text, c.by), c.expected) << c.pattern << " in " << c.text;
  }
  // The output grows past its first guess.
  RegExp every("", "g");
  // The empty pattern matches before each of the three letters and at the end, so 80 dashes go in
  // four times: 3 + 4 * 80 = 323.
  EXPECT_EQ(every
                .replace("abc",
                         "----------------------------------------------------------------"
                         "----------------")
                .size(),
            3u + 4 * 80);
  // A dollar sign with nothing after it is an invalid reference and throws.
  EXPECT_THROW(RegExp("a").replace("a", "$"), Error);
}

TEST(RegExpTest, Split) {
  struct Case {
    const char* pattern;
    const char* flags;
    const char* text;
    Pieces expected;
  };
  // Without "g" the text is cut once. Empty pieces between separators and at the ends are kept,
  // but an empty match adds none at the ends. The quoted-cell patterns cut where an even number of
  // quotes follows: in a,"b,c",d the comma after b has one quote ahead and stays.
  const Case cases[] = {
      {",", "", "a,b,c", {"a", "b,c"}},
      {",", "g", "a,b,c", {"a", "b", "c"}},
      {",", "g", ",a,,", {"", "a", "", ""}},
      {",", "g", "", {""}},
      {"[/\\\\]", "g", "a/b\\c", {"a", "b", "c"}},
      {"", "g", "abc", {"a", "b", "c"}},
      {"", "g", "\xC3\xA9x", {"\xC3\xA9", "x"}},  // whole code points
      {"x*", "g", "axxb", {"a", "b"}},
      // Commas split only outside double-quoted cells.
      {",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))", "gm", "a,\"b,c\",d", {"a", "\"b,c\"", "d"}},
      {";(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))", "gm", "\"x;y\";z", {"\"x;y\"", "z"}},
  };
  for (const auto& c : cases) {
    RegExp re(c.pattern, c.flags);
    EXPECT_EQ(re.split(c.text), c.expected) << c.pattern << " on " << c.text;
  }
}

TEST(RegExpTest, MatchAllListsEveryMatchLeftToRight) {
  RegExp re("psi_tax\\:[\\d\\.]+", "g");
  // The last "psi_tax:" has no digit after it and is left out.
  EXPECT_EQ(re.matchAll("psi_tax:1.5 and psi_tax:20 psi_tax:"),
            (Pieces{"psi_tax:1.5", "psi_tax:20"}));
  // No "g" is needed to get every match. "a*" matches empty before "b", then "aa", then empty at
  // the end.
  EXPECT_EQ(RegExp("a*").matchAll("baa"), (Pieces{"", "aa", ""}));
  EXPECT_TRUE(RegExp("q").matchAll("abc").empty());
}
