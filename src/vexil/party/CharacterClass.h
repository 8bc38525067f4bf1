#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/util/IDestroyable.h"
#include "vexil/enums/ItemClass.h"

namespace com::corvanta::vexil {

class CreatureAttack;
class ItemSlot;
class Skill;
class SkillTree;

// The definition of one kind of party member: graphics, equipment slots, range, summon
// price, attacks, skill tree, role flags and targeting. Built by the data load, one per class
// entry of the defender data.
//
// The skill tree is shared by reference with every copy of the class and is read-only after
// loading; `destroy` drops this class's reference to it, so destroying a copy leaves the tree
// to its other holders. The attacks are the objects passed in, shared the same way.
class CharacterClass : public vellum::core::Object, public IDestroyable {
 public:
  using Text = std::optional<std::string>;
  using Slots = std::vector<vellum::core::Ref<ItemSlot>>;
  using Attacks = std::vector<vellum::core::Ref<CreatureAttack>>;

  // Absent optional arguments take their defaults; an absent or empty name gives the id.
  void init(std::string id = std::string(), std::string graphic = std::string(),
            std::shared_ptr<Slots> itemSlots = nullptr,
            const std::shared_ptr<Attacks>& attacks = nullptr, double cost_summon = 0,
            std::optional<double> range_max = std::nullopt,
            std::optional<double> range_min = std::nullopt, Text range_shape = std::nullopt,
            Text blurb = std::nullopt, vellum::core::Ref<SkillTree> skillTree = nullptr,
            Text name = std::nullopt, Text range_type = std::nullopt,
            std::optional<bool> isMcguffin = std::nullopt,
            std::optional<bool> isAlly = std::nullopt, std::optional<bool> isMinion = std::nullopt,
            Text targetLogic = std::nullopt, Text targetDefault = std::nullopt);

  std::string id;
  std::string graphic;
  Text equip_weapon;
  Text equip_armor;
  Text equip_weapon_2;
  Text equip_armor_2;
  std::shared_ptr<Slots> itemSlots;
  double range_max = 1;
  double range_min = 0;
  std::string range_shape = "circle";
  double cost_summon = 0;
  std::string blurb = "...";
  std::string range_type;
  Text default_sex;
  bool isHidden = false;
  std::string name;
  int32_t num_colors = 0;
  std::shared_ptr<std::vector<vellum::core::Ref<vellum::core::Object>>> list_color_features;
  std::shared_ptr<Attacks> list_attacks;
  vellum::core::Ref<SkillTree> skillTree;
  bool isMcguffin = false;
  bool isAlly = false;
  bool isMinion = false;
  bool isHealer = false;
  bool isBig = false;
  bool isBoostable = false;
  bool showBoostBars = false;
  std::string targetLogic = "normal";
  std::string targetDefault = "first";

  // Some slot has that item class and exactly that type (case counts).
  virtual bool canEquip(enums::ItemClass itemClass, const Text& type);
  void destroy() override;
  // The tree's skill of that name, or a new default skill; never null.
  virtual vellum::core::Ref<Skill> getSkill(std::string_view name);
  // A new list of the non-null attacks; a healing one makes the class a healer for good.
  virtual void setAttacks(const std::shared_ptr<Attacks>& attacks);
  // Whether an attack heals (creatures/CreatureAttack fills it).
  using AttackHeals = bool (*)(const vellum::core::Ref<CreatureAttack>& attack);
  static AttackHeals ATTACK_HEALS;
  // Copies the slots (gaps stay), shares the attacks and the skill tree.
  virtual vellum::core::Ref<CharacterClass> copy();
  // "Class{id}"
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
