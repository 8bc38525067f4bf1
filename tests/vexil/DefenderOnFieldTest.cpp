#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DefenderFixture.h"
#include "kite/animation/KtAnimationController.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/enums/TargetType.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillTree.h"
#include "vexil/spells/CreatureStats.h"

namespace com::corvanta::vexil::test {
namespace {

using enums::DefenderSignal;
using TT = enums::TargetType;

class DefenderOnFieldTest : public DefenderFixture {
 protected:
  // The berserker's cleave from its class's skill tree, at the levels of its data.
  Ref<CreatureAttack> cleave() {
    auto skill = cls("berserker")->skillTree->GetSkillByName("cleave");
    EXPECT_TRUE(skill);
    auto a = make<CreatureAttack>(std::string("cleave"), std::string(CreatureAttack::MELEE), 2.0);
    a->setSkill(skill);
    a->makeStatGrid(skill->levelStats);
    return a;
  }
  // The enemy the defender takes among these, offered in order as the battle offers them.
  Ref<CreatureSprite> choice(const Ref<DefenderSprite>& d, const std::vector<Ref<EnemySprite>>& all,
                             const Ref<CreatureAttack>& attack) {
    Ref<CreatureSprite> best;
    for (const auto& e : all)
      if (!best || d->isBetterTarget(e, best, attack)) best = e;
    return best;
  }
};

TEST_F(DefenderOnFieldTest, TheSampleBerserkerIsSummonedRanksTheRatsAndDiesWithItsSignals) {
  ox->skillLevels = learned({2});
  auto d = defender(ox, {cleave()});
  ASSERT_EQ(d->list_attacks->size(), 1u);
  auto attack = d->list_attacks->front();
  EXPECT_EQ(attack->get_skill_level(), 2);
  EXPECT_TRUE(attack->available);
  EXPECT_EQ(attack->coolDown, 1.1) << "the second row of the skill's stats";

  // Placed with its summoning, which ends within the battle's steps.
  EXPECT_EQ(model->placeDefender(nullptr, d, 6, 5, true), d);
  EXPECT_EQ(d->animation->get_name(), "summon_right");
  EXPECT_TRUE(d->spawning);
  EXPECT_TRUE(ox->get_onField());
  for (int i = 0; i < 60 && d->spawning; ++i) {
    model->update(1 / 60.0);
    d->update(1 / 60.0);
  }
  EXPECT_FALSE(d->spawning);
  EXPECT_EQ(d->animation->get_name(), "idle_right");

  // Three rats of the sample data: ahead and hale, behind and weak, a fast one between.
  std::vector<Ref<EnemySprite>> rats;
  for (int i = 0; i < 3; ++i) {
    auto rat = hub->factory_enemy->get("mire_rat", 1, "a", model, model->getSquareHeight());
    ASSERT_TRUE(rat);
    model->addEnemy(rat);
    rats.push_back(rat);
  }
  rats[0]->distanceToTarget = 3;
  rats[1]->distanceToTarget = 9;
  rats[2]->distanceToTarget = 6;
  rats[0]->health = rats[0]->cStats->hp;
  rats[1]->health = 1;
  rats[2]->health = rats[2]->cStats->hp / 2;
  rats[2]->mult_walk_speed = 3;
  struct Case {
    int32_t mode;
    size_t chosen;
  };
  for (const Case& c : {Case{TT::FIRST, 0}, Case{TT::LAST, 1}, Case{TT::STRONGEST, 0},
                        Case{TT::WEAKEST, 1}, Case{TT::FASTEST, 2}, Case{TT::HEAL, 0},
                        Case{TT::FIGHT, 0}, Case{TT::BOTH, 0}}) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(d->setTargetPriority(c.mode));
    EXPECT_EQ(choice(d, rats, attack), rats[c.chosen]);
  }
  // With "boss" off, the one boss among them goes last under the mode that liked it best.
  rats[2]->_types->push_back("boss");
  d->setTargetPriority(TT::FASTEST);
  d->setTargetOption(TT::BOSS, false);
  EXPECT_EQ(choice(d, rats, attack), rats[0]) << "fastest, but not the boss";

  // Rats bite it to death: every hit reports DAMAGED, the death START_KILL twice, the kill
  // END_KILL once, and the battle lets the hero go.
  signals.clear();
  auto bite = make<CreatureAttack>("gnaw", "melee");
  bite->final_damage = d->get_maxHealth() / 2 + 1;
  d->cStats->dodge = 0;
  d->fixDodge();
  d->hitByMelee(bite, rats[0]);
  d->hitByMelee(bite, rats[0]);
  EXPECT_TRUE(d->dying);
  EXPECT_EQ(std::count(signals.begin(), signals.end(), DefenderSignal::DAMAGED), 2);
  EXPECT_EQ(std::count(signals.begin(), signals.end(), DefenderSignal::START_KILL), 2);
  d->kill();
  EXPECT_EQ(std::count(signals.begin(), signals.end(), DefenderSignal::END_KILL), 1);
  EXPECT_EQ(signals.back(), DefenderSignal::END_KILL);
  EXPECT_FALSE(ox->get_onField());
  const auto left = model->getAllDefenders();
  EXPECT_EQ(std::find(left.begin(), left.end(), d), left.end()) << "the battle removed it";
  for (const auto& r : rats) r->destroy();
}

// Records the enemies offered to it.
class OfferedDefender : public DefenderSprite {
 public:
  template <typename T>
  using Ref = vellum::core::Ref<T>;
  std::vector<std::pair<Ref<CreatureSprite>, int32_t>> offered;
  void onOverlap(CreatureSprite& enemy, int32_t reach, const Ref<CreatureAttack>&) override {
    offered.emplace_back(enemy.self<CreatureSprite>(), reach);
  }
};

TEST_F(DefenderOnFieldTest, ALostMainTargetIsReplacedFromTheEnemiesInReach) {
  auto d = defender<OfferedDefender>(params(ox));
  model->placeDefender(nullptr, d, 6, 5, false);
  std::vector<Ref<EnemySprite>> rats;
  for (double x : {6.5, 15.0, 7.0}) {
    auto rat = hub->factory_enemy->get("mire_rat", 1, "a", model, model->getSquareHeight());
    model->addEnemy(rat);
    rat->currLoc->set(x, 5);
    rats.push_back(rat);
  }
  d->curr_target = rats[0];
  rats[0]->set_alive(false);
  d->checkTargetDead(make<CreatureAttack>("cleave", "melee"));
  EXPECT_FALSE(d->curr_target);
  std::vector<Ref<CreatureSprite>> offered;
  for (const auto& [enemy, reach] : d->offered) {
    offered.push_back(enemy);
    EXPECT_EQ(reach, -1) << "any reach";
  }
  EXPECT_EQ(offered, (std::vector<Ref<CreatureSprite>>{rats[2]})) << "the living rat in reach";
  for (const auto& r : rats) r->destroy();
}

}  // namespace
}  // namespace com::corvanta::vexil::test
