/*
 * Maps a text to one of the known enemy kinds, or to "unknown" when it is none of them. Each
 * constant is its own spelling, so a recognised kind comes back unchanged.
 */
#include "vexil/enums/EnemyType.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

std::string EnemyType::_new(std::optional<std::string_view> text) {
  static constexpr auto spellings =
      std::to_array<Conventions::Spelling<std::string_view>>({{PHASING, PHASING},
                                                              {APC, APC},
                                                              {WORM, WORM},
                                                              {ZOMBIE, ZOMBIE},
                                                              {BOSS, BOSS},
                                                              {EXALTED, EXALTED},
                                                              {TELEPORTER, TELEPORTER},
                                                              {STATIONARY, STATIONARY},
                                                              {DARK, DARK},
                                                              {NO_END_DAMAGE, NO_END_DAMAGE},
                                                              {NUKE_ON_KILL, NUKE_ON_KILL}});
  // The last argument turns folding off, so "boss" is recognised but "Boss" gives "unknown". The
  // matched view is copied into a string that the caller owns.
  return std::string(Conventions::bySpelling(text, spellings, UNKNOWN, true));
}

}  // namespace com::corvanta::vexil::enums
