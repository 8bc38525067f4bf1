// The wave clock, spawning and the per-step creature updates of the battle model.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/addons/ui/KtUIState.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/battle/Rules.h"
#include "vexil/battle/qtree/FlatQuadTree.h"
#include "vexil/battle/qtree/QuadTree.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Zone.h"
#include "vexil/creatures/qtree/AABB.h"
#include "vexil/effects/ProjectileSprite.h"
#include "vexil/util/EggTimer.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

constexpr double STEP = 1.0 / 60;

// Records what the model tells the screen.
struct Heard {
  std::vector<std::string> ui;
  std::vector<std::vector<std::string>> tutorial;
  void listen(BattleModel& m) {
    m.signalUI->add([this](std::string name, vellum::core::Dynamic data) {
      ui.push_back(name == "can_send_next" ? name + (data.as<bool>() ? " true" : " false") : name);
    });
    m.signalTutorial->add([this](std::string name, std::vector<std::string> params) {
      params.insert(params.begin(), name);
      tutorial.push_back(params);
    });
  }
  int count(const std::string& what) const {
    int n = 0;
    for (const auto& u : ui) n += u == what;
    return n;
  }
};

class BattleModelWavesTest : public test::BattleModelFixture {
 protected:
  Ref<BattleModel> waves(const std::string& list) {
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/><start name=\"b\" x=\"0\" y=\"2\"/>"
             "<start name=\"c\" x=\"0\" y=\"8\"/>",
             list);
    auto m = battle("test_map", "easy");
    m->addRuleTimers(nullptr);
    heard.listen(*m);
    return m;
  }
  static std::string wave(int count, double rate, double wait, const std::string& loc = "a",
                          const std::string& type = "mire_rat") {
    return "<wave type=\"" + type + "\" count=\"" + std::to_string(count) + "\" level=\"1\" rate=\"" +
           std::to_string(rate) + "\" wait=\"" + std::to_string(wait) + "\" loc=\"" + loc + "\"/>";
  }
  Heard heard;
};

TEST_F(BattleModelWavesTest, TheWorkedExampleOfTheClock) {
  auto m = waves("<waves diff=\"easy\">" + wave(3, 2, 4) + wave(1, 1, 0) + "</waves>");
  m->doUpdate(STEP);
  EXPECT_EQ(m->wavesCount, 0);  // the clock waits for startWaves
  m->startWaves();
  EXPECT_EQ(saveRequests, 0);
  m->doUpdate(STEP);
  EXPECT_EQ(m->wavesCount, 1);
  EXPECT_EQ(m->_enemies->length, 0);
  EXPECT_EQ(saveRequests, 1);  // the first wave saves the game
  // The second wave is due wait + spawning time after the send.
  EXPECT_DOUBLE_EQ((*m->_inactive_waves)[0]->timeline_time, 4 + 1);
  m->doUpdate(STEP);
  EXPECT_EQ(m->_enemies->length, 1);
  std::vector<int> spawnedAt;
  for (int step = 3; step <= 100; ++step) {
    const int32_t before = m->_enemies->length;
    m->doUpdate(STEP);
    if (m->_enemies->length > before) spawnedAt.push_back(step);
  }
  EXPECT_EQ(spawnedAt, (std::vector<int>{32, 62}));
  auto first = (*m->_enemies->members)[0];
  EXPECT_EQ(first->unique_id, "mire_rat_w:1_0");
  EXPECT_EQ(first->wave_index, 0);
  EXPECT_EQ(first->ptr_wave, (*m->_active_waves)[0]);
  EXPECT_EQ(first->squareX, 0);
  EXPECT_EQ(first->squareY, 5);
  EXPECT_GE(first->walkOffsetX, -0.125);
  EXPECT_LE(first->walkOffsetX, 0.125);
  EXPECT_GE(first->walkOffsetY, -0.25);
  EXPECT_LE(first->walkOffsetY, 0);
  EXPECT_EQ(heard.tutorial[0], (std::vector<std::string>{"reach_wave", "0", "mire_rat", "3", "1"}));
  EXPECT_EQ(heard.count("update_selected_defender"), 1);
  EXPECT_FALSE(m->canSaveLayout());
  // Later waves save nothing.
  for (int step = 0; step < 400; ++step) m->doUpdate(STEP);
  EXPECT_EQ(m->wavesCount, 2);
  EXPECT_EQ(saveRequests, 1);
}

