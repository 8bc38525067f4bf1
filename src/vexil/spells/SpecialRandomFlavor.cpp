/*
 * Rolls for one random flavour per creature and hands it over through takeFlavor. fromJSON reads
 * two lists, one per side, each with a parallel list of weights; apply chooses the list by the
 * creature's kind, picks an index by weight and draws the numbers between the two ends of that
 * entry.
 */
#include "vexil/spells/SpecialRandomFlavor.h"

#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "vexil/enums/SpecialAbilityType.h"
#include "vexil/spells/IFlavorTarget.h"
#include "vexil/spells/SpecialAllFlavor.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void SpecialRandomFlavor::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::RANDOM_FLAVOR;
  baseRate = 0;
  enemy.clear();
  defender.clear();
  ignore.clear();
  enemyWeights.clear();
  defenderWeights.clear();
}

void SpecialRandomFlavor::destroy() {
  SpecialAbility::destroy();
  enemy.clear();
  defender.clear();
  enemyWeights.clear();
  defenderWeights.clear();
}

bool SpecialRandomFlavor::checkIgnore(IFlavorTarget* creature) {
  return SpecialAllFlavor::ignores(ignore, creature);
}

void SpecialRandomFlavor::apply(IFlavorTarget* creature) {
  // Checked before the first draw, so an exempt creature leaves the random sequence untouched.
  if (!creature || checkIgnore(creature)) return;
  kite::math::KtRandom& random = *kite::KtG::random;
  // Written as a negated "less than" so that a NaN rate gives no flavour.
  if (!(random.float_() < baseRate)) return;
  const std::vector<FlavorRange>* list = nullptr;
  const std::vector<double>* weights = nullptr;
  if (creature->flavorTargetKind() == "enemy") {
    list = &enemy;
    weights = &enemyWeights;
  } else if (creature->flavorTargetKind() == "defender") {
    list = &defender;
    weights = &defenderWeights;
  }
  // The chance has been drawn by now, even for a creature of another kind or a side with an empty
  // list.
  if (!list || list->empty()) return;
  const int32_t i = random.weightedPick(*weights);
  if (i < 0 || static_cast<size_t>(i) >= list->size()) return;
  const FlavorRange& e = (*list)[static_cast<size_t>(i)];
  // Whatever is not drawn below comes from the low-end reading. The copy keeps the list entry
  // unchanged for later creatures. An amount of "2-6" has min 2 and max 6 and lands between them.
  Ref<CreatureAttackFlavor> f = e.min->copy();
  f->amount = random.float_(e.min->amount, e.max->amount);
  f->amount2 = random.float_(e.min->amount2, e.max->amount2);
  f->rate = random.float_(e.min->rate, e.max->rate);
  f->time = random.float_(e.min->time, e.max->time);
  creature->takeFlavor(f);
}

Ref<SpecialRandomFlavor> SpecialRandomFlavor::fromJSON(const Json& object) {
  auto special = make<SpecialRandomFlavor>();
  special->baseRate = number(object, "base_rate", "0.0");
  special->ignore = SpecialAllFlavor::readIgnore(object);
  // Adds a flavour and its weight in the same pass: apply uses the index picked from the weights
  // to address the flavours, so the two lists must stay equally long.
  auto read = [&](const char* key, std::vector<FlavorRange>& list, std::vector<double>& weights) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_array()) return;
    for (const Json& element : object[key]) {
      list.push_back({CreatureAttackFlavor::fromJSON(element, true),
                      CreatureAttackFlavor::fromJSON(element, false)});
      weights.push_back(number(element, "weight", "1.0"));
    }
  };
  read("enemy", special->enemy, special->enemyWeights);
  read("defender", special->defender, special->defenderWeights);
  return special;
}

}  // namespace com::corvanta::vexil
