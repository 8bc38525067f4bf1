/*
 * Changes a spell's cost, cooldown and x, y, z by signed amounts, and appends extra flavours and
 * actions to it. fromJSON fills the value maps and the lists; apply then works on a copy of the
 * spell or on the spell itself. Added flavours grow with the spell's level through a second list
 * of per-level increases, which must stay index for index in step with the first. The value
 * helpers take their maps as arguments instead of using the object's own.
 */
#include "vexil/spells/SpecialAugmentSpell.h"

#include "kite/util/KtArrayUtil.h"
#include "vexil/util/Conventions.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellAction.h"
#include "vexil/enums/Operator.h"
#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

using enums::Operator;
using vellum::core::make;
using vellum::core::Ref;

namespace {
// Shared by isValueKey and fillValueDefaults, so a key added here is both read and defaulted;
// apply still needs a line to use it.
constexpr const char* VALUE_KEYS[] = {"cost", "cooldown", "x", "y", "z"};
}

void SpecialAugmentSpell::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::AUGMENT_SPELL;
  spell.clear();
  valueMap.clear();
  operatorMap.clear();
  addFlavors = nullptr;
  upFlavors = nullptr;
  addActions = nullptr;
}

// Each action is destroyed before the list lets go of it. apply gives spells copies, so the action
// objects destroyed here are not the ones those spells hold.
void SpecialAugmentSpell::destroy() {
  SpecialAbility::destroy();
  valueMap.clear();
  operatorMap.clear();
  kite::util::KtArrayUtil::clearArray(addFlavors);
  kite::util::KtArrayUtil::clearArray(upFlavors);
  if (addActions) {
    for (const auto& action : *addActions)
      if (action) action->destroy();
    addActions->clear();
  }
}

// Expects a key already in lower case; the comparison is exact.
bool SpecialAugmentSpell::isValueKey(const std::string& folded) {
  for (const char* key : VALUE_KEYS)
    if (folded == key) return true;
  return false;
}

void SpecialAugmentSpell::readValueKey(const Json& object, const std::string& key,
                                       std::map<std::string, double>& values,
                                       std::map<std::string, int32_t>& operators) {
  const auto amount = signedAmount(object, key, "+0.0");
  values[key] = amount.amount;
  operators[key] = amount.op;
}

void SpecialAugmentSpell::fillValueDefaults(std::map<std::string, double>& values,
                                            std::map<std::string, int32_t>& operators) {
  for (const char* key : VALUE_KEYS) {
    if (values.count(key)) continue;
    values[key] = 0;
    operators[key] = Operator::ADD;
  }
}

// A key missing from either map leaves the value as it is. A cost of 40 with "x0.5" becomes 20.
double SpecialAugmentSpell::change(double current, const std::string& key,
                                   const std::map<std::string, double>& values,
                                   const std::map<std::string, int32_t>& operators) {
  auto v = values.find(key);
  auto o = operators.find(key);
  if (v == values.end() || o == operators.end()) return current;
  return Operator::doMath(current, v->second, o->second);
}

// With `copy` false the given spell is changed for everyone who holds it, and each further call
// changes the numbers again and appends the flavours and actions once more.
Ref<Spell> SpecialAugmentSpell::apply(const Ref<Spell>& given, bool copy) {
  Ref<Spell> s = copy ? given->copy() : given;
  s->set_cost(change(s->cost, "cost", valueMap, operatorMap));
  s->COOLDOWN_TIME = change(s->COOLDOWN_TIME, "cooldown", valueMap, operatorMap);
  s->_x = change(s->_x, "x", valueMap, operatorMap);
  s->_y = change(s->_y, "y", valueMap, operatorMap);
  s->_z = change(s->_z, "z", valueMap, operatorMap);
  if (addFlavors) {
    const double levels = s->level - 1;
    // The number of level-ups: level 4 gives 3, level 1 or below gives 0. The limit of 1000000 is
    // checked before the cast, which keeps the value in range and bounds the loop below.
    const int64_t n = levels >= 1 ? (levels > 1e6 ? 1000000 : static_cast<int64_t>(levels)) : 0;
    for (size_t i = 0; i < addFlavors->size(); ++i) {
      // The increases go into a copy; otherwise each call would raise the ability's own flavour
      // further. An amount of 10 with an increase of 2 is 16 at level 4.
      auto f = (*addFlavors)[i]->copy();
      const auto& up = (*upFlavors)[i];
      for (int64_t k = 0; k < n; ++k) {
        f->amount += up->amount;
        f->amount2 += up->amount2;
        f->rate += up->rate;
        f->time += up->time;
      }
      // A spell may come without a flavour list, so one is made when the first flavour needs it.
      if (!s->list_flavors) s->list_flavors = std::make_shared<Flavors>();
      s->list_flavors->push_back(f);
    }
  }
  if (addActions) {
    if (!s->spellActions) s->spellActions = std::make_shared<Actions>();
    // Copied for each spell, so spells changed by the same ability do not share action objects.
    for (const auto& action : *addActions) s->spellActions->push_back(action->copy());
  }
  return s;
}

Ref<SpecialAugmentSpell> SpecialAugmentSpell::fromJSON(const Json& object) {
  auto special = make<SpecialAugmentSpell>();
  if (object.is_object()) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      const std::string& key = it.key();
      const std::string folded = Conventions::lower(key);
      if (isValueKey(folded)) {
        readValueKey(object, key, special->valueMap, special->operatorMap);
      } else if (folded == "spell") {
        special->spell = text(object, "spell", "").value_or("");
      } else if (folded == "add_actions") {
        special->addActions = nullptr;
        // When this is no array the list stays null and apply skips the actions altogether.
        if (object.contains("add_actions") && object["add_actions"].is_array()) {
          special->addActions = std::make_shared<Actions>();
          for (const Json& element : object["add_actions"]) {
            auto action = SpellAction::fromJSON(element);
            // Null results are dropped here, which lets apply copy each action without a check.
            if (action) special->addActions->push_back(action);
          }
        }
      } else if (folded == "add_flavors") {
        // Both lists are made together, even when the value is no array; they are then empty and
        // apply adds nothing.
        special->addFlavors = std::make_shared<Flavors>();
        special->upFlavors = std::make_shared<Flavors>();
        if (object.contains("add_flavors") && object["add_flavors"].is_array()) {
          for (const Json& element : object["add_flavors"]) {
            // Each element gives one entry to both lists: the flavour itself and its increase per
            // level. Skipping an entry in just one would pair flavours with the wrong increases.
            special->addFlavors->push_back(CreatureAttackFlavor::fromJSON(element, true));
            special->upFlavors->push_back(CreatureAttackFlavor::upFromJSON(element));
          }
        }
      }
    }
  }
  // Comes after the loop so that amounts read from the data are kept and only missing keys get
  // "add 0".
  fillValueDefaults(special->valueMap, special->operatorMap);
  return special;
}

}  // namespace com::corvanta::vexil
