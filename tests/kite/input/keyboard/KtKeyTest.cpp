/*
 * Checks the lookup between key names and key codes in both directions. Fixed cases pin which
 * spellings are accepted, and a sweep over the whole name table then shows that names and codes
 * pair off one to one. The last checks pin the order in which names() lists a few neighbouring
 * keys.
 */
#include "kite/input/keyboard/KtKey.h"

#include <gtest/gtest.h>

#include <set>

namespace kite::input::keyboard {
namespace {

// -1 is both the code of NONE and the answer for an unknown name, so "NONE", "" and "ESC" cannot
// be told apart by the result.
TEST(KtKeyTest, NamesAreUpperCasedByteByByteAndNothingElse) {
  struct Case {
    const char* name;
    int32_t code;
  };
  for (auto [name, code] :
       {Case{"space", 32}, Case{"Space", 32}, Case{"SPACE", 32}, Case{"f12", 123},
        Case{"numpadzero", 96}, Case{"ANY", -2}, Case{"NONE", -1}, Case{"", -1}, Case{"ESC", -1},
        Case{" SPACE", -1}, Case{"printscreen", 301}, Case{"end", 35}, Case{"home", 36}})
    EXPECT_EQ(KtKey::fromString(name), code) << name;
}

TEST(KtKeyTest, CodesNameThemselvesAndRoundTrip) {
  EXPECT_EQ(KtKey::toString(65), "A");
  EXPECT_EQ(KtKey::toString(301), "PRINTSCREEN");
  EXPECT_EQ(KtKey::toString(-2), "ANY");
  EXPECT_EQ(KtKey::toString(-1), std::nullopt);
  EXPECT_EQ(KtKey::toString(0), std::nullopt);

  const auto& names = KtKey::names();
  ASSERT_EQ(names.size(), 94u) << "every constant but NONE";
  EXPECT_EQ(KtKey::fromStringMap().size(), 94u);
  EXPECT_EQ(KtKey::toStringMap().size(), 94u) << "no two names share a code";
  std::set<int32_t> codes;
  for (const auto& [name, code] : names) {
    EXPECT_EQ(KtKey::toString(code), name);
    EXPECT_EQ(KtKey::fromString(name), code);
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 94u);
  // Declaration order: the numpad digits from zero, END after HOME.
  auto at = [&](const char* n) {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i].first == n) return i;
    // An absent name gives 94, one past the last index. On the left of the checks below it becomes
    // 95, which at() can never return, so a lost name fails them.
    return names.size();
  };
  EXPECT_EQ(at("NUMPADZERO") + 1, at("NUMPADONE"));
  EXPECT_EQ(at("HOME") + 1, at("END"));
  EXPECT_EQ(at("F12") + 1, at("NUMPADZERO"));
}

}  // namespace
}  // namespace kite::input::keyboard
