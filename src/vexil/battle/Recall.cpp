/*
 * Works out a recall payout in two steps: value asks the level-up table for the defender's worth,
 * and refund scales that by remaining health.
 */
#include "vexil/battle/Recall.h"

#include <algorithm>
#include <cmath>

#include "vexil/creatures/DefenderSprite.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

int32_t Recall::value(const vellum::core::Ref<DefenderSprite>& defender, int32_t waveCount) {
  auto table = OmniData::OMNI ? OmniData::OMNI->level_up_table : nullptr;
  if (!defender || !table || !defender->charClass) return 0;
  const double ratio = waveCount > 0 || defender->hasTakenAction ? 0.75 : 1.0;
  const double worth = table->getSellGain(defender->charClass->id, defender->boost, ratio);
  return refund(worth, defender->health, defender->cStats ? defender->cStats->hp : 0);
}

int32_t Recall::refund(double worth, double health, double hp) {
  // Written as a negation so that a NaN hp also ends here.
  if (!(hp > 0) || std::isnan(health) || std::isnan(worth)) return 0;
  // Worth 75 at 30 of 40 hit points gives 56.25, paid as 56.
  return Conventions::toInt(std::trunc(worth * std::clamp(health, 0.0, hp) / hp));
}

}  // namespace com::corvanta::vexil
