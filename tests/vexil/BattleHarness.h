#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vexil/BattleModelFixture.h"
#include "vexil/GoldenLines.h"
#include "vexil/battle/BattleSim.h"
#include "vexil/battle/BattleSimHost.h"

namespace com::corvanta::vexil::test {

// Battles that replay exactly (BattleSim) over the fixture's data and party: the keeper,
// Brannoc ("ox") and the two archers ("bow1", "bow2") can be placed. `run` steps and
// collects one digest line a step; `matchesGoldenLines` compares them with a file under
// tests/vexil/golden/ (EV_UPDATE_GOLDEN=1 rewrites it; review the diff).
class BattleHarness : public BattleModelFixture {
 protected:
  void TearDown() override {
    if (sim) sim->destroy();
    sim = nullptr;
    model = nullptr;
    field = nullptr;
    BattleModelFixture::TearDown();
  }

  vellum::core::Ref<BattleSim> startSim(const BattleSim::Setup& setup) {
    if (sim) sim->destroy();
    sim = vellum::core::make<BattleSim>(setup);
    field = sim->field;
    model = sim->model;
    return sim;
  }

  // The sample battle over harrow_ford, Brannoc at (4, 4) beside the track.
  static BattleSim::Setup sampleSetup(int32_t seed = 1, int32_t fractionSeed = 2) {
    BattleSim::Setup setup;
    setup.map = "harrow_ford";
    setup.difficulty = "easy";
    setup.seed = seed;
    setup.fractionSeed = fractionSeed;
    setup.placements = {{"ox", 4, 4}};
    return setup;
  }

  std::vector<std::string> run(int32_t steps) {
    std::vector<std::string> lines;
    for (int32_t k = 0; k < steps; ++k) {
      sim->step();
      lines.push_back(sim->digest());
    }
    return lines;
  }

  // Equal to the golden file line by line; the first difference is named.
  static ::testing::AssertionResult matchesGoldenLines(const std::vector<std::string>& lines,
                                                       const std::string& path) {
    return test::matchesGoldenLines(lines, path);
  }

  vellum::core::Ref<BattleSim> sim;
};

}  // namespace com::corvanta::vexil::test
