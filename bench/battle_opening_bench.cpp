// The battle screen's opening frame over the sample map (800 x 600): the frame in which the
// battle replaces a bare screen, its layout, battlefield, model and HUD, then the ten frames
// after it, where the parts the opening leaves to later are built. The screen is left for the
// bare one between runs, outside the timing. Reports the opening frame's CPU ms; "next_max_ms"
// is the slowest of the frames after it and "first_ms" the very first opening, whose caches
// were cold.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>

#include "BenchBattle.h"
#include "BenchGame.h"
#include "kite/KtG.h"
#include "kite/KtState.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_Battle.h"

namespace {

namespace vx = com::corvanta::vexil;
using vellum::core::make;

// The thread's CPU time in ms: the figure the frame budget is about, and steadier than the
// wall clock on a loaded machine.
double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_BattleOpeningFrame(benchmark::State& state) {
  bench::Game game;
  bench::startBattleData(9);
  // The sample map's start tutorial would open over the battle in the frames after.
  if (const auto& options = vx::OmniData::OMNI->options) {
    options->set("gameplay.show_tutorials", vellum::core::Dynamic("never"));
    options->set("gameplay.show_dialogue", vellum::core::Dynamic("never"));
  }
  const auto leave = [&] {
    kite::KtG::switchState(make<kite::KtState>());
    for (int i = 0; i < 3; ++i) game.frame();
  };
  double first = -1, nextMax = 0;
  for (auto _ : state) {
    kite::KtG::switchState(make<vx::State_Battle>("harrow_ford", "easy"));
    const double start = cpuMs();
    game.frame();
    const double opening = cpuMs() - start;
    state.SetIterationTime(opening / 1000);
    if (first < 0) first = opening;
    if (!vellum::core::cast<vx::State_Battle>(kite::KtG::get_state())) {
      state.SkipWithError("the battle did not open in its frame");
      break;
    }
    for (int i = 0; i < 10; ++i) {
      const double t = cpuMs();
      game.frame();
      nextMax = std::max(nextMax, cpuMs() - t);
    }
    leave();
  }
  state.counters["first_ms"] = first;
  state.counters["next_max_ms"] = nextMax;
  vx::OmniData::OMNI = nullptr;
}
BENCHMARK(BM_BattleOpeningFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
