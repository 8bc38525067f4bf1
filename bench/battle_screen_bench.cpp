// The battle screen's whole frame (HUD, battlefield, model) over the sample map, with 20
// defenders placed and 100 enemies spawned at the start: one engine frame (one step and one
// draw) at speeds 1 and 16, so the model runs 1 and 16 fixed steps a frame; and the paused
// frame, where only the HUD moves, with its heap allocations (target 0 in a frame that spawns
// no enemy). The battle is built anew for every run of 300 frames, so each run measures the
// same stretch of the battle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "BenchBattle.h"
#include "BenchGame.h"
#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "loom/Assets.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILState.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Init.h"

namespace {

namespace vx = com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

constexpr int FRAMES = 300;

struct Battle {
  bench::Game game;
  Ref<vx::State_Battle> screen;

  Battle() {
    auto party = bench::startBattleData(9);
    // The sample map's start tutorial would hold the battle: every frame would be a held one.
    if (const auto& options = vx::OmniData::OMNI->options) {
      options->set("gameplay.show_tutorials", vellum::core::Dynamic("never"));
      options->set("gameplay.show_dialogue", vellum::core::Dynamic("never"));
    }
    std::vector<Ref<vx::Character>> heroes;
    for (int i = 0; i < 20; ++i) {
      auto hero = make<vx::Character>(i % 2 ? "archer" : "berserker", "h" + std::to_string(i),
                                      "Hero");
      party->addCharacter(hero);
      heroes.push_back(hero);
    }
    screen = make<vx::State_Battle>("harrow_ford", "easy");
    kite::KtG::switchState(screen);
    game.frame();
    auto field = screen->_battlefield;
    auto model = screen->_model;
    size_t placed = 0;
    for (int32_t y = 0; y < field->heightInSquares && placed < heroes.size(); ++y)
      for (int32_t x = 1; x < field->widthInSquares && placed < heroes.size(); ++x)
        if (field->isSquareLegal(x, y)) model->placeDefender(heroes[placed++], nullptr, x, y, false);
    for (int i = 0; i < 100; ++i) model->spawnEnemyManually("mire_rat", 1, "a");
  }
  ~Battle() { vx::OmniData::OMNI = nullptr; }
};

// Each iteration is one run of FRAMES frames over a fresh battle (the set-up is not timed).
void runAt(benchmark::State& state, double speed) {
  uint64_t allocations = 0, spawnless = 0;
  int64_t frames = 0, allocating = 0, spawning = 0;
  double seconds = 0;
  for (auto _ : state) {
    Battle battle;
    battle.screen->changeTimeMult(speed);
    // Warm: the first frames grow the reusable buffers.
    for (int i = 0; i < 10; ++i) battle.game.frame();
    const uint64_t before = countingAllocator::allocations.load();
    double run = 0;
    for (int i = 0; i < FRAMES; ++i) {
      // A frame that spawns an enemy makes its objects; the others are counted apart.
      const int32_t ids = vx::EnemySprite::ID_COUNT;
      const uint64_t start = countingAllocator::allocations.load();
      const auto t0 = std::chrono::steady_clock::now();
      battle.game.frame();
      run += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      const uint64_t made = countingAllocator::allocations.load() - start;
      if (made) ++allocating;
      if (vx::EnemySprite::ID_COUNT != ids) {
        ++spawning;
      } else {
        spawnless += made;
      }
    }
    allocations += countingAllocator::allocations.load() - before;
    frames += FRAMES;
    seconds += run;
    state.SetIterationTime(run);
  }
  state.counters["us_per_frame"] = benchmark::Counter(seconds * 1e6 / static_cast<double>(frames));
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  // Of each run of FRAMES frames: those that allocate, those that spawn, and the allocations
  // of the frames that spawn nothing (target 0).
  const double runs = static_cast<double>(frames) / FRAMES;
  state.counters["allocating_frames"] = benchmark::Counter(static_cast<double>(allocating) / runs);
  state.counters["spawn_frames"] = benchmark::Counter(static_cast<double>(spawning) / runs);
  state.counters["spawnless_allocs"] = benchmark::Counter(static_cast<double>(spawnless) / runs);
}

void BM_BattleFrameSpeed1(benchmark::State& state) { runAt(state, 1); }
void BM_BattleFrameSpeed16(benchmark::State& state) { runAt(state, 16); }
void BM_BattleFramePaused(benchmark::State& state) { runAt(state, 0); }

}  // namespace

BENCHMARK(BM_BattleFrameSpeed1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BattleFrameSpeed16)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BattleFramePaused)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
