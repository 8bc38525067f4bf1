// The battle model's fixed step on a generated 30 × 20 map: 100 enemies of the sample kinds
// (mire rats and bog hulks) walking the meadow towards the protected hero and rolling their
// bites and splashes at 20 defenders standing beside the track, stepped by
// `BattleModel::update` at 1/60 s. Reported per step with the heap allocations per step; real
// time is 60 steps a second, so the ratio to real time is the steps per second over 60. The
// peer steps the same battle with its enemies taken away; the army rows send 25 and 400
// enemies instead of 100, for how the cost grows with the army. Each run of STEPS steps starts from
// a fresh battle (its set-up not timed), so every run measures the same stretch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchBattle.h"
#include "BenchGame.h"
#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/BattleSim.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"

namespace {

namespace vx = com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

constexpr int STEPS = 600;
constexpr int WIDE = 30, TALL = 20;

// The map: a straight gravel track along row 10 from the start at (0, 10) to the keeper at
// (29, 10), no waves of its own (the enemies are sent by hand), over a picture made here.
std::string mapXml() {
  return "<data><mcguffin><character char_class=\"mcguffin\" handle=\"keeper\"/></mcguffin>"
         "<tiles default=\"meadow\"><tile rgb=\"0xC8A060\" value=\"gravel\" layer=\"0\"/>"
         "<start name=\"a\" x=\"0\" y=\"10\"/><end name=\"a\" x=\"29\" y=\"10\"/></tiles>"
         "<waves diff=\"easy\"><wave type=\"mire_rat\" count=\"1\" level=\"1\" rate=\"1\" "
         "loc=\"a\" wait=\"9999\"/></waves></data>";
}

// The map's picture, one pixel a square in three panels side by side: the terrain (the track's
// row gravel, the rest meadow), the gravel layer (the track), the stone layer (none).
std::vector<uint8_t> mapPicture() {
  auto picture = make<vellum::display::BitmapData>(3 * WIDE, TALL, false, 0xFF000000u);
  picture->fillRect(vellum::geom::Rectangle(0, 10, WIDE, 1), 0xFFC8A060u);
  picture->fillRect(vellum::geom::Rectangle(WIDE, 10, WIDE, 1), 0xFFC8A060u);
  return picture->encode(picture->rect());
}

struct Battle {
  bench::Game game;
  Ref<loom::AssetLibrary> library;
  Ref<vx::BattleSim> sim;

  explicit Battle(int enemies) {
    library = make<loom::AssetLibrary>();
    library->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
    const std::string xml = mapXml();
    library->entries["assets/maps/bench_map.xml"] = {"TEXT", std::vector<uint8_t>(xml.begin(), xml.end()), ""};
    library->entries["assets/maps/bench_map.png"] = {"IMAGE", mapPicture(), ""};
    loom::Assets::registerLibrary("default", library);
    auto party = bench::startBattleDataFrom(library);
    vx::BattleSim::Setup setup;
    setup.map = "bench_map";
    setup.widthInSquares = WIDE;
    setup.heightInSquares = TALL;
    // The screen keeps no transcript of the model's signals.
    setup.transcript = false;
    for (int i = 0; i < 20; ++i) {
      const std::string handle = "h" + std::to_string(i);
      party->addCharacter(make<vx::Character>(i % 2 ? "archer" : "berserker", handle, "Hero"));
      // Beside the track, one row above or below it, every third square.
      setup.placements.push_back({handle, 2 + (i / 2) * 3 % (WIDE - 4), i % 2 ? 9 : 11});
    }
    sim = make<vx::BattleSim>(setup);
    for (int i = 0; i < enemies; ++i)
      sim->model->spawnEnemyManually(i % 10 == 9 ? "bog_hulk" : "mire_rat", 1, "a");
  }
  ~Battle() {
    sim->destroy();
    vx::OmniData::OMNI = nullptr;
  }
};

void run(benchmark::State& state, int enemies) {
  uint64_t allocations = 0;
  int64_t steps = 0;
  double seconds = 0;
  int32_t standing = 0;
  for (auto _ : state) {
    Battle battle(enemies);
    auto model = battle.sim->model;
    // Warm: whole engine frames (the field's update runs the sprites' fade-in tweens, which
    // the model's step alone never ends, so the enemies would stand spawning at the start),
    // until the spawns have faded in and the reusable buffers grown.
    for (int i = 0; i < 70; ++i) battle.sim->step();
    const uint64_t before = countingAllocator::allocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < STEPS; ++i) model->update(1.0 / 60);
    const double run = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    allocations += countingAllocator::allocations.load() - before;
    standing = model->countEnemies("", false);
    steps += STEPS;
    seconds += run;
    state.SetIterationTime(run);
  }
  const double perSecond = static_cast<double>(steps) / seconds;
  state.counters["steps_per_s"] = benchmark::Counter(perSecond);
  state.counters["x_real_time"] = benchmark::Counter(perSecond / 60);
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(steps));
  state.counters["enemies_left"] = benchmark::Counter(standing);
}

void BM_BattleStep100Enemies(benchmark::State& state) { run(state, 100); }
void BM_BattleStepNoEnemiesPeer(benchmark::State& state) { run(state, 0); }
void BM_BattleStepArmy(benchmark::State& state) { run(state, static_cast<int>(state.range(0))); }

}  // namespace

BENCHMARK(BM_BattleStep100Enemies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BattleStepNoEnemiesPeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BattleStepArmy)->Arg(25)->Arg(400)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
