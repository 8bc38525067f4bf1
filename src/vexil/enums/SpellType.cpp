/*
 * Reduces free text to one of the spell kind constants, with UNKNOWN as the fallback, and gives
 * the upper-case form of a kind.
 */
#include "vexil/enums/SpellType.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

std::string SpellType::_new(std::optional<std::string_view> text) {
  static constexpr auto spellings =
      std::to_array<Conventions::Spelling<std::string_view>>({{ZAP, ZAP}, {GLOBAL, GLOBAL}});
  return std::string(Conventions::bySpelling(text, spellings, UNKNOWN));
}

// Doesn't check that the text is a known kind.
std::string SpellType::toUpperCase(std::string_view spell) {
  return Conventions::upper(spell);
}

}  // namespace com::corvanta::vexil::enums
