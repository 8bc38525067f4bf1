/*
 * Builds attacks from definitions, keeps their per-level tables and turns a chosen level into live
 * numbers. init or copy makes the attack, makeStatGrid turns text rows into one list per stat, and
 * setLevel picks one entry from each list. The skill has to be set before a level that reads
 * flavour or splash stats, because those come from the skill and not from the grid. Definitions in
 * the hub are shared, so a creature works on its own copy, which repeats the definition but not
 * the level.
 */
#include "vexil/creatures/CreatureAttack.h"

#include <cmath>
#include <type_traits>

#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/creatures/CreatureSprite.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/ProjectileGraphics.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/Skill.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/Thorns.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

// Values without a parameter, such as damage and range, keep their field defaults, so the caller
// sets them afterwards. Without flavours the list stays null, and addFlavor makes one when it
// first needs it.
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
      // An absent entry stops the construction, which is why copy filters such entries out before
      // it passes its list on.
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

// A nameless attack never matches, since an absent optional is unequal to every string. The result
// is the shared definition, so a caller that wants to change it takes a copy first, as
// CreatureSprite's setupAttacks does with its list.
Ref<CreatureAttack> CreatureAttack::findAttack(const OmniData* omni, const std::string& name) {
  if (!omni || !omni->list_attacks) return nullptr;
  for (const auto& a : *omni->list_attacks)
    if (a && a->name == name) return a;
  return nullptr;
}

// The result has one entry for each name, so index i of the answer belongs to index i of the
// question, and callers have to expect null entries.
std::vector<Ref<CreatureAttack>> CreatureAttack::findAllAttacks(
    const OmniData* omni, const std::vector<std::string>& names) {
  std::vector<Ref<CreatureAttack>> out;
  out.reserve(names.size());
  for (const auto& n : names) out.push_back(findAttack(omni, n));
  return out;
}

void CreatureAttack::destroy() {
  // The graphic is only let go, while the splash attack and position points below are destroyed.
  // Two attacks must therefore not share position points, and copy gives each its own.
  pjGfx = nullptr;
  ptr_owner.reset();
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

// Fills any gap with zero values: writing 7 at index 2 of an empty list gives 0, 0, 7. A level
// whose row lacks a stat thus reads zero once a later row has it.
template <typename T>
void putAt(std::vector<T>& list, size_t at, T value) {
  if (at >= list.size()) list.resize(at + 1, T{});
  list[at] = value;
}

// A value that is no number leaves the entry as it was.
void putNumber(std::vector<double>& list, size_t at, double value) {
  // NaN is the only value unequal to itself, so this comparison drops it, and the list does not
  // grow for it either.
  if (value == value) putAt(list, at, value);
}

double decimal(std::string_view text) {
  return vellum::core::Num::parseFloat(text);
}

// Zero counts as not given, so a level stat of 0 cannot switch off a flavour's own time, amount or
// rate.
bool usable(double v) {
  return v != 0 && v == v;
}

// A level stat the skill lacks reads "null", no number: the value stays as it was.
void keepNumber(double& into, double value) {
  if (value == value) into = value;
}

}  // namespace

// With "cooldown" and "1.5" in the third row, list_cooldown[2] becomes 1.5, which setLevel(3)
// later reads. The lists are not emptied first, so a second grid writes over the first one's
// entries and leaves those it does not mention. Unknown names are passed over.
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
        putNumber(list_attack_mult, j, decimal(value));
      else if (name == "cooldown")
        putNumber(list_cooldown, j, decimal(value));
      else if (name == "num_attacks") {
        bool past = false;
        // The flag reports a number too large for the integer type; the message then quotes the
        // text itself, as there is no parsed number worth showing.
        const int32_t hits = vellum::core::Num::parseInt(value, nullptr, &past);
        // Each hit is a projectile or a strike of its own, made in one frame.
        if (past || hits > MAX_HITS)
          throw vellum::core::Error("level " + std::to_string(j + 1) + ": num_attacks " +
                                    (past ? value : std::to_string(hits)) +
                                    " is past the most hits one attack makes (" +
                                    std::to_string(MAX_HITS) + ")");
        putAt(list_num_attacks, j, hits);
      } else if (name == "radius")
        putNumber(list_radii, j, decimal(value));
    }
  }
}

