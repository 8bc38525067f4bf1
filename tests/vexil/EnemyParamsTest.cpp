/*
 * Checks who owns what in an enemy record: which constructor arguments are copied and which stay
 * shared, that copy() shares no list, point or stat block with its source, and what destroy()
 * empties, drops or leaves alone. A helper builds a well-filled record for these tests, which
 * compare pointers to detect sharing and values to confirm content. The remaining tests fix the
 * record's text form and the argument order of the attack stats.
 */
#include <gtest/gtest.h>

#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Error.h"
#include "vellum/core/Object.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyAttackStats.h"
#include "vexil/creatures/EnemyParams.h"

namespace com::corvanta::vexil {
namespace {

using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using vellum::geom::Point;

std::shared_ptr<Point> pt(double x, double y) {
  return std::make_shared<Point>(x, y);
}

Ref<EnemyAttack> bite() {
  // In argument order the numbers are range 1, damage 10 and cooldown 2, then range_up 0,
  // damage_up 2.5 and cooldown_up 0.
  return make<EnemyAttack>("bite", "melee", make<EnemyAttackStats>(1, 10, 2, 0, 2.5, 0), 1, 1);
}

// A record with every field present, as the data loader completes one.
Ref<EnemyParams> complete() {
  auto stats = make<EnemyStats>();
  // A fresh stat block has hp 1, so 50 shows whether a copy really carried the value over.
  stats->hp = 50;
  stats->types = std::make_shared<CreatureStats::Names>(CreatureStats::Names{"beast"});
  auto attacks = std::make_shared<EnemyParams::Attacks>(EnemyParams::Attacks{bite()});
  auto types = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"beast"});
  auto locs = std::make_shared<EnemyParams::SpawnLocs>(
      EnemyParams::SpawnLocs{make<StructStringNumPoint>("nest", 2, pt(3, 4))});
  auto conds = std::make_shared<EnemyParams::Conditions>(
      EnemyParams::Conditions{make<StructStringStringString>("hp", "50", "exit")});
  // The arguments are positional and several neighbours are texts, so a swap would still compile.
  // After the two names come the spawn type "pup", its count 2 and the offset (7, 8), then death
  // effect, flavour text and flavour name.
  auto p = make<EnemyParams>("wolf", 1, stats, attacks, types, pt(5, 6), "Wolf", "pup", 2,
                             KtPoint::get(7, 8), "poof", "It howls.", "Wolf", locs, "howl", conds);
  // From here on the fields are set on the finished record instead of being passed to the
  // constructor.
  p->stats_up = make<EnemyStats>();
  p->stats_up->hp = 5;
  p->graphicName = "wolf_gfx";
  p->skinName = "grey";
  p->list_colors = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{0xff0000, 0x00ff00});
  p->alt_target = "tower";
  p->select_box_offset = KtPoint::get(1, 1);
  p->select_box = KtPoint::get(32, 40);
  p->wave_offset = KtPoint::get(2, 2);
  p->menu_offset = KtPoint::get(3, 3);
  p->zone_box_rect = KtRect::get(1, 2, 3, 4);
  p->ui_offset = KtPoint::get(4, 4);
  p->number_offset = KtPoint::get(5, 5);
  p->hp_offset = KtPoint::get(6, 6);
  p->effect_offsets = std::make_shared<std::vector<Ref<StructStringPoint>>>(
      std::vector<Ref<StructStringPoint>>{make<StructStringPoint>("burn", pt(0, -10))});
  p->shadow_size = 1.5;
  p->shadow_offset = KtPoint::get(0, 3);
  p->start_loc = "north";
  p->multi_health = std::make_shared<std::vector<Ref<StructIntIntPair>>>(
      std::vector<Ref<StructIntIntPair>>{make<StructIntIntPair>(100, 10)});
  return p;
}

