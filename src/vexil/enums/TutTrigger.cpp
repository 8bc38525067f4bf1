/*
 * Recognises the one named tutorial trigger and gives UNKNOWN otherwise.
 */
#include "vexil/enums/TutTrigger.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

std::string TutTrigger::_new(std::optional<std::string_view> text) {
  static constexpr auto spellings =
      std::to_array<Conventions::Spelling<std::string_view>>({{VICTORY, VICTORY}});
  // The last argument keeps the match case-sensitive: "Victory" gives "unknown".
  return std::string(Conventions::bySpelling(text, spellings, UNKNOWN, true));
}

}  // namespace com::corvanta::vexil::enums
