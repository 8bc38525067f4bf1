/*
 * Collects the specials of one battle and answers questions about them. add files each special by
 * its type into a map or list, and the other methods read those containers: hits for events, rule
 * values, changed spells and flavours for creatures. What add has not yet received has no effect,
 * so specials must be added before the queries that should see them.
 */
#include "vexil/battle/Rules.h"

#include <limits>

#include "vexil/creatures/CreatureSprite.h"
#include "vexil/spells/SpecialAllFlavor.h"
#include "vexil/spells/SpecialAugmentSpell.h"
#include "vexil/spells/SpecialRandomFlavor.h"
#include "vexil/spells/SpecialReplaceSpell.h"
#include "vexil/spells/SpecialRule.h"
#include "vexil/spells/SpecialTriggerHit.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/TriggerHitResult.h"
#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

using enums::SpecialAbilityType;
using vellum::core::cast;
using vellum::core::make;
using SpellRef = vellum::core::Ref<Spell>;

// Drops the references without destroying the specials, since they belong to the items; psiTax
// keeps its sum.
void Rules::destroy() {
  rules.clear();
  for (auto& [id, list] : spellAugment) list.clear();
  spellAugment.clear();
  spellReplace.clear();
  allFlavors.clear();
  randomFlavors.clear();
  triggerHit.clear();
}

std::vector<vellum::core::Ref<TriggerHitResult>> Rules::checkTrigger(
    const std::string& trigger, double value, const vellum::core::Ref<Character>& character,
    int32_t level) {
  std::vector<vellum::core::Ref<TriggerHitResult>> result;
  for (const auto& hit : triggerHit) {
    // A hit without a trigger list can never fire.
    if (!hit->triggers) continue;
    bool passed = false;
    for (const auto& t : *hit->triggers)
      if (t->check(trigger, value)) {
        passed = true;
        // One passing trigger is enough; going on would gain nothing, as a hit yields at most one
        // record per event.
        break;
      }
    if (!passed) continue;
    auto record = make<TriggerHitResult>();
    record->action = hit->action;
    // Damage and flavours are worked out for this character and level at the time of the event,
    // while the other fields are carried over from the special as they stand.
    record->damage = hit->getDamage(character, level);
    record->flavors = hit->getFlavors(character, level);
    record->target = hit->target;
    record->radius = hit->radius;
    record->linkedSpell = hit->linkedSpell;
    result.push_back(record);
  }
  return result;
}

bool Rules::hasRule(int32_t kind) {
  return rules.count(kind) > 0;
}

// NaN compares false with everything, so callers need hasRule or an isnan test rather than a
// comparison with 0.
double Rules::getRuleValue(int32_t kind) {
  auto it = rules.find(kind);
  return it == rules.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
}

bool Rules::hasSpellAug(const std::string& spellId) {
  return spellAugment.count(spellId) > 0;
}

SpellRef Rules::augmentSpell(const SpellRef& spell) {
  // Augments change the spell they are applied to, so they work on a copy and the caller's spell
  // stays as it was.
  SpellRef copy = spell->copy();
  auto it = spellAugment.find(copy->str_id);
  if (it != spellAugment.end()) {
    // A copy of the list: an augment never adds to the rules, but the order is fixed here.
    const auto augments = it->second;
    for (const auto& augment : augments) augment->apply(copy, false);
  }
  return copy;
}

bool Rules::hasSpellReplace(const std::string& spellId) {
  return spellReplace.count(spellId) > 0;
}

SpellRef Rules::replaceSpell(const SpellRef& spell, const vellum::core::Ref<Character>& character,
                             int32_t level) {
  auto it = spellReplace.find(spell->str_id);
  // Both fallbacks return a copy, so the caller never gets its own spell object back and may
  // change the result.
  if (it == spellReplace.end()) return spell->copy();
  SpellRef replaced = it->second->apply(character, level);
  return replaced ? replaced : spell->copy();
}

void Rules::applyAllFlavor(CreatureSprite* creature) {
  // Loops over a copy of the list, so the loop stays valid even if applying a flavour were to
  // change allFlavors.
  const auto list = allFlavors;
  for (const auto& special : list) special->apply(creature);
}

void Rules::applyRandomFlavor(CreatureSprite* creature) {
  const auto list = randomFlavors;
  for (const auto& special : list) special->apply(creature);
}

bool Rules::hasAllFlavors(const std::string& side) {
  if (side == "creature") return hasAllFlavors("defender") || hasAllFlavors("enemy");
  // Any other side name counts as having no flavours.
  if (side != "defender" && side != "enemy") return false;
  for (const auto& special : allFlavors) {
    // These lists are held by pointer and may be null, unlike the ones in hasRandomFlavors.
    const auto& list = side == "defender" ? special->defender : special->enemy;
    if (list && !list->empty()) return true;
  }
  return false;
}

bool Rules::hasRandomFlavors(const std::string& side) {
  if (side == "creature") return hasRandomFlavors("defender") || hasRandomFlavors("enemy");
  if (side != "defender" && side != "enemy") return false;
  for (const auto& special : randomFlavors) {
    const auto& list = side == "defender" ? special->defender : special->enemy;
    if (!list.empty()) return true;
  }
  return false;
}

void Rules::add(const vellum::core::Ref<SpecialAbility>& special,
                const vellum::core::Ref<Character>& character) {
  if (!special) return;
  // Summed before the switch, so a special of any type adds its tax, including types that the
  // switch does not file.
  psiTax += special->psiTax;
  switch (special->type) {
    case SpecialAbilityType::RULE:
      // The value is computed for the character now and kept; a later special with the same rule
      // kind replaces it rather than adding to it.
      if (auto rule = cast<SpecialRule>(special)) rules[rule->rule] = rule->getValue(character);
      break;
    case SpecialAbilityType::AUGMENT_SPELL:
      // Augments for one spell pile up in the order added, which is the order augmentSpell applies
      // them in.
      if (auto augment = cast<SpecialAugmentSpell>(special))
        spellAugment[augment->spell].push_back(augment);
      break;
    case SpecialAbilityType::REPLACE_SPELL:
      // Only one replacement per old spell is kept: the last one added wins.
      if (auto replace = cast<SpecialReplaceSpell>(special))
        spellReplace[replace->oldSpell] = replace;
      break;
    case SpecialAbilityType::ALL_FLAVOR:
      // Flavours and trigger hits are not checked for duplicates, so a special added twice takes
      // effect twice.
      if (auto all = cast<SpecialAllFlavor>(special)) allFlavors.push_back(all);
      break;
    case SpecialAbilityType::RANDOM_FLAVOR:
      if (auto random = cast<SpecialRandomFlavor>(special)) randomFlavors.push_back(random);
      break;
    case SpecialAbilityType::TRIGGER_HIT:
      if (auto hit = cast<SpecialTriggerHit>(special)) triggerHit.push_back(hit);
      break;
    default:
      break;
  }
}

std::vector<int32_t> Rules::list() {
  std::vector<int32_t> kinds;
  for (const auto& [kind, value] : rules) kinds.push_back(kind);
  return kinds;
}

}  // namespace com::corvanta::vexil
