/*
 * Fills and duplicates the stats block of an enemy attack; copy() and copyOver() both go through
 * init(), so its argument order is the one thing they must agree on. All twelve values are
 * doubles, so a swapped pair would still compile.
 */
#include "vexil/creatures/EnemyAttackStats.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void EnemyAttackStats::init(double range_, double damage_, double cooldown_, double range_up_,
                            double damage_up_, double cooldown_up_, double x_, double y_, double z_,
                            double x_up_, double y_up_, double z_up_) {
  range = range_;
  damage = damage_;
  cooldown = cooldown_;
  range_up = range_up_;
  damage_up = damage_up_;
  cooldown_up = cooldown_up_;
  _x = x_;
  _y = y_;
  _z = z_;
  x_up = x_up_;
  y_up = y_up_;
  z_up = z_up_;
}

vellum::core::Ref<EnemyAttackStats> EnemyAttackStats::copy() {
  return vellum::core::make<EnemyAttackStats>(range, damage, cooldown, range_up, damage_up,
                                              cooldown_up, _x, _y, _z, x_up, y_up, z_up);
}

// init() assigns every field, so nothing of the target's earlier values survives.
void EnemyAttackStats::copyOver(EnemyAttackStats& o) const {
  o.init(range, damage, cooldown, range_up, damage_up, cooldown_up, _x, _y, _z, x_up, y_up, z_up);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::EnemyAttackStats, "com.corvanta.vexil.EnemyAttackStats",
                    vellum::core::Object) {}
