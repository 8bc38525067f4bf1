// The tween manager's step with 10,000 active tweens: half VarTweens moving the x and alpha of
// their own sprites, half NumTweens handing their value to a function. The runs are long, so
// no tween ends during the benchmark. Reports the time per tween per step and the heap
// allocations per step; the target is no allocation at all in a step in which no tween ends.
// Allocations are counted by replacing the global operator new of this binary.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "CountingAllocator.h"
#include "kite/KtSprite.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/KtTweenManager.h"
#include "kite/tweens/misc/NumTween.h"
#include "kite/tweens/misc/VarTween.h"

namespace {

using kite::tweens::KtTween;
using kite::tweens::KtTweenManager;
using kite::tweens::TweenOptions;
using vellum::core::make;
using vellum::core::Ref;

constexpr int TWEENS = 10000;
constexpr double STEP = 1.0 / 60;

void BM_TweenStep(benchmark::State& state) {
  auto manager = make<KtTweenManager>();
  KtTween::manager = manager;
  std::vector<Ref<kite::KtSprite>> sprites;
  double sink = 0;
  for (int i = 0; i < TWEENS / 2; ++i) {
    auto sprite = make<kite::KtSprite>(static_cast<double>(i % 800), 0.0);
    sprites.push_back(sprite);
    auto options = make<TweenOptions>();
    options->ease = &kite::tweens::KtEase::quadOut;
    KtTween::tween(sprite, {{"x", 1000.0}, {"alpha", 0.0}}, 1e9, options);
    KtTween::num(0, 1, 1e9, nullptr, [&sink](double v) { sink += v; });
  }
  // The first step reads the VarTweens' start values.
  manager->update(STEP);

  const uint64_t before = countingAllocator::allocations.load();
  for (auto _ : state) manager->update(STEP);
  const uint64_t allocations = countingAllocator::allocations.load() - before;
  benchmark::DoNotOptimize(sink);

  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / steps);
  state.counters["per_tween"] =
      benchmark::Counter(steps * TWEENS, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["active"] = static_cast<double>(manager->tweens().size());

  manager->destroy();
  KtTween::manager = nullptr;
}

BENCHMARK(BM_TweenStep)->Unit(benchmark::kMicrosecond);

}  // namespace
