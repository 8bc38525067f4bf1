// Kills, rewards, victory and the model's listeners on the creatures' signals.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "vexil/battle/BattleModel.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/util/LocalTimerModule.h"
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

// A battlefield that keeps the psi drops and kills it is told of.
struct Field : BattleField {
  std::vector<std::vector<double>> drops;
  std::vector<Ref<EnemySprite>> killed;
  void makePSI(double amount, double x, double y) override { drops.push_back({amount, x, y}); }
  void onKillEnemy(const Ref<EnemySprite>& e) override {
    killed.push_back(e);
    BattleField::onKillEnemy(e);
  }
};

class BattleModelKillsTest : public test::BattleModelFixture {
 protected:
  void SetUp() override {
    BattleModelFixture::SetUp();
    fieldFactory = [this](const Ref<State_Battle>& s) {
      recording = make<Field>(s);
      return recording;
    };
  }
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
  Ref<Field> recording;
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

// A model whose enemy update ends a kill, as an enemy whose fade ends inside the step does.
struct EndingModel : BattleModel {
  Ref<EnemySprite> ending;
  void updateEnemies(double dt) override {
    BattleModel::updateEnemies(dt);
    if (ending) endKillEnemy(std::exchange(ending, nullptr));
  }
};

TEST_F(BattleModelKillsTest, AKillEndedInsideAStepWinsThoughItsRemovalWaits) {
  screen = make<Screen>();
  state = screen;
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", oneRat(), "<victory><condition value=\"kill_all\"/></victory>");
  auto m = battle<EndingModel>("test_map", "easy");
  m->signalBattle->add(BattleModel::BattleSignal::Listener::bind(state, &State_Battle::onSignalBattle));
  auto rat = spawned(*m);
  m->doUpdate(1.0 / 60);  // the wave stops spawning
  m->ending = rat;
  m->doUpdate(1.0 / 60);
  EXPECT_TRUE(state->battleWon);
  EXPECT_EQ(m->_enemies->length, 0);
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

TEST_F(BattleModelKillsTest, RewardsAddUpAndDropPsiAtTheSpriteBoxCentre) {
  auto m = killAll(oneRat());
  auto rat = spawned(*m);
  rat->psiReward = 5;
  rat->goldReward = 3;
  rat->xpReward = 2;
  m->makeEnemyRewards(rat);
  EXPECT_EQ(m->_gold, 3);
  EXPECT_EQ(m->_xp, 2);
  ASSERT_EQ(recording->drops.size(), 1u);
  EXPECT_EQ(recording->drops[0], (std::vector<double>{5, rat->x + rat->get_width() * 0.5,
                                                      rat->y + rat->get_height() * 0.5}));
  rat->psiReward = 0;
  m->makeEnemyRewards(rat);
  EXPECT_EQ(m->_gold, 6);
  EXPECT_EQ(recording->drops.size(), 1u);
  // The start of the kill tells the field.
  m->startKillEnemy(rat);
  EXPECT_EQ(recording->killed, (std::vector<Ref<EnemySprite>>{rat}));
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
  auto other = m->spawnEnemyManually("mire_rat", 1, "a");
  auto gone = m->spawnEnemyManually("mire_rat", 1, "a");
  gone->alive = false;
  m->nukeEnemies(rat);
  EXPECT_TRUE(rat->alive && !rat->dying);  // its own death is already running
  EXPECT_TRUE(!other->alive || other->dying);
  EXPECT_TRUE(m->_inactive_waves->empty());
  EXPECT_EQ((*m->_active_waves)[0]->count, 0);
  EXPECT_FALSE((*m->_active_waves)[0]->spawning);
  EXPECT_TRUE((*m->_active_waves)[0]->defeated);
  EXPECT_FALSE(state->battleOver);  // the nuking enemy itself still stands
  // An enemy of the type "nuke_on_kill" sets one off when its kill starts.
  rat->_types = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"rat", "nuke_on_kill"});
  auto third = m->spawnEnemyManually("mire_rat", 1, "a");
  m->startKillEnemy(rat);
  EXPECT_TRUE(!third->alive || third->dying);
}

TEST_F(BattleModelKillsTest, ADefenderOfSeveralRolesLeavesEveryGroupOnce) {
  auto arch = cls("archer");
  arch->isAlly = arch->isMinion = true;
  auto m = killAll(oneRat());
  auto bow = m->placeDefender(bow1, nullptr, 3, 3);
  m->addDefToGroup(bow);
  ASSERT_EQ(m->_allies->length, 1);
  ASSERT_EQ(m->_minions->length, 1);
  m->removeDefender(bow);
  EXPECT_EQ(m->_allies->length, 0);
  EXPECT_EQ(m->_minions->length, 0);
  EXPECT_EQ(m->_defenders->length, 1);  // the keeper
  EXPECT_EQ(m->_allies->members->size(), 0u);  // spliced, no empty slot
  // A second removal: the field no longer holds it, nothing changes.
  m->_allies->add(bow);
  m->removeDefender(bow);
  EXPECT_EQ(m->_allies->length, 1);
  m->_allies->remove(bow, true);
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

TEST_F(BattleModelKillsTest, ABattleAfterADestroyedOneSpawnsLivingEnemies) {
  // The enemy pool lives on the hub; a destroyed battle must not leave its dead enemies there
  // for the next battle to revive.
  auto first = killAll(oneRat());
  auto rat = first->spawnEnemyManually("mire_rat", 1, "a");
  ASSERT_TRUE(rat);
  rat->alive = false;
  first->destroy();
  field->destroy();
  auto second = killAll(oneRat());
  auto next = second->spawnEnemyManually("mire_rat", 1, "a");
  ASSERT_TRUE(next);
  EXPECT_NE(next.get(), rat.get()) << "a sprite of the destroyed battle was revived";
  EXPECT_TRUE(next->alive);
  for (int k = 0; k < 30; ++k) second->doUpdate(1.0 / 60);
}

}  // namespace
}  // namespace com::corvanta::vexil