TEST_F(BattleModelWavesTest, OneEnemyAWaveStepAndTheEarlyCall) {
  auto m = waves("<waves diff=\"easy\">" + wave(1, 1, 3) + wave(2, 120, 0) + "</waves>");
  std::vector<bool> early;
  m->signalUI->add([&](std::string name, vellum::core::Dynamic data) {
    if (name == "can_send_next") early.push_back(data.as<bool>());
  });
  m->startWaves();
  m->doUpdate(STEP);  // nothing sent has enemies left: allowed; then the wave is sent
  m->doUpdate(STEP);  // spawned (false), and it had an enemy left (false)
  EXPECT_EQ(m->_enemies->length, 1);
  EXPECT_TRUE((*m->_active_waves)[0]->spawning);
  m->doUpdate(STEP);  // stops spawning: allowed again
  EXPECT_FALSE((*m->_active_waves)[0]->spawning);
  m->doUpdate(STEP);  // unchanged: not reported
  EXPECT_EQ(early, (std::vector<bool>{true, false, false, true}));
  // Called early, the 3 s left run ten times as fast.
  m->forceNextWave = true;
  int steps = 0;
  while (m->wavesCount < 2 && steps < 400) {
    m->doUpdate(STEP);
    ++steps;
  }
  EXPECT_NEAR(steps * STEP, 0.3, 2 * STEP);
  EXPECT_FALSE(m->forceNextWave);
  // A rate past the step still spawns one enemy a step.
  m->doUpdate(STEP);
  EXPECT_EQ(m->_enemies->length, 2);
  m->doUpdate(STEP);
  EXPECT_EQ(m->_enemies->length, 3);
}

TEST_F(BattleModelWavesTest, AnEmptyWaveAndTwoWavesDueTogether) {
  // Count 0: nothing spawns, spawning ends a step after the send, and the next wave is due
  // wait - 1 / rate after it.
  auto m = waves("<waves diff=\"easy\">" + wave(0, 1, 2) + wave(1, 1, 0) + wave(1, 1, 0) +
                 "</waves>");
  m->startWaves();
  m->doUpdate(STEP);
  ASSERT_EQ(m->wavesCount, 1);
  EXPECT_TRUE((*m->_active_waves)[0]->spawning);
  EXPECT_DOUBLE_EQ((*m->_inactive_waves)[0]->timeline_time, 2 - 1);
  m->doUpdate(STEP);
  EXPECT_FALSE((*m->_active_waves)[0]->spawning);
  EXPECT_EQ(m->_enemies->length, 0);
  // The second (wait 0, count 1) and the third fall due in the same step: the second is sent
  // in it, the third in the next.
  int steps = 2;
  while (m->wavesCount < 2 && steps < 200) {
    m->doUpdate(STEP);
    ++steps;
  }
  ASSERT_EQ(m->wavesCount, 2);
  EXPECT_NEAR(steps * STEP, 1 + STEP, 1e-9);
  EXPECT_DOUBLE_EQ((*m->_inactive_waves)[0]->timeline_time, 0);
  m->doUpdate(STEP);
  EXPECT_EQ(m->wavesCount, 3);
  EXPECT_EQ(heard.tutorial[1], (std::vector<std::string>{"reach_wave", "1", "mire_rat", "1", "1"}));
  EXPECT_EQ(heard.tutorial.back()[1], "2");
  EXPECT_EQ(saveRequests, 1);
}

TEST_F(BattleModelWavesTest, EndlessWavesAppendOneLevelStepHigherOnceTheMapsOwnAreOut) {
  auto m = waves("<waves diff=\"easy\" infinite=\"true\" lvl_up=\"1\">" + wave(1, 1, 0) +
                 wave(1, 1, 0) + "</waves>");
  ASSERT_EQ(m->infiniteLevelUp, 2);
  m->startWaves();
  int added = 0;
  m->signalUI->add([&](std::string name, vellum::core::Dynamic) { added += name == "add_wave"; });
  for (int k = 0; k < 600 && m->wavesCount < 4; ++k) m->doUpdate(STEP);
  ASSERT_EQ(m->wavesCount, 4);
  EXPECT_EQ(added, 4);
  // The schedule keeps its length: 4 from the map, one appended per send; used-up waves are
  // recycled out of the lists.
  EXPECT_EQ(m->_inactive_waves->size(), 4u);
  std::vector<int32_t> levels;
  for (const auto& w : *m->_inactive_waves) levels.push_back(w->level);
  // Waves 1 and 2 appended at their own levels, 3 and 4 two levels up.
  EXPECT_EQ(levels.back(), (*m->_active_waves).back()->level + 2);
}

TEST_F(BattleModelWavesTest, SpawningByHandAndAtSeveralStartLocations) {
  auto m = waves("<waves diff=\"easy\">" + wave(4, 60, 0, "a,b,c") + "</waves>");
  auto e = m->spawnEnemyManually("mire_rat", 2, "b");
  EXPECT_EQ(e->unique_id, "mire_rat_w:0_0");
  EXPECT_EQ(e->wave_index, 0);
  EXPECT_FALSE(e->ptr_wave);
  EXPECT_EQ(e->squareY, 2);
  EXPECT_EQ(e->level, 2);
  m->startWaves();
  for (int k = 0; k < 6; ++k) m->doUpdate(STEP);
  std::vector<int32_t> rows;
  for (const auto& enemy : *m->_enemies->members) rows.push_back(enemy->squareY);
  EXPECT_EQ(rows, (std::vector<int32_t>{2, 5, 2, 8, 5}));
}

