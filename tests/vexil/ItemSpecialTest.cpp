/*
 * Checks how an item's special JSON turns into ability objects, and what those objects then do to
 * numbers, flavours and attacks. Many cases pass a JSON object through one(), which wraps it in an
 * envelope, runs ItemSpecial::fromJSON and returns the single ability as its base type. The test
 * then casts it to the class it expects and reads its fields or calls apply() or getThorns().
 * Tables hold the expected values, so a new input form usually needs just one more row. Tests on
 * destroy() and cloning fix which objects share data and which own a copy.
 */
#include "vexil/items/ItemSpecial.h"

#include <gtest/gtest.h>

#include <cmath>

#include "vellum/core/JsonReader.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/enums/Operator.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/SpecialAddFlavor.h"
#include "vexil/spells/SpecialAllFlavor.h"
#include "vexil/spells/SpecialAugmentFlavor.h"
#include "vexil/spells/SpecialAugmentSpell.h"
#include "vexil/spells/SpecialPlaceInteractive.h"
#include "vexil/spells/SpecialRandomFlavor.h"
#include "vexil/spells/SpecialReplaceSpell.h"
#include "vexil/spells/SpecialRule.h"
#include "vexil/spells/SpecialStat.h"
#include "vexil/spells/SpecialStrong.h"
#include "vexil/spells/SpecialThorns.h"
#include "vexil/spells/SpecialTriggerHit.h"
#include "vexil/spells/Thorns.h"

