/*
 * Converts item classes to and from text and lists those an item can have. Printing indexes TEXTS
 * by the enum value, so its order has to follow ItemClass. Parsing goes through its own table of
 * spellings and falls back to Empty, not to Unknown.
 */
#include "vexil/enums/ItemClasses.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

namespace {

// By index.
constexpr auto TEXTS = std::to_array<std::string_view>(
    {"weapon", "armor", "accessory", "nonequip", "empty", "any", "unknown"});

}  // namespace

// Written out member by member because a loop over TEXTS would also bring in Unknown, its seventh
// entry.
std::vector<ItemClass> ItemClasses::getList() {
  return {ItemClass::Weapon,   ItemClass::Armor, ItemClass::Accessory,
          ItemClass::NonEquip, ItemClass::Empty, ItemClass::Any};
}

ItemClass ItemClasses::fromString(std::optional<std::string_view> text) {
  // "empty" has no spelling: it is reached as the default.
  static constexpr auto spellings =
      std::to_array<Conventions::Spelling<ItemClass>>({{"weapon", ItemClass::Weapon},
                                                       {"weap", ItemClass::Weapon},
                                                       {"wpn", ItemClass::Weapon},
                                                       {"armor", ItemClass::Armor},
                                                       {"armr", ItemClass::Armor},
                                                       {"armour", ItemClass::Armor},
                                                       {"accessory", ItemClass::Accessory},
                                                       {"acc", ItemClass::Accessory},
                                                       {"access", ItemClass::Accessory},
                                                       {"nonequip", ItemClass::NonEquip},
                                                       {"unequip", ItemClass::NonEquip},
                                                       {"noequip", ItemClass::NonEquip},
                                                       {"any", ItemClass::Any},
                                                       {"all", ItemClass::Any},
                                                       {"*", ItemClass::Any},
                                                       {"unknown", ItemClass::Unknown}});
  // Unknown is returned only for the spelling "unknown"; without that entry the word would end as
  // Empty, as a misspelling such as "wepon" does. Aliases print in canonical form afterwards:
  // "armour" becomes Armor, then "armor".
  return Conventions::bySpelling(text, spellings, ItemClass::Empty);
}

std::string ItemClasses::toString(ItemClass itemClass) {
  // A value beyond 6 raises std::out_of_range from at().
  return std::string(TEXTS.at(static_cast<size_t>(itemClass)));
}

}  // namespace com::corvanta::vexil::enums
