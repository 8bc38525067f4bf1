/*
 * Answers price questions against the party held by the global OmniData::OMNI. An item with an
 * empty cost type is weighed against gold; otherwise its cost type is parsed into goods, looked up
 * in the item index and counted in the inventory. A missing hub, party or index gives false or
 * null.
 */
#include "vexil/party/Prices.h"

#include <cmath>

#include "vellum/core/Num.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/PartyData.h"

namespace com::corvanta::vexil {

bool Prices::canAfford(const vellum::core::Ref<Item>& item) {
  if (item->cost_type.empty()) {
    auto party = OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
    return party && party->gold >= item->cost;
  }
  return canAffordBarter(item->cost_type, item->cost);
}

bool Prices::canAffordBarter(const std::string& barter, int32_t cost) {
  // Goods the index cannot find make the answer false, even for a cost of 0.
  auto goods = getBarterItem(barter);
  if (!goods) return false;
  auto party = OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
  if (!party || !party->_inventory) return false;
  return party->_inventory->countItem(goods->itemClass, goods->itemType, goods->level) >= cost;
}

vellum::core::Ref<Item> Prices::getBarterItem(const std::string& barter) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = barter.find(',', start);
    const size_t length = comma == std::string::npos ? std::string::npos : comma - start;
    fields.push_back(barter.substr(start, length));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::string type;
  int32_t level = -1;
  // "any,gem,3" gives type "gem" and level 3, and "any,gem" gives level 0. Without a comma the
  // type stays empty and the level -1. The first field is never used.
  if (fields.size() >= 2) {
    type = fields[1];
    level = fields.size() >= 3 ? vellum::core::Num::parseInt(fields[2]) : 0;
  }
  if (!OmniData::OMNI || !OmniData::OMNI->itemIndex) return nullptr;
  return OmniData::OMNI->itemIndex->getItem(enums::ItemClass::Any, type, level);
}

int32_t Prices::getSalePrice(const vellum::core::Ref<Item>& item) {
  // A cost of 5 gives floor(3.0) = 3, and 4 gives floor(2.5) = 2.
  return vellum::core::Num::heldInt(std::floor(item->cost * 0.5 + 0.5));
}

}  // namespace com::corvanta::vexil
