#pragma once

#include <map>
#include <optional>
#include <string>

#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/SpecialAbility.h"

namespace com::corvanta::vexil {

// Changes the numbers (and optionally the target filter) of every flavour of a defender's
// attacks that bears the name in "flavor". "amount", "amount2", "rate" and "time" are signed
// amounts; an absent one adds 0.
class SpecialAugmentFlavor : public SpecialAbility {
 public:
  void init();

  std::optional<std::string> flavor;
  std::string vs_type;
  std::map<std::string, double> valueMap;
  std::map<std::string, int32_t> operatorMap;  // Operator codes

  // Drops both maps.
  void destroy() override;
  // The flavour with the amounts applied: a changed copy when `clone`, else the flavour
  // itself, changed in place.
  virtual vellum::core::Ref<CreatureAttackFlavor> apply(
      const vellum::core::Ref<CreatureAttackFlavor>& flavour, bool clone = true);

  static vellum::core::Ref<SpecialAugmentFlavor> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
