// A listener that destroys the battle model in the middle of a step: the step ends without
// touching a creature the model let go (the enemies' pool destroys its enemies with the model),
// and every creature goes once the field is destroyed after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Error.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Zone.h"
#include "vexil/effects/ProjectileSprite.h"
#include "vexil/enums/DamageSignal.h"
#include "vexil/util/LocalTimerModule.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::core::WeakRef;

// Names the part of the step it is in.
struct PhasedModel : BattleModel {
  std::string phase;
  void updateEnemies(double dt) override {
    phase = "enemies";
    BattleModel::updateEnemies(dt);
  }
  void updateDefenders(double dt) override {
    phase = "defenders";
    BattleModel::updateDefenders(dt);
  }
  void updateCollisions(double dt) override {
    phase = "collisions";
    BattleModel::updateCollisions(dt);
  }
  bool inStep() const { return _inStep; }
};

// An enemies' shot that stays where it is put.
struct StillShot : ProjectileSprite {
  void updateFromModel(double) override {}
};

class BattleModelDestroyInStepTest : public test::BattleModelFixture {
 protected:
  void SetUp() override {
    BattleModelFixture::SetUp();
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  }
  // Destroys the battle once, from a listener inside the part named; the creature raising it
  // must outlive the listener.
  void destroyIn(const std::string& phase, CreatureSprite* raiser) {
    if (destroyed || m->phase != phase || !m->inStep()) return;
    destroyed = true;
    const WeakRef<CreatureSprite> weak = raiser->self<CreatureSprite>();
    m->destroy();
    raiserKept = !weak.expired();
  }
  Ref<PhasedModel> m;
  bool destroyed = false;
  bool raiserKept = false;
};

TEST_F(BattleModelDestroyInStepTest, AListenerDestroyingTheBattleMidStepEndsTheStepSafely) {
  struct Case {
    const char* name;
    const char* phase;
  };
  for (const Case c : {Case{"an enemy's signal in the enemies' pass", "enemies"},
                       Case{"a damage signal in the defenders' pass", "defenders"},
                       Case{"a defender's death in a collision", "collisions"}}) {
    SCOPED_TRACE(c.name);
    destroyed = raiserKept = false;
    m = battle<PhasedModel>("test_map", "easy");
    std::vector<WeakRef<CreatureSprite>> creatures;
    {
      // Rats beside the end, so that one reaches a node or the end within a few steps.
      for (int k = 0; k < 3; ++k) {
        auto rat = m->spawnEnemyManually("mire_rat", 1, "a");
        m->placeEnemy(rat, 17, 6, false);
        creatures.push_back(rat);
      }
      auto ox1 = m->placeDefender(ox, nullptr, 4, 3, false);
      auto bow = m->placeDefender(bow1, nullptr, 6, 3, false);
      creatures.push_back(ox1);
      creatures.push_back(bow);
      creatures.push_back(m->get__mcguffin());
      const std::string phase = c.phase;
      if (phase == "enemies") {
        m->signalEnemy->add(BattleModel::EnemySignal::Listener(
            [this](int32_t, Ref<EnemySprite> e) { destroyIn("enemies", e.get()); }));
      } else if (phase == "defenders") {
        m->signalDamage->add(
            BattleModel::DamageSignal::Listener([this](int32_t, double, Ref<CreatureSprite> who) {
              if (dynamic_cast<DefenderSprite*>(who.get())) destroyIn("defenders", who.get());
            }));
      } else {
        m->signalDefender->add(BattleModel::DefenderSignal::Listener(
            [this](enums::DefenderSignal event, Ref<DefenderSprite> d) {
              if (event == enums::DefenderSignal::START_KILL) destroyIn("collisions", d.get());
            }));
        // A deadly enemies' shot on the berserker.
        auto shot = make<StillShot>();
        shot->owner_type = "enemy";
        shot->owner = creatures[0].lock();
        shot->alive = shot->exists = true;
        shot->zone = Zone::make("circle", 4, 3, 0.5);
        shot->damage = 1e9;
        shot->chance_hit = 1;
        m->_projectiles->add(shot);
      }
    }
    m->startWaves();
    Ref<PhasedModel> running = m;
    for (int step = 0; step < 600 && !destroyed; ++step)
      ASSERT_NO_THROW(running->doUpdate(1.0 / 60));
    ASSERT_TRUE(destroyed) << "the listener never destroyed the battle";
    EXPECT_TRUE(raiserKept) << "the creature raising the signal was freed inside its listener";
    EXPECT_FALSE(running->inStep());
    EXPECT_FALSE(running->_enemies);
    EXPECT_FALSE(running->_defenders);
    // The screen destroys its field once the step is over.
    field->destroy();
    running = nullptr;
    m = nullptr;
    field = nullptr;
    model = nullptr;
    for (const auto& w : creatures) EXPECT_TRUE(w.expired()) << "a creature outlived its battle";
  }
}

TEST_F(BattleModelDestroyInStepTest, WhatTheModelLetGoInAStepLivesUntilItsEndThrownOrNot) {
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "a step that throws" : "a step that ends");
    m = battle<PhasedModel>("test_map", "easy");
    // A member only the model holds.
    WeakRef<DefenderSprite> member;
    {
      auto ally = make<DefenderSprite>();
      m->_allies->add(ally);
      member = ally;
    }
    bool keptInStep = false;
    m->_timer->timer("probe", 0, vellum::core::Callable<void()>([&] {
                       m->destroy();
                       keptInStep = !member.expired();
                       if (throws) throw vellum::core::Error("a broken callback");
                     }));
    if (throws)
      EXPECT_THROW(m->doUpdate(1.0 / 60), vellum::core::Error);
    else
      m->doUpdate(1.0 / 60);
    EXPECT_TRUE(keptInStep) << "freed while the step could still reach it";
    EXPECT_TRUE(member.expired()) << "held past the step's end";
    EXPECT_FALSE(m->inStep());
    field->destroy();
  }
}

TEST_F(BattleModelDestroyInStepTest, ADefenderOutlivingItsBattleRaisesItsNumbersIntoNothing) {
  m = battle<PhasedModel>("test_map", "easy");
  auto bow = m->placeDefender(bow1, nullptr, 3, 3, false);
  ASSERT_TRUE(bow);
  m->destroy();
  const WeakRef<BattleModel> gone = m;
  m = nullptr;
  model = nullptr;
  state->_model = nullptr;
  ASSERT_TRUE(gone.expired());
  // Its regeneration's number (and a miss) find no battle, and nothing of the freed one.
  bow->other_dodge = 2;
  EXPECT_NO_THROW(bow->updateRegen(1.0 / 60));
  EXPECT_NO_THROW(bow->evade());
  field->destroy();
}

}  // namespace
}  // namespace com::corvanta::vexil
