#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/util/ArrayStringPair.h"
#include "vexil/util/IDestroyable.h"
#include "vexil/data/ScenarioReward.h"

namespace com::corvanta::vexil {

// One bonus mission: what it asks (stars, difficulty, a perfect win) and its rewards, each
// with the feat and goal that earns it and whether it has been earned.
class BonusData : public vellum::core::Object, public IDestroyable {
 public:
  using Rewards = std::vector<vellum::core::Ref<ScenarioReward>>;

  int32_t min_stars = 0;
  std::string star_color;
  std::string min_diff;
  bool isPerfect = false;
  std::string id;
  std::string title;
  std::string description;
  std::shared_ptr<Rewards> rewards;
  // Null until the rewards are read.
  ArrayStringPair reward_feats;
  std::shared_ptr<std::vector<int32_t>> rewards_earned;

  // Empties the three lists (the rewards are not destroyed) and drops them.
  void destroy() override;
};

}  // namespace com::corvanta::vexil
