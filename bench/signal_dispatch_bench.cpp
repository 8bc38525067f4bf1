// One dispatch of a three-argument signal (a number, an amount, an object reference), the shape
// of the battle's damage signal, to one and to three listeners bound to live objects, as the
// battle's listeners are. The caller hands the reference it holds, as a creature does, so the
// counted copies of the dispatch itself show. Reports the time and the heap allocations of a
// dispatch; the target is none.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "CountingAllocator.h"
#include "kite/util/KtSignal3.h"

using vellum::core::make;
using vellum::core::Ref;

namespace {

struct Payload : vellum::core::Object {
  int32_t id = 7;
};

struct Hearer : vellum::core::Object {
  void hear(int32_t kind, double amount, Ref<Payload> p) {
    sum += kind + static_cast<int64_t>(amount) + p->id;
  }
  int64_t sum = 0;
};

using Signal = kite::util::KtSignal3<int32_t, double, Ref<Payload>>;

void BM_SignalDispatchRef(benchmark::State& state) {
  auto signal = make<Signal>();
  std::vector<Ref<Hearer>> hearers;
  for (int64_t i = 0; i < state.range(0); ++i) {
    hearers.push_back(make<Hearer>());
    signal->add(Signal::Listener::bind(hearers.back(), &Hearer::hear));
  }
  const Ref<Payload> payload = make<Payload>();
  signal->dispatch(1, 0.0, payload);  // warm: the lists have their storage

  const uint64_t before = countingAllocator::allocations.load();
  for (auto _ : state) signal->dispatch(1, 0.0, payload);
  const uint64_t allocations = countingAllocator::allocations.load() - before;

  int64_t heard = 0;
  for (const auto& h : hearers) heard += h->sum;
  benchmark::DoNotOptimize(heard);
  state.counters["allocs_per_dispatch"] = benchmark::Counter(
      static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  signal->destroy();
}

BENCHMARK(BM_SignalDispatchRef)->Arg(1)->Arg(3)->Unit(benchmark::kNanosecond);

}  // namespace
