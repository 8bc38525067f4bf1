#pragma once

#include <memory>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/util/DynamicHelper.h"
#include "vexil/spells/SpecialAbility.h"

namespace com::corvanta::vexil {

// An item's special text, read: whether the item is unique and its abilities in the order of
// "values". The item takes the list over.
class ItemSpecial : public vellum::core::Object {
 public:
  using Abilities = std::vector<vellum::core::Ref<SpecialAbility>>;

  bool unique = false;
  // Absent when "values" is absent or no array.
  std::shared_ptr<Abilities> abilities;

  // Never fails: abilities that name no class are dropped, numbers that do not parse are NaN.
  static vellum::core::Ref<ItemSpecial> fromJSON(const DynamicHelper::Json& envelope);
};

}  // namespace com::corvanta::vexil
