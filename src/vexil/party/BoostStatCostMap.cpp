/*
 * Keeps a cost and one shared stat map from init until destroy, which also accepts a null map.
 */
#include "vexil/party/BoostStatCostMap.h"

namespace com::corvanta::vexil {

void BoostStatCostMap::init(double cost_, Stats stats_) {
  cost = cost_;
  stats = std::move(stats_);
}

void BoostStatCostMap::destroy() {
  if (stats) stats->clear();
  stats = nullptr;
}

}  // namespace com::corvanta::vexil
