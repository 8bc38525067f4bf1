// Kills, rewards, victory and the model's listeners on the creatures' signals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexil/BattleModel.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/DefenderSprite.h"
#include "vexil/EnemySprite.h"
#include "vexil/EnemyStats.h"
#include "vexil/EnemyWave.h"
#include "vexil/LocalTimerModule.h"
#include "vexil/enums/EnemySignal.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// A battle screen that keeps the tutorial events it is offered and the battle's outcome.
struct Screen : State_Battle {
  std::vector<std::vector<std::string>> offered;
  bool takeVictory = false;
  bool tutTrigger(const std::string& name, const std::vector<std::string>& params, bool, double) override {
    std::vector<std::string> e{name};
    e.insert(e.end(), params.begin(), params.end());
    offered.push_back(e);
    return name == "victory" && takeVictory;
  }
  bool offeredEvent(const std::string& name) const {
    for (const auto& e : offered)
      if (e[0] == name) return true;
    return false;
  }
};

class BattleModelKillsTest : public test::BattleModelFixture {
 protected:
  Ref<BattleModel> killAll(const std::string& waves) {
    screen = make<Screen>();
    state = screen;
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", waves, "<victory><condition value=\"kill_all\"/></victory>");
    auto m = battle("test_map", "easy");
    m->signalBattle->add(BattleModel::BattleSignal::Listener::bind(state, &State_Battle::onSignalBattle));
    return m;
  }
  static std::string oneRat() {
    return "<waves diff=\"easy\"><wave type=\"mire_rat\" count=\"1\" rate=\"1\" loc=\"a\" "
           "alt_target=\"archer-bow1\"/></waves>";
  }
  // Sends the only wave and spawns its enemy.
  Ref<EnemySprite> spawned(BattleModel& m) {
    m.startWaves();
    m.doUpdate(1.0 / 60);
    m.doUpdate(1.0 / 60);
    return (*m._enemies->members)[0];
  }
  Ref<Screen> screen;
};

TEST_F(BattleModelKillsTest, TheLastKillWinsTheBattle) {
  auto m = killAll(oneRat());
  auto rat = spawned(*m);
  rat->goldReward = 5;
  rat->xpReward = 7;
  m->signalEnemy->dispatch(enums::EnemySignal::MAKE_REWARD, rat);
  EXPECT_EQ(m->_gold, 5);
  EXPECT_EQ(m->_xp, 7);
  m->signalEnemy->dispatch(enums::EnemySignal::START_KILL, rat);
  EXPECT_TRUE(screen->offeredEvent("start_kill"));
  EXPECT_TRUE(screen->offeredEvent("start_kill_type"));
  rat->alive = false;
  m->signalEnemy->dispatch(enums::EnemySignal::END_KILL, rat);
  EXPECT_EQ(m->kills, 1);
  EXPECT_EQ(m->_enemies->length, 0);
  EXPECT_TRUE(state->battleOver);
  EXPECT_TRUE(state->battleWon);
  EXPECT_EQ(screen->offered.back(), (std::vector<std::string>{"victory"}));
}

TEST_F(BattleModelKillsTest, NoVictoryWhileEnemiesStandWaitOrTheHeroFalls) {
  auto m = killAll(oneRat());
  m->checkVictory();  // the wave is still waiting
  EXPECT_FALSE(state->battleOver);
  auto rat = spawned(*m);
  m->checkVictory();
  EXPECT_FALSE(state->battleOver);
  // A dying enemy: checked again half a second later.
  rat->dying = true;
  EXPECT_FALSE(m->checkAllEnemiesDead());
  EXPECT_FALSE(m->checkAllEnemiesDead());
  rat->alive = false;
  for (int k = 0; k < 29; ++k) m->doUpdate(1.0 / 60);
  EXPECT_FALSE(state->battleOver);
  m->doUpdate(1.0 / 60);
  m->doUpdate(1.0 / 60);
  EXPECT_TRUE(state->battleWon);
  // A tutorial that takes the victory holds the announcement back; a dying hero wins nothing.
  state->battleOver = state->battleWon = false;
  screen->takeVictory = true;
  m->checkVictory();
  EXPECT_FALSE(state->battleOver);
  screen->takeVictory = false;
  m->get__mcguffin()->dying = true;
  m->checkVictory();
  EXPECT_FALSE(state->battleOver);
}

