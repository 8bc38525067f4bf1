#pragma once

#include <string>
#include <vector>

#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/SpecialAbility.h"

namespace com::corvanta::vexil {

class IFlavorTarget;

// Gives each creature it does not exempt a chance ("base_rate") of one flavour drawn from the
// weighted list of its side ("enemy", "defender"; "weight" per entry, default 1), with every
// number drawn between the low and high ends of its "a-b" range. Draws only from KtG.random:
// the chance, the pick (none when the weights sum to 0), then one per number whose ends differ.
class SpecialRandomFlavor : public SpecialAbility {
 public:
  // One entry: the flavour read with every range at its low end and at its high end.
  struct FlavorRange {
    vellum::core::Ref<CreatureAttackFlavor> min;
    vellum::core::Ref<CreatureAttackFlavor> max;
  };

  void init();

  double baseRate = 0;
  std::vector<FlavorRange> enemy;
  std::vector<FlavorRange> defender;
  std::vector<std::string> ignore;
  std::vector<double> enemyWeights;
  std::vector<double> defenderWeights;

  // Empties the flavour and weight lists.
  void destroy() override;
  virtual void apply(IFlavorTarget* creature);
  virtual bool checkIgnore(IFlavorTarget* creature);

  static vellum::core::Ref<SpecialRandomFlavor> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
