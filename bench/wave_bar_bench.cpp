// The wave bar's step over 40 moving blocks against the same bar with 4, and the enemy panel's
// frame (its tooltip check) with five statuses against none, each with its heap allocations
// per frame (target 0).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchBattle.h"
#include "BenchGame.h"
#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/spells/StatusEffect.h"
#include "vexil/hud/UI_BattleEnemyMenu.h"
#include "vexil/hud/UI_EnemyWaveBar.h"
#include "vexil/app/VEXILState.h"

namespace {

namespace vx = com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

// Members are destroyed in reverse order, the screen before the game, and the destructor's body
// clears OMNI before either.
struct Battle {
  bench::Game game;
  Ref<vx::State_Battle> screen;

  Battle() {
    // This has to come first, because the factory below is handed the OMNI object and stored in
    // it, and the screen is built after both.
    bench::startBattleData(9);
    // The status icons are effects; the game makes this factory at start-up.
    vx::OmniData::OMNI->factory_effect = make<vx::Factory_Effect>(vx::OmniData::OMNI.get());
    screen = make<vx::State_Battle>("harrow_ford", "easy");
    kite::KtG::switchState(screen);
    game.frame();
  }
  ~Battle() { vx::OmniData::OMNI = nullptr; }
};

// Shared by both bar rows, which differ only in the block count: the difference of their times
// divided by 36 gives the cost of one more block.
void barSteps(benchmark::State& state, int32_t blocks) {
  Battle battle;
  auto bar = battle.screen->_enemyWaveBar;
  std::vector<Ref<vx::EnemyWave>> waves;
  for (int32_t i = 0; i < blocks; ++i)
    waves.push_back(make<vx::EnemyWave>("mire_rat", 5, 1 + i % 3, 1.0,
                                        std::vector<std::string>{"a", "b"}, 10.0, 1.0, 1.0, "",
                                        "", "easy"));
  // The bar gets a copy of the vector, but its Refs point to the same waves, so the display_time
  // values written in step reach the bar's blocks.
  bar->initBlocks(std::make_shared<vx::UI_EnemyWaveBar::Waves>(waves));
  bar->inactive = false;
  double t = 0;
  auto step = [&] {
    t += 1.0 / 60;
    // Waves stay 10 apart and all fall by 1/60 a step, so every block has a new time each frame:
    // after 60 steps wave 3 stands at 100 + 30 - 1 = 129.
    for (size_t i = 0; i < waves.size(); ++i) waves[i]->display_time = 100 + 10.0 * i - t;
    bar->update(1.0 / 60);
  };
  // Ten uncounted steps come first, so one-time allocations of the early updates stay out of the
  // figure.
  for (int i = 0; i < 10; ++i) step();
  const uint64_t before = countingAllocator::allocations.load();
  int64_t frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(countingAllocator::allocations.load() - before) /
      static_cast<double>(frames));
}

void BM_WaveBarStep40Blocks(benchmark::State& state) { barSteps(state, 40); }
void BM_WaveBarStep4Blocks(benchmark::State& state) { barSteps(state, 4); }

// Takes at most 5 statuses, the length of kinds, as the loop below indexes it without a check.
// Both panel rows run the same code, so their difference is the cost of the five statuses.
void panelFrames(benchmark::State& state, int32_t statuses) {
  Battle battle;
  auto enemy = battle.screen->_model->spawnEnemyManually("mire_rat", 1, "a");
  const char* kinds[] = {"slow", "poison", "burn", "stun", "bleed"};
  for (int32_t i = 0; i < statuses; ++i) enemy->applyStatus(kinds[i], 0.5, 1e9);
  // The enemy is selected after its statuses are applied and before the first update, so the panel
  // already has its subject when the warm-up frames run.
  battle.screen->onSelectEnemy(enemy);
  auto panel = battle.screen->_battleEnemyMenu;
  // A tooltip shows (not the panel's): the check runs over every status each frame.
  if (auto tips = battle.screen->tooltips) tips->current = 0;
  for (int i = 0; i < 10; ++i) panel->update(1.0 / 60);
  const uint64_t before = countingAllocator::allocations.load();
  int64_t frames = 0;
  for (auto _ : state) {
    panel->update(1.0 / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(countingAllocator::allocations.load() - before) /
      static_cast<double>(frames));
  // Puts the index back to -1 before the battle is torn down, as the 0 above was set by hand and
  // not by the manager showing a tooltip.
  if (auto tips = battle.screen->tooltips) tips->current = -1;
}

void BM_EnemyPanelFrameFiveStatuses(benchmark::State& state) { panelFrames(state, 5); }
void BM_EnemyPanelFrameNoStatus(benchmark::State& state) { panelFrames(state, 0); }

}  // namespace

BENCHMARK(BM_WaveBarStep40Blocks)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_WaveBarStep4Blocks)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_EnemyPanelFrameFiveStatuses)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_EnemyPanelFrameNoStatus)->Unit(benchmark::kNanosecond);
