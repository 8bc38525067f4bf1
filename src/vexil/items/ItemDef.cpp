/*
 * Describes an item kind and picks the one stat that represents it. The stats list is shared with
 * whoever passed it in, so later changes to that list show up in getPrimaryStat and statString.
 */
#include "vexil/items/ItemDef.h"

#include <algorithm>

#include "vexil/util/Conventions.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/enums/Stat.h"

namespace com::corvanta::vexil {

using enums::ItemClass;

void ItemDef::init(ItemClass itemClass_, const std::string& type_,
                   const std::shared_ptr<Stats>& stats_) {
  itemClass = itemClass_;
  type = type_;
  stats = stats_;
}

// Not a key for ItemIndex::item_lists: kindKey keeps the type as written, so type "Sword" gives
// "weapon_sword" here and "weapon_Sword" there.
std::string ItemDef::get_name() {
  return enums::ItemClasses::toString(itemClass) + "_" + Conventions::lower(type);
}

std::string ItemDef::getPrimaryStat() {
  // Also guards the front() call at the end, which needs a non-empty list.
  if (!stats || stats->empty()) return std::string(enums::Stat::UNKNOWN);
  auto has = [this](std::string_view stat) {
    return std::find(stats->begin(), stats->end(), stat) != stats->end();
  };
  if (itemClass == ItemClass::Weapon && has(enums::Stat::ATTACK))
    return std::string(enums::Stat::ATTACK);
  // The order of this array decides, not the order in the data: armour listing DEFENSE_ABS before
  // ARMOR_MULT still yields ARMOR_MULT.
  if (itemClass == ItemClass::Armor) {
    for (std::string_view stat : {enums::Stat::ARMOR_ABS, enums::Stat::ARMOR_MULT,
                                  enums::Stat::DEFENSE_ABS, enums::Stat::DEFENSE_MULT})
      if (has(stat)) return std::string(stat);
    // Armour without a defence stat stands for its first stat, as the other kinds do.
  }
  return enums::Stat::_new(stats->front());
}

std::string ItemDef::statString() {
  std::string out;
  if (stats)
    for (const auto& stat : *stats) out += stat + ",";
  return out;
}

std::string ItemDef::toString() { return "ItemDef{name:" + get_name() + ",stats:" + statString() + "}"; }

}  // namespace com::corvanta::vexil
