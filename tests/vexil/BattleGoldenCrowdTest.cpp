// Crowded battles replayed step by step against golden fingerprints: a hundred and four hundred
// enemies pressing past twenty heroes, so every spatial query answers many candidates at once and
// the order of targets, hits and signals among them is pinned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexil/BattleHarness.h"
#include "vexil/CrowdBattle.h"

namespace com::corvanta::vexil {
namespace {

class BattleGoldenCrowdTest : public test::BattleHarness {
 protected:
  // The crowd sent before the first step, then `steps` steps, a fingerprint of each digest.
  std::vector<std::string> runCrowd(int32_t enemies, int32_t steps) {
    test::CrowdBattle::addMap(*library);
    startSim(test::CrowdBattle::setup(*party, true));
    test::CrowdBattle::send(*model, enemies);
    std::vector<std::string> lines;
    for (int32_t k = 0; k < steps; ++k) {
      sim->step();
      lines.push_back(test::CrowdBattle::fingerprint(sim->steps, sim->digest()));
    }
    return lines;
  }
};

TEST_F(BattleGoldenCrowdTest, AHundredEnemiesMeetTwentyHeroesAsRecorded) {
  const auto lines = runCrowd(100, 600);
  EXPECT_TRUE(matchesGoldenLines(lines, "tests/vexil/golden/crowd_100_20.txt"));
  // The crowd fought its way in: the first heroes beside the track fell.
  EXPECT_LT(model->countDefenders("", true), test::CrowdBattle::HEROES);
}

TEST_F(BattleGoldenCrowdTest, FourHundredEnemiesMeetTwentyHeroesAsRecorded) {
  const auto lines = runCrowd(400, 300);
  EXPECT_TRUE(matchesGoldenLines(lines, "tests/vexil/golden/crowd_400_20.txt"));
}

}  // namespace
}  // namespace com::corvanta::vexil
