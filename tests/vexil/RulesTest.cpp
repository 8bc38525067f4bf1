/*
 * Drives the collection of battle rules that abilities put in force, first with abilities written
 * as JSON, then with the shipped items. Each ability goes in through Rules::add, which sorts it by
 * kind; the queries then answer from what has been gathered. RulesTest checks each kind by itself,
 * while SampleItemRulesTest loads spells and items, puts the items on a hero and gathers by
 * difficulty. A spell is meant to pass through replaceSpell first and augmentSpell second, because
 * augments are looked up by the id that comes out of the replacement.
 */
#include "vexil/battle/Rules.h"

#include <cmath>

#include "BattleSpecialsFixture.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/app/DataLoader.h"
#include "vexil/enums/ItemClass.h"
#include "vexil/enums/SpecialAbilityType.h"
#include "vexil/enums/SpecialRuleType.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/spells/SpecialAllFlavor.h"
#include "vexil/spells/SpecialAugmentSpell.h"
#include "vexil/spells/SpecialPlaceInteractive.h"
#include "vexil/spells/SpecialRandomFlavor.h"
#include "vexil/spells/SpecialReplaceSpell.h"
#include "vexil/spells/TriggerHitResult.h"

namespace com::corvanta::vexil {
namespace {

using namespace testing;
using enums::SpecialAbilityType;
using enums::SpecialRuleType;
using vellum::core::cast;

class RulesTest : public BattleSpecialsTest {
 protected:
  Ref<Rules> rules = make<Rules>();
  // Parses one ability from its JSON text and adds it on behalf of the fixture's hero.
  void add(const std::string& object) { rules->add(one(object), hero); }
};

TEST_F(RulesTest, RulesAndPsiTax) {
  EXPECT_TRUE(rules->list().empty());
  // A rule that is not in force has the value NaN, so 0 stays free as a real value; compare with
  // isnan, since NaN equals nothing.
  EXPECT_TRUE(std::isnan(rules->getRuleValue(SpecialRuleType::MUTE)));
  add(R"({"value":"RULE","rule":"mute","worst":3,"psi_tax":0.6})");
  add(R"({"value":"RULE","rule":"MUTE","worst":5})");
  add(R"({"value":"ALL_FLAVOR","psi_tax":0.6})");
  EXPECT_TRUE(rules->hasRule(SpecialRuleType::MUTE));
  EXPECT_FALSE(rules->hasRule(SpecialRuleType::PSI_SHIELD));
  EXPECT_EQ(rules->getRuleValue(SpecialRuleType::MUTE), 5);  // the last one wins
  // The tax adds up over abilities of different kinds: 0.6 from the first mute rule and 0.6 from
  // the flavour. Replacing the rule's value with the second mute does not take back the first
  // one's tax.
  EXPECT_DOUBLE_EQ(rules->psiTax, 1.2);
  EXPECT_EQ(rules->list(), (std::vector<int32_t>{SpecialRuleType::MUTE}));
  add(R"({"value":"RULE","rule":"whatever"})");
  // An unrecognised name is kept as UNKNOWN and not dropped. It was added last but stands first,
  // so the list does not follow the order of adding.
  EXPECT_EQ(rules->list(), (std::vector<int32_t>{SpecialRuleType::UNKNOWN, SpecialRuleType::MUTE}));
  // Placement and the stat kinds are no battle rules.
  add(R"({"value":"STAT","stat":"hp","amount":"+1","psi_tax":1})");
  // The stat ability adds no rule, yet its tax is still counted: 1.2 + 1 = 2.2.
  EXPECT_DOUBLE_EQ(rules->psiTax, 2.2);
  rules->destroy();
  EXPECT_TRUE(rules->list().empty());
  EXPECT_TRUE(rules->allFlavors.empty());
}

TEST_F(RulesTest, TriggerHitsFireOnceEach) {
  addSpell("zap", 3, 5, 12, 3);
  // The same trigger is named twice on purpose: the ability must still give a single hit for one
  // event.
  add(R"({"value":"TRIGGER_HIT","linked_spell":"zap","target":"enemy","action":"splash","radius":1.5,
          "damage":"x","damage_up":2,"triggers":[{"trigger":"spawn_enemy"},{"trigger":"spawn_enemy"}],
          "flavors":[{"flavor":"burn","amount":1,"up":{"amount":1}}]})");
  add(R"({"value":"TRIGGER_HIT","damage":4,"triggers":[{"trigger":"weak_defender","comparison":"<","amount":0.5}]})");
  add(R"({"value":"TRIGGER_HIT","damage":9,"trigger":"spawn_enemy"})");  // no "triggers": never
  EXPECT_TRUE(rules->checkTrigger("nothing", 0, hero).empty());
  auto hits = rules->checkTrigger("spawn_enemy", 0, hero);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->action, "splash");
  // The hero's zap is at level 3 with an x of 12, and damage_up adds 2 for each level past the
  // first: 12 + 2 * 2 = 16. The burn grows the same way, 1 + 1 * 2 = 3.
  EXPECT_EQ(hits[0]->damage, 16);
  ASSERT_EQ(hits[0]->flavors.size(), 1u);
  EXPECT_EQ(hits[0]->flavors[0]->amount, 3);
  EXPECT_EQ(hits[0]->target, "enemy");
  EXPECT_EQ(hits[0]->radius, 1.5);
  EXPECT_EQ(hits[0]->linkedSpell, "zap");
  EXPECT_EQ(rules->checkTrigger("weak_defender", 0.25, hero).size(), 1u);
  // The comparison is strict, so a value equal to the limit of 0.5 does not fire.
  EXPECT_TRUE(rules->checkTrigger("weak_defender", 0.5, hero).empty());
  // At a requested level.
  EXPECT_EQ(rules->checkTrigger("spawn_enemy", 0, hero, 1).at(0)->damage, 12);
}

