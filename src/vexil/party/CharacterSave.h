#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class Character;
class SkillLevels;

// The saved form of one party member: what a save keeps of a character and what loading
// puts back (the class's display name is written but never read).
class CharacterSave : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(CharacterSave)
 public:
  // An empty record, or one copied from the character: its lists are copies, the skill
  // levels a new record with copies of the attack and passive levels.
  void init(const vellum::core::Ref<Character>& c = nullptr);

  bool _isHero = false;
  std::string _handle;
  std::string _name;
  std::string _charClass;
  std::string _className;
  double _xp = 0;
  int32_t _level = 0;
  // May be null.
  std::shared_ptr<std::vector<kite::util::KtColor>> _colors;
  std::string _sex;
  bool _onField = false;
  vellum::core::Ref<SkillLevels> skillLevels;
  int32_t skill_points = 0;
  std::shared_ptr<std::vector<std::string>> _item_handles;
  std::optional<std::string> default_target_priority;
  bool default_target_effect = false;
  bool default_target_chance = false;
  bool default_target_cheap = false;
  bool default_target_bulldog = false;
  bool default_target_boss = true;

  // Empties and drops the colours and item handles, destroys and drops the skill levels.
  void destroy() override;
};

}  // namespace com::corvanta::vexil
