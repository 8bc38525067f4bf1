// Pooled sprites whose life ends inside a model step: an ended splash, a killed enemy, a carrier
// and a fallen defender are not handed out again by their pools before the step's end, so the
// removal queued for them never takes the creature their sprite has become off the field; and
// a step that throws leaves the model outside a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vellum/core/Error.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/effects/SplashEffect.h"
#include "vexil/util/LocalTimerModule.h"
#include "vexil/SplashFixture.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class BattleModelPoolTest : public test::SplashFixture {
 protected:
  // A splash of embers at the point, striking hard enough to kill what it hits.
  Ref<CreatureAttack> deadlySplash(double radius = 3) {
    auto a = make<CreatureAttack>(std::string("ember_splash"), std::string(CreatureAttack::SPLASH));
    a->splash_radius = radius;
    a->final_damage = a->alt_final_damage = 100000;
    a->chance_hit = 1;
    a->list_effects = fx({{"time", 0.2}, {"ember", 1}});
    return a;
  }
  void fire(const Ref<CreatureAttack>& attack, double x, double y,
            std::shared_ptr<BattleModel::SplashTargets> targets = nullptr) {
    m->fireSplash(nullptr, attack, targets, 0, make<kite::math::KtPoint>(x, y));
  }
  // Runs the callback inside the next model step (the model's timers run at its end).
  template <typename F>
  void duringAStep(F callback) {
    m->_timer->timer("probe", 0, vellum::core::Callable<void()>(std::move(callback)));
    m->doUpdate(1.0 / 60);
  }
  bool inRoster(const Ref<EnemySprite>& e) const {
    const auto& list = *m->_enemies->members;
    return std::find(list.begin(), list.end(), e) != list.end();
  }
  bool onTheField(const Ref<VEXILEntitySprite>& s) const {
    const auto& list = *field->_entities->members;
    return std::find(list.begin(), list.end(), s) != list.end();
  }
  int32_t standing(const std::string& name) const {
    int32_t n = 0;
    for (const auto& e : *m->_enemies->members)
      if (e && e->alive && !e->dying && e->name == name && onTheField(e)) ++n;
    return n;
  }
};

TEST_F(BattleModelPoolTest, ASplashEndedAndOneFiredInTheSameStepLeaveOneLivingSplash) {
  fire(deadlySplash(), 5, 5);
  auto first = std::dynamic_pointer_cast<SplashEffect>((*m->_splashEffects->members)[0]);
  ASSERT_TRUE(first);
  EXPECT_NO_THROW(duringAStep([&] {
    m->endSplashEffect(first);
    fire(deadlySplash(), 8, 5);
  }));
  EXPECT_EQ(m->_splashEffects->countLiving(), 1);
  ASSERT_EQ(m->_splashEffects->length, 1) << "the ended one left at the step's end";
  EXPECT_NE((*m->_splashEffects->members)[0], first) << "a destroyed splash is never set up again";
}

TEST_F(BattleModelPoolTest, AnEnemySpawnedInTheStepItsSpriteDiedInStaysOnTheField) {
  auto rat = m->spawnEnemyManually("mire_rat", 1, "a");
  ASSERT_TRUE(rat);
  Ref<EnemySprite> next;
  duringAStep([&] {
    rat->kill();
    next = m->spawnEnemyManually("mire_rat", 1, "a");
  });
  ASSERT_TRUE(next);
  EXPECT_NE(next, rat) << "the dead rat waits for its removal, out of the pool";
  EXPECT_TRUE(next->alive);
  EXPECT_TRUE(inRoster(next));
  EXPECT_TRUE(onTheField(next));
  EXPECT_FALSE(inRoster(rat));
  // Once the step is over the dead rat is free again.
  EXPECT_EQ(m->spawnEnemyManually("mire_rat", 1, "a"), rat);
}

TEST_F(BattleModelPoolTest, TwoCarriersDyingInOneStepReleaseAllTheirPassengers) {
  auto a = at(m->spawnEnemyManually("bog_hulk", 1, "a"), 5, 5);
  auto b = at(m->spawnEnemyManually("bog_hulk", 1, "a"), 5.5, 5);
  ASSERT_TRUE(a && b);
  // As one splash ending both: each death releases two rats, then kills the carrier.
  duringAStep([&] {
    a->showDeath(std::nullopt);
    b->showDeath(std::nullopt);
  });
  EXPECT_FALSE(inRoster(a));
  EXPECT_FALSE(inRoster(b));
  EXPECT_EQ(standing("mire_rat"), 4) << "two passengers each";
}

TEST_F(BattleModelPoolTest, ADefenderSummonedInTheStepAnotherFellInStaysOnTheField) {
  auto fallen = m->placeDefender(ox, nullptr, 4, 5, false);
  ASSERT_TRUE(fallen);
  Ref<DefenderSprite> summoned;
  duringAStep([&] {
    fallen->kill();
    summoned = m->placeDefender(bow1, nullptr, 6, 5, false);
  });
  ASSERT_TRUE(summoned);
  EXPECT_NE(summoned, fallen);
  EXPECT_TRUE(summoned->alive);
  EXPECT_EQ(field->getDefender(bow1), summoned);
  EXPECT_TRUE(onTheField(summoned));
  const auto& list = *m->_defenders->members;
  EXPECT_NE(std::find(list.begin(), list.end(), summoned), list.end());
  EXPECT_EQ(std::find(list.begin(), list.end(), fallen), list.end());
}

TEST_F(BattleModelPoolTest, AStepThatThrowsLeavesTheModelOutsideAStep) {
  auto rat = m->spawnEnemyManually("mire_rat", 1, "a");
  ASSERT_TRUE(rat);
  EXPECT_THROW(duringAStep([] { throw vellum::core::Error("a broken callback"); }),
               vellum::core::Error);
  // Outside a step a removal happens at once.
  m->removeEnemy(rat);
  EXPECT_FALSE(inRoster(rat));
  EXPECT_FALSE(onTheField(rat));
}

}  // namespace
}  // namespace com::corvanta::vexil
