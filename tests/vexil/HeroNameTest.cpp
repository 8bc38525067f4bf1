// A hero's name as the fields show it and the saved party reads it back, and the names that
// show nothing.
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
                        Case{"zo\u00e9", "Zo\u00e9"}, Case{"\u00e9lan", "\u00e9lan"},
                        Case{"STRA\u00dfE", "Stra\u00dfe"}, Case{"", ""}}) {
    EXPECT_EQ(HeroName::shown(c.name), c.shown) << c.name;
    EXPECT_EQ(HeroName::shown(c.shown), c.shown) << "shown again, unchanged: " << c.shown;
  }
}

TEST(HeroNameTest, ANameOfBlanksAloneShowsNothing) {
  struct Case {
    const char* name;
    bool showable;
  };
  for (const Case& c : {Case{"", false}, Case{"   ", false}, Case{"\u00a0\u3000", false},
                        Case{" \t", false}, Case{"\u200b", false}, Case{" a ", true},
                        Case{"\u00e9", true}, Case{"\xff", true}}) {
    EXPECT_EQ(HeroName::showable(c.name), c.showable) << c.name;
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
