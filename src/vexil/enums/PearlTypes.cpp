/*
 * Converts map-site kinds to and from text. Several spellings may parse to one kind but each kind
 * prints as one word, so "town" becomes Place and is written back as "place".
 */
#include "vexil/enums/PearlTypes.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

namespace {

// By index.
constexpr auto TEXTS = std::to_array<std::string_view>({"battle", "place", "sidequest"});

}  // namespace

std::vector<PearlType> PearlTypes::getList() {
  return {PearlType::Battle, PearlType::Place, PearlType::SideQuest};
}

PearlType PearlTypes::fromString(std::optional<std::string_view> text) {
  static constexpr auto spellings =
      std::to_array<Conventions::Spelling<PearlType>>({{"battle", PearlType::Battle},
                                                       {"place", PearlType::Place},
                                                       {"town", PearlType::Place},
                                                       {"sidequest", PearlType::SideQuest},
                                                       {"quest", PearlType::SideQuest}});
  // The fallback is a real kind, so callers can't tell a misspelt text from a genuine "place".
  return Conventions::bySpelling(text, spellings, PearlType::Place);
}

std::string PearlTypes::toString(PearlType type) {
  // TEXTS is indexed by the enum's value and must keep its order; at() throws for a value outside
  // 0 to 2.
  return std::string(TEXTS.at(static_cast<size_t>(type)));
}

}  // namespace com::corvanta::vexil::enums
