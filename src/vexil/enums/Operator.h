#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vexil/enums/NameTable.h"
#include "vexil/enums/OperatorSplit.h"

namespace com::corvanta::vexil::enums {

// How an amount from the data combines with a base value; the sign that opens an item
// special's value names it ("+5": add 5).
struct Operator {
  static constexpr int32_t ADD = 0;
  static constexpr int32_t SUBTRACT = 1;
  static constexpr int32_t MULTIPLY = 2;
  static constexpr int32_t DIVIDE = 3;
  static constexpr int32_t SET = 4;
  static constexpr int32_t UNKNOWN = -1;

  static constexpr auto MEMBERS = std::to_array<NameTable::Member>({{"ADD", ADD},
                                                                    {"SUBTRACT", SUBTRACT},
                                                                    {"MULTIPLY", MULTIPLY},
                                                                    {"DIVIDE", DIVIDE},
                                                                    {"SET", SET},
                                                                    {"UNKNOWN", UNKNOWN}});
  static const NameTable::Names& fromStringMap();
  static const NameTable::Codes& toStringMap();

  // An integer text gives that integer ("+5" is 5); a lone sign "+", "-", "x", "*", "/",
  // "=" its operator; else the name, in any case, with blanks or hyphens for "_".
  static int32_t fromString(std::optional<std::string_view> text);
  static std::optional<std::string> toString(int32_t code);
  // The value combined with the amount; NaN for a code that names no operation.
  static double doMath(double value, double amount, int32_t op);
  // Splits a leading sign off: "+5" is ADD with "5"; without a sign (or shorter than two
  // characters) SET with the whole text. Nothing is skipped: " +5" is SET " +5".
  static OperatorSplit getAndStrip(std::optional<std::string_view> text);
};

}  // namespace com::corvanta::vexil::enums
