// The rules' results of a battle trigger on the battle screen: the rule value each trigger
// hands on, the creature a result acts on (skipped when it is not on the field), "hit" on the
// creature alone and "splash" on the other side around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "vexil/SpellsFixture.h"
#include "vexil/battle/Rules.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/spells/TriggerHitResult.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

Ref<TriggerHitResult> result(const std::string& action, const std::string& target,
                             double damage, double radius = 0) {
  auto r = make<TriggerHitResult>();
  r->action = action;
  r->target = target;
  r->damage = damage;
  r->radius = radius;
  return r;
}

// Rules that keep what they were asked and answer the results given.
class AskedRules : public Rules {
 public:
  std::vector<std::pair<std::string, double>> asked;
  std::vector<vellum::core::Ref<TriggerHitResult>> answer;
  std::vector<vellum::core::Ref<TriggerHitResult>> checkTrigger(
      const std::string& trigger, double value, const vellum::core::Ref<Character>&,
      int32_t) override {
    asked.emplace_back(trigger, value);
    return answer;
  }
};

class State_BattleTriggerResultsTest : public test::SpellsFixture {};

TEST_F(State_BattleTriggerResultsTest, TriggersHandTheirRuleValueToTheRules) {
  auto rules = make<AskedRules>();
  screen->_rules = rules;
  struct Case {
    const char* trigger;
    std::vector<std::string> values;
    std::optional<double> value;  // none: not handed on; NaN: NaN
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"summon_defender", {"archer", "bow1"}, 0},
      {"just_placed_defender", {"archer", "bow1"}, 0},
      // A defender raises it with two values: no third, NaN.
      {"weak_defender", {"archer", "bow1"}, nan},
      {"weak_defender", {"archer", "bow1", "0.4"}, 0.4},
      {"weak_defender", {"archer", "bow1", "half"}, nan},
      {"spawn_enemy", {"mire_rat", "7"}, 0},
      {"enemy_approach_end", {"2.5", "7"}, 2.5},
      {"kill", {"1", "mire_rat"}, std::nullopt},
      {"select_defender", {"archer", "bow1"}, std::nullopt},
  };
  for (const Case& c : cases) {
    rules->asked.clear();
    screen->handOverToRules(c.trigger, c.values);
    if (!c.value) {
      EXPECT_TRUE(rules->asked.empty()) << c.trigger;
      continue;
    }
    ASSERT_EQ(rules->asked.size(), 1u) << c.trigger;
    EXPECT_EQ(rules->asked[0].first, c.trigger);
    if (std::isnan(*c.value))
      EXPECT_TRUE(std::isnan(rules->asked[0].second)) << c.trigger;
    else
      EXPECT_EQ(rules->asked[0].second, *c.value) << c.trigger;
  }
}

TEST_F(State_BattleTriggerResultsTest, AResultActsOnTheNamedCreatureOrIsSkipped) {
  auto rules = make<AskedRules>();
  screen->_rules = rules;
  rules->answer = {result("hit", "defender", 7), result("hit", "enemy", 7),
                   result("hit", "nobody", 7)};
  // Nobody of these on the field: nothing happens.
  screen->handOverToRules("summon_defender", {"archer", "bow1"});
  screen->handOverToRules("spawn_enemy", {"mire_rat", "no_such_id"});
  auto archer = m->placeDefender(bow1, nullptr, 2, 2, false);
  auto rat = enemy(5, 5);
  archer->health = rat->health = 50;
  const double ha = archer->health, hr = rat->health;
  screen->handOverToRules("summon_defender", {"archer", "bow1"});
  const double hit = archer->health;
  EXPECT_LT(hit, ha) << "only the defender result";
  EXPECT_EQ(rat->health, hr);
  ASSERT_TRUE(rat->unique_id);
  screen->handOverToRules("spawn_enemy", {"mire_rat", *rat->unique_id});
  EXPECT_LT(rat->health, hr);
  EXPECT_EQ(archer->health, hit);
}

TEST_F(State_BattleTriggerResultsTest, AHitStrikesTheCreatureAloneAndASplashTheOtherSide) {
  auto archer = m->placeDefender(bow1, nullptr, 2, 2, false);
  auto other = m->placeDefender(ox, nullptr, 3, 2, false);
  auto rat = enemy(4, 4), rat2 = enemy(6, 6);
  const Ref<CreatureSprite> all[] = {archer, other, rat, rat2};
  struct Case {
    const char* name;
    Ref<TriggerHitResult> r;
    Ref<CreatureSprite> around;
    // Which of archer, other, rat, rat2 lose health at once, and which a splash is fired at.
    std::vector<bool> hurt;
    std::vector<bool> splashed;
  };
  const Case cases[] = {
      {"hit without a linked spell", result("hit", "defender", 5), archer,
       {true, false, false, false}, {}},
      {"splash around a defender", result("splash", "defender", 5, 1000), archer,
       {false, false, false, false}, {false, false, true, true}},
      {"splash around an enemy", result("splash", "enemy", 5, 1000), rat,
       {false, false, false, false}, {true, true, false, false}},
      {"another action", result("heal", "defender", 5), archer, {false, false, false, false}, {}},
  };
  for (const Case& c : cases) {
    double before[4];
    for (int i = 0; i < 4; ++i) before[i] = all[i]->health = 50;
    sounds->played.clear();
    m->splashes.clear();
    screen->doSpecialTriggerResult(c.r, c.around);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(all[i]->health < before[i], c.hurt[i]) << c.name << " creature " << i;
    for (const auto& id : sounds->played)
      EXPECT_EQ(id.rfind("sfx ", 0), 0u) << c.name << ": no linked spell, no spell sound: " << id;
    if (c.splashed.empty()) {
      EXPECT_TRUE(m->splashes.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(m->splashes.size(), 1u) << c.name;
    const auto& splash = m->splashes[0];
    for (int i = 0; i < 4; ++i) {
      const bool in = std::find(splash.targets.begin(), splash.targets.end(), all[i]) !=
                      splash.targets.end();
      EXPECT_EQ(in, c.splashed[i]) << c.name << " creature " << i;
    }
    // The source is the creature, on its side of the call.
    EXPECT_EQ(splash.defender, std::dynamic_pointer_cast<DefenderSprite>(c.around)) << c.name;
    EXPECT_EQ(splash.enemy, std::dynamic_pointer_cast<EnemySprite>(c.around)) << c.name;
    EXPECT_EQ(splash.attack->shape, "circle");
    EXPECT_EQ(splash.attack->final_damage, 5);
    EXPECT_EQ(splash.attack->splash_radius, 1000);
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
