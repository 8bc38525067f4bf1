/*
 * Checks the creature's block of fourteen numbers and its three lists: defaults, access by name,
 * copying, arithmetic, derived values and destruction. Most tests start from filled(), whose
 * distinct values reveal a stat that lands in the wrong field. The order of getList ties names to
 * values throughout. The number defense_cap is the exception to watch: the text form, copy, add
 * and subtract leave it out, so tests check it by itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "vellum/core/Object.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/DamageData.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// In a fresh block hp, attack, range and attack speed start at 1 and the other printed numbers at
// 0.
const char* const kDefaults =
    "Stats{hp:1,psi:0,xp:0,atk:1,rng:1,spd:1,rgna:0,rgnm:0,eva:0,armra:0,armrm:0,defa:0,defm:0}";

// Every stat set to a distinct value, and lists of their own.
Ref<CreatureStats> filled() {
  auto s = make<CreatureStats>();
  double v = 2;
  // Values run from 2 to 15 in getList order, so hp is 2, attack is 5 and regen_mult is 15; the
  // expected numbers in later tests rest on this. None equals a default of 0 or 1.
  for (const auto& stat : CreatureStats::getList()) s->set(stat, v++);
  s->weaks = std::make_shared<CreatureStats::Interactions>(
      CreatureStats::Interactions{{"burn", "dmg_mult", 1.5}});
  s->strongs = std::make_shared<CreatureStats::Interactions>(
      CreatureStats::Interactions{{"poison", "evade", 0.25}, {"stun", "save", 1}});
  s->immune = std::make_shared<CreatureStats::Names>(CreatureStats::Names{"freeze"});
  return s;
}

TEST(CreatureStats, ConstructionDefaultsAndTextForm) {
  auto s = make<CreatureStats>();
  EXPECT_EQ(s->toString(), kDefaults);
  EXPECT_EQ(s->defense_cap, 1);
  EXPECT_FALSE(s->weaks || s->strongs || s->immune);

  // Passing true starts the printed numbers at 0, but the cap remains 1.
  auto z = make<CreatureStats>(true);
  EXPECT_EQ(z->toString(),
            "Stats{hp:0,psi:0,xp:0,atk:0,rng:0,spd:0,rgna:0,rgnm:0,eva:0,armra:0,armrm:0,defa:0,"
            "defm:0}");
  EXPECT_EQ(z->defense_cap, 1);

  auto f = filled();
  f->armor_mult = 0.125;
  f->hp = 1e20;
  EXPECT_EQ(f->toString(),
            "Stats{hp:1e+20,psi:3,xp:4,atk:5,rng:6,spd:7,rgna:14,rgnm:15,eva:13,armra:11,"
            "armrm:0.125,defa:8,defm:9}")
      << "labels in field order, defense_cap left out";

  auto d = make<DamageData>();
  EXPECT_EQ(d->dmg, 0);
  EXPECT_FALSE(d->weakHit);
  EXPECT_EQ(d->effectiveArmor, 0);
}

// Names must match exactly: another case, a leading space, an unknown word or no name at all makes
// set do nothing and get return -1. Since -1 could also be a stored value, it is no proof of a bad
// name.
TEST(CreatureStats, SetAndGetByCanonicalNameOnly) {
  auto s = make<CreatureStats>(true);
  const auto names = CreatureStats::getList();
  ASSERT_EQ(names,
            (std::vector<std::string>{"hp", "psi", "xp", "attack", "range", "attack_speed",
                                      "defense_abs", "defense_mult", "defense_cap", "armor_abs",
                                      "armor_mult", "dodge", "regen_abs", "regen_mult"}));
  double v = 10;
  for (const auto& n : names) s->set(n, v++);
  v = 10;
  for (const auto& n : names) EXPECT_EQ(s->get(n), v++) << n;
  EXPECT_EQ(s->hp, 10);
  // The cap is ninth in the list, so it received 10 + 8 = 18.
  EXPECT_EQ(s->defense_cap, 18);
  EXPECT_EQ(s->regen_mult, 23);

  const std::string before = s->toString();
  for (std::optional<std::string_view> n :
       {std::optional<std::string_view>("HP"), std::optional<std::string_view>("health"),
        std::optional<std::string_view>("final_hit"), std::optional<std::string_view>(" hp"),
        std::optional<std::string_view>()}) {
    s->set(n, 99);
    EXPECT_EQ(s->get(n), -1);
  }
  EXPECT_EQ(s->toString(), before);
}

// Numbers and lists are duplicated, so changing the copy leaves the source alone. Given a target,
// copy fills and returns that same object and keeps its cap of 0.8.
TEST(CreatureStats, CopySharesNothingAndKeepsTheTargetsCap) {
  auto src = filled();
  src->defense_cap = 0.5;
  auto copy = src->copy();
  ASSERT_NE(copy, src);
  EXPECT_EQ(copy->toString(), src->toString());
  EXPECT_EQ(copy->defense_cap, 1) << "a new target has the default cap";
  for (const auto& n : CreatureStats::getList())
    if (n != "defense_cap") {
      EXPECT_EQ(copy->get(n), src->get(n)) << n;
    }

  ASSERT_TRUE(copy->weaks && copy->strongs && copy->immune);
  EXPECT_NE(copy->weaks, src->weaks);
  EXPECT_NE(copy->strongs, src->strongs);
  EXPECT_NE(copy->immune, src->immune);
  ASSERT_EQ(copy->strongs->size(), 2u);
  // The source entry was built with "evade" and reads "dodge" here, so code that compares effects
  // has to use the second spelling.
  EXPECT_EQ((*copy->strongs)[0].effect, "dodge");
  (*copy->weaks)[0].amount = 3;
  copy->immune->push_back("burn");
  copy->hp = 777;
  EXPECT_EQ((*src->weaks)[0].amount, 1.5);
  EXPECT_EQ(src->immune->size(), 1u);
  EXPECT_EQ(src->hp, 2);

  auto target = make<CreatureStats>();
  target->defense_cap = 0.8;
  EXPECT_EQ(src->copy(target), target);
  EXPECT_EQ(target->defense_cap, 0.8);
  EXPECT_EQ(target->hp, 2);

  // Absent lists copy as absent, over lists the target had.
  auto bare = make<CreatureStats>();
  // Null lists in the source overwrite those the target had; copy replaces and does not merge.
  bare->copy(target);
  EXPECT_FALSE(target->weaks || target->strongs || target->immune);
}

// A default block holds 1 for hp and attack and 0 for psi, so adding it turns 2 and 5 into 3 and 6
// and leaves psi at 3. A null argument changes nothing.
TEST(CreatureStats, AddAndSubtractTheThirteenNumbers) {
  auto a = filled();
  a->defense_cap = 0.5;
  auto b = make<CreatureStats>();
  a->add(b);
  EXPECT_EQ(a->hp, 3);
  EXPECT_EQ(a->attack, 6);
  EXPECT_EQ(a->psi, 3);
  EXPECT_EQ(a->defense_cap, 0.5);
  a->subtract(b);
  EXPECT_EQ(a->toString(), filled()->toString());
  a->add(nullptr);
  a->subtract(nullptr);
  EXPECT_EQ(a->toString(), filled()->toString());

  // Adding a block to itself must double each number, so no field may be read again after it has
  // been changed. The lists take no part and don't grow.
  a->add(a);
  auto f = filled();
  for (const auto& n : CreatureStats::getList())
    if (n != "defense_cap") {
      EXPECT_EQ(a->get(n), 2 * f->get(n)) << n;
    }
  EXPECT_EQ(a->defense_cap, 0.5);
  EXPECT_EQ(a->weaks->size(), 1u);
}

TEST(CreatureStats, DerivedNumbers) {
  auto s = make<CreatureStats>();
  s->armor_abs = 1;
  s->armor_mult = 0.25;
  s->defense_abs = 1;
  s->defense_mult = 0.25;
  // The effective defences are twice the raw ones, 2 and 0.5, and the result is the share of the
  // hit that gets through: (8×0.5 - 2)/8 = 0.25. With the cap at 0.5 no more than half is stopped,
  // so the share rises to 0.5.
  EXPECT_DOUBLE_EQ(s->contextualizeDefense(8), 0.25);
  EXPECT_DOUBLE_EQ(s->contextualizeArmor(8), 1.125);
  EXPECT_DOUBLE_EQ(s->effectiveHealth(100), 52);
  EXPECT_EQ(s->get_effective_defense_abs(), 2);
  EXPECT_EQ(s->get_effective_defense_mult(), 0.5);
  s->defense_cap = 0.5;
  EXPECT_DOUBLE_EQ(s->contextualizeDefense(8), 0.5);
  // The hit is a divisor, so a zero hit gives NaN for defence and infinity for armour; callers
  // can't count on a finite result there.
  EXPECT_TRUE(std::isnan(s->contextualizeDefense(0)));
  EXPECT_TRUE(std::isinf(s->contextualizeArmor(0)));
}

// Weaknesses and strengths are emptied in place before they are let go, so another holder of the
// same list sees it become empty. Immunities and numbers stay, and the block can still be
// destroyed again or copied.
TEST(CreatureStats, DestroyEmptiesTheSharedListsInPlace) {
  auto s = filled();
  auto weaks = s->weaks;
  auto strongs = s->strongs;
  auto immune = s->immune;
  s->destroy();
  EXPECT_TRUE(weaks->empty());
  EXPECT_TRUE(strongs->empty());
  EXPECT_FALSE(s->weaks || s->strongs);
  EXPECT_EQ(s->immune, immune);
  EXPECT_EQ(immune->size(), 1u);
  EXPECT_EQ(s->hp, 2);
  s->destroy();
  auto copy = s->copy();
  EXPECT_FALSE(copy->weaks || copy->strongs);
  EXPECT_EQ(copy->immune->size(), 1u);
}

}  // namespace
}  // namespace com::corvanta::vexil
