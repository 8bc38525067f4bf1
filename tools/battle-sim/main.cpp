// battle-sim ASSETS --map ID --difficulty D --seed N --steps K [--plus] [--digest]
//            [--place HANDLE:X,Y]...
// Runs a battle headless, the way the battle tests replay one (--plus: as the second pass
// plays it, its waves sending the "_plus" enemies): the data set of the content
// folder ASSETS (the one holding "assets/" and the "manifest", or the "assets" folder itself)
// read as the game's start-up does, a party of every sample hero, the protected hero on the
// map's end and the placed heroes on their squares (by default Brannoc, "ox", at 4,4 beside the track), then K
// engine steps of 1/60 s. The engine's generator is seeded with N, the general fraction with
// N + 1, so one seed always prints the same. With --digest every step prints its digest line;
// the last line sums the run up:
//   steps=K waves=W spawned=S kills=N gold=G xp=X perfect=true|false outcome=none|victory|defeat
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "evig1/DefaultAssetLibrary.h"
#include "vellum/core/ArgReader.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Num.h"
#include "vellum/core/Object.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleSim.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"

namespace {

using com::corvanta::vexil::BattleSim;

const char* USAGE =
    "usage: battle-sim ASSETS --map ID [--difficulty D] [--seed N] [--steps K] [--plus]\n"
    "                  [--digest] [--place HANDLE:X,Y]...\n"
    "  (defaults: difficulty easy, seed 1, 900 steps, Brannoc placed at 4,4)\n";

// Whole numbers only, within the bounds.
bool readInt(const std::string& text, int32_t min, int32_t max, int32_t& value) {
  bool ok = false;
  value = vellum::core::Num::parseInt(text, &ok);
  return ok && value >= min && value <= max;
}

// "ox:4,5"
bool readPlacement(const std::string& text, BattleSim::Placement& p) {
  const size_t colon = text.find(':'), comma = text.find(',', colon);
  if (colon == std::string::npos || colon == 0 || comma == std::string::npos) return false;
  p.handle = text.substr(0, colon);
  return readInt(text.substr(colon + 1, comma - colon - 1), 0, 1023, p.x) &&
         readInt(text.substr(comma + 1), 0, 1023, p.y);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace com::corvanta::vexil;
  vellum::core::ArgReader reader("battle-sim", USAGE);
  reader.option("--map").option("--difficulty").option("--seed").option("--steps");
  reader.option("--place").flag("--digest").flag("--plus").words(1, 1);
  if (const int code = reader.read(argc, argv); code >= 0) return code;
  const std::string folder = reader.words().front();
  BattleSim::Setup setup;
  int32_t steps = 900;
  bool digest = false, placed = false;
  for (const auto& [arg, value] : reader.given()) {
    bool ok = true;
    if (arg == "--map") {
      setup.map = value;
    } else if (arg == "--difficulty") {
      setup.difficulty = value;
    } else if (arg == "--seed") {
      // Below the generator's modulus, so N + 1 stays a valid seed.
      ok = readInt(value, 0, 2147483645, setup.seed);
      setup.fractionSeed = setup.seed + 1;
    } else if (arg == "--steps") {
      ok = readInt(value, 0, 10000000, steps);
    } else if (arg == "--digest") {
      digest = true;
    } else if (arg == "--plus") {
      setup.plus = true;
    } else if (arg == "--place") {
      BattleSim::Placement p;
      ok = readPlacement(value, p);
      setup.placements.push_back(p);
      placed = true;
    }
    if (!ok) return reader.refuse("cannot use " + arg + " " + value);
  }
  if (setup.map.empty()) return reader.refuse("--map is needed");
  if (!placed) setup.placements = {{"ox", 4, 4}};
  // The "assets" folder itself stands for the content folder around it.
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path path = fs::path(folder).lexically_normal();
  if (!path.has_filename()) path = path.parent_path();
  if (!fs::is_directory(path / "assets", ec) && path.filename() == "assets")
    path = fs::absolute(path, ec).parent_path();
  fs::current_path(path, ec);
  if (ec) {
    std::fprintf(stderr, "battle-sim: %s: %s\n", path.string().c_str(), ec.message().c_str());
    return 1;
  }
  // Start-up queues writes to the user folder behind the frames.
  const vellum::core::BackgroundWriter::FlushAtEnd flush;
  try {
    auto library = vellum::core::make<DefaultAssetLibrary>();
    if (!library->manifestProblem().empty()) {
      std::fprintf(stderr, "battle-sim: %s\n", library->manifestProblem().c_str());
      return 1;
    }
    auto init = DataCheck::startUp(library);
    OmniData::OMNI = init->_omni;
    OmniData::OMNI->party_data = BattleSim::sampleParty();
    auto sim = vellum::core::make<BattleSim>(setup);
    for (int32_t k = 0; k < steps; ++k) {
      sim->step();
      if (digest) std::cout << sim->digest() << "\n";
    }
    std::cout << sim->summary() << "\n";
    sim->destroy();
    OmniData::OMNI = nullptr;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "battle-sim: %s\n", e.what());
    return 1;
  }
  return 0;
}