TEST_F(RulesTest, SpellChangesAlwaysGiveCopies) {
  auto zap = addSpell("zap", 2, 4, 12, 3, 0, "20");
  auto global = addSpell("global", 1, 2, 8, 45, 0, "30");
  auto blink = addSpell("blink", 1, 1, 2, 0, 0, "15");
  // Even with no rule in force the result is a new spell, so a caller may change it without
  // touching the hero's own.
  auto untouched = rules->augmentSpell(blink);
  EXPECT_NE(untouched, blink);
  EXPECT_EQ(untouched->cost, 15);
  auto unreplaced = rules->replaceSpell(blink, hero);
  EXPECT_NE(unreplaced, blink);
  EXPECT_EQ(unreplaced->str_id, "blink");

  add(R"({"value":"AUGMENT_SPELL","spell":"zap","cost":"+1"})");
  add(R"({"value":"AUGMENT_SPELL","spell":"zap","cost":"+1","x":"x2"})");
  add(R"({"value":"AUGMENT_SPELL","spell":"global","cost":"+100"})");
  EXPECT_TRUE(rules->hasSpellAug("zap"));
  EXPECT_FALSE(rules->hasSpellAug("Zap"));
  auto augmented = rules->augmentSpell(zap);
  // Augments on the same spell add up: 20 + 1 + 1 = 22 for the cost, and x doubles from 12 to 24.
  // The check on zap itself shows that the source spell keeps its cost.
  EXPECT_EQ(augmented->cost, 22);
  EXPECT_EQ(augmented->_x, 24);
  EXPECT_EQ(zap->cost, 20);

  add(R"({"value":"REPLACE_SPELL","old":"zap","new":"blink"})");
  add(R"({"value":"REPLACE_SPELL","old":"zap","new":"global","cost":"+5"})");
  ASSERT_TRUE(rules->hasSpellReplace("zap"));
  auto replaced = rules->replaceSpell(zap, hero);
  EXPECT_EQ(replaced->str_id, "global");  // the last replacement is in force
  // The change applies to the cost of the spell replaced, 20 + 5, not to global's own 30. The
  // level also comes from zap (2), not from global (1).
  EXPECT_EQ(replaced->cost, 25);
  EXPECT_EQ(replaced->level, 2);
  // Augments follow the id of the replacement.
  EXPECT_EQ(rules->augmentSpell(replaced)->cost, 125);

  // When the new spell cannot be found, the old one is handed back as a copy and one line is
  // traced.
  add(R"({"value":"REPLACE_SPELL","old":"blink","new":"unknown"})");
  auto kept = rules->replaceSpell(blink, hero);
  EXPECT_NE(kept, blink);
  EXPECT_EQ(kept->str_id, "blink");
  EXPECT_EQ(traced.size(), 1u);
}

