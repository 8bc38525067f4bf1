/*
 * Pins the attack records of creatures: flavours, plain attacks and enemy attacks, together with
 * the JSON helper for ranges, text and numbers. Records are built by constructor, from JSON or by
 * reflected name, then copied, levelled and destroyed. Refs compare by identity, so an unequal
 * pair with equal contents proves a deep copy, while an equal pair proves sharing. The tests are
 * independent of each other; the one that installs a trace listener also takes it out again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/core/Object.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/PosPoints.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/util/DynamicHelper.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::geom::Point;

using Json = DynamicHelper::Json;

// Starting from an explicit object makes an empty list give {} and not null, a difference the
// flavour tests rely on. If a key is repeated, the later value replaces the earlier one.
Json json(std::initializer_list<std::pair<const char*, Json>> entries) {
  Json object = Json::object();
  for (const auto& [k, v] : entries) object[k] = v;
  return object;
}

// The argument order is flavor, amount, time, rate, vs_type, amount2, if_target. Each value
// differs from the others, so swapping any two parameters breaks a check.
TEST(CreatureAttackFlavor, ConstructorOrderDiffersFromFieldOrder) {
  auto f = make<CreatureAttackFlavor>("burn", 5, 3, 1, "undead", 2, "other");
  EXPECT_EQ(f->flavor, "burn");
  EXPECT_EQ(f->amount, 5);
  EXPECT_EQ(f->time, 3);
  EXPECT_EQ(f->rate, 1);
  EXPECT_EQ(f->vs_type, "undead");
  EXPECT_EQ(f->amount2, 2) << "amount2 is the sixth argument";
  EXPECT_EQ(f->if_target, "other");
  // The text form leaves out amount2 and if_target, which is why those two are compared by field
  // here and again for the copy.
  EXPECT_EQ(f->toString(), "{f=burn,a=5,t=3,r=1,vs=undead}");
  EXPECT_EQ(make<CreatureAttackFlavor>("burn", 5, 3, 1)->toString(), "{f=burn,a=5,t=3,r=1,vs=}");

  auto empty = make<CreatureAttackFlavor>();
  EXPECT_EQ(empty->flavor, "");
  EXPECT_EQ(empty->vs_type, "");
  EXPECT_EQ(empty->if_target, "");
  EXPECT_EQ(empty->amount + empty->amount2 + empty->time + empty->rate, 0);

  auto c = f->copy();
  EXPECT_NE(c, f);
  EXPECT_EQ(c->amount2, 2);
  EXPECT_EQ(c->if_target, "other");
  EXPECT_EQ(c->toString(), f->toString());
  // Writing to the copy must leave the source at 5, or flavours held by separate attacks would
  // change together.
  c->amount = 9;
  EXPECT_EQ(f->amount, 5);
}

// A range such as "2-5" is settled while reading: the default takes the low end, 2, and a second
// argument of false takes the high end, 5. A plain "4" has the same value at both ends.
TEST(CreatureAttackFlavor, FromJsonReadsRangesAtEitherEnd) {
  const auto j = json({{"flavor", "poison"},
                       {"amount", "2-5"},
                       {"amount2", -3},
                       {"time", "4"},
                       {"rate", 0.5},
                       {"vs_type", "beast"},
                       {"if_target", "self"}});
  auto lo = CreatureAttackFlavor::fromJSON(j);
  EXPECT_EQ(lo->flavor, "poison");
  EXPECT_EQ(lo->amount, 2);
  EXPECT_EQ(lo->amount2, -3) << "a negative number is no range";
  EXPECT_EQ(lo->time, 4);
  EXPECT_EQ(lo->rate, 0.5);
  EXPECT_EQ(lo->vs_type, "beast");
  EXPECT_EQ(lo->if_target, "self");
  auto hi = CreatureAttackFlavor::fromJSON(j, false);
  EXPECT_EQ(hi->amount, 5);
  EXPECT_EQ(hi->amount2, -3);

  // Null, a bare string and an object without keys all yield a record at its defaults; none of
  // them throws or returns null.
  for (const Json& none : {Json(), Json("burn"), json({})}) {
    auto f = CreatureAttackFlavor::fromJSON(none);
    EXPECT_EQ(f->flavor, "") << none.dump();
    EXPECT_EQ(f->amount, 0);
    EXPECT_EQ(f->rate, 0);
  }
  // Here an empty text counts as absent, but text that cannot be parsed becomes NaN. The boolean
  // goes through its text "true" and so ends as NaN too. NaN is unequal even to itself, hence
  // isnan in place of a comparison.
  auto odd = CreatureAttackFlavor::fromJSON(json({{"amount", ""}, {"time", "x"}, {"rate", true}}));
  EXPECT_EQ(odd->amount, 0) << "an empty text takes the default";
  EXPECT_TRUE(std::isnan(odd->time));
  EXPECT_TRUE(std::isnan(odd->rate)) << "\"true\" is no number";
}

TEST(CreatureAttackFlavor, UpFromJson) {
  // The increments are read from the nested "up" object, not from the outer one. The range "1-2"
  // gives its low end, and the nested name is dropped.
  auto up = CreatureAttackFlavor::upFromJSON(
      json({{"flavor", "burn"}, {"up", json({{"flavor", "burn"}, {"amount", "1-2"}})}}));
  EXPECT_EQ(up->amount, 1);
  EXPECT_EQ(up->flavor, "") << "increments carry no flavour name";
  // An amount outside "up" is no increment: the 3 is ignored and the record stays at zero.
  auto none = CreatureAttackFlavor::upFromJSON(json({{"amount", 3}}));
  EXPECT_EQ(none->amount, 0);
  EXPECT_EQ(none->flavor, "");
  EXPECT_EQ(CreatureAttackFlavor::upFromJSON(Json())->amount, 0);
}

TEST(DynamicHelper, RangesVarsAndFloats) {
  // Each row holds a text and its low and high ends. The split falls on the first hyphen, so
  // "1-2-3" gives "1" and "2-3". A text that begins with a hyphen is not split, so "-1-4" comes
  // back whole at both ends.
  const std::pair<std::optional<std::string>, std::pair<std::string, std::string>> ranges[] = {
      {"2-5", {"2", "5"}},     {"-3", {"-3", "-3"}}, {"4", {"4", "4"}},
      {"1-2-3", {"1", "2-3"}}, {"", {"", ""}},       {"-1-4", {"-1-4", "-1-4"}}};
  for (const auto& [text, ends] : ranges) {
    EXPECT_EQ(DynamicHelper::getRangeVal(text, true), ends.first) << *text;
    EXPECT_EQ(DynamicHelper::getRangeVal(text, false), ends.second) << *text;
  }
  // Absent text gives an absent result, which differs from the empty text above that gives an
  // empty text.
  EXPECT_FALSE(DynamicHelper::getRangeVal(std::nullopt, true));

  // Values come back as text whatever their JSON type. A missing key gives the third argument, or
  // an empty text without one, and a null source behaves like a missing key.
  const auto j = json({{"n", 5}, {"m", -5}, {"b", true}, {"s", "x"}});
  EXPECT_EQ(DynamicHelper::jsonVar(j, "n"), "5");
  EXPECT_EQ(DynamicHelper::jsonVar(j, "m"), "-5");
  EXPECT_EQ(DynamicHelper::jsonVar(j, "b"), "true");
  EXPECT_EQ(DynamicHelper::jsonVar(j, "s", "d"), "x");
  EXPECT_EQ(DynamicHelper::jsonVar(j, "missing", "d"), "d");
  EXPECT_EQ(DynamicHelper::jsonVar(Json(), "n"), "");

  // Direct conversion differs from the flavour reader: true is 1 here, and an empty text is NaN
  // instead of a default. Text is read up to the first character that does not fit, so "3.5kg"
  // gives 3.5. Null and objects count as 0.
  EXPECT_EQ(DynamicHelper::toFloat(Json()), 0);
  EXPECT_EQ(DynamicHelper::toFloat(Json(2.5)), 2.5);
  EXPECT_EQ(DynamicHelper::toFloat(Json(true)), 1);
  EXPECT_EQ(DynamicHelper::toFloat(Json("3.5kg")), 3.5);
  EXPECT_TRUE(std::isnan(DynamicHelper::toFloat(Json(""))));
  EXPECT_EQ(DynamicHelper::toFloat(Json::object()), 0);
}

// The attack a thorns record reflects, built with the values the item specials give it.
Ref<CreatureAttack> thorns(const std::shared_ptr<CreatureAttack::Flavors>& flavors) {
  // The two 1s become priority and speed, the single true is single_target, and "clang" lands in
  // sfx, past a run of zeros and falses that are easy to miscount.
  return make<CreatureAttack>("thorns", "melee", 1, 1, "", nullptr, flavors, 0, 0, 0, 0, true,
                              false, false, 0, nullptr, "clang");
}

TEST(CreatureAttack, ConstructionCopiesTheFlavours) {
  auto burn = make<CreatureAttackFlavor>("burn", 5, 3, 1);
  auto flavors = std::make_shared<CreatureAttack::Flavors>(CreatureAttack::Flavors{burn});
  auto a = thorns(flavors);
  EXPECT_EQ(a->name, "thorns");
  EXPECT_EQ(a->type, "melee");
  EXPECT_EQ(a->anim, "");
  EXPECT_EQ(a->priority, 1);
  EXPECT_EQ(a->speed, 1);
  EXPECT_TRUE(a->single_target);
  EXPECT_FALSE(a->random_targets || a->is_pierce || a->isHeal || a->isHelp || a->isSpell);
  EXPECT_EQ(a->sfx, "clang");
  // Joining the four texts lets one comparison prove that each of them is empty.
  EXPECT_EQ(a->sfx_end + a->sfx_each + a->sfx_splash + a->sfx_pierce, "");
  EXPECT_EQ(a->chance_hit, 1.0);
  EXPECT_EQ(a->attack_mult, 1.0);
  EXPECT_EQ(a->alt_attack_mult, 1.0);
  EXPECT_FALSE(a->pjGfx || a->pos_points || a->splashDamageAttack);
  // The exclusion list begins as an empty list and not as null, so callers can append to it
  // straight away.
  ASSERT_TRUE(a->no_target);
  EXPECT_TRUE(a->no_target->empty());
  ASSERT_EQ(a->list_flavors->size(), 1u);
  // Both the list and its entries are new objects. The caller can go on changing its own list
  // without touching the attack.
  EXPECT_NE(a->list_flavors, flavors);
  EXPECT_NE((*a->list_flavors)[0], burn);
  EXPECT_EQ((*a->list_flavors)[0]->toString(), "{f=burn,a=5,t=3,r=1,vs=}");

  // Without flavours the list stays null; it is not replaced by an empty one, so readers of
  // list_flavors have to allow for null.
  EXPECT_FALSE(make<CreatureAttack>("x", "melee")->list_flavors);
  // A null entry makes the construction throw, so an attack with a hole in its flavour list is
  // never handed out.
  flavors->push_back(nullptr);
  EXPECT_THROW(thorns(flavors), vellum::core::Error);
}

// The source gets a value in every kind of member first: plain fields, lists of records, a list of
// names, position points and a nested attack. A member that copy() forgets then shows up as a
// default.
TEST(CreatureAttack, CopyAndDestroy) {
  auto flavors = std::make_shared<CreatureAttack::Flavors>(
      CreatureAttack::Flavors{make<CreatureAttackFlavor>("stun", 1)});
  auto a = thorns(flavors);
  a->isHeal = true;
  a->healType = "minor";
  a->shape = "circle";
  a->rate = 2;
  a->damage = 20;
  a->final_damage = 20;
  a->pos_points = make<PosPoints>(std::make_shared<Point>(0, -8), std::make_shared<Point>(0, 8),
                                  std::make_shared<Point>(-8, 0), std::make_shared<Point>(8, 0));
  a->list_effects = std::make_shared<CreatureAttack::Effects>(
      CreatureAttack::Effects{make<StructStringNumPair>("spark", 1)});
  a->no_target->push_back("ghost");
  a->splashDamageAttack = make<CreatureAttack>("", "splash");
  a->splash_mult = 0.5;

  auto c = a->copy();
  EXPECT_NE(c, a);
  EXPECT_TRUE(c->isHeal);
  EXPECT_EQ(c->healType, "minor");
  EXPECT_EQ(c->shape, "circle");
  EXPECT_EQ(c->rate, 2);
  EXPECT_EQ(c->sfx, "clang");
  // The source holds 20 here, yet the copy starts at 0. EnemyAttack behaves differently and
  // carries its final_damage over.
  EXPECT_EQ(c->final_damage, 0) << "level values wait for the level";
  EXPECT_NE(c->list_flavors, a->list_flavors);
  EXPECT_NE((*c->list_flavors)[0], (*a->list_flavors)[0]);
  EXPECT_NE(c->pos_points, a->pos_points);
  EXPECT_EQ(c->pos_points->toString(), a->pos_points->toString());
  EXPECT_NE((*c->list_effects)[0], (*a->list_effects)[0]);
  EXPECT_EQ((*c->list_effects)[0]->toString(), "(spark,1)");
  // For the name list the pointers must differ while the contents match; the second check compares
  // the strings themselves.
  EXPECT_NE(c->no_target, a->no_target);
  EXPECT_EQ(*c->no_target, *a->no_target);
  ASSERT_TRUE(c->splashDamageAttack);
  EXPECT_NE(c->splashDamageAttack, a->splashDamageAttack);
  EXPECT_EQ(c->splash_mult, 0.5);

  // These extra handles keep the list and the points alive after the attack lets go of them, so
  // their state can still be inspected.
  auto flavorList = a->list_flavors;
  auto pos = a->pos_points;
  a->destroy();
  // The list is emptied in place before it is dropped, so any other holder of the same list would
  // see it empty as well.
  EXPECT_TRUE(flavorList->empty());
  EXPECT_FALSE(pos->get_up()) << "the position points were destroyed";
  EXPECT_FALSE(a->list_flavors || a->pos_points || a->splashDamageAttack || a->no_target ||
               a->list_effects);
  // A second call finds every member null already and must do nothing.
  a->destroy();
  // The copy owns its own list and points, so destroying the source leaves them intact.
  EXPECT_EQ(c->list_flavors->size(), 1u);
  EXPECT_TRUE(c->pos_points->get_up());
}

// The value is base plus step times (level - 1): level 4 with base 5 and step 2 gives 5 + 3 * 2 =
// 11. Levels below 1 count as level 1, so 0 and -3 both give 5.
TEST(EnemyAttack, GetAttackStat) {
  struct Case {
    int32_t level;
    double expected;
  };
  for (const auto& c : {Case{1, 5}, Case{0, 5}, Case{-3, 5}, Case{2, 7}, Case{4, 11}})
    EXPECT_EQ(EnemyAttack::getAttackStat(c.level, 5, 2), c.expected) << c.level;
}

TEST(EnemyAttack, ConstructionAndCopy) {
  auto stats = make<EnemyAttackStats>(3, 10, 2, 1, 2.5, 0, 7);
  auto a = make<EnemyAttack>("spit", "spell", stats, 2, 1.5, "spit_anim", 3, true, "Acid Spit");
  // The attack keeps its own copy of the stats, so one stats record can serve to build several
  // attacks.
  EXPECT_NE(a->stats, stats);
  EXPECT_EQ(a->stats->damage, 10);
  EXPECT_TRUE(a->isSpell);
  EXPECT_TRUE(a->isHelp);
  EXPECT_TRUE(a->single_target);
  EXPECT_EQ(a->fancyName, "Acid Spit");
  EXPECT_EQ(a->spell_id, "");
  EXPECT_FALSE(a->graphic_id);
  EXPECT_EQ(a->CHANCE_COOL, 1.0);
  EXPECT_EQ(a->range, 3);
  EXPECT_EQ(a->min_level, 3);
  // isSpell follows from the type text, matched with its case: "Spell" does not count.
  EXPECT_FALSE(make<EnemyAttack>("spit", "Spell", stats)->isSpell);
  // Stats are required. The test of copy failures further down uses this same throw.
  EXPECT_THROW(make<EnemyAttack>("spit", "melee", nullptr), vellum::core::Error);

  // These members are set after construction, so the copy can only have them if copy() assigns
  // them itself.
  a->damage = 15;
  a->final_damage = 15;
  a->stat_x = 7;
  a->attack_lvl = 3;
  a->spell_id = "acid";
  a->graphic_id = "acid_gfx";
  a->list_flavors = std::make_shared<CreatureAttack::Flavors>(
      CreatureAttack::Flavors{make<CreatureAttackFlavor>("poison", 2)});
  a->list_effects = std::make_shared<CreatureAttack::Effects>();
  a->list_offsets = std::make_shared<EnemyAttack::Offsets>(
      EnemyAttack::Offsets{make<StructStringPoint>("bat", std::make_shared<Point>(1, 2))});

  auto c = cast<EnemyAttack>(a->copy());
  ASSERT_TRUE(c) << "an enemy attack copies to an enemy attack";
  EXPECT_NE(c->stats, a->stats);
  EXPECT_EQ(c->stats->_x, 7);
  // The levelled damage, final_damage and stat_x are carried over, but attack_lvl goes back to 0.
  // The level of a copy therefore cannot be used to tell which level its values belong to.
  EXPECT_EQ(c->damage, 15);
  EXPECT_EQ(c->final_damage, 15);
  EXPECT_EQ(c->stat_x, 7);
  EXPECT_EQ(c->attack_lvl, 0);
  EXPECT_EQ(c->range, 3);
  EXPECT_EQ(c->spell_id, "acid");
  EXPECT_EQ(c->graphic_id, "acid_gfx");
  EXPECT_EQ(c->fancyName, "Acid Spit");
  EXPECT_TRUE(c->isSpell && c->isHelp);
  // Only the pointer is passed on, unlike CreatureAttack::copy(), which clones each effect. A
  // change to this list through one attack is seen through the other.
  EXPECT_EQ(c->list_effects, a->list_effects) << "effects are shared";
  // Flavours and offsets are cloned entry by entry, and an offset's point is cloned as well, so
  // moving one attack's offset does not move the other's.
  EXPECT_NE((*c->list_flavors)[0], (*a->list_flavors)[0]);
  EXPECT_NE((*c->list_offsets)[0], (*a->list_offsets)[0]);
  EXPECT_NE((*c->list_offsets)[0]->pt, (*a->list_offsets)[0]->pt);

  // Held apart from the attack so that the emptied list and the destroyed entry can be looked at
  // afterwards.
  auto offset = (*a->list_offsets)[0];
  auto offsets = a->list_offsets;
  a->destroy();
  EXPECT_FALSE(a->stats || a->list_offsets);
  EXPECT_TRUE(offsets->empty());
  EXPECT_FALSE(offset->pt) << "offset entries are destroyed";
  EXPECT_EQ(c->stats->damage, 10);
}

TEST(CreatureAttack, RangeCoolDownKindAndText) {
  // A null flavour list is accepted, unlike a null entry inside a list.
  auto a = thorns(nullptr);
  EXPECT_EQ(a->toString(), "CAtk{thorns,melee,0} splashProjectile = false");
  EXPECT_FALSE(a->shape) << "no shape until the range is set";
  // Both radii reach half a unit past the given ranges: 3 becomes 3.5 and 1 becomes 1.5.
  a->setRange(3, 1, std::string("circle"));
  EXPECT_EQ(a->radius, 3.5);
  EXPECT_EQ(a->min_radius, 1.5);
  EXPECT_EQ(a->shape, "circle");
  a->splashProjectile = true;
  EXPECT_EQ(a->toString(), "CAtk{thorns,melee,3} splashProjectile = true");
  // One call sets both the running cooldown and its base value, and the two must agree afterwards.
  a->setCoolDown(2.5);
  EXPECT_EQ(a->coolDown, 2.5);
  EXPECT_EQ(a->base_cool, 2.5);
  auto c = a->copy();
  EXPECT_EQ(c->range, 3);
  EXPECT_EQ(c->min_radius, 1.5);
  EXPECT_EQ(c->coolDown, 2.5);
  EXPECT_EQ(c->base_cool, 2.5);
  EXPECT_FALSE(c->ready || c->pending || c->available) << "a copy starts cooling";

  struct Case {
    const char* type;
    const char* kind;
  };
  // Both "melee" and "splash" count as melee, and the three projectile types as range. Anything
  // else gives an empty text, including "Melee", because case matters.
  for (const Case& k : {Case{"melee", "melee"}, Case{"splash", "melee"},
                        Case{"guided_projectile", "range"}, Case{"unguided_projectile", "range"},
                        Case{"spread_projectile", "range"}, Case{"heal_attack_all", ""},
                        Case{"spell", ""}, Case{"Melee", ""}})
    EXPECT_EQ(make<CreatureAttack>("x", std::string(k.type))->get_typeString(), k.kind) << k.type;
}

TEST(CreatureAttack, BothRecordsAreReachedByTheirTypeNames) {
  namespace r = vellum::core;
  auto made = r::Reflect::createInstance("com.corvanta.vexil.CreatureAttack");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->getClass().simpleName(), "CreatureAttack");
  // typeString is worked out from type on each reading, so setting the field by name is enough to
  // change it. It has no setter, and writing to it throws.
  r::Reflect::setField(*made, "type", Dynamic("spread_projectile"));
  r::Reflect::setField(*made, "coolDown", Dynamic(4.0));
  EXPECT_EQ(r::Reflect::getField(*made, "typeString"), Dynamic("range"));
  EXPECT_EQ(cast<CreatureAttack>(made)->coolDown, 4);
  EXPECT_THROW(r::Reflect::setField(*made, "typeString", Dynamic("melee")), r::Error);
  r::Reflect::callMethod(*made, "setCoolDown", {Dynamic(1.5)});
  EXPECT_EQ(r::Reflect::getField(*made, "base_cool"), Dynamic(1.5));

  auto flavor = r::Reflect::createInstance("com.corvanta.vexil.CreatureAttackFlavor");
  ASSERT_TRUE(flavor);
  EXPECT_EQ(flavor->getClass().simpleName(), "CreatureAttackFlavor");
  EXPECT_TRUE(r::Reflect::is<CreatureAttackFlavor>(flavor.get()));
  EXPECT_FALSE(r::Reflect::is<CreatureAttack>(flavor.get()));
  // Each text field receives its own name as its value, so two names registered against the wrong
  // fields would show in the text form below.
  for (const char* field : {"flavor", "vs_type", "if_target"})
    r::Reflect::setField(*flavor, field, Dynamic(std::string(field)));
  for (const char* field : {"amount", "amount2", "time", "rate"})
    r::Reflect::setField(*flavor, field, Dynamic(2.0));
  auto f = cast<CreatureAttackFlavor>(flavor);
  EXPECT_EQ(f->toString(), "{f=flavor,a=2,t=2,r=2,vs=vs_type}");
  EXPECT_EQ(f->amount2, 2);
  EXPECT_EQ(f->if_target, "if_target");
}

TEST(EnemyAttack, SetAttackLevelDerivesEveryValueFromTheStatsAgain) {
  // range 3 (+1), damage 10 (+2.5), cooldown 2 (-0.25), x 7 (+0.5)
  auto a = make<EnemyAttack>("spit", "melee",
                             make<EnemyAttackStats>(3, 10, 2, 1, 2.5, -0.25, 7, 0, 0, 0.5));
  EXPECT_EQ(a->shape, "circle");
  EXPECT_EQ(a->radius, 3.5) << "built at the base range";
  struct Case {
    int32_t level;
    double damage, range, cooldown, x;
  };
  // A second level after the first starts from the stats again.
  for (const auto& c : {Case{3, 15, 5, 1.5, 8}, Case{1, 10, 3, 2, 7}, Case{0, 10, 3, 2, 7}}) {
    a->setAttackLevel(c.level);
    // The level is stored as given, even 0, although the values derived for it are those of level
    // 1.
    EXPECT_EQ(a->attack_lvl, c.level);
    EXPECT_EQ(a->damage, c.damage) << c.level;
    EXPECT_EQ(a->final_damage, c.damage) << c.level;
    EXPECT_EQ(a->range, c.range) << c.level;
    EXPECT_EQ(a->radius, c.range + 0.5) << "the reach follows the range";
    EXPECT_EQ(a->min_radius, 0.5);
    EXPECT_EQ(a->coolDown, c.cooldown) << c.level;
    EXPECT_EQ(a->stat_x, c.x) << c.level;
  }
  // By name, as the reflection registry reaches it.
  vellum::core::Reflect::callMethod(*a, "setAttackLevel", {3});
  // The loop ended at level 0 with damage 10, so 15 can only come from the call made by name.
  EXPECT_EQ(a->damage, 15);
  auto copy = cast<EnemyAttack>(a->copy());
  EXPECT_EQ(copy->damage, 15) << "a copy keeps the levelled values";
  // The copy's reach is that of the base range, 3 + 0.5, although its damage is that of level 3.
  // Setting the level on the copy brings them together again.
  EXPECT_EQ(copy->radius, 3.5) << "but not the levelled reach";
}

TEST(EnemyAttack, EachStageOfACopyReportsItsOwnFailure) {
  std::string out;
  // The listener writes to a local string by reference, so it has to be removed before this test
  // returns.
  vellum::core::Trace::set([&](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
    out += v.asString() + "\n";
  });
  auto a = make<EnemyAttack>("bite", "melee", make<EnemyAttackStats>(1, 2, 3, 0, 0, 0));
  // An attack made outside the data loader has no position points: copied without a word.
  auto copy = cast<EnemyAttack>(a->copy());
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->pos_points);
  EXPECT_EQ(out, "");

  auto at = std::make_shared<Point>(1, 2);
  a->pos_points = make<PosPoints>(at, at, at, at);
  EXPECT_NE(cast<EnemyAttack>(a->copy())->pos_points, a->pos_points);
  a->stats = nullptr;  // the construction fails, and the two stages after it with it
  // The constructor's throw does not leave copy(): the caller gets a null Ref, and the reasons go
  // to the trace. Callers have to check the result.
  EXPECT_FALSE(a->copy());
  vellum::core::Trace::set({});
  // Each stage reports under its own label, so a failure in the first does not silence the later
  // ones. Only the start of each message is matched.
  for (const char* stage : {"[new EnemyAttack]", "[assign values]", "[pos_points.copy()]"})
    EXPECT_NE(out.find(std::string("EnemyAttack.copy() ") + stage), std::string::npos) << out;
}

}  // namespace
}  // namespace com::corvanta::vexil
