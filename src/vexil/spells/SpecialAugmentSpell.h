#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/SpecialAbility.h"

namespace com::corvanta::vexil {

class SpellAction;

// Changes the spell "spell" for the battle: its "cost", "cooldown", "x", "y" and "z" by
// operator texts ("+5", "x2", a bare number sets; an absent key adds 0), plus the flavours of
// "add_flavors" (each grown by its "up" record per spell level above 1) and the actions of
// "add_actions".
class SpecialAugmentSpell : public SpecialAbility {
 public:
  using Flavors = std::vector<vellum::core::Ref<CreatureAttackFlavor>>;
  using Actions = std::vector<vellum::core::Ref<SpellAction>>;

  void init();

  std::string spell;
  std::map<std::string, double> valueMap;
  std::map<std::string, int32_t> operatorMap;  // Operator codes
  std::shared_ptr<Flavors> addFlavors;
  std::shared_ptr<Flavors> upFlavors;
  std::shared_ptr<Actions> addActions;

  void destroy() override;
  // With `copy`, changes and returns a copy; otherwise changes the spell itself.
  virtual vellum::core::Ref<Spell> apply(const vellum::core::Ref<Spell>& spell, bool copy = true);

  static vellum::core::Ref<SpecialAugmentSpell> fromJSON(const Json& object);

  // The five value keys. A key is recognised in any letter case but filed as written, and the
  // spell changes read the lower-case names only, so "COST" takes no effect.
  static bool isValueKey(const std::string& folded);
  static void readValueKey(const Json& object, const std::string& key,
                           std::map<std::string, double>& values,
                           std::map<std::string, int32_t>& operators);
  static void fillValueDefaults(std::map<std::string, double>& values,
                                std::map<std::string, int32_t>& operators);
  static double change(double current, const std::string& key,
                       const std::map<std::string, double>& values,
                       const std::map<std::string, int32_t>& operators);
};

}  // namespace com::corvanta::vexil
