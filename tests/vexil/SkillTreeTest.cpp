/*
 * Builds small skill trees by hand and checks lookups by name and spell, requirements, level
 * stats, starting levels and teardown. A tree has two slot lists, attacks and passives, and a
 * `SkillLevels` record has two number lists in the same order, so a lookup finds the slot in the
 * tree and then reads that index in the record. The fixture gives each of its tests a fresh tree
 * and record to change freely; the other tests build their own objects.
 */
#include "vexil/party/SkillTree.h"

#include <gtest/gtest.h>

#include "vexil/party/Skill.h"
#include "vexil/party/SkillEntry.h"
#include "vexil/party/SkillLevels.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Pairs are pushed in the order given, so a repeated key stays in the list behind the first one.
Ref<Skill> skill(const std::string& name,
                 std::vector<std::pair<std::string, std::string>> info = {}) {
  auto s = make<Skill>();
  s->name = name;
  for (const auto& [a, b] : info) ArrayStringPair::push(s->skillInfo, a, b);
  return s;
}

// Changes the skill it is handed and returns the same object, so calls can be nested inside a list
// of slots.
Ref<Skill> withReqs(Ref<Skill> s, int32_t level, std::optional<std::string> req, int32_t reqLevel) {
  s->reqLvl = level;
  s->reqSkill = std::move(req);
  s->reqSkillLvl = reqLevel;
  return s;
}

// Attack slots: empty, "bolt", "both"; passives: "tough", "both", "keen".
class SkillTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree = make<SkillTree>();
    // The null first slot makes every search over the attacks step past an empty entry, and puts
    // "bolt" at index 1 rather than 0.
    tree->attacks->assign(
        {nullptr, skill("bolt", {{"spell", "zap"}}), withReqs(skill("both"), 3, "none", 0)});
    tree->passives->assign(
        {withReqs(skill("tough"), 2, "bolt", 2), skill("both"), withReqs(skill("keen"), 1, "", 1)});
    levels = make<SkillLevels>();
    // Read by slot: "bolt" is at 2 and attack "both" at 5; among the passives "tough" is at 1,
    // "both" at 4 and "keen" at 0.
    levels->attacks = {0, 2, 5};
    levels->passives = {1, 4, 0};
  }
  Ref<SkillTree> tree;
  Ref<SkillLevels> levels;
};

TEST_F(SkillTreeTest, LookupsByName) {
  struct Case {
    const char* name;
    const char* type;
    int32_t attack, passive, level;
  };
  // "both" has level 5 as an attack and 4 as a passive, so the expected 5 shows that attacks are
  // searched first. "Bolt" fails because case counts, and the empty name must not match the null
  // slot.
  for (const Case& c : {Case{"bolt", "attack", 1, -1, 2}, Case{"both", "attack", 2, 1, 5},
                        Case{"tough", "passive", -1, 0, 1}, Case{"keen", "passive", -1, 2, 0},
                        Case{"Bolt", "not found", -1, -1, -1}, Case{"", "not found", -1, -1, -1}}) {
    EXPECT_EQ(tree->GetSkillType(c.name), c.type) << c.name;
    EXPECT_EQ(tree->FindAttackIndex(c.name), c.attack) << c.name;
    EXPECT_EQ(tree->getAttackIndex(c.name), c.attack) << c.name;
    EXPECT_EQ(tree->FindPassiveIndex(c.name), c.passive) << c.name;
    EXPECT_EQ(tree->getPassiveIndex(c.name), c.passive) << c.name;
    EXPECT_EQ(tree->GetSkillLevel(c.name, levels.get()), c.level) << c.name;
  }
  // A name in both lists is the attack.
  EXPECT_EQ(tree->GetSkillByName("both"), (*tree->attacks)[2]);
  EXPECT_EQ(tree->GetSkillByName("keen"), (*tree->passives)[2]);
  // An unknown name: a new default skill each time, not added to the tree.
  auto a = tree->GetSkillByName("nothing");
  // `a` is still held here, so the second skill cannot reuse its address and the comparison really
  // tells two objects apart.
  EXPECT_NE(a, tree->GetSkillByName("nothing"));
  EXPECT_FALSE(a->name);
  EXPECT_EQ(tree->attacks->size(), 3u);
  // A record shorter than the tree reads 0.
  auto empty = make<SkillLevels>();
  EXPECT_EQ(tree->GetSkillLevel("both", empty.get()), 0);
  // -1 means the name is not in the tree, whatever the record holds; 0 means it is known but has
  // no recorded level.
  EXPECT_EQ(tree->GetSkillLevel("nothing", empty.get()), -1);
}

