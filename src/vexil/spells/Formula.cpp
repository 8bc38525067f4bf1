/*
 * Computes balance numbers from the arguments, except that the catch-up boost also reads a
 * multiplier from the shared OmniData options. statEnemy passes its level through boundLevel
 * first, which bounds its addition loop.
 */
#include "vexil/spells/Formula.h"

#include <algorithm>

#include "vellum/core/Num.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/enums/Difficulty.h"
#include "vexil/enums/Stat.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::Num;

// A hit of 100 against armor_mult 0.2, armor_abs 10 and a pierce of 5 has 70 through the armour,
// so 30 - 5 = 25 blocked. With 10 more blocked by defence the share is 0.35, and 65 gets through
// if defense_cap is at least 0.35.
double Formula::damageVsDefense(const CreatureStats& stats, double damage, double armorPierce,
                                double defensePierce) {
  const double d = damage;
  // The shares below divide by the hit; a hit of nothing lets nothing through.
  if (d == 0) return 0;
  const double throughArmor = std::max(0.0, (1 - stats.armor_mult) * d - stats.armor_abs);
  const double throughDefense = std::max(0.0, (1 - stats.defense_mult) * d - stats.defense_abs);
  const double armorBlock = std::max(0.0, (1 - throughArmor / d) * d - armorPierce);
  const double defenseBlock = std::max(0.0, (1 - throughDefense / d) * d - defensePierce);
  double blocked = (defenseBlock + armorBlock) / d;
  if (blocked > stats.defense_cap) blocked = stats.defense_cap;
  return (1 - blocked) * d;
}

// Level 10 costs 5 * 10 * 5 = 250; level 7 comes to 70 and is raised to 100.
int32_t Formula::costRespecCharacter(int32_t level) {
  const int32_t v = Num::wrapMul(Num::wrapMul(5, level), Num::wrapSub(level, 5));
  return v > 100 ? v : 100;
}

// Only the upper end is bounded; a level of 0 or below comes back unchanged.
int32_t Formula::boundLevel(int32_t level) {
  return std::min(level, MAX_LEVEL);
}

double Formula::statEnemy(std::optional<std::string_view> stat, int32_t level,
                          std::optional<std::string_view> difficulty, double base, double growth) {
  // Widened to 64 bits before the subtraction, so even the lowest int32 level cannot overflow.
  const int64_t n = static_cast<int64_t>(boundLevel(level)) - 1;
  if (stat && *stat == enums::Stat::HP) {
    if (difficulty && *difficulty == enums::Difficulty::CASUAL)
      return base + growth * static_cast<double>(n);
    // With base 100, growth 10 and level 36, n is 35: casual gives 450, any other difficulty 100 +
    // 2 * 350 = 800.
    return base + (static_cast<double>(n) / 35 + 1) * (growth * static_cast<double>(n));
  }
  double v = base;
  // Repeated addition can round differently from growth * n, so a single product may change the
  // last digits of a stat.
  for (int64_t i = 0; i < n; ++i) v += growth;
  return v;
}

int32_t Formula::xpCatchUpBoost(const std::optional<Member>& character,
                                const std::optional<Member>& reference, int32_t xp,
                                const TotalExp& totalExpForLevel) {
  if (!character || !reference) return xp;
  if (character->isHero) return xp;
  const double refLevel = reference->level;
  // The member may trail by a quarter of the reference level, at most 5: a reference of 8 gives a
  // target of 6, one of 40 gives 35.
  const double target = refLevel - std::min(5.0, 0.25 * refLevel);
  const double gap = target - character->level;
  // A target of 0 or less only comes of levels below 1: nothing to catch up with.
  if (gap <= 0 || target <= 0) return xp;
  // The cast to double makes the subtraction floating point, so totals far apart cannot overflow
  // int32.
  const int32_t expGap =
      Num::heldInt(static_cast<double>(totalExpForLevel(reference->level)) -
                   totalExpForLevel(character->level));
  double mult = 0;
  const auto& omni = OmniData::OMNI;
  if (omni && omni->options) mult = omni->options->getFloat("access.exp_mult");
  // A level 28 member with a target of 35 has a gap of 7, a share of 0.2; an experience gap of
  // 10000 and a multiplier of 0.5 then give 1000. Without options the multiplier stays 0.
  const double boost = expGap * (gap / target) * mult;
  return boost > xp ? Num::heldInt(boost) : xp;
}

}  // namespace com::corvanta::vexil
