#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class Item;

// What the party can pay: gold or barter goods from its inventory, the goods a barter text
// names in the hub's item index, and sale prices.
class Prices {
 public:
  Prices() = delete;

  // Gold for an empty cost type, else the barter goods.
  static bool canAfford(const vellum::core::Ref<Item>& item);
  // Whether the party owns at least `cost` of the goods the barter text names.
  static bool canAffordBarter(const std::string& barter, int32_t cost);
  // The goods of "any,type,level": type and level searched across the item classes; null when
  // the index has none.
  static vellum::core::Ref<Item> getBarterItem(const std::string& barter);
  // Half the cost, halves rounded up.
  static int32_t getSalePrice(const vellum::core::Ref<Item>& item);
};

}  // namespace com::corvanta::vexil
