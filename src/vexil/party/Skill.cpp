/*
 * Sets up, empties and searches one skill's properties and level values. The lookups scan in order
 * and return the first match, but report a miss differently: GetInfo with an empty text,
 * GetLevelStat with the word "null".
 */
#include "vexil/party/Skill.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;

void Skill::init() {
  // skillEffects and defaultFlavors are not created here, so the other methods check them for
  // null.
  index = 0;
  maxLevel = 0;
  skillInfo = ArrayStringPair::_new();
  levelStats = std::make_shared<std::vector<ArrayStringPair>>();
}

void Skill::destroy() {
  if (skillInfo.elements) ArrayStringPair::clear(skillInfo);
  if (skillEffects)
    while (!skillEffects->empty()) skillEffects->pop_back();
  if (levelStats) {
    while (!levelStats->empty()) {
      if (levelStats->back().elements) ArrayStringPair::clear(levelStats->back());
      levelStats->pop_back();
    }
  }
  if (defaultFlavors)
    while (!defaultFlavors->empty()) defaultFlavors->pop_back();
}

std::string Skill::GetInfo(std::string_view name_) const {
  if (!skillInfo.elements) return "";
  const int32_t n = ArrayStringPair::pairLength(skillInfo);
  for (int32_t i = 0; i < n; ++i) {
    auto a = ArrayStringPair::a(skillInfo, i);
    // A pair with a name but no value ends the search with "", even if a later pair has the same
    // name.
    if (a && *a == name_) return ArrayStringPair::b(skillInfo, i).value_or("");
  }
  return "";
}

Ref<CreatureAttackFlavor> Skill::GetDefaultFlav(std::string_view flavor) const {
  if (!defaultFlavors) return nullptr;
  for (const auto& f : *defaultFlavors)
    if (f && f->flavor == flavor) return f;
  return nullptr;
}

std::string Skill::GetLevelStat(int32_t level, std::string_view name_) const {
  // Must precede the cast, as level 0 minus 1 would wrap to a huge index. Level 1 reads entry 0;
  // with 2 entries, level 3 gives index 2 and so "null".
  if (level <= 0) return "";
  const size_t i = static_cast<size_t>(level) - 1;
  if (!levelStats || i >= levelStats->size()) return "null";
  const ArrayStringPair& pairs = (*levelStats)[i];
  if (!pairs.elements) return "null";
  const int32_t n = ArrayStringPair::pairLength(pairs);
  for (int32_t k = 0; k < n; ++k) {
    auto a = ArrayStringPair::a(pairs, k);
    if (a && *a == name_) return ArrayStringPair::b(pairs, k).value_or("null");
  }
  return "null";
}

}  // namespace com::corvanta::vexil
