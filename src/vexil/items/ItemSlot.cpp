/*
 * Stores and duplicates a slot's accepted item class and type; the type may be absent, and copy()
 * preserves that.
 */
#include "vexil/items/ItemSlot.h"

namespace com::corvanta::vexil {

void ItemSlot::init(enums::ItemClass itemClass_, std::optional<std::string> type_) {
  itemClass = itemClass_;
  type = std::move(type_);
}

vellum::core::Ref<ItemSlot> ItemSlot::copy() {
  return vellum::core::make<ItemSlot>(itemClass, type);
}

}  // namespace com::corvanta::vexil
