/*
 * Reads the parsed special into a record, handing each element of "values" to SpecialAbility and
 * keeping those that yield an ability.
 */
#include "vexil/items/ItemSpecial.h"

namespace com::corvanta::vexil {

vellum::core::Ref<ItemSpecial> ItemSpecial::fromJSON(const DynamicHelper::Json& envelope) {
  auto special = vellum::core::make<ItemSpecial>();
  special->unique = SpecialAbility::boolean(envelope, "unique", "false");
  if (envelope.is_object()) {
    auto it = envelope.find("values");
    if (it != envelope.end() && it->is_array()) {
      // An empty array gives an empty list, not null, which is why Item::hasSpecials tests both.
      special->abilities = std::make_shared<Abilities>();
      for (const auto& element : *it)
        if (auto ability = SpecialAbility::fromJSON(element)) special->abilities->push_back(ability);
    }
  }
  return special;
}

}  // namespace com::corvanta::vexil
