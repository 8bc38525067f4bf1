/*
 * Maps a spell's target text to one of the struct's constants, returned as a string of its own.
 */
#include "vexil/enums/BattleObjectType.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

std::string BattleObjectType::_new(std::optional<std::string_view> text) {
  static constexpr auto spellings = std::to_array<Conventions::Spelling<std::string_view>>(
      {{DEFENDER, DEFENDER},
       {ENEMY, ENEMY},
       {CREATURE, CREATURE},
       {INTERACTIVE, INTERACTIVE},
       {ENEMY_OR_INTERACTIVE, ENEMY_OR_INTERACTIVE},
       {DEFENDER_OR_INTERACTIVE, DEFENDER_OR_INTERACTIVE},
       {ANY, ANY}});
  // The extra true asks for matching without folding, so "Enemy" gives UNKNOWN.
  return std::string(Conventions::bySpelling(text, spellings, UNKNOWN, true));
}

}  // namespace com::corvanta::vexil::enums
