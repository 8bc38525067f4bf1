#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/battle/BattleLayoutTarget.h"

namespace com::corvanta::vexil {

// One hero of a saved formation: its square relative to the field's origin, its boosts,
// targeting and switched-off attacks.
class BattleLayoutEntry : public vellum::core::Object {
 public:
  void init() { target = vellum::core::make<BattleLayoutTarget>(); }

  int32_t x = 0;
  int32_t y = 0;
  std::string charClass;
  std::string handle;
  int32_t boost = 0;
  // None when read from an entry without one.
  vellum::core::Ref<BattleLayoutTarget> target;
  // Entry i is true when attack i is switched off; none until set.
  std::shared_ptr<std::vector<bool>> attacksDisabled;
};

}  // namespace com::corvanta::vexil
