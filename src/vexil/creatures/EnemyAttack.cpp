/*
 * Builds, levels and duplicates an enemy's attack. init() fills the inherited state, takes its own
 * copy of the stats block and sets the base range; setAttackLevel() then derives the levelled
 * values from that block through getAttackStat(). Duplicates come from copy(), which makes a new
 * object, or from copyOver(), which rewrites an existing one and reuses storage nobody else holds.
 * Both have to give the same result, so a field added to one needs its counterpart in the other.
 * Both leave the level at 0 and the range at its base until setAttackLevel() is called.
 */
#include "vexil/creatures/EnemyAttack.h"

#include <typeinfo>

#include "vellum/core/Reflect.h"
#include "vexil/creatures/ProjectileGraphics.h"
#include "vexil/spells/Formula.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/IGameHost.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void EnemyAttack::init(std::optional<std::string> name_, std::optional<std::string> type_,
                       const Ref<EnemyAttackStats>& stats_, double priority_, double speed_,
                       std::optional<std::string> anim_, int32_t min_level_,
                       std::optional<bool> isHelp_, std::optional<std::string> fancyName_,
                       Ref<vellum::core::Object> pjGfx_) {
  CreatureAttack::init(std::move(name_), std::move(type_), priority_, speed_, std::move(anim_),
                       std::move(pjGfx_), nullptr, min_level_, 0, 0, 0, true, false, false, 0,
                       nullptr);
  attack_lvl = 0;
  stat_x = stat_y = stat_z = chance_cool = 0;
  CHANCE_COOL = 1.0;
  spell_id.clear();
  fancyName = fancyName_.value_or("");
  stats = stats_->copy();
  isHelp = isHelp_.value_or(false);
  // Only switches the flag on; for any other type isSpell keeps what CreatureAttack::init() left
  // in it.
  if (type == "spell") isSpell = true;
  setRange(stats->range, 0, std::string("circle"));
}

// Each value is worked out afresh from the stats block, so a repeated call, or a call on a copy
// that carries levelled values, does not add the increases twice. final_damage falls back to the
// plain damage, dropping anything worked into it before.
void EnemyAttack::setAttackLevel(int32_t level) {
  attack_lvl = level;
  damage = getAttackStat(level, stats->damage, stats->damage_up);
  range = getAttackStat(level, stats->range, stats->range_up);
  coolDown = getAttackStat(level, stats->cooldown, stats->cooldown_up);
  stat_x = getAttackStat(level, stats->_x, stats->x_up);
  stat_y = getAttackStat(level, stats->_y, stats->y_up);
  stat_z = getAttackStat(level, stats->_z, stats->z_up);
  final_damage = damage;
  setRange(range, 0, std::string("circle"));
}

// With base 10 and increment 2, a bounded level of 4 runs the loop for i = 1, 2 and 3 and gives
// 16; a bounded level of 1 or less gives the bare base.
double EnemyAttack::getAttackStat(int32_t level, double base, double increment) {
  double v = base;
  const int32_t bounded = Formula::boundLevel(level);
  for (int64_t i = 1; i < bounded; ++i) v += increment;
  return v;
}

void EnemyAttack::destroy() {
  CreatureAttack::destroy();
  stats = nullptr;
  if (list_offsets) {
    // Empties the list itself before letting go of it, so another holder would see it empty.
    // Duplicates are not affected, because copy() and copyOver() give them lists of their own.
    while (!list_offsets->empty()) {
      if (list_offsets->back()) list_offsets->back()->destroy();
      list_offsets->pop_back();
    }
  }
  list_offsets = nullptr;
}

