// The engine's frame loop with an empty state: 10,000 frame events under a fake clock that
// advances one update period per frame, so each frame runs one step and one draw. Reports
// the time per frame and the heap allocations per frame once the loop is warm; the target is
// no allocation at all in a steady idle frame. Allocations are counted by replacing the
// global operator new of this binary.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtState.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "vellum/Lib.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"

namespace {

using vellum::core::make;

constexpr int64_t FRAMES = 10000;

// 1000/60 ms per frame in whole milliseconds: 17, 17, 16, ... keeps one step per frame.
struct FakeClock {
  int64_t micros = 0;
  int64_t millis() const { return micros / 1000; }
  void advance() { micros += 16667; }
};

void BM_IdleFrame(benchmark::State& state) {
  vellum::Lib::reset();
  FakeClock clock;
  vellum::Lib::setTimerSource([&clock] { return clock.millis(); });
  auto stage = vellum::Lib::get_stage();
  stage->setStageSize(800, 600);
  auto game = make<kite::KtGame>(0, 0, &kite::KtState::staticClass(), 1.0, 60, 60, true, false);
  vellum::Lib::get_current()->addChild(game);

  int64_t steps = 0;
  kite::KtG::signals->preUpdate->add(vellum::core::Callable<void()>([&steps] { ++steps; }));
  // Warm up: the first frames grow the reusable buffers.
  for (int i = 0; i < 120; ++i) {
    clock.advance();
    stage->broadcastEnterFrame();
  }

  steps = 0;
  uint64_t before = countingAllocator::allocations.load();
  for (auto _ : state) {
    clock.advance();
    stage->broadcastEnterFrame();
  }
  uint64_t allocations = countingAllocator::allocations.load() - before;

  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  state.counters["steps_per_frame"] =
      benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
  state.counters["frames"] = static_cast<double>(state.iterations());

  vellum::Lib::get_current()->removeChild(game);
  vellum::Lib::setTimerSource(nullptr);
  vellum::Lib::reset();
}

BENCHMARK(BM_IdleFrame)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

}  // namespace
