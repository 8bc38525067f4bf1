#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class Character;
class CreatureSprite;
class SpecialAbility;
class SpecialAllFlavor;
class SpecialAugmentSpell;
class SpecialRandomFlavor;
class SpecialReplaceSpell;
class SpecialTriggerHit;
class Spell;
class TriggerHitResult;

// The special rules the protected hero's items bring into one battle: a psi tax, rule kinds
// with values, flavours for every or for random creatures, hits on battle events and spell
// changes. It refers to the items' specials and owns none of them.
class Rules : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  using Ref = vellum::core::Ref<Rules>;

  double psiTax = 0;
  std::map<int32_t, double> rules;  // SpecialRuleType → value
  std::map<std::string, std::vector<vellum::core::Ref<SpecialAugmentSpell>>> spellAugment;
  std::map<std::string, vellum::core::Ref<SpecialReplaceSpell>> spellReplace;
  std::vector<vellum::core::Ref<SpecialAllFlavor>> allFlavors;
  std::vector<vellum::core::Ref<SpecialRandomFlavor>> randomFlavors;
  std::vector<vellum::core::Ref<SpecialTriggerHit>> triggerHit;

  void destroy() override;
  // One record per trigger hit whose first passing trigger matches the event, in order.
  virtual std::vector<vellum::core::Ref<TriggerHitResult>> checkTrigger(
      const std::string& trigger, double value, const vellum::core::Ref<Character>& character,
      int32_t level = -1);
  virtual bool hasRule(int32_t kind);
  // NaN when the kind is not in force.
  virtual double getRuleValue(int32_t kind);
  virtual bool hasSpellAug(const std::string& spellId);
  // Always a copy, with the augments for its id applied in the order added.
  virtual vellum::core::Ref<Spell> augmentSpell(const vellum::core::Ref<Spell>& spell);
  virtual bool hasSpellReplace(const std::string& spellId);
  // The replacement for the spell's id built for the character; a copy of the spell when there
  // is none or the party does not know its spells.
  virtual vellum::core::Ref<Spell> replaceSpell(const vellum::core::Ref<Spell>& spell,
                                                const vellum::core::Ref<Character>& character,
                                                int32_t level = -1);
  virtual void applyAllFlavor(CreatureSprite* creature);
  virtual void applyRandomFlavor(CreatureSprite* creature);
  // For "defender", "enemy" or "creature" (either), compared exactly.
  virtual bool hasAllFlavors(const std::string& side);
  virtual bool hasRandomFlavors(const std::string& side);
  virtual void add(const vellum::core::Ref<SpecialAbility>& special,
                   const vellum::core::Ref<Character>& character);
  // The kinds in force, in ascending order.
  virtual std::vector<int32_t> list();
};

}  // namespace com::corvanta::vexil