Ref<CreatureAttack> EnemyAttack::copy() {
  Ref<EnemyAttack> a;
  try {
    a = make<EnemyAttack>(name, type, stats, priority, speed, anim, Conventions::toInt(min_level),
                          isHelp, fancyName);
  } catch (const std::exception& e) {
    IGameHost::get().handleError(e, "EnemyAttack.copy() [new EnemyAttack]");
  }
  // The levelled values carry over as they stand, but the range does not: with base range 100 and
  // increase 10, a source at level 3 works with 120 while the copy starts from 100.
  try {
    a->fancyName = fancyName;
    a->rate = rate;
    a->damage = damage;
    a->final_damage = final_damage;
    a->coolDown = coolDown;
    a->stat_x = stat_x;
    a->stat_y = stat_y;
    a->stat_z = stat_z;
    a->list_effects = list_effects;
    if (list_flavors) {
      a->list_flavors = std::make_shared<Flavors>();
      for (const auto& f : *list_flavors) a->list_flavors->push_back(f ? f->copy() : nullptr);
    }
    a->isHelp = isHelp;
    a->isHeal = isHeal;
    a->isSpell = isSpell;
    a->spell_id = spell_id;
    a->graphic_id = graphic_id;
    if (list_offsets) {
      a->list_offsets = std::make_shared<Offsets>();
      for (const auto& o : *list_offsets) a->list_offsets->push_back(o ? o->copy() : nullptr);
    }
    // The copy's projectile picture is its own; an unknown kind of picture stays shared.
    if (auto pj = vellum::core::cast<ProjectileGraphics>(pjGfx))
      a->pjGfx = pj->copy();
    else
      a->pjGfx = pjGfx;
  } catch (const std::exception& e) {
    IGameHost::get().handleError(e, "EnemyAttack.copy() [assign values]");
  }
  try {
    // Attacks made outside the data loader (spells, mods, tests) have no position points:
    // nothing to copy, and nothing wrong.
    if (pos_points) a->pos_points = pos_points->copy();
  } catch (const std::exception& e) {
    IGameHost::get().handleError(e, "EnemyAttack.copy() [pos_points.copy()]");
  }
  return a;
}

namespace {

// True for a sole owner, whose object can be written over without changing it for anyone else.
// Null gives false, which sends the callers to the branch that makes a new object.
template <typename T>
bool heldAlone(const std::shared_ptr<T>& p) {
  return p && p.use_count() == 1;
}

// Exactly a T: a kind derived from it copies itself its own way.
template <typename T, typename P>
bool exactly(const P* p) {
  // typeid on the object gives its real class, where a dynamic_cast would also accept derived
  // kinds and T's copyOver() would then miss their own fields.
  return p && typeid(*p) == typeid(T);
}

// `to` as a list of copies of `from`'s records (an absent entry stays absent): a record held
// by `to` alone is written over.
template <typename T>
void writeRecords(const std::vector<Ref<T>>& from, std::shared_ptr<std::vector<Ref<T>>>& to) {
  if (!heldAlone(to)) to = std::make_shared<std::vector<Ref<T>>>();
  // Shrinking drops the surplus records; growing adds null slots, which fail heldAlone() and so
  // get fresh copies. Going from one record to three, slot 0 may be rewritten while slots 1 and 2
  // are made new.
  to->resize(from.size());
  for (size_t i = 0; i < from.size(); ++i) {
    Ref<T>& slot = (*to)[i];
    if (!from[i])
      slot = nullptr;
    else if (heldAlone(slot) && exactly<T>(slot.get()) && exactly<T>(from[i].get()))
      from[i]->copyOver(*slot);
    else
      slot = from[i]->copy();
  }
}

}  // namespace

