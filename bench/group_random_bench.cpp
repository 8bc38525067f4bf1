// Typed group walks over 10,000 members, the engine generator's draws and the battles' two
// random sources and local timers, each next to a plain peer loop, so later changes can be
// compared within one run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "kite/KtBasic.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtRandom.h"
#include "vexil/util/LocalTimerModule.h"
#include "vexil/util/PMRandom.h"
#include "vexil/util/SortaRandom.h"

using com::corvanta::vexil::LocalTimerModule;
using com::corvanta::vexil::PMRandom;
using com::corvanta::vexil::SortaRandom;
using kite::KtBasic;
using kite::group::KtTypedGroup;
using kite::math::KtRandom;
using vellum::core::make;
using vellum::core::Ref;

namespace {

constexpr int MEMBERS = 10000;

class Ticker : public KtBasic {
 public:
  double total = 0;
  void update(double elapsed) override { total += elapsed; }
};

Ref<KtTypedGroup<Ticker>> filledGroup() {
  auto g = make<KtTypedGroup<Ticker>>();
  for (int i = 0; i < MEMBERS; ++i) {
    auto t = make<Ticker>();
    if (i % 10 == 0) t->set_active(false);  // a few members sit out
    g->add(t);
  }
  return g;
}

void BM_GroupUpdate(benchmark::State& state) {
  auto g = filledGroup();
  for (auto _ : state) g->update(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * MEMBERS);
}
BENCHMARK(BM_GroupUpdate);

// Peer: the same virtual calls over a plain array of raw pointers, without the group's
// re-reading of the array and holding of each member.
void BM_PlainArrayUpdate(benchmark::State& state) {
  auto g = filledGroup();
  std::vector<Ticker*> plain;
  for (auto& m : *g->members) plain.push_back(m.get());
  for (auto _ : state) {
    for (Ticker* t : plain) {
      if (t && t->exists && t->active) t->update(1.0 / 60);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * MEMBERS);
}
BENCHMARK(BM_PlainArrayUpdate);

void BM_GroupForEachAlive(benchmark::State& state) {
  auto g = filledGroup();
  int64_t seen = 0;
  KtTypedGroup<Ticker>::Visitor count = [&seen](const Ref<Ticker>&) { ++seen; };
  for (auto _ : state) g->forEachAlive(count);
  benchmark::DoNotOptimize(seen);
  state.SetItemsProcessed(state.iterations() * MEMBERS);
}
BENCHMARK(BM_GroupForEachAlive);

void BM_GroupRecycleUncapped(benchmark::State& state) {
  auto g = filledGroup();
  // The one dead member sits at the end, so every recycle scans the whole group.
  auto last = g->members->back();
  for (auto _ : state) {
    last->kill();
    benchmark::DoNotOptimize(g->recycle());
  }
}
BENCHMARK(BM_GroupRecycleUncapped);

void BM_RandomInt(benchmark::State& state) {
  auto r = make<KtRandom>(12345);
  for (auto _ : state) benchmark::DoNotOptimize(r->int_());
}
BENCHMARK(BM_RandomInt);

void BM_RandomFloat(benchmark::State& state) {
  auto r = make<KtRandom>(12345);
  for (auto _ : state) benchmark::DoNotOptimize(r->float_());
}
BENCHMARK(BM_RandomFloat);

void BM_RandomIntInRange(benchmark::State& state) {
  auto r = make<KtRandom>(12345);
  for (auto _ : state) benchmark::DoNotOptimize(r->int_(-50, 49));
}
BENCHMARK(BM_RandomIntInRange);

void BM_RandomFloatInRange(benchmark::State& state) {
  auto r = make<KtRandom>(12345);
  for (auto _ : state) benchmark::DoNotOptimize(r->float_(-2.5, 7.5));
}
BENCHMARK(BM_RandomFloatInRange);

void BM_RandomIntExcluding(benchmark::State& state) {
  auto r = make<KtRandom>(12345);
  std::vector<int32_t> excluded{3, 5, 7, 11};
  for (auto _ : state) benchmark::DoNotOptimize(r->int_(0, 15, &excluded));
}
BENCHMARK(BM_RandomIntExcluding);

// Peer: the step as the double remainder written out, with fmod.
void BM_FmodStep(benchmark::State& state) {
  double seed = 12345;
  for (auto _ : state) {
    seed = std::fmod(seed * 48271.0, 2147483647.0);
    benchmark::DoNotOptimize(seed);
  }
}
BENCHMARK(BM_FmodStep);

// The battles' table sequence: one table read per draw, scaled to the walk-offset range.
void BM_SortaRandomFloat(benchmark::State& state) {
  auto r = make<SortaRandom>();
  for (auto _ : state) benchmark::DoNotOptimize(r->_float(-0.125, 0.125));
}
BENCHMARK(BM_SortaRandomFloat);

void BM_PMRandomNextFloat(benchmark::State& state) {
  auto r = make<PMRandom>();
  for (auto _ : state) benchmark::DoNotOptimize(r->nextFloat());
}
BENCHMARK(BM_PMRandomNextFloat);

// A screen's timers: 50 pending (none due), advanced once a frame.
void BM_LocalTimerUpdate50(benchmark::State& state) {
  auto timers = make<LocalTimerModule>();
  int64_t fired = 0;
  for (int i = 0; i < 50; ++i) timers->timer("t" + std::to_string(i), 1e300, [&fired] { ++fired; });
  for (auto _ : state) timers->update(1.0 / 60);
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_LocalTimerUpdate50);

// Peer: the same accumulation over a plain array of delays.
void BM_PlainTimerArray50(benchmark::State& state) {
  std::vector<double> elapsed(50, 0.0);
  std::vector<double> delay(50, 1e300);
  int64_t due = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < elapsed.size(); ++i) {
      elapsed[i] += 1.0 / 60;
      if (elapsed[i] >= delay[i]) ++due;
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(due);
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_PlainTimerArray50);

}  // namespace
