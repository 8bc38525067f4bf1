/*
 * Holds the rules for comparison codes: how a text becomes a code, how a code is applied to two
 * operands, and how a symbol is split off the front of a text. fromString() and getAndStrip()
 * yield the integer codes that the compare functions take as their last argument. A code without a
 * meaning is legal input and makes a comparison false instead of raising an error. The ALL table
 * is shared, read-only, by the NaN and transpose checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vexil/enums/Comparer.h"

namespace com::corvanta::vexil::enums {
namespace {

using vellum::core::Dynamic;

// Keeps an empty text and an absent one apart in failure messages, since the tables below hold
// both.
std::string show(std::optional<std::string_view> t) {
  return t ? "\"" + std::string(*t) + "\"" : "(absent)";
}

// Input for the exhaustive loops. 5 and 42 are codes without a comparison and are included so that
// the general rules are proved for undefined codes too. A new comparer has to be added here to be
// covered by those loops.
constexpr int32_t ALL[] = {Comparer::UNEQUAL,
                           Comparer::EQUAL,
                           Comparer::LESS_THAN,
                           Comparer::GREATER_THAN,
                           Comparer::LESS_THAN_EQUAL,
                           Comparer::GREATER_THAN_EQUAL,
                           5,
                           Comparer::ALWAYS_TRUE,
                           Comparer::ALWAYS_FALSE,
                           Comparer::UNKNOWN,
                           42};

TEST(Comparer, FromStringSymbolsShortFormsAndNames) {
  // A single "=" isn't a comparison; equality needs "==" or "eq". Letter case and the separator
  // don't matter in names, so "lt_eq", "lt-eq" and "un eq" are all read, but a leading blank is
  // not trimmed. A numeric text such as "5" is taken as a code unchecked, even though no comparer
  // has that code.
  const std::pair<std::optional<std::string_view>, int32_t> cases[] = {
      {"<", Comparer::LESS_THAN},
      {"lt", Comparer::LESS_THAN},
      {"less than", Comparer::LESS_THAN},
      {"<=", Comparer::LESS_THAN_EQUAL},
      {"<==", Comparer::LESS_THAN_EQUAL},
      {"<===", Comparer::LESS_THAN_EQUAL},
      {"lt_eq", Comparer::LESS_THAN_EQUAL},
      {"lt-eq", Comparer::LESS_THAN_EQUAL},
      {">===", Comparer::GREATER_THAN_EQUAL},
      {"gteq", Comparer::GREATER_THAN_EQUAL},
      {"eq", Comparer::EQUAL},
      {"==", Comparer::EQUAL},
      {"=", Comparer::UNKNOWN},
      {"!=", Comparer::UNEQUAL},
      {"<>", Comparer::UNEQUAL},
      {"un eq", Comparer::UNEQUAL},
      {"unequal", Comparer::UNEQUAL},
      {"always_true", Comparer::ALWAYS_TRUE},
      {"true", Comparer::ALWAYS_TRUE},
      {"False", Comparer::ALWAYS_FALSE},
      {"?", Comparer::UNKNOWN},
      {"5", 5},
      {"", Comparer::UNKNOWN},
      {std::nullopt, Comparer::UNKNOWN},
      {" <", Comparer::UNKNOWN},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(Comparer::fromString(text), code) << show(text);
  EXPECT_EQ(Comparer::toString(Comparer::LESS_THAN_EQUAL), "LESS_THAN_EQUAL");
  EXPECT_EQ(Comparer::toString(Comparer::UNEQUAL), "UNEQUAL");
  // 5 can be read from a text but has no name, so printing it gives an absent text, not a
  // placeholder. Callers have to check before dereferencing.
  EXPECT_EQ(Comparer::toString(5), std::nullopt);
  // Every canonical name reads back as its code.
  for (const auto& m : Comparer::MEMBERS)
    EXPECT_EQ(Comparer::fromString(*Comparer::toString(m.code)), m.code);
  // Equal sizes show that no name is used twice, as a repeated key would collapse into one entry.
  EXPECT_EQ(Comparer::fromStringMap().size(), Comparer::MEMBERS.size());
}

TEST(Comparer, ComparisonsReadAComparerB) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double a, b;
    int32_t comparer;
    bool holds;
  };
  // The code 5, UNKNOWN and 42 are tried on equal operands, where a fallback to EQUAL would
  // wrongly come out true.
  const Case cases[] = {
      {2, 3, Comparer::LESS_THAN, true},     {3, 2, Comparer::LESS_THAN, false},
      {2, 2, Comparer::LESS_THAN, false},    {2, 2, Comparer::LESS_THAN_EQUAL, true},
      {3, 2, Comparer::GREATER_THAN, true},  {2, 2, Comparer::GREATER_THAN_EQUAL, true},
      {2, 2, Comparer::EQUAL, true},         {2, 2, Comparer::UNEQUAL, false},
      {2, 3, Comparer::ALWAYS_FALSE, false}, {2, 2, 5, false},
      {2, 2, Comparer::UNKNOWN, false},      {2, 2, 42, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " " << c.comparer << " " << c.b);
    EXPECT_EQ(Comparer::compareFloat(c.a, c.b, c.comparer), c.holds);
    // The operands in the table are whole numbers, so the casts lose nothing and the three numeric
    // forms must agree on each row.
    EXPECT_EQ(
        Comparer::compareInt(static_cast<int32_t>(c.a), static_cast<int32_t>(c.b), c.comparer),
        c.holds);
    EXPECT_EQ(Comparer::compareIntFloat(static_cast<int32_t>(c.a), c.b, c.comparer), c.holds);
  }
  // The integer is widened; the float is not truncated. Cutting 2.5 down to 2 would turn LESS_THAN
  // false and EQUAL true.
  EXPECT_TRUE(Comparer::compareIntFloat(2, 2.5, Comparer::LESS_THAN));
  EXPECT_FALSE(Comparer::compareIntFloat(2, 2.5, Comparer::EQUAL));
  // With NaN on either side only UNEQUAL and ALWAYS_TRUE hold.
  for (int32_t c : ALL) {
    // NaN is unordered and unequal to everything, itself included. This rules out shortcuts such
    // as writing LESS_THAN_EQUAL as "not greater than", which would be true for NaN.
    bool holds = c == Comparer::UNEQUAL || c == Comparer::ALWAYS_TRUE;
    EXPECT_EQ(Comparer::compareFloat(nan, 1, c), holds) << c;
    EXPECT_EQ(Comparer::compareFloat(1, nan, c), holds) << c;
    // NaN can only stand on the float side here, and compareInt is left out because an int32_t
    // can't hold it.
    EXPECT_EQ(Comparer::compareIntFloat(1, nan, c), holds) << c;
  }
}

// Transposing mirrors a comparison and doesn't negate it: a < b becomes b > a, whereas the
// negation would be a >= b. Symmetric comparers map to themselves, and an undefined code such as
// 42 comes back unchanged.
TEST(Comparer, TransposeSwapsTheOperands) {
  EXPECT_EQ(Comparer::transpose(Comparer::LESS_THAN), Comparer::GREATER_THAN);
  EXPECT_EQ(Comparer::transpose(Comparer::GREATER_THAN_EQUAL), Comparer::LESS_THAN_EQUAL);
  EXPECT_EQ(Comparer::transpose(Comparer::EQUAL), Comparer::EQUAL);
  EXPECT_EQ(Comparer::transpose(42), 42);
  // 1 and 2 give pairs that are less, equal and greater, and NaN adds the unordered ones: 9 pairs
  // for each code.
  const double values[] = {1, 2, std::numeric_limits<double>::quiet_NaN()};
  for (int32_t c : ALL)
    for (double a : values)
      for (double b : values)
        EXPECT_EQ(Comparer::compareFloat(a, b, c),
                  Comparer::compareFloat(b, a, Comparer::transpose(c)))
            << a << " " << c << " " << b;
}

TEST(Comparer, CompareAnything) {
  // Two separate objects without content of their own, so the rows below can show that objects are
  // equal by identity only.
  auto object = vellum::core::make<vellum::core::Object>();
  auto other = vellum::core::make<vellum::core::Object>();
  struct Case {
    Dynamic a, b;
    int32_t comparer;
    bool holds;
  };
  // Null equals null but not 0. Integers and floats compare by value, so 1 equals 1.0, while a
  // number never equals a text here, not even 1 and "1". Ordering works for numbers alone: "a" <
  // "b" is false, and so is null < 1. ALWAYS_TRUE holds even for operands of different kinds.
  const Case cases[] = {
      {Dynamic(), Dynamic(), Comparer::EQUAL, true},
      {Dynamic(), Dynamic(0), Comparer::EQUAL, false},
      {Dynamic(), Dynamic(0), Comparer::UNEQUAL, true},
      {Dynamic(1), Dynamic(1.0), Comparer::EQUAL, true},
      {Dynamic(2), Dynamic(2.5), Comparer::LESS_THAN, true},
      {Dynamic(2.5), Dynamic(2), Comparer::GREATER_THAN_EQUAL, true},
      {Dynamic("a"), Dynamic("b"), Comparer::LESS_THAN, false},
      {Dynamic("abc"), Dynamic("abc"), Comparer::EQUAL, true},
      {Dynamic("abc"), Dynamic("abd"), Comparer::UNEQUAL, true},
      {Dynamic(1), Dynamic("1"), Comparer::EQUAL, false},
      {Dynamic(1), Dynamic("1"), Comparer::UNEQUAL, true},
      {Dynamic(object), Dynamic(object), Comparer::EQUAL, true},
      {Dynamic(object), Dynamic(other), Comparer::EQUAL, false},
      {Dynamic(), Dynamic(1), Comparer::LESS_THAN, false},
      {Dynamic("x"), Dynamic(), Comparer::ALWAYS_TRUE, true},
      {Dynamic(1), Dynamic(1), Comparer::ALWAYS_FALSE, false},
      {Dynamic(1), Dynamic(1), Comparer::UNKNOWN, false},
      {Dynamic(1), Dynamic(1), 5, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(Comparer::compareAnything(c.a, c.b, c.comparer), c.holds)
        << "case " << i << ": " << c.a.toString() << " " << c.comparer << " " << c.b.toString();
  }
}

TEST(Comparer, GetAndStripTakesTheLongestSymbol) {
  struct Case {
    std::optional<std::string_view> text;
    int32_t comparer;
    // Optional because an absent text must stay absent and not turn into an empty rest.
    std::optional<std::string_view> rest;
  };
  // Longer symbols have to be tried first: matching "<" early would split "<=5" into LESS_THAN and
  // "=5". Only symbols are split off, so "lt5" is returned whole although fromString reads "lt".
  // Without a symbol the code is UNKNOWN and the text is unchanged; a bare "!=" leaves an empty
  // rest.
  const Case cases[] = {
      {"<===5", Comparer::LESS_THAN_EQUAL, "5"},
      {"<==5", Comparer::LESS_THAN_EQUAL, "5"},
      {"<=5", Comparer::LESS_THAN_EQUAL, "5"},
      {"<5", Comparer::LESS_THAN, "5"},
      {"<>5", Comparer::UNEQUAL, "5"},
      {">=-1", Comparer::GREATER_THAN_EQUAL, "-1"},
      {"==0.5", Comparer::EQUAL, "0.5"},
      {"!=", Comparer::UNEQUAL, ""},
      {"=5", Comparer::UNKNOWN, "=5"},
      {"lt5", Comparer::UNKNOWN, "lt5"},
      {" <5", Comparer::UNKNOWN, " <5"},
      {"", Comparer::UNKNOWN, ""},
      {std::nullopt, Comparer::UNKNOWN, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(show(c.text));
    OperatorSplit split = Comparer::getAndStrip(c.text);
    EXPECT_EQ(split.op, c.comparer);
    EXPECT_EQ(split.string, c.rest);
  }
}

}  // namespace
}  // namespace com::corvanta::vexil::enums
