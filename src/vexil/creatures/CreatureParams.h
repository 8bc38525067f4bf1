#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vexil/creatures/EntityParams.h"
#include "vexil/spells/CreatureStats.h"

namespace com::corvanta::vexil {

// The parameters of a living actor: the entity's plus its stat block and type names.
class CreatureParams : public EntityParams {
  VELLUM_CLASS(CreatureParams)

 public:
  // Owned: an EnemyStats for an enemy, a DefenderStats for a defender.
  vellum::core::Ref<CreatureStats> stats;
  // Not owned: destroy only drops the reference, so other holders keep its entries.
  std::shared_ptr<std::vector<std::string>> list_types;

  // The entity's destroy, then the stats destroyed (a missing block is skipped) and dropped,
  // and the type list dropped. Safe twice.
  void destroy() override;
  // "CreatureParams{name}"
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
