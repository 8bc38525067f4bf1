#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "vellum/core/Callable.h"

namespace com::corvanta::vexil {

class CreatureStats;

// The game's balance formulas. No state.
class Formula {
 public:
  Formula() = delete;

  // What the catch-up boost reads of a party member.
  struct Member {
    int32_t level = 0;
    bool isHero = false;
  };
  // The total experience of a level (the level-up table's running total).
  using TotalExp = vellum::core::Callable<int32_t(int32_t)>;

  // The damage of a hit that gets through the block's armour and defence. Armour and
  // defence each block a part of the whole hit (not one after the other), each reduced by
  // its pierce and never below 0; their sum is capped by defense_cap. A hit of 0 gives 0.
  static double damageVsDefense(const CreatureStats& stats, double damage, double armorPierce = 0,
                                double defensePierce = 0);

  // The price of resetting a character's skills: 5 L (L - 5), at least 100, in 32-bit
  // wrap-around arithmetic.
  static int32_t costRespecCharacter(int32_t level);

  // The highest level cap any data may set (the level-up table's highest row index).
  static constexpr int32_t MAX_LEVEL = 10000;

  // Levels come from data; past `MAX_LEVEL` a stat is taken at that level, so a stat costs at
  // most that many additions.
  static int32_t boundLevel(int32_t level);

  // An enemy stat at a level (n = level - 1, the level bounded by `boundLevel`): hit points
  // grow linearly on "casual" and faster elsewhere (base + (n / 35 + 1) * growth * n); every
  // other stat adds the growth n times, one addition at a time.
  static double statEnemy(std::optional<std::string_view> stat, int32_t level,
                          std::optional<std::string_view> difficulty, double base, double growth);

  // The experience a member gets of a gain of `xp` when it lags behind `reference` (the hero
  // of its class): the gap in total experience, scaled by how far behind the member's level
  // is and by the option "access.exp_mult", when that is more than the gain. A missing member
  // or reference, and a hero, get the plain gain.
  static int32_t xpCatchUpBoost(const std::optional<Member>& character,
                                const std::optional<Member>& reference, int32_t xp,
                                const TotalExp& totalExpForLevel);
};

}  // namespace com::corvanta::vexil