namespace com::corvanta::vexil {
namespace {

using enums::Operator;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using Json = DynamicHelper::Json;

Json json(const std::string& text) { return vellum::core::JsonReader::parse(text, 32); }

// The one ability of an envelope holding the object.
Ref<SpecialAbility> one(const std::string& object) {
  // The object text is pasted in as it stands, so it must be complete JSON with its braces.
  auto special = ItemSpecial::fromJSON(json("{\"values\":[" + object + "]}"));
  // Null stands for both a missing list and a dropped ability, which is why callers assert on the
  // result before reading it.
  if (!special->abilities || special->abilities->size() != 1) return nullptr;
  return special->abilities->front();
}

TEST(ItemSpecial, EnvelopeUniqueAndValues) {
  struct Case {
    const char* text;
    bool unique;
    int abilities;  // -1: no list
  };
  // Text for "unique" counts as true when it spells "true" in either case, and the number 1 counts
  // too, while "yes" does not. "values" gives a list as soon as it is an array, even if nothing in
  // it can be used: [1,"x",[]] leaves an empty list, but the text "stat" leaves none. A top-level
  // array is accepted and read as an envelope with nothing set.
  for (const Case& c : {Case{"{\"unique\":true}", true, -1}, Case{"{\"unique\":\"TRUE\"}", true, -1},
                        Case{"{\"unique\":1}", true, -1}, Case{"{\"unique\":\"0\"}", false, -1},
                        Case{"{\"unique\":\"false\"}", false, -1},
                        Case{"{\"unique\":\"yes\"}", false, -1}, Case{"{}", false, -1},
                        Case{"{\"values\":[]}", false, 0}, Case{"{\"values\":\"stat\"}", false, -1},
                        Case{"{\"values\":[1,\"x\",[]]}", false, 0},
                        Case{"[1,2]", false, -1}}) {
    auto special = ItemSpecial::fromJSON(json(c.text));
    EXPECT_EQ(special->unique, c.unique) << c.text;
    // No list and an empty list are different results, so the null case is tested apart from the
    // size.
    if (c.abilities < 0)
      EXPECT_EQ(special->abilities, nullptr) << c.text;
    else
      ASSERT_TRUE(special->abilities && int(special->abilities->size()) == c.abilities) << c.text;
  }
}

// Of the four entries, the second has an unknown name and the third has no "value" at all. Neither
// leaves a gap: inputs 0 and 3 end up at indexes 0 and 1.
TEST(ItemSpecial, UnknownAbilitiesAreDroppedAndTheRestKeepTheirOrder) {
  auto special = ItemSpecial::fromJSON(
      json(R"({"values":[{"value":"STAT"},{"value":"UNKNOWN"},{"stat":"hp"},{"value":"THORNS"}]})"));
  ASSERT_TRUE(special->abilities);
  ASSERT_EQ(special->abilities->size(), 2u);
  EXPECT_TRUE(cast<SpecialStat>((*special->abilities)[0]));
  EXPECT_TRUE(cast<SpecialThorns>((*special->abilities)[1]));
}

TEST(ItemSpecial, ValueTextPicksTheClass) {
  struct Case {
    const char* value;
    int32_t type;  // -1: dropped
  };
  // Names match whatever their case, and a hyphen or a space works like the underscore, so
  // "add-flavor" gives 4. A number is taken as the code itself, written as text or not, provided
  // it lies in 0 to 11: "2" gives 2, while "12" and "-1" are dropped. Names must match whole, so
  // "stats" is not read as "stat".
  for (const Case& c : {Case{"\"strong\"", 0}, Case{"\"THORNS\"", 1}, Case{"\"stat\"", 2},
                        Case{"\"augment_flavor\"", 3}, Case{"\"ADD_FLAVOR\"", 4},
                        Case{"\"add_flavor\"", 4}, Case{"\"Add_Flavor\"", 4},
                        Case{"\"add-flavor\"", 4}, Case{"\"add flavor\"", 4},
                        Case{"\"augment_spell\"", 5}, Case{"\"replace_spell\"", 6},
                        Case{"\"trigger_hit\"", 7}, Case{"\"all_flavor\"", 8},
                        Case{"\"random_flavor\"", 9}, Case{"\"rule\"", 10},
                        Case{"\"place_interactive\"", 11}, Case{"\"2\"", 2}, Case{"2", 2},
                        Case{"\"12\"", -1}, Case{"\"-1\"", -1}, Case{"\"unknown\"", -1},
                        Case{"\"stats\"", -1}, Case{"null", -1}}) {
    // The value goes in without added quotes, so that the table can tell the text "2" from the
    // number 2 and can also pass null.
    auto ability = one(std::string("{\"value\":") + c.value + "}");
    if (c.type < 0) {
      EXPECT_EQ(ability, nullptr) << c.value;
      continue;
    }
    // A failed ASSERT leaves the test function, so the rows after it are not run; the EXPECT
    // checks let the loop go on.
    ASSERT_TRUE(ability) << c.value;
    EXPECT_EQ(ability->type, c.type) << c.value;
  }
  // Each code makes its own class.
  EXPECT_TRUE(cast<SpecialStrong>(one(R"({"value":"strong"})")));
  EXPECT_TRUE(cast<SpecialAugmentFlavor>(one(R"({"value":"augment_flavor"})")));
  EXPECT_TRUE(cast<SpecialAddFlavor>(one(R"({"value":"add_flavor"})")));
  EXPECT_TRUE(cast<SpecialAugmentSpell>(one(R"({"value":"augment_spell"})")));
  EXPECT_TRUE(cast<SpecialReplaceSpell>(one(R"({"value":"replace_spell"})")));
  EXPECT_TRUE(cast<SpecialTriggerHit>(one(R"({"value":"trigger_hit"})")));
  EXPECT_TRUE(cast<SpecialAllFlavor>(one(R"({"value":"all_flavor"})")));
  EXPECT_TRUE(cast<SpecialRandomFlavor>(one(R"({"value":"random_flavor"})")));
  EXPECT_TRUE(cast<SpecialRule>(one(R"({"value":"rule"})")));
  EXPECT_TRUE(cast<SpecialPlaceInteractive>(one(R"({"value":"place_interactive"})")));
}

TEST(ItemSpecial, CommonKeys) {
  // A rule with no other keys shows the defaults that an ability gets when its envelope entry says
  // nothing more.
  auto plain = one(R"({"value":"rule"})");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->difficulty, "unknown");
  EXPECT_EQ(plain->psiTax, 0);
  EXPECT_FALSE(plain->noDescription);

  // The difficulty keeps its capital, unlike the ability name, which is matched without regard to
  // case. The tax may be numeric text, and the number 1 serves as a true flag.
  auto set = one(R"({"value":"rule","difficulty":"Hard","psi_tax":"2.5","no_description":1})");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->difficulty, "Hard");
  EXPECT_EQ(set->psiTax, 2.5);
  EXPECT_TRUE(set->noDescription);

  // Text that is no number does not drop the ability or fall back to the default 0. The tax
  // becomes NaN, which then spreads through any sum it enters.
  auto bad = one(R"({"value":"rule","psi_tax":"lots"})");
  ASSERT_TRUE(bad);
  EXPECT_TRUE(std::isnan(bad->psiTax));
}

