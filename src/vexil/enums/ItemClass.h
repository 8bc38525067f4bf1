#pragma once

namespace com::corvanta::vexil::enums {

// The item classes; ItemClasses converts them. Empty is the class of every unrecognised
// name, Any stands for every class.
enum class ItemClass {
  Weapon = 0,
  Armor = 1,
  Accessory = 2,
  NonEquip = 3,
  Empty = 4,
  Any = 5,
  Unknown = 6
};

}  // namespace com::corvanta::vexil::enums
