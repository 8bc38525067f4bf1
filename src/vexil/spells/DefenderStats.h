#pragma once

#include "vexil/spells/CreatureStats.h"

namespace com::corvanta::vexil {

// The stat block of a defender: a creature block plus minimum range, knock-out time and cost.
class DefenderStats : public CreatureStats {
 public:
  void init(bool zero = false);

  double min_range = 0;
  double ko_time = 0;
  double cost = 0;

  void set(std::optional<std::string_view> stat, double value) override;
  double get(std::optional<std::string_view> stat) const override;
  // Always a new block; `other` is never written. The cost is not copied (the copy's is 0).
  vellum::core::Ref<CreatureStats> copy(vellum::core::Ref<CreatureStats> other = nullptr) override;
  // The defender numbers take part only when `other` is a DefenderStats.
  void subtract(const std::shared_ptr<CreatureStats>& other) override;
  void add(const std::shared_ptr<CreatureStats>& other) override;
};

}  // namespace com::corvanta::vexil
