// Fills ScenarioReward::ITEMS: a reward in the data floor finds and names its item through
// the hub's item index.

#include <string>

#include "vexil/data/ScenarioReward.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"

namespace com::corvanta::vexil {

namespace {

vellum::core::Ref<Item> findRewardItem(enums::ItemClass itemClass, const std::string& type,
                                       int32_t level) {
  return ItemIndex::hubItem(itemClass, type, level);
}

std::string rewardItemName(const vellum::core::Ref<Item>& item) {
  return item->get_name();
}

std::string rewardItemText(const vellum::core::Ref<Item>& item) {
  return item->toString();
}

const bool rewardItemsInstalled =
    (ScenarioReward::ITEMS =
         ScenarioReward::Items{&findRewardItem, &rewardItemName, &rewardItemText},
     true);

}  // namespace

}  // namespace com::corvanta::vexil
