#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vellum/core/Dynamic.h"
#include "vexil/enums/NameTable.h"
#include "vexil/enums/OperatorSplit.h"

namespace com::corvanta::vexil::enums {

// How a measured value is tested against a threshold. A comparison reads a, comparer, b:
// compareFloat(2, 3, LESS_THAN) asks whether 2 < 3. No member has the code 5.
struct Comparer {
  static constexpr int32_t UNEQUAL = -1;
  static constexpr int32_t EQUAL = 0;
  static constexpr int32_t LESS_THAN = 1;
  static constexpr int32_t GREATER_THAN = 2;
  static constexpr int32_t LESS_THAN_EQUAL = 3;
  static constexpr int32_t GREATER_THAN_EQUAL = 4;
  static constexpr int32_t ALWAYS_TRUE = 6;
  static constexpr int32_t ALWAYS_FALSE = 7;
  static constexpr int32_t UNKNOWN = 8;

  static constexpr auto MEMBERS =
      std::to_array<NameTable::Member>({{"UNEQUAL", UNEQUAL},
                                        {"EQUAL", EQUAL},
                                        {"LESS_THAN", LESS_THAN},
                                        {"GREATER_THAN", GREATER_THAN},
                                        {"LESS_THAN_EQUAL", LESS_THAN_EQUAL},
                                        {"GREATER_THAN_EQUAL", GREATER_THAN_EQUAL},
                                        {"ALWAYS_TRUE", ALWAYS_TRUE},
                                        {"ALWAYS_FALSE", ALWAYS_FALSE},
                                        {"UNKNOWN", UNKNOWN}});
  static const NameTable::Names& fromStringMap();
  static const NameTable::Codes& toStringMap();

  // An integer text gives that integer; else, upper-folded with blanks and hyphens as "_",
  // a symbol ("<=", "!="), a short form ("LT_EQ", "TRUE") or a name.
  static int32_t fromString(std::optional<std::string_view> text);
  static std::optional<std::string> toString(int32_t code);

  // IEEE comparisons: with NaN only UNEQUAL and ALWAYS_TRUE hold.
  static bool compareInt(int32_t a, int32_t b, int32_t comparer);
  static bool compareFloat(double a, double b, int32_t comparer);
  static bool compareIntFloat(int32_t a, double b, int32_t comparer);
  // Any two values: EQUAL and UNEQUAL by kind and value (numbers across int and float,
  // texts by content, objects by identity; a number never equals a text); the order
  // comparers only between two numbers.
  static bool compareAnything(const vellum::core::Dynamic& a, const vellum::core::Dynamic& b,
                              int32_t comparer);
  // The comparer that holds with the operands swapped.
  static int32_t transpose(int32_t comparer);
  // Splits the longest leading comparer symbol off ("<===" before "<=" before "<"):
  // "<=5" is LESS_THAN_EQUAL with "5"; without one, UNKNOWN with the whole text.
  static OperatorSplit getAndStrip(std::optional<std::string_view> text);
};

}  // namespace com::corvanta::vexil::enums