TEST_F(RulesTest, FlavourRulesBySide) {
  EXPECT_FALSE(rules->hasAllFlavors("creature"));
  // The empty defender list must count as no flavours for that side, just as if it had been left
  // out.
  add(R"({"value":"ALL_FLAVOR","enemy":[{"flavor":"slow"}],"defender":[]})");
  add(R"({"value":"RANDOM_FLAVOR","base_rate":1,"defender":[{"flavor":"haste"}]})");
  struct Case {
    const char* side;
    bool all, random;
  };
  // "creature" is true when either side has flavours. Names match by exact case, so "Defender",
  // "Enemy" and an empty side find nothing.
  const Case cases[] = {{"enemy", true, false},   {"defender", false, true},
                        {"creature", true, true}, {"Defender", false, false},
                        {"Enemy", false, false},  {"", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(rules->hasAllFlavors(c.side), c.all) << c.side;
    EXPECT_EQ(rules->hasRandomFlavors(c.side), c.random) << c.side;
  }
  auto e = make<RecordingEnemy>();
  auto d = make<RecordingDefender>();
  // Both kinds are applied to both creatures, so a flavour landing on the wrong side would show up
  // as a second entry in its list.
  rules->applyAllFlavor(e.get());
  rules->applyAllFlavor(d.get());
  rules->applyRandomFlavor(d.get());
  rules->applyRandomFlavor(e.get());
  ASSERT_EQ(e->got.size(), 1u);
  EXPECT_EQ(e->got[0]->flavor, "slow");
  ASSERT_EQ(d->got.size(), 1u);
  EXPECT_EQ(d->got[0]->flavor, "haste");
}

// The shipped items, read as the start-up reads them, worn by the protected hero: the battle
// collects their abilities as the battle screen will, taking those of its difficulty.
class SampleItemRulesTest : public UserFoldersFixture {
 protected:
  // Walks the worn items in order. With rulesPass it returns the rules gathered; without it the
  // returned rules stay empty and the result is left in placements, each placing ability
  // overwriting the one before.
  Ref<Rules> collect(const std::string& difficulty, bool rulesPass) {
    auto rules = make<Rules>();
    for (const auto& item : *hero->items)
      for (const auto& ability : *item->specials) {
        // A difficulty of "unknown" marks an ability that counts at every difficulty; any other
        // must match exactly.
        if (ability->difficulty != "unknown" && ability->difficulty != difficulty) continue;
        const int32_t t = ability->type;
        // Relies on the numbering of the ability types: the battle rules form one unbroken range
        // from AUGMENT_SPELL to RULE.
        if (rulesPass && t >= SpecialAbilityType::AUGMENT_SPELL && t <= SpecialAbilityType::RULE)
          rules->add(ability, hero);
        if (!rulesPass && t == SpecialAbilityType::PLACE_INTERACTIVE)
          placements = cast<SpecialPlaceInteractive>(ability)->getPlacements(
              {kite::math::KtPoint::get(4, 5), kite::math::KtPoint::get(4, 6)}, hero);
      }
    return rules;
  }
  Ref<Character> hero = make<Character>();
  std::vector<SpecialPlaceInteractive::Placement> placements;
};

TEST_F(SampleItemRulesTest, TheHerosItemsPutTheirRulesInForce) {
  auto loader = make<DataLoader>(hub);
  loader->bakeSpells();
  loader->bakeItems();
  hub->party_data = make<PartyData>();
  ASSERT_TRUE(hub->list_base_spells);
  // Every base spell is set to level 2 of 3. The level 2 checked on the replacement further down
  // comes from here.
  for (const auto& s : *hub->list_base_spells) {
    s->level = 2;
    s->max_level = 3;
  }
  hero->items = std::make_shared<std::vector<Ref<Item>>>();
  using enums::ItemClass;
  // The items are pushed straight into the hero's list, so three rings at once are no obstacle.
  // Each must have a specials list, because collect() goes through it without a null check.
  for (auto [cls, type, level] :
       {std::tuple{ItemClass::Accessory, "ring", 1}, std::tuple{ItemClass::Accessory, "ring", 2},
        std::tuple{ItemClass::Accessory, "ring", 3}, std::tuple{ItemClass::NonEquip, "herb", 1},
        std::tuple{ItemClass::NonEquip, "herb", 2}, std::tuple{ItemClass::NonEquip, "herb", 3}}) {
    auto item = hub->itemIndex->getItem(cls, type, level);
    ASSERT_TRUE(item && item->specials) << type << level;
    hero->items->push_back(item);
  }

  auto normal = collect("normal", true);
  EXPECT_DOUBLE_EQ(normal->psiTax, 0.25);
  ASSERT_TRUE(normal->hasRule(SpecialRuleType::PSI_SHIELD));
  EXPECT_DOUBLE_EQ(normal->getRuleValue(SpecialRuleType::PSI_SHIELD), 1.5);  // 2 → 1 over 3 levels
  EXPECT_TRUE(normal->hasSpellAug("zap"));
  EXPECT_FALSE(normal->hasSpellReplace("zap"));  // the replacement counts in "hard" only
  EXPECT_TRUE(normal->hasAllFlavors("enemy"));
  EXPECT_FALSE(normal->hasAllFlavors("defender"));
  EXPECT_TRUE(normal->hasRandomFlavors("enemy"));
  ASSERT_EQ(normal->triggerHit.size(), 1u);

  Ref<Spell> zap;
  for (const auto& s : *hub->list_base_spells)
    if (s->str_id == "zap") zap = s;
  ASSERT_TRUE(zap);
  // Replacement comes first, as in battle order. On normal it only copies zap, and the augment
  // then takes 1 off the cost and multiplies x by 1.5.
  auto ready = normal->augmentSpell(normal->replaceSpell(zap, hero));
  EXPECT_EQ(ready->str_id, "zap");
  EXPECT_EQ(ready->cost, zap->cost - 1);
  EXPECT_EQ(ready->_x, zap->_x * 1.5);

  auto hits = normal->checkTrigger("spawn_enemy", 0, hero);
  ASSERT_EQ(hits.size(), 1u);
  // The expected figures are worked out from the loaded spell, not written as constants, so they
  // follow the spell's data.
  EXPECT_EQ(hits[0]->damage, zap->_x * 0.5 + 1);
  ASSERT_EQ(hits[0]->flavors.size(), 1u);
  EXPECT_EQ(hits[0]->flavors[0]->flavor, "stun");
  EXPECT_DOUBLE_EQ(hits[0]->flavors[0]->time, zap->_y / 3 + 0.25);
  EXPECT_EQ(normal->checkTrigger("enemy_approach_end", 0.25, hero).size(), 1u);
  EXPECT_TRUE(normal->checkTrigger("enemy_approach_end", 0.75, hero).empty());

  auto hard = collect("hard", true);
  ASSERT_TRUE(hard->hasSpellReplace("zap"));
  // The spell now goes by the id "global", and its x equals zap's loaded figure, without the
  // factor of 1.5 seen on normal.
  auto replaced = hard->augmentSpell(hard->replaceSpell(zap, hero));
  EXPECT_EQ(replaced->str_id, "global");
  EXPECT_EQ(replaced->level, 2);
  EXPECT_EQ(replaced->_x, zap->_x);
  EXPECT_FALSE(collect("Hard", true)->hasSpellReplace("zap"));  // letter case counts

  // The returned rules are dropped; this pass is run for the placements it leaves behind. The two
  // points given yield two placements in the same order, so the second stands at 4, 6.
  collect("normal", false);
  ASSERT_EQ(placements.size(), 2u);
  EXPECT_EQ(placements[0].asset, "ward");
  EXPECT_EQ(placements[1].x, 4);
  EXPECT_EQ(placements[1].y, 6);
}

}  // namespace
}  // namespace com::corvanta::vexil
