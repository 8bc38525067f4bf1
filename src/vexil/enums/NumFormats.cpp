/*
 * Converts number formats to and from text, raising an error where a text or value has no match.
 */
#include "vexil/enums/NumFormats.h"

#include <array>

#include "vellum/core/Error.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

std::vector<NumFormat> NumFormats::getList() {
  return {NumFormat::Integer, NumFormat::Decimal, NumFormat::Percent};
}

NumFormat NumFormats::fromString(std::optional<std::string_view> text) {
  static constexpr auto spellings = std::to_array<Conventions::Spelling<NumFormat>>({
      {"i", NumFormat::Integer},
      {"int", NumFormat::Integer},
      {"integer", NumFormat::Integer},
      {"d", NumFormat::Decimal},
      {"dec", NumFormat::Decimal},
      {"decimal", NumFormat::Decimal},
      {"f", NumFormat::Decimal},
      {"float", NumFormat::Decimal},
      {"p", NumFormat::Percent},
      {"%", NumFormat::Percent},
      {"percent", NumFormat::Percent},
      {"percentage", NumFormat::Percent},
  });
  const std::string folded = Conventions::lower(Conventions::orEmpty(text));
  // The table is searched here directly because a miss has to raise an error, not yield a default.
  // "Dec" folds to "dec" and gives Decimal.
  for (const auto& s : spellings)
    if (s.text == folded) return s.value;
  throw vellum::core::Error("Error! \"" + folded + "\" is not recognized!");
}

std::string NumFormats::toString(NumFormat format) {
  switch (format) {
    case NumFormat::Integer:
      return "integer";
    case NumFormat::Decimal:
      return "decimal";
    case NumFormat::Percent:
      return "percent";
  }
  // Reached only by a value outside the three enumerators, such as one cast from 3; each case
  // above returns.
  throw vellum::core::Error("NumFormats.toString: no such format");
}

}  // namespace com::corvanta::vexil::enums
