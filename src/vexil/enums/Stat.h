#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace com::corvanta::vexil::enums {

// The name of a creature statistic; the stat blocks read and write stats by these texts.
struct Stat {
  static constexpr std::string_view HP = "hp";
  static constexpr std::string_view XP = "xp";
  static constexpr std::string_view PSI = "psi";
  static constexpr std::string_view ATTACK = "attack";
  static constexpr std::string_view RANGE = "range";
  static constexpr std::string_view ATTACK_SPEED = "attack_speed";
  static constexpr std::string_view DEFENSE_ABS = "defense_abs";
  static constexpr std::string_view DEFENSE_MULT = "defense_mult";
  static constexpr std::string_view DEFENSE_CAP = "defense_cap";
  static constexpr std::string_view ARMOR_ABS = "armor_abs";
  static constexpr std::string_view ARMOR_MULT = "armor_mult";
  static constexpr std::string_view DODGE = "dodge";
  static constexpr std::string_view REGEN_ABS = "regen_abs";
  static constexpr std::string_view REGEN_MULT = "regen_mult";
  static constexpr std::string_view MIN_RANGE = "min_range";
  static constexpr std::string_view KO_TIME = "ko_time";
  static constexpr std::string_view WALK_SPEED = "walk_speed";
  static constexpr std::string_view PSI_REWARD = "psi_reward";
  static constexpr std::string_view GOLD_REWARD = "gold_reward";
  static constexpr std::string_view XP_REWARD = "xp_reward";
  static constexpr std::string_view UNKNOWN = "unknown";
  static constexpr std::string_view ATTACK_ENEMY = "attack_enemy";
  static constexpr std::string_view THORNS = "thorns";
  static constexpr std::string_view SPELL = "spell";
  static constexpr std::string_view STRONG = "strong";
  static constexpr std::string_view WEAK = "weak";
  static constexpr std::string_view PHASING = "phasing";
  static constexpr std::string_view BARRIER = "barrier";
  static constexpr std::string_view SPAWN = "spawn";
  static constexpr std::string_view FINAL_HIT = "final_hit";
  static constexpr std::string_view COST = "cost";

  // Lower-folded with every "_" and blank removed, then matched against the stats' texts
  // and aliases ("Health", "attack speed", "defa"); UNKNOWN for any other text. The stems
  // that could mean an absolute or a multiplying stat ("regen", "armor", "def") raise an
  // error naming the choices. ATTACK_ENEMY, STRONG, WEAK and COST are never constructed.
  static std::string _new(std::optional<std::string_view> text);
};

}  // namespace com::corvanta::vexil::enums