TEST(ItemSpecial, SignedAmounts) {
  struct Case {
    const char* value;  // JSON
    int32_t op;
    // NaN marks the rows whose number can't be read, because NaN is a result the parser really
    // gives.
    double amount;  // NaN: not a number
  };
  const double nan = std::nan("");
  // The first character picks the operator and the rest is the amount, so "-0.25" gives SUBTRACT
  // with 0.25, not a negative number. Without a sign the operator is SET. JSON numbers follow the
  // same path: -2 becomes SUBTRACT 2 and 7 becomes SET 7. Capital "X" is not a multiply sign, so
  // "X1.5" is read whole as a number and gives SET with NaN. A lone "+" also ends as SET with NaN
  // rather than as ADD.
  for (const Case& c :
       {Case{"\"+5\"", Operator::ADD, 5}, Case{"\"-0.25\"", Operator::SUBTRACT, 0.25},
        Case{"\"x1.5\"", Operator::MULTIPLY, 1.5}, Case{"\"*1.5\"", Operator::MULTIPLY, 1.5},
        Case{"\"X1.5\"", Operator::SET, nan}, Case{"\"/2\"", Operator::DIVIDE, 2},
        Case{"\"=3\"", Operator::SET, 3}, Case{"\"7\"", Operator::SET, 7},
        Case{"7", Operator::SET, 7}, Case{"-2", Operator::SUBTRACT, 2},
        Case{"\"+\"", Operator::SET, nan}, Case{"\"\"", Operator::SET, nan},
        Case{"\"+0.0\"", Operator::ADD, 0}}) {
    // The key "a" is present in each row, so the third argument, the text to use by default, never
    // decides a result here.
    auto amount = SpecialAbility::signedAmount(json(std::string("{\"a\":") + c.value + "}"), "a",
                                               "+0.0");
    EXPECT_EQ(amount.op, c.op) << c.value;
    // NaN is unequal to itself, so EXPECT_EQ would fail even on the right result.
    if (std::isnan(c.amount))
      EXPECT_TRUE(std::isnan(amount.amount)) << c.value;
    else
      EXPECT_EQ(amount.amount, c.amount) << c.value;
  }
}

TEST(SpecialStat, AmountsOnAStatOfTen) {
  struct Case {
    const char* object;
    double result;
  };
  // Starting from 10, "x1.5" gives 15 and "/4" gives 2.5, so results are not rounded. A plain 3
  // replaces the stat instead of adding to it, as "=3" does. Without an amount the stat stays 10.
  for (const Case& c : {Case{R"("amount":"+3")", 13}, Case{R"("amount":"-3")", 7},
                        Case{R"("amount":"x1.5")", 15}, Case{R"("amount":"/4")", 2.5},
                        Case{R"("amount":"=3")", 3}, Case{R"("amount":"3")", 3},
                        Case{R"("amount":3)", 3}, Case{R"("other":1)", 10}}) {
    // The fixed part ends in a comma, so a row's text must supply at least one member for the JSON
    // to parse.
    auto stat = cast<SpecialStat>(one(std::string(R"({"value":"stat","stat":"attack",)") +
                                      c.object + "}"));
    ASSERT_TRUE(stat) << c.object;
    EXPECT_EQ(stat->stat, "attack");
    EXPECT_EQ(stat->apply(10), c.result) << c.object;
  }
}

// The order of abilities changes the outcome: (10 + 2) * 2 is 24, but 10 * 2 + 2 is 22. The list
// order kept by fromJSON therefore matters to whoever applies the abilities in turn.
TEST(SpecialStat, AbilitiesApplyOneAfterAnother) {
  auto add = cast<SpecialStat>(one(R"({"value":"stat","stat":"hp","amount":"+2"})"));
  auto twice = cast<SpecialStat>(one(R"({"value":"stat","stat":"hp","amount":"x2"})"));
  ASSERT_TRUE(add && twice);
  EXPECT_EQ(twice->apply(add->apply(10)), 24);
  EXPECT_EQ(add->apply(twice->apply(10)), 22);
}

TEST(SpecialStrong, ReadsItsInteraction) {
  auto evade = cast<SpecialStrong>(one(R"({"value":"strong","flavor":"Fire","type":"EVADE","amount":0.5})"));
  ASSERT_TRUE(evade && evade->interaction);
  EXPECT_EQ(evade->interaction->flavor, "Fire");
  // The type text is translated, not copied: "EVADE" is stored as the effect "dodge".
  EXPECT_EQ(evade->interaction->effect, "dodge");
  EXPECT_EQ(evade->interaction->amount, 0.5);

  // An interaction is made even when its keys are missing, so the pointer can be read, but its
  // amount is then NaN and not 0.
  auto bare = cast<SpecialStrong>(one(R"({"value":"strong"})"));
  ASSERT_TRUE(bare && bare->interaction);
  EXPECT_EQ(bare->interaction->effect, "none");
  EXPECT_EQ(bare->interaction->flavor, "");
  EXPECT_TRUE(std::isnan(bare->interaction->amount));
}