TEST(EnemyParams, ConstructionWithOnlyTheRequiredArguments) {
  auto stats = make<EnemyStats>();
  auto p = make<EnemyParams>("wolf", 3, stats);
  EXPECT_EQ(p->name, "wolf");
  EXPECT_EQ(p->level, 3);
  ASSERT_TRUE(p->stats);
  EXPECT_NE(p->stats, stats) << "the stats are copied";
  // The field can also hold plain CreatureStats, so the cast confirms that copying kept the
  // derived type.
  EXPECT_TRUE(cast<EnemyStats>(p->stats));
  // Omitted texts end up empty rather than absent.
  for (const auto* t : {&p->nickname, &p->spawn_type, &p->death_effect, &p->flavor_text,
                        &p->flavor_name, &p->sfx_death})
    EXPECT_EQ(*t, "");
  EXPECT_EQ(p->spawn_count, 0);
  // An omitted offset becomes a point at (0, 0), while the omitted parts checked below stay null.
  ASSERT_TRUE(p->offset);
  EXPECT_EQ(p->offset->x, 0);
  EXPECT_EQ(p->offset->y, 0);
  EXPECT_FALSE(p->list_attacks || p->list_types || p->hard_loc || p->spawn_locs ||
               p->teleport_conditions || p->stats_up || p->graphicName || p->loc);
  EXPECT_EQ(p->shadow_size, 0);

  // The explicit nullopt values stand for the name, the nickname and the spawn type.
  auto unnamed = make<EnemyParams>(std::nullopt, 1, stats, nullptr, nullptr, nullptr, std::nullopt,
                                   std::nullopt);
  EXPECT_FALSE(unnamed->name) << "only the name keeps a missing text";
  EXPECT_EQ(unnamed->nickname, "");
  // Null stats are refused at construction, so callers have to supply a block even for a minimal
  // record.
  EXPECT_THROW(make<EnemyParams>("wolf", 1, nullptr), vellum::core::Error);
}

TEST(EnemyParams, ConstructionCopiesSomeArgumentsAndKeepsOthers) {
  auto p = complete();
  auto offset = KtPoint::get(7, 8);
  // These name the very lists held by p. Since q is given them too, a change made through them
  // reaches both records.
  auto locs = p->spawn_locs;
  auto conds = p->teleport_conditions;
  auto q = make<EnemyParams>("wolf", 1, cast<EnemyStats>(p->stats), p->list_attacks, p->list_types,
                             p->hard_loc, "", "", 0, offset, "", "", "", locs, "", conds);
  EXPECT_EQ(q->offset->x, 7);
  EXPECT_EQ(q->offset->y, 8);
  offset->x = 70;
  EXPECT_EQ(q->offset->x, 7) << "the offset argument is not kept";
  EXPECT_NE(q->list_attacks, p->list_attacks);
  // The copy goes deeper than the list: the attacks inside it are new objects as well.
  EXPECT_NE((*q->list_attacks)[0], (*p->list_attacks)[0]);
  EXPECT_NE(q->list_types, p->list_types);
  EXPECT_NE(q->hard_loc, p->hard_loc);
  EXPECT_EQ(*q->hard_loc, Point(5, 6));

  // Adding a second entry and clearing the conditions after construction separates sharing from
  // copying: a copied list would still hold one entry in both cases.
  locs->push_back(make<StructStringNumPoint>("cave", 1, pt(0, 0)));
  conds->clear();
  EXPECT_EQ(q->spawn_locs->size(), 2u) << "spawn_locs are kept by reference";
  EXPECT_TRUE(q->teleport_conditions->empty()) << "teleport_conditions are kept by reference";
}