TEST_F(BattleModelKillsTest, RewardsOfEnemiesThatPayNone) {
  auto m = killAll(oneRat());
  auto rat = make<EnemySprite>();
  auto stats = make<EnemyStats>();
  stats->gold_reward = 3;
  stats->xp_reward = 4;
  rat->cStats = stats;
  m->killEnemy(rat);
  EXPECT_EQ(m->_gold, 0);
  rat->noReward = true;
  m->killEnemy(rat);
  EXPECT_EQ(m->_gold, 3);
  EXPECT_EQ(m->_xp, 4);
}

TEST_F(BattleModelKillsTest, AnExaltedKillEndsAFifthOfASecondLater) {
  auto m = killAll(oneRat());
  auto foe = spawned(*m);
  m->signalEnemy->dispatch(enums::EnemySignal::END_KILL_EXALTED, foe);
  EXPECT_EQ(m->kills, 1);
  EXPECT_EQ(screen->offered.back(), (std::vector<std::string>{"kill_exalted", "mire_rat", "1", "1"}));
  m->endKillExalted(foe);  // a second request adds no second timer
  for (int k = 0; k < 13; ++k) m->doUpdate(1.0 / 60);
  EXPECT_EQ(m->kills, 3);
  EXPECT_EQ(m->_enemies->length, 0);
}

TEST_F(BattleModelKillsTest, ANukeEndsTheWaves) {
  auto m = killAll("<waves diff=\"easy\"><wave type=\"mire_rat\" count=\"3\" rate=\"1\" loc=\"a\"/>"
                   "<wave type=\"mire_rat\" count=\"3\" rate=\"1\" loc=\"a\"/></waves>");
  auto rat = spawned(*m);
  m->nukeEnemies(rat);
  EXPECT_TRUE(m->_inactive_waves->empty());
  EXPECT_EQ((*m->_active_waves)[0]->count, 0);
  EXPECT_TRUE((*m->_active_waves)[0]->defeated);
  EXPECT_FALSE(state->battleOver);  // the nuking enemy itself still stands
}

TEST_F(BattleModelKillsTest, TheListenersOnTheCreatures) {
  cls("archer")->isMcguffin = true;
  auto m = killAll(oneRat());
  auto bow = m->placeDefender(bow1, nullptr, 3, 3);
  EXPECT_EQ(m->altTargetHandle(bow), "archer-bow1");
  EXPECT_TRUE(m->getAltTargetPerfect(bow));
  bow->wounded = true;
  m->signalDefender->dispatch(enums::DefenderSignal::DAMAGED, bow);
  EXPECT_FALSE(m->getAltTargetPerfect(bow));
  EXPECT_TRUE(m->getAltTargetAlive(bow));
  m->signalDefender->dispatch(enums::DefenderSignal::START_KILL, bow);
  EXPECT_FALSE(m->getAltTargetAlive(bow));
  // A name no wave used changes nothing.
  auto other = m->placeDefender(bow2, nullptr, 4, 3);
  m->setAltTargetAlive(other, true);
  EXPECT_FALSE(m->getAltTargetAlive(other));
  EXPECT_EQ(m->altTargetsAlive->size(), 1u);
  // Walking milestones.
  auto rat = make<EnemySprite>();
  rat->name = "mire_rat";
  rat->nodesToTarget = 6;
  screen->offered.clear();
  m->signalEnemy->dispatch(enums::EnemySignal::REACH_NODE, rat);
  EXPECT_TRUE(screen->offered.empty());
  rat->nodesToTarget = 5;
  m->signalEnemy->dispatch(enums::EnemySignal::REACH_NODE, rat);
  m->signalEnemy->dispatch(enums::EnemySignal::START_SWIM, rat);
  m->signalEnemy->dispatch(99, rat);
  EXPECT_EQ(screen->offered, (std::vector<std::vector<std::string>>{
                                 {"enemy_reach_node", "mire_rat", "5"}, {"enemy_start_swim", "mire_rat"}}));
  // The end of a defender's death reaches the screen, which removes it.
  m->signalDefender->dispatch(enums::DefenderSignal::END_KILL, other);
  EXPECT_EQ(m->_defenders->length, 2);
}

}  // namespace
}  // namespace com::corvanta::vexil
