/*
 * Looks skills up by name or by spell in two ordered lists, attacks and passives, and answers
 * level and prerequisite questions about them. Name look-ups go through one linear search that
 * gives an index or -1; GetSkillType turns its answer into a choice of list, and the level and
 * skill getters then index that list. Learned levels come from the caller's SkillLevels, matched
 * to the lists by position. Before init and after destroy, look-ups find nothing rather than fail.
 */
#include "vexil/party/SkillTree.h"

#include "vexil/party/SkillLevels.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

namespace {

// Empty slots and unnamed skills are passed over but still counted, so the result is the slot
// number that the level record uses. Of two equal names the first wins.
int32_t find(const std::shared_ptr<SkillTree::Skills>& list, std::string_view name) {
  if (!list) return -1;
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& s = (*list)[i];
    if (s && s->name && *s->name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

// Takes the -1 of a failed search as well as an index past a short record; both read as 0.
int32_t entryOr0(const std::vector<int32_t>& list, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : 0;
}

}  // namespace

void SkillTree::init() {
  attacks = std::make_shared<Skills>();
  passives = std::make_shared<Skills>();
}

// The lists are emptied before they are dropped because they are shared pointers: another holder
// of the same list sees it empty too.
void SkillTree::destroy() {
  if (attacks)
    while (!attacks->empty()) attacks->pop_back();
  if (passives)
    while (!passives->empty()) passives->pop_back();
  attacks = nullptr;
  passives = nullptr;
}

bool SkillTree::CheckForReqs(std::string_view name, int32_t level, const SkillLevels* levels) {
  Ref<Skill> s = GetSkillByName(name);
  if (level < s->reqLvl) return false;
  if (s->reqSkill && *s->reqSkill == "none") return true;
  // An absent prerequisite, like one the tree does not hold, has level -1.
  if (!s->reqSkill) return false;
  // With reqSkillLvl 1, a prerequisite that is held but not learned gives 0 and fails; level 1
  // passes.
  return GetSkillLevel(*s->reqSkill, levels) >= s->reqSkillLvl;
}

int32_t SkillTree::GetSkillLevel(std::string_view name, const SkillLevels* levels) {
  const std::string t = GetSkillType(name);
  if (t == Skill::PASSIVE) return levels ? entryOr0(levels->passives, FindPassiveIndex(name)) : 0;
  if (t == Skill::ATTACK) return levels ? entryOr0(levels->attacks, FindAttackIndex(name)) : 0;
  return -1;
}

int32_t SkillTree::getAttackIndex(std::string_view name) {
  return FindAttackIndex(name);
}
int32_t SkillTree::getPassiveIndex(std::string_view name) {
  return FindPassiveIndex(name);
}
int32_t SkillTree::FindAttackIndex(std::string_view name) {
  return find(attacks, name);
}
int32_t SkillTree::FindPassiveIndex(std::string_view name) {
  return find(passives, name);
}

std::string SkillTree::GetSkillType(std::string_view name) {
  if (find(attacks, name) >= 0) return std::string(Skill::ATTACK);
  if (find(passives, name) >= 0) return std::string(Skill::PASSIVE);
  return "not found";
}

Ref<Skill> SkillTree::GetSkillBySpell(const std::optional<std::string>& spell) {
  if (!spell || spell->empty() || !attacks) return nullptr;
  for (const auto& s : *attacks)
    if (s && s->GetInfo("spell") == *spell) return s;
  return nullptr;
}

// A type other than "not found" means the same search has just succeeded, so the index cannot be
// -1 here.
Ref<Skill> SkillTree::GetSkillByName(std::string_view name) {
  const std::string t = GetSkillType(name);
  if (t == Skill::ATTACK) return (*attacks)[static_cast<size_t>(FindAttackIndex(name))];
  if (t == Skill::PASSIVE) return (*passives)[static_cast<size_t>(FindPassiveIndex(name))];
  return make<Skill>();
}

}  // namespace com::corvanta::vexil
