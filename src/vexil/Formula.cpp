/*
 * Works out how much of a hit passes a creature's armour and defence, and what an enemy's stat
 * comes to at a level, from the arguments alone.
 */
#include "vexil/Formula.h"

#include <algorithm>

#include "vexil/CreatureStats.h"
#include "vexil/enums/Difficulty.h"
#include "vexil/enums/Stat.h"

namespace com::corvanta::vexil {

double Formula::damageVsDefense(const CreatureStats& stats, double damage,
                                std::optional<double> armorPierce,
                                std::optional<double> defensePierce) {
  const double d = damage;
  const double throughArmor = std::max(0.0, (1 - stats.armor_mult) * d - stats.armor_abs);
  const double throughDefense = std::max(0.0, (1 - stats.defense_mult) * d - stats.defense_abs);
  const double armorBlock = std::max(0.0, (1 - throughArmor / d) * d - armorPierce.value_or(0));
  const double defenseBlock =
      std::max(0.0, (1 - throughDefense / d) * d - defensePierce.value_or(0));
  // With d = 100, armor_mult 0.2, armor_abs 10 and an armour pierce of 5, armour blocks 25; a
  // defense_mult of 0.1 alone blocks 10. Together that is 0.35, so 65 gets through if defense_cap
  // is no lower.
  double blocked = (defenseBlock + armorBlock) / d;
  if (blocked > stats.defense_cap) blocked = stats.defense_cap;
  return (1 - blocked) * d;
}

double Formula::statEnemy(std::optional<std::string_view> stat, int32_t level, double base,
                          double increment, std::optional<std::string_view> difficulty) {
  const int64_t n = static_cast<int64_t>(level) - 1;
  if (stat && *stat == enums::Stat::HP) {
    if (difficulty && *difficulty == enums::Difficulty::CASUAL)
      return base + increment * static_cast<double>(n);
    // At level 8, with base 100 and increment 10, this gives 100 + 1.2 * 70 = 184, against 170 on
    // casual.
    return base + (static_cast<double>(n) / 35 + 1) * (increment * static_cast<double>(n));
  }
  double v = base;
  // At level 1 or below the loop does not run and the base comes back.
  for (int64_t i = 0; i < n; ++i) v += increment;
  return v;
}

}  // namespace com::corvanta::vexil