TEST(SpecialThorns, ReflectsPartOfTheDamageTaken) {
  // Here the flavour is a nested object, unlike add_flavor, where its keys stand beside "value".
  // The range "1-3" is reduced to its lower end, 1.
  auto thorns = cast<SpecialThorns>(
      one(R"({"value":"thorns","amount":0.5,"rate":2,"flavor":{"flavor":"pierce","amount":"1-3"}})"));
  ASSERT_TRUE(thorns && thorns->flavor);
  EXPECT_EQ(thorns->flavor->flavor, "pierce");
  EXPECT_EQ(thorns->flavor->amount, 1);

  // The special's amount turns into the record's damage multiplier, and the rate is passed on
  // unchanged.
  auto record = thorns->getThorns();
  EXPECT_EQ(record->damageMult, 0.5);
  EXPECT_EQ(record->rate, 2);
  EXPECT_EQ(record->vsTypes, nullptr);
  EXPECT_EQ(record->sound, "");
  // The reflected damage is the damage taken times the multiplier: 40 * 0.5 = 20, stored in both
  // damage fields.
  auto attack = CreatureAttack::thorns(*record, 40);
  EXPECT_EQ(attack->name, "thorns");
  EXPECT_EQ(attack->type, "melee");
  EXPECT_EQ(attack->damage, 20);
  EXPECT_EQ(attack->final_damage, 20);
  EXPECT_EQ(attack->priority, 1);
  EXPECT_EQ(attack->speed, 1);
  EXPECT_TRUE(attack->single_target);
  ASSERT_TRUE(attack->list_flavors);
  ASSERT_EQ(attack->list_flavors->size(), 1u);
  // The attack holds its own copy of the flavour.
  EXPECT_NE(attack->list_flavors->front(), thorns->flavor);
  EXPECT_EQ(attack->list_flavors->front()->toString(), thorns->flavor->toString());

  // Records are new each time and share the special's flavour; destroying one keeps it.
  auto other = thorns->getThorns();
  EXPECT_NE(other, record);
  // The two records hold the same flavour object, so a change made through one would show in the
  // other.
  EXPECT_EQ(other->flavors->front(), record->flavors->front());
  record->destroy();
  EXPECT_EQ(record->flavors, nullptr);
  ASSERT_TRUE(thorns->flavor);
  // Each record has its own list around the shared flavour, so destroying the first leaves the
  // second with its one entry.
  EXPECT_EQ(other->flavors->size(), 1u);
  // A second destroy() meets a list that is already null and must get through without a crash.
  record->destroy();
}

TEST(SpecialThorns, FlavourOtherThanAnObjectAndMissingNumbers) {
  // A text where an object is expected still yields a flavour, with an empty name and zero
  // numbers. The special's own missing amount and rate are NaN instead, so the two kinds of
  // default must not be mixed up.
  auto thorns = cast<SpecialThorns>(one(R"({"value":"thorns","flavor":"fire"})"));
  ASSERT_TRUE(thorns && thorns->flavor);
  EXPECT_EQ(thorns->flavor->flavor, "");
  EXPECT_EQ(thorns->flavor->amount, 0);
  EXPECT_EQ(thorns->flavor->time, 0);
  EXPECT_TRUE(std::isnan(thorns->amount));
  EXPECT_TRUE(std::isnan(thorns->rate));
  thorns->destroy();
  EXPECT_EQ(thorns->flavor, nullptr);
}

TEST(Thorns, TypeFilterIsKeptAsGiven) {
  auto types = std::make_shared<Thorns::Types>(Thorns::Types{"beast"});
  // The third argument is the multiplier, hence 3 * 2 = 6 below.
  auto record = make<Thorns>(std::make_shared<Thorns::Flavors>(), types, 2.0, 0.0);
  EXPECT_EQ(record->vsTypes, types);
  EXPECT_EQ(CreatureAttack::thorns(*record, 3)->damage, 6);
  record->destroy();
  // The record keeps the caller's list itself, so destroy() empties it for everyone who holds it.
  // Don't hand over a list that must outlive the record.
  EXPECT_TRUE(types->empty());
}

// The fixed arguments show up in the tables below as rate 0.5, vs_type "beast" and amount2 7;
// amount and time are chosen by the caller.
Ref<CreatureAttackFlavor> flavour(double amount, double time) {
  return make<CreatureAttackFlavor>(std::string("fire"), amount, time, 0.5, std::string("beast"),
                                    7.0);
}

