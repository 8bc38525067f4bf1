/*
 * Extends the creature block with three more numbers. set, get, add and subtract deal with these
 * here and leave the rest to the CreatureStats versions. add and subtract take any creature block
 * and find out by a cast whether it has the extra numbers.
 */
#include "vexil/spells/DefenderStats.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;

void DefenderStats::init(bool zero) {
  CreatureStats::init(zero);
  min_range = ko_time = cost = 0;
}

void DefenderStats::set(std::optional<std::string_view> stat, double value) {
  // An absent name equals none of these texts and falls through to the base, which ignores it.
  if (stat == "min_range")
    min_range = value;
  else if (stat == "ko_time")
    ko_time = value;
  else if (stat == "cost")
    cost = value;
  else
    CreatureStats::set(stat, value);
}

double DefenderStats::get(std::optional<std::string_view> stat) const {
  if (stat == "min_range") return min_range;
  if (stat == "ko_time") return ko_time;
  if (stat == "cost") return cost;
  return CreatureStats::get(stat);
}

Ref<CreatureStats> DefenderStats::copy(Ref<CreatureStats> /*other*/) {
  // The new block starts from its defaults, so its defense_cap is 1 whatever this block holds.
  auto copy = vellum::core::make<DefenderStats>();
  copyCreaturePart(*copy);
  copy->min_range = min_range;
  copy->ko_time = ko_time;
  return copy;
}

void DefenderStats::add(const std::shared_ptr<CreatureStats>& other) {
  if (!other) return;
  // Read the defender numbers first: adding a block to itself doubles them.
  auto d = std::dynamic_pointer_cast<DefenderStats>(other);
  const double r = d ? d->min_range : 0, k = d ? d->ko_time : 0, c = d ? d->cost : 0;
  CreatureStats::add(other);
  if (!d) return;
  min_range += r;
  ko_time += k;
  cost += c;
}

void DefenderStats::subtract(const std::shared_ptr<CreatureStats>& other) {
  if (!other) return;
  auto d = std::dynamic_pointer_cast<DefenderStats>(other);
  // Read before any field changes, as in add: a block subtracted from itself ends with 0 in these
  // three.
  const double r = d ? d->min_range : 0, k = d ? d->ko_time : 0, c = d ? d->cost : 0;
  CreatureStats::subtract(other);
  if (!d) return;
  min_range -= r;
  ko_time -= k;
  cost -= c;
}

}  // namespace com::corvanta::vexil
