#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexil/enums/ItemClass.h"

namespace com::corvanta::vexil::enums {

struct ItemClasses {
  // A new list of the six classes an item can have: every class but Unknown.
  static std::vector<ItemClass> getList();
  // Lower-folded, by the classes' spellings ("weap", "armour", "*"); Empty for any other.
  static ItemClass fromString(std::optional<std::string_view> text);
  static std::string toString(ItemClass itemClass);
};

}  // namespace com::corvanta::vexil::enums
