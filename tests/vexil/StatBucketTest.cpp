/*
 * Checks how a StatBucket turns a number, with or without a bonus, into display text, and how
 * NumFormats maps spellings to formats. A bucket takes its format as text and settles format,
 * decimals, digits and multiplier at construction; print then works from those. The print cases
 * run through one table, a fresh bucket for each row, so no row depends on another. Rejected
 * format text surfaces as a vellum Error whose exact message is compared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "vellum/core/Error.h"
#include "vellum/core/Object.h"
#include "vexil/data/StatBucket.h"
#include "vexil/enums/NumFormats.h"

namespace com::corvanta::vexil {
namespace {

using enums::NumFormat;
using enums::NumFormats;
using vellum::core::make;

TEST(StatBucket, ConstructionDefaults) {
  auto b = make<StatBucket>("hp", true, "$STAT_HP");
  EXPECT_EQ(b->get_id(), "hp");
  EXPECT_EQ(b->shortName, "");
  EXPECT_EQ(b->description, "");
  EXPECT_EQ(b->format, NumFormat::Decimal);
  EXPECT_EQ(b->decimals, -1);
  EXPECT_EQ(b->digits, -1);
  EXPECT_EQ(b->multiplier, 1);
  // With decimals at -1 the number keeps the places it has, and a whole one shows no point.
  EXPECT_EQ(b->print(2.5), "2.5");
  EXPECT_EQ(b->print(3), "3");

  auto full = make<StatBucket>("dodge", false, "n", "s", "d", "P", 2, 3, 0.5);
  EXPECT_EQ(full->format, NumFormat::Percent);
  EXPECT_EQ(full->decimals, 2);
  EXPECT_EQ(full->digits, 3);
  EXPECT_EQ(full->multiplier, 0.5);
  EXPECT_EQ(full->shortName, "s");
  EXPECT_FALSE(full->visible);

  // Decimals are held to -1 through 9: 12 comes down to 9 and -7 comes up to -1.
  EXPECT_EQ(make<StatBucket>("a", true, "n", "", "", "d", 12)->decimals, 9);
  EXPECT_EQ(make<StatBucket>("a", true, "n", "", "", "d", -7)->decimals, -1);
  try {
    // The constructor itself throws, and the message quotes the text in lower case.
    make<StatBucket>("hp", true, "n", "", "", "Pct");
    FAIL() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_STREQ(e.what(), "Error! \"pct\" is not recognized!");
  }
}

TEST(StatBucket, Print) {
  struct Case {
    const char* format;
    int32_t decimals, digits;
    double multiplier, value;
    std::optional<double> bonus;
    std::optional<std::string_view> spacer;
    const char* expected;
  };
  const std::optional<double> none;
  // Left empty so that print uses its own spacer, "@" in the expected texts; an empty string
  // instead joins the parts, as in "12+1".
  const std::optional<std::string_view> at;
  // The bonus shown is the rounded-down total less the rounded-down value: 12.7 + 0.6 = 13.3 gives
  // 13 - 12 = +1, while 12.7 + 0.2 gives +0. A zero value leaves just the bonus, unsigned.
  // Rounding goes down, not toward zero, so -1.5 at 0 decimals is "-2". With 3 digits a minus
  // takes one place ("-02") but a plus does not ("+005").
  const Case cases[] = {
      {"i", -1, -1, 1, 12.7, none, at, "12"},        {"i", -1, -1, 1, 12.7, 0.6, at, "12@+1@"},
      {"i", -1, -1, 1, 10, -2, at, "10@-2@"},        {"i", -1, -1, 1, 12.7, 0.2, at, "12@+0@"},
      {"i", -1, 3, 1, 7, none, at, "007"},           {"i", -1, 3, 1, 0, none, at, "000"},
      {"i", -1, 3, 1, 1234, none, at, "1234"},       {"i", -1, 3, 1, 7, 5, at, "007@+005@"},
      {"i", -1, 3, 1, 7, -2, at, "007@-02@"},        {"i", -1, -1, 1, 0, 5, at, "@5@"},
      {"i", -1, -1, 1, 12.7, 0.6, "", "12+1"},       {"i", -1, -1, 10, 2, none, at, "20"},
      {"i", -1, -1, 1, std::nan(""), none, at, "0"}, {"d", -1, -1, 1, 0, 0.5, at, "@0.5@"},
      {"d", 1, -1, 1, 1.26, none, at, "1.2"},        {"d", 1, -1, 1, 1.26, 0.5, at, "1.2@+.5@"},
      {"d", -1, -1, 1, 1, 0.5, at, "1@+.5@"},        {"d", -1, 4, 1, 1, 0.5, at, "0001@+.5@"},
      {"d", 0, -1, 1, -1.5, none, at, "-2"},         {"d", -1, -1, 1, 3, -0.5, "#", "3#-0.5#"},
      {"p", -1, -1, 1, 0.25, none, at, "25%"},       {"p", 1, -1, 1, 0.125, none, at, "12.5%"},
      {"p", -1, -1, 1, 0.25, 0.05, at, "25%@+5@%"},  {"p", -1, -1, 1, 0, 0.05, at, "@5@%"},
  };
  for (const auto& c : cases) {
    auto b = make<StatBucket>("s", true, "n", "", "", c.format, c.decimals, c.digits, c.multiplier);
    const std::string got = c.bonus ? b->print(c.value, *c.bonus, c.spacer) : b->print(c.value);
    EXPECT_EQ(got, c.expected) << c.format << " decimals " << c.decimals << " digits " << c.digits
                               << " value " << c.value << " bonus " << c.bonus.value_or(0);
  }
}

TEST(StatBucket, Pad) {
  auto b = make<StatBucket>("s", true, "n");
  // The width counts the point as well as the digits.
  EXPECT_EQ(b->pad(5, 2.5), "002.5");
  EXPECT_EQ(b->pad(0, 7), "7");
  EXPECT_EQ(b->pad(-1, 7), "7");
  EXPECT_EQ(b->pad(3, 3.0), "003");
  EXPECT_EQ(b->pad(3, -5), "-05") << "zeros go after the minus";
  EXPECT_EQ(b->pad(2, 1234), "1234");
}

TEST(NumFormats, Conversions) {
  EXPECT_EQ(NumFormats::getList(),
            (std::vector<NumFormat>{NumFormat::Integer, NumFormat::Decimal, NumFormat::Percent}));
  // Case is ignored.
  const std::pair<const char*, NumFormat> spellings[] = {
      {"I", NumFormat::Integer},       {"int", NumFormat::Integer},
      {"Integer", NumFormat::Integer}, {"d", NumFormat::Decimal},
      {"DEC", NumFormat::Decimal},     {"decimal", NumFormat::Decimal},
      {"f", NumFormat::Decimal},       {"Float", NumFormat::Decimal},
      {"p", NumFormat::Percent},       {"%", NumFormat::Percent},
      {"percent", NumFormat::Percent}, {"Percentage", NumFormat::Percent}};
  for (const auto& [text, format] : spellings)
    EXPECT_EQ(NumFormats::fromString(text), format) << text;
  for (auto f : NumFormats::getList())
    EXPECT_EQ(NumFormats::fromString(NumFormats::toString(f)), f);
  EXPECT_EQ(NumFormats::toString(NumFormat::Percent), "percent");

  // Absent and empty text fail alike, both quoted as "".
  for (std::optional<std::string_view> bad :
       {std::optional<std::string_view>(), std::optional<std::string_view>("")}) {
    try {
      NumFormats::fromString(bad);
      FAIL() << "no error";
    } catch (const vellum::core::Error& e) {
      EXPECT_STREQ(e.what(), "Error! \"\" is not recognized!");
    }
  }
  // Spaces are not trimmed.
  EXPECT_THROW(NumFormats::fromString(" int"), vellum::core::Error);
}

}  // namespace
}  // namespace com::corvanta::vexil
