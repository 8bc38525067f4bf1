/*
 * Works out the damage and flavours of a triggered strike. fromJSON keeps the whole record,
 * because its value texts may name numbers of the linked spell that are known only once a
 * character is given. getDamage and getFlavors find that spell, turn the texts into numbers
 * through spellMod and add the per-level growth steps() times. Both also overwrite members with
 * what they computed: damageUp in the one, flavors and upFlavors in the other.
 */
#include "vexil/spells/SpecialTriggerHit.h"

#include <array>
#include <map>

#include "kite/addons/ui/U.h"
#include "vellum/core/Num.h"
#include "vexil/spells/Spell.h"
#include "vexil/enums/Operator.h"
#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

using enums::Operator;
using enums::OperatorSplit;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

bool isField(const std::optional<std::string>& t) {
  return t && (*t == "x" || *t == "y" || *t == "z" || *t == "level");
}

// The number of times a per-level increment applies: the whole part of (level - 1).
int64_t steps(const Ref<Spell>& spell) {
  if (!spell) return 0;
  const double n = spell->level - 1;
  // Negated so that a NaN level gives 0 as well. Level 3.7 gives 2 steps.
  if (!(n >= 1)) return 0;
  // Capped before the cast, since casting a double beyond the integer's range is undefined.
  return n > 1e6 ? 1000000 : static_cast<int64_t>(n);
}

}  // namespace

void SpecialTriggerHit::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::TRIGGER_HIT;
  linkedSpell.clear();
  damage = 0;
  damageUp = 0;
  flavors = nullptr;
  upFlavors = nullptr;
  triggers = nullptr;
  target.clear();
  action = "hit";
  radius = 0;
  json = Json();
}

void SpecialTriggerHit::destroy() {
  SpecialAbility::destroy();
  if (flavors) flavors->clear();
  if (upFlavors) upFlavors->clear();
  if (triggers) triggers->clear();
}

// Without a given operator, the text under the field's own name in the record supplies it:
// "damage": "x" with "x": "+5" and a spell x of 10 gives 15. A plain number gets no operator and
// is returned as it is.
double SpecialTriggerHit::spellMod(const Ref<Spell>& spell, const std::optional<std::string>& value,
                                   const std::optional<OperatorSplit>& op, const Json* record) {
  std::optional<OperatorSplit> modifier = op;
  if (!modifier && value &&
      (*value == "x" || *value == "y" || *value == "z" || (*value == "level" && record))) {
    modifier = Operator::getAndStrip(record ? text(*record, *value, "+0.0")
                                            : std::optional<std::string>("+0.0"));
  }
  double base = 0;
  if (value && isField(value)) {
    if (spell) {
      if (*value == "x")
        base = spell->_x;
      else if (*value == "y")
        base = spell->_y;
      else if (*value == "z")
        base = spell->_z;
      else
        base = spell->level;
    }
  } else if (kite::addons::ui::U::isStrNum(value)) {
    base = Num::parseFloat(*value);
  }
  if (!modifier) return base;
  return Operator::doMath(base, Num::parseFloat(modifier->string.value_or("")), modifier->op);
}

// Reads the flavour the ordinary way, then overwrites the four numbers whose texts are present,
// since these may name spell fields. With `up`, texts and operators both come from the nested "up"
// object; without one the plain reading stands.
Ref<CreatureAttackFlavor> SpecialTriggerHit::getFlavor(const Json& record, bool up,
                                                       const Ref<Spell>& spell) {
  Ref<CreatureAttackFlavor> result;
  const Json* source = &record;
  if (!up) {
    result = CreatureAttackFlavor::fromJSON(record, true);
  } else {
    result = CreatureAttackFlavor::upFromJSON(record);
    if (!record.is_object() || !record.contains("up")) return result;
    source = &record["up"];
  }
  // Operators are read once per field name and shared by the four numbers: {"amount": "x", "x":
  // "+2"} with a spell x of 3 gives an amount of 5.
  std::map<std::string, OperatorSplit> ops;
  for (const char* name : {"x", "y", "z", "level"})
    ops[name] = Operator::getAndStrip(text(*source, name, "+0.0"));
  const std::array<std::pair<const char*, double CreatureAttackFlavor::*>, 4> fields = {{
      {"amount", &CreatureAttackFlavor::amount},
      {"amount2", &CreatureAttackFlavor::amount2},
      {"time", &CreatureAttackFlavor::time},
      {"rate", &CreatureAttackFlavor::rate},
  }};
  for (const auto& [name, field] : fields) {
    const auto t = text(*source, name, "");
    // An absent or empty text keeps what the flavour reader set.
    if (!t || t->empty()) continue;
    std::optional<OperatorSplit> op;
    if (isField(t)) op = ops[*t];
    (*result).*field = spellMod(spell, t, op, nullptr);
  }
  return result;
}

