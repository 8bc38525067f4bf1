/*
 * Follows an arithmetic operator from text to result. getAndStrip() splits a text such as "x1.5"
 * into an operator code and the remaining text, the caller parses that rest as a number, and
 * doMath() applies both to a base value. fromString() is the separate way to read a whole text as
 * an operator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "vellum/core/Num.h"
#include "vexil/enums/Operator.h"

namespace com::corvanta::vexil::enums {
namespace {

std::string show(std::optional<std::string_view> t) {
  return t ? "\"" + std::string(*t) + "\"" : "(absent)";
}

TEST(Operator, FromStringReadsNumbersBeforeSigns) {
  // Numbers win over signs, so "+5" is the code 5 and not ADD, and the value isn't checked against
  // the known operators. Signs match as written, which leaves "X" unknown, while names ignore
  // letter case.
  const std::pair<std::optional<std::string_view>, int32_t> cases[] = {
      {"+", Operator::ADD},
      {"-", Operator::SUBTRACT},
      {"x", Operator::MULTIPLY},
      {"*", Operator::MULTIPLY},
      {"/", Operator::DIVIDE},
      {"=", Operator::SET},
      {"X", Operator::UNKNOWN},
      {"multiply", Operator::MULTIPLY},
      {"Multiply", Operator::MULTIPLY},
      {"sub-tract", Operator::UNKNOWN},
      {"+5", 5},
      {"-3", -3},
      {"2", 2},
      {"15", 15},
      {"0x10", 16},
      {"UNKNOWN", Operator::UNKNOWN},
      {"", Operator::UNKNOWN},
      {std::nullopt, Operator::UNKNOWN},
      {" +", Operator::UNKNOWN},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(Operator::fromString(text), code) << show(text);
  EXPECT_EQ(Operator::toString(Operator::UNKNOWN), "UNKNOWN");
  EXPECT_EQ(Operator::toString(Operator::DIVIDE), "DIVIDE");
  EXPECT_EQ(Operator::toString(5), std::nullopt);
}

TEST(Operator, GetAndStripSplitsOneLeadingSign) {
  struct Case {
    std::optional<std::string_view> text;
    int32_t op;
    std::optional<std::string_view> rest;
  };
  // Without a leading sign the operator is SET and the text stays whole, so a plain "15" replaces
  // the value. Only one sign is taken: "+-2" adds -2. "-0.5" means subtracting 0.5, so setting a
  // negative value needs "=-1". A lone "+" has nothing to apply and is kept as text.
  const Case cases[] = {
      {"+5", Operator::ADD, "5"},
      {"x2", Operator::MULTIPLY, "2"},
      {"*2", Operator::MULTIPLY, "2"},
      {"/4", Operator::DIVIDE, "4"},
      {"-0.5", Operator::SUBTRACT, "0.5"},
      {"=1", Operator::SET, "1"},
      {"=-1", Operator::SET, "-1"},
      {"+-2", Operator::ADD, "-2"},
      {"15", Operator::SET, "15"},
      {"0.5", Operator::SET, "0.5"},
      {"+", Operator::SET, "+"},
      {"X2", Operator::SET, "X2"},
      {" +5", Operator::SET, " +5"},
      {"", Operator::SET, ""},
      {std::nullopt, Operator::SET, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(show(c.text));
    OperatorSplit split = Operator::getAndStrip(c.text);
    EXPECT_EQ(split.op, c.op);
    EXPECT_EQ(split.string, c.rest);
  }
}

TEST(Operator, DoMathTakesValueThenAmount) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Operator::doMath(10, 3, Operator::ADD), 13);
  EXPECT_EQ(Operator::doMath(10, 3, Operator::SUBTRACT), 7);
  EXPECT_EQ(Operator::doMath(10, 3, Operator::MULTIPLY), 30);
  EXPECT_EQ(Operator::doMath(10, 4, Operator::DIVIDE), 2.5);
  EXPECT_EQ(Operator::doMath(10, 3, Operator::SET), 3);
  // Division by zero follows floating-point rules: 10 / 0 is infinity and 0 / 0 is NaN; nothing is
  // thrown.
  EXPECT_EQ(Operator::doMath(10, 0, Operator::DIVIDE), inf);
  EXPECT_TRUE(std::isnan(Operator::doMath(0, 0, Operator::DIVIDE)));
  // An undefined operator gives NaN and doesn't return the value unchanged, so the mistake carries
  // through later arithmetic.
  EXPECT_TRUE(std::isnan(Operator::doMath(10, 3, Operator::UNKNOWN)));
  EXPECT_TRUE(std::isnan(Operator::doMath(10, 3, 7)));
  // An item special's "x1.5" applied to a base of 2.
  OperatorSplit split = Operator::getAndStrip("x1.5");
  // The split gives MULTIPLY and "1.5", and 2 * 1.5 is exactly 3 in binary floating point, so an
  // exact comparison works.
  EXPECT_EQ(Operator::doMath(2, vellum::core::Num::parseFloat(*split.string), split.op), 3);
}

}  // namespace
}  // namespace com::corvanta::vexil::enums