TEST_F(BattleModelWavesTest, CreatureUpdatesFillTheQuadTree) {
  auto m = waves("<waves diff=\"easy\">" + wave(1, 1, 0) + "</waves>");
  struct Counting : EnemySprite {
    int model = 0, evenIfDying = 0;
    void updateFromModel(double) override { ++model; }
    void updateFromModelEvenIfDying(double) override { ++evenIfDying; }
  };
  auto live = make<Counting>();
  auto dying = make<Counting>();
  auto dead = make<Counting>();
  dying->dying = true;
  dead->alive = false;
  for (const auto& e : {live, dying, dead}) {
    e->zone = make<Zone>(e);
    m->addEnemy(e);
  }
  m->placeEnemy(live, 3, 4, false);
  auto shot = make<ProjectileSprite>();
  shot->owner_type = "tower";
  shot->currLoc->set(5, 5);
  m->_projectiles->add(shot);
  auto gone = make<DefenderSprite>();
  gone->alive = false;
  m->addDefender(gone);
  m->doUpdate(STEP);
  EXPECT_EQ(live->model, 1);
  EXPECT_EQ(live->evenIfDying, 2);
  EXPECT_EQ(dying->model, 0);
  EXPECT_EQ(dying->evenIfDying, 2);
  EXPECT_EQ(dead->evenIfDying, 1);
  const auto box = make<qtree::AABB>(10, 6, 11, 7);
  const qtree::AABB& all = *box;
  auto enemies = m->_qtree->queryRange(all, 2);
  ASSERT_EQ(enemies->size(), 1u);
  EXPECT_EQ((*enemies)[0].id, 0);
  EXPECT_EQ((*enemies)[0].x, 3);
  auto defenders = m->_qtree->queryRange(all, 1);
  ASSERT_EQ(defenders->size(), 1u);  // the keeper; the dead defender has none
  auto others = m->_qtree->queryRange(all, -1);
  bool otherKind = false;
  for (const auto& p : *others) otherKind |= p._int == -1;
  EXPECT_TRUE(otherKind);
  // Made here and never on the field: the field's destroy does not reach them.
  for (const auto& e : {dying, dead}) e->destroy();
  gone->destroy();
}

TEST_F(BattleModelWavesTest, RandomFlavoursOnceASecondForTheSidesTheRulesName) {
  struct CountingRules : Rules {
    int given = 0;
    bool hasRandomFlavors(const std::string& side) override { return side == "enemy"; }
    void applyRandomFlavor(CreatureSprite* c) override { given += c && c->battleObjectType == "enemy"; }
  };
  auto rules = make<CountingRules>();
  state->_rules = rules;
  auto m = waves("<waves diff=\"easy\">" + wave(1, 1, 0) + "</waves>");
  m->addRuleTimers(rules);
  EXPECT_TRUE(m->_randomFlavorTimerEnemy->active);
  EXPECT_FALSE(m->_randomFlavorTimerDefender->active);
  m->spawnEnemyManually("mire_rat", 1, "a");
  for (int k = 0; k < 130; ++k) m->doUpdate(STEP);
  EXPECT_EQ(rules->given, 2);
  EXPECT_EQ(m->_randomFlavorTimerDefender->currTime, 0);
  // Exactly one second is not past the timer; the next step is, and keeps the excess.
  rules->given = 0;
  m->_randomFlavorTimerEnemy->currTime = 0;
  m->doUpdate(0.5);
  m->doUpdate(0.5);
  EXPECT_EQ(rules->given, 0);
  m->doUpdate(0.25);
  EXPECT_EQ(rules->given, 1);
  EXPECT_DOUBLE_EQ(m->_randomFlavorTimerEnemy->currTime, 0.25);
}

// The screen on top, keeping the UI events the battle raises.
struct EventScreen : kite::addons::ui::KtUIState {
  std::vector<std::string> events;
  void getEvent(const std::string& name, const Sender&, const vellum::core::Dynamic&,
                const Params&) override {
    events.push_back(name);
  }
};

TEST_F(BattleModelWavesTest, CoolDownsRunForTheWholePartyAndTellTheirEndOnce) {
  struct Restore {
    Ref<kite::KtGame> old = kite::KtG::game;
    ~Restore() { kite::KtG::game = old; }
  } restore;
  auto game = make<kite::KtGame>();
  auto screen = make<EventScreen>();
  game->_state = screen;
  kite::KtG::game = game;
  auto m = waves("<waves diff=\"easy\">" + wave(1, 1, 0) + "</waves>");
  ox->cooling_down = true;
  ox->cooldown_time = -0.02;
  bow1->set_onField(false);
  m->doUpdate(STEP);
  EXPECT_TRUE(ox->cooling_down);
  m->doUpdate(STEP);
  EXPECT_FALSE(ox->cooling_down);
  EXPECT_EQ(ox->cooldown_time, 0);
  m->doUpdate(STEP);
  EXPECT_EQ(std::count(screen->events.begin(), screen->events.end(), "character_cooldown"), 1);
}

}  // namespace
}  // namespace com::corvanta::vexil
