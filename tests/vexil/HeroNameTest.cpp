// A hero's name as the fields show it and as it is kept, and the names that show nothing.
#include "vexil/party/HeroName.h"

#include <gtest/gtest.h>

namespace com::corvanta::vexil {
namespace {

TEST(HeroNameTest, EachWordStartsWithACapitalAndTheRestIsLowerCased) {
  struct Case {
    const char* name;
    const char* shown;
  };
  for (const Case& c : {Case{"rED fOX", "Red Fox"}, Case{"ROWAN", "Rowan"},
                        Case{"the  red fox", "The  Red Fox"}, Case{" ada", " Ada"},
                        Case{"zo\u00e9", "Zo\u00e9"}, Case{"ZO\u00c9", "Zo\u00e9"},
                        Case{"\u00e9lan", "\u00c9lan"}, Case{"\u00f6d\u00f6n K\u00e9R\u0151fal",
                                                            "\u00d6d\u00f6n K\u00e9r\u0151fal"},
                        Case{"\u0150RS", "\u0150rs"}, Case{"STRA\u00dfE", "Stra\u00dfe"},
                        Case{"\u00dfa", "\u00dfa"}, Case{"", ""}}) {
    EXPECT_EQ(HeroName::shown(c.name), c.shown) << c.name;
    EXPECT_EQ(HeroName::shown(c.shown), c.shown) << "shown again, unchanged: " << c.shown;
  }
}

TEST(HeroNameTest, ANameIsKeptWithoutTheBlanksBeforeAndAfterIt) {
  struct Case {
    const char* name;
    const char* kept;
  };
  // Trimming comes with the casing of shown(), and blanks between words stay. No-break,
  // ideographic and zero-width spaces are trimmed like plain ones, but the byte \xff, which is not
  // valid UTF-8, is kept.
  for (const Case& c : {Case{"  ada", "Ada"}, Case{"ada  ", "Ada"}, Case{" rED fOX ", "Red Fox"},
                        Case{"the  red fox", "The  Red Fox"}, Case{"   ", ""},
                        Case{"\u00a0\u00f6d\u00f6n\u3000", "\u00d6d\u00f6n"},
                        Case{"\t\u200b\u00e9\xff ", "\u00c9\xff"}}) {
    EXPECT_EQ(HeroName::kept(c.name), c.kept) << c.name;
    // A kept name can be passed through again, so callers need not know whether it was done
    // before.
    EXPECT_EQ(HeroName::kept(c.kept), c.kept) << "kept again, unchanged: " << c.kept;
  }
}

TEST(HeroNameTest, ANameOfBlanksAloneShowsNothing) {
  struct Case {
    const char* name;
    bool showable;
  };
  // One character that is no blank is enough, even the stray byte \xff, which kept() leaves in a
  // name too.
  for (const Case& c : {Case{"", false}, Case{"   ", false}, Case{"\u00a0\u3000", false},
                        Case{" \t", false}, Case{"\u200b", false}, Case{" a ", true},
                        Case{"\u00e9", true}, Case{"\xff", true}}) {
    EXPECT_EQ(HeroName::showable(c.name), c.showable) << c.name;
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
