// The UI layer's label buttons: 100 buttons of one look built per iteration (the first build
// paints the nine-slice graphic, every later one finds it in the bitmap cache) against 100
// buttons of 100 sizes (each painted: the cache is emptied between rounds), reported per
// button; the same without labels shows what the text costs, and the engine's own text
// button built the same way is the peer of all. And an idle frame of a game showing 100 label buttons, with
// its heap allocations per frame (target 0).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchCounters.h"
#include "BenchGame.h"
#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtState.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/ui/KtButton.h"
#include "loom/Assets.h"
#include "vellum/Lib.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"

namespace {

using kite::addons::ui::KtUIButton;
using vellum::core::make;
using vellum::core::Ref;

constexpr int BUTTONS = 100;

using bench::Game;

// The counters of every row (BenchCounters.h).
const std::vector<const char*> COUNTERS = {"allocs_per_frame", "per_button"};

void perButton(benchmark::State& state) {
  state.counters["per_button"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * BUTTONS,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineButtonsPeer(benchmark::State& state) {
  Game g;
  for (auto _ : state) {
    for (int i = 0; i < BUTTONS; ++i) {
      auto b = make<kite::ui::KtButton>(0, 0, "OK");
      benchmark::DoNotOptimize(b->graphic);
      b->destroy();
    }
  }
  perButton(state);
  everyCounter(state, COUNTERS);
}

void BM_LabelButtonsOneLook(benchmark::State& state) {
  Game g;
  for (auto _ : state) {
    for (int i = 0; i < BUTTONS; ++i) {
      auto b = make<KtUIButton>(0.0, 0.0, std::string("OK"));
      benchmark::DoNotOptimize(b->graphic);
      b->destroy();
    }
  }
  perButton(state);
  everyCounter(state, COUNTERS);
}

void BM_UnlabelledButtonsOneLook(benchmark::State& state) {
  Game g;
  for (auto _ : state) {
    for (int i = 0; i < BUTTONS; ++i) {
      auto b = make<KtUIButton>();
      benchmark::DoNotOptimize(b->graphic);
      b->destroy();
    }
  }
  perButton(state);
  everyCounter(state, COUNTERS);
}

void BM_LabelButtonsManySizes(benchmark::State& state) {
  Game g;
  std::vector<Ref<KtUIButton>> made;
  for (auto _ : state) {
    for (int i = 0; i < BUTTONS; ++i) {
      auto b = make<KtUIButton>(0.0, 0.0, std::string("OK"), nullptr, false);
      b->resize(40 + i, 20);
      made.push_back(b);
    }
    // Everything but the stock image out of the cache again (finished graphics, painted
    // panels, label texts), so the next round paints every size anew.
    state.PauseTiming();
    for (auto& b : made) b->destroy();
    made.clear();
    std::vector<std::string> keys;
    for (const auto& entry : *kite::KtG::bitmap->_cache)
      if (entry.first != kite::addons::ui::KtUIAssets::IMG_BUTTON) keys.push_back(entry.first);
    for (const auto& k : keys) kite::KtG::bitmap->removeByKey(k);
    state.ResumeTiming();
  }
  perButton(state);
  everyCounter(state, COUNTERS);
}

void BM_IdleFrameWith100LabelButtons(benchmark::State& state) {
  Game g;
  for (int i = 0; i < BUTTONS; ++i)
    kite::KtG::get_state()->add(
        make<KtUIButton>((i % 10) * 80.0, (i / 10) * 24.0, std::string("Button")));
  // Resting over one of them; the first frames grow the reusable buffers.
  g.stage->setPointerPosition(100, 30);
  for (int i = 0; i < 120; ++i) g.frame();
  const uint64_t before = countingAllocator::allocations.load();
  for (auto _ : state) g.frame();
  const uint64_t allocations = countingAllocator::allocations.load() - before;
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  everyCounter(state, COUNTERS);
}

BENCHMARK(BM_EngineButtonsPeer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelButtonsOneLook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnlabelledButtonsOneLook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelButtonsManySizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameWith100LabelButtons)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
