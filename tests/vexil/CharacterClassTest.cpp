/*
 * Checks how a CharacterClass is built, how it answers equipment and skill lookups, and what its
 * copy shares with it. Many checks are about identity: comparing two references shows whether the
 * very same object was kept or a new one was made. The class keeps the slot list it is given but
 * builds its own attack list without nulls. A copy gets new slots and a new attack list, while the
 * attack objects and the skill tree stay common to both, so destroying one must not harm the
 * other.
 */
#include "vexil/party/CharacterClass.h"

#include <gtest/gtest.h>

#include "vexil/creatures/CreatureAttack.h"
#include "vexil/items/ItemSlot.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillTree.h"

namespace com::corvanta::vexil {
namespace {

using enums::ItemClass;
using vellum::core::make;
using vellum::core::Ref;

// The heal flag is what makes a class holding this attack count as a healer.
Ref<CreatureAttack> attack(const std::string& name, bool heal) {
  auto a = make<CreatureAttack>(name);
  a->isHeal = heal;
  return a;
}

// The constructor and setAttacks take the list by shared pointer, so a test can pass nullptr as a
// case apart from an empty list.
std::shared_ptr<CharacterClass::Attacks> attacks(std::vector<Ref<CreatureAttack>> list) {
  return std::make_shared<CharacterClass::Attacks>(std::move(list));
}

TEST(CharacterClassTest, ConstructorDefaults) {
  auto slots = std::make_shared<CharacterClass::Slots>();
  // Only five arguments are given, so the range, text and targeting values checked below are
  // defaults.
  auto c = make<CharacterClass>("knight", "knight_gfx", slots, nullptr, 25.0);
  EXPECT_EQ(c->id, "knight");
  EXPECT_EQ(c->graphic, "knight_gfx");
  EXPECT_EQ(c->itemSlots, slots);  // the list itself
  EXPECT_EQ(c->cost_summon, 25);
  EXPECT_EQ(c->range_max, 1);
  EXPECT_EQ(c->range_min, 0);
  EXPECT_EQ(c->range_shape, "circle");
  EXPECT_EQ(c->blurb, "...");
  EXPECT_EQ(c->range_type, "");
  EXPECT_EQ(c->name, "knight");
  EXPECT_EQ(c->targetLogic, "normal");
  EXPECT_EQ(c->targetDefault, "first");
  // Neither a tree nor attacks were given, yet both exist and are empty, so code can walk them
  // without a null check.
  ASSERT_TRUE(c->skillTree);
  EXPECT_TRUE(c->skillTree->attacks->empty());
  ASSERT_TRUE(c->list_attacks);
  EXPECT_TRUE(c->list_attacks->empty());
  EXPECT_FALSE(c->isMcguffin || c->isAlly || c->isMinion || c->isHealer || c->isHidden ||
               c->isBig || c->isBoostable || c->showBoostBars);
  EXPECT_FALSE(c->default_sex || c->equip_weapon || c->equip_armor || c->equip_weapon_2 ||
               c->equip_armor_2);
  EXPECT_EQ(c->num_colors, 0);
  // Unlike the attack list, this one stays null by default, so a reader has to check it first.
  EXPECT_EQ(c->list_color_features, nullptr);
  EXPECT_EQ(c->toString(), "Class{knight}");
  // An empty name gives the id as well.
  EXPECT_EQ(
      make<CharacterClass>("k", "g", slots, nullptr, 1.0, 2.0, 0.5, "cone", "b", nullptr, "")->name,
      "k");
}

// Neighbouring arguments get different values, so a swapped pair fails: 4 against 1.5 for the
// range, "weakest" against "last" for the targeting.
TEST(CharacterClassTest, ConstructorTakesEveryArgumentInItsPlace) {
  auto tree = make<SkillTree>();
  auto c = make<CharacterClass>("k", "g", nullptr, nullptr, 30.0, 4.0, 1.5, "cone", "blurb", tree,
                                "Knight", "ranged", true, false, true, "weakest", "last");
  EXPECT_EQ(c->cost_summon, 30);
  EXPECT_EQ(c->range_max, 4);
  EXPECT_EQ(c->range_min, 1.5);
  EXPECT_EQ(c->range_shape, "cone");
  EXPECT_EQ(c->blurb, "blurb");
  EXPECT_EQ(c->skillTree, tree);
  EXPECT_EQ(c->name, "Knight");
  EXPECT_EQ(c->range_type, "ranged");
  EXPECT_TRUE(c->isMcguffin);
  EXPECT_FALSE(c->isAlly);
  EXPECT_TRUE(c->isMinion);
  EXPECT_EQ(c->targetLogic, "weakest");
  EXPECT_EQ(c->targetDefault, "last");
}

TEST(CharacterClassTest, SetAttacksSkipsNullsAndHealerSticks) {
  auto heal = attack("mend", true);
  auto hit = attack("hit", false);
  // The null entry is dropped and the rest close up, so heal moves from index 1 to index 0.
  auto c = make<CharacterClass>("k", "g", nullptr, attacks({nullptr, heal, hit}), 1.0);
  ASSERT_EQ(c->list_attacks->size(), 2u);
  EXPECT_EQ((*c->list_attacks)[0], heal);  // the objects themselves
  EXPECT_TRUE(c->isHealer);
  c->setAttacks(attacks({hit}));
  EXPECT_EQ(c->list_attacks->size(), 1u);
  // A healing attack sets isHealer, but replacing the list does not clear it, even when no healing
  // attack is left.
  EXPECT_TRUE(c->isHealer);
  c->setAttacks(nullptr);
  // A null list leaves an empty list behind, not a null pointer.
  ASSERT_TRUE(c->list_attacks);
  EXPECT_TRUE(c->list_attacks->empty());
  EXPECT_TRUE(c->isHealer);
}

// Class and type have to match in one and the same slot: armor of type "sword" is refused although
// both an armor slot and a "sword" slot exist.
TEST(CharacterClassTest, CanEquipMatchesClassAndExactType) {
  // Slots 1 and 3 given: a gap at slot 2.
  auto slots = std::make_shared<CharacterClass::Slots>(
      CharacterClass::Slots{make<ItemSlot>(ItemClass::Weapon, "sword"), nullptr,
                            make<ItemSlot>(ItemClass::Armor, "plate")});
  auto c = make<CharacterClass>("k", "g", slots, nullptr, 1.0);
  struct Case {
    ItemClass cls;
    std::optional<std::string> type;
    bool ok;
  };
  // "plate" sits behind the null slot, so the search must step over the gap. Case counts in the
  // type, and a missing type is no wildcard for a typed slot.
  for (const Case& e :
       {Case{ItemClass::Weapon, "sword", true}, Case{ItemClass::Armor, "plate", true},
        Case{ItemClass::Weapon, "Sword", false}, Case{ItemClass::Armor, "sword", false},
        Case{ItemClass::Weapon, std::nullopt, false}})
    EXPECT_EQ(c->canEquip(e.cls, e.type), e.ok) << e.type.value_or("null");
  // A slot without a type accepts an item without a type, as two missing values count as equal.
  auto untyped = make<CharacterClass>("k", "g",
                                      std::make_shared<CharacterClass::Slots>(CharacterClass::Slots{
                                          make<ItemSlot>(ItemClass::Accessory, std::nullopt)}),
                                      nullptr, 1.0);
  EXPECT_TRUE(untyped->canEquip(ItemClass::Accessory, std::nullopt));
}

TEST(CharacterClassTest, CopyKeepsGapsSharesTreeAndAttacks) {
  auto sword = make<ItemSlot>(ItemClass::Weapon, "sword");
  auto slots = std::make_shared<CharacterClass::Slots>(
      CharacterClass::Slots{sword, nullptr, make<ItemSlot>(ItemClass::Armor, "plate")});
  auto tree = make<SkillTree>();
  auto skill = make<Skill>();
  skill->name = "slash";
  tree->passives->push_back(skill);
  auto heal = attack("mend", true);
  auto c = make<CharacterClass>("k", "g", slots, attacks({heal}), 7.0, 3.0, 1.0, "cone", "b", tree,
                                "Knight", "melee", false, true, false, "t", "d");
  // None of these is a constructor argument. The four flags carry over to a copy, while
  // default_sex and num_colors go back to their defaults.
  c->isHidden = c->isBig = c->isBoostable = c->showBoostBars = true;
  c->default_sex = "male";
  c->num_colors = 3;
  auto d = c->copy();
  ASSERT_EQ(d->itemSlots->size(), 3u);
  // The slot objects are new, but each keeps its index, with the null still at 1.
  EXPECT_NE((*d->itemSlots)[0], sword);
  EXPECT_EQ((*d->itemSlots)[0]->type, "sword");
  EXPECT_EQ((*d->itemSlots)[1], nullptr);
  EXPECT_TRUE(d->canEquip(ItemClass::Armor, "plate"));
  EXPECT_EQ(d->skillTree, tree);
  // An unknown name gives a new skill on each call, so equal results also prove that "slash" was
  // found.
  EXPECT_EQ(d->getSkill("slash"), c->getSkill("slash"));
  EXPECT_NE(d->list_attacks, c->list_attacks);
  EXPECT_EQ((*d->list_attacks)[0], heal);
  EXPECT_TRUE(d->isHealer);
  EXPECT_TRUE(d->isHidden && d->isBig && d->isBoostable && d->showBoostBars && d->isAlly);
  EXPECT_EQ(d->name, "Knight");
  EXPECT_EQ(d->range_type, "melee");
  EXPECT_EQ(d->targetLogic, "t");
  EXPECT_EQ(d->targetDefault, "d");
  EXPECT_EQ(d->cost_summon, 7);
  EXPECT_FALSE(d->default_sex);
  EXPECT_EQ(d->num_colors, 0);

  // Destroying the copy leaves the shared tree and attacks to the original.
  d->destroy();
  // destroy drops the copy's own references and leaves the shared objects intact, which is why
  // heal still has its name below.
  EXPECT_EQ(d->skillTree, nullptr);
  EXPECT_EQ(d->list_attacks, nullptr);
  EXPECT_EQ(c->getSkill("slash"), skill);
  EXPECT_EQ(c->list_attacks->size(), 1u);
  EXPECT_TRUE(heal->name.has_value());
  // A second destroy has to cope with the fields that are already null.
  d->destroy();
  EXPECT_EQ(slots->size(), 3u);  // the slot list is left alone
}

// A miss returns a blank skill with maxLevel 0 instead of null, and a new one each time, so
// changing one result cannot affect another.
TEST(CharacterClassTest, GetSkillOfAnUnknownNameIsAFreshDefault) {
  auto c = make<CharacterClass>("k", "g", nullptr, nullptr, 1.0);
  auto a = c->getSkill("nothing");
  ASSERT_TRUE(a);
  EXPECT_NE(a, c->getSkill("nothing"));
  EXPECT_EQ(a->maxLevel, 0);
}

}  // namespace
}  // namespace com::corvanta::vexil
