#include "vexil/enums/NameTable.h"

#include <gtest/gtest.h>

#include <array>

namespace com::corvanta::vexil::enums {
namespace {

constexpr std::array<NameTable::Member, 3> MEMBERS{
    {{"FIRE_BALL", 1}, {"ICE", 2}, {"ICE_ALIAS", 2}}};
constexpr std::array<NameTable::Spelling, 1> BEFORE{{{"~", 7}}};
constexpr std::array<NameTable::Spelling, 1> AFTER{{{"FIRE", 1}}};

TEST(NameTable, ParseTriesNumbersSpellingsThenTheFoldedName) {
  const auto names = NameTable::names(MEMBERS);
  const std::pair<std::optional<std::string_view>, int32_t> cases[] = {
      {"42", 42},        // an integer text is taken unchecked
      {"0x10", 16},      // through the system's integer rule
      {"~", 7},          // as written, before folding
      {"fire", 1},       // folded, then the later spellings
      {"fire ball", 1},  // blanks and hyphens become "_"
      {"Fire-Ball", 1}, {"ice_alias", 2}, {"fireball", -1}, {"", -1}, {std::nullopt, -1}, {"é", -1},
  };
  for (const auto& [text, code] : cases)
    EXPECT_EQ(NameTable::parse(text, names, -1, BEFORE, AFTER), code)
        << (text ? std::string(*text) : std::string("(absent)"));
  EXPECT_EQ(NameTable::parse("~", names, -1), -1) << "no spellings given";
}

TEST(NameTable, PrintGivesTheFirstNameOfACode) {
  const auto codes = NameTable::codes(MEMBERS);
  EXPECT_EQ(NameTable::print(1, codes), "FIRE_BALL");
  EXPECT_EQ(NameTable::print(2, codes), "ICE");
  EXPECT_EQ(NameTable::print(3, codes), std::nullopt);
}

}  // namespace
}  // namespace com::corvanta::vexil::enums
