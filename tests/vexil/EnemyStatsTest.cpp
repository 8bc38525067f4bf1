/*
 * Checks the number blocks behind enemies and defenders, both of which build on CreatureStats and
 * add named fields of their own. The cases run from construction through access by name to
 * copying, scaling by level and arithmetic. The two kinds follow different copy rules: EnemyStats
 * fills the block it is handed, while DefenderStats leaves that block alone and returns a new one.
 * Cases share no state, but inside a case the order counts, because later expectations build on
 * earlier writes.
 */
#include <gtest/gtest.h>

#include "vellum/core/Error.h"
#include "vellum/core/Object.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/spells/DefenderStats.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

TEST(EnemyStats, ConstructionAndOwnStats) {
  auto s = make<EnemyStats>();
  EXPECT_EQ(s->walk_speed, 1);
  EXPECT_EQ(s->hp, 1);
  EXPECT_EQ(s->defense_cap, 1);
  EXPECT_FALSE(s->types || s->walk_types);
  EXPECT_EQ(s->toString(), make<CreatureStats>()->toString()) << "own fields are not printed";

  s->set("walk_speed", 3);
  EXPECT_EQ(s->walk_speed, 3);
  // The inherited speed must stay at its starting 1, which shows that the write by name did not
  // land in the similarly named field.
  EXPECT_EQ(s->attack_speed, 1);
  s->set("psi_reward", 4);
  s->set("gold_reward", 5);
  s->set("xp_reward", 6);
  s->set("attack", 7);
  EXPECT_EQ(s->get("psi_reward"), 4);
  EXPECT_EQ(s->get("gold_reward"), 5);
  EXPECT_EQ(s->get("xp_reward"), 6);
  EXPECT_EQ(s->get("attack"), 7);
  // The final hit is computed, not stored under a name, so this write is dropped without an error.
  // Reading an unknown or absent name gives -1, which a caller cannot tell from a stored -1.
  s->set("final_hit", 50);
  EXPECT_EQ(s->get("final_hit"), -1);
  EXPECT_EQ(s->get(std::nullopt), -1);

  const auto list = EnemyStats::getList();
  // The inherited 14 names come first and the 4 enemy names follow, 18 in total, so positions
  // taken from the CreatureStats list stay valid here.
  ASSERT_EQ(list.size(), 18u);
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + 14), CreatureStats::getList());
  EXPECT_EQ(std::vector<std::string>(list.begin() + 14, list.end()),
            (std::vector<std::string>{"walk_speed", "psi_reward", "gold_reward", "xp_reward"}));
}

TEST(EnemyStats, FinalHit) {
  auto s = make<EnemyStats>();
  EXPECT_EQ(s->get_final_hit(), 1);
  // The results fit the square root of hp with a floor of 1: 100 gives 10, while 0.25 has the root
  // 0.5 and is raised to 1. Changing hp between calls changes the answer, so an ordinary result is
  // not kept.
  s->hp = 100;
  EXPECT_EQ(s->get_final_hit(), 10);
  s->hp = 0.25;
  EXPECT_EQ(s->get_final_hit(), 1);

  // The tag sits second in the list, so looking at the first type alone would miss it.
  s->types = std::make_shared<CreatureStats::Names>(CreatureStats::Names{"flying", "max_end_hit"});
  EXPECT_EQ(s->get_final_hit(), 9999);
  s->types->pop_back();
  // With the tag gone, 100 hp would give 10 again; 9999 can therefore only come from the value
  // kept by the previous call.
  s->hp = 100;
  EXPECT_EQ(s->get_final_hit(), 9999) << "stored once found";
  EXPECT_EQ(s->copy()->get("hp"), 100);
  EXPECT_EQ(vellum::core::cast<EnemyStats>(s->copy())->get_final_hit(), 10)
      << "a copy computes its own";

  auto tagged = make<EnemyStats>();
  tagged->types = std::make_shared<CreatureStats::Names>(CreatureStats::Names{"Max_End_Hit"});
  tagged->hp = 400;
  EXPECT_EQ(tagged->get_final_hit(), 20) << "the tag matches exactly";
}

