#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"
#include "vexil/enums/ItemClass.h"

namespace com::corvanta::vexil {

// One owned item: the item it stands for (class, type, level), that item's special text, and
// while a hero wears it the wearer ("<class id>_<handle>") and the wearer's slot.
class InventoryEntry : public vellum::core::Object {
 public:
  // The special comes last, unlike the fields.
  void init(enums::ItemClass itemClass = enums::ItemClass::Empty, const std::string& type = "",
            int32_t level = 0, const std::string& owner = "", int32_t owner_slot = -1,
            const std::string& special = "");

  enums::ItemClass itemClass = enums::ItemClass::Empty;
  std::string type;
  int32_t level = 0;
  // Empty until filled in from the item's definition.
  std::string special;
  std::string owner;
  int32_t owner_slot = -1;

  virtual vellum::core::Ref<InventoryEntry> copy();
  // "InventoryEntry{weapon,sword,3,,-1}": the special is left out.
  std::string toString() override;
  virtual bool isEquipped() const { return !owner.empty(); }
};

}  // namespace com::corvanta::vexil
