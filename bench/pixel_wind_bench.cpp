// The pixel wind dissolving a 256 × 256 puppet (a disc of four colours on a clear ground, as
// a puppet's frame is): one frame's update and one frame's draw into the main camera, each
// measured alone, in µs. The wind is rebuilt from the same seed when its particles run out.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchCounters.h"
#include "BenchGame.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "vellum/display/BitmapData.h"
#include "vexil/effects/KtPixelWind.h"

namespace {

using com::corvanta::vexil::KtPixelWind;
using vellum::core::make;
using vellum::core::Ref;

Ref<vellum::display::BitmapData> puppet() {
  auto b = make<vellum::display::BitmapData>(256, 256, true, 0u);
  const uint32_t colours[4] = {0xFF8A5A2Au, 0xFFD0D0D8u, 0xFFE04030u, 0xFF406080u};
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const int32_t dx = x - 128, dy = y - 128;
      if (dx * dx + dy * dy < 120 * 120) b->setPixel32(x, y, colours[(x / 32 + y / 32) % 4]);
    }
  return b;
}

Ref<KtPixelWind> fresh(const Ref<vellum::display::BitmapData>& b) {
  kite::KtG::random->set_initialSeed(1234);
  return make<KtPixelWind>(272.0, 172.0, b);
}

// The counters of every row (BenchCounters.h).
const std::vector<const char*> COUNTERS = {"particles", "sprites"};

void BM_PixelWindUpdate(benchmark::State& state) {
  bench::Game game;
  const auto b = puppet();
  auto wind = fresh(b);
  int32_t frames = 0;
  for (auto _ : state) {
    wind->update(1.0 / 60);
    if (++frames == 540) {  // 9 s: before the last particles end
      state.PauseTiming();
      wind = fresh(b);
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["particles"] = static_cast<double>(wind->_posList.size());
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_PixelWindUpdate)->Unit(benchmark::kMicrosecond);

void BM_PixelWindDraw(benchmark::State& state) {
  bench::Game game;
  const auto b = puppet();
  auto wind = fresh(b);
  // Half a second in: every particle still lives and most are on screen.
  for (int32_t k = 0; k < 30; ++k) wind->update(1.0 / 60);
  for (auto _ : state) wind->draw();
  state.counters["particles"] = static_cast<double>(wind->_posList.size());
  state.counters["sprites"] = static_cast<double>(wind->_pixels.size());
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_PixelWindDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
