/*
 * Holds the definition and the level-dependent numbers of one attack. makeStatGrid turns rows of
 * name and value strings into per-level lists, and setLevel picks one entry from each and asks the
 * linked skill for more, so the grid and the skill have to be in place before the level is set.
 * addFlavor keeps the stronger of two flavors with the same name. copy goes through the
 * constructor and then copyDefinitionInto; the result has its own flavors and effects but shares
 * the skill, the graphics and the stat grid.
 */
#include "vexil/CreatureAttack.h"

#include <cmath>
#include <type_traits>

#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vexil/Conventions.h"
#include "vexil/Skill.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void CreatureAttack::init(std::optional<std::string> name_, std::optional<std::string> type_,
                          double priority_, double speed_, std::optional<std::string> anim_,
                          Ref<vellum::core::Object> pjGfx_, const std::shared_ptr<Flavors>& flavors,
                          double min_level_, int32_t min_boost_, double crit_, double crit_delta_,
                          bool single_target_, bool random_targets_, bool is_pierce_,
                          double armor_pierce_, Ref<PosPoints> pos_points_,
                          std::optional<std::string> sfx_, std::optional<std::string> sfx_end_,
                          std::optional<std::string> sfx_each_,
                          std::optional<std::string> sfx_splash_,
                          std::optional<std::string> sfx_pierce_) {
  sfx = sfx_.value_or("");
  sfx_end = sfx_end_.value_or("");
  sfx_each = sfx_each_.value_or("");
  sfx_splash = sfx_splash_.value_or("");
  sfx_pierce = sfx_pierce_.value_or("");
  name = std::move(name_);
  type = std::move(type_);
  priority = priority_;
  speed = speed_;
  pjGfx = std::move(pjGfx_);
  anim = std::move(anim_);
  armor_pierce = armor_pierce_;
  if (flavors) {
    list_flavors = std::make_shared<Flavors>();
    for (const auto& f : *flavors) {
      // A null entry is an error here, and copy filters nulls out before it calls the constructor.
      // Each flavor is copied because setLevel rewrites its time, amount and rate, which would
      // otherwise show up in the source attack.
      if (!f) throw vellum::core::NullReferenceError();
      list_flavors->push_back(f->copy());
    }
  }
  single_target = single_target_;
  random_targets = random_targets_;
  is_pierce = is_pierce_;
  min_level = min_level_;
  min_boost = min_boost_;
  crit = crit_;
  crit_delta = crit_delta_;
  pos_points = std::move(pos_points_);
  no_target = std::make_shared<std::vector<std::string>>();
}

void CreatureAttack::destroy() {
  pjGfx = nullptr;
  // The nested splash attack and the position points are torn down with this attack, while the
  // skill and the graphics are only released, as copies share them.
  if (splashDamageAttack) splashDamageAttack->destroy();
  splashDamageAttack = nullptr;
  if (list_flavors) list_flavors->clear();
  if (list_effects) list_effects->clear();
  if (pos_points) pos_points->destroy();
  list_flavors = nullptr;
  list_effects = nullptr;
  pos_points = nullptr;
  if (no_target) no_target->clear();
  no_target = nullptr;
  skill_ptr = nullptr;
  _stat_grid = nullptr;
  list_attack_mult.clear();
  list_cooldown.clear();
  list_num_attacks.clear();
  list_radii.clear();
}

namespace {

template <typename T>
void putAt(std::vector<T>& list, size_t at, T value) {
  // Growing fills the gap with zeros, which keeps index and level aligned: values for rows 0 and 2
  // alone give {v0, 0, v2}.
  if (at >= list.size()) list.resize(at + 1, T{});
  list[at] = value;
}

double decimal(std::string_view text) {
  return vellum::core::Num::parseFloat(text);
}

bool usable(double v) {
  // NaN is the one value unequal to itself, so this rejects NaN as well as zero; setLevel then
  // keeps the flavor's current number.
  return v != 0 && v == v;
}

}  // namespace

// Row j holds the stats of level j + 1. Names other than the four tested are ignored, and the
// lists are written in place without being cleared first.
void CreatureAttack::makeStatGrid(const std::shared_ptr<std::vector<ArrayStringPair>>& grid) {
  _stat_grid = grid;
  if (!grid) return;
  for (size_t j = 0; j < grid->size(); ++j) {
    const ArrayStringPair& row = (*grid)[j];
    if (!row.elements) continue;
    const int32_t n = ArrayStringPair::pairLength(row);
    for (int32_t k = 0; k < n; ++k) {
      const std::string name = ArrayStringPair::a(row, k).value_or("");
      const std::string value = ArrayStringPair::b(row, k).value_or("");
      if (name == "attack_mult")
        putAt(list_attack_mult, j, decimal(value));
      else if (name == "cooldown")
        putAt(list_cooldown, j, decimal(value));
      else if (name == "num_attacks")
        putAt(list_num_attacks, j, vellum::core::Num::parseInt(value));
      else if (name == "radius")
        putAt(list_radii, j, decimal(value));
    }
  }
}

