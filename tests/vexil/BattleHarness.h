#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vexil/BattleModelFixture.h"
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

  // The sample battle over harrow_ford, Brannoc at (4, 5).
  static BattleSim::Setup sampleSetup(int32_t seed = 1, int32_t fractionSeed = 2) {
    BattleSim::Setup setup;
    setup.map = "harrow_ford";
    setup.difficulty = "easy";
    setup.seed = seed;
    setup.fractionSeed = fractionSeed;
    setup.placements = {{"ox", 4, 5}};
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
    const char* update = std::getenv("EV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
      std::ofstream out(path, std::ios::trunc);
      for (const auto& line : lines) out << line << "\n";
      if (!out) return ::testing::AssertionFailure() << "could not write the golden " << path;
      return ::testing::AssertionSuccess() << "wrote the golden " << path;
    }
    std::ifstream in(path);
    if (!in)
      return ::testing::AssertionFailure()
             << "the golden " << path << " is missing (EV_UPDATE_GOLDEN=1 writes it)";
    std::vector<std::string> golden;
    for (std::string line; std::getline(in, line);) golden.push_back(line);
    for (size_t k = 0; k < lines.size() && k < golden.size(); ++k)
      if (lines[k] != golden[k])
        return ::testing::AssertionFailure() << path << ": step line " << k + 1
                                             << " differs\n  run:    " << lines[k]
                                             << "\n  golden: " << golden[k];
    if (lines.size() != golden.size())
      return ::testing::AssertionFailure() << path << " has " << golden.size() << " lines, the run "
                                           << lines.size();
    return ::testing::AssertionSuccess();
  }

  vellum::core::Ref<BattleSim> sim;
};

}  // namespace com::corvanta::vexil::test