TEST_F(SkillTreeTest, RequirementChecks) {
  struct Case {
    const char* name;
    int32_t level;
    int32_t boltLevel;
    bool ok;
  };
  // "both" requires "none", so only its level 3 counts and bolt may be 0. "tough" needs level 2
  // and bolt at 2, and each of its failing rows misses just one of them. "keen" names an empty
  // skill, which is not the same as "none": it fails even at 9 and 9.
  for (const Case& c :
       {Case{"both", 3, 0, true}, Case{"both", 2, 0, false}, Case{"tough", 2, 2, true},
        Case{"tough", 2, 1, false}, Case{"tough", 1, 5, false}, Case{"keen", 9, 9, false},
        Case{"nothing", 99, 9, false}}) {
    // Slot 1 is "bolt", the skill that "tough" depends on.
    levels->attacks[1] = c.boltLevel;
    EXPECT_EQ(tree->CheckForReqs(c.name, c.level, levels.get()), c.ok) << c.name << c.level;
  }
}

TEST_F(SkillTreeTest, SkillBySpell) {
  EXPECT_EQ(tree->GetSkillBySpell("zap"), (*tree->attacks)[1]);
  EXPECT_EQ(tree->GetSkillBySpell("quake"), nullptr);
  // A skill with an empty "spell" property never matches an empty or absent spell.
  ArrayStringPair::push((*tree->attacks)[2]->skillInfo, "spell", "");
  // The property and the argument are equal strings here, so a plain comparison would wrongly
  // return "both".
  EXPECT_EQ(tree->GetSkillBySpell(""), nullptr);
  EXPECT_EQ(tree->GetSkillBySpell(std::nullopt), nullptr);
  // Passives are not searched.
  ArrayStringPair::push((*tree->passives)[0]->skillInfo, "spell", "heal");
  EXPECT_EQ(tree->GetSkillBySpell("heal"), nullptr);
}

TEST_F(SkillTreeTest, DestroyEmptiesTheListsButNotTheSkills) {
  auto bolt = (*tree->attacks)[1];
  // A second reference to the list, since the tree drops its own; it shows that the list was
  // emptied and not merely let go.
  auto attacks = tree->attacks;
  tree->destroy();
  EXPECT_EQ(tree->attacks, nullptr);
  EXPECT_EQ(tree->passives, nullptr);
  EXPECT_TRUE(attacks->empty());
  EXPECT_EQ(bolt->name, "bolt");
  // The lists are null by now, so a repeated call has to cope with that.
  tree->destroy();
}

TEST(SkillTest, DefaultsInfoAndFlavours) {
  auto s = make<Skill>();
  EXPECT_EQ(s->index, 0);
  EXPECT_EQ(s->maxLevel, 0);
  EXPECT_EQ(s->reqLvl, 0);
  EXPECT_EQ(s->reqSkillLvl, 0);
  EXPECT_EQ(s->reqBoost, 0);
  EXPECT_FALSE(s->name || s->locFlag || s->skillClass || s->reqSkill || s->posture);
  EXPECT_EQ(ArrayStringPair::pairLength(s->skillInfo), 0);
  // The level stats start as an empty list, while effects and flavours start as null, so code that
  // reads those two must check them first.
  ASSERT_TRUE(s->levelStats);
  EXPECT_TRUE(s->levelStats->empty());
  EXPECT_EQ(s->skillEffects, nullptr);
  EXPECT_EQ(s->defaultFlavors, nullptr);
  EXPECT_EQ(s->GetDefaultFlav("fire"), nullptr);

  ArrayStringPair::push(s->skillInfo, "type", "stat_boost");
  ArrayStringPair::push(s->skillInfo, "type", "spell");
  // With two "type" pairs the first one pushed wins; a key that is absent, or differs in case,
  // gives an empty string.
  EXPECT_EQ(s->GetInfo("type"), "stat_boost");
  EXPECT_EQ(s->GetInfo("Type"), "");
  auto fire = make<CreatureAttackFlavor>("fire", 3.0);
  auto fire2 = make<CreatureAttackFlavor>("fire", 5.0);
  s->defaultFlavors = std::make_shared<Skill::Flavors>(Skill::Flavors{fire, fire2});
  EXPECT_EQ(s->GetDefaultFlav("fire"), fire);
  EXPECT_EQ(s->GetDefaultFlav("ice"), nullptr);
}

