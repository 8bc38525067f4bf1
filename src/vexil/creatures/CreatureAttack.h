#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vexil/creatures/PosPoints.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/util/ArrayStringPair.h"
#include "vexil/util/StructStringNumPair.h"

namespace com::corvanta::vexil {

class CreatureSprite;
class OmniData;
class Skill;
class Thorns;

// One attack of a creature: its kind, targeting, reach, damage values, sounds and flavours.
class CreatureAttack : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(CreatureAttack)
 public:
  // The most hits one attack makes (a skill level's num_attacks): a count past it is refused.
  static constexpr int32_t MAX_HITS = 64;
  static constexpr const char* SPLASH_PROJECTILE = "splash_projectile";
  static constexpr const char* HEAL_ATTACK_ALL = "heal_attack_all";
  static constexpr const char* GUIDED_PROJECTILE = "guided_projectile";
  static constexpr const char* UNGUIDED_PROJECTILE = "unguided_projectile";
  static constexpr const char* MELEE = "melee";
  static constexpr const char* SPREAD_PROJECTILE = "spread_projectile";
  static constexpr const char* SPLASH = "splash";
  static constexpr const char* SHAPE_CIRCLE = "circle";
  static constexpr const char* SHAPE_DOUBLE_CIRCLE = "double_circle";
  static constexpr const char* SHAPE_CROSS = "cross";
  static constexpr const char* SHAPE_SQUARE = "square";
  static constexpr const char* SHAPE_BOX = "box";

  using Flavors = std::vector<vellum::core::Ref<CreatureAttackFlavor>>;
  using Effects = std::vector<vellum::core::Ref<StructStringNumPair>>;

  // The hub's first attack of that name (the shared definition); none for an unknown one or
  // without a hub. The defender factory and the data loader answer with these.
  static vellum::core::Ref<CreatureAttack> findAttack(const OmniData* omni,
                                                      const std::string& name);
  // findAttack of each name in order, none in the place of an unknown one.
  static std::vector<vellum::core::Ref<CreatureAttack>> findAllAttacks(
      const OmniData* omni, const std::vector<std::string>& names);

  // The flavours given are copied (an absent entry is an error); the projectile graphic and
  // the position points are kept by reference. Absent sound names are empty.
  void init(std::optional<std::string> name = std::nullopt,
            std::optional<std::string> type = std::nullopt, double priority = 0, double speed = 0,
            std::optional<std::string> anim = std::nullopt,
            vellum::core::Ref<vellum::core::Object> pjGfx = nullptr,
            const std::shared_ptr<Flavors>& flavors = nullptr, double min_level = 0,
            int32_t min_boost = 0, double crit = 0, double crit_delta = 0,
            bool single_target = false, bool random_targets = false, bool is_pierce = false,
            double armor_pierce = 0, vellum::core::Ref<PosPoints> pos_points = nullptr,
            std::optional<std::string> sfx = std::nullopt,
            std::optional<std::string> sfx_end = std::nullopt,
            std::optional<std::string> sfx_each = std::nullopt,
            std::optional<std::string> sfx_splash = std::nullopt,
            std::optional<std::string> sfx_pierce = std::nullopt);

  // Written by the owner's attack cycle.
  bool available = false;
  bool man_disabled = false;
  bool animating = false;
  bool ready = false;
  // Started and waiting for its hit frame; does not cool meanwhile.
  bool pending = false;
  double coolCount = 0;
  // The cool-down last given to setCoolDown.
  double base_cool = 0;
  double multiWait = 0;
  bool multiWaiting = false;
  double min_range = 0;
  // min_range + 0.5.
  double min_radius = 0;
  // The creature holding the attack; not owned.
  vellum::core::WeakRef<CreatureSprite> ptr_owner;

