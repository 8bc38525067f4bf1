#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"
#include "vexil/enums/ItemClass.h"

namespace com::corvanta::vexil {

class Item;

// The item catalogue: definitions by kind and the items of every level. Filled in by the item
// model; the records that reach it early see only the members they call.
class ItemIndex : public vellum::core::Object {
  VELLUM_CLASS(ItemIndex)
 public:
  // The index's own item of that class, type and level (callers must not change it); null
  // when there is none.
  virtual vellum::core::Ref<Item> getItem(enums::ItemClass itemClass, const std::string& type,
                                          int32_t level);
};

}  // namespace com::corvanta::vexil
