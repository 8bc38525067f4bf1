// Frame animation: updateAnimation of 10,000 KtSprites, each playing a looping 10-frame
// animation at 30 frames per second, one fixed step of 1/60 s per iteration (so every sprite
// changes frame every other step), in tile mode. Reports the time per sprite per step and the
// heap allocations per step, the target being none; once without callbacks and once with a
// per-frame callback on every sprite, as the battle sprites have. A run at 1 frame per second
// (a frame change every 60th step) shows what the controller costs when the sprite's frame
// stays. Allocations are counted by replacing the global operator new of this binary.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "BenchSprites.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/KtGraphic.h"

namespace {

using vellum::core::make;
using vellum::core::Ref;

constexpr int SPRITES = 10000;
constexpr int FRAMES = 10;
constexpr int SIZE = 16;
constexpr double STEP = 1.0 / 60;

void BM_UpdateAnimation(benchmark::State& state) {
  const bool withCallback = state.range(0) != 0;
  const auto rate = static_cast<int32_t>(state.range(1));
  kite::KtG::renderTile = true;
  kite::KtG::renderBlit = false;
  // One strip of ten frames shared by every sprite, as a cached graphic is.
  auto strip = make<vellum::display::BitmapData>(SIZE * FRAMES, SIZE, true, 0u);
  auto image = bench::spriteImage(SIZE);
  for (int i = 0; i < FRAMES; ++i)
    strip->copyPixels(*image, image->rect(), vellum::geom::Point(i * SIZE, 0));
  auto graphic = kite::graphics::KtGraphic::fromBitmapData(strip, false, "animation_bench");
  auto frames = std::make_shared<kite::animation::KtAnimation::FrameList>();
  for (int i = 0; i < FRAMES; ++i) frames->push_back(i);

  int64_t reported = 0;
  std::vector<Ref<kite::KtSprite>> sprites;
  sprites.reserve(SPRITES);
  for (int i = 0; i < SPRITES; ++i) {
    auto s = make<kite::KtSprite>();
    s->loadGraphic(graphic, true, SIZE, SIZE);
    s->animation->add("walk_cycle", frames, rate);
    if (withCallback)
      s->animation->callback = [&reported](const std::optional<std::string>&, int32_t number,
                                           int32_t) { reported += number; };
    s->animation->play("walk_cycle", true, false, i % FRAMES);
    sprites.push_back(s);
  }
  // Warm up: a full cycle of every animation at the usual rate.
  for (int step = 0; step < 2 * FRAMES; ++step)
    for (auto& s : sprites) s->updateAnimation(STEP);

  const uint64_t before = countingAllocator::allocations.load();
  for (auto _ : state) {
    for (auto& s : sprites) s->updateAnimation(STEP);
    benchmark::ClobberMemory();
  }
  const uint64_t allocations = countingAllocator::allocations.load() - before;
  state.counters["ns_per_sprite_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * SPRITES,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  benchmark::DoNotOptimize(reported);
  for (auto& s : sprites) s->destroy();
}

}  // namespace

BENCHMARK(BM_UpdateAnimation)
    ->Args({0, 30})
    ->Args({1, 30})
    ->Args({0, 1})
    ->ArgNames({"callback", "fps"})
    ->Unit(benchmark::kMicrosecond);
