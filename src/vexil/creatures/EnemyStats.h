#pragma once

#include "vexil/spells/CreatureStats.h"

namespace com::corvanta::vexil {

// The stat block of an enemy: a creature block (always with the defaults) plus kind tags,
// walk kinds, walking speed, the rewards of a kill and the final hit.
class EnemyStats : public CreatureStats {
 public:
  void init();

  std::shared_ptr<Names> types;
  std::shared_ptr<Names> walk_types;
  double walk_speed = 1;
  double psi_reward = 0;
  double gold_reward = 0;
  double xp_reward = 0;
  // The stored final hit; negative means not set.
  double _endHitDmg = -1;

  void set(std::optional<std::string_view> stat, double value) override;
  double get(std::optional<std::string_view> stat) const override;
  // `other` must be absent or an EnemyStats, else "parameter must be EnemyStats!" is raised
  // before anything is written. The stored final hit is not copied.
  vellum::core::Ref<CreatureStats> copy(vellum::core::Ref<CreatureStats> other = nullptr) override;
  // `o` as copy() would make it anew, written in place (a pooled enemy's stats): the lists
  // only `o` holds keep their storage.
  void copyOver(EnemyStats& o);
  // The stored final hit; else 9999 (stored) with the tag "max_end_hit"; else the larger of
  // 1 and the square root of hp, not stored.
  virtual double get_final_hit();

  // The creature names, then "walk_speed", "psi_reward", "gold_reward", "xp_reward".
  static std::vector<std::string> getList();
  static double getLevelUpStat(std::optional<std::string_view> stat, int32_t level, double base,
                               double increment, std::optional<std::string_view> difficulty);
};

}  // namespace com::corvanta::vexil