TEST(SpecialAugmentFlavor, ChangesTheNumbersOfMatchingFlavours) {
  struct Case {
    const char* keys;
    double amount, amount2, rate, time;
    const char* vsType;
  };
  // Number keys must be in lower case: "Amount" and "AMOUNT2" change nothing, though "VS_Type" is
  // found as well as "vs_type". In the second row 5 * 2 gives 10 and 3 + 1 gives 4; in the fifth
  // only the rate moves, from 0.5 to 0.
  for (const Case& c : {Case{"", 5, 7, 0.5, 3, "beast"},
                        Case{R"(,"amount":"x2","time":"+1")", 10, 7, 0.5, 4, "beast"},
                        Case{R"(,"Amount":"x2")", 5, 7, 0.5, 3, "beast"},
                        Case{R"(,"amount":"x2")", 10, 7, 0.5, 3, "beast"},
                        Case{R"(,"AMOUNT2":"=1","rate":"-0.5")", 5, 7, 0, 3, "beast"},
                        Case{R"(,"vs_type":"undead")", 5, 7, 0.5, 3, "undead"},
                        Case{R"(,"VS_Type":"undead")", 5, 7, 0.5, 3, "undead"},
                        Case{R"(,"vs_type":"")", 5, 7, 0.5, 3, "beast"}}) {
    auto augment = cast<SpecialAugmentFlavor>(
        one(std::string(R"({"value":"augment_flavor","flavor":"fire")") + c.keys + "}"));
    ASSERT_TRUE(augment) << c.keys;
    EXPECT_EQ(augment->flavor, "fire");
    // Both maps have an entry for each of the four numbers even when the JSON names none, so code
    // may look them up without a check.
    for (const char* name : {"amount", "amount2", "rate", "time"})
      EXPECT_TRUE(augment->valueMap.count(name) && augment->operatorMap.count(name)) << name;
    // With false the flavour is changed in place, so each row builds a fresh one and starts from
    // the same numbers.
    auto f = augment->apply(flavour(5, 3), false);
    EXPECT_EQ(f->amount, c.amount) << c.keys;
    EXPECT_EQ(f->amount2, c.amount2) << c.keys;
    EXPECT_EQ(f->rate, c.rate) << c.keys;
    EXPECT_EQ(f->time, c.time) << c.keys;
    EXPECT_EQ(f->vs_type, c.vsType) << c.keys;
  }
}

TEST(SpecialAugmentFlavor, CloneLeavesTheArgumentAlone) {
  auto augment = cast<SpecialAugmentFlavor>(one(R"({"value":"augment_flavor","amount":"x2"})"));
  ASSERT_TRUE(augment);
  // A missing flavour key stays distinct from a name that was given, as the optional has no value.
  EXPECT_FALSE(augment->flavor.has_value());
  auto original = flavour(5, 3);
  // Without a second argument apply() works on a copy, so the original still has 5 while the
  // result has 10.
  auto changed = augment->apply(original);
  EXPECT_NE(changed, original);
  EXPECT_EQ(changed->amount, 10);
  EXPECT_EQ(original->amount, 5);
  // With false the same pointer comes back and the original itself is doubled.
  EXPECT_EQ(augment->apply(original, false), original);
  EXPECT_EQ(original->amount, 10);

  // An unreadable amount is found neither at parsing nor by an exception. It appears as NaN in the
  // flavour once the ability is applied.
  auto bad = cast<SpecialAugmentFlavor>(one(R"({"value":"augment_flavor","rate":"+many"})"));
  ASSERT_TRUE(bad);
  EXPECT_TRUE(std::isnan(bad->apply(original)->rate));
  bad->destroy();
  EXPECT_TRUE(bad->valueMap.empty());
}

TEST(SpecialAddFlavor, FlavourKeysStandInTheObject) {
  auto add = cast<SpecialAddFlavor>(
      one(R"({"value":"add_flavor","flavor":"frost","amount":"2-6","time":2,"vs_type":"beast"})"));
  ASSERT_TRUE(add && add->flavor);
  EXPECT_EQ(add->flavor->flavor, "frost");
  EXPECT_EQ(add->flavor->amount, 2);
  EXPECT_EQ(add->flavor->time, 2);
  EXPECT_EQ(add->flavor->vs_type, "beast");

  // As with thorns, a flavour object exists even when no key describes it.
  auto empty = cast<SpecialAddFlavor>(one(R"({"value":"add_flavor"})"));
  ASSERT_TRUE(empty && empty->flavor);
  EXPECT_EQ(empty->flavor->flavor, "");
  EXPECT_EQ(empty->flavor->amount, 0);
}

}  // namespace
}  // namespace com::corvanta::vexil
