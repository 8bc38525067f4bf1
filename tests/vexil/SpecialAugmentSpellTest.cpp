/*
 * Checks the two specials that alter a hero's spells: one changes numbers and adds flavours and
 * actions, the other swaps a spell for another while keeping the old one's progress. Both are
 * built from JSON records and applied to spells registered through the fixture. The tests watch
 * above all which object is changed, since base spells are shared and a result must normally be a
 * copy.
 */
#include "vexil/spells/SpecialAugmentSpell.h"

#include "BattleSpecialsFixture.h"
#include "vexil/spells/SpecialReplaceSpell.h"
#include "vexil/spells/SpellAction.h"

namespace com::corvanta::vexil {
namespace {

using namespace testing;
using vellum::core::cast;

using SpellSpecialTest = BattleSpecialsTest;

// The keys are pasted behind the spell entry, so a non-empty text must begin with a comma.
Ref<SpecialAugmentSpell> augment(const std::string& keys) {
  return cast<SpecialAugmentSpell>(one(R"({"value":"AUGMENT_SPELL","spell":"zap")" + keys + "}"));
}

TEST_F(SpellSpecialTest, OperatorTextsChangeTheValues) {
  struct Case {
    const char* keys;
    double cost, cooldown, x;
  };
  // The base has cost 20, cooldown 4 and x 4. A plain number replaces, a signed text adds: 10
  // gives 10, "+10" gives 30. A negative number acts like a signed text, so -10 gives 20 - 10 =
  // 10.
  const Case cases[] = {
      {R"(,"cost":10)", 10, 4, 4},
      {R"(,"cost":"+10")", 30, 4, 4},
      {R"(,"cost":-10)", 10, 4, 4},
      {R"(,"cooldown":"x0.5")", 20, 2, 4},
      {R"(,"cooldown":"/2")", 20, 2, 4},
      {R"(,"x":"x2")", 20, 4, 8},
      {R"(,"COST":5)", 20, 4, 4},  // filed as written: only lower-case keys act
      {"", 20, 4, 4},
  };
  for (const Case& c : cases) {
    auto spell = addSpell("zap", 1, 3, 4, 0, 0, "20");
    spell->COOLDOWN_TIME = 4;
    auto changed = augment(c.keys)->apply(spell);
    EXPECT_EQ(changed->cost, c.cost) << c.keys;
    EXPECT_EQ(changed->COOLDOWN_TIME, c.cooldown) << c.keys;
    EXPECT_EQ(changed->_x, c.x) << c.keys;
    EXPECT_EQ(spell->cost, 20) << "the given spell is left alone";
  }
}

TEST_F(SpellSpecialTest, AddsFlavoursGrownPerLevelAndActions) {
  auto a = augment(R"(,"add_flavors":[{"flavor":"burn","amount":3,"up":{"amount":2}}],
      "add_actions":[{"verb":"damage","target_type":"enemy","damage":"x"}])");
  ASSERT_TRUE(a->addActions);
  ASSERT_EQ(a->addActions->size(), 1u);
  // The amount grows by 2 for each level above the first: 3 + 2 * (3 - 1) = 7 at level 3, and 3 at
  // level 1.
  for (auto [level, amount] : {std::pair{3.0, 7.0}, std::pair{1.0, 3.0}}) {
    auto spell = addSpell("zap", level, 3);
    // With false as second argument the given spell itself is changed and returned.
    auto changed = a->apply(spell, false);
    EXPECT_EQ(changed, spell);
    ASSERT_TRUE(spell->list_flavors);
    ASSERT_EQ(spell->list_flavors->size(), 1u);
    EXPECT_EQ(spell->list_flavors->at(0)->amount, amount) << level;
    // The spell gets copies, so clearing the special's lists or growing one spell's flavour cannot
    // reach another.
    EXPECT_NE(spell->list_flavors->at(0), a->addFlavors->at(0));
    ASSERT_TRUE(spell->spellActions);
    EXPECT_EQ(spell->spellActions->size(), 1u);
    EXPECT_NE(spell->spellActions->at(0), a->addActions->at(0));
  }
  a->destroy();
  EXPECT_TRUE(a->addFlavors->empty());
  EXPECT_TRUE(a->addActions->empty());
}

TEST_F(SpellSpecialTest, ReplacementKeepsTheOldSpellsNumbers) {
  // Numbers differ from those of the new spell throughout, so each expectation shows which spell a
  // field came from.
  auto old = addSpell("zap", 3, 5, 12, 3, 1, "20");
  old->COOLDOWN_TIME = 6;
  auto fresh = addSpell("global", 1, 2, 8, 45, 0.2, "y");
  fresh->type = "global";
  fresh->COOLDOWN_TIME = 30;
  auto r =
      cast<SpecialReplaceSpell>(one(R"({"value":"REPLACE_SPELL","old":"zap","new":"global"})"));
  ASSERT_TRUE(r);
  auto s = r->apply(hero);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->str_id, "global");
  EXPECT_EQ(s->type, "global");
  EXPECT_EQ(s->level, 3);
  EXPECT_EQ(s->max_level, 5);
  EXPECT_EQ(s->_x, 12);
  EXPECT_EQ(s->_y, 3);
  EXPECT_EQ(s->_z, 1);
  EXPECT_EQ(s->cost, 20);
  EXPECT_EQ(s->COOLDOWN_TIME, 6);
  EXPECT_NE(s, fresh);
  EXPECT_EQ(fresh->_x, 8);

  auto changed = cast<SpecialReplaceSpell>(one(
      R"({"value":"REPLACE_SPELL","old":"zap","new":"global","cost":"+10","x":"x2","cooldown":"=1"})"));
  // The operators work on the old spell's numbers: 20 + 10 = 30 and 12 * 2 = 24. The second
  // argument overrides the old level 3.
  auto t = changed->apply(hero, 2);
  EXPECT_EQ(t->cost, 30);
  EXPECT_EQ(t->_x, 24);
  EXPECT_EQ(t->COOLDOWN_TIME, 1);
  EXPECT_EQ(t->level, 2);

  auto unknown =
      cast<SpecialReplaceSpell>(one(R"({"value":"REPLACE_SPELL","old":"zap","new":"nope"})"));
  // An unknown new spell gives null and one logged line.
  EXPECT_EQ(unknown->apply(hero), nullptr);
  EXPECT_EQ(traced.size(), 1u);
}

}  // namespace
}  // namespace com::corvanta::vexil