// Levels count from 1 and table entries from 0, and the length of list_attack_mult decides how
// many levels exist. With five entries, level 3 reads index 3 - 1 = 2, while level 7 is brought
// down to level 5 and index 4.
void CreatureAttack::setLevel(int32_t level) {
  _skill_level = level;
  const int64_t n = static_cast<int64_t>(list_attack_mult.size());
  int64_t i = static_cast<int64_t>(level) - 1;
  if (n < level) {
    i = n - 1;
    _skill_level = static_cast<int32_t>(n);
  }
  // Reached for level 0 and for an empty table. It returns before anything asks the skill, so an
  // attack without a skill can be set to this state.
  if (i < 0) {
    attack_mult = 0;
    coolDown = 1000;
    num_attacks = 0;
    splash_radius = 0;
    return;
  }
  // A flavour named "burn" reads the skill's "burn_time", "burn_amount" and "burn_rate" at the
  // level already brought into range above. The flavours are this attack's own copies, so the
  // shared definition does not change with the level.
  if (skill_ptr && skill_ptr->defaultFlavors && list_flavors) {
    for (const auto& f : *list_flavors) {
      if (!f) continue;
      const double t = decimal(skill_ptr->GetLevelStat(_skill_level, f->flavor + "_time"));
      const double a = decimal(skill_ptr->GetLevelStat(_skill_level, f->flavor + "_amount"));
      const double r = decimal(skill_ptr->GetLevelStat(_skill_level, f->flavor + "_rate"));
      if (usable(t)) f->time = t;
      if (usable(a)) f->amount = a;
      if (usable(r)) f->rate = r;
    }
  }
  // Each list ends at the last row that had its stat, so lists may differ in length; an index past
  // the end of one gives zero instead of reading outside it.
  auto at = [i](const auto& list) {
    using T = typename std::decay_t<decltype(list)>::value_type;
    return i < static_cast<int64_t>(list.size()) ? list[static_cast<size_t>(i)] : T{};
  };
  attack_mult = at(list_attack_mult);
  coolDown = at(list_cooldown);
  num_attacks = at(list_num_attacks);
  // This kind reads its second multiplier from the skill and throws when none is set.
  if (type && *type == HEAL_ATTACK_ALL) keepNumber(alt_attack_mult, levelStat("dmg_mult"));
  // Radii from the grid take precedence over the owner's range. If the list is too short for this
  // level, the splash radius stays as it was.
  if (!list_radii.empty()) {
    if (i < static_cast<int64_t>(list_radii.size()))
      setSplashRadius(list_radii[static_cast<size_t>(i)]);
    return;
  }
  if (auto owner = ptr_owner.lock()) {
    if (auto defender = vellum::core::cast<DefenderSprite>(owner))
      setSplashRadius(defender->cStats->range);
  }
}

// Uses the level setLevel stored after bringing it into range, so _skill_level has to be assigned
// before this is called.
double CreatureAttack::levelStat(std::string_view stat) const {
  if (!skill_ptr) throw vellum::core::NullReferenceError();
  return decimal(skill_ptr->GetLevelStat(_skill_level, stat));
}

// The splash attack is a separate object with a radius of its own, so both are written together to
// keep them equal. The last step asks the skill, so a skill must be set before any radius is.
void CreatureAttack::setSplashRadius(double radius_) {
  splash_radius = radius_;
  if (splashProjectile && splashDamageAttack) splashDamageAttack->splash_radius = radius_;
  keepNumber(splash_mult, levelStat("splash_mult"));
}

void CreatureAttack::setCoolDown(double value) {
  // setLevel writes coolDown directly, so base_cool keeps the value last given here or copied from
  // the definition.
  coolDown = value;
  base_cool = value;
}

// Kinds outside both groups, such as "splash_projectile" and "heal_attack_all", give an empty
// string, as does an absent type.
std::string CreatureAttack::get_typeString() const {
  const std::string t = type.value_or("");
  if (t == MELEE || t == SPLASH) return "melee";
  if (t == GUIDED_PROJECTILE || t == UNGUIDED_PROJECTILE || t == SPREAD_PROJECTILE) return "range";
  return "";
}

