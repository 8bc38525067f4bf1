#pragma once

#include <cstdint>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class DefenderSprite;

// What recalling a defender from the field pays back: a rule of the battle, shown by the
// defender panel and paid by the battle screen.
class Recall {
 public:
  // The payout with that many waves started: the defender's worth, at 75 % once a wave has
  // started or it has acted, times its health share; 0 without a class or hit points.
  static int32_t value(const vellum::core::Ref<DefenderSprite>& defender, int32_t waveCount);
  // worth × health ÷ hp truncated; health held within 0 and hp, and 0 when hp is not above 0
  // (a dead or stat-less defender would refund NaN).
  static int32_t refund(double worth, double health, double hp);
};

}  // namespace com::corvanta::vexil
