// The engine's frame loop with an empty state: 10,000 frame events under a fake clock that
// advances one update period per frame, so each frame runs one step and one draw. Reports
// the time per frame and the heap allocations per frame once the loop is warm; the target is
// no allocation at all in a steady idle frame. Allocations are counted by replacing the
// global operator new of this binary. BM_IdleLoopCpu runs the application loop itself on the
// real clock for a second of frames that draw nothing and reports the CPU it used a second
// (run with SDL_VIDEODRIVER=dummy); the goal is 10 ms or less.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <time.h>

#include "BenchCounters.h"
#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtState.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "loom/app/Application.h"
#include "loom/app/Config.h"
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

// The counters of every row (BenchCounters.h).
const std::vector<const char*> COUNTERS = {"allocs_per_frame", "cpu_ms_per_s", "frames", "steps_per_frame"};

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
  everyCounter(state, COUNTERS);
}

BENCHMARK(BM_IdleFrame)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

// Quits after a second of frames in which nothing is drawn.
class StillApp : public loom::app::Application {
 public:
  int32_t frames = 0;
  void onFrame() override {
    if (++frames >= 60) quit(0);
  }
};

double seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_IdleLoopCpu(benchmark::State& state) {
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    auto app = make<StillApp>();
    loom::app::Config config;
    config.windows.push_back(loom::app::WindowConfig{});
    app->create(config);
    const double cpu0 = seconds(CLOCK_THREAD_CPUTIME_ID), wall0 = seconds(CLOCK_MONOTONIC);
    benchmark::DoNotOptimize(app->exec());
    cpu += seconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
    wall += seconds(CLOCK_MONOTONIC) - wall0;
  }
  state.counters["cpu_ms_per_s"] = wall > 0 ? 1000 * cpu / wall : 0;
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_IdleLoopCpu)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
