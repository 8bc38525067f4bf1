// The layout value grammar: the time of one _getDataSize evaluation for each kind of value an
// element may hold, and the heap allocations per evaluation (the target for plain numbers and
// percentages is 0).
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIRegion.h"

namespace {

using kite::addons::ui::KtUI;
using kite::addons::ui::KtUIRegion;

struct Expression {
  const char* target;
  const char* text;
};

constexpr Expression EXPRESSIONS[] = {
    {"w", "120"},          {"w", "-12.5"},         {"w", "50%"},
    {"scale", "25%"},      {"h", "12pt"},          {"w", "stretch:a,b"},
    {"w", "asset:a.width"}, {"h", "a.bottom+4"},   {"w", "a.x+4pt"},
    {"w", "1.5pt"},        {"w", "12px"},
};

void BM_GetDataSize(benchmark::State& state) {
  kite::KtG::width = 800;
  kite::KtG::height = 600;
  auto ui = vellum::core::make<KtUI>();
  ui->_asset_index["a"] = vellum::core::make<KtUIRegion>(10, 20, 100, 50);
  ui->_asset_index["b"] = vellum::core::make<KtUIRegion>(200, 20, 30, 40);
  const Expression& e = EXPRESSIONS[state.range(0)];
  const std::string target = e.target, text = e.text;
  benchmark::DoNotOptimize(ui->_getDataSize(target, text, 0));  // warm: the pattern compiles
  const uint64_t before = countingAllocator::allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(ui->_getDataSize(target, text, 0));
  const uint64_t allocations = countingAllocator::allocations.load() - before;
  state.SetLabel(std::string(e.target) + " " + e.text);
  state.counters["allocs_per_eval"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetDataSize)->DenseRange(0, std::size(EXPRESSIONS) - 1);

}  // namespace
