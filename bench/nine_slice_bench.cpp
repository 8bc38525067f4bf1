// The nine-slice panel at 640 × 480, tiled both ways: painted from cold (sections cut and the
// bitmap painted), painted from cached sections (another panel holds the paint id), and a
// resize that finds its graphic key in the bitmap cache (two other panels keep both sizes
// there), with the heap allocations of that hit (target 0). The peer row copies one 640 × 480
// bitmap into another, the least work that makes such a picture.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchCounters.h"
#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"

namespace {

using kite::addons::ui::KtUI9SliceSprite;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

constexpr int32_t W = 640, H = 480;
constexpr const char* SOURCE = "bench/frame.png";

// A 15 × 15 frame cut at 4, 4, 11, 11, cached under its id as the stock images are once used.
void cacheSource() {
  auto b = make<BitmapData>(15, 15, true, 0u);
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 15; ++x)
      b->setPixel32(x, y, 0xFF000000u | uint32_t(x * 17) << 16 | uint32_t(y * 17) << 8 | 0x40);
  if (!kite::KtG::bitmap->checkCache(SOURCE))
    kite::graphics::KtGraphic::fromBitmapData(b, false, std::string(SOURCE))->persist = true;
}

Ref<KtUI9SliceSprite> panel(double w, double h, bool smooth = false) {
  return make<KtUI9SliceSprite>(0.0, 0.0, kite::system::KtGraphicAsset(SOURCE),
                                vellum::geom::Rectangle(0, 0, w, h),
                                std::vector<int32_t>{4, 4, 11, 11}, KtUI9SliceSprite::TILE_BOTH,
                                smooth);
}

// The counters of every row (BenchCounters.h).
const std::vector<const char*> COUNTERS = {"allocs_per_resize"};

void BM_CopyFramePeer(benchmark::State& state) {
  auto from = make<BitmapData>(W, H, true, 0xFF336699u);
  for (auto _ : state) {
    auto to = make<BitmapData>(W, H, true, 0xFFFFFFFFu);
    to->copyPixels(*from, from->rect(), vellum::geom::Point(0, 0), false);
    benchmark::DoNotOptimize(to->getPixel32(W - 1, H - 1));
  }
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_CopyFramePeer)->Unit(benchmark::kMicrosecond);

void BM_PaintCold(benchmark::State& state) {
  KtUI9SliceSprite::resetStatics();
  cacheSource();
  for (auto _ : state) {
    // The only holder: its destroy purges the sections and drops the painted bitmap.
    auto p = panel(W, H);
    benchmark::DoNotOptimize(p->graphic);
    p->destroy();
  }
  KtUI9SliceSprite::resetStatics();
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_PaintCold)->Unit(benchmark::kMicrosecond);

void BM_PaintFromCachedSections(benchmark::State& state) {
  KtUI9SliceSprite::resetStatics();
  cacheSource();
  // Smoothing makes another bitmap but the same paint id, so this holder keeps the sections.
  auto holder = panel(W, H, true);
  for (auto _ : state) {
    auto p = panel(W, H);
    benchmark::DoNotOptimize(p->graphic);
    p->destroy();
  }
  holder->destroy();
  KtUI9SliceSprite::resetStatics();
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_PaintFromCachedSections)->Unit(benchmark::kMicrosecond);

void BM_ResizeFindsItsGraphicKey(benchmark::State& state) {
  KtUI9SliceSprite::resetStatics();
  cacheSource();
  auto a = panel(W, H), b = panel(W + 1, H);
  auto p = panel(W, H);
  p->resize(W + 1, H);
  p->resize(W, H);
  uint64_t resizes = 0;
  const uint64_t before = countingAllocator::allocations.load();
  for (auto _ : state) {
    p->resize((resizes++ & 1) ? W : W + 1, H);
    benchmark::DoNotOptimize(p->graphic);
  }
  const uint64_t allocations = countingAllocator::allocations.load() - before;
  state.counters["allocs_per_resize"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(resizes));
  for (auto& q : {p, a, b}) q->destroy();
  KtUI9SliceSprite::resetStatics();
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_ResizeFindsItsGraphicKey)->Unit(benchmark::kMicrosecond);

}  // namespace
