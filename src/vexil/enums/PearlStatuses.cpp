/*
 * Converts map-site results between the enum, its integer code and its text. Parsing falls back to
 * None, so a misspelt text can't be told from a real "none", which has no row of its own. Printing
 * gives one word per value, and parsing that word returns the same value.
 */
#include "vexil/enums/PearlStatuses.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

namespace {

// By index.
constexpr auto TEXTS = std::to_array<std::string_view>({"none", "passed", "perfect"});

}  // namespace

std::vector<PearlStatus> PearlStatuses::getList() {
  return {PearlStatus::None, PearlStatus::Passed, PearlStatus::Perfect};
}

PearlStatus PearlStatuses::fromInt(int32_t code) {
  if (code == 1) return PearlStatus::Passed;
  if (code == 2) return PearlStatus::Perfect;
  return PearlStatus::None;
}

PearlStatus PearlStatuses::fromString(std::optional<std::string_view> text) {
  static constexpr auto spellings =
      std::to_array<Conventions::Spelling<PearlStatus>>({{"passed", PearlStatus::Passed},
                                                         {"pass", PearlStatus::Passed},
                                                         {"perfect", PearlStatus::Perfect},
                                                         {"perfected", PearlStatus::Perfect}});
  return Conventions::bySpelling(text, spellings, PearlStatus::None);
}

std::string PearlStatuses::toString(PearlStatus status) {
  // The value is the index, so TEXTS must keep the enum's order. at() throws std::out_of_range for
  // a value cast from outside 0 to 2.
  return std::string(TEXTS.at(static_cast<size_t>(status)));
}

}  // namespace com::corvanta::vexil::enums
