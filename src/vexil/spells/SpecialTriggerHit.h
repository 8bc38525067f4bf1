#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexil/enums/OperatorSplit.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/SpecialAbility.h"
#include "vexil/spells/SpecialTrigger.h"

namespace com::corvanta::vexil {

// Strikes a creature of a battle event ("target") when one of its "triggers" passes: a "hit"
// or a "splash" of "radius", with damage and flavours computed from the linked spell at the
// hero's level in it. Value texts "x", "y", "z" and "level" stand for the spell's numbers,
// changed by the operator text under the key of that name.
class SpecialTriggerHit : public SpecialAbility {
 public:
  using Flavors = std::vector<vellum::core::Ref<CreatureAttackFlavor>>;
  using Triggers = std::vector<vellum::core::Ref<SpecialTrigger>>;

  void init();

  std::string linkedSpell;
  double damage = 0;
  double damageUp = 0;
  std::shared_ptr<Flavors> flavors;
  std::shared_ptr<Flavors> upFlavors;
  // Absent when "triggers" holds no array: such a hit never fires.
  std::shared_ptr<Triggers> triggers;
  std::string target;
  std::string action = "hit";
  double radius = 0;
  Json json;

  void destroy() override;
  // "damage" plus "damage_up" once per spell level above 1. Without a linked spell only plain
  // numbers count; with one the party does not know, 0.
  virtual double getDamage(const vellum::core::Ref<Character>& character, int32_t level = -1);
  // Copies of the "flavors", each grown by its "up" record once per spell level above 1; none
  // when the party does not know the linked spell.
  virtual Flavors getFlavors(const vellum::core::Ref<Character>& character, int32_t level = -1);

  // The value text's number: a spell field ("x", "y", "z", "level"; 0 without a spell), a
  // plain decimal, or 0; then the operator applied.
  static double spellMod(const vellum::core::Ref<Spell>& spell,
                         const std::optional<std::string>& value,
                         const std::optional<enums::OperatorSplit>& op, const Json* json);
  static vellum::core::Ref<CreatureAttackFlavor> getFlavor(const Json& record, bool up,
                                                           const vellum::core::Ref<Spell>& spell);

  static vellum::core::Ref<SpecialTriggerHit> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
