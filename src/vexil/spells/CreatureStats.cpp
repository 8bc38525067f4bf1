/*
 * Does the arithmetic and the lookup by name for a creature's stat block. set and get both go
 * through field, which turns a name into the address of a member. add and subtract share
 * addCreaturePart and differ only in the sign they pass. copy rests on copyCreaturePart, which
 * derived blocks can call too; it carries the lists across, while adding and subtracting leave
 * them alone.
 */
#include "vexil/spells/CreatureStats.h"

#include "kite/util/KtArrayUtil.h"
#include "vexil/spells/Formula.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;

void CreatureStats::init(bool zero) {
  hp = psi = xp = attack = range = attack_speed = 0;
  regen_abs = regen_mult = dodge = armor_abs = armor_mult = defense_abs = defense_mult = 0;
  defense_cap = 1;
  weaks = strongs = nullptr;
  immune = nullptr;
  // This must come last: defaults raises some of the fields zeroed above to 1, and the zeroing
  // would wipe them out if it ran afterwards.
  defaults(zero);
}

void CreatureStats::defaults(bool zero) {
  if (zero) return;
  // Only these five are written. The other fields keep what they hold, so a call outside init is
  // not a full reset.
  hp = attack = range = attack_speed = defense_cap = 1;
}

void CreatureStats::destroy() {
  kite::util::KtArrayUtil::clearArray(weaks);
  kite::util::KtArrayUtil::clearArray(strongs);
  weaks = nullptr;
  strongs = nullptr;
}

// The match is exact, so "HP" finds nothing. The address points into this block and must not
// outlive it.
double* CreatureStats::field(std::optional<std::string_view> stat) {
  if (!stat) return nullptr;
  const std::string_view s = *stat;
  if (s == "hp") return &hp;
  if (s == "psi") return &psi;
  if (s == "xp") return &xp;
  if (s == "attack") return &attack;
  if (s == "range") return &range;
  if (s == "attack_speed") return &attack_speed;
  if (s == "regen_abs") return &regen_abs;
  if (s == "regen_mult") return &regen_mult;
  if (s == "dodge") return &dodge;
  if (s == "armor_abs") return &armor_abs;
  if (s == "armor_mult") return &armor_mult;
  if (s == "defense_abs") return &defense_abs;
  if (s == "defense_mult") return &defense_mult;
  if (s == "defense_cap") return &defense_cap;
  return nullptr;
}

void CreatureStats::set(std::optional<std::string_view> stat, double value) {
  if (double* f = field(stat)) *f = value;
}

double CreatureStats::get(std::optional<std::string_view> stat) const {
  // field is not const because set writes through its result; here the result is only read.
  const double* f = const_cast<CreatureStats*>(this)->field(stat);
  // A stored value can also be -1, for instance after a subtraction, so this answer alone does not
  // prove that the name is unknown.
  return f ? *f : -1;
}

void CreatureStats::copyCreaturePart(CreatureStats& o) const {
  o.hp = hp;
  o.psi = psi;
  o.xp = xp;
  o.attack = attack;
  o.range = range;
  o.attack_speed = attack_speed;
  o.regen_abs = regen_abs;
  o.regen_mult = regen_mult;
  o.dodge = dodge;
  o.armor_abs = armor_abs;
  o.armor_mult = armor_mult;
  o.defense_abs = defense_abs;
  o.defense_mult = defense_mult;
  // The target gets lists of its own, so later changes to them do not reach this block.
  copyList(weaks, o.weaks);
  copyList(strongs, o.strongs);
  copyList(immune, o.immune);
}

Ref<CreatureStats> CreatureStats::copy(Ref<CreatureStats> other) {
  if (!other) other = vellum::core::make<CreatureStats>();
  copyCreaturePart(*other);
  return other;
}

void CreatureStats::addCreaturePart(const CreatureStats& o, double sign) {
  // Read every number of `o` before writing: adding a block to itself doubles it.
  const double v[] = {o.hp,           o.psi,         o.xp,          o.attack, o.range,
                      o.attack_speed, o.regen_abs,   o.regen_mult,  o.dodge,  o.armor_abs,
                      o.armor_mult,   o.defense_abs, o.defense_mult};
  // Entry k here must be the same stat as entry k of `v`. A new stat needs a place in both arrays
  // and a higher loop bound.
  double* f[] = {&hp,           &psi,         &xp,          &attack, &range,
                 &attack_speed, &regen_abs,   &regen_mult,  &dodge,  &armor_abs,
                 &armor_mult,   &defense_abs, &defense_mult};
  // With hp 10 here, hp 4 in `o` and sign -1, hp becomes 6.
  for (size_t k = 0; k < 13; ++k) *f[k] += sign * v[k];
}

void CreatureStats::add(const std::shared_ptr<CreatureStats>& other) {
  if (other) addCreaturePart(*other, 1);
}

void CreatureStats::subtract(const std::shared_ptr<CreatureStats>& other) {
  if (other) addCreaturePart(*other, -1);
}

double CreatureStats::contextualizeArmor(double x) const {
  return (x - armor_abs) / x + armor_mult;
}

double CreatureStats::contextualizeDefense(double x) const {
  // Turns the damage left by the formula into a share of the hit: 6 left of a hit of 8 gives 0.75.
  // x must not be 0, or the division has no finite result.
  return Formula::damageVsDefense(*this, x) / x;
}

double CreatureStats::effectiveHealth(double x) const {
  const double mult = get_effective_defense_mult();
  return (1 - mult) * x + get_effective_defense_abs();
}

std::string CreatureStats::toString() {
  auto p = [](double v) { return Conventions::print(v); };
  return "Stats{hp:" + p(hp) + ",psi:" + p(psi) + ",xp:" + p(xp) + ",atk:" + p(attack) +
         ",rng:" + p(range) + ",spd:" + p(attack_speed) + ",rgna:" + p(regen_abs) +
         ",rgnm:" + p(regen_mult) + ",eva:" + p(dodge) + ",armra:" + p(armor_abs) +
         ",armrm:" + p(armor_mult) + ",defa:" + p(defense_abs) + ",defm:" + p(defense_mult) + "}";
}

std::vector<std::string> CreatureStats::getList() {
  // Each name is spelled as field expects it, so get and set accept it. A name added here alone
  // would make get answer -1.
  return {"hp",           "psi",         "xp",           "attack",      "range",
          "attack_speed", "defense_abs", "defense_mult", "defense_cap", "armor_abs",
          "armor_mult",   "dodge",       "regen_abs",    "regen_mult"};
}

}  // namespace com::corvanta::vexil
