// The battle model's fixed step on a generated 30 × 20 map: 100 enemies of the sample kinds
// (mire rats and bog hulks) walking the meadow towards the protected hero and rolling their
// bites and splashes at 20 defenders standing beside the track, stepped by
// `BattleModel::update` at 1/60 s. Reported per step with the heap allocations per step; real
// time is 60 steps a second, so the ratio to real time is the steps per second over 60. The
// peer steps the same battle with its enemies taken away; the army rows send 25 and 400
// enemies instead of 100, for how the cost grows with the army. Each run of STEPS steps starts from
// a fresh battle (its set-up not timed), so every run measures the same stretch. The hundred's
// row gives its ratio to the peer and the army rows theirs to the hundred, from the same run;
// every row gives a CRC of its stretch's digests, which a change of speed must leave alike.
// The frame rows add to the hundred's step what a frame does before its picture.
#include <benchmark/benchmark.h>
#include <zlib.h>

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
#include "vexil/CrowdBattle.h"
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
constexpr int WARM = 70;
using Crowd = vx::test::CrowdBattle;

struct Battle {
  bench::Game game;
  Ref<loom::AssetLibrary> library;
  Ref<vx::BattleSim> sim;

  // The screen keeps no transcript of the model's signals; the digest's check keeps one.
  Battle(int enemies, bool transcript) {
    library = make<loom::AssetLibrary>();
    library->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
    Crowd::addMap(*library);
    loom::Assets::registerLibrary("default", library);
    auto party = bench::startBattleDataFrom(library);
    sim = make<vx::BattleSim>(Crowd::setup(*party, transcript));
    Crowd::send(*sim->model, enemies);
  }
  ~Battle() {
    sim->destroy();
    vx::OmniData::OMNI = nullptr;
  }
  // Whole engine frames (the field's update runs the sprites' fade-in tweens, which the model's
  // step alone never ends, so the enemies would stand spawning at the start), until the spawns
  // have faded in and the reusable buffers grown.
  void warm() {
    for (int i = 0; i < WARM; ++i) sim->step();
  }
};

// The same stretch stepped untimed with the transcript on, every digest line folded into one
// CRC: equal figures before and after a change show it kept every step's state and signals.
double digestCrc(int enemies) {
  Battle battle(enemies, true);
  battle.warm();
  uLong crc = crc32(0L, Z_NULL, 0);
  auto fold = [&] {
    const std::string line = battle.sim->digest();
    crc = crc32(crc, reinterpret_cast<const Bytef*>(line.data()), static_cast<uInt>(line.size()));
  };
  for (int i = 0; i < STEPS; ++i) {
    battle.sim->heard.clear();
    ++battle.sim->steps;
    battle.sim->model->update(1.0 / 60);
    fold();
  }
  // Six digits, which the console prints whole.
  return static_cast<double>(crc % 1000000);
}

// Seconds a step of the rows the ratios divide by, from earlier rows of the same run (0 when
// that row was filtered out).
double peerStepSeconds = 0, hundredStepSeconds = 0;

// What a frame adds to the step: nothing, the creatures' presentation, or that and the field's
// draw.
enum class Frame { STEP, PRESENT, DRAW };

double run(benchmark::State& state, int enemies, Frame frame = Frame::STEP) {
  uint64_t allocations = 0;
  int64_t steps = 0;
  double seconds = 0;
  int32_t standing = 0;
  for (auto _ : state) {
    Battle battle(enemies, false);
    auto model = battle.sim->model;
    battle.warm();
    const uint64_t before = countingAllocator::allocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < STEPS; ++i) {
      model->update(1.0 / 60);
      if (frame != Frame::STEP) model->present();
      if (frame == Frame::DRAW) battle.sim->field->draw();
    }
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
  state.counters["digest_crc"] = benchmark::Counter(digestCrc(enemies));
  // Every row carries every counter, as the CSV form needs: a ratio that is not the row's is 0.
  state.counters["ratio_to_peer"] = benchmark::Counter(0);
  state.counters["ratio_to_100"] = benchmark::Counter(0);
  return seconds / static_cast<double>(steps);
}

void BM_BattleStepNoEnemiesPeer(benchmark::State& state) {
  peerStepSeconds = run(state, 0);
}
void BM_BattleStep100Enemies(benchmark::State& state) {
  hundredStepSeconds = run(state, 100);
  if (peerStepSeconds > 0)
    state.counters["ratio_to_peer"] = benchmark::Counter(hundredStepSeconds / peerStepSeconds);
}
void BM_BattleStepArmy(benchmark::State& state) {
  const double step = run(state, static_cast<int>(state.range(0)));
  if (hundredStepSeconds > 0)
    state.counters["ratio_to_100"] = benchmark::Counter(step / hundredStepSeconds);
}

// The hundred's frame: its step, then what the screen does before its picture (arg 0: the
// presentation; arg 1: that and the field's draw), so the work moved out of the step shows.
void BM_BattleFrame100Enemies(benchmark::State& state) {
  run(state, 100, state.range(0) ? Frame::DRAW : Frame::PRESENT);
}

}  // namespace

// The peer first and the hundred next: the rows after them give their ratios to them.
BENCHMARK(BM_BattleStepNoEnemiesPeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BattleStep100Enemies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
// Before the armies, whose four hundred leave the heap scattered for the battles after them.
BENCHMARK(BM_BattleFrame100Enemies)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_BattleStepArmy)->Arg(25)->Arg(400)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
