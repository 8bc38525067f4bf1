// Loading entity sprites of one look at scale 2, 200 at a time (as a battle fills with one kind
// of creature): a stacked-layer look (base and two layer sprites) and a baked look (two layers
// drawn into the base). The first load of each batch redraws the look into the bitmap cache;
// the other 199 take the cached sheets. Reported per load, with the heap allocations of a
// fast load. The peer rows are one slow load of each look from an empty cache, and the plain
// engine sprite cutting the same cached sheet into frames: the least work a load can do. The
// still row is the slow stacked load of a sprite that shows its first frame only (a preview).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/editors/EntitySprite.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"

namespace {

using kite::editors::EntityGraphics;
using kite::editors::EntitySprite;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

constexpr int32_t LOADS = 200;
// Twelve frames of 40 × 48 in one row.
constexpr int32_t FRAME_W = 40, FRAME_H = 48, FRAMES = 12;

Ref<BitmapData> sheet(uint32_t colour) {
  auto b = make<BitmapData>(FRAME_W * FRAMES, FRAME_H, true, 0u);
  for (int32_t y = 8; y < FRAME_H; ++y)
    for (int32_t x = 0; x < b->width(); ++x)
      if ((x % FRAME_W) > 8 && (x % FRAME_W) < 32) b->setPixel32(x, y, colour | (x & 0xFF));
  return b;
}

// An in-memory library of the look's images, registered once.
void library() {
  static bool done = false;
  if (done) return;
  done = true;
  auto lib = make<loom::AssetLibrary>();
  for (const char* name : {"body", "cloak", "paint"}) {
    auto b = sheet(name[0] == 'b' ? 0xFF604020u : 0xFFFFFFFFu);
    lib->entries[std::string("assets/gfx/bench/") + name + ".png"] = {"IMAGE", b->encode(b->rect()),
                                                                       ""};
  }
  loom::Assets::registerLibrary("default", lib);
}

Ref<EntityGraphics> look(const char* mode) {
  library();
  auto g = make<EntityGraphics>();
  const std::string xml = std::string(R"(<data><graphic name="bench"><skin name="a" path="bench"
      asset_src="body" width="40" height="48" off_x="-20" off_y="-44"><colors mode=")") +
                          mode + R"("><layer name="cloak" asset_src="cloak"/>
      <layer name="paint" asset_src="paint"/><color name="cloak" value="0xC02828"/>
      <color name="paint" value="0x2A6AC0"/></colors></skin>
      <anim name="walk" framerate="10" loop="true"><frame range="0-5"/></anim>
      <anim name="attack" framerate="12"><frame value="6"/><frame value="7" sweet="hit" x="18"
      y="-20"/><frame value="8"/></anim></graphic></data>)";
  g->fromXML(vellum::xml::XmlElement::parse(xml, "bench.xml").firstElement());
  g->scaleX = g->scaleY = 2;
  return g;
}

void loads(benchmark::State& state, const char* mode) {
  auto g = look(mode);
  std::vector<Ref<EntitySprite>> sprites;
  sprites.reserve(LOADS);
  uint64_t fastLoads = 0, fastAllocations = 0;
  double fastSeconds = 0;
  for (auto _ : state) {
    kite::KtG::bitmap->clearCache();
    sprites.push_back(make<EntitySprite>(0.0, 0.0, g));
    const uint64_t before = countingAllocator::allocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 1; i < LOADS; ++i) sprites.push_back(make<EntitySprite>(0.0, 0.0, g));
    fastSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fastAllocations += countingAllocator::allocations.load() - before;
    fastLoads += LOADS - 1;
    state.PauseTiming();
    for (auto& s : sprites) s->destroy();
    sprites.clear();
    state.ResumeTiming();
  }
  // Seconds per load, shown with its unit prefix ("12.3u" is 12.3 µs).
  state.counters["per_load"] = benchmark::Counter(
      LOADS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["us_per_fast_load"] = fastSeconds * 1e6 / static_cast<double>(fastLoads);
  state.counters["allocs_per_fast_load"] =
      static_cast<double>(fastAllocations) / static_cast<double>(fastLoads);
}

void slowLoad(benchmark::State& state, const char* mode, bool still = false) {
  auto g = look(mode);
  for (auto _ : state) {
    kite::KtG::bitmap->clearCache();
    Ref<EntitySprite> s;
    if (still) {
      s = make<EntitySprite>(0.0, 0.0);
      s->stillFrame = true;
      s->loadEntityGraphics(g);
    } else {
      s = make<EntitySprite>(0.0, 0.0, g);
    }
    benchmark::DoNotOptimize(s->graphic);
    state.PauseTiming();
    s->destroy();
    state.ResumeTiming();
  }
}

void BM_StackedLoads200(benchmark::State& state) { loads(state, "layers_stacked"); }
BENCHMARK(BM_StackedLoads200)->Unit(benchmark::kMicrosecond);

void BM_BakedLoads200(benchmark::State& state) { loads(state, "layers_baked"); }
BENCHMARK(BM_BakedLoads200)->Unit(benchmark::kMicrosecond);

void BM_StackedSlowLoadPeer(benchmark::State& state) { slowLoad(state, "layers_stacked"); }
BENCHMARK(BM_StackedSlowLoadPeer)->Unit(benchmark::kMicrosecond);

void BM_BakedSlowLoadPeer(benchmark::State& state) { slowLoad(state, "layers_baked"); }
BENCHMARK(BM_BakedSlowLoadPeer)->Unit(benchmark::kMicrosecond);

// The recruit preview's load: a still sprite scales the first frame alone, base and layers.
void BM_StackedStillSlowLoad(benchmark::State& state) {
  slowLoad(state, "layers_stacked", true);
}
BENCHMARK(BM_StackedStillSlowLoad)->Unit(benchmark::kMicrosecond);

// A plain sprite cutting the cached, scaled sheet into its frames.
void BM_PlainSpriteCutPeer(benchmark::State& state) {
  auto g = look("layers_baked");
  kite::KtG::bitmap->clearCache();
  auto keep = make<EntitySprite>(0.0, 0.0, g);
  const std::string key = g->get_scaledColorKey();
  for (auto _ : state) {
    auto s = make<kite::KtSprite>(0.0, 0.0);
    s->loadGraphic(kite::KtG::bitmap->get(key), true, FRAME_W * 2, FRAME_H * 2);
    benchmark::DoNotOptimize(s->graphic);
    state.PauseTiming();
    s->destroy();
    state.ResumeTiming();
  }
  keep->destroy();
}
BENCHMARK(BM_PlainSpriteCutPeer)->Unit(benchmark::kMicrosecond);

}  // namespace