void CreatureAttack::setRange(double range_, double min_range_,
                              const std::optional<std::string>& shape_) {
  range = range_;
  min_range = min_range_;
  shape = shape_;
  // The half square is added to both ends: range 2 and min_range 0 give radius 2.5 and min_radius
  // 0.5. Writing range directly would leave the radii behind, so changes go through this method.
  radius = range + 0.5;
  min_radius = min_range + 0.5;
}

std::string CreatureAttack::toString() {
  return "CAtk{" + name.value_or("null") + "," + type.value_or("null") + "," +
         Conventions::print(range) + "} splashProjectile = " + (splashProjectile ? "true" : "false");
}

// Has to come before setLevel when the level uses flavour stats, a splash radius or the heal
// multiplier.
void CreatureAttack::setSkill(const Ref<Skill>& skill) {
  skill_ptr = skill;
}

// With poison 3 in the list, poison 5 removes it and goes in, while poison 2 or another poison 3
// changes nothing.
void CreatureAttack::addFlavor(const Ref<CreatureAttackFlavor>& flavor) {
  if (!flavor) return;
  if (!list_flavors) list_flavors = std::make_shared<Flavors>();
  bool present = false;
  for (size_t i = 0; i < list_flavors->size();) {
    const auto& f = (*list_flavors)[i];
    if (f && f->flavor == flavor->flavor) {
      if (flavor->amount > f->amount) {
        list_flavors->erase(list_flavors->begin() + static_cast<std::ptrdiff_t>(i));
        // After an erase the next entry sits at the same index, so the index must not advance.
        continue;
      }
      present = true;
    }
    ++i;
  }
  if (present) return;
  list_flavors->push_back(flavor->copy());
  // This flavour also turns the attack into a piercing one: an amount of 3 sets pierce_targets to
  // 3.
  if (flavor->flavor == "strike_through" && flavor->amount > 0 && !is_pierce) {
    is_pierce = true;
    pierce_targets = Conventions::toInt(flavor->amount);
  }
}

