// Replayed battles: the sample battle's first 7200 steps and the second pass's ford to its end
// against their golden digests, a replay of the same seeds giving the same lines, and what a
// digest line holds.
#include "vexil/battle/BattleSim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Error.h"
#include "vellum/core/Random.h"
#include "vexil/BattleHarness.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/CreatureSprite.h"
#include "vexil/battle/BattleSimHost.h"

namespace com::corvanta::vexil {
namespace {

class BattleSimTest : public test::BattleHarness {};

TEST_F(BattleSimTest, TheSampleBattlesFirst7200StepsMatchTheirGolden) {
  startSim(sampleSetup());
  const auto lines = run(7200);
  EXPECT_TRUE(matchesGoldenLines(lines, "tests/vexil/golden/harrow_ford_easy_7200.txt"));
  // Two minutes: all three waves went out; every enemy walked the track to the protected hero,
  // struck it (the perfect run is lost) and died there; with nobody to stop them the keeper
  // falls: a battle left unplayed is lost.
  EXPECT_EQ(sim->model->wavesCount, 3);
  EXPECT_EQ(sim->spawned, 11);
  EXPECT_EQ(sim->saveRequests, 1);
  EXPECT_EQ(sim->summary(),
            "steps=7200 waves=3 spawned=11 kills=11 gold=0 xp=0 perfect=false outcome=defeat");
}

TEST_F(BattleSimTest, TheSecondPassFordIsWonToItsEndAsItsGoldenSays) {
  // Brannoc as the second pass begins: the first pass raised him to level 4.
  ox->set_level(4);
  BattleSim::Setup setup = sampleSetup();
  setup.plus = true;
  startSim(setup);
  std::vector<std::string> lines;
  while (sim->outcome() == "none" && sim->steps < 20000) {
    sim->step();
    lines.push_back(sim->digest());
  }
  EXPECT_TRUE(matchesGoldenLines(lines, "tests/vexil/golden/harrow_ford_plus_easy.txt"));
  // The waves send the second pass's enemies; the keeper still stands when the eleventh falls.
  ASSERT_GT(lines.size(), 181u);
  EXPECT_NE(lines[181].find("trig:spawn_enemy[mire_rat_plus,"), std::string::npos) << lines[181];
  EXPECT_EQ(sim->outcome(), "victory") << sim->summary();
  EXPECT_EQ(sim->spawned, 11);
  // The hub's pass is the game's again once the run is over.
  sim->destroy();
  EXPECT_FALSE(OmniData::OMNI->PLAY_PLUS);
}

TEST_F(BattleSimTest, TheSameSeedsReplayTheSameLines) {
  startSim(sampleSetup(7, 11));
  const auto first = run(300);
  // Whatever the process did in between: ids and the shared generator start again.
  CreatureSprite::ID_COUNT = 500;
  kite::KtG::random->set_initialSeed(99);
  startSim(sampleSetup(7, 11));
  EXPECT_EQ(run(300), first);
}

TEST_F(BattleSimTest, ADigestLineNamesTheStepsStateAndSignals) {
  startSim(sampleSetup());
  std::vector<std::string> lines = run(182);
  // Step 181 (3 s): the first wave goes out, with the save; its first rat appears a step later.
  const std::string& sent = lines[180];
  EXPECT_EQ(sent.rfind("181 E[] D[keeper 19,6 ", 0), 0u) << sent;
  EXPECT_NE(sent.find(";ox 4,4 "), std::string::npos) << sent;
  EXPECT_NE(sent.find(" saves=1 "), std::string::npos) << sent;
  // The defenders' regeneration signals follow.
  EXPECT_NE(sent.find("tut:reach_wave[0,mire_rat,4,1],ui:update_selected_defender"),
            std::string::npos)
      << sent;
  EXPECT_NE(lines[179].find(" saves=0 "), std::string::npos);
  const std::string& spawn = lines[181];
  EXPECT_EQ(spawn.rfind("182 E[mire_rat_w:1_0 0,5 ", 0), 0u) << spawn;
  EXPECT_NE(spawn.find("trig:spawn_enemy[mire_rat,mire_rat_w:1_0]"), std::string::npos) << spawn;
  // Doubles are written exactly.
  EXPECT_EQ(BattleSim::exact(1.0 / 60), "0x1.1111111111111p-6");
}

TEST_F(BattleSimTest, TheRunsOwnFractionSourceGoesWithIt) {
  startSim(sampleSetup(1, 5));
  auto same = vellum::core::make<kite::math::KtRandom>(5);
  const double first = same->float_();
  EXPECT_DOUBLE_EQ(vellum::core::Random::fraction(), first);
  sim->destroy();
  // The system source again: not the run's next draw.
  EXPECT_NE(vellum::core::Random::fraction(), same->float_());
}

TEST_F(BattleSimTest, RunsThatCannotStartAreRefusedLeavingNothingBehind) {
  BattleSim::Setup setup = sampleSetup();
  setup.placements = {{"nobody", 3, 3}};
  EXPECT_THROW(startSim(setup), vellum::core::Error);
  // A map that cannot be built leaves the general fraction to the system again.
  setup = sampleSetup();
  setup.map = "no_such_map";
  EXPECT_THROW(startSim(setup), vellum::core::Error);
  EXPECT_NE(vellum::core::Random::fraction(), vellum::core::Random::fraction());
}

}  // namespace
}  // namespace com::corvanta::vexil
