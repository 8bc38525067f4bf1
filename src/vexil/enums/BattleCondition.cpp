/*
 * Maps a battle map's condition text to one of the struct's constants and returns it as a string
 * of its own.
 */
#include "vexil/enums/BattleCondition.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

std::string BattleCondition::_new(std::optional<std::string_view> text) {
  static constexpr auto spellings =
      std::to_array<Conventions::Spelling<std::string_view>>({{KILL_ALL, KILL_ALL}});
  return std::string(Conventions::bySpelling(text, spellings, UNKNOWN));
}

}  // namespace com::corvanta::vexil::enums
