/*
 * Covers difficulties along with the types and statuses of pearls. A difficulty is a text with a
 * numeric code beside it, so the tests separate rules that go by the code, such as ordering, from
 * rules that go by the exact text, such as equality. Pearl types and statuses are enumerations
 * with forgiving parsers, each with its own default. Their lists are altered after being fetched
 * to prove that callers get a copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "vexil/enums/Difficulty.h"
#include "vexil/enums/PearlStatuses.h"
#include "vexil/enums/PearlTypes.h"

namespace com::corvanta::vexil::enums {
namespace {

std::string show(std::optional<std::string_view> t) {
  return t ? "\"" + std::string(*t) + "\"" : "(absent)";
}

TEST(Difficulty, Construction) {
  // Single letters work for some names only: "c", "e", "m", "n" and "d" are read, but "s" is not,
  // so SPECIAL has to be spelled out. Letter case is ignored and blanks are not trimmed.
  const std::pair<std::optional<std::string_view>, std::string_view> cases[] = {
      {"EASY", Difficulty::EASY},       {"Easy", Difficulty::EASY},
      {"e", Difficulty::EASY},          {"E", Difficulty::EASY},
      {"c", Difficulty::CASUAL},        {"Normal", Difficulty::MEDIUM},
      {"MED", Difficulty::MEDIUM},      {"m", Difficulty::MEDIUM},
      {"N", Difficulty::MEDIUM},        {"Difficult", Difficulty::HARD},
      {"D", Difficulty::HARD},          {"SPECIAL", Difficulty::SPECIAL},
      {"", Difficulty::UNKNOWN},        {std::nullopt, Difficulty::UNKNOWN},
      {"unknown", Difficulty::UNKNOWN}, {"s", Difficulty::UNKNOWN},
      {" easy", Difficulty::UNKNOWN},   {"nightmare", Difficulty::UNKNOWN},
  };
  for (const auto& [text, d] : cases) EXPECT_EQ(Difficulty::fromString(text), d) << show(text);
}

TEST(Difficulty, CodesAndUpperCase) {
  const std::pair<std::string_view, int32_t> codes[] = {
      {Difficulty::CASUAL, 0}, {Difficulty::EASY, 1},     {Difficulty::MEDIUM, 2},
      {Difficulty::HARD, 3},   {Difficulty::UNKNOWN, -1}, {Difficulty::SPECIAL, 4}};
  for (const auto& [d, code] : codes) {
    EXPECT_EQ(Difficulty::toInt(d), code) << d;
    // UNKNOWN takes part in the round trip too: it gives -1, and -1 gives UNKNOWN again.
    EXPECT_EQ(Difficulty::fromInt(Difficulty::toInt(d)), d);
  }
  EXPECT_EQ(Difficulty::toInt("Easy"), -1) << "a text taken over unparsed";
  // 4 is the highest code, so 5 is the first one out of range.
  EXPECT_EQ(Difficulty::fromInt(5), Difficulty::UNKNOWN);
  EXPECT_EQ(Difficulty::fromInt(100), Difficulty::UNKNOWN);
  EXPECT_EQ(Difficulty::toUpperCase(Difficulty::CASUAL), "CASUAL");
  EXPECT_EQ(Difficulty::toUpperCase(Difficulty::MEDIUM), "MEDIUM");
}

TEST(Difficulty, OrderMatchAndEquality) {
  // Ordering goes by code, which puts "unknown" at -1 below "casual" at 0.
  EXPECT_TRUE(Difficulty::lessThan("unknown", "casual"));
  EXPECT_FALSE(Difficulty::lessThan("hard", "hard"));
  // Equality in the or-equal forms can't rest on codes alone: "Easy" and "unknown" both have code
  // -1, yet neither form holds for them below. Here the texts are the same, so the result is true.
  EXPECT_TRUE(Difficulty::lessThanOrEqual("hard", "hard"));
  EXPECT_TRUE(Difficulty::greaterThan("special", "hard"));
  EXPECT_FALSE(Difficulty::greaterThanOrEqual("casual", "easy"));
  EXPECT_TRUE(Difficulty::greaterThanOrEqual("easy", "casual"));
  // Two different texts of code -1 are neither below nor above each other.
  EXPECT_FALSE(Difficulty::lessThanOrEqual("Easy", "unknown"));
  EXPECT_FALSE(Difficulty::greaterThanOrEqual("Easy", "unknown"));

  // "easy" and "casual" match each other in both directions; otherwise a difficulty matches only
  // the same text. That makes "Easy" match "Easy" although it is no valid difficulty, while "Easy"
  // and "casual" don't match because the casual/easy pairing needs the exact lower-case texts.
  const std::tuple<std::string_view, std::string_view, bool> matches[] = {
      {"easy", "casual", true},  {"casual", "easy", true},  {"medium", "medium", true},
      {"Easy", "Easy", true},    {"medium", "easy", false}, {"hard", "special", false},
      {"Easy", "casual", false}, {"easy", "Casual", false}};
  for (const auto& [a, b, match] : matches)
    EXPECT_EQ(Difficulty::battleMatch(a, b), match) << a << " / " << b;

  EXPECT_TRUE(Difficulty::equal("easy", 1));
  // With the number left out, the comparison is against casual, code 0.
  EXPECT_TRUE(Difficulty::equal("casual"));
  EXPECT_FALSE(Difficulty::equal("easy"));
  // The number is turned into a difficulty before comparing: 9 is out of range, becomes UNKNOWN
  // and therefore equals "unknown". Comparing codes would give -1 against 9 and fail.
  EXPECT_TRUE(Difficulty::equal("unknown", 9));
  EXPECT_FALSE(Difficulty::notEqual("unknown", 9));
  EXPECT_TRUE(Difficulty::notEqual("Easy", 1));
}

TEST(PearlTypes, SpellingsDefaultAndList) {
  // Place is both a real type and the fallback, so "dungeon" and an absent text can't be told from
  // "place" afterwards. "side quest" with a blank isn't a known spelling and falls back as well.
  const std::pair<std::optional<std::string_view>, PearlType> cases[] = {
      {"Battle", PearlType::Battle},       {"TOWN", PearlType::Place},
      {"place", PearlType::Place},         {"Quest", PearlType::SideQuest},
      {"sidequest", PearlType::SideQuest}, {"side quest", PearlType::Place},
      {"dungeon", PearlType::Place},       {"", PearlType::Place},
      {std::nullopt, PearlType::Place},
  };
  for (const auto& [text, type] : cases)
    EXPECT_EQ(PearlTypes::fromString(text), type) << show(text);
  const std::vector<PearlType> all{PearlType::Battle, PearlType::Place, PearlType::SideQuest};
  for (auto type : all) EXPECT_EQ(PearlTypes::fromString(PearlTypes::toString(type)), type);
  EXPECT_EQ(PearlTypes::toString(PearlType::SideQuest), "sidequest");
  auto list = PearlTypes::getList();
  EXPECT_EQ(list, all);
  // Shortening the returned list must not affect the next call, so getList can't hand out shared
  // storage.
  list.pop_back();
  EXPECT_EQ(PearlTypes::getList(), all);
}

TEST(PearlStatuses, SpellingsCodesAndList) {
  // "failed" is no status of its own; it ends in None through the fallback, just like an empty
  // text.
  const std::pair<std::optional<std::string_view>, PearlStatus> cases[] = {
      {"PASS", PearlStatus::Passed},
      {"passed", PearlStatus::Passed},
      {"perfected", PearlStatus::Perfect},
      {"Perfect", PearlStatus::Perfect},
      {"none", PearlStatus::None},
      {"failed", PearlStatus::None},
      {"", PearlStatus::None},
      {std::nullopt, PearlStatus::None},
  };
  for (const auto& [text, status] : cases)
    EXPECT_EQ(PearlStatuses::fromString(text), status) << show(text);
  for (int32_t code : {0, 1, 2})
    EXPECT_EQ(PearlStatuses::toInt(PearlStatuses::fromInt(code)), code);
  // Numbers outside 0 to 2 become None and are not cast into an invalid status.
  for (int32_t code : {3, -1, INT32_MIN})
    EXPECT_EQ(PearlStatuses::fromInt(code), PearlStatus::None);
  EXPECT_EQ(PearlStatuses::toString(PearlStatus::Passed), "passed");
  EXPECT_EQ(PearlStatuses::toString(PearlStatus::None), "none");
  // The list order equals the code order, None first.
  const std::vector<PearlStatus> all{PearlStatus::None, PearlStatus::Passed, PearlStatus::Perfect};
  auto list = PearlStatuses::getList();
  EXPECT_EQ(list, all);
  list.clear();
  EXPECT_EQ(PearlStatuses::getList(), all);
}

}  // namespace
}  // namespace com::corvanta::vexil::enums