TEST(EnemyParams, CopySharesNothing) {
  auto src = complete();
  auto c = src->copy();
  ASSERT_NE(c, src);
  EXPECT_EQ(c->name, "wolf");
  EXPECT_EQ(c->level, 1);
  EXPECT_EQ(c->nickname, "Wolf");
  EXPECT_EQ(c->spawn_type, "pup");
  EXPECT_EQ(c->spawn_count, 2);
  EXPECT_EQ(c->death_effect, "poof");
  EXPECT_EQ(c->flavor_text, "It howls.");
  EXPECT_EQ(c->flavor_name, "Wolf");
  EXPECT_EQ(c->sfx_death, "howl");
  EXPECT_EQ(c->alt_target, "tower");
  EXPECT_EQ(c->start_loc, "north");
  EXPECT_EQ(c->graphicName, "wolf_gfx");
  EXPECT_EQ(c->skinName, "grey");
  EXPECT_EQ(c->shadow_size, 1.5);
  // The source has neither of these set, so this only shows that copy() does not make them up.
  EXPECT_FALSE(c->graphics || c->loc);

  // Stat blocks.
  ASSERT_TRUE(cast<EnemyStats>(c->stats));
  EXPECT_NE(c->stats, src->stats);
  EXPECT_EQ(c->stats->hp, 50);
  // The type list inside the stat block is a separate object too; sharing it would let one
  // record's changes leak into the other.
  EXPECT_NE(cast<EnemyStats>(c->stats)->types, cast<EnemyStats>(src->stats)->types);
  ASSERT_TRUE(c->stats_up);
  EXPECT_NE(c->stats_up, src->stats_up);
  EXPECT_EQ(c->stats_up->hp, 5);

  // Attacks and the type list.
  ASSERT_EQ(c->list_attacks->size(), 1u);
  EXPECT_NE(c->list_attacks, src->list_attacks);
  auto ca = (*c->list_attacks)[0], sa = (*src->list_attacks)[0];
  EXPECT_NE(ca, sa);
  // Checked one level further down, because a copied attack could still point to the source's
  // stats.
  EXPECT_NE(ca->stats, sa->stats);
  EXPECT_EQ(ca->name, "bite");
  EXPECT_NE(c->list_types, src->list_types);
  EXPECT_EQ(*c->list_types, *src->list_types);

  // Points, the rectangle and the record lists.
  EXPECT_NE(c->hard_loc, src->hard_loc);
  // Pairs each copied point with its source. Both must exist before they are read; then they must
  // be different objects with equal coordinates. hard_loc has another point type and is compared
  // on its own above.
  const std::pair<Ref<KtPoint>, Ref<KtPoint>> points[] = {
      {c->offset, src->offset},
      {c->select_box_offset, src->select_box_offset},
      {c->select_box, src->select_box},
      {c->wave_offset, src->wave_offset},
      {c->menu_offset, src->menu_offset},
      {c->ui_offset, src->ui_offset},
      {c->number_offset, src->number_offset},
      {c->hp_offset, src->hp_offset},
      {c->shadow_offset, src->shadow_offset}};
  for (const auto& [a, b] : points) {
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->x, b->x);
    EXPECT_EQ(a->y, b->y);
  }
  EXPECT_NE(c->zone_box_rect, src->zone_box_rect);
  // The source rectangle is x 1, y 2, width 3, height 4.
  EXPECT_EQ(c->zone_box_rect->width, 3);
  EXPECT_EQ(c->zone_box_rect->height, 4);
  EXPECT_NE(c->list_colors, src->list_colors);
  EXPECT_EQ(*c->list_colors, *src->list_colors);

  ASSERT_EQ(c->spawn_locs->size(), 1u);
  EXPECT_NE(c->spawn_locs, src->spawn_locs);
  auto cl = (*c->spawn_locs)[0], sl = (*src->spawn_locs)[0];
  EXPECT_NE(cl, sl);
  // Three levels have to be new here: the list, its entry and the entry's point. The write to
  // pt->x further down would otherwise reach the source.
  EXPECT_NE(cl->pt, sl->pt);
  EXPECT_EQ(cl->str, "nest");
  EXPECT_EQ(cl->num, 2);
  EXPECT_EQ(*cl->pt, Point(3, 4));

  ASSERT_EQ(c->teleport_conditions->size(), 1u);
  EXPECT_NE((*c->teleport_conditions)[0], (*src->teleport_conditions)[0]);
  // The text form joins all three strings, so one comparison covers the whole entry.
  EXPECT_EQ((*c->teleport_conditions)[0]->toString(), "{hp:50:exit}");
  ASSERT_EQ(c->effect_offsets->size(), 1u);
  EXPECT_NE((*c->effect_offsets)[0]->pt, (*src->effect_offsets)[0]->pt);
  EXPECT_EQ((*c->effect_offsets)[0]->toString(), "{burn:(0,-10)}");
  ASSERT_EQ(c->multi_health->size(), 1u);
  EXPECT_NE((*c->multi_health)[0], (*src->multi_health)[0]);
  EXPECT_EQ((*c->multi_health)[0]->toString(), "{100,10}");

  // Changing the copy leaves the source, and the other way round.
  c->offset->x = 99;
  // The copy's list grows to three colours while the source must keep its two.
  c->list_colors->push_back(1);
  (*c->spawn_locs)[0]->pt->x = 99;
  c->stats->hp = 1;
  // Now the other direction: the source is changed, and the copy must keep x 32 and its single
  // type.
  src->select_box->x = 99;
  src->list_types->push_back("wolf");
  EXPECT_EQ(src->offset->x, 7);
  EXPECT_EQ(src->list_colors->size(), 2u);
  EXPECT_EQ((*src->spawn_locs)[0]->pt->x, 3);
  EXPECT_EQ(src->stats->hp, 50);
  EXPECT_EQ(c->select_box->x, 32);
  EXPECT_EQ(c->list_types->size(), 1u);
}

