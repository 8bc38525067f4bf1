// A battle replayed step by step with a test defender that strikes through the model's melee
// route: hits, kills, rewards, a nuke and the victory, against a golden digest.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "vexil/BattleHarness.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/BattleSim.h"
#include "vexil/battle/TeleportSlot.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/creatures/Zone.h"
#include "vexil/enums/EnemyState.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringStringString.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// Strikes the first enemy in its reach every half second.
class StrikingDefender : public DefenderSprite {
 public:
  void onOverlap(CreatureSprite& enemy, int32_t, const Ref<CreatureAttack>&) override {
    if (wait > 0 || !battle) return;
    battle->fireMelee(self<DefenderSprite>(), enemy.self<CreatureSprite>(), blow);
    wait = 30;
  }
  void updateFromModel(double dt) override {
    DefenderSprite::updateFromModel(dt);
    if (wait > 0) --wait;
  }
  BattleModel* battle = nullptr;
  Ref<CreatureAttack> blow = make<CreatureAttack>();
  int wait = 0;
};

class BattleGoldenMeleeTest : public test::BattleHarness {
 protected:
  // The sample battle without placements, and the striker at (16, 6) with a blow of 4.
  Ref<StrikingDefender> startWithStriker() {
    auto setup = sampleSetup();
    setup.placements.clear();
    startSim(setup);
    auto striker = make<StrikingDefender>();
    striker->character = ox;
    striker->charClass = cls("berserker");
    striker->zone = make<Zone>(striker);
    striker->battle = model.get();
    striker->blow->final_damage = 4;
    striker->blow->chance_hit = 1;
    return striker;
  }
  // The reach: a circle of three squares around the striker, kept through its updates.
  void hold(const Ref<StrikingDefender>& striker) {
    striker->zone->shape = "circle";
    striker->zone->set_radius(3);
    striker->zone->set_min_radius(0);
    at(striker, 16, 6);
  }
};

TEST_F(BattleGoldenMeleeTest, AStrikingDefenderWinsTheSampleBattle) {
  auto striker = startWithStriker();
  model->placeDefender(ox, striker, 16, 6, false);
  std::vector<std::string> lines;
  bool nukerMarked = false;
  for (int32_t k = 0; k < 7200 && !sim->host->battleOver; ++k) {
    hold(striker);
    sim->step();
    // The battle's fourth enemy nukes the others when it dies.
    if (!nukerMarked && model->_enemies->length >= 4) {
      auto fourth = (*model->_enemies->members)[3];
      if (fourth) fourth->_types->push_back("nuke_on_kill");
      nukerMarked = true;
    }
    lines.push_back(sim->digest());
  }
  EXPECT_TRUE(matchesGoldenLines(lines, std::string(EV_SOURCE_DIR) +
                                            "/tests/vexil/golden/harrow_ford_easy_melee.txt"));
  // Every enemy falls to the striker or the nuke before one reaches the keeper.
  EXPECT_EQ(sim->summary(),
            "steps=2461 waves=3 spawned=11 kills=11 gold=16.6 xp=62 perfect=true outcome=victory");
}

// The enemies' own ways through the same battle: the hulk carries three bars, two of them
// locked until exalt strikes open them, and armour that breaks; the rats phase; a stationary
// teleporter jumps between three slots around the striker, on its timer and when half hurt;
// the striker's blow breaks armour, sometimes knocks back and sometimes strikes exalted.
TEST_F(BattleGoldenMeleeTest, ArmourBarsKnockBackTeleportsAndPhasingStepByStep) {
  auto rat = hub->factory_enemy->getEnemyParams("mire_rat");
  auto hulk = hub->factory_enemy->getEnemyParams("bog_hulk");
  auto blinker = hub->factory_enemy->getEnemyParams("mire_rat", true);
  blinker->level = 1;
  blinker->list_types->push_back("stationary");
  blinker->list_types->push_back("teleporter");
  blinker->teleport_conditions = std::make_shared<std::vector<Ref<StructStringStringString>>>();
  blinker->teleport_conditions->push_back(make<StructStringStringString>("random_time", "2-3", "any"));
  blinker->teleport_conditions->push_back(make<StructStringStringString>("health_less_eq", "0.5", "any"));
  rat->list_types->push_back("phasing");
  hulk->multi_health = std::make_shared<std::vector<Ref<StructIntIntPair>>>();
  for (int32_t hp : {40, 30, 30}) hulk->multi_health->push_back(make<StructIntIntPair>(hp, 0));

  auto striker = startWithStriker();
  striker->blow->list_flavors = std::make_shared<CreatureAttack::Flavors>();
  for (auto [name, amount, rate] : {std::tuple{"armor_break", 0.25, 1.0}, std::tuple{"knock_back", 1.0, 0.2},
                                    std::tuple{"exalt_strike", 1.0, 0.15}})
    striker->blow->list_flavors->push_back(make<CreatureAttackFlavor>(name, amount, 0.0, rate));
  model->placeDefender(ox, striker, 16, 6, false);
  model->_teleportSlots->clear();
  for (auto [x, y] : {std::pair{15, 5}, std::pair{17, 5}, std::pair{16, 8}})
    model->_teleportSlots->push_back(make<TeleportSlot>(x, y));
  auto teleporter = make<EnemySprite>(blinker, hub->factory_enemy->getEnemyGraphic(blinker), model);
  model->addEnemy(teleporter);
  model->placeEnemy(teleporter, 15, 5, false);

  std::vector<std::string> lines;
  int32_t jumps = 0, knocks = 0, phased = 0, barsUsed = 0;
  bool broke = false;
  int32_t lastX = teleporter->squareX;
  for (int32_t k = 0; k < 7200 && !sim->host->battleOver; ++k) {
    hold(striker);
    sim->step();
    std::string line = sim->digest() + " X[";
    for (const auto& e : *model->_enemies->members) {
      if (!e) continue;
      line += e->unique_id.value_or("") + " " + Conventions::print(int32_t(e->state_move)) + " " +
              Conventions::print(e->stats ? e->stats->armor_abs : 0) + " " +
              Conventions::print(e->currHealthBar) + "/" + Conventions::print(e->maxHealthBarUnlocked) +
              (e->phasedOut ? " out" : "") + (e->knockedBack ? " knock" : "") + ";";
      knocks += e->knockedBack && e->knockProgress == 0;
      phased += e->phasedOut;
      barsUsed = std::max(barsUsed, e->currHealthBar);
      broke = broke || (e->name == "bog_hulk" && e->shatterHalt);
    }
    line += "]";
    if (teleporter->alive && teleporter->squareX != lastX) ++jumps;
    lastX = teleporter->squareX;
    lines.push_back(line);
  }
  EXPECT_TRUE(matchesGoldenLines(lines, std::string(EV_SOURCE_DIR) +
                                            "/tests/vexil/golden/harrow_ford_easy_flavours.txt"));
  EXPECT_GT(jumps, 0) << "the teleporter jumped";
  EXPECT_GT(knocks, 0) << "blows knocked enemies back";
  EXPECT_GT(phased, 0) << "rats phased out";
  EXPECT_GT(barsUsed, 0) << "the hulk lost a bar";
  EXPECT_TRUE(broke) << "the hulk's armour broke";
  EXPECT_EQ(sim->summary(),
            "steps=6380 waves=3 spawned=11 kills=14 gold=16.6 xp=62 perfect=false outcome=victory");
}

}  // namespace
}  // namespace com::corvanta::vexil
