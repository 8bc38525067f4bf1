#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/util/IDestroyable.h"
#include "vexil/party/Skill.h"

namespace com::corvanta::vexil {

class SkillLevels;

// A class's skills: attack skills by slot (a slot may be empty) and passives in data order.
// Every skill's `index` is its position in its list. Shared by a class and all its copies.
class SkillTree : public vellum::core::Object, public IDestroyable {
 public:
  using Skills = std::vector<vellum::core::Ref<Skill>>;

  void init();

  std::shared_ptr<Skills> attacks;
  std::shared_ptr<Skills> passives;

  // Empties both lists (last entry first) and drops them; the skills are left alone.
  void destroy() override;
  // Whether a character of that level with those learned levels may learn the skill.
  virtual bool CheckForReqs(std::string_view name, int32_t level, const SkillLevels* levels);
  // The learned level; -1 for a name the tree does not hold, 0 past the record's end.
  virtual int32_t GetSkillLevel(std::string_view name, const SkillLevels* levels);
  virtual int32_t getAttackIndex(std::string_view name);
  virtual int32_t getPassiveIndex(std::string_view name);
  virtual int32_t FindAttackIndex(std::string_view name);
  virtual int32_t FindPassiveIndex(std::string_view name);
  // "attack", "passive" or "not found"; a name in both lists is an attack.
  virtual std::string GetSkillType(std::string_view name);
  // The first attack skill whose "spell" property is the spell; none for an empty name.
  virtual vellum::core::Ref<Skill> GetSkillBySpell(const std::optional<std::string>& spell);
  // Never null: a name the tree does not hold gives a new default skill every time.
  virtual vellum::core::Ref<Skill> GetSkillByName(std::string_view name);
};

}  // namespace com::corvanta::vexil
