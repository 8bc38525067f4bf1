#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/spells/FlavorInteraction.h"
#include "vexil/util/IDestroyable.h"

namespace com::corvanta::vexil {

// The stat block of a creature. Blocks combine by value: copied, added and subtracted field
// by field, and read and written by canonical stat name (no folding, no aliases).
// defense_cap takes part in the damage formula only: copy, add, subtract and the text form
// leave it out.
class CreatureStats : public vellum::core::Object, public IDestroyable {
 public:
  using Interactions = std::vector<FlavorInteraction>;
  using Names = std::vector<std::string>;

  // The defaults, unless `zero`: then all zero but defense_cap 1.
  void init(bool zero = false);

  double hp = 0;
  double psi = 0;
  double xp = 0;
  double attack = 0;
  double range = 0;
  double attack_speed = 0;
  double regen_abs = 0;
  double regen_mult = 0;
  double dodge = 0;
  double armor_abs = 0;
  double armor_mult = 0;
  double defense_abs = 0;
  double defense_mult = 0;
  double defense_cap = 1;
  // Owned lists; each may be absent. destroy empties weaks and strongs in place, so a holder
  // of the same list object sees it empty.
  std::shared_ptr<Interactions> weaks;
  std::shared_ptr<Interactions> strongs;
  std::shared_ptr<Names> immune;

  virtual double get_effective_defense_abs() const { return defense_abs + armor_abs; }
  virtual double get_effective_defense_mult() const { return defense_mult + armor_mult; }
  virtual void defaults(bool zero);
  void destroy() override;
  // Unknown or absent names: set does nothing, get answers -1.
  virtual void set(std::optional<std::string_view> stat, double value);
  virtual double get(std::optional<std::string_view> stat) const;
  // Copies into `other` (a new default block when absent) and returns it. defense_cap stays
  // the target's own.
  virtual vellum::core::Ref<CreatureStats> copy(vellum::core::Ref<CreatureStats> other = nullptr);
  virtual void subtract(const std::shared_ptr<CreatureStats>& other);
  virtual void add(const std::shared_ptr<CreatureStats>& other);
  // (x - armor_abs) / x + armor_mult.
  virtual double contextualizeArmor(double x) const;
  // The fraction of a hit of x that gets through armour and defence.
  virtual double contextualizeDefense(double x) const;
  virtual double effectiveHealth(double x) const;

  // "Stats{hp:1,psi:0,...,defm:0}"
  std::string toString() override;

  // The 14 stat names of a creature block, defence before armour, dodge and regeneration last.
  static std::vector<std::string> getList();

 protected:
  // The 13 numbers and the lists into `other`.
  void copyCreaturePart(CreatureStats& other) const;
  // `to` becomes a list of its own equal to `from` (null for null). One that `to` alone holds
  // is written over in place, keeping its storage; a block copied into itself keeps its own.
  template <typename List>
  static void copyList(const std::shared_ptr<List>& from, std::shared_ptr<List>& to) {
    if (!from) {
      to = nullptr;
    } else if (to.get() != from.get()) {
      if (to && to.use_count() == 1)
        *to = *from;
      else
        to = std::make_shared<List>(*from);
    }
  }
  void addCreaturePart(const CreatureStats& other, double sign);
  // The field of a canonical creature stat name, or none.
  double* field(std::optional<std::string_view> stat);
};

}  // namespace com::corvanta::vexil