void CreatureAttack::setLevel(int32_t level) {
  _skill_level = level;
  // The length of list_attack_mult sets the highest level. With 3 entries, level 5 gives i = 2 and
  // _skill_level = 3; with no entries, i becomes -1.
  const int64_t n = static_cast<int64_t>(list_attack_mult.size());
  int64_t i = static_cast<int64_t>(level) - 1;
  if (n < level) {
    i = n - 1;
    _skill_level = static_cast<int32_t>(n);
  }
  // Reached for a level of 0 or less, or when no levels are loaded: the attack gets no multiplier
  // and no attacks, and its flavors stay as they were.
  if (i < 0) {
    attack_mult = 0;
    coolDown = 1000;
    num_attacks = 0;
    splash_radius = 0;
    return;
  }
  if (skill_ptr && skill_ptr->defaultFlavors && list_flavors) {
    for (const auto& f : *list_flavors) {
      if (!f) continue;
      // The stat name is built from the flavor's name, so a flavor "burn" reads "burn_time",
      // "burn_amount" and "burn_rate", at the level already limited above.
      const double t = decimal(skill_ptr->GetLevelStat(_skill_level, f->flavor + "_time"));
      const double a = decimal(skill_ptr->GetLevelStat(_skill_level, f->flavor + "_amount"));
      const double r = decimal(skill_ptr->GetLevelStat(_skill_level, f->flavor + "_rate"));
      if (usable(t)) f->time = t;
      if (usable(a)) f->amount = a;
      if (usable(r)) f->rate = r;
    }
  }
  auto at = [i](const auto& list) {
    using T = typename std::decay_t<decltype(list)>::value_type;
    // A list may be shorter than list_attack_mult; a level past its end reads as zero.
    return i < static_cast<int64_t>(list.size()) ? list[static_cast<size_t>(i)] : T{};
  };
  attack_mult = at(list_attack_mult);
  coolDown = at(list_cooldown);
  num_attacks = at(list_num_attacks);
  if (type && *type == "heal_attack_all" && skill_ptr)
    alt_attack_mult = decimal(skill_ptr->GetLevelStat(_skill_level, "dmg_mult"));
  // Without a radius for this level, the splash radius set earlier stays in force.
  if (!list_radii.empty()) {
    if (i < static_cast<int64_t>(list_radii.size())) {
      splash_radius = list_radii[static_cast<size_t>(i)];
      if (splashProjectile && splashDamageAttack) splashDamageAttack->splash_radius = splash_radius;
      // Without a skill the multiplier becomes NaN, not zero.
      splash_mult =
          skill_ptr ? decimal(skill_ptr->GetLevelStat(_skill_level, "splash_mult")) : std::nan("");
    }
  }
  // A defender owner's own range as the splash radius arrives with the defenders.
}

void CreatureAttack::setSkill(const Ref<Skill>& skill) {
  skill_ptr = skill;
}

void CreatureAttack::addFlavor(const Ref<CreatureAttackFlavor>& flavor) {
  if (!flavor) return;
  if (!list_flavors) list_flavors = std::make_shared<Flavors>();
  bool present = false;
  // The index moves on only when nothing is erased, because an erase shifts the next entry into
  // slot i. Holding fire 2, adding fire 5 leaves just fire 5, while adding fire 1 changes nothing.
  for (size_t i = 0; i < list_flavors->size();) {
    const auto& f = (*list_flavors)[i];
    if (f && f->flavor == flavor->flavor) {
      if (flavor->amount > f->amount) {
        list_flavors->erase(list_flavors->begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      present = true;
    }
    ++i;
  }
  if (present) return;
  list_flavors->push_back(flavor->copy());
  // The pierce count comes from the flavor only if the attack did not pierce before, so an
  // existing count is kept.
  if (flavor->flavor == "strike_through" && flavor->amount > 0 && !is_pierce) {
    is_pierce = true;
    pierce_targets = Conventions::toInt(flavor->amount);
  }
}

// Carries over what the constructor does not take, plus the splash and pierce sounds, which copy
// leaves out of its constructor call.
void CreatureAttack::copyDefinitionInto(CreatureAttack& to) const {
  if (list_effects) {
    to.list_effects = std::make_shared<Effects>();
    for (const auto& e : *list_effects) to.list_effects->push_back(e ? e->copy() : nullptr);
  }
  to.rate = rate;
  to.coolDown = coolDown;
  to.shape = shape;
  to.hit_all = hit_all;
  to.isHeal = isHeal;
  to.healType = healType;
  to.chance_hit = chance_hit;
  to.does_retarget = does_retarget;
  to.pierce_targets = pierce_targets;
  to.sfx_splash = sfx_splash;
  to.sfx_pierce = sfx_pierce;
  to.is_orthogonal = is_orthogonal;
  to.alt_attack_mult = alt_attack_mult;
  to.alt_final_damage = alt_final_damage;
  to.splash_radius = splash_radius;
  to.no_target = no_target ? std::make_shared<std::vector<std::string>>(*no_target) : nullptr;
  to.skill_ptr = skill_ptr;
  to.splashProjectile = splashProjectile;
  to.is_counter = is_counter;
  // The per-level lists are rebuilt from the shared grid and not copied; with empty lists,
  // setLevel on the copy would find no levels.
  if (_stat_grid) to.makeStatGrid(_stat_grid);
  if (splashDamageAttack) {
    // Copying recurses, so the nested splash attack of the copy can change its radius
    // independently.
    to.splashDamageAttack = splashDamageAttack->copy();
    to.splash_mult = splash_mult;
  }
}

Ref<CreatureAttack> CreatureAttack::copy() {
  std::shared_ptr<Flavors> flavors;
  if (list_flavors) {
    flavors = std::make_shared<Flavors>();
    for (const auto& f : *list_flavors)
      if (f) flavors->push_back(f);  // the constructor copies them
  }
  auto a = make<CreatureAttack>(
      name, type, priority, speed, anim, pjGfx, flavors, min_level, min_boost, crit, crit_delta,
      single_target, random_targets, is_pierce, armor_pierce,
      pos_points ? pos_points->copy() : Ref<PosPoints>(), sfx, sfx_end, sfx_each);
  copyDefinitionInto(*a);
  return a;
}

}  // namespace com::corvanta::vexil
