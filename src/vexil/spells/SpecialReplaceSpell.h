#pragma once

#include <map>
#include <string>

#include "vexil/spells/SpecialAbility.h"

namespace com::corvanta::vexil {

// Casts the spell "new" in place of "old", keeping the old spell's level, maximum level, x, y,
// z, cost and cooldown, each changed by the operator text of its key as an augment does.
class SpecialReplaceSpell : public SpecialAbility {
 public:
  void init();

  std::string oldSpell;
  std::string newSpell;
  std::map<std::string, double> valueMap;
  std::map<std::string, int32_t> operatorMap;  // Operator codes

  void destroy() override;
  // A new spell built for the character; null when the party does not know both spells
  // (logged once).
  virtual vellum::core::Ref<Spell> apply(const vellum::core::Ref<Character>& character,
                                         int32_t level = -1);

  static vellum::core::Ref<SpecialReplaceSpell> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
