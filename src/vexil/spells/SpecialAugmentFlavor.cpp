/*
 * Rewrites the four numbers of an attack flavour by signed amounts read from JSON. fromJSON stores
 * an amount and an operator under the same key in two parallel maps and fills the gaps with "add
 * 0"; apply looks both up by name and combines them with the flavour's current value. apply does
 * not compare names, so choosing the flavours that match `flavor` is up to the caller.
 */
#include "vexil/spells/SpecialAugmentFlavor.h"

#include <array>

#include "vexil/util/Conventions.h"
#include "vexil/enums/Operator.h"
#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

using enums::Operator;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The names that get a default in fromJSON; they have to agree with the names apply looks up.
constexpr std::array<const char*, 4> NUMBERS = {"amount", "amount2", "rate", "time"};

}  // namespace

void SpecialAugmentFlavor::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::AUGMENT_FLAVOR;
  flavor.reset();
  vs_type = "";
  valueMap.clear();
  operatorMap.clear();
}

void SpecialAugmentFlavor::destroy() {
  SpecialAbility::destroy();
  valueMap.clear();
  operatorMap.clear();
}

// With "+5" an amount of 20 becomes 25, with "x1.5" it becomes 30. When `clone` is false the
// changes pile up: a second call with "+5" gives 30.
Ref<CreatureAttackFlavor> SpecialAugmentFlavor::apply(const Ref<CreatureAttackFlavor>& flavour,
                                                      bool clone) {
  Ref<CreatureAttackFlavor> f = clone ? flavour->copy() : flavour;
  auto change = [this](double value, const std::string& name) {
    auto v = valueMap.find(name);
    auto o = operatorMap.find(name);
    // A missing entry counts as adding 0, so after destroy has cleared the maps the numbers pass
    // through unchanged.
    const double amount = v == valueMap.end() ? 0 : v->second;
    const int32_t op = o == operatorMap.end() ? Operator::ADD : o->second;
    return Operator::doMath(value, amount, op);
  };
  f->amount = change(f->amount, "amount");
  f->amount2 = change(f->amount2, "amount2");
  f->rate = change(f->rate, "rate");
  f->time = change(f->time, "time");
  // An empty vs_type means no change, so the flavour keeps its own filter.
  if (!vs_type.empty()) f->vs_type = vs_type;
  return f;
}

Ref<SpecialAugmentFlavor> SpecialAugmentFlavor::fromJSON(const Json& object) {
  auto special = make<SpecialAugmentFlavor>();
  if (object.is_object()) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      const std::string& key = it.key();
      const std::string folded = Conventions::lower(key);
      if (folded == "amount" || folded == "amount2" || folded == "rate" || folded == "time") {
        // Stored under the key as written: apply reads the lower-case names only.
        const auto amount = signedAmount(text(object, key, ""));
        special->valueMap[key] = amount.amount;
        special->operatorMap[key] = amount.op;
      } else if (folded == "flavor") {
        special->flavor = text(object, key, "");
      } else if (folded == "vs_type") {
        special->vs_type = text(object, key, "").value_or("");
      }
    }
  }
  // Runs after the keys are read, so only names without an entry get the default.
  for (const char* name : NUMBERS) {
    if (special->valueMap.count(name) == 0) {
      special->valueMap[name] = 0;
      special->operatorMap[name] = Operator::ADD;
    }
  }
  return special;
}

}  // namespace com::corvanta::vexil