void CreatureAttack::copyDefinitionInto(CreatureAttack& to) const {
  to.damage = damage;
  // setRange works the two radii out again, so they need no lines of their own here.
  to.setRange(range, min_range, shape);
  to.base_cool = base_cool;
  if (list_effects) {
    to.list_effects = std::make_shared<Effects>();
    // Each effect is copied and an absent one stays absent, which keeps the positions in the list.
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
  // The grid itself is shared, as it is only read; the per-level lists are built anew from it. The
  // level is not carried over, so setLevel has to follow on the new attack.
  if (_stat_grid) to.makeStatGrid(_stat_grid);
  if (splashDamageAttack) {
    // The splash attack is copied by the same method, so a chain of splash attacks is copied to
    // its end and must not lead back to itself.
    to.splashDamageAttack = splashDamageAttack->copy();
    to.splash_mult = splash_mult;
  }
}

Ref<CreatureAttack> CreatureAttack::thorns(const Thorns& thorns, double damage) {
  // The attack's constructor copies each flavour.
  auto attack = make<CreatureAttack>(std::string("thorns"), std::string("melee"), 1.0, 1.0,
                                     std::string(), nullptr, thorns.flavors, 0.0, 0, 0.0, 0.0, true,
                                     false, false, 0.0, nullptr, thorns.sound, std::string(),
                                     std::string(), std::string(), std::string());
  // No level is set on this attack, so final_damage, the value hitByMelee deals, is filled in
  // directly: a multiple of 0.5 on 20 damage strikes back for 10.
  attack->damage = thorns.damageMult * damage;
  attack->final_damage = thorns.damageMult * damage;
  return attack;
}

Ref<CreatureAttack> CreatureAttack::copy() {
  std::shared_ptr<Flavors> flavors;
  if (list_flavors) {
    flavors = std::make_shared<Flavors>();
    for (const auto& f : *list_flavors)
      if (f) flavors->push_back(f);  // the constructor copies them
  }
  Ref<vellum::core::Object> graphics = pjGfx;
  // Projectile graphics are duplicated, while a graphic of another class stays shared between the
  // two attacks.
  if (auto pj = vellum::core::cast<ProjectileGraphics>(pjGfx)) graphics = pj->copy();
  // The last two sounds are left out of this call, because copyDefinitionInto sets them.
  auto a = make<CreatureAttack>(
      name, type, priority, speed, anim, graphics, flavors, min_level, min_boost, crit, crit_delta,
      single_target, random_targets, is_pierce, armor_pierce,
      pos_points ? pos_points->copy() : Ref<PosPoints>(), sfx, sfx_end, sfx_each);
  copyDefinitionInto(*a);
  return a;
}

namespace {
bool attackHeals(const Ref<CreatureAttack>& attack) {
  return attack->isHeal;
}
// CharacterClass learns through this function pointer whether an attack heals. The pointer is set
// while statics are initialised, and the constant exists only to make that assignment run.
const bool attackHealsInstalled = (CharacterClass::ATTACK_HEALS = &attackHeals, true);
}  // namespace

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::CreatureAttack, "com.corvanta.vexil.CreatureAttack",
                    vellum::core::Object) {
  using A = com::corvanta::vexil::CreatureAttack;
  // The strings are the names under which reflection finds the members, so renaming a field in C++
  // leaves its string as it is. skill_level and typeString are registered with a getter alone.
  c.accessor("skill_level", &A::get_skill_level)
      .accessor("typeString", &A::get_typeString)
      .field("available", &A::available)
      .field("man_disabled", &A::man_disabled)
      .field("animating", &A::animating)
      .field("sfx", &A::sfx)
      .field("sfx_end", &A::sfx_end)
      .field("sfx_each", &A::sfx_each)
      .field("sfx_splash", &A::sfx_splash)
      .field("sfx_pierce", &A::sfx_pierce)
      .field("name", &A::name)
      .field("type", &A::type)
      .field("coolDown", &A::coolDown)
      .field("rate", &A::rate)
      .field("chance_hit", &A::chance_hit)
      .field("multiWait", &A::multiWait)
      .field("multiWaiting", &A::multiWaiting)
      .field("speed", &A::speed)
      .field("priority", &A::priority)
      .field("damage", &A::damage)
      .field("isHeal", &A::isHeal)
      .field("healType", &A::healType)
      .field("attack_mult", &A::attack_mult)
      .field("alt_attack_mult", &A::alt_attack_mult)
      .field("final_damage", &A::final_damage)
      .field("alt_final_damage", &A::alt_final_damage)
      .field("range", &A::range)
      .field("min_range", &A::min_range)
      .field("radius", &A::radius)
      .field("min_radius", &A::min_radius)
      .field("pjGfx", &A::pjGfx)
      .field("splashProjectile", &A::splashProjectile)
      .field("splashDamageAttack", &A::splashDamageAttack)
      .field("splash_mult", &A::splash_mult)
      .field("splash_radius", &A::splash_radius)
      .field("is_orthogonal", &A::is_orthogonal)
      .field("shape", &A::shape)
      .field("anim", &A::anim)
      .field("skill_ptr", &A::skill_ptr)
      .field("pos_points", &A::pos_points)
      .field("num_attacks", &A::num_attacks)
      .field("hit_all", &A::hit_all)
      .field("armor_pierce", &A::armor_pierce)
      .field("pierce_targets", &A::pierce_targets)
      .field("single_target", &A::single_target)
      .field("random_targets", &A::random_targets)
      .field("is_pierce", &A::is_pierce)
      .field("crit", &A::crit)
      .field("crit_delta", &A::crit_delta)
      .field("min_level", &A::min_level)
      .field("min_boost", &A::min_boost)
      .field("base_cool", &A::base_cool)
      .field("ready", &A::ready)
      .field("pending", &A::pending)
      .field("coolCount", &A::coolCount)
      .field("_skill_level", &A::_skill_level)
      .field("does_retarget", &A::does_retarget)
      .field("is_counter", &A::is_counter)
      .field("isSpell", &A::isSpell)
      .field("isHelp", &A::isHelp)
      .method("setLevel", &A::setLevel)
      .method("setCoolDown", &A::setCoolDown)
      .method("setRange", &A::setRange)
      .constructor();
}
