/*
 * Keeps one enemy's numbers and tags on top of a creature block and serves them by name. Named
 * reads and writes try the four enemy stats first and hand other names, or an absent one, to the
 * creature block. Copying fills a new record or one passed in, and the final hit is worked out on
 * request.
 */
#include "vexil/creatures/EnemyStats.h"

#include <algorithm>
#include <cmath>

#include "vellum/core/Error.h"
#include "vexil/spells/Formula.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;

void EnemyStats::init() {
  _endHitDmg = -1;
  CreatureStats::init(false);
  types = nullptr;
  walk_types = nullptr;
  walk_speed = 1;
  psi_reward = gold_reward = xp_reward = 0;
}

void EnemyStats::set(std::optional<std::string_view> stat, double value) {
  if (stat == "walk_speed")
    walk_speed = value;
  else if (stat == "psi_reward")
    psi_reward = value;
  else if (stat == "gold_reward")
    gold_reward = value;
  else if (stat == "xp_reward")
    xp_reward = value;
  else
    CreatureStats::set(stat, value);
}

double EnemyStats::get(std::optional<std::string_view> stat) const {
  if (stat == "walk_speed") return walk_speed;
  if (stat == "psi_reward") return psi_reward;
  if (stat == "gold_reward") return gold_reward;
  if (stat == "xp_reward") return xp_reward;
  return CreatureStats::get(stat);
}

Ref<CreatureStats> EnemyStats::copy(Ref<CreatureStats> other) {
  Ref<EnemyStats> target = vellum::core::cast<EnemyStats>(other);
  // The cast yields null for an absent argument as well as for a wrong type, so `other` is tested
  // too: a wrong type raises, absence leads to a new record.
  if (other && !target) throw vellum::core::Error("parameter must be EnemyStats!");
  if (!target) target = vellum::core::make<EnemyStats>();
  copyCreaturePart(*target);
  copyList(types, target->types);
  copyList(walk_types, target->walk_types);
  target->walk_speed = walk_speed;
  target->psi_reward = psi_reward;
  target->gold_reward = gold_reward;
  target->xp_reward = xp_reward;
  return target;
}

void EnemyStats::copyOver(EnemyStats& o) {
  if (&o == this) return;
  // What copy() leaves as a new record has it: no cached end-of-road hit, the default cap.
  o._endHitDmg = -1;
  o.defense_cap = 1;
  copy(o.self<EnemyStats>());
}

double EnemyStats::get_final_hit() {
  // Once 9999 is stored, changing the tags has no effect until the field is negative again, as
  // init() and copyOver() make it.
  if (_endHitDmg >= 0) return _endHitDmg;
  if (types && std::find(types->begin(), types->end(), "max_end_hit") != types->end()) {
    _endHitDmg = 9999;
    return _endHitDmg;
  }
  // Not stored, so it follows hp: 400 gives 20, 0.25 gives 1.
  return std::max(1.0, std::sqrt(hp));
}

std::vector<std::string> EnemyStats::getList() {
  std::vector<std::string> list = CreatureStats::getList();
  for (const char* s : {"walk_speed", "psi_reward", "gold_reward", "xp_reward"})
    list.emplace_back(s);
  return list;
}

double EnemyStats::getLevelUpStat(std::optional<std::string_view> stat, int32_t level, double base,
                                  double increment, std::optional<std::string_view> difficulty) {
  return Formula::statEnemy(stat, level, difficulty, base, increment);
}

}  // namespace com::corvanta::vexil
