/*
 * Maps the text of a battle outcome to one of the struct's constants, with each constant serving
 * as its own spelling.
 */
#include "vexil/enums/BattleSignal.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

std::string BattleSignal::_new(std::optional<std::string_view> text) {
  static constexpr auto spellings = std::to_array<Conventions::Spelling<std::string_view>>(
      {{DEFEAT, DEFEAT}, {VICTORY, VICTORY}, {LOSE_PERFECT, LOSE_PERFECT}});
  return std::string(Conventions::bySpelling(text, spellings, UNKNOWN));
}

}  // namespace com::corvanta::vexil::enums