  std::optional<std::string> name;
  std::optional<std::string> type;
  std::optional<std::string> anim;
  // Absent until setRange.
  std::optional<std::string> shape;
  vellum::core::Ref<vellum::core::Object> pjGfx;
  std::string sfx, sfx_end, sfx_each, sfx_splash, sfx_pierce;
  double chance_hit = 1.0;
  double damage = 0;
  double final_damage = 0;
  double attack_mult = 1.0;
  double alt_attack_mult = 1.0;
  double alt_final_damage = 0;
  // range + 0.5: where the target searches look.
  double radius = 0;
  double range = 0;
  double splash_radius = 0;
  double splash_mult = 0;
  double priority = 0;
  double speed = 0;
  double min_level = 0;
  double crit = 0;
  double crit_delta = 0;
  double armor_pierce = 0;
  double rate = 0;
  double coolDown = 0;
  int32_t num_attacks = 0;
  int32_t pierce_targets = 0;
  int32_t min_boost = 0;
  bool isHelp = false;
  bool isSpell = false;
  bool isHeal = false;
  std::string healType;
  bool hit_all = false;
  bool single_target = false;
  bool random_targets = false;
  bool is_pierce = false;
  bool is_orthogonal = false;
  bool does_retarget = false;
  vellum::core::Ref<PosPoints> pos_points;
  std::shared_ptr<Effects> list_effects;
  std::shared_ptr<Flavors> list_flavors;
  vellum::core::Ref<CreatureAttack> splashDamageAttack;
  std::shared_ptr<std::vector<std::string>> no_target;
  int32_t _skill_level = 0;

  // The skill an attack of a defender comes from, and its per-level tables.
  bool splashProjectile = false;
  bool is_counter = false;
  vellum::core::Ref<Skill> skill_ptr;
  std::shared_ptr<std::vector<ArrayStringPair>> _stat_grid;
  std::vector<double> list_attack_mult;
  std::vector<double> list_cooldown;
  std::vector<int32_t> list_num_attacks;
  std::vector<double> list_radii;
  // In slot order.
  // Drops the projectile graphic, destroys the splash attack and the position points, and
  // empties the lists it holds; safe twice.
  void destroy() override;
  virtual int32_t get_skill_level() const { return _skill_level; }
  // "melee" for melee and splash, "range" for the three projectile kinds, else empty.
  virtual std::string get_typeString() const;
  // Keeps the grid and fills the per-level tables from its "attack_mult", "cooldown",
  // "num_attacks" and "radius" pairs, row j for level j + 1; a value that is no number leaves
  // its entry as it was.
  virtual void makeStatGrid(const std::shared_ptr<std::vector<ArrayStringPair>>& grid);
  // Applies a level of the tables (the last one for a level past them); level 0 or an
  // empty table leaves the attack unusable (cool-down 1000). Without per-level radii a
  // defender owner's range becomes the splash radius.
  virtual void setLevel(int32_t level);
  // coolDown and base_cool.
  virtual void setCoolDown(double value);
  virtual void setSkill(const vellum::core::Ref<Skill>& skill);
  // Keeps one flavour per name, the one with the largest amount; a copy goes in.
  virtual void addFlavor(const vellum::core::Ref<CreatureAttackFlavor>& flavor);
  // Radii half a square beyond the ranges.
  virtual void setRange(double range, double min_range, const std::optional<std::string>& shape);
  // A new attack of the same definition, sharing no list, flavour or position points.
  // Level-dependent values keep their construction values until the level is set.
  virtual vellum::core::Ref<CreatureAttack> copy();
  // A new melee attack "thorns" striking back with the record's multiple of the damage taken,
  // with its own copies of the record's flavours.
  static vellum::core::Ref<CreatureAttack> thorns(const Thorns& thorns, double damage);
  // "CAtk{thorns,melee,0} splashProjectile = false"
  std::string toString() override;

 protected:
  // The skill's stat of the current level as a number (NaN for none); the skill must be set.
  double levelStat(std::string_view stat) const;
  // The splash radius, the splash attack's with it, and the level's splash_mult.
  void setSplashRadius(double radius);
  // The definition values that copy carries over, beyond the constructor's.
  void copyDefinitionInto(CreatureAttack& to) const;
};

}  // namespace com::corvanta::vexil
