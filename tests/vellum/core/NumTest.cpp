/*
 * Pins down how numbers are read from text and how sums are held within 32 bits. Reading takes the
 * longest valid start of the text and ignores the rest, and reports through optional out
 * parameters whether there was a number, whether it went past 32 bits, or how much was used.
 * Parsing an int wraps to the low 32 bits, whereas the held functions stop at the ends of the
 * range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "vellum/core/Num.h"

namespace vellum::core {
namespace {

TEST(NumParseInt, OneRuleForEveryReader) {
  struct Case {
    std::string text;
    int32_t value;
    bool ok;
  };
  // For 99999999999999999999 the low 32 bits are 1661992959. 2147483648 is the single bit
  // 0x80000000, which reads as INT32_MIN.
  const Case cases[] = {
      {"42", 42, true},
      {"  -42abc", -42, true},
      {"+7", 7, true},
      {"\t\n12", 12, true},
      {"12 34", 12, true},
      {"1.9", 1, true},
      // Hexadecimal only when "0x" is the first two characters.
      {"0x1F", 31, true},
      {"0X1f", 31, true},
      {"0x10zz", 16, true},
      {"0x", 0, true},
      {"0xg", 0, true},
      {" 0x10", 0, true},
      {"-0x10", 0, true},
      {"+0x10", 0, true},
      // No number at all.
      {"", 0, false},
      {" ", 0, false},
      {"+", 0, false},
      {"-", 0, false},
      {"abc", 0, false},
      {"x1", 0, false},
      // Beyond 32 bits the low 32 bits stay.
      {"2147483647", INT32_MAX, true},
      {"2147483648", INT32_MIN, true},
      {"-2147483648", INT32_MIN, true},
      {"4294967295", -1, true},
      {"4294967296", 0, true},
      {"99999999999999999999", 1661992959, true},
      {"0xFFFFFFFF", -1, true},
      {"0x1FFFFFFFF", -1, true},
      {"0x123456789", 0x23456789, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    // Set to the opposite of what is expected, so the check fails if parseInt leaves it unwritten.
    bool ok = !c.ok;
    EXPECT_EQ(Num::parseInt(c.text, &ok), c.value);
    EXPECT_EQ(ok, c.ok);
  }
}

// Whether the digits read stand for a number 32 bits hold: a reader refuses one that does not,
// where the low 32 bits made 2^31 negative and ten thousand ones -954437177.
TEST(NumParseInt, SaysWhenTheDigitsArePast32Bits) {
  // Decimals are measured against the signed range, so 2147483648 is past it. Hexadecimal is
  // measured by its bits: 0xFFFFFFFF fits although it reads as -1, and leading zeros do not count.
  // "1e12" is only the digit 1 here.
  const struct {
    std::string text;
    bool past;
  } cases[] = {
      {"0", false},          {"-7", false},         {"1000000000", false},
      {"2147483647", false}, {"-2147483648", false}, {"2147483648", true},
      {"-2147483649", true}, {"4294967296", true},   {"99999999999999999999", true},
      {std::string(10000, '1'), true},              {"1e12", false},
      {"12abc", false},      {"1,5", false},        {" 0.5 ", false},
      {"0xFFFFFFFF", false}, {"0x0000000012", false}, {"0x1FFFFFFFF", true},
      {"", false},           {"abc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text.substr(0, 24) + "\"");
    bool past = !c.past;
    const int32_t value = Num::parseInt(c.text, nullptr, &past);
    EXPECT_EQ(past, c.past);
    EXPECT_EQ(value, Num::parseInt(c.text)) << "the value read is the same";
  }
}

// A sum the game makes is held at the ends of 32 bits: never wrapped, NaN nothing.
TEST(NumHeld, SumsStopAtTheEndsOf32Bits) {
  EXPECT_EQ(Num::heldInt(0), 0);
  // The fraction is cut towards zero, so -12.9 gives -12 and not -13.
  EXPECT_EQ(Num::heldInt(-12.9), -12);
  EXPECT_EQ(Num::heldInt(2147483646.9), 2147483646);
  EXPECT_EQ(Num::heldInt(8e9), INT32_MAX);
  EXPECT_EQ(Num::heldInt(1e12), INT32_MAX);
  EXPECT_EQ(Num::heldInt(-1e12), INT32_MIN);
  EXPECT_EQ(Num::heldInt(std::numeric_limits<double>::infinity()), INT32_MAX);
  EXPECT_EQ(Num::heldInt(std::nan("")), 0);
  EXPECT_EQ(Num::heldAdd(INT32_MAX - 1, 5), INT32_MAX);
  // The true sum, 4000000000, would wrap to -294967296 in 32 bits.
  EXPECT_EQ(Num::heldAdd(2000000000, 2000000000), INT32_MAX);
  EXPECT_EQ(Num::heldAdd(INT32_MIN, -1), INT32_MIN);
  EXPECT_EQ(Num::heldAdd(-5, 3), -2);
}

TEST(NumParseInt, StopsAtAnEmbeddedNul) {
  bool ok = false;
  // The literal is split because "\034" would be one octal escape. The length 5 is given because a
  // string built from the bare literal would end at the NUL.
  EXPECT_EQ(Num::parseInt(std::string("12\0"
                                      "34",
                                      5),
                          &ok),
            12);
  EXPECT_TRUE(ok);
}

TEST(NumParseFloat, PlainDecimalsOnly) {
  struct Case {
    std::string text;
    double value;  // NaN: no number
    size_t used;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The used count includes leading space and sign, so " -2.5" uses 5. An exponent without digits
  // is not part of the number: "1e+" is 1 with one character used. Too large a value becomes
  // infinity with its whole text used.
  const Case cases[] = {
      {"3.5px", 3.5, 3},
      {"1e3", 1000, 3},
      {"1E-2", 0.01, 4},
      {" -2.5", -2.5, 5},
      {"+.5", 0.5, 3},
      {"5.", 5, 2},
      {"1e", 1, 1},
      {"1e+", 1, 1},
      {"12,5", 12, 2},
      {"1e400", inf, 5},
      {"-1e400", -inf, 6},
      // Hexadecimal floats read their leading "0" only.
      {"0x1p3", 0, 1},
      {"", nan, 0},
      {".", nan, 0},
      {"-", nan, 0},
      {"+.e5", nan, 0},
      {"x1", nan, 0},
      {"inf", nan, 0},
      {"-inf", nan, 0},
      {"nan", nan, 0},
      {"Infinity", nan, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    // 99 is no expected count, so a count left unwritten shows up, also where 0 is right.
    size_t used = 99;
    double v = Num::parseFloat(c.text, &used);
    // NaN is unequal to itself, so EXPECT_EQ could not confirm it.
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(v)) << v;
    else
      EXPECT_EQ(v, c.value);
    EXPECT_EQ(used, c.used);
  }
}

}  // namespace
}  // namespace vellum::core
