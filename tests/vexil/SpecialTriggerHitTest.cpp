/*
 * Checks triggers, rule values and hit specials, whose numbers depend on the level and fields of a
 * linked spell. Each test registers the spell, builds the special from a JSON record and asks it
 * for a value for the hero. Value texts may name a spell field and change it with an operator
 * before growth per level is added. A link to an unknown spell gives the neutral result and one
 * logged line per special, however often it is asked.
 */
#include "vexil/data/OmniData.h"
#include "vexil/spells/SpecialTriggerHit.h"

#include <cmath>

#include "BattleSpecialsFixture.h"
#include "vexil/spells/SpecialRule.h"
#include "vexil/spells/SpecialTrigger.h"
#include "vexil/enums/SpecialRuleType.h"

namespace com::corvanta::vexil {
namespace {

using namespace testing;
using enums::SpecialRuleType;
using vellum::core::cast;

using TriggerTest = BattleSpecialsTest;

// The comma after the value is fixed, so at least one key must be passed.
Ref<SpecialTriggerHit> hit(const std::string& keys) {
  return cast<SpecialTriggerHit>(one(R"({"value":"TRIGGER_HIT",)" + keys + "}"));
}

TEST_F(TriggerTest, TriggerComparesTheEventValueWithTheAmount) {
  struct Case {
    const char* record;
    const char* event;
    double value;
    bool passes;
  };
  // The event name must match exactly, including case. "<" is strict, so 0.5 against 0.5 fails,
  // while ">=" passes and takes its amount as text. An unknown comparison never passes here.
  const Case cases[] = {
      {R"({"trigger":"spawn_enemy"})", "spawn_enemy", -123, true},  // always true by default
      {R"({"trigger":"spawn_enemy"})", "Spawn_Enemy", 0, false},
      {R"({"trigger":"weak_defender","comparison":"<","amount":0.5})", "weak_defender", 0.25, true},
      {R"({"trigger":"weak_defender","comparison":"<","amount":0.5})", "weak_defender", 0.5, false},
      {R"({"trigger":"weak_defender","comparison":">=","amount":"0.5"})", "weak_defender", 0.5,
       true},
      {R"({"trigger":"t","comparison":"false"})", "t", 0, false},
      {R"({"trigger":"t","comparison":"nonsense"})", "t", 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpecialTrigger::fromJSON(json(c.record))->check(c.event, c.value), c.passes)
        << c.record << " " << c.value;
  // The text is split into an operator and a number, stored in separate fields.
  auto t = SpecialTrigger::fromJSON(json(R"({"amount_up":"x2"})"));
  EXPECT_EQ(t->amountUp, 2);
  EXPECT_EQ(t->amountUpOperator, 2);  // MULTIPLY
}

TEST_F(TriggerTest, RuleValueRunsFromWorstToBest) {
  struct Case {
    double level, maxLevel;
    double value;
  };
  // With worst 10 and best 2 the value moves evenly over the levels: level 3 of 5 gives 10 - 8 * 2
  // / 4 = 6. Nothing is clamped, so level 7 of 5 gives 10 - 8 * 6 / 4 = -2. A maximum of 1 or 0
  // leaves no span to divide by and gives the worst value.
  const Case cases[] = {{3, 5, 6}, {1, 5, 10}, {5, 5, 2}, {7, 5, -2}, {3, 1, 10}, {3, 0, 10}};
  for (const Case& c : cases) {
    OmniData::OMNI->list_base_spells->clear();
    addSpell("ward", c.level, c.maxLevel);
    auto rule = cast<SpecialRule>(
        one(R"({"value":"RULE","rule":"psi_shield","worst":10,"best":"2","linked_spell":"ward"})"));
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->rule, SpecialRuleType::PSI_SHIELD);
    EXPECT_EQ(rule->getValue(hero), c.value) << c.level << " of " << c.maxLevel;
  }
  // With no linked spell there is no level to go by, so the worst value stands.
  auto unlinked = cast<SpecialRule>(one(R"({"value":"RULE","rule":"mute","worst":10,"best":2})"));
  EXPECT_EQ(unlinked->getValue(hero), 10);
  EXPECT_EQ(cast<SpecialRule>(one(R"({"value":"RULE","rule":"what"})"))->rule,
            SpecialRuleType::UNKNOWN);
}

TEST_F(TriggerTest, AnUnknownLinkedSpellIsLoggedOnceAndDoesNothing) {
  auto rule = cast<SpecialRule>(
      one(R"({"value":"RULE","rule":"mute","worst":10,"best":2,"linked_spell":"nope"})"));
  EXPECT_EQ(rule->getValue(hero), 10);
  // The repeated call checks that the warning is remembered per special; together with the hit
  // below, two lines result from four calls.
  EXPECT_EQ(rule->getValue(hero), 10);
  auto h = hit(R"("linked_spell":"nope","damage":12,"flavors":[{"flavor":"burn","amount":3}])");
  // The plain damage of 12 does not count when the link is named but unknown, unlike a hit that
  // names no link at all.
  EXPECT_EQ(h->getDamage(hero), 0);
  EXPECT_TRUE(h->getFlavors(hero).empty());
  ASSERT_EQ(traced.size(), 2u);
  EXPECT_NE(traced[0].find("RULE"), std::string::npos);
  EXPECT_NE(traced[0].find("\"nope\""), std::string::npos);
  EXPECT_NE(traced[1].find("TRIGGER_HIT"), std::string::npos);
}

TEST_F(TriggerTest, DamageGrowsPerLevelOfTheLinkedSpell) {
  struct Case {
    double level;
    double damage;
  };
  // Only whole levels above the first add damage: level 3 gives 12 + 2 * 3 = 18, and level 2.5
  // counts one increment, 12 + 3 = 15.
  for (const Case& c : {Case{3, 18}, Case{2.5, 15}, Case{1, 12}}) {
    OmniData::OMNI->list_base_spells->clear();
    addSpell("zap", c.level, 5);
    EXPECT_EQ(hit(R"("linked_spell":"zap","damage":12,"damage_up":"3")")->getDamage(hero), c.damage)
        << c.level;
  }
}

TEST_F(TriggerTest, DamageTextsNameSpellFields) {
  // Level 1 of 5 with x 4, y 6 and z 8; at level 1 no growth is added, so the results show the
  // value texts alone.
  addSpell("zap", 1, 5, 4, 6, 8);
  struct Case {
    const char* keys;
    double damage;
  };
  // The damage names a field and the key of that name changes it: "x2" gives 4 * 2 = 8, "/2" gives
  // 6 / 2 = 3. An operator or a range in the damage itself is no value and gives 0, while a
  // negative number is read as such.
  const Case cases[] = {
      {R"("damage":"x","x":"x2")", 8},
      {R"("damage":"x")", 4},
      {R"("damage":"y","y":"/2")", 3},
      {R"("damage":"z","z":"-1")", 7},
      {R"("damage":"level","level":"+4")", 5},
      {R"("damage":"+5")", 0},  // not a plain number
      {R"("damage":5)", 5},
      {R"("damage":"-2.5")", -2.5},
      {R"("damage":"2-6")", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hit(std::string(R"("linked_spell":"zap",)") + c.keys)->getDamage(hero), c.damage)
        << c.keys;
  // Without a linked spell plain numbers still count and spell fields are 0.
  EXPECT_EQ(hit(R"("damage":7,"damage_up":3)")->getDamage(hero), 7);
  EXPECT_EQ(hit(R"("damage":"x")")->getDamage(hero), 0);
}

TEST_F(TriggerTest, FlavoursTakeSpellFieldsAndGrowPerLevel) {
  addSpell("zap", 4, 5, 4, 6, 8);
  // Base and increment are resolved separately: the amount starts at 6 / 2 = 3, and time grows by
  // 8 * 0.5 = 4 for each level.
  auto h = hit(R"("linked_spell":"zap","flavors":[
      {"flavor":"burn","amount":"y","y":"/2","time":2,"up":{"amount":1,"time":"z","z":"x0.5"}},
      {"flavor":"chill","amount":"2-6","rate":"level"},
      {"flavor":"stun","amount":"x","x":"+1"}])");
  auto flavors = h->getFlavors(hero);
  ASSERT_EQ(flavors.size(), 3u);
  EXPECT_EQ(flavors[0]->flavor, "burn");
  EXPECT_EQ(flavors[0]->amount, 3 + 3 * 1);  // level 4: three increments
  EXPECT_EQ(flavors[0]->time, 2 + 3 * 4);
  EXPECT_EQ(flavors[1]->amount, 0);  // a range is no value text
  EXPECT_EQ(flavors[1]->rate, 4);
  EXPECT_EQ(flavors[2]->amount, 5);
  // Copies: the special's own base flavours stay as computed.
  ASSERT_TRUE(h->flavors);
  // Growth must land on the copies; if the base kept it, a second call would start from 6 in place
  // of 3.
  EXPECT_EQ(h->flavors->at(0)->amount, 3);
  EXPECT_NE(h->flavors->at(0), flavors[0]);
  // A hit without flavours returns an empty list.
  EXPECT_TRUE(hit(R"("linked_spell":"zap")")->getFlavors(hero).empty());
}

TEST_F(TriggerTest, ReadsItsKeys) {
  auto h = hit(
      R"("target":"enemy","action":"splash","radius":"1.5","damage":"abc","triggers":[{"trigger":"a"},{"trigger":"b"}])");
  EXPECT_EQ(h->target, "enemy");
  EXPECT_EQ(h->action, "splash");
  EXPECT_EQ(h->radius, 1.5);
  // Text that is neither a number nor a field name is kept as NaN in the parsed field.
  EXPECT_TRUE(std::isnan(h->damage));
  ASSERT_TRUE(h->triggers);
  EXPECT_EQ(h->triggers->size(), 2u);
  // A lone object where a list is expected leaves the triggers null; the action falls back to
  // "hit" when the key is absent.
  auto bare = hit(R"("triggers":{"trigger":"a"})");
  EXPECT_EQ(bare->action, "hit");
  EXPECT_FALSE(bare->triggers);
}

}  // namespace
}  // namespace com::corvanta::vexil