void EnemyAttack::copyOver(EnemyAttack& o) const {
  // Written onto itself, the attack would lose its level, sounds and the other state that is
  // cleared below.
  if (&o == this) return;
  const EnemyAttackStats& base = *stats;
  // The attack's own state, as a new one starts.
  o.available = o.man_disabled = o.animating = o.ready = o.pending = false;
  o.coolCount = o.base_cool = o.multiWait = 0;
  o.multiWaiting = false;
  o.ptr_owner.reset();
  o.name = name;
  o.type = type;
  o.anim = anim;
  // A null picture or one of another kind fails this cast and is handed over as it is. Writing in
  // place needs both pictures to be exactly ProjectileGraphics and the old one to have no other
  // holder.
  if (auto* pj = dynamic_cast<ProjectileGraphics*>(pjGfx.get())) {
    auto* own = dynamic_cast<ProjectileGraphics*>(o.pjGfx.get());
    if (heldAlone(o.pjGfx) && exactly<ProjectileGraphics>(own) && exactly<ProjectileGraphics>(pj))
      pj->copyOver(*own);
    else
      o.pjGfx = pj->copy();
  } else {
    o.pjGfx = pjGfx;
  }
  o.sfx.clear();
  o.sfx_end.clear();
  o.sfx_each.clear();
  o.sfx_splash.clear();
  o.sfx_pierce.clear();
  o.chance_hit = 1.0;
  o.damage = damage;
  o.final_damage = final_damage;
  o.attack_mult = o.alt_attack_mult = 1.0;
  o.alt_final_damage = 0;
  o.splash_radius = o.splash_mult = 0;
  o.priority = priority;
  o.speed = speed;
  o.min_level = Conventions::toInt(min_level);
  o.crit = o.crit_delta = o.armor_pierce = 0;
  o.rate = rate;
  o.coolDown = coolDown;
  o.num_attacks = o.pierce_targets = o.min_boost = 0;
  o.isHelp = isHelp;
  o.isSpell = isSpell;
  o.isHeal = isHeal;
  o.healType.clear();
  o.hit_all = false;
  o.single_target = true;
  o.random_targets = o.is_pierce = o.is_orthogonal = o.does_retarget = false;
  if (!pos_points)
    o.pos_points = nullptr;
  else if (heldAlone(o.pos_points))
    pos_points->copyOver(*o.pos_points);
  else
    o.pos_points = pos_points->copy();
  o.list_effects = list_effects;
  if (list_flavors)
    writeRecords(*list_flavors, o.list_flavors);
  else
    o.list_flavors = nullptr;
  o.splashDamageAttack = nullptr;
  // Clearing a list that someone else holds would empty it for them too, so that case gets a new
  // list. Either way the result is an empty list, not a null one.
  if (heldAlone(o.no_target))
    o.no_target->clear();
  else
    o.no_target = std::make_shared<std::vector<std::string>>();
  o._skill_level = 0;
  o.splashProjectile = o.is_counter = false;
  o.skill_ptr = nullptr;
  o._stat_grid = nullptr;
  o.list_attack_mult.clear();
  o.list_cooldown.clear();
  o.list_num_attacks.clear();
  o.list_radii.clear();
  // The enemy attack's part.
  if (heldAlone(o.stats))
    base.copyOver(*o.stats);
  else
    o.stats = stats->copy();
  o.attack_lvl = 0;
  o.stat_x = stat_x;
  o.stat_y = stat_y;
  o.stat_z = stat_z;
  o.chance_cool = 0;
  o.CHANCE_COOL = 1.0;
  o.spell_id = spell_id;
  o.graphic_id = graphic_id;
  o.fancyName = fancyName;
  if (list_offsets)
    writeRecords(*list_offsets, o.list_offsets);
  else
    o.list_offsets = nullptr;
  // Has to come after the stats are written, since it reads the base range from the target's own
  // block.
  o.setRange(o.stats->range, 0, std::string("circle"));
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::EnemyAttack, "com.corvanta.vexil.EnemyAttack",
                    com::corvanta::vexil::CreatureAttack) {
  using A = com::corvanta::vexil::EnemyAttack;
  // getAttackStat is registered as static because it works from its arguments alone. stats and
  // list_offsets are not among the registered names.
  c.field("attack_lvl", &A::attack_lvl)
      .field("stat_x", &A::stat_x)
      .field("stat_y", &A::stat_y)
      .field("stat_z", &A::stat_z)
      .field("chance_cool", &A::chance_cool)
      .field("CHANCE_COOL", &A::CHANCE_COOL)
      .field("spell_id", &A::spell_id)
      .field("graphic_id", &A::graphic_id)
      .field("fancyName", &A::fancyName)
      .method("setAttackLevel", &A::setAttackLevel)
      .staticMethod("getAttackStat", &A::getAttackStat);
}
