/*
 * Pins down the text and number conversions at their edges: letter case, absent values, printed
 * numbers, integers read from text, and doubles turned into 32-bit integers. The calls keep no
 * state, so the tests are independent and need no fixture. Reading text refuses a number past 32
 * bits, while converting a double wraps it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {
namespace {

TEST(Conventions, FoldingTouchesOnlyAsciiLetters) {
  EXPECT_EQ(Conventions::lower("Weapon_ÄÖ 1-X"), "weapon_ÄÖ 1-x");
  EXPECT_EQ(Conventions::upper("double_circle é"), "DOUBLE_CIRCLE é");
  EXPECT_EQ(Conventions::upper(" a\tb "), " A\tB ") << "nothing is trimmed";
  // The length is given because a plain literal would end at the zero byte; folding must go past
  // it.
  EXPECT_EQ(Conventions::lower(std::string("A\0B", 3)), std::string("a\0b", 3));
}

TEST(Conventions, TextFormsPrintAbsentAsNull) {
  EXPECT_EQ(Conventions::print(std::nullopt), "null");
  EXPECT_EQ(Conventions::print(std::optional<std::string_view>("")), "");
  EXPECT_EQ(Conventions::print(2.0), "2");
  EXPECT_EQ(Conventions::print(0.1), "0.1");
  // At most 15 significant digits are printed, so 0.1 stays short.
  EXPECT_EQ(Conventions::print(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(Conventions::print(int32_t{-7}), "-7");
}

TEST(Conventions, ReadIntKeepsAbsentApartFromNumbers) {
  int32_t out = 99;
  EXPECT_FALSE(Conventions::readInt(std::nullopt, out));
  EXPECT_FALSE(Conventions::readInt("", out));
  EXPECT_FALSE(Conventions::readInt("-", out));
  EXPECT_EQ(out, 99) << "a failed read leaves the target alone";
  // A bare "0x" counts as a number and gives 0, and a minus before hex gives 0, not -16.
  EXPECT_TRUE(Conventions::readInt("0x", out));
  EXPECT_EQ(out, 0);
  EXPECT_TRUE(Conventions::readInt("-0x10", out));
  EXPECT_EQ(out, 0);
  // A number past 32 bits is none, never its low bits (a reward of 4294967297 items was 1).
  out = 99;
  for (const char* past : {"2147483648", "4294967297", "-2147483649", "0x1FFFFFFFF"})
    EXPECT_FALSE(Conventions::readInt(past, out)) << past;
  EXPECT_EQ(out, 99);
  EXPECT_TRUE(Conventions::readInt("-2147483648", out));
  EXPECT_EQ(out, INT32_MIN);
}

TEST(Conventions, FloatToIntGivesZeroForNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    int32_t truncated, floored, ceiled, rounded;
  };
  // Halves round upward, so 2.5 gives 3 but -2.5 gives -2. 2147483648 is one past the largest
  // value and wraps to INT32_MIN.
  const Case cases[] = {
      {nan, 0, 0, 0, 0},
      {inf, 0, 0, 0, 0},
      {-inf, 0, 0, 0, 0},
      {2.5, 2, 2, 3, 3},
      {-2.5, -2, -3, -2, -2},
      {-0.4, 0, -1, 0, 0},
      {4294967296.0 + 5, 5, 5, 5, 5},  // beyond 32 bits: the low 32 bits
      {2147483648.0, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(Conventions::toInt(c.v), c.truncated);
    EXPECT_EQ(Conventions::floorInt(c.v), c.floored);
    EXPECT_EQ(Conventions::ceilInt(c.v), c.ceiled);
    EXPECT_EQ(Conventions::roundInt(c.v), c.rounded);
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