TEST(EnemyStats, CopySharesNothing) {
  auto s = make<EnemyStats>();
  s->hp = 40;
  s->types = std::make_shared<CreatureStats::Names>(CreatureStats::Names{"beast"});
  s->walk_types = std::make_shared<CreatureStats::Names>(CreatureStats::Names{"walk", "swim"});
  s->weaks = std::make_shared<CreatureStats::Interactions>(
      CreatureStats::Interactions{{"burn", "damage_mult", 2}});
  s->walk_speed = 2;
  s->psi_reward = 3;
  s->gold_reward = 4;
  s->xp_reward = 5;
  // Set away from the starting 1 so that the copy's 1 below proves this field is left out of
  // copying.
  s->defense_cap = 0.5;

  auto c = vellum::core::cast<EnemyStats>(s->copy());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->hp, 40);
  EXPECT_EQ(c->defense_cap, 1);
  EXPECT_EQ(*c->types, *s->types);
  EXPECT_EQ(*c->walk_types, *s->walk_types);
  // Equal contents in different pointers mean the lists were duplicated. The edits to the copy
  // further down confirm it from the other side.
  EXPECT_NE(c->types, s->types);
  EXPECT_NE(c->walk_types, s->walk_types);
  EXPECT_NE(c->weaks, s->weaks);
  EXPECT_EQ(c->walk_speed, 2);
  EXPECT_EQ(c->psi_reward, 3);
  EXPECT_EQ(c->gold_reward, 4);
  EXPECT_EQ(c->xp_reward, 5);
  c->types->push_back("undead");
  c->walk_types->clear();
  EXPECT_EQ(s->types->size(), 1u);
  EXPECT_EQ(s->walk_types->size(), 2u);

  // Given a target, copy writes into it and returns that same object. The target keeps its own
  // defense_cap of 0.8 but takes hp from the source.
  auto into = make<EnemyStats>();
  into->defense_cap = 0.8;
  EXPECT_EQ(s->copy(into), into);
  EXPECT_EQ(into->defense_cap, 0.8);
  EXPECT_EQ(into->hp, 40);
}

TEST(EnemyStats, CopyIntoAnotherKindIsRefused) {
  auto s = make<EnemyStats>();
  s->hp = 40;
  auto plain = make<CreatureStats>();
  try {
    s->copy(plain);
    FAIL() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_STREQ(e.what(), "parameter must be EnemyStats!");
  }
  // The kind is checked before anything is written, so a refused target keeps its starting hp.
  EXPECT_EQ(plain->hp, 1);
  EXPECT_THROW(s->copy(make<DefenderStats>()), vellum::core::Error);
}

TEST(EnemyStats, LevelUpStat) {
  // Casual hp grows by a fixed step per level above the first: 100 + 35 * 10 = 450. Medium gains
  // 700 over the same 35 levels, twice as much, and a missing difficulty gives the medium result.
  EXPECT_DOUBLE_EQ(EnemyStats::getLevelUpStat("hp", 36, 100, 10, "casual"), 450);
  EXPECT_DOUBLE_EQ(EnemyStats::getLevelUpStat("hp", 36, 100, 10, "medium"), 800);
  EXPECT_DOUBLE_EQ(EnemyStats::getLevelUpStat("hp", 36, 100, 10, std::nullopt), 800);
  for (auto d : {"casual", "easy", "special"})
    EXPECT_DOUBLE_EQ(EnemyStats::getLevelUpStat("hp", 1, 100, 10, d), 100) << d;
  EXPECT_DOUBLE_EQ(EnemyStats::getLevelUpStat("attack", 1, 5, 2, "easy"), 5);
  // Level 0 gives the level 1 value instead of going one step below the base. Level 4 is three
  // steps up: 5 + 3 * 2 = 11.
  EXPECT_DOUBLE_EQ(EnemyStats::getLevelUpStat("attack", 0, 5, 2, "easy"), 5);
  EXPECT_DOUBLE_EQ(EnemyStats::getLevelUpStat("attack", 4, 5, 2, "easy"), 11);
}