double SpecialTriggerHit::getDamage(const Ref<Character>& character, int32_t level) {
  Ref<Spell> spell;
  if (!linkedSpell.empty()) {
    spell = findLinkedSpell(linkedSpell, character, level);
    // A linked spell that is named but not found means no damage; no linked spell at all still
    // allows the plain number.
    if (!spell) return 0;
  }
  double base = spellMod(spell, text(json, "damage", "0.0"), std::nullopt, &json);
  // Replaces the number fromJSON read, as "damage_up" may depend on the spell too. Damage 4 with
  // 1.5 per level gives 4 + 2 * 1.5 = 7 at level 3.
  damageUp = spellMod(spell, text(json, "damage_up", "0.0"), std::nullopt, &json);
  for (int64_t n = steps(spell); n > 0; --n) base += damageUp;
  return base;
}

SpecialTriggerHit::Flavors SpecialTriggerHit::getFlavors(const Ref<Character>& character,
                                                         int32_t level) {
  Ref<Spell> spell;
  if (!linkedSpell.empty()) {
    spell = findLinkedSpell(linkedSpell, character, level);
    if (!spell) return {};
  }
  // Rebuilt on each call, because the numbers depend on the spell just found.
  flavors = nullptr;
  upFlavors = nullptr;
  if (json.is_object() && json.contains("flavors") && json["flavors"].is_array()) {
    flavors = std::make_shared<Flavors>();
    upFlavors = std::make_shared<Flavors>();
    for (const Json& element : json["flavors"]) {
      // Both lists get one entry per element; the growth loop below relies on equal indices.
      flavors->push_back(getFlavor(element, false, spell));
      upFlavors->push_back(getFlavor(element, true, spell));
    }
  }
  Flavors result;
  // Growth is added to copies, so the stored flavours keep their level 1 numbers.
  if (flavors)
    for (const auto& f : *flavors) result.push_back(f->copy());
  for (int64_t n = steps(spell); n > 0; --n) {
    for (size_t i = 0; i < result.size(); ++i) {
      const auto& up = (*upFlavors)[i];
      result[i]->amount += up->amount;
      result[i]->amount2 += up->amount2;
      result[i]->time += up->time;
      result[i]->rate += up->rate;
    }
  }
  return result;
}

Ref<SpecialTriggerHit> SpecialTriggerHit::fromJSON(const Json& object) {
  auto special = make<SpecialTriggerHit>();
  special->linkedSpell = text(object, "linked_spell", "").value_or("");
  special->damage = number(object, "damage", "0.0");
  special->damageUp = number(object, "damage_up", "0.0");
  if (object.is_object() && object.contains("triggers") && object["triggers"].is_array()) {
    special->triggers = std::make_shared<Triggers>();
    for (const Json& element : object["triggers"])
      special->triggers->push_back(SpecialTrigger::fromJSON(element));
  }
  special->target = text(object, "target", "").value_or("");
  special->action = text(object, "action", "hit").value_or("hit");
  special->radius = number(object, "radius", "0.0");
  // getDamage and getFlavors read their texts from here; an empty record would leave them with the
  // defaults.
  special->json = object;
  return special;
}

}  // namespace com::corvanta::vexil
