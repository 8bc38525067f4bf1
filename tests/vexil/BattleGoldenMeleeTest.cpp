// A battle replayed step by step with a test defender that strikes through the model's melee
// route: hits, kills, rewards, a nuke and the victory, against a golden digest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexil/BattleHarness.h"
#include "vexil/BattleModel.h"
#include "vexil/BattleSim.h"
#include "vexil/CreatureAttack.h"
#include "vexil/DefenderSprite.h"
#include "vexil/EnemySprite.h"
#include "vexil/Zone.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// Strikes the first enemy in its reach every half second.
class StrikingDefender : public DefenderSprite {
 public:
  void onOverlap(const Ref<CreatureSprite>& enemy, int32_t, const Ref<CreatureAttack>&) override {
    if (wait > 0 || !battle) return;
    battle->fireMelee(self<DefenderSprite>(), enemy, blow);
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

class BattleGoldenMeleeTest : public test::BattleHarness {};

TEST_F(BattleGoldenMeleeTest, AStrikingDefenderWinsTheSampleBattle) {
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
  model->placeDefender(ox, striker, 16, 6, false);
  std::vector<std::string> lines;
  bool nukerMarked = false;
  for (int32_t k = 0; k < 7200 && !state->battleOver; ++k) {
    // The reach: a circle of three squares around the striker, kept through its updates.
    striker->zone->shape = "circle";
    striker->zone->set_radius(3);
    striker->zone->set_min_radius(0);
    at(striker, 16, 6);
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
            "steps=2272 waves=3 spawned=11 kills=11 gold=16.6 xp=62 perfect=true outcome=victory");
}

}  // namespace
}  // namespace com::corvanta::vexil
