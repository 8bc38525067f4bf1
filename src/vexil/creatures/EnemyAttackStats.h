#pragma once

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// Base values and per-level increases of one enemy attack.
class EnemyAttackStats : public vellum::core::Object {
  VELLUM_CLASS(EnemyAttackStats)

 public:
  // Note the order: the increases of the main values come before the extra values.
  void init(double range, double damage, double cooldown, double range_up, double damage_up,
            double cooldown_up, double _x = 0, double _y = 0, double _z = 0, double x_up = 0,
            double y_up = 0, double z_up = 0);

  double range = 0;
  double damage = 0;
  double cooldown = 0;
  double _x = 0;
  double _y = 0;
  double _z = 0;
  double x_up = 0;
  double y_up = 0;
  double z_up = 0;
  double range_up = 0;
  double damage_up = 0;
  double cooldown_up = 0;

  virtual vellum::core::Ref<EnemyAttackStats> copy();
  // `o` as copy() would make it, written in place.
  void copyOver(EnemyAttackStats& o) const;
};

}  // namespace com::corvanta::vexil
