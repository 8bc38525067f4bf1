/*
 * Applies fixed lists of flavours to a creature according to its side, unless an exemption word
 * covers it. fromJSON reads the words and the two lists; apply asks checkIgnore first, then passes
 * each flavour of the chosen list to the creature. The word reading and the matching are static,
 * so they work without an ability object.
 */
#include "vexil/spells/SpecialAllFlavor.h"

#include "vexil/enums/SpecialAbilityType.h"
#include "vexil/spells/IFlavorTarget.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void SpecialAllFlavor::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::ALL_FLAVOR;
  enemy = nullptr;
  defender = nullptr;
  ignore.clear();
}

// The lists are emptied but the pointers stay set, so a later apply loops over nothing. Other
// holders of the same shared list see it emptied too.
void SpecialAllFlavor::destroy() {
  SpecialAbility::destroy();
  if (enemy) enemy->clear();
  if (defender) defender->clear();
}

void SpecialAllFlavor::apply(IFlavorTarget* creature) {
  if (!creature || checkIgnore(creature)) return;
  const std::shared_ptr<Flavors>* list = nullptr;
  if (creature->flavorTargetKind() == "defender")
    list = &defender;
  else if (creature->flavorTargetKind() == "enemy")
    list = &enemy;
  // Two ways to have nothing to do: the creature is of another kind, or the key for its side held
  // no array.
  if (!list || !*list) return;
  // A copy of the list: a flavour's handling may reach back into the rules.
  const Flavors flavors = **list;
  for (const auto& flavor : flavors) creature->takeFlavor(flavor);
}

bool SpecialAllFlavor::checkIgnore(IFlavorTarget* creature) {
  return ignores(ignore, creature);
}

// One matching word is enough. A word other than these three exempts nobody, and a null creature
// is never exempt.
bool SpecialAllFlavor::ignores(const std::vector<std::string>& words, IFlavorTarget* creature) {
  if (!creature) return false;
  for (const std::string& word : words) {
    const std::string w = Conventions::lower(word);
    if (w == "mcguffin") {
      if (creature->flavorTargetIsMcguffin()) return true;
    } else if (w == "stationary") {
      if (creature->flavorTargetIsStationary()) return true;
    } else if (w == "boss") {
      if (creature->flavorTargetIsBoss()) return true;
    }
  }
  return false;
}

// Splits at every comma and keeps empty pieces: "boss," gives "boss" and "". "boss, stationary"
// gives "boss" and " stationary", whose leading space keeps it from matching. Case is left as
// written, since ignores folds it.
std::vector<std::string> SpecialAllFlavor::readIgnore(const Json& object) {
  std::vector<std::string> words;
  const std::string text = SpecialAbility::text(object, "ignore", "").value_or("");
  if (text.empty()) return words;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    words.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return words;
}

Ref<SpecialAllFlavor> SpecialAllFlavor::fromJSON(const Json& object) {
  auto special = make<SpecialAllFlavor>();
  special->ignore = readIgnore(object);
  auto read = [&](const char* key) -> std::shared_ptr<Flavors> {
    // The order of the tests matters: the key is looked up only in an object, and indexed only
    // once it is known to exist.
    if (!object.is_object() || !object.contains(key) || !object[key].is_array()) return nullptr;
    auto list = std::make_shared<Flavors>();
    for (const Json& element : object[key])
      list->push_back(CreatureAttackFlavor::fromJSON(element, true));
    return list;
  };
  special->enemy = read("enemy");
  special->defender = read("defender");
  return special;
}

}  // namespace com::corvanta::vexil
