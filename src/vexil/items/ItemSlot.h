#pragma once

#include <optional>
#include <string>

#include "vellum/core/Object.h"
#include "vexil/enums/ItemClass.h"

namespace com::corvanta::vexil {

// One equipment slot of a character class: the item class and the item type it accepts.
class ItemSlot : public vellum::core::Object {
 public:
  void init(enums::ItemClass itemClass = enums::ItemClass::Empty,
            std::optional<std::string> type = std::nullopt);

  enums::ItemClass itemClass = enums::ItemClass::Empty;
  std::optional<std::string> type;

  virtual vellum::core::Ref<ItemSlot> copy();
};

}  // namespace com::corvanta::vexil
