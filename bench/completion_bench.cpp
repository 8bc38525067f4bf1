// The debugger completion list narrowing 10,000 candidates by a two-letter filter: the ASCII
// case-blind substring test over all of them, then the rank sort of those that pass. Reported
// in microseconds per filtering, with the number of items that passed. A list without a stage
// builds no key listener, so only the filtering is measured.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kite/system/debug/completion/CompletionList.h"

namespace {

using kite::system::debug::completion::CompletionList;

constexpr int CANDIDATES = 10000;

// Method-like names from a seeded source: some with leading underscores, mixed case.
std::vector<std::string> candidates() {
  std::mt19937 random(17);
  auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  static const char* const parts[] = {"get",   "set",   "update", "draw",  "init",   "on", "Key",
                                      "Mouse", "State", "Tween",  "Group", "Camera", "ab", "Ab"};
  std::vector<std::string> out;
  out.reserve(CANDIDATES);
  for (int i = 0; i < CANDIDATES; ++i) {
    std::string name(static_cast<size_t>(pick(0, 2)), '_');
    const int words = pick(1, 4);
    for (int w = 0; w < words; ++w) name += parts[pick(0, 13)];
    name += std::to_string(i);
    out.push_back(name);
  }
  return out;
}

void BM_FilterAndSort(benchmark::State& state) {
  auto list = vellum::core::make<CompletionList>(10);
  list->show(0, candidates());
  size_t passed = 0;
  for (auto _ : state) {
    auto items = list->filterItems(std::string("ab"));
    passed = items.size();
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["passed"] = static_cast<double>(passed);
}
BENCHMARK(BM_FilterAndSort)->Unit(benchmark::kMicrosecond);

}  // namespace
