// An hour of steps at 60 a second as replay text: 216 000 lines, each with a held key and the
// mouse, the most a recording of that length can hold. BM_LoadReplay reads the text into
// records, BM_SaveReplay writes the records back as text. Reports the text's bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "kite/system/replay/KtReplay.h"

namespace {

using kite::system::replay::KtReplay;

constexpr int kSteps = 60 * 60 * 60;

std::string hourOfSteps() {
  std::string text = "1070979459\n";
  for (int i = 0; i < kSteps; ++i)
    text += std::to_string(i) + "k65:" + (i % 2 ? "1" : "2") + ",16:1m" +
            std::to_string(i % 800) + "," + std::to_string(i % 600) + ",1,0\n";
  return text;
}

void BM_LoadReplay(benchmark::State& state) {
  const std::string text = hourOfSteps();
  auto replay = vellum::core::make<KtReplay>();
  for (auto _ : state) {
    replay->load(text);
    benchmark::DoNotOptimize(replay->frameCount);
  }
  if (replay->frameCount != kSteps) state.SkipWithError("records lost");
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadReplay)->Unit(benchmark::kMillisecond);

void BM_SaveReplay(benchmark::State& state) {
  const std::string text = hourOfSteps();
  auto replay = vellum::core::make<KtReplay>();
  replay->load(text);
  for (auto _ : state) {
    auto saved = replay->save();
    benchmark::DoNotOptimize(saved);
    if (!saved || saved->size() != text.size()) state.SkipWithError("another text");
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveReplay)->Unit(benchmark::kMillisecond);

}  // namespace