TEST(EnemyParams, CopyOfMissingPartsGivesMissingParts) {
  auto p = make<EnemyParams>("bat", 1, make<EnemyStats>());
  auto c = p->copy();
  EXPECT_FALSE(c->multi_health || c->effect_offsets || c->spawn_locs || c->teleport_conditions ||
               c->list_colors || c->zone_box_rect || c->select_box || c->stats_up ||
               c->list_attacks || c->hard_loc);
  // The offset is the exception, because the constructor already gave the source a point.
  ASSERT_TRUE(c->offset);

  // Assigning base stats is accepted by the field; the mismatch surfaces only when copy() is
  // called.
  p->stats = make<CreatureStats>();
  EXPECT_THROW(p->copy(), vellum::core::Error) << "a template's stats must be enemy stats";
}

TEST(EnemyParams, DestroyEmptiesSharedListsAndDestroysAttacks) {
  auto p = complete();
  // The helper leaves loc null, so it is set here; otherwise the later check that destroy() drops
  // it would prove nothing.
  p->loc = pt(1, 1);
  // These extra references keep the lists alive after destroy(), which makes it possible to tell
  // an emptied list from one the record merely let go of.
  auto locs = p->spawn_locs;
  auto conds = p->teleport_conditions;
  auto health = p->multi_health;
  auto colors = p->list_colors;
  auto attacks = p->list_attacks;
  auto attack = (*attacks)[0];
  auto types = p->list_types;
  auto spawnPoint = (*locs)[0];
  auto effects = p->effect_offsets;

  p->destroy();
  EXPECT_TRUE(locs->empty());
  EXPECT_TRUE(conds->empty());
  EXPECT_TRUE(health->empty());
  EXPECT_TRUE(colors->empty());
  EXPECT_TRUE(attacks->empty());
  // Because spawn_locs and teleport_conditions are shared with whoever passed them in, emptying
  // them in place is visible to those holders as well.
  EXPECT_EQ(p->spawn_locs, locs) << "the record keeps its emptied lists";
  EXPECT_EQ(p->list_attacks, attacks);
  // Attacks are treated as owned by the record: besides leaving the list, each loses its stats.
  // Anyone still holding one must expect a null stats field.
  EXPECT_FALSE(attack->stats) << "the attack was destroyed";
  ASSERT_TRUE(spawnPoint->pt) << "spawn entries are only removed";
  // The type list is only released, so another holder still sees its entry.
  EXPECT_EQ(types->size(), 1u);
  EXPECT_EQ(effects->size(), 1u) << "effect_offsets are dropped, not emptied";
  EXPECT_FALSE(p->stats || p->list_types || p->loc || p->offset || p->select_box ||
               p->zone_box_rect || p->hp_offset || p->effect_offsets);
  // Not everything is cleared: these parts, the name and the spawn count survive destroy().
  EXPECT_TRUE(p->stats_up && p->hard_loc && p->shadow_offset);
  EXPECT_EQ(p->name, "wolf");
  EXPECT_EQ(p->spawn_count, 2);
  // A second call has to get by with the fields the first one left null.
  p->destroy();
}

