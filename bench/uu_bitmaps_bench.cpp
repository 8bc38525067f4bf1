// The game's pixel helpers on 256 × 256 bitmaps, in ns per pixel ("ns_px"): the multiply blend
// and the transparent-bounds search against a plain merging copy of the same size (their
// peer); and the coloured text markup of a 200-character text with four marked runs, in µs,
// against setting the same text unmarked (its peer).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchCounters.h"
#include "kite/KtG.h"
#include "kite/text/KtText.h"
#include "kite/text/KtTextFormat.h"
#include "kite/text/KtTextFormatMarkerPair.h"
#include "vellum/display/BitmapData.h"
#include "vexil/util/UU.h"

namespace {

using com::corvanta::vexil::UU;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

constexpr int32_t SIZE = 256;

// Every alpha strictly between 0 and 255 and varied colours: no pixel takes a shortcut.
Ref<BitmapData> pattern(uint32_t seed) {
  auto b = make<BitmapData>(SIZE, SIZE, true, 0u);
  for (int32_t y = 0; y < SIZE; ++y)
    for (int32_t x = 0; x < SIZE; ++x) {
      const uint32_t a = 16 + (x * 7 + y * 3 + seed) % 224;
      b->setPixel32(x, y, a << 24 | uint32_t(x * 3 % 256) << 16 | uint32_t(y * 5 % 256) << 8 |
                              uint32_t((x + y + seed) % 256));
    }
  return b;
}

// The counters of every row (BenchCounters.h).
const std::vector<const char*> COUNTERS = {"ns_px", "us"};

void pixelsCounter(benchmark::State& state) {
  const double pixels = double(SIZE) * SIZE;
  state.SetItemsProcessed(int64_t(state.iterations() * pixels));
  state.counters["ns_px"] = benchmark::Counter(
      pixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BlendImageMultiply(benchmark::State& state) {
  auto bottom = pattern(0);
  auto top = pattern(91);
  for (auto _ : state) {
    // The blend writes the bottom; alpha 1 keeps the values from collapsing over repeats.
    UU::blendImageMultiply(bottom, top, 1);
    benchmark::DoNotOptimize(bottom->data());
  }
  pixelsCounter(state);
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_BlendImageMultiply);

// A sprite-like image: a visible block in the middle of a clear field, so the search has to
// walk in from every side.
void BM_TransparentBounds(benchmark::State& state) {
  auto b = make<BitmapData>(SIZE, SIZE, true, 0u);
  b->fillRect(vellum::geom::Rectangle(64, 80, 128, 96), 0xFF336699u);
  for (auto _ : state) {
    auto r = UU::transparentBounds(*b);
    benchmark::DoNotOptimize(r);
  }
  pixelsCounter(state);
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_TransparentBounds);

void BM_CopyPixelsPeer(benchmark::State& state) {
  auto dst = pattern(0);
  auto src = pattern(91);
  for (auto _ : state) {
    dst->copyPixels(*src, src->rect(), {0, 0}, true);
    benchmark::DoNotOptimize(dst->data());
  }
  pixelsCounter(state);
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_CopyPixelsPeer);

// 200 characters, four runs in two colours.
std::string markedText(bool marked) {
  std::string t;
  const char* words[] = {"Deals ", "*40*", " fire damage to ", "+three+", " foes and burns them for ",
                         "*5*", " seconds; the nearest foe is ", "+slowed+", " for a while."};
  for (const char* w : words) t += w;
  while (t.size() < 200) t += " And again it burns.";
  t.resize(200);
  if (!marked)
    for (char& c : t)
      if (c == '*' || c == '+') c = ' ';
  return t;
}

std::vector<Ref<kite::text::KtTextFormatMarkerPair>> rules() {
  using kite::text::KtTextFormat;
  using kite::text::KtTextFormatMarkerPair;
  return {make<KtTextFormatMarkerPair>(make<KtTextFormat>(kite::util::KtColor(0xFFFF4020u)), "*"),
          make<KtTextFormatMarkerPair>(make<KtTextFormat>(kite::util::KtColor(0xFF40C0FFu)), "+")};
}

void microsecondsCounter(benchmark::State& state) {
  state.counters["us"] = benchmark::Counter(
      1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ApplyMarkupHack(benchmark::State& state) {
  kite::KtG::renderBlit = true;
  auto sprite = make<kite::text::KtText>(0.0, 0.0, 300.0, "", 12);
  const std::string text = markedText(true);
  const auto list = rules();
  for (auto _ : state) {
    UU::applyMarkupHack(sprite, text, list);
    benchmark::DoNotOptimize(sprite->get_pixels());
  }
  microsecondsCounter(state);
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_ApplyMarkupHack)->Unit(benchmark::kMicrosecond);

void BM_PlainTextPeer(benchmark::State& state) {
  kite::KtG::renderBlit = true;
  auto sprite = make<kite::text::KtText>(0.0, 0.0, 300.0, "", 12);
  const std::string texts[2] = {markedText(false), markedText(false) + "."};
  size_t i = 0;
  for (auto _ : state) {
    // Alternating texts so the sprite never skips an unchanged one.
    sprite->set_text(texts[i++ & 1]);
    sprite->get_width();
    benchmark::DoNotOptimize(sprite->get_pixels());
  }
  microsecondsCounter(state);
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_PlainTextPeer)->Unit(benchmark::kMicrosecond);

}  // namespace
