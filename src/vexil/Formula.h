#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace com::corvanta::vexil {

class CreatureStats;

// The game's balance formulas. No state.
class Formula {
 public:
  Formula() = delete;

  // The damage of a hit that gets through the block's armour and defence. Armour and
  // defence each block a part of the whole hit (not one after the other), each reduced by
  // its pierce and never below 0; their sum is capped by defense_cap. A hit of 0 gives NaN.
  static double damageVsDefense(const CreatureStats& stats, double damage,
                                std::optional<double> armorPierce = std::nullopt,
                                std::optional<double> defensePierce = std::nullopt);

  // An enemy stat at a level (n = level - 1): hit points grow linearly on "casual" and
  // faster elsewhere (base + (n / 35 + 1) * increment * n); every other stat adds the
  // increment n times, one addition at a time.
  static double statEnemy(std::optional<std::string_view> stat, int32_t level, double base,
                          double increment, std::optional<std::string_view> difficulty);
};

}  // namespace com::corvanta::vexil