TEST(DefenderStats, ConstructionSetGetAndCopy) {
  auto d = make<DefenderStats>();
  EXPECT_EQ(d->hp, 1);
  EXPECT_EQ(d->cost, 0);
  // Passing true starts hp at 0 instead of 1, which suits a block used as a sum to add, but
  // defense_cap still starts at 1.
  auto z = make<DefenderStats>(true);
  EXPECT_EQ(z->hp, 0);
  EXPECT_EQ(z->defense_cap, 1);

  d->set("min_range", 2);
  d->set("ko_time", 3);
  d->set("cost", 30);
  d->set("range", 4);
  EXPECT_EQ(d->get("min_range"), 2);
  EXPECT_EQ(d->get("ko_time"), 3);
  EXPECT_EQ(d->get("cost"), 30);
  EXPECT_EQ(d->get("range"), 4);
  EXPECT_EQ(d->get("Cost"), -1);
  d->weaks = std::make_shared<CreatureStats::Interactions>(
      CreatureStats::Interactions{{"dark", "dmg_mult", 2}});

  auto target = make<DefenderStats>();
  target->hp = 77;
  auto c = vellum::core::cast<DefenderStats>(d->copy(target));
  ASSERT_TRUE(c);
  EXPECT_NE(c, target) << "always a new block";
  EXPECT_EQ(target->hp, 77);
  EXPECT_EQ(target->min_range, 0);
  EXPECT_EQ(c->min_range, 2);
  EXPECT_EQ(c->ko_time, 3);
  EXPECT_EQ(c->cost, 0) << "the cost is not copied";
  EXPECT_EQ(c->range, 4);
  EXPECT_NE(c->weaks, d->weaks);
}

TEST(DefenderStats, AddAndSubtract) {
  auto d = make<DefenderStats>();
  d->min_range = 1;
  d->ko_time = 2;
  d->cost = 3;
  auto plain = make<CreatureStats>();
  plain->attack = 5;
  // A plain block adds its shared fields, attack 1 + 5 and hp 1 + 1, and has no defender fields,
  // so min_range and cost stay put.
  d->add(plain);
  EXPECT_EQ(d->attack, 6);
  EXPECT_EQ(d->hp, 2);
  EXPECT_EQ(d->min_range, 1);
  EXPECT_EQ(d->cost, 3);

  auto other = make<DefenderStats>(true);
  other->min_range = 10;
  other->ko_time = 20;
  other->cost = 30;
  other->hp = 4;
  d->add(other);
  EXPECT_EQ(d->hp, 6);
  EXPECT_EQ(d->min_range, 11);
  EXPECT_EQ(d->ko_time, 22);
  EXPECT_EQ(d->cost, 33);
  // Subtracting both blocks undoes both additions, hp going 6 - 4 - 1 = 1, so the order of removal
  // need not match the order of adding.
  d->subtract(other);
  d->subtract(plain);
  EXPECT_EQ(d->attack, 1);
  EXPECT_EQ(d->hp, 1);
  EXPECT_EQ(d->min_range, 1);
  EXPECT_EQ(d->cost, 3);
  // Adding null changes nothing. Adding a block to itself doubles it, cost 3 to 6 and ko_time 2 to
  // 4, so reading and writing the same object must work.
  d->add(nullptr);
  d->add(d);
  EXPECT_EQ(d->cost, 6);
  EXPECT_EQ(d->ko_time, 4);
}

}  // namespace
}  // namespace com::corvanta::vexil