TEST(EnemyParams, TextForm) {
  auto p = make<EnemyParams>("wolf", 1, make<EnemyStats>());
  // Missing parts print as the word null, and the stats line shows the values of a freshly made
  // block.
  EXPECT_EQ(p->toString(),
            "EnemyParams{\n...name=wolf graphic=null loc=null\n stats=Stats{hp:1,psi:0,xp:0,atk:1,"
            "rng:1,spd:1,rgna:0,rgnm:0,eva:0,armra:0,armrm:0,defa:0,defm:0}\n}");
  p->loc = pt(1.5, -2);
  p->graphics = make<kite::editors::EntityGraphics>();
  // The graphic entry is taken from the graphics object, printed as its class name, and not from
  // this text.
  p->graphicName = "ignored";
  p->name = std::nullopt;
  p->stats = nullptr;
  // Coordinates print without needless decimals: 1.5 keeps its fraction, -2 has none.
  EXPECT_EQ(p->toString(),
            "EnemyParams{\n...name=null graphic=kite.editors.EntityGraphics loc=(x=1.5, y=-2)\n "
            "stats=null\n}");
}

TEST(EnemyAttackStats, ArgumentOrderAndCopy) {
  // Six different values, so any two swapped arguments would be noticed. The three base values
  // come first, then their _up counterparts in the same order.
  auto s = make<EnemyAttackStats>(1, 2, 3, 4, 5, 6);
  EXPECT_EQ(s->range, 1);
  EXPECT_EQ(s->damage, 2);
  EXPECT_EQ(s->cooldown, 3);
  EXPECT_EQ(s->range_up, 4);
  EXPECT_EQ(s->damage_up, 5);
  EXPECT_EQ(s->cooldown_up, 6);
  // The six position values are optional and default to 0.
  for (double v : {s->_x, s->_y, s->_z, s->x_up, s->y_up, s->z_up}) EXPECT_EQ(v, 0);

  auto full = make<EnemyAttackStats>(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
  auto c = full->copy();
  EXPECT_NE(c, full);
  // There is no field listing in this text, only the class name, so the fields are compared one by
  // one below.
  EXPECT_EQ(c->toString(), "com.corvanta.vexil.EnemyAttackStats");
  const double got[] = {c->range, c->damage,   c->cooldown,  c->_x,
                        c->_y,    c->_z,       c->x_up,      c->y_up,
                        c->z_up,  c->range_up, c->damage_up, c->cooldown_up};
  // Follows the order of `got`, not of the arguments. Index 3 is _x, the seventh argument, hence
  // 7; index 9 is range_up, the fourth argument, hence 4.
  const double want[] = {1, 2, 3, 7, 8, 9, 10, 11, 12, 4, 5, 6};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(got[i], want[i]) << "field " << i;
}

}  // namespace
}  // namespace com::corvanta::vexil
