#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/util/KtColor.h"
#include "vellum/core/Object.h"
#include "vexil/enums/ItemClass.h"

namespace com::corvanta::vexil {

class CharacterClass;
class CharacterSave;
class DefenderStats;
class Item;
class SkillLevels;

// One member of the party: a story hero or a recruit, with a class, a handle, a name, level
// and experience, colours, learned skills, worn items and the targeting defaults its defender
// starts a battle with. Stats are not stored: getStats composes them on every call.
class Character : public vellum::core::Object {
  VELLUM_CLASS(Character)
 public:
  using Text = std::optional<std::string>;
  using Colors = std::shared_ptr<std::vector<kite::util::KtColor>>;
  using Handles = std::shared_ptr<std::vector<std::string>>;
  using Items = std::shared_ptr<std::vector<vellum::core::Ref<Item>>>;

  // The only level cap the character applies itself.
  static constexpr int32_t MAX_LEVEL_CAP = 60;

  // A blank member without a class, for code that makes one by name and fills it.
  void init();
  // The class must exist: an unknown id raises "unknown character class (<id>)". A given
  // handle list is kept itself and padded with "" up to the class's slot count.
  void init(const std::string& charClass, const std::string& handle, const std::string& name,
            double xp = 0, int32_t level = 0, const Colors& colors = nullptr, bool isHero = false,
            const std::string& sex = "male", const vellum::core::Ref<SkillLevels>& skills = nullptr,
            const Handles& itemHandles = nullptr, bool onField = false);

  bool _isHero = false;
  std::string _handle;
  std::string _name;
  std::string _charClass;
  double _xp = 0;
  int32_t _level = 0;
  Colors _colors;
  std::string _sex = "male";
  bool isHidden = false;
  vellum::core::Ref<CharacterClass> class_ptr;
  bool _absent = false;
  bool _onField = false;
  vellum::core::Ref<SkillLevels> skillLevels;
  int32_t skill_points = 0;
  int32_t skill_points_old = 0;
  int32_t level_old = 0;
  // One entry per slot of the class, in slot order; "" for a free slot.
  Handles itemHandles;
  // The worn items at the same indexes; null for a free slot. The items are the catalogue's.
  Items items;
  bool skillsBackedUp = false;
  bool skillsTouched = false;
  int32_t skillPointsSpent = 0;
  bool cooling_down = false;
  double cooldown_time = 0;
  Text default_target_priority;
  bool default_target_chance = false;
  bool default_target_effect = false;
  bool default_target_cheap = false;
  bool default_target_bulldog = false;
  bool default_target_boss = true;
  bool _at_level_cap = false;

  virtual int32_t get_skillPointsSpent() { return skillPointsSpent; }
  // The unspent points a player can spend now, as the party screen counts them: all of them,
  // but for the protected hero, whose spells come with the story, no more than its learned
  // skills can still take.
  virtual int32_t get_spendablePoints();
  virtual bool get_canUndoSkills() { return skillsTouched; }
  // The class's display name; raises without a class.
  virtual std::string get_className();
  virtual bool set_absent(bool v) { return _absent = v; }
  virtual bool get_absent() { return _absent; }
  virtual bool set_onField(bool v) { return _onField = v; }
  virtual bool get_onField() { return _onField; }
  virtual std::string get_handle() { return _handle; }
  virtual std::string set_handle(const std::string& v) { return _handle = v; }
  virtual std::string set_name(const std::string& v) { return _name = v; }
  virtual std::string get_name() { return _name; }
  virtual std::string get_charClass() { return _charClass; }
  // The class id followed by "_hero" or "_generic".
  virtual std::string get_charClassStr();
  // The experience cut toward zero.
  virtual int32_t get_xp();
  virtual int32_t get_level() const { return _level; }
  virtual bool get_at_level_cap();
  // Caps at MAX_LEVEL_CAP; gives back the argument itself.
  virtual int32_t set_level(int32_t v);
  virtual bool get_isHero() const { return _isHero; }
  // Stores the list itself.
  virtual Colors set_colors(const Colors& colors);
  // A new list.
  virtual Colors get_colors();

  // The sum of the stat bonuses of the worn items, from a zeroed block.
  virtual vellum::core::Ref<DefenderStats> getEquipBonus();
  // The sum of the learned stat-boost passives, from a zeroed block.
  virtual vellum::core::Ref<DefenderStats> getSkillBonus();
  // Table stats at the level, then skills, item specials, equipment, boost factors and last
  // the experience. A new block; raises when the table has no stats for the class.
  virtual vellum::core::Ref<DefenderStats> getStats(bool withSkills = true, bool withEquip = false,
                                                    int32_t boostLevel = -1,
                                                    bool withSpecials = false);
  // One point per level, less one per learned skill level; never below 0.
  virtual void fixPoints();
  // Only both true holds a cool-down; untilCleared false always ends it.
  virtual void setCoolingDown(bool cooling, bool untilCleared = false);
  virtual double updateCoolDown(double elapsed);
  virtual void updateBonusStats() {}
  virtual vellum::core::Ref<DefenderStats> getItemBonusStats(const vellum::core::Ref<Item>&) {
    return nullptr;
  }
  virtual void respecSkills();
  virtual void freezeSkills();
  virtual void backupSkills();
  virtual void restoreSkills();
  // A null save empties the learned skills and keeps the rest.
  virtual void loadFromCharacterSave(const vellum::core::Ref<CharacterSave>& save);
  // "0xAARRGGBB," per colour.
  virtual std::string showColors();
  // 0 for an unknown list or skill.
  virtual int32_t getSkillLevel(const std::string& list, const std::string& skill);
  // Charges the point even when the skill is unknown.
  virtual void incrementSkillLevel(const std::string& list, const std::string& skill);
  virtual void setSkillLevel(const std::string& list, const std::string& skill, int32_t level);
  // The first slot of that item class and type; `free` true: only free slots, false: only
  // taken ones, absent: any. -1 when none qualifies.
  virtual int32_t getItemSlot(enums::ItemClass itemClass, const std::string& type,
                              std::optional<bool> free = std::nullopt);
  // A new member with the same saved values; its items are copies of the worn ones.
  virtual vellum::core::Ref<Character> copy();
  std::string toString() override;

 private:
  // The learned-level list for "attack" or "passive", with the skill's index in it; none for
  // an unknown list or skill.
  std::vector<int32_t>* skillList(const std::string& list, const std::string& skill,
                                  int32_t& index);
  vellum::core::Ref<CharacterClass> requireClass();
};

}  // namespace com::corvanta::vexil
