// The magnifying pass of a window taller than the game, in ms per frame: a 1920 x 1440 window
// shows a 1440 x 1080 game at 4/3, every composed frame scaled on the CPU by the nearest and
// the bilinear programs, from an opaque frame (the game's, nearly always) and from one with
// transparent pixels (the slower, premultiplied mixing). All on one thread.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "vellum/display/BitmapData.h"
#include "vellum/render/ScaleShading.h"

using vellum::core::make;
using vellum::display::BitmapData;
using vellum::render::ScaleShading;

namespace {

constexpr int W = 1920, H = 1440;
constexpr double SCALE = 4.0 / 3;

// A frame whose pixels all differ from their neighbours; every 8th transparent when asked.
vellum::core::Ref<BitmapData> frame(bool holes) {
  auto b = make<BitmapData>(W, H, true, 0u);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint32_t alpha = holes && (x + y) % 8 == 0 ? 0u : 0xFF000000u;
      b->setPixel32(x, y, alpha | static_cast<uint32_t>(x * 7 + y * 3) % 0xFFFFFFu);
    }
  return b;
}

void BM_ScaleShading(benchmark::State& state, bool bilinear, bool holes) {
  const auto source = frame(holes);
  auto target = make<BitmapData>(W, H, true, 0u);
  for (auto _ : state) {
    if (bilinear)
      ScaleShading::bilinear(*source, source->bounds(), *target, 0, 0, SCALE, SCALE, 1);
    else
      ScaleShading::nearest(*source, source->bounds(), *target, 0, 0, SCALE, SCALE);
    benchmark::DoNotOptimize(target->data());
  }
  state.counters["Mpixel/s"] =
      benchmark::Counter(static_cast<double>(W) * H * static_cast<double>(state.iterations()) /
                         1e6, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(BM_ScaleShading, nearest_1920x1440, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleShading, bilinear_1920x1440_opaque, true, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleShading, bilinear_1920x1440_transparent_eighth, true, true)
    ->Unit(benchmark::kMillisecond);
