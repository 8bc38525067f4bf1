/*
 * Converts targeting preferences between integer codes and names. Parsing accepts short forms, but
 * printing gives only the full name, so "1st" parses to 0 and prints as "first". A new preference
 * needs its constant, a name at that same index in NAMES and a row among the spellings.
 */
#include "vexil/enums/TargetType.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

namespace {

// In code order.
constexpr auto NAMES = std::to_array<std::string_view>(
    {"first", "last", "strongest", "weakest", "fastest", "heal", "fight", "both", "cheap", "effect",
     "specific", "chance", "boss", "bulldog"});

}  // namespace

int32_t TargetType::fromString(std::optional<std::string_view> text) {
  static constexpr auto spellings =
      std::to_array<Conventions::Spelling<int32_t>>({{"first", FIRST},
                                                     {"1st", FIRST},
                                                     {"last", LAST},
                                                     {"strong", STRONGEST},
                                                     {"strongest", STRONGEST},
                                                     {"weak", WEAKEST},
                                                     {"weakest", WEAKEST},
                                                     {"fast", FASTEST},
                                                     {"fastest", FASTEST},
                                                     {"heal", HEAL},
                                                     {"fight", FIGHT},
                                                     {"both", BOTH},
                                                     {"cheap", CHEAP},
                                                     {"effect", EFFECT},
                                                     {"specific", SPECIFIC},
                                                     {"chance", CHANCE},
                                                     {"boss", BOSS},
                                                     {"bulldog", BULLDOG}});
  // "unknown" has no row and gets its -1 through this fallback, as does a misspelt text.
  return Conventions::bySpelling(text, spellings, UNKNOWN);
}

std::string TargetType::toString(int32_t code) {
  // This check must come before the lookup, because indexing with [] isn't bounds-checked and
  // UNKNOWN is -1. Code 13 is the last with a name; 14 prints as "unknown", which parses back to
  // -1, so an out-of-range code is lost on a round trip.
  if (code < 0 || code >= static_cast<int32_t>(NAMES.size())) return "unknown";
  return std::string(NAMES[code]);
}

}  // namespace com::corvanta::vexil::enums
