/*
 * Turns comparison operators between text and integer codes and applies them to pairs of values.
 * Parsing and printing go through name tables built on first use, while getAndStrip reads an
 * operator off the front of a longer text. The typed comparisons share one template, and
 * compareAnything hands ordered comparisons of numbers to it. A code that names no comparison
 * yields false.
 */
#include "vexil/enums/Comparer.h"

namespace com::corvanta::vexil::enums {

namespace {

// Matched after folding. The symbols come first, longest first, so getAndStrip splits
// "<===" before "<=" before "<"; "?" names no comparison, so it is no symbol to split off.
constexpr size_t SYMBOLS = 11;
// SYMBOLS has to equal the number of symbol rows at the top. Set too low, it would leave the last
// symbols unsplit; too high, getAndStrip would start to split off words such as "UNEQ".
constexpr auto SPELLINGS =
    std::to_array<NameTable::Spelling>({{"<===", Comparer::LESS_THAN_EQUAL},
                                        {">===", Comparer::GREATER_THAN_EQUAL},
                                        {"<==", Comparer::LESS_THAN_EQUAL},
                                        {">==", Comparer::GREATER_THAN_EQUAL},
                                        {"!=", Comparer::UNEQUAL},
                                        {"<>", Comparer::UNEQUAL},
                                        {"==", Comparer::EQUAL},
                                        {"<=", Comparer::LESS_THAN_EQUAL},
                                        {">=", Comparer::GREATER_THAN_EQUAL},
                                        {"<", Comparer::LESS_THAN},
                                        {">", Comparer::GREATER_THAN},
                                        {"UNEQ", Comparer::UNEQUAL},
                                        {"UN_EQ", Comparer::UNEQUAL},
                                        {"EQ", Comparer::EQUAL},
                                        {"LT", Comparer::LESS_THAN},
                                        {"GT", Comparer::GREATER_THAN},
                                        {"LTEQ", Comparer::LESS_THAN_EQUAL},
                                        {"LT_EQ", Comparer::LESS_THAN_EQUAL},
                                        {"GTEQ", Comparer::GREATER_THAN_EQUAL},
                                        {"GT_EQ", Comparer::GREATER_THAN_EQUAL},
                                        {"TRUE", Comparer::ALWAYS_TRUE},
                                        {"FALSE", Comparer::ALWAYS_FALSE},
                                        {"?", Comparer::UNKNOWN}});

// ALWAYS_FALSE and UNKNOWN both end in the default. With a NaN operand, UNEQUAL is true and the
// other five relations are false.
template <typename T>
bool compare(T a, T b, int32_t comparer) {
  switch (comparer) {
    case Comparer::EQUAL:
      return a == b;
    case Comparer::UNEQUAL:
      return a != b;
    case Comparer::LESS_THAN:
      return a < b;
    case Comparer::GREATER_THAN:
      return a > b;
    case Comparer::LESS_THAN_EQUAL:
      return a <= b;
    case Comparer::GREATER_THAN_EQUAL:
      return a >= b;
    case Comparer::ALWAYS_TRUE:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The table is built by the first call and lives until the program ends, so the returned reference
// stays valid.
const NameTable::Names& Comparer::fromStringMap() {
  static const NameTable::Names table = NameTable::names(MEMBERS);
  return table;
}

const NameTable::Codes& Comparer::toStringMap() {
  static const NameTable::Codes table = NameTable::codes(MEMBERS);
  return table;
}

int32_t Comparer::fromString(std::optional<std::string_view> text) {
  return NameTable::parse(text, fromStringMap(), UNKNOWN, {}, SPELLINGS);
}

std::optional<std::string> Comparer::toString(int32_t code) {
  return NameTable::print(code, toStringMap());
}

bool Comparer::compareInt(int32_t a, int32_t b, int32_t comparer) {
  return compare(a, b, comparer);
}

bool Comparer::compareFloat(double a, double b, int32_t comparer) {
  return compare(a, b, comparer);
}

// A double holds every int32_t exactly, so widening a loses nothing: 3 against 3.5 is LESS_THAN.
bool Comparer::compareIntFloat(int32_t a, double b, int32_t comparer) {
  return compare(static_cast<double>(a), b, comparer);
}

// UNEQUAL is the negation of EQUAL, so one of the two holds for any pair. Ordering needs two
// numbers; a text against a number is false for LESS_THAN and GREATER_THAN alike.
bool Comparer::compareAnything(const vellum::core::Dynamic& a, const vellum::core::Dynamic& b,
                               int32_t comparer) {
  switch (comparer) {
    case ALWAYS_TRUE:
      return true;
    case EQUAL:
      return a == b;
    case UNEQUAL:
      return !(a == b);
    default:
      if (a.isNumber() && b.isNumber()) return compareFloat(a.asFloat(), b.asFloat(), comparer);
      return false;
  }
}

// Gives the operator for swapped operands, not the opposite one: 3 < 5 becomes 5 > 3, so LESS_THAN
// turns into GREATER_THAN. Equality and the constant results do not depend on the order and stay
// as they are.
int32_t Comparer::transpose(int32_t comparer) {
  switch (comparer) {
    case LESS_THAN:
      return GREATER_THAN;
    case GREATER_THAN:
      return LESS_THAN;
    case LESS_THAN_EQUAL:
      return GREATER_THAN_EQUAL;
    case GREATER_THAN_EQUAL:
      return LESS_THAN_EQUAL;
    default:
      return comparer;
  }
}

// "<=5" gives LESS_THAN_EQUAL and "5". Spaces are kept, so "< 5" leaves " 5", while a leading
// space hides the symbol. Text without a leading symbol, "LT5" included, comes back whole with
// UNKNOWN, and an absent text stays absent instead of becoming empty.
OperatorSplit Comparer::getAndStrip(std::optional<std::string_view> text) {
  const std::string_view written = Conventions::orEmpty(text);
  for (size_t k = 0; k < SYMBOLS; ++k)
    if (written.starts_with(SPELLINGS[k].text))
      return {SPELLINGS[k].value, std::string(written.substr(SPELLINGS[k].text.size()))};
  return {UNKNOWN, text ? std::optional<std::string>(std::string(*text)) : std::nullopt};
}

}  // namespace com::corvanta::vexil::enums
