/*
 * Turns the text of a damage number's kind into its integer code through one constant table of
 * spellings. The table lookup supplies UNKNOWN for a text it does not list, and the outcome then
 * goes through the same range check that fromInt uses.
 */
#include "vexil/enums/DamageSignal.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

int32_t DamageSignal::fromString(std::optional<std::string_view> text) {
  // Several spellings may lead to one code: "dot", "dot1" and "dot_1" all give 4, while "dot2" and
  // "dot_2" give 5.
  static constexpr auto spellings =
      std::to_array<Conventions::Spelling<int32_t>>({{"normal", NORMAL},
                                                     {"critical", CRITICAL},
                                                     {"enhanced", ENHANCED},
                                                     {"heal", HEAL},
                                                     {"dot_1", DOT_1},
                                                     {"dot", DOT_1},
                                                     {"dot1", DOT_1},
                                                     {"dot_2", DOT_2},
                                                     {"dot2", DOT_2},
                                                     {"bleed", BLEED},
                                                     {"bleed_big", BLEED_BIG},
                                                     {"blunted", BLUNTED},
                                                     {"ineffective", INEFFECTIVE},
                                                     {"missed", MISSED},
                                                     {"troll", TROLLOL},
                                                     {"trollol", TROLLOL},
                                                     {"regenerate", REGENERATE},
                                                     {"counter", COUNTER},
                                                     {"devoured", DEVOURED},
                                                     {"exalted_barrier", EXALTED_BARRIER},
                                                     {"psi", PSI},
                                                     {"save", SAVED},
                                                     {"saved", SAVED}});
  // The check in _new passes codes 0 to 17, so "psi" stays 16, and the fallback -1 comes back as
  // -1. A kind added with code 18 needs the upper bound in _new raised too, or its spelling would
  // still give UNKNOWN.
  return _new(Conventions::bySpelling(text, spellings, UNKNOWN));
}

}  // namespace com::corvanta::vexil::enums
