/*
 * Fills, duplicates and prints the record of an owned item. copy() hands the fields over in init's
 * parameter order, so the two must change together, and it keeps owner and slot, so the copy of a
 * worn entry also counts as equipped.
 */
#include "vexil/items/InventoryEntry.h"

#include "vexil/enums/ItemClasses.h"

namespace com::corvanta::vexil {

void InventoryEntry::init(enums::ItemClass itemClass_, const std::string& type_, int32_t level_,
                          const std::string& owner_, int32_t owner_slot_,
                          const std::string& special_) {
  itemClass = itemClass_;
  type = type_;
  level = level_;
  owner = owner_;
  owner_slot = owner_slot_;
  special = special_;
}

vellum::core::Ref<InventoryEntry> InventoryEntry::copy() {
  return vellum::core::make<InventoryEntry>(itemClass, type, level, owner, owner_slot, special);
}

std::string InventoryEntry::toString() {
  return "InventoryEntry{" + enums::ItemClasses::toString(itemClass) + "," + type + "," +
         std::to_string(level) + "," + owner + "," + std::to_string(owner_slot) + "}";
}

}  // namespace com::corvanta::vexil