TEST(SkillTest, LevelStats) {
  auto s = make<Skill>();
  for (const char* amount : {"1", "2", "3"}) {
    auto pairs = ArrayStringPair::_new();
    ArrayStringPair::push(pairs, "amount", amount);
    // A second "amount" in each level, which must stay hidden behind the first.
    ArrayStringPair::push(pairs, "amount", "shadowed");
    s->levelStats->push_back(pairs);
  }
  s->maxLevel = 3;
  struct Case {
    int32_t level;
    const char* name;
    const char* value;
  };
  // Levels count from 1, so level 3 reads the third entry. Level 0 and below give an empty string
  // for any name, while a level past the last entry, or a name the level lacks, gives the text
  // "null".
  for (const Case& c :
       {Case{0, "amount", ""}, Case{0, "cost", ""}, Case{-1, "amount", ""}, Case{1, "amount", "1"},
        Case{3, "amount", "3"}, Case{4, "amount", "null"}, Case{2, "cost", "null"}})
    EXPECT_EQ(s->GetLevelStat(c.level, c.name), c.value) << c.level << c.name;

  auto info = s->skillInfo;
  ArrayStringPair::push(info, "type", "x");
  s->skillEffects =
      std::make_shared<Skill::Effects>(Skill::Effects{make<StructStringNumPair>("time", 1.0)});
  s->defaultFlavors =
      std::make_shared<Skill::Flavors>(Skill::Flavors{make<CreatureAttackFlavor>("fire")});
  // The list and its first level are held apart from the skill, to show that `destroy` empties the
  // inner pairs as well as the outer list.
  auto levels = s->levelStats;
  auto first = (*levels)[0];
  s->destroy();
  EXPECT_EQ(ArrayStringPair::pairLength(info), 0);
  EXPECT_TRUE(levels->empty());
  EXPECT_EQ(ArrayStringPair::pairLength(first), 0);
  // Unlike the tree's lists, these stay in place after `destroy`, only emptied.
  ASSERT_TRUE(s->skillEffects && s->defaultFlavors);
  EXPECT_TRUE(s->skillEffects->empty());
  EXPECT_TRUE(s->defaultFlavors->empty());
}

TEST(SkillLevelsTest, StartingLevelsFollowTheTree) {
  auto tree = make<SkillTree>();
  for (int i = 0; i < 5; ++i) tree->attacks->push_back(skill("a" + std::to_string(i)));
  for (int i = 0; i < 3; ++i) tree->passives->push_back(skill("p" + std::to_string(i)));
  auto levels = make<SkillLevels>();
  // Set beforehand to show that `initializeToTree` leaves the old levels alone.
  auto old = std::make_shared<SkillLevels::Levels>(SkillLevels::Levels{7});
  levels->attacks_old = old;
  ArrayStringPair::push((*tree->attacks)[0]->skillInfo, "type", "stat_boost");
  levels->initializeToTree(*tree);
  // The first attack is a "stat_boost", so it starts at 1; the other slots start at 0, one for
  // each skill in the tree.
  EXPECT_EQ(levels->attacks, (SkillLevels::Levels{1, 0, 0, 0, 0}));
  EXPECT_EQ(levels->passives, (SkillLevels::Levels{0, 0, 0}));
  EXPECT_EQ(levels->attacks_old, old);
  // The hero's first attack is a spell: nothing starts learned.
  ArrayStringPair::setB((*tree->attacks)[0]->skillInfo, 0, "spell");
  // Run again on the same record, this replaces the levels: the earlier 1 is gone and the length
  // is still five.
  levels->initializeToTree(*tree);
  EXPECT_EQ(levels->attacks, (SkillLevels::Levels{0, 0, 0, 0, 0}));
  // With no attacks there is no first skill to look at, and both lists shrink to nothing.
  levels->initializeToTree(*make<SkillTree>());
  EXPECT_TRUE(levels->attacks.empty());
  EXPECT_TRUE(levels->passives.empty());
}

TEST(SkillLevelsTest, FromObjectAppends) {
  auto levels = make<SkillLevels>();
  EXPECT_TRUE(levels->attacks.empty());
  EXPECT_EQ(levels->attacks_old, nullptr);
  // A null value adds nothing and raises no error.
  levels->fromObject(Dynamic());
  auto only = Dynamic::map();
  only->set("passives", Dynamic(Dynamic::array({1, 2})));
  levels->fromObject(Dynamic(only));
  // Loading the same object twice doubles the passives to 1, 2, 1, 2, so a caller wanting a clean
  // load must start from an empty record. The missing "attacks" key leaves that list as it was.
  levels->fromObject(Dynamic(only));
  EXPECT_TRUE(levels->attacks.empty());
  EXPECT_EQ(levels->passives, (SkillLevels::Levels{1, 2, 1, 2}));
  auto both = Dynamic::map();
  both->set("attacks", Dynamic(Dynamic::array({3})));
  levels->fromObject(Dynamic(both));
  EXPECT_EQ(levels->attacks, (SkillLevels::Levels{3}));
  levels->attacks_old = std::make_shared<SkillLevels::Levels>(SkillLevels::Levels{1});
  auto old = levels->attacks_old;
  levels->destroy();
  EXPECT_TRUE(levels->attacks.empty() && levels->passives.empty() && old->empty());
  EXPECT_EQ(levels->attacks_old, nullptr);
}

TEST(SkillEntryTest, KeepsTypeIdAndLevelInOrder) {
  auto e = make<SkillEntry>("attack", "slash", 2);
  EXPECT_EQ(e->type, "attack");
  EXPECT_EQ(e->id, "slash");
  EXPECT_EQ(e->level, 2);
}

}  // namespace
}  // namespace com::corvanta::vexil
