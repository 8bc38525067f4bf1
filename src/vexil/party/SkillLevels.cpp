/*
 * Keeps learned levels by slot, filled from stored data or from a skill tree's size, and clears
 * them along with the undo copies.
 */
#include "vexil/party/SkillLevels.h"

#include "vexil/party/SkillTree.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;

void SkillLevels::init() {
  attacks.clear();
  passives.clear();
  attacks_old = nullptr;
  passives_old = nullptr;
}

void SkillLevels::destroy() {
  attacks.clear();
  passives.clear();
  if (attacks_old) attacks_old->clear();
  if (passives_old) passives_old->clear();
  attacks_old = nullptr;
  passives_old = nullptr;
}

void SkillLevels::fromObject(const Dynamic& object) {
  if (object.isNull()) return;
  auto map = object.asMap();
  auto append = [&](const char* field, Levels& into) {
    Dynamic list = map->get(field);
    if (list.isNull()) return;
    auto array = list.asArray();
    // Adds to what is already there, so a second call without init() doubles the lists.
    for (size_t i = 0; i < array->size(); ++i) into.push_back((*array)[i].as<int32_t>());
  };
  append("attacks", attacks);
  append("passives", passives);
}

void SkillLevels::initializeToTree(const SkillTree& tree) {
  attacks = Levels();
  passives = Levels();
  const size_t slots = tree.attacks ? tree.attacks->size() : 0;
  attacks.assign(slots, 0);
  if (slots > 0) {
    const auto& first = (*tree.attacks)[0];
    // A first attack without a "type" also starts at 1, since GetInfo then returns "". A null
    // first slot stays at 0.
    if (first && first->GetInfo("type") != "spell") attacks[0] = 1;
  }
  passives.assign(tree.passives ? tree.passives->size() : 0, 0);
}

}  // namespace com::corvanta::vexil
