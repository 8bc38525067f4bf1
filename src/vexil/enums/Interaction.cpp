/*
 * Reduces the spellings of a creature's reaction to one of three canonical texts, with "none" as
 * the fallback.
 */
#include "vexil/enums/Interaction.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

std::string Interaction::_new(std::optional<std::string_view> text) {
  // The canonical texts are listed beside their aliases, so parsing a result again changes
  // nothing: "evade" gives "dodge", and "dodge" gives "dodge".
  static constexpr auto spellings =
      std::to_array<Conventions::Spelling<std::string_view>>({{DAMAGE_MULT, DAMAGE_MULT},
                                                              {DODGE, DODGE},
                                                              {SAVE, SAVE},
                                                              {"dmg_mult", DAMAGE_MULT},
                                                              {"evade", DODGE},
                                                              {"saved", SAVE}});
  return std::string(Conventions::bySpelling(text, spellings, NONE));
}

}  // namespace com::corvanta::vexil::enums
