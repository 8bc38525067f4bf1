/*
 * Parses, prints and applies the operators that combine an amount with a base value. The sign
 * table serves both fromString, which wants the sign alone, and getAndStrip, which wants it in
 * front of an amount.
 */
#include "vexil/enums/Operator.h"

#include <limits>

namespace com::corvanta::vexil::enums {

namespace {

// The one-character signs, matched against the text as written.
constexpr auto SIGNS = std::to_array<NameTable::Spelling>({{"+", Operator::ADD},
                                                           {"-", Operator::SUBTRACT},
                                                           {"x", Operator::MULTIPLY},
                                                           {"*", Operator::MULTIPLY},
                                                           {"/", Operator::DIVIDE},
                                                           {"=", Operator::SET}});

}  // namespace

const NameTable::Names& Operator::fromStringMap() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // between calls.
  static const NameTable::Names table = NameTable::names(MEMBERS);
  return table;
}

const NameTable::Codes& Operator::toStringMap() {
  static const NameTable::Codes table = NameTable::codes(MEMBERS);
  return table;
}

int32_t Operator::fromString(std::optional<std::string_view> text) {
  return NameTable::parse(text, fromStringMap(), UNKNOWN, SIGNS);
}

std::optional<std::string> Operator::toString(int32_t code) {
  return NameTable::print(code, toStringMap());
}

double Operator::doMath(double value, double amount, int32_t op) {
  switch (op) {
    case ADD:
      return value + amount;
    case SUBTRACT:
      return value - amount;
    case MULTIPLY:
      return value * amount;
    case DIVIDE:
      return value / amount;  // IEEE: x / 0 is infinite, 0 / 0 NaN
    case SET:
      return amount;
    default:
      // UNKNOWN (-1) and codes such as 9 end here, and the NaN carries on through later
      // arithmetic.
      return std::numeric_limits<double>::quiet_NaN();
  }
}

OperatorSplit Operator::getAndStrip(std::optional<std::string_view> text) {
  // A lone "+" is too short to hold an amount, so it becomes SET with "+", although fromString
  // reads it as ADD.
  if (!text || text->size() < 2)
    return {SET, text ? std::optional<std::string>(std::string(*text)) : std::nullopt};
  const std::string_view rest = text->substr(1);
  // Comparing one character is enough because each sign is one character long: "x2" gives MULTIPLY
  // with "2".
  for (const auto& sign : SIGNS)
    if (sign.text[0] == (*text)[0]) return {sign.value, std::string(rest)};
  return {SET, std::string(*text)};
}

}  // namespace com::corvanta::vexil::enums
