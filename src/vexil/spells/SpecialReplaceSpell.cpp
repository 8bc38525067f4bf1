/*
 * Builds the spell that stands in for another one and carries the old spell's numbers over to it.
 * fromJSON collects the operator texts into valueMap and operatorMap with the helpers of
 * SpecialAugmentSpell; apply looks up both spells and runs the old numbers through those maps.
 */
#include "vexil/spells/SpecialReplaceSpell.h"

#include "vexil/util/Conventions.h"
#include "vexil/spells/SpecialAugmentSpell.h"
#include "vexil/spells/Spell.h"
#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void SpecialReplaceSpell::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::REPLACE_SPELL;
  oldSpell.clear();
  newSpell.clear();
  valueMap.clear();
  operatorMap.clear();
}

void SpecialReplaceSpell::destroy() {
  SpecialAbility::destroy();
  valueMap.clear();
  operatorMap.clear();
}

Ref<Spell> SpecialReplaceSpell::apply(const Ref<Character>& character, int32_t level) {
  auto before = findLinkedSpell(oldSpell, character, level);
  auto after = findLinkedSpell(newSpell, character, level);
  if (!before || !after) return nullptr;
  // Starts from the old spell's number, not the new one's: an old cost of 10 with "+5" gives 15,
  // whatever the new spell costs.
  auto change = [this](double v, const char* key) {
    return SpecialAugmentSpell::change(v, key, valueMap, operatorMap);
  };
  after->_x = change(before->_x, "x");
  after->_y = change(before->_y, "y");
  after->_z = change(before->_z, "z");
  // Goes through the setter because cost_str has to follow cost; the other numbers are plain
  // fields.
  after->set_cost(change(before->cost, "cost"));
  after->COOLDOWN_TIME = change(before->COOLDOWN_TIME, "cooldown");
  after->level = before->level;
  after->max_level = before->max_level;
  return after;
}

Ref<SpecialReplaceSpell> SpecialReplaceSpell::fromJSON(const Json& object) {
  auto special = make<SpecialReplaceSpell>();
  special->newSpell = text(object, "new", "").value_or("");
  special->oldSpell = text(object, "old", "").value_or("");
  if (object.is_object())
    for (auto it = object.begin(); it != object.end(); ++it)
      if (SpecialAugmentSpell::isValueKey(Conventions::lower(it.key())))
        SpecialAugmentSpell::readValueKey(object, it.key(), special->valueMap,
                                          special->operatorMap);
  // Gives the keys missing from the object their neutral entry, so that change() has a value and
  // an operator for the five keys.
  SpecialAugmentSpell::fillValueDefaults(special->valueMap, special->operatorMap);
  return special;
}

}  // namespace com::corvanta::vexil
