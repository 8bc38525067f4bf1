#pragma once

#include <map>
#include <memory>
#include <string>

#include "vellum/core/Object.h"
#include "vexil/util/IDestroyable.h"

namespace com::corvanta::vexil {

// One boost level of a defender: its psi cost and the stat changes it brings, by stat name.
class BoostStatCostMap : public vellum::core::Object, public IDestroyable {
 public:
  using Stats = std::shared_ptr<std::map<std::string, double>>;

  // Keeps the map it is given, not a copy.
  void init(double cost, Stats stats);

  double cost = 0;
  Stats stats;

  // Empties the map (for every holder of it), then drops it.
  void destroy() override;
};

}  // namespace com::corvanta::vexil
