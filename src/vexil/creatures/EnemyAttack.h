#pragma once

#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/EnemyAttackStats.h"
#include "vexil/util/StructStringPoint.h"

namespace com::corvanta::vexil {

// An enemy's attack: its damage, range, cooldown and three free values grow with the
// enemy's level from its own stats block.
class EnemyAttack : public CreatureAttack {
  VELLUM_CLASS(EnemyAttack)
 public:
  using Offsets = std::vector<vellum::core::Ref<StructStringPoint>>;

  // `stats` is copied and must be present.
  void init(std::optional<std::string> name, std::optional<std::string> type,
            const vellum::core::Ref<EnemyAttackStats>& stats, double priority = 0, double speed = 0,
            std::optional<std::string> anim = std::nullopt, int32_t min_level = 0,
            std::optional<bool> isHelp = std::nullopt,
            std::optional<std::string> fancyName = std::nullopt,
            vellum::core::Ref<vellum::core::Object> pjGfx = nullptr);

  vellum::core::Ref<EnemyAttackStats> stats;
  int32_t attack_lvl = 0;
  double stat_x = 0;
  double stat_y = 0;
  double stat_z = 0;
  double chance_cool = 0;
  double CHANCE_COOL = 1.0;
  std::string spell_id;
  std::optional<std::string> graphic_id;
  std::string fancyName;
  std::shared_ptr<Offsets> list_offsets;

  void destroy() override;
  // Damage, range, cooldown and the free values at that level, each from the stats block.
  virtual void setAttackLevel(int32_t level);
  // A new EnemyAttack of the same definition (stats, flavours, offsets, projectile graphics and
  // position points copied, list_effects shared), not levelled: attack_lvl 0 and the base range.
  // Each stage (construction, values, position points) reports its own failure to the game's
  // error handler and the copy goes on; a failed construction gives no attack.
  vellum::core::Ref<CreatureAttack> copy() override;
  // `o` (a pooled enemy's attack) as copy() would make it anew, every field written in place:
  // the records and lists only `o` holds keep their storage. The stats must be present.
  void copyOver(EnemyAttack& o) const;

  // The base, plus the increase once for every level above the first (levels past the highest
  // level cap count as that cap: `Formula::boundLevel`).
  static double getAttackStat(int32_t level, double base, double increment);
};

}  // namespace com::corvanta::vexil
