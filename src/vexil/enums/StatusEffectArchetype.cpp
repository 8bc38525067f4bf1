/*
 * Maps a text to one of the archetype constants, falling back to GENERIC.
 */
#include "vexil/enums/StatusEffectArchetype.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

std::string StatusEffectArchetype::_new(std::optional<std::string_view> text) {
  static constexpr auto spellings = std::to_array<Conventions::Spelling<std::string_view>>(
      {{FREEZE, FREEZE}, {CHILL, CHILL}, {DARK, DARK}, {DAMAGE, DAMAGE}});
  // The last argument turns case folding off, so "Freeze" gives "generic" and only "freeze"
  // matches.
  return std::string(Conventions::bySpelling(text, spellings, GENERIC, true));
}

}  // namespace com::corvanta::vexil::enums
